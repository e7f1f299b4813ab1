#include <windows.h>

#include "platform/os/ansi_text_win32.h"
#include "platform/os/command_line.h"
#include "platform/os/command_line_split_win32.h"

// The command line is read whole from GetCommandLineA; the C runtime must not glob argv.
extern "C" {
int _dowildcard = 0;
}

namespace os {

std::string TakeRawCommandLine(int, char**) {
  return GetCommandLineA();
}

// Split from the wide line, so that no argument passes through a best-fit conversion: a
// character that the ANSI code page lacks makes the argument one that names no file.
std::vector<Argument> SplitArguments(int, char**) {
  std::vector<std::wstring> items = SplitAsTheCRuntime(GetCommandLineW());
  std::vector<Argument> arguments;
  arguments.reserve(items.size());
  for (std::size_t i = 1; i < items.size(); ++i) {
    Argument argument = {{}, 0};
    if (!ConvertsExactly(CP_ACP, items[i], &argument.text))
      argument.error_code = ERROR_INVALID_NAME;
    arguments.push_back(std::move(argument));
  }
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

std::string NameWithPlace(const std::string& name, std::int64_t line, std::int64_t column) {
  return name + "(" + std::to_string(line) + "," + std::to_string(column) + "): ";
}

}  // namespace os
