#include "platform/os/path_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/os/ansi_text_win32.h"
#include "platform/os/error_codes.h"
#include "platform/os/path.h"
#include "platform/os/verbatim_path_win32.h"

namespace {

// A search that could not look for want of memory or handles is told as that shortage, which
// quintrel-each retries alone; only a search that looked and found nothing is a missing file.
TEST(PathWin32, TheExistenceTestTellsAShortageAsWhatItIs) {
  struct Case {
    unsigned long find_error;
    int answer;
  };
  const Case cases[] = {
      {ERROR_NOT_ENOUGH_MEMORY, os::kErrorNotEnoughMemory},
      {ERROR_OUTOFMEMORY, os::kErrorNotEnoughMemory},
      {ERROR_TOO_MANY_OPEN_FILES, os::kErrorTooManyOpenFiles},
      {ERROR_FILE_NOT_FOUND, os::kErrorFileNotFound},
      {ERROR_PATH_NOT_FOUND, os::kErrorFileNotFound},
      {ERROR_INVALID_NAME, os::kErrorFileNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.find_error);
    EXPECT_EQ(os::ExistenceAnswer(c.find_error), c.answer);
  }
}

// Every form a full path comes in names the same file in the "\\?\" form, which no rule rewrites.
TEST(PathWin32, EachFormOfAFullPathHasItsVerbatimForm) {
  struct Case {
    const wchar_t* full_path;
    const wchar_t* verbatim;
  };
  const Case cases[] = {
      {L"C:\\t\\r\\", L"\\\\?\\C:\\t\\r\\"},
      {L"\\\\server\\share\\r\\", L"\\\\?\\UNC\\server\\share\\r\\"},
      {L"\\\\.\\C:\\t\\r\\", L"\\\\?\\C:\\t\\r\\"},
      {L"\\\\?\\C:\\t\\r.\\", L"\\\\?\\C:\\t\\r.\\"},
      {L"\\\\?\\UNC\\server\\share\\", L"\\\\?\\UNC\\server\\share\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os::VerbatimPathOf(c.full_path), c.verbatim) << os::AnsiText(c.full_path);
  }
}

// A typed "\\?\" name is Windows' own exact form: no full-path call may take off its dot.
TEST(PathWin32, AVerbatimNameIsTakenAsItStands) {
  EXPECT_EQ(os::FullPathOf(L"\\\\?\\C:\\t\\b."), L"\\\\?\\C:\\t\\b.");
  EXPECT_EQ(os::ExpandPath("\\\\?\\C:\\t\\b."), "\\\\?\\C:\\t\\b.");
}

}  // namespace
