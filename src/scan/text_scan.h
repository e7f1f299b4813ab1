// The counting pass over a block of text: one read of each byte finds the first byte 26, which
// ends a text, and counts the bytes 9 before it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QuintrelU {

/// What one pass over a block found.
struct TextScan {
  std::int64_t tabs;  // bytes 9 before the end of the text
  bool ended;         // a byte 26 ended the text inside the block
};

using TextScanner = TextScan (*)(const unsigned char* data, std::size_t size);

/// The same, with the line ends (bytes 10) before the end of the text, counted in the same pass
/// for telling where the first tab stands.
struct TextLineScan {
  std::int64_t tabs;
  std::int64_t line_ends;
  bool ended;
};

using TextLineScanner = TextLineScan (*)(const unsigned char* data, std::size_t size);

/// Counts the line ends (bytes 10) of a range that holds no byte 26, for telling where a tab
/// stands.
using LineEndCounter = std::int64_t (*)(const unsigned char* data, std::size_t size);

/// Counts with the fastest pass this processor runs.
TextScan ScanText(const unsigned char* data, std::size_t size);
TextLineScan ScanTextAndLineEnds(const unsigned char* data, std::size_t size);
std::int64_t CountLineEnds(const unsigned char* data, std::size_t size);

/// The bytes after the last line end of a range, all of them where it holds none.
std::size_t BytesAfterLastLineEnd(const unsigned char* data, std::size_t size);

/// The plain byte loops: the fallback, and the reference for every faster pass.
TextScan ScanTextPlain(const unsigned char* data, std::size_t size);
TextLineScan ScanTextAndLineEndsPlain(const unsigned char* data, std::size_t size);
std::int64_t CountLineEndsPlain(const unsigned char* data, std::size_t size);

struct TextScanKernel {
  const char* name;
  TextScanner scan;
  LineEndCounter count_line_ends;
  TextLineScanner scan_with_line_ends;
};

/// What the vector passes need of a processor; each build asks only of its own family's.
struct CpuFeatures {
  bool sse2;
  bool avx2;
  bool neon;
};

/// Every pass that a processor with these features runs, fastest first, the plain loop last;
/// *count receives their number.
const TextScanKernel* TextScanKernelsFor(const CpuFeatures& cpu, std::size_t* count);

/// The same for this processor.
const TextScanKernel* AvailableTextScanKernels(std::size_t* count);

}  // namespace QuintrelU
