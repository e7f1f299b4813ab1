#include "platform/os/process.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace {

std::string InCodePage(UINT code_page, const std::wstring& text) {
  char bytes[256];
  const int count = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()),
                                        bytes, sizeof bytes, nullptr, nullptr);
  return std::string(bytes, static_cast<std::size_t>(count));
}

// The report's letters above 127 are those of the console's code page, whatever their length.
TEST(ProcessWin32, TheFailureReportTakesTheConsolesCodePage) {
  const std::wstring text = L"I/O error in caf\u00e9 \u00fcber \u00a3 5.";
  const std::string ansi = InCodePage(CP_ACP, text);
  const std::string oem = InCodePage(CP_OEMCP, text);
  char buffer[256];
  ansi.copy(buffer, ansi.size());
  const std::size_t length = os::ToOemText(buffer, ansi.size(), sizeof buffer);
  EXPECT_EQ(std::string(buffer, length), oem);
}

TEST(ProcessWin32, AReportThatWouldNotFitIsLeftAsItIs) {
  const std::string ansi = InCodePage(CP_ACP, L"caf\u00e9");
  char buffer[16];
  ansi.copy(buffer, ansi.size());
  EXPECT_EQ(os::ToOemText(buffer, ansi.size(), 2), ansi.size());
  EXPECT_EQ(std::string(buffer, ansi.size()), ansi);
}

}  // namespace
