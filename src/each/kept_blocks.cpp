#include "each/kept_blocks.h"

#include <utility>

namespace each {

KeptBlocks::KeptBlocks(std::size_t checkers) : free_(new platform::ReaderBlock[checkers]) {}

platform::ReaderBlock KeptBlocks::Take(bool alone) {
  os::LockHolder holder(lock_);
  if (alone && free_count_ > 1) {
    // The one kept is one whose block was had: none is let go only to be taken again.
    for (std::size_t i = 1; i < free_count_; ++i) {
      if (free_[i].IsHad()) std::swap(free_[0], free_[i]);
    }
    for (std::size_t i = 1; i < free_count_; ++i) free_[i] = platform::ReaderBlock();
    free_count_ = 1;
  }
  if (free_count_ == 0) return {};
  return std::move(free_[--free_count_]);
}

void KeptBlocks::GiveBack(platform::ReaderBlock block) {
  os::LockHolder holder(lock_);
  free_[free_count_++] = std::move(block);
}

}  // namespace each
