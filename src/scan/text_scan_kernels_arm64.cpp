/*
 * Lists the NEON and plain kernels, widest first, and returns the tail that the processor can run.
 */
#include "platform/os/cpu.h"
#include "scan/text_scan_simd.h"

namespace QuintrelU {

const TextScanKernel* TextScanKernelsFor(const CpuFeatures& cpu, std::size_t* count) {
  static const TextScanKernel all[] = {
      {"neon", ScanTextNeon, CountLineEndsNeon, ScanTextAndLineEndsNeon},
      {"plain", ScanTextPlain, CountLineEndsPlain, ScanTextAndLineEndsPlain}};
  // Without NEON, first is 1, so count is 1 and only the plain kernel is returned.
  const std::size_t first = cpu.neon ? 0 : 1;
  *count = 2 - first;
  return all + first;
}

const TextScanKernel* AvailableTextScanKernels(std::size_t* count) {
  return TextScanKernelsFor({false, false, os::CpuHasNeon()}, count);
}

}  // namespace QuintrelU
