// What quintrel-each writes: the texts that differ by system, each system's as its users know
// them (the usage and switch lines of the help screen, the forms of the lines that tell a name's
// answer), and its help and misuse screens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/command_line.h"

/// The program's name in its messages, as a tool of either system names itself there.
constexpr char kEachProgramName[] = "quintrel-each";

struct EachTexts {
  const char* usage;  // the command line, after "Usage: "
  const char* const* switch_lines;
  std::size_t switch_line_count;
  // A name bare and ": " before what is told of it on POSIX ("name: holds tabs"), in quotes and
  // " " before it on Windows ("\"name\" holds tabs"), as a script of each system reads a line.
  const char* name_quote;
  const char* before_what_is_told;
  // The place of a tab as each system's editors and CI read it: "name:12:5: " as compilers write
  // it on POSIX, "name(12,5): " as Visual Studio's tools write it on Windows.
  const char* before_line;
  const char* between_line_and_column;
  const char* after_column;

  // Each appends its line to *told, so that storage kept from name to name serves every line.

  /// The line that tells what is known of a name: "holds tabs", "could not be checked".
  void AppendAnswerLine(const std::string& name, std::string_view what, std::string* told) const;
  /// The same for a name with the place of its first tab.
  void AppendAnswerLineWithPlace(const std::string& name, std::int64_t line, std::int64_t column,
                                 std::string_view what, std::string* told) const;
  /// The standard error line that tells why a name could not be checked.
  void AppendReasonLine(const std::string& name, std::string_view reason, std::string* told) const;
};

/// Those of the system named, and of this one.
const EachTexts& EachTextsOf(os::SystemConventions conventions);
const EachTexts& EachTextsHere();

/// Writes why quintrel-each's arguments cannot be taken and its usage line to standard error,
/// then halts with ConstU::kExitError.
[[noreturn]] void ShowEachMisuse(const std::string& why);

/// Writes quintrel-each's usage and switches, then halts with ConstU::kExitError.
[[noreturn]] void ShowEachHelp();
