#include "scan/tally_tabs.h"

#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "chunk_size.h"
#include "platform/exceptions.h"
#include "platform/text_reader.h"
#include "temp_dir.h"

namespace {

// A pipe hands over what its writer wrote, a file whole blocks: both must count alike.
std::int64_t TallyFile(const TempDir& dir, const std::string& bytes) {
  const std::string file = dir.WriteFile("text", bytes);
  std::int64_t count = -1;
  EXPECT_TRUE(QuintrelU::TallyTabs(file, count));
  return count;
}

std::int64_t TallyPipe(const std::string& bytes) {
  // The count may stop at a Ctrl-Z before the writer is done: its write then fails, quietly.
  static_cast<void>(signal(SIGPIPE, SIG_IGN));
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  std::thread writer([&] {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(fds[1], bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(fds[1]);
  });
  std::int64_t count = -1;
  EXPECT_TRUE(QuintrelU::TallyTabs("/proc/self/fd/" + std::to_string(fds[0]), count));
  close(fds[0]);
  writer.join();
  return count;
}

// n bytes of x with the given bytes placed at the given offsets.
std::string Placed(std::size_t n, std::initializer_list<std::pair<std::size_t, char>> bytes) {
  std::string text(n, 'x');
  for (const auto& [offset, byte] : bytes) text[offset] = byte;
  return text;
}

struct Case {
  const char* what;
  std::string bytes;
  std::int64_t tabs;
};

// Files and pipes alike, blocks or no blocks; the block edges of the reader among them.
TEST(TallyTabs, CountsExactlyTheTabsBeforeTheFirstCtrlZ) {
  const std::size_t block = platform::TextReader::kBlockSize;
  const Case cases[] = {
      {"empty file", "", 0},
      {"tabs only", std::string(1000, '\t'), 1000},
      {"ends in a tab", "a\tb\t", 2},
      {"line ends and NUL are ordinary", std::string("\t\r\n\t\r\n\0\n\r", 9), 2},
      {"no tab among CR LF", "\r\n", 0},
      {"only byte 9 counts", "\x89\x0b\x09\x19", 1},
      {"Ctrl-Z inside", "a\t\x1a\t\t", 1},
      {"Ctrl-Z first", "\x1a\t\t\t", 0},
      {"Ctrl-Z last", "\t\t\x1a", 2},
      {"tabs either side of a block edge", Placed(2 * block, {{block - 1, '\t'}, {block, '\t'}}),
       2},
      {"Ctrl-Z opens the second block",
       Placed(2 * block, {{0, '\t'}, {block, '\x1a'}, {block + 1, '\t'}}), 1},
      {"Ctrl-Z closes the first block", Placed(block + 5, {{block - 1, '\x1a'}, {block, '\t'}}), 0},
      {"exactly one block", Placed(block, {{block - 1, '\t'}}), 1},
      {"exactly two blocks", Placed(2 * block, {{2 * block - 1, '\t'}}), 1},
  };
  TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(TallyFile(dir, c.bytes), c.tabs) << c.what;
    EXPECT_EQ(TallyPipe(c.bytes), c.tabs) << c.what << ", through a pipe";
  }
}

// The line counted by line ends from 1, the column in bytes from 1, in the same pass that finds
// the tab: across block edges, and in the chunks that workers share a large file in, added up in
// file order.
TEST(FindFirstTab, TellsTheLineAndColumnOfTheFirstTab) {
  const std::size_t block = platform::TextReader::kBlockSize;
  std::string line_ends(2 * kChunkSize + 100, '\n');
  line_ends += "xx\tx";
  struct Place {
    bool found;
    std::int64_t line;
    std::int64_t column;
  };
  struct PlaceCase {
    const char* what;
    std::string bytes;
    Place place;
  };
  const PlaceCase cases[] = {
      {"the first byte", "\tx", {true, 1, 1}},
      {"no line end before it", "abc\t", {true, 1, 4}},
      {"after CR LF lines, which count their LF", "ab\r\ncd\r\n  \tx\t", {true, 3, 3}},
      {"right after a line end", "a\n\t", {true, 2, 1}},
      {"after a Ctrl-Z, no tab", "a\n\x1a\t", {false, 0, 0}},
      {"before a Ctrl-Z", "\n\n \t\x1a\t", {true, 3, 2}},
      {"no tab", "a\nb\n", {false, 0, 0}},
      {"the last byte of a block",
       Placed(2 * block, {{block - 1, '\t'}}),
       {true, 1, static_cast<std::int64_t>(block)}},
      {"the first byte of the next block",
       Placed(2 * block, {{block, '\t'}}),
       {true, 1, static_cast<std::int64_t>(block) + 1}},
      {"after a line end that closes a block",
       Placed(2 * block, {{block - 1, '\n'}, {block, '\t'}}),
       {true, 2, 1}},
      {"after a line end that opens a block",
       Placed(2 * block, {{5, '\n'}, {block, '\n'}, {block + 2, '\t'}}),
       {true, 3, 2}},
      {"after blocks with no line end",
       Placed(3 * block, {{2 * block + 7, '\t'}}),
       {true, 1, static_cast<std::int64_t>(2 * block) + 8}},
      {"after one early line end in each block, and long lines",
       Placed(3 * block, {{3, '\n'}, {block + 9, '\n'}, {2 * block + 7, '\t'}}),
       {true, 3, static_cast<std::int64_t>(block) - 2}},
      {"after a block of only line ends, last",
       std::string(block - 1, '\n') + "\t",
       {true, static_cast<std::int64_t>(block), 1}},
      {"in the second chunk of a file shared among workers",
       Placed(3 * kChunkSize, {{10, '\n'}, {kChunkSize + 5, '\t'}}),
       {true, 2, static_cast<std::int64_t>(kChunkSize) + 5 - 10}},
      {"after chunks full of line ends",
       line_ends,
       {true, static_cast<std::int64_t>(2 * kChunkSize) + 101, 3}},
  };
  TempDir dir;
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir.WriteFile("text", c.bytes);
    const QuintrelU::TabPlace place = QuintrelU::FindFirstTab(file, true);
    EXPECT_EQ(place.found, c.place.found);
    EXPECT_EQ(place.open_error, 0);
    if (c.place.found) {
      EXPECT_EQ(place.line, c.place.line);
      EXPECT_EQ(place.column, c.place.column);
    }
    // Without the place, the same answer from the faster pass.
    EXPECT_EQ(QuintrelU::FindFirstTab(file, false).found, c.place.found);
  }
}

// A name that cannot be opened is an answer, given back rather than raised: a missing file, a
// folder, a path through a file.
TEST(FindFirstTab, GivesBackWhyAFileCouldNotBeOpenedWithoutRaising) {
  TempDir dir;
  const std::string file = dir.WriteFile("plain", "a\tb");
  for (const std::string& name : {dir.Join("gone.txt"), dir.path(), file + "/inside"}) {
    SCOPED_TRACE(name);
    for (const bool with_place : {false, true}) {
      QuintrelU::TabPlace place = {true, 1, 1, 0};
      EXPECT_NO_THROW(place = QuintrelU::FindFirstTab(name, with_place));
      EXPECT_FALSE(place.found);
      EXPECT_EQ(place.open_error, 2);
    }
  }
  EXPECT_EQ(QuintrelU::FindFirstTab(file, false).open_error, 0);
}

TEST(TallyTabs, MissingFileRaisesFileNotFoundWithTheCountAtZero) {
  TempDir dir;
  std::int64_t count = 99;
  try {
    QuintrelU::TallyTabs(dir.Join("gone.txt"), count);
    FAIL() << "no error raised";
  } catch (const platform::EInOutError& error) {
    EXPECT_EQ(error.ErrorCode(), 2);
    EXPECT_EQ(error.Message(), "File not found");
  }
  EXPECT_EQ(count, 0);
}

}  // namespace
