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

/// Where the first byte 9 before the first byte 26 stands: its line, counted by line ends (bytes
/// 10) from 1, and its column, in bytes from the line's start, from 1.
struct TabPlace {
  bool found;
  std::int64_t line;
  std::int64_t column;
};

/// Whether the file at an expanded path (os::PathExpander) holds a byte 9 before its first byte
/// 26, read no further than the block that decides it: a failure after that block is not met. A
/// file that os::TestExistence does not find raises EInOutError with its answer
/// (kErrorFileNotFound, or the shortage that kept it from looking), as any other failure raises
/// its own.
/// A block kept from file to file is read into where it is given.
bool HoldsTabs(const std::string& expanded_path, platform::ReaderBlock* block = nullptr);

/// The same, and where the first tab stands, from the line ends counted in the same pass.
TabPlace FindFirstTab(const std::string& expanded_path, platform::ReaderBlock* block = nullptr);

extern const platform::Unit kUnit;

}  // namespace QuintrelU
