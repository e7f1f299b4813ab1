// QuintrelU: the tab scanner.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text_reader.h"
#include "platform/unit_table.h"

namespace QuintrelU {

/// Sets count to the number of bytes 9 in the file before its first byte 26 (or its end).
/// Every failure raises EInOutError; count then holds the tabs read so far. Always true.
bool TallyTabs(const std::string& file_name, std::int64_t& count);

/// What the check of one file found: whether it holds a byte 9 before its first byte 26 and,
/// where asked, where the first stands: its line, counted by line ends (bytes 10) from 1, and its
/// column, in bytes from the line's start, from 1 (0 and 0 where not asked or not found); or why
/// the file could not be opened.
struct TabPlace {
  bool found;
  std::int64_t line;
  std::int64_t column;
  int open_error;  // 0, or the answer of a file that os::TestExistence does not find or that
                   // could not be opened (kErrorFileNotFound, a shortage, ...)
};

/// Reads the file at an expanded path (os::PathExpander) no further than the block that decides
/// it: a failure after that block is not met. A failure to open it is given back, not raised: it
/// is quintrel-each's answer for that name, met by most names of some lists, and raising costs
/// more than the rest of the check. A failure after the open raises EInOutError.
/// A block kept from file to file is read into where it is given. The path is taken, not copied:
/// a list of names costs one path's memory a name.
TabPlace FindFirstTab(std::string expanded_path, bool with_place,
                      platform::ReaderBlock* block = nullptr);

extern const platform::Unit kUnit;

}  // namespace QuintrelU
