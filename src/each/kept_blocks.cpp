#include "each/kept_blocks.h"

#include <utility>

namespace each {

KeptBlocks::KeptBlocks(std::size_t workers)
    : count_(workers), blocks_(new platform::ReaderBlock[workers]) {}

platform::ReaderBlock* KeptBlocks::For(unsigned worker, bool alone) {
  platform::ReaderBlock& kept = blocks_[worker];
  if (alone) {
    for (std::size_t i = 0; i < count_; ++i) {
      if (i == worker) continue;
      // A block that was had is kept: none is let go only to be had again.
      if (!kept.IsHad()) std::swap(kept, blocks_[i]);
      blocks_[i] = platform::ReaderBlock();
    }
  }
  return &kept;
}

}  // namespace each
