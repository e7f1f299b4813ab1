// The process's raw command line and the text rules that read it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

/// A blank separates arguments: any byte from 1 to 32. Bytes 128 to 255 never are.
inline bool IsBlank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 1 && byte <= 32;
}

/// The whole command line as one text, the program's name first. Windows hands it over as typed;
/// POSIX forms it from argv (JoinArgumentsAsCommandLine).
std::string TakeRawCommandLine(int argc, char** argv);

/// An argument after the program's name, in the ANSI code page.
struct Argument {
  std::string text;
  /// 0; or why the text cannot stand for what was typed: ERROR_INVALID_NAME (123) where the code
  /// page lacks one of its characters, so that it never names another file.
  int error_code;
};

/// The arguments after the program's name, split as this system's programs take them: POSIX
/// passes them apart (argv); on Windows the command line is split as the Universal C Runtime
/// splits it (command_line_split_win32.h), each argument then in the ANSI code page.
std::vector<Argument> SplitArguments(int argc, char** argv);

/// The start of the character after the one at p, in the ANSI code page; p itself at the end.
const char* NextCharacter(const char* p);

/// Whole-text equality with letter case ignored.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

/// Whether the system passes the arguments apart (POSIX argv), so that the switch lookup takes
/// each as it was passed; Windows passes only the raw line.
extern const bool kArgumentsComeApart;

/// The argument that asks for help in this system's own convention, or null.
extern const char* const kLongHelpArgument;

/// The only argument that asks for the version in this system's own convention, or null.
extern const char* const kLongVersionArgument;

/// Whether the parameter list lowers its switch items. POSIX file names are case-sensitive and
/// every absolute path begins with "/", so lowering would name files that do not exist.
extern const bool kLowerSwitchItems;

/// Whose conventions the programs follow here, for the texts that differ by them: the help
/// screens, and how quintrel-each shows a name and the place of a tab.
enum class SystemConventions { kPosix, kWindows };
extern const SystemConventions kSystemConventions;

}  // namespace os
