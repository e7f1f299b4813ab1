#include "each/kept_blocks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace {

// Takes every free block, as that many checks at once would, and counts those that were had.
std::size_t HadAmongAllTaken(each::KeptBlocks& blocks, std::size_t checkers) {
  std::vector<platform::ReaderBlock> taken(checkers);
  std::size_t had = 0;
  for (auto& block : taken) {
    block = blocks.Take(false);
    if (block.IsHad()) ++had;
  }
  for (auto& block : taken) blocks.GiveBack(std::move(block));
  return had;
}

// Three checks at once, each with its block had, then given back.
void ThreeChecksRan(each::KeptBlocks& blocks) {
  std::vector<platform::ReaderBlock> taken(3);
  for (auto& block : taken) {
    block = blocks.Take(false);
    block.Block();
  }
  for (auto& block : taken) blocks.GiveBack(std::move(block));
}

TEST(KeptBlocks, ABlockGivenBackIsTakenAgainByTheNextCheck) {
  each::KeptBlocks blocks(3);
  ThreeChecksRan(blocks);
  EXPECT_EQ(HadAmongAllTaken(blocks, 3), 3U);
}

// A check retried alone for want of memory must not run beside the memory of the others' blocks.
TEST(KeptBlocks, ACheckAloneLetsTheOthersBlocksGoAndKeepsOneThatWasHad) {
  each::KeptBlocks blocks(3);
  ThreeChecksRan(blocks);
  {
    each::BlockLoan alone(blocks, true);
    EXPECT_TRUE(alone.Block()->IsHad());
  }
  EXPECT_EQ(HadAmongAllTaken(blocks, 3), 1U);
}

TEST(KeptBlocks, ACheckAloneAmongBlocksNeverHadKeepsTheOneThatWas) {
  each::KeptBlocks blocks(3);
  {
    std::vector<platform::ReaderBlock> taken(3);
    for (auto& block : taken) block = blocks.Take(false);
    taken[2].Block();  // given back last, behind two that were never had
    for (auto& block : taken) blocks.GiveBack(std::move(block));
  }
  each::BlockLoan alone(blocks, true);
  EXPECT_TRUE(alone.Block()->IsHad());
}

}  // namespace
