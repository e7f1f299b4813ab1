#include "each/kept_blocks.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Every worker's block had, as three checks at once would have them.
void ThreeChecksRan(each::KeptBlocks& blocks) {
  for (unsigned worker = 0; worker < 3; ++worker) blocks.For(worker, false)->Block();
}

std::size_t HadBlocks(each::KeptBlocks& blocks) {
  std::size_t had = 0;
  for (unsigned worker = 0; worker < 3; ++worker) had += blocks.For(worker, false)->IsHad() ? 1 : 0;
  return had;
}

TEST(KeptBlocks, EachWorkerKeepsItsOwnBlockFromCheckToCheck) {
  each::KeptBlocks blocks(3);
  unsigned char* had[3];
  for (unsigned worker = 0; worker < 3; ++worker) had[worker] = blocks.For(worker, false)->Block();
  EXPECT_NE(had[0], had[1]);
  EXPECT_NE(had[1], had[2]);
  for (unsigned worker = 0; worker < 3; ++worker) {
    EXPECT_EQ(blocks.For(worker, false)->Block(), had[worker]) << worker;
  }
}

// A check retried alone for want of memory must not run beside the memory of the others' blocks.
TEST(KeptBlocks, ACheckAloneLetsTheOthersBlocksGoAndKeepsOneThatWasHad) {
  each::KeptBlocks blocks(3);
  ThreeChecksRan(blocks);
  EXPECT_TRUE(blocks.For(0, true)->IsHad());
  EXPECT_EQ(HadBlocks(blocks), 1U);
}

TEST(KeptBlocks, ACheckAloneAmongBlocksNeverHadKeepsTheOneThatWas) {
  each::KeptBlocks blocks(3);
  unsigned char* const had = blocks.For(2, false)->Block();
  platform::ReaderBlock* const alone = blocks.For(0, true);
  ASSERT_TRUE(alone->IsHad());
  EXPECT_EQ(alone->Block(), had);
  EXPECT_EQ(HadBlocks(blocks), 1U);
}

}  // namespace
