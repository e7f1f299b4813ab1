#include "platform/os/process.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// The report's letters above 127 as the OEM code page writes them, pinned byte for byte for the
// code pages the tests run under: Wine's for an English locale, and UTF-8 under the manifest's
// setting.
TEST(ProcessWin32, TheFailureReportIsWrittenInTheOemCodePage) {
  struct Case {
    UINT ansi;
    UINT oem;
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {1252, 437,
       "caf\xE9 \xFC"
       "ber \xA3 5.",
       "caf\x82 \x81"
       "ber \x9C 5."},
      {1252, 850,
       "caf\xE9 \xFC"
       "ber \xA3 5.",
       "caf\x82 \x81"
       "ber \x9C 5."},
      {65001, 65001,
       "caf\xC3\xA9 \xC3\xBC"
       "ber \xC2\xA3 5.",
       "caf\xC3\xA9 \xC3\xBC"
       "ber \xC2\xA3 5."},
  };
  const Case* found = nullptr;
  for (const Case& c : cases) {
    if (c.ansi == GetACP() && c.oem == GetOEMCP()) found = &c;
  }
  ASSERT_NE(found, nullptr) << "no bytes pinned for code pages " << GetACP() << " and "
                            << GetOEMCP();
  char buffer[256];
  found->text.copy(buffer, found->text.size());
  const std::size_t length = os::ToOemText(buffer, found->text.size(), sizeof buffer);
  EXPECT_EQ(std::string(buffer, length), found->written);
}

TEST(ProcessWin32, AReportThatWouldNotFitIsLeftAsItIs) {
  const std::string text = GetACP() == 65001 ? "caf\xC3\xA9" : "caf\xE9";
  char buffer[16];
  text.copy(buffer, text.size());
  EXPECT_EQ(os::ToOemText(buffer, text.size(), 2), text.size());
  EXPECT_EQ(std::string(buffer, text.size()), text);
}

}  // namespace
