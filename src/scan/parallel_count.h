// Counting a large regular file with several readers at once, with the same result as one pass
// from its start: the first byte 26 in the file ends the text, the file's end ends it where a
// read first meets it, and an error counts only where that one pass would have met it.
#pragma once

#include <cstdint>

#include "platform/text_reader.h"
#include "scan/text_tally.h"

namespace QuintrelU {

struct ParallelPlan {
  unsigned workers;          // 1: one pass, no thread started
  std::uint64_t chunk_size;  // the file is handed out in chunks of this size, in file order
  unsigned chunks_ahead;     // how far the readers may run ahead of the chunks added up
};

/// How a file of this size is shared among this many processors. Small files, and machines with
/// one processor, get one pass. Chunks are whole blocks, so that a failed read is retried on the
/// same 128-byte steps as in one pass.
ParallelPlan PlanFor(std::uint64_t size, unsigned processors);

/// The same on the processors this process may run on, which only a file large enough to share
/// asks the system for: a run over many small files makes no call for it.
ParallelPlan PlanForThisProcess(std::uint64_t size);

/// What the readers ask at every block. Once it is met they stop within the block they are
/// reading and take no other chunk, and what they counted is of no use: in the program, a writer
/// has broken the lease that the count was made under.
class StopCondition {
 public:
  virtual bool Met() const = 0;

 protected:
  ~StopCondition() = default;
};

/// count_block appends a block's tally to a TextTally and tells whether the text goes on past
/// it; a chunk where it does not ends the text, as a byte 26 does (CountTabsInBlock,
/// FindTabInBlock, FindTabPlaceInBlock). Appends to *tally that of the open file's bytes from
/// begin (one pass has counted those before it) to size, read by up to plan.workers readers (reader
/// itself among them; readers, blocks and threads that cannot be had leave their chunks to the
/// others), each chunk's added in file order, then that of the rest to the file's real end.
/// plan.chunk_size is a multiple of TextReader::kRetryStep. Gives 0, or the code of the first
/// failed read in file order that the text reaches; *tally then holds what came before it. Raises
/// nothing, and allocates nothing but the readers' blocks.
int CountTabsInParallel(platform::TextReader& reader, std::uint64_t begin, std::uint64_t size,
                        const ParallelPlan& plan, const StopCondition& stop,
                        platform::TextReader::BlockVisitor count_block, TextTally* tally);

}  // namespace QuintrelU
