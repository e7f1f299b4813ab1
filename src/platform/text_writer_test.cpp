#include "platform/text_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace platform {
namespace {

// The writer's openers are plain functions, so the test's handle lives here.
int g_fd = -1;
bool g_console = false;
int g_opens = 0;

int OpenTestHandle(os::FileHandle* handle, bool* write_through) {
  ++g_opens;
  if (g_fd < 0) return 105;
  *handle = g_fd;
  *write_through = g_console;
  return 0;
}

class TextWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.Join("out");
    g_fd = open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    g_console = false;
    g_opens = 0;
  }
  void TearDown() override {
    if (g_fd >= 0) close(g_fd);
  }
  std::string Written() const {
    char bytes[4096];
    const ssize_t count = pread(g_fd, bytes, sizeof bytes, 0);
    return std::string(bytes, static_cast<std::size_t>(count));
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(TextWriterTest, BuffersUntilFullOrFlushed) {
  TextWriter writer(OpenTestHandle);
  writer.Write("");
  writer.EndLine();
  writer.Write("short line");
  writer.EndLine();
  EXPECT_EQ(Written(), "");
  const std::string long_text(130, 'x');
  writer.Write(long_text);
  EXPECT_EQ(Written(), "\nshort line\n" + long_text.substr(0, 116));
  EXPECT_EQ(writer.Flush(), 0);
  EXPECT_EQ(Written(), "\nshort line\n" + long_text);
  EXPECT_EQ(writer.TakeResult(), 0);
  EXPECT_EQ(g_opens, 1);
}

TEST_F(TextWriterTest, ConsoleIsWrittenThroughAtEveryLineEnd) {
  g_console = true;
  TextWriter writer(OpenTestHandle);
  writer.Write("first");
  EXPECT_EQ(Written(), "");
  writer.EndLine();
  EXPECT_EQ(Written(), "first\n");
}

// What the small buffer held stays first; the larger one is written only when full.
TEST_F(TextWriterTest, AnEnlargedBufferKeepsWhatItHeldAndIsWrittenWhenFull) {
  TextWriter writer(OpenTestHandle);
  writer.Write("held ");
  writer.Enlarge(1000);
  const std::string text(900, 'x');
  writer.Write(text);
  EXPECT_EQ(Written(), "");
  writer.Write(text);
  EXPECT_EQ(Written(), "held " + std::string(995, 'x'));
  EXPECT_EQ(writer.Flush(), 0);
  EXPECT_EQ(Written(), "held " + text + text);
}

// A character device is written through at each line end only where a reader may wait for the
// line: not a file (here: the null device's stand-in), but a terminal's or a pipe's.
TEST_F(TextWriterTest, AnEnlargedBufferIsWrittenThroughOnlyWhereAReaderMayAwaitEachLine) {
  g_console = true;
  TextWriter to_file(OpenTestHandle);
  to_file.Enlarge(1000);
  to_file.Write("line");
  to_file.EndLine();
  EXPECT_EQ(Written(), "");

  close(g_fd);
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
  g_fd = ends[1];
  TextWriter to_pipe(OpenTestHandle);
  to_pipe.Enlarge(1000);
  to_pipe.Write("line");
  to_pipe.EndLine();
  char bytes[16];
  const ssize_t count = read(ends[0], bytes, sizeof bytes);
  close(ends[0]);
  EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(std::max<ssize_t>(count, 0))), "line\n");
}

// The choice follows the buffer in use, whenever it changes: a buffer enlarged after the first
// line is not written at line ends where no reader waits, and the small one given back is again.
TEST_F(TextWriterTest, TheWriteThroughFollowsTheBufferInUse) {
  g_console = true;
  TextWriter writer(OpenTestHandle);
  writer.Write("first");
  writer.EndLine();
  EXPECT_EQ(Written(), "first\n");
  writer.Enlarge(1000);
  writer.Write("second");
  writer.EndLine();
  EXPECT_EQ(Written(), "first\n");
  EXPECT_TRUE(writer.Shrink());
  EXPECT_EQ(Written(), "first\nsecond\n");
  writer.Write("third");
  writer.EndLine();
  EXPECT_EQ(Written(), "first\nsecond\nthird\n");
}

// Given back, the larger buffer's bytes are written, and the small one buffers again; a write
// that fails there is told by the next flush.
TEST_F(TextWriterTest, AShrunkBufferWritesWhatItHeldAndTellsAFailedWrite) {
  TextWriter writer(OpenTestHandle);
  writer.Enlarge(1000);
  writer.Write("held");
  EXPECT_TRUE(writer.Shrink());
  EXPECT_FALSE(writer.Shrink());
  EXPECT_EQ(Written(), "held");
  writer.Write(std::string(130, 'x'));
  EXPECT_EQ(Written(), "held" + std::string(128, 'x'));

  close(g_fd);
  g_fd = open("/dev/full", O_WRONLY);
  TextWriter failing(OpenTestHandle);
  failing.Enlarge(1000);
  failing.Write("lost");
  EXPECT_TRUE(failing.Shrink());
  EXPECT_EQ(failing.Flush(), 112);
  EXPECT_EQ(failing.Flush(), 0);
}

TEST_F(TextWriterTest, FailedOpenDropsTheTextAndIsTriedAgain) {
  const int fd = g_fd;
  g_fd = -1;
  TextWriter writer(OpenTestHandle);
  writer.Write("lost");
  writer.EndLine();
  EXPECT_EQ(writer.TakeResult(), 105);
  EXPECT_EQ(g_opens, 1);
  g_fd = fd;
  writer.Write("kept");
  writer.EndLine();
  EXPECT_EQ(writer.Flush(), 0);
  EXPECT_EQ(writer.TakeResult(), 0);
  EXPECT_EQ(Written(), "kept\n");
}

TEST_F(TextWriterTest, FailedWriteStopsTheChannelUntilItsResultIsTaken) {
  close(g_fd);
  g_fd = open("/dev/full", O_WRONLY);
  g_console = true;
  TextWriter writer(OpenTestHandle);
  writer.Write("line");
  writer.EndLine();
  writer.Write("more");
  EXPECT_EQ(writer.TakeResult(), 112);
  EXPECT_EQ(writer.Flush(), 0) << "the failed write emptied the buffer";
  writer.Write("again");
  writer.EndLine();
  EXPECT_EQ(writer.TakeResult(), 112);
}

}  // namespace
}  // namespace platform
