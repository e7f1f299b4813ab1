#include "scan/block_tally.h"

#include <cstring>

#include "scan/text_scan.h"
#include "scan/text_tally.h"

namespace QuintrelU {

bool CountTabsInBlock(platform::ByteBlock block, void* tally) {
  const TextScan scan = ScanText(block.data, block.size);
  static_cast<TextTally*>(tally)->tabs += scan.tabs;
  return !scan.ended;
}

bool FindTabInBlock(platform::ByteBlock block, void* tally) {
  const TextScan scan = ScanText(block.data, block.size);
  static_cast<TextTally*>(tally)->tabs += scan.tabs;
  return scan.tabs == 0 && !scan.ended;
}

// The line ends are counted only up to what decides: the first tab, or the text's end. A block
// that neither holds counts them in the pass that looks for both.
bool FindTabPlaceInBlock(platform::ByteBlock block, void* tally) {
  const TextLineScan scan = ScanTextAndLineEnds(block.data, block.size);
  TextTally here;
  here.tabs = scan.tabs;
  std::size_t before = block.size;
  if (scan.tabs > 0 || scan.ended) {
    const void* decided = std::memchr(block.data, scan.tabs > 0 ? '\t' : '\x1a', block.size);
    before = static_cast<std::size_t>(static_cast<const unsigned char*>(decided) - block.data);
    here.line_ends = CountLineEnds(block.data, before);
  } else {
    here.line_ends = scan.line_ends;
  }
  // A block with no line end, as minified or one-line files fill, is not searched again.
  here.line_bytes = static_cast<std::int64_t>(
      here.line_ends == 0 ? before : BytesAfterLastLineEnd(block.data, before));
  static_cast<TextTally*>(tally)->Append(here);
  return scan.tabs == 0 && !scan.ended;
}

}  // namespace QuintrelU
