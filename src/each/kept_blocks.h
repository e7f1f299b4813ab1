// The reader blocks that quintrel-each's checkers keep from name to name.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/os/lock.h"
#include "platform/text_reader.h"

namespace each {

/// The blocks kept from name to name instead of taken anew for each: as many as checks run at
/// once. Neither taking one nor giving it back allocates.
class KeptBlocks {
 public:
  explicit KeptBlocks(std::size_t checkers);

  /// A kept block, if one is free, one not yet had otherwise. Alone, the others are let go first,
  /// as no other check holds them: a check retried for want of memory has all there is.
  platform::ReaderBlock Take(bool alone);

  void GiveBack(platform::ReaderBlock block);

 private:
  os::Lock lock_;
  std::unique_ptr<platform::ReaderBlock[]> free_;
  std::size_t free_count_ = 0;
};

/// A block taken for one check, given back however the check ends.
class BlockLoan {
 public:
  BlockLoan(KeptBlocks& blocks, bool alone) : blocks_(blocks), block_(blocks.Take(alone)) {}
  ~BlockLoan() { blocks_.GiveBack(std::move(block_)); }
  BlockLoan(const BlockLoan&) = delete;
  BlockLoan& operator=(const BlockLoan&) = delete;

  platform::ReaderBlock* Block() { return &block_; }

 private:
  KeptBlocks& blocks_;
  platform::ReaderBlock block_;
};

}  // namespace each
