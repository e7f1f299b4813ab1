#include "platform/os/path_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/os/error_codes.h"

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

}  // namespace
