/*
 * Holds quintrel-each's usage and switch texts and the pieces that shape its answer lines, one
 * table row per system convention. It builds answer and reason lines from a name and the row for
 * this system.
 */
#include "app/each_texts.h"

#include <iterator>

namespace {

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

// Built in one piece: a run may tell thousands of them.
std::string EachTexts::AnswerLine(const std::string& name, std::string_view what) const {
  // Fixed room for the quoting and the separator beyond name and what; if the real total differs,
  // the string only grows once more.
  constexpr std::size_t kQuotesAndColon = 8;
  std::string line;
  line.reserve(name.size() + kQuotesAndColon + what.size());
  // The POSIX row turns notes.txt and holds tabs into notes.txt: holds tabs; the Windows row gives
  // "notes.txt" holds tabs.
  line.append(name_quote).append(name).append(name_quote);
  line.append(before_what_is_told).append(what);
  return line;
}

std::string EachTexts::AnswerLineWithPlace(const std::string& name, std::int64_t line,
                                           std::int64_t column, std::string_view what) const {
  std::string told = name;
  told.append(before_line).append(std::to_string(line));
  told.append(between_line_and_column).append(std::to_string(column));
  told.append(after_column).append(what);
  return told;
}

std::string EachTexts::ReasonLine(const std::string& name, std::string_view reason) const {
  // Shaped as the program name, the quoted name, then the reason closed by a full stop; the
  // separators are fixed rather than taken from the row.
  std::string line = kEachProgramName;
  line.append(": ").append(name_quote).append(name).append(name_quote);
  line.append(": ").append(reason).append(".");
  return line;
}

const EachTexts& EachTextsOf(os::SystemConventions conventions) {
  // The enum value indexes the table directly, so the table's rows must stay in the enum's order.
  return kTextsByConventions[static_cast<std::size_t>(conventions)];
}

const EachTexts& EachTextsHere() {
  return EachTextsOf(os::kSystemConventions);
}
