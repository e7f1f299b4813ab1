#include "scan/text_scan.h"

namespace {
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineEnd = 10;
constexpr unsigned char kEndOfText = 26;

const TextScanKernel& Fastest() {
  static const TextScanKernel fastest = [] {
    std::size_t count;
    return AvailableTextScanKernels(&count)[0];
  }();
  return fastest;
}
}  // namespace

TextScan ScanTextPlain(const unsigned char* data, std::size_t size) {
  std::int64_t tabs = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == kEndOfText) return {tabs, true};
    tabs += data[i] == kTab;
  }
  return {tabs, false};
}

std::int64_t CountLineEndsPlain(const unsigned char* data, std::size_t size) {
  std::int64_t line_ends = 0;
  for (std::size_t i = 0; i < size; ++i) line_ends += data[i] == kLineEnd;
  return line_ends;
}

TextScan ScanText(const unsigned char* data, std::size_t size) {
  static const TextScanner fastest = Fastest().scan;
  return fastest(data, size);
}

std::int64_t CountLineEnds(const unsigned char* data, std::size_t size) {
  static const LineEndCounter fastest = Fastest().count_line_ends;
  return fastest(data, size);
}
