#include "platform/os/name_expansion.h"

#include <string>
#include <utility>

namespace os {
namespace {

bool IsOnly(const std::vector<Argument>& arguments, const char* text) {
  return arguments.size() == 1 && arguments[0].text == text;
}

// Every "-n" before the first name: the switch given twice is one switch.
std::size_t LeadingPlaceSwitches(const std::vector<Argument>& arguments) {
  std::size_t count = 0;
  while (count < arguments.size() && arguments[count].text == "-n") ++count;
  return count;
}

}  // namespace

bool AsksForHelp(const std::vector<Argument>& arguments) {
  return IsOnly(arguments, "--help");
}

bool AsksForVersion(const std::vector<Argument>& arguments) {
  return IsOnly(arguments, "--version");
}

bool AsksForPlaces(const std::vector<Argument>& arguments) {
  return LeadingPlaceSwitches(arguments) > 0;
}

std::vector<NameToCheck> ExpandNames(std::vector<Argument> arguments) {
  const std::size_t first_name = LeadingPlaceSwitches(arguments);
  std::vector<NameToCheck> names;
  names.reserve(arguments.size() - first_name);
  for (std::size_t i = first_name; i < arguments.size(); ++i) {
    names.push_back({std::move(arguments[i].text), 0});
  }
  return names;
}

const char kEachUsage[] = "quintrel-each [-n] FileName...";
const char* const kEachSwitchLines[] = {
    "  FileName   A file to check",
    "  -n         Tell the line and column of each file's first Tab (before the names)",
    "  --help     Display Help (as the only argument)",
    "  --version  Display the version (as the only argument)",
};
const std::size_t kEachSwitchLineCount = sizeof kEachSwitchLines / sizeof kEachSwitchLines[0];

}  // namespace os
