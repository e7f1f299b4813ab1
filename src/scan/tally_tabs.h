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

/// Whether the file at an expanded path (os::PathExpander) holds a byte 9 before its first byte
/// 26, read no further than the block that decides it: a failure after that block is not met. A
/// file that os::TestExistence does not find raises EInOutError with its answer
/// (kErrorFileNotFound, or the shortage that kept it from looking), as any other failure raises
/// its own.
bool HoldsTabs(const std::string& expanded_path);

/// What TallyTabs does with each block it reads: adds its tabs to *tab_total (an int64_t);
/// false once a byte 26 has ended the text.
bool CountTabsInBlock(platform::ByteBlock block, void* tab_total);

/// What HoldsTabs does with each block: the same, and false once a tab has decided the answer.
bool FindTabInBlock(platform::ByteBlock block, void* tab_total);

extern const platform::Unit kUnit;

}  // namespace QuintrelU
