#include "platform/text_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

// A reader closes its handle once: the number, free again after Close, may be another file's by
// the time the reader goes.
TEST(TextReaderPosix, ClosesItsHandleOnce) {
  TempDir dir;
  const std::string path = dir.WriteFile("text", "\t");
  std::optional<platform::TextReader> reader(path);
  ASSERT_EQ(reader->Open(), 0);
  ASSERT_EQ(reader->Close(), 0);
  const int other = open(path.c_str(), O_RDONLY);  // the lowest free number: the reader's
  ASSERT_GE(other, 0);
  reader.reset();
  EXPECT_NE(fcntl(other, F_GETFD), -1) << "the reader closed a handle that was no longer its own";
  close(other);
}

}  // namespace
