/*
 * Lists the x86 kernels widest first and returns the tail that the processor's features allow,
 * with plain always last.
 */
#include "platform/os/cpu.h"
#include "scan/text_scan_simd.h"

namespace QuintrelU {

const TextScanKernel* TextScanKernelsFor(const CpuFeatures& cpu, std::size_t* count) {
  static const TextScanKernel all[] = {
      {"avx2", ScanTextAvx2, CountLineEndsAvx2, ScanTextAndLineEndsAvx2},
      {"sse2", ScanTextSse2, CountLineEndsSse2, ScanTextAndLineEndsSse2},
      {"plain", ScanTextPlain, CountLineEndsPlain, ScanTextAndLineEndsPlain}};
  // Every processor with AVX2 has SSE2.
  const std::size_t first = cpu.avx2 && cpu.sse2 ? 0 : cpu.sse2 ? 1 : 2;
  *count = 3 - first;
  // With SSE2 but no AVX2, first is 1, so count is 2: sse2, then plain.
  return all + first;
}

const TextScanKernel* AvailableTextScanKernels(std::size_t* count) {
  // The fields go sse2, avx2, neon.
  return TextScanKernelsFor({os::CpuHasSse2(), os::CpuHasAvx2(), false}, count);
}

}  // namespace QuintrelU
