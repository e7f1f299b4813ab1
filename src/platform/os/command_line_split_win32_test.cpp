#include "platform/os/command_line_split_win32.h"

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(CommandLineSplitWin32, ItemsAreThoseTheCRuntimeGives) {
  struct Case {
    const wchar_t* line;
    std::vector<std::wstring> items;
  };
  const Case cases[] = {
      // Where CommandLineToArgvW differs: "" inside quotes, and the program's path.
      {L"p \"a\"\"\"b\" c", {L"p", L"a\"b c"}},
      {L"p \"sp ace.txt\"\"\" t1.txt", {L"p", L"sp ace.txt\"", L"t1.txt"}},
      {L"\"C:\\Tool Box\\q.exe\"x y", {L"C:\\Tool Box\\q.exex", L"y"}},
      {L"\"C:\\a\\\" b", {L"C:\\a\\", L"b"}},
      // Backslashes: literal unless before a double quote, where they pair.
      {L"p a\\\\\\b d\"e f\"g h", {L"p", L"a\\\\\\b", L"de fg", L"h"}},
      {L"p a\\\\\\\"b c d", {L"p", L"a\\\"b", L"c", L"d"}},
      {L"p a\\\\\\\\\"b c\" d e", {L"p", L"a\\\\b c", L"d", L"e"}},
      {L"p \"ab\\\"c\" \"\\\\\" d", {L"p", L"ab\"c", L"\\", L"d"}},
      // Backslashes that end an argument, or the line, are kept.
      {L"p notes.txt\\ d\\\\", {L"p", L"notes.txt\\", L"d\\\\"}},
      // Empty, unclosed, glued and blank-only arguments.
      {L"p \"\"", {L"p", L""}},
      {L"p \"\" \"\"", {L"p", L"", L""}},
      {L"p \"unclosed arg", {L"p", L"unclosed arg"}},
      {L"p a\"b\"c", {L"p", L"abc"}},
      {L"p \t a\tb  ", {L"p", L"a", L"b"}},
      {L"p", {L"p"}},
      // A comma, a semicolon and = are characters of a name.
      {L"p c,omma.txt a;b a=b", {L"p", L"c,omma.txt", L"a;b", L"a=b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(os::SplitAsTheCRuntime(c.line), c.items);
  }
}

// An argument that the code page cannot hold exactly (a lone surrogate, which no code page holds)
// is told as an invalid name; the others keep their bytes.
TEST(CommandLineSplitWin32, AnArgumentTheCodePageCannotHoldIsAnInvalidName) {
  const std::vector<os::Argument> arguments =
      os::ArgumentsInAnsi(std::wstring(L"p a") + L"\xd800" + L"b notes.txt");
  ASSERT_EQ(arguments.size(), 2u);
  EXPECT_EQ(arguments[0].error_code, ERROR_INVALID_NAME);
  EXPECT_EQ(arguments[1].text, "notes.txt");
  EXPECT_EQ(arguments[1].error_code, 0);
}

}  // namespace
