// What a count does with each block it reads, one visitor for each question asked of a file. Each
// appends the block's tally to a TextTally (scan/text_tally.h) and tells whether the text must
// be read on.
#pragma once

#include "platform/text_reader.h"

namespace QuintrelU {

/// TallyTabs': appends the block's tabs; false once a byte 26 has ended the text.
bool CountTabsInBlock(platform::ByteBlock block, void* tally);

/// HoldsTabs': the same, and false once a tab has decided the answer.
bool FindTabInBlock(platform::ByteBlock block, void* tally);

/// FindFirstTab's: the same, with the line ends and the line's bytes before the first tab.
bool FindTabPlaceInBlock(platform::ByteBlock block, void* tally);

}  // namespace QuintrelU
