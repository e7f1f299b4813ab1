#include "platform/os/path.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/os/error_codes.h"
#include "temp_dir.h"

namespace {

TEST(ExpandPath, ResolvesDotsByTheTextAlone) {
  const std::string cwd = std::filesystem::current_path().string();
  const std::string base = cwd == "/" ? "" : cwd;
  struct Case {
    std::string name;
    std::string full;
  };
  const Case cases[] = {
      {"", ""},
      {"notes.txt", base + "/notes.txt"},
      {"./a/./b/../notes.txt", base + "/a/notes.txt"},
      {"/x//y///z", "/x/y/z"},
      {"/../../x", "/x"},
      {"/", "/"},
      {"/x/..", "/"},
      {"/x/y/", "/x/y/"},
      {"/x/y/.", "/x/y"},
      {"/no/such/dir/../file", "/no/such/file"},
      {"/a\\b", "/a\\b"},
      {"/x/*?", "/x/*?"},
  };
  for (const Case& c : cases) EXPECT_EQ(os::ExpandPath(c.name), c.full) << c.name;
}

TEST(ExpandPath, DoesNotFollowLinks) {
  TempDir dir;
  std::filesystem::create_directory(dir.Join("real"));
  std::filesystem::create_directory_symlink(dir.Join("real"), dir.Join("link"));
  EXPECT_EQ(os::ExpandPath(dir.Join("link/../x")), dir.Join("x"));
}

// Named from the working folder, a relative name needs no walk down to it; dots are resolved
// first, so that "link/../x" stays the x beside the link, as the full path names it, and a name
// that goes up keeps its ".." in front, for the system to take from the folder itself. An
// absolute name keeps its full path, whatever becomes of the working folder.
TEST(PathExpander, OpensRelativeNamesFromTheWorkingFolder) {
  TempDir dir;
  const std::string previous = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  struct Case {
    std::string name;
    std::string for_opening;
  };
  const Case cases[] = {
      {"", ""},
      {"notes.txt", "notes.txt"},
      {"link/../notes.txt", "notes.txt"},
      {"./a/../b/x", "b/x"},
      {"a//./b/", "a/b/"},
      {"a/b/..", "a"},
      {dir.Join("x"), dir.Join("x")},
      {dir.Join("a/../x"), dir.Join("x")},
      {".", "."},
      {"./", "./"},
      {"a/..", "."},
      {"../x", "../x"},
      {"../", "../"},
      {"a/../../x", "../x"},
      {"../a/../x", "../x"},
      {"link/../../b/./x", "../b/x"},
      {"../../x/..", "../.."},
      {dir.path() + "-beside/x", dir.path() + "-beside/x"},
      // Names that resolve to themselves, less a leading "./", and names that look so and do not.
      {"./a/b/x.h", "a/b/x.h"},
      {"././x", "x"},
      {"./.hidden/x", ".hidden/x"},
      {"a/.hidden", "a/.hidden"},
      {"a/b/", "a/b/"},
      {".//x", "x"},
      {"./", "./"},
      {"a/.", "a"},
      {"a/./", "a/"},
      {"x/..", "."},
      {"a/b/../", "a/"},
      {"a//b", "a/b"},
      {"a/...", "a/..."},
  };
  const os::PathExpander paths;
  for (const Case& c : cases) EXPECT_EQ(paths.ExpandForOpening(c.name), c.for_opening) << c.name;
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(os::PathExpander().ExpandForOpening("x"), "x");
  ASSERT_EQ(chdir(previous.c_str()), 0);
}

TEST(TestExistence, AcceptsAnyEntryButADirectory) {
  TempDir dir;
  const std::string file = dir.WriteFile("f", "x");
  std::filesystem::create_directory(dir.Join("d"));
  std::filesystem::create_symlink(file, dir.Join("to-file"));
  std::filesystem::create_symlink(dir.Join("d"), dir.Join("to-dir"));
  std::filesystem::create_symlink(dir.Join("gone"), dir.Join("dangling"));
  for (const std::string& found : {file, dir.Join("to-file"), std::string("/dev/null")}) {
    EXPECT_EQ(os::TestExistence(found), 0) << found;
  }
  for (const std::string& missing :
       {std::string(), dir.Join("d"), dir.Join("to-dir"), dir.Join("dangling"), dir.Join("f/"),
        "/" + std::string(5000, 'a')}) {
    EXPECT_EQ(os::TestExistence(missing), os::kErrorFileNotFound) << missing;
  }
}

}  // namespace
