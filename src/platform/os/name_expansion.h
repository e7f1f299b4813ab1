// What quintrel-each's arguments stand for, by this system's convention. A Windows program
// expands its own wildcards and takes /S, /N and /? anywhere; on POSIX the shell has expanded the
// wildcards, find and git ls-files walk trees, -n comes first, --help and --version stand alone,
// and every other argument is a name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/os/command_line.h"

namespace os {

struct NameToCheck {
  std::string name;  // as shown, and as checked where open_as is empty
  int error_code;    // why it cannot be checked, met while expanding; 0: check it
  // A name found by listing a folder, as the system opens exactly that entry (on Windows its
  // "\\?\" full path, which no path rule rewrites); empty for a name as given.
  std::string open_as = {};
};

/// Whether the arguments ask for the help screen: "/?" or "-?" anywhere on Windows; "--help" as
/// the only argument on POSIX, where beside others it is a file's name.
bool AsksForHelp(const std::vector<Argument>& arguments);

/// Whether they ask for the version line: "--version" as the only argument on POSIX; never on
/// Windows, whose programs tell their version in their properties.
bool AsksForVersion(const std::vector<Argument>& arguments);

/// Whether they ask where each file's first tab stands: "/N" in either case anywhere on Windows;
/// "-n" before the first name on POSIX, where after one it is a name.
bool AsksForPlaces(const std::vector<Argument>& arguments);

/// The names the arguments stand for, in the order to check and tell them, switches left out.
std::vector<NameToCheck> ExpandNames(std::vector<Argument> arguments);

/// quintrel-each's command line and the lines that tell its switches, as the help screen shows
/// them here.
extern const char kEachUsage[];
extern const char* const kEachSwitchLines[];
extern const std::size_t kEachSwitchLineCount;

}  // namespace os
