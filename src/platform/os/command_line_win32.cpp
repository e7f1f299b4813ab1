#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <new>

#include "platform/os/ansi_text_win32.h"
#include "platform/os/command_line.h"

// The command line is read whole from GetCommandLineA; the C runtime must not glob argv.
extern "C" {
int _dowildcard = 0;
}

namespace os {

std::string TakeRawCommandLine(int, char**) {
  return GetCommandLineA();
}

// The system's own split, so that a name arrives as every program that quotes the standard way
// passes it. Item 0 is the program.
std::vector<std::string> SplitArguments(int, char**) {
  int count = 0;
  LPWSTR* const words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) throw std::bad_alloc();
  std::vector<std::string> arguments;
  try {
    for (int i = 1; i < count; ++i) arguments.push_back(AnsiText(words[i]));
  } catch (...) {
    LocalFree(words);
    throw;
  }
  LocalFree(words);
  return arguments;
}

const char* NextCharacter(const char* p) {
  return CharNextA(p);
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                        b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

const bool kArgumentsComeApart = false;
const char* const kLongHelpArgument = nullptr;
const char* const kLongVersionArgument = nullptr;
const bool kLowerSwitchItems = true;
const char kNameQuote[] = "\"";
const char kBeforeWhatIsTold[] = " ";

}  // namespace os
