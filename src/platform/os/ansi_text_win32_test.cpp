#include "platform/os/ansi_text_win32.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// A name that a code page cannot hold exactly is never given as the best-fit name of another
// file.
TEST(AnsiTextWin32, ANameConvertsExactlyOrIsToldSo) {
  struct Case {
    unsigned code_page;
    std::wstring name;
    bool exact;
    std::string text;  // where exact
  };
  const Case cases[] = {
      {1252, L"notes.txt", true, "notes.txt"},
      {1252, L"caf\x00e9.txt", true, "caf\xe9.txt"},
      {1252, L"", true, ""},
      // Full-width letters, which best fit would turn into notes.txt.
      {1252, L"\xff4e\xff4f\xff54\xff45\xff53.txt", false, ""},
      {1252, L"\x0436\x0443\x043a.txt", false, ""},
      {CP_UTF8, L"\x0436\x0443\x043a.txt", true, "\xd0\xb6\xd1\x83\xd0\xba.txt"},
      {CP_UTF8, L"\xd83d\xde00", true, "\xf0\x9f\x98\x80"},
      // A lone surrogate, which NTFS allows in a name and UTF-8 cannot hold.
      {CP_UTF8, std::wstring(L"a\xd800") + L"b", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_page);
    std::string text = "left over";
    EXPECT_EQ(os::ConvertsExactly(c.code_page, c.name, &text), c.exact);
    if (c.exact) {
      EXPECT_EQ(text, c.text);
    } else {
      EXPECT_FALSE(text.empty());  // something to show the user
    }
  }
}

// The code page in force decides the flags, UTF-8's or the others': were CP_ACP taken as it
// stands, Windows would refuse every conversion under a UTF-8 manifest.
TEST(AnsiTextWin32, TheActiveCodePageDecidesTheConversion) {
  struct Case {
    unsigned code_page;
    unsigned active;
    unsigned converted_to;
    unsigned long flags;
  };
  const Case cases[] = {
      {CP_ACP, CP_UTF8, CP_UTF8, WC_ERR_INVALID_CHARS},
      {CP_ACP, 1252, 1252, WC_NO_BEST_FIT_CHARS},
      {CP_UTF8, 1252, CP_UTF8, WC_ERR_INVALID_CHARS},
      {1251, CP_UTF8, 1251, WC_NO_BEST_FIT_CHARS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code_page) + " under " + std::to_string(c.active));
    const os::ExactConversion conversion = os::ExactConversionTo(c.code_page, c.active);
    EXPECT_EQ(conversion.code_page, c.converted_to);
    EXPECT_EQ(conversion.flags, c.flags);
    EXPECT_EQ(conversion.tells_default_used, c.converted_to != CP_UTF8);
  }
}

}  // namespace
