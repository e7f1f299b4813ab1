#include "platform/os/name_expansion_win32.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/ansi_text_win32.h"
#include "platform/os/verbatim_path_win32.h"

namespace {

// The wildcard rules are the portable matcher's (wildcard_match_test.cpp); here, the comparison
// of characters that the file system brings to them: case ignored beyond ASCII, and no short name.
TEST(NameExpansionWin32, PatternsCompareCharactersAsTheFileSystemDoes) {
  struct Case {
    const wchar_t* pattern;
    const wchar_t* name;
    bool matches;
  };
  const Case cases[] = {
      {L"*.TxT", L"A.tXt", true},
      {L"\x00e4*", L"\x00c4pfel.txt", true},
      {L"\x0416*.txt", L"\x0436\x0443\x043a.txt", true},
      {L"\x0416*.txt", L"\x0437.txt", false},
      {L"*.txt", L"notes.txt~", false},
      {L"?.txt", L"\xd83d\xde00.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.pattern) + L" " + c.name);
    EXPECT_EQ(os::NameMatchesPattern(c.pattern, c.name), c.matches);
  }
}

TEST(NameExpansionWin32, TheWalkEntersEveryFolderButNameSurrogates) {
  constexpr unsigned long kFolder = FILE_ATTRIBUTE_DIRECTORY;
  constexpr unsigned long kReparseFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  struct Case {
    const char* what;
    unsigned long attributes;
    unsigned long tag;
    bool entered;
  };
  const Case cases[] = {
      {"a plain folder", kFolder, 0, true},
      {"a file", FILE_ATTRIBUTE_ARCHIVE, 0, false},
      {"a symbolic link to a file", FILE_ATTRIBUTE_REPARSE_POINT, 0xA000000C, false},
      {"a cloud files folder (OneDrive)", kReparseFolder, 0x9000601A, true},
      {"a cloud files placeholder", kReparseFolder, 0x9000001A, true},
      {"a deduplicated folder", kReparseFolder, 0x80000013, true},
      {"a container layer's folder", kReparseFolder, 0x90001018, true},
      {"an app execution alias", kReparseFolder, 0x8000001B, true},
      {"a junction or mount point", kReparseFolder, 0xA0000003, false},
      {"a symbolic link to a folder", kReparseFolder, 0xA000000C, false},
      {"a container layer's link", kReparseFolder, 0xA0000027, false},
      {"a reparse point whose tag is not given", kReparseFolder, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(os::WalkEntersFolder(c.attributes, c.tag), c.entered);
  }
}

// A found name is shown as the folder was typed and opened as the listing found it; one that no
// code page holds (a lone surrogate, which NTFS allows) is an invalid name, never another file.
TEST(NameExpansionWin32, AFoundNameIsOpenedThroughItsVerbatimFolder) {
  const os::NameToCheck found = os::FoundName(L"sub\\", L"\\\\?\\C:\\w\\sub\\", L"a.");
  EXPECT_EQ(found.name, "sub\\a.");
  EXPECT_EQ(found.open_as, "\\\\?\\C:\\w\\sub\\a.");
  EXPECT_EQ(found.error_code, 0);
  const os::NameToCheck lost =
      os::FoundName(L"sub\\", L"\\\\?\\C:\\w\\sub\\", std::wstring(L"a") + L"\xd800");
  EXPECT_EQ(lost.error_code, ERROR_INVALID_NAME);
}

}  // namespace

// A folder of the system's temporary folder that no other test, run or process has, removed with
// all it holds however the test ends; an empty path where none could be made.
struct ScratchFolder {
  std::wstring path;

  ScratchFolder() {
    wchar_t temp[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, temp) == 0) return;
    const std::wstring stem = std::wstring(temp) + L"quintrel-test-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64()) + L"-";
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
      const std::wstring candidate = stem + std::to_wstring(attempt);
      if (CreateDirectoryW(candidate.c_str(), nullptr)) {
        path = candidate;
        return;
      }
      if (GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// The walk hands on each folder's names as it reaches the folder: a file made in a later folder
// after the first name was given is found, as it would not be by a walk listed whole beforehand.
TEST(NameExpansionWin32, TheWalkListsEachFolderWhenItIsReached) {
  const ScratchFolder scratch;
  ASSERT_FALSE(scratch.path.empty());
  const std::wstring& root = scratch.path;
  ASSERT_TRUE(CreateDirectoryW((root + L"\\a").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((root + L"\\z").c_str(), nullptr));
  const auto make_file = [](const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  };
  make_file(root + L"\\a\\first.py");

  os::NameExpansion expansion(true);
  expansion.Begin({os::AnsiText(root + L"\\*.py"), 0});
  os::NameToCheck name;
  ASSERT_TRUE(expansion.Next(&name));
  EXPECT_EQ(name.name, os::AnsiText(root + L"\\a\\first.py"));
  make_file(root + L"\\z\\late.py");
  ASSERT_TRUE(expansion.Next(&name));
  EXPECT_EQ(name.name, os::AnsiText(root + L"\\z\\late.py"));
  EXPECT_EQ(name.error_code, 0);
  EXPECT_FALSE(expansion.Next(&name));
}

namespace {

// A listing that gives two entries and then fails, as a folder on a failing disk or a network
// share that went away can.
struct FailingListing {
  static inline int given = 0;
  static void* FindFirst(const std::wstring&, void* found) {
    given = 0;
    return Give(found) ? reinterpret_cast<void*>(1) : INVALID_HANDLE_VALUE;
  }
  static bool FindNext(void*, void* found) { return Give(found); }
  static void Close(void*) {}
  static bool Give(void* found) {
    if (given == 2) {
      SetLastError(ERROR_NETNAME_DELETED);
      return false;
    }
    auto* data = static_cast<WIN32_FIND_DATAW*>(found);
    *data = {};
    data->cFileName[0] = given++ == 0 ? L'b' : L'a';
    return true;
  }
};

// A listing that fails gives none of its entries: its failure is told in place of them all,
// never after names that the walk would check.
TEST(NameExpansionWin32, AListingThatFailsGivesNoEntry) {
  const os::FolderListingCalls failing = {FailingListing::FindFirst, FailingListing::FindNext,
                                          FailingListing::Close};
  std::vector<os::FolderEntry> entries = {{L"left", 0, 0}};
  EXPECT_EQ(os::ListFolder(L"\\\\?\\C:\\w\\", &entries, failing), ERROR_NETNAME_DELETED);
  EXPECT_TRUE(entries.empty());
}

TEST(NameExpansionWin32, AListingGivesItsEntriesInNameOrderWithoutDots) {
  const ScratchFolder scratch;
  ASSERT_FALSE(scratch.path.empty());
  for (const wchar_t* name : {L"\\b.txt", L"\\A.txt", L"\\c"}) {
    ASSERT_TRUE(CreateDirectoryW((scratch.path + name).c_str(), nullptr));
  }
  std::vector<os::FolderEntry> entries;
  ASSERT_EQ(os::ListFolder(os::VerbatimPathOf(scratch.path + L"\\"), &entries), 0u);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, L"A.txt");
  EXPECT_EQ(entries[1].name, L"b.txt");
  EXPECT_EQ(entries[2].name, L"c");
}

}  // namespace
