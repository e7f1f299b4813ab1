// What a pass over text adds up, block by block and chunk by chunk in file order: its tabs and,
// where the place of the first tab is asked for, the line ends and line before it.
#pragma once

#include <cstdint>

namespace QuintrelU {

struct TextTally {
  std::int64_t tabs = 0;
  // Where the place is asked for: the line ends (bytes 10) before the first tab, or in the whole
  // text where it holds none; and the bytes after the last of them, up to the first tab.
  std::int64_t line_ends = 0;
  std::int64_t line_bytes = 0;

  /// The tally of this text followed by later's: a first tab, once found, keeps its place.
  void Append(const TextTally& later) {
    if (tabs == 0) {
      line_ends += later.line_ends;
      line_bytes = later.line_ends > 0 ? later.line_bytes : line_bytes + later.line_bytes;
    }
    tabs += later.tabs;
  }
};

}  // namespace QuintrelU
