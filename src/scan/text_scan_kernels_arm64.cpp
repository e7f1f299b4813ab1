#include "platform/os/cpu.h"
#include "scan/text_scan_simd.h"

const TextScanKernel* AvailableTextScanKernels(std::size_t* count) {
  static const TextScanKernel all[] = {{"neon", ScanTextNeon}, {"plain", ScanTextPlain}};
  const std::size_t first = os::CpuHasNeon() ? 0 : 1;
  *count = 2 - first;
  return all + first;
}
