#include "scan/parallel_count.h"

#include <atomic>
#include <filesystem>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "chunk_size.h"
#include "scan/block_tally.h"
#include "scan/text_scan.h"
#include "scan/text_tally.h"
#include "temp_dir.h"

namespace QuintrelU {
namespace {

// Met from the given check on, whichever reader makes it.
class StopAtCheck final : public StopCondition {
 public:
  explicit StopAtCheck(int check) : checks_left_(check) {}
  bool Met() const override { return checks_left_.fetch_sub(1) <= 0; }

 private:
  mutable std::atomic<int> checks_left_;
};

// told_size: the size the count is told the file has, which it may no longer have; the count
// begins at begin, where a pass from the start stopped.
std::int64_t CountInParallel(const std::string& path, std::uint64_t told_size,
                             const ParallelPlan& plan, int* code,
                             const StopCondition& stop = StopAtCheck(INT32_MAX),
                             std::uint64_t begin = 0) {
  platform::TextReader reader(path);
  EXPECT_EQ(reader.Open(), 0);
  const std::uint64_t size = told_size;
  TextTally tally;
  *code = CountTabsInParallel(reader, begin, size, plan, stop, CountTabsInBlock, &tally);
  EXPECT_EQ(reader.Close(), 0);
  return tally.tabs;
}

// Small chunks make many of them from a small file, and a small window makes the readers wait
// for the sum; the plain loop over the whole file is the one pass from the start that the
// workers must agree with, from the start or from where a first pass stopped (not on a chunk's
// bounds). A file that grew after its size was taken is read to its real end; one that shrank
// ends where a read first meets its end. More chunks ahead than the readers may run are held to
// what they may.
TEST(ParallelCount, CountsAsOnePassFromTheStartWhereverACtrlZStands) {
  constexpr std::size_t kChunk = 8 * platform::TextReader::kRetryStep;
  constexpr std::size_t kSize = 70 * kChunk + 17;  // more chunks than the readers may run ahead
  struct Case {
    const char* where;
    std::vector<std::size_t> ctrl_z;
  };
  const Case cases[] = {
      {"none", {}},
      {"near the start", {5}},
      {"in the middle", {4999}},
      {"on the last byte of a chunk", {kChunk - 1}},
      {"on the first byte of a chunk", {3 * kChunk}},
      {"on the file's last byte", {kSize - 1}},
      {"in a later chunk before one in an earlier chunk", {7 * kChunk + 3, 2 * kChunk + 500}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string text(kSize, '\t');  // tabs right after every Ctrl-Z
    for (std::size_t at : c.ctrl_z) text[at] = '\x1a';
    const std::string path = dir.WriteFile("text", text);
    for (std::size_t begin : {std::size_t{0}, kChunk + 700}) {
      const TextScan one_pass = ScanTextPlain(
          reinterpret_cast<const unsigned char*>(text.data()) + begin, text.size() - begin);
      for (unsigned workers : {2u, 3u, 8u}) {
        for (unsigned chunks_ahead : {1u, 2u, 32u, 33u, 64u}) {
          for (std::uint64_t told_size : {kSize, kSize - 4 * kChunk - 3, kSize + 3 * kChunk}) {
            int code = -1;
            EXPECT_EQ(CountInParallel(path, told_size, {workers, kChunk, chunks_ahead}, &code,
                                      StopAtCheck(INT32_MAX), begin),
                      one_pass.tabs)
                << c.where << ", from byte " << begin << ", " << workers << " workers, "
                << chunks_ahead << " chunks ahead, told " << told_size << " bytes";
            EXPECT_EQ(code, 0);
          }
        }
      }
    }
  }
}

// Readers told to stop, wherever they are (in a chunk, or asleep on a full window of chunks that
// an abandoned one will never let move), all end, and take nothing of the file past the blocks
// they were reading. A count that never returns fails by the test's time-out.
TEST(ParallelCount, StoppedReadersEndWhereverTheyAre) {
  constexpr std::size_t kChunk = 8 * platform::TextReader::kRetryStep;
  constexpr std::size_t kChunks = 70;
  TempDir dir;
  const std::string path = dir.WriteFile("text", std::string(kChunks * kChunk, '\t'));
  for (unsigned workers : {2u, 8u}) {
    for (unsigned chunks_ahead : {1u, 2u, 32u}) {
      for (int stop_at : {0, 1, 3, 10, 40}) {
        int code = -1;
        const std::int64_t tabs = CountInParallel(
            path, kChunks * kChunk, {workers, kChunk, chunks_ahead}, &code, StopAtCheck(stop_at));
        EXPECT_LT(tabs, static_cast<std::int64_t>(kChunks * kChunk))
            << workers << " workers, " << chunks_ahead << " ahead, stopped at check " << stop_at;
        EXPECT_EQ(code, 0);
      }
    }
  }
}

std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// Each helper's handle is closed with its reader, whatever ended the count.
TEST(ParallelCount, HelpersLeaveNoHandleOpen) {
  constexpr std::size_t kChunk = 8 * platform::TextReader::kRetryStep;
  TempDir dir;
  std::string text(10 * kChunk, '\t');
  text[5 * kChunk + 3] = '\x1a';
  const std::string path = dir.WriteFile("text", text);
  const std::size_t before = OpenDescriptors();
  int code = -1;
  EXPECT_EQ(CountInParallel(path, text.size(), {8, kChunk, 2}, &code), 5 * kChunk + 3);
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(ParallelCount, OnlyALargeFileOnSeveralProcessorsIsShared) {
  const std::uint64_t chunk = PlanFor(std::uint64_t{1} << 32, 2).chunk_size;
  EXPECT_EQ(chunk, kChunkSize) << "the end-to-end tests build their files around it";
  struct Case {
    std::uint64_t size;
    unsigned processors;
    unsigned workers;
  };
  const Case cases[] = {
      {100, 8, 1},
      {std::uint64_t{1} << 32, 1, 1},
      {2 * chunk - 1, 8, 1},  // below two chunks a thread costs more than it saves
      {2 * chunk, 8, 2},      // no more workers than chunks
      {3 * chunk + 1, 8, 4},
      {std::uint64_t{1} << 32, 3, 3},    // offsets beyond 32 bits
      {std::uint64_t{1} << 50, 256, 8},  // concurrent reads stay bounded
  };
  for (const Case& c : cases) {
    const ParallelPlan plan = PlanFor(c.size, c.processors);
    EXPECT_EQ(plan.workers, c.workers) << c.size << " bytes, " << c.processors << " processors";
    // Whole blocks, so that a chunk's reads and their 128-byte retries stand where one pass's do.
    EXPECT_EQ(plan.chunk_size % platform::TextReader::kBlockSize, 0u) << c.size;
  }
}

}  // namespace
}  // namespace QuintrelU
