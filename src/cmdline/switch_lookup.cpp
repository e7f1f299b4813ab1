/*
 * Answers argument and switch questions by scanning the raw command line afresh on each call, or
 * by looking through the arguments where the system passes them apart. ReadArgument is the one
 * splitter that every raw-line query shares, and item 0 is read and dropped before any switch is
 * sought.
 */
#include "cmdline/switch_lookup.h"

#include "platform/os/command_line.h"
#include "platform/runtime.h"

namespace SwitchLookup {
namespace {

const char* SkipSeparators(const char* p) {
  for (;;) {
    while (os::IsBlank(*p)) p = os::NextCharacter(p);
    // A pair of quotes where an argument would start is passed over, so a "" b reads as a and b;
    // no empty argument comes from such a pair.
    if (p[0] != '"' || p[1] != '"') return p;
    p += 2;
  }
}

const char* TakeCharacter(const char* p, std::string* argument) {
  const char* next = os::NextCharacter(p);
  argument->append(p, next);
  return next;
}

// An argument runs to the next blank outside double quotes; the quotes themselves are dropped.
const char* ReadArgument(const char* p, std::string* argument) {
  argument->clear();
  p = SkipSeparators(p);
  while (*p != '\0' && !os::IsBlank(*p)) {
    if (*p != '"') {
      p = TakeCharacter(p, argument);
      continue;
    }
    // The opening quote is dropped and the quoted section is kept, blanks and all. A missing
    // closing quote runs to the end of the line, and text right after the closing quote joins the
    // same argument.
    ++p;
    while (*p != '\0' && *p != '"') p = TakeCharacter(p, argument);
    if (*p == '"') ++p;
  }
  return p;
}

bool IsSwitch(std::string_view argument, const std::string& name) {
  // Case is ignored only after the leading character: with name Q, /q and -Q match, while /Q:x and
  // /Qx do not.
  if (argument.empty() || (argument.front() != '-' && argument.front() != '/')) return false;
  return os::SameTextIgnoringCase(argument.substr(1), name);
}

}  // namespace

int ParamCount(const std::string& raw_command_line) {
  std::string argument;
  const char* p = ReadArgument(raw_command_line.c_str(), &argument);
  int count = 0;
  for (;;) {
    p = ReadArgument(p, &argument);
    // An empty argument ends the count; it comes at the end of the line, including after a lone
    // trailing quote.
    if (argument.empty()) return count;
    ++count;
  }
}

std::string ParamStr(const std::string& raw_command_line, int index) {
  std::string argument;
  const char* p = raw_command_line.c_str();
  // Reads index + 1 arguments from the start; past the last one, ReadArgument keeps giving an
  // empty argument at the terminating NUL.
  for (int i = 0; i <= index; ++i) p = ReadArgument(p, &argument);
  return argument;
}

bool FindCmdLineSwitch(const std::string& raw_command_line, const std::string& name) {
  std::string argument;
  const char* p = ReadArgument(raw_command_line.c_str(), &argument);
  for (;;) {
    p = ReadArgument(p, &argument);
    if (argument.empty()) return false;
    if (IsSwitch(argument, name)) return true;
  }
}

bool FindSwitchAmong(const std::vector<std::string_view>& arguments, const std::string& name) {
  for (std::string_view argument : arguments) {
    if (IsSwitch(argument, name)) return true;
  }
  return false;
}

bool FindCmdLineSwitch(const std::string& name) {
  if (os::kArgumentsComeApart) return FindSwitchAmong(platform::Arguments(), name);
  return FindCmdLineSwitch(platform::RawCommandLine(), name);
}

bool FindLongHelp() {
  if (os::kLongHelpArgument == nullptr) return false;
  const std::string_view help = os::kLongHelpArgument;
  for (std::string_view argument : platform::Arguments()) {
    // The match is exact and case-sensitive on the whole argument, with no / or - form.
    if (argument == help) return true;
  }
  return false;
}

bool AsksForVersionOnly() {
  if (os::kLongVersionArgument == nullptr) return false;
  const std::vector<std::string_view>& arguments = platform::Arguments();
  return arguments.size() == 1 && arguments[0] == os::kLongVersionArgument;
}

}  // namespace SwitchLookup
