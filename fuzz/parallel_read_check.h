// The parallel read of a text against what one pass from the start gives, for the fuzz target
// and the random loop that runs under ThreadSanitizer.
#pragma once

#include <cstddef>
#include <cstdint>

struct ParallelReadCase {
  unsigned workers;
  std::uint64_t chunk_size;  // a multiple of 128
  unsigned chunks_ahead;
  std::uint64_t failing_offset;  // every read that covers it fails; UINT64_MAX for none
  // A read that covers it stops there, as at the file's end, while reads past it still find
  // bytes: the file as it is once it shrank after a later chunk was read. UINT64_MAX for none.
  std::uint64_t end_met_at = UINT64_MAX;
  // The readers are told to stop at their check of this number (from 0), as a writer's break of
  // the lease stops them, and the count is made again in one pass. UINT64_MAX for never.
  std::uint64_t stop_at_check = UINT64_MAX;
  // Read only as far as the first tab, as quintrel-each reads: then only whether there is one
  // must agree with one pass, and whether an error before the block that decides it ended it.
  bool up_to_first_tab = false;
  // With up_to_first_tab: where the first tab stands too, its line and column, as one pass
  // from the start finds them.
  bool with_place = false;
};

/// Counts the text in a file of its own with the parallel read (again in one pass once its readers
/// were stopped, as the program does), and fails the run unless the tabs and whether an error
/// ended the count are those of one pass from the start. The program
/// links with --wrap=pread.
void CheckParallelReadAgainstOnePass(const ParallelReadCase& c, const unsigned char* text,
                                     std::size_t length);
