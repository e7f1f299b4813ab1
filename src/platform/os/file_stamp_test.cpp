#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/os/file.h"

namespace {

void Append(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// The stamp is what tells the workers whether the file changed while they read it, and whether
// its times lie far enough back that a change must show.
TEST(FileStamp, ShowsAChangeAndSettlesSecondsAfterTheLast) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("quintrel-stamp-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  Append(path, "a\tb");
  os::FileHandle handle = 0;
  ASSERT_EQ(os::OpenFileForReading(path.string().c_str(), &handle), 0);
  os::FileStamp first;
  os::FileStamp again;
  ASSERT_TRUE(os::StampOfFile(handle, &first));
  ASSERT_TRUE(os::StampOfFile(handle, &again));
  EXPECT_EQ(first.size, 3u);
  EXPECT_TRUE(first == again);
  EXPECT_FALSE(os::StampIsSettled(first)) << "just written";

  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  ASSERT_TRUE(os::StampOfFile(handle, &again));
  EXPECT_TRUE(first == again);
  EXPECT_TRUE(os::StampIsSettled(again));

  // The same size, other bytes: only the times can tell. (Windows lets no writer in while the
  // file is open for reading here.)
  EXPECT_EQ(os::CloseFile(handle), 0);
  std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << "x";
  ASSERT_EQ(os::OpenFileForReading(path.string().c_str(), &handle), 0);
  os::FileStamp rewritten;
  ASSERT_TRUE(os::StampOfFile(handle, &rewritten));
  EXPECT_EQ(rewritten.size, first.size);
  EXPECT_FALSE(rewritten == first);
  EXPECT_FALSE(os::StampIsSettled(rewritten));

  EXPECT_EQ(os::CloseFile(handle), 0);
  std::filesystem::remove(path);
}

}  // namespace
