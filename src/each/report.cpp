/*
 * Holds each system's help and message texts in one table indexed by os::SystemConventions, and
 * builds answer and reason lines by appending to the caller's string. The help and misuse screens
 * pick this system's entry, write to standard output or standard error, and halt with
 * ConstU::kExitError.
 */
#include "each/report.h"

#include <iterator>

#include "app/constants.h"
#include "app/screens.h"
#include "platform/runtime.h"

namespace {

// Each option bracketed in a usage line must begin a line here after two spaces; report_test
// checks this, so change the usage and these lines together.
const char* const kPosixSwitchLines[] = {
    "  FileName   A file to check",
    "  -n         Tell the line and column of each file's first Tab (before the names)",
    "  --files0-from=F",
    "             Check the names in file F, each ended by a NUL byte; F - reads them from",
    "             standard input (before the names, and in place of them)",
    "  --help     Display Help (as the only argument)",
    "  --version  Display the version (as the only argument)",
};

const char* const kWindowsSwitchLines[] = {
    "  FileName   A file to check; * and ? in its last part match every file",
    "  /S         Also match in every folder below",
    "  /N         Tell the line and column of each file's first Tab",
    "  /F:File    Check the names in File, one a line, in place of names typed here;",
    "             /F:/ reads them from standard input",
    "  /?         Display Help",
};

// In the order of os::SystemConventions.
constexpr EachTexts kTextsByConventions[] = {
    {"quintrel-each [-n] [--files0-from=F] FileName...", kPosixSwitchLines,
     std::size(kPosixSwitchLines), "", ": ", ":", ":", ": "},
    {"quintrel-each [/S] [/N] [/F:File] FileName...", kWindowsSwitchLines,
     std::size(kWindowsSwitchLines), "\"", " ", "(", ",", "): "},
};

}  // namespace

void EachTexts::AppendAnswerLine(const std::string& name, std::string_view what,
                                 std::string* told) const {
  // Worked: on Windows, "dir/a b.txt" and "holds tabs" give "\"dir/a b.txt\" holds tabs"; on POSIX
  // the quote is empty and the separator is ": ", giving "dir/a b.txt: holds tabs".
  told->append(name_quote).append(name).append(name_quote);
  told->append(before_what_is_told).append(what);
}

void EachTexts::AppendAnswerLineWithPlace(const std::string& name, std::int64_t line,
                                          std::int64_t column, std::string_view what,
                                          std::string* told) const {
  // Unlike the answer line, the name is never quoted here on either system.
  told->append(name);
  told->append(before_line).append(std::to_string(line));
  told->append(between_line_and_column).append(std::to_string(column));
  told->append(after_column).append(what);
}

void EachTexts::AppendReasonLine(const std::string& name, std::string_view reason,
                                 std::string* told) const {
  told->append(kEachProgramName);
  // The separators are ": " on both systems; only the quotes differ, and a "." closes the reason.
  told->append(": ").append(name_quote).append(name).append(name_quote);
  told->append(": ").append(reason).append(".");
}

const EachTexts& EachTextsOf(os::SystemConventions conventions) {
  // The enum's value is the index, so the table must keep the enum's order and hold an entry for
  // each of its values.
  return kTextsByConventions[static_cast<std::size_t>(conventions)];
}

const EachTexts& EachTextsHere() {
  return EachTextsOf(os::kSystemConventions);
}

// The switches are this system's own.
void ShowEachHelp() {
  const EachTexts& texts = EachTextsHere();
  platform::WriteLine("");
  WriteBanner();
  platform::WriteLine(std::string("Usage: ") + texts.usage);
  WriteLines({"", "Tells each file that holds Tabs or could not be checked."});
  for (std::size_t i = 0; i < texts.switch_line_count; ++i) {
    platform::WriteLine(texts.switch_lines[i]);
  }
  WriteLines({"", "ErrorLevel return codes:", "  0 - no file has Tabs", "  1 - a file has Tabs",
              "  2 - error"});
  platform::Halt(ConstU::kExitError);
}

// As a tool of this system tells a misused option: why, then how it is used, on standard error.
void ShowEachMisuse(const std::string& why) {
  // Only the usage line follows the reason; the switch lines are left to the help screen.
  platform::WriteErrorLine({kEachProgramName, ": ", why});
  platform::WriteErrorLine({"Usage: ", EachTextsHere().usage});
  platform::Halt(ConstU::kExitError);
}
