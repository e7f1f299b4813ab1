#include "scan/text_scan.h"

namespace QuintrelU {

// Processors without the x86 or ARM vector passes count with the plain loop.
const TextScanKernel* TextScanKernelsFor(const CpuFeatures&, std::size_t* count) {
  static const TextScanKernel plain = {"plain", ScanTextPlain, CountLineEndsPlain,
                                       ScanTextAndLineEndsPlain};
  *count = 1;
  return &plain;
}

const TextScanKernel* AvailableTextScanKernels(std::size_t* count) {
  return TextScanKernelsFor({false, false, false}, count);
}

}  // namespace QuintrelU
