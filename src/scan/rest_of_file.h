// The tally of a file from where its reader stands to where the text ends: a pipe or a device
// front to back; a large regular file by several readers, under the system's promise that no one
// writes it meanwhile, else in one pass.
#pragma once

#include "platform/text_reader.h"
#include "scan/text_tally.h"

namespace QuintrelU {

/// Appends to count the tally of the file from where ReadEach stands to where the text ends, as
/// count_block appends each block's; raises EInOutError where one pass from the start would meet
/// a failure, count then holding what came before it.
void TallyTheRest(platform::TextReader& reader, platform::TextReader::BlockVisitor count_block,
                  TextTally& count);

}  // namespace QuintrelU
