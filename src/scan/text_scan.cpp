/*
 * Counts bytes 9 before the first byte 26, with or without line ends, by plain byte loops or by
 * the fastest kernel for this processor. That kernel is picked once from the first entry of the
 * available list. Each public call then keeps its own function pointer in a static.
 * BytesAfterLastLineEnd measures a block's unfinished last line from the end.
 */
#include "scan/text_scan.h"

#include <cstring>

namespace QuintrelU {
namespace {
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineEnd = 10;
constexpr unsigned char kEndOfText = 26;

const TextScanKernel& Fastest() {
  static const TextScanKernel fastest = [] {
    std::size_t count;
    // The list is ordered fastest first and ends with the plain loop, so entry 0 always exists;
    // the count is not needed here.
    return AvailableTextScanKernels(&count)[0];
  }();
  return fastest;
}
}  // namespace

TextScan ScanTextPlain(const unsigned char* data, std::size_t size) {
  std::int64_t tabs = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // A byte 26 is neither counted nor passed: "a\t\x1a\t" gives 1 tab with ended set.
    if (data[i] == kEndOfText) return {tabs, true};
    tabs += data[i] == kTab;
  }
  return {tabs, false};
}

TextLineScan ScanTextAndLineEndsPlain(const unsigned char* data, std::size_t size) {
  std::int64_t tabs = 0;
  std::int64_t line_ends = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == kEndOfText) return {tabs, line_ends, true};
    tabs += data[i] == kTab;
    line_ends += data[i] == kLineEnd;
  }
  return {tabs, line_ends, false};
}

std::int64_t CountLineEndsPlain(const unsigned char* data, std::size_t size) {
  std::int64_t line_ends = 0;
  for (std::size_t i = 0; i < size; ++i) line_ends += data[i] == kLineEnd;
  return line_ends;
}

TextScan ScanText(const unsigned char* data, std::size_t size) {
  // Looked up on the first call only; C++ runs this static's initialisation once, even across
  // threads.
  static const TextScanner fastest = Fastest().scan;
  return fastest(data, size);
}

TextLineScan ScanTextAndLineEnds(const unsigned char* data, std::size_t size) {
  static const TextLineScanner fastest = Fastest().scan_with_line_ends;
  return fastest(data, size);
}

std::int64_t CountLineEnds(const unsigned char* data, std::size_t size) {
  static const LineEndCounter fastest = Fastest().count_line_ends;
  return fastest(data, size);
}

// A word at a time from the end: the last line of a block is mostly short, but may fill it.
std::size_t BytesAfterLastLineEnd(const unsigned char* data, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::size_t end = size;
  while (end >= sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, data + end - sizeof word, sizeof word);
    const std::uint64_t line_ends_zeroed = word ^ (kOnes * kLineEnd);
    // Bytes equal to 10 became 0 after the XOR, and this test is nonzero exactly when the word
    // holds such a byte, so the loop stops at the word with the last line end.
    if (((line_ends_zeroed - kOnes) & ~line_ends_zeroed & kHighBits) != 0) break;
    end -= sizeof word;
  }
  while (end > 0 && data[end - 1] != kLineEnd) --end;
  return size - end;
}

}  // namespace QuintrelU
