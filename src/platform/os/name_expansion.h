// What quintrel-each's arguments stand for, by this system's convention. A Windows program
// expands its own wildcards and takes /S and /?; on POSIX the shell has expanded the wildcards,
// find and git ls-files walk trees, and every argument is a name.
#pragma once

#include <string>
#include <vector>

#include "platform/os/command_line.h"

namespace os {

struct NameToCheck {
  std::string name;  // as shown, and as checked
  int error_code;    // why it cannot be checked, met while expanding; 0: check it
};

/// Whether the arguments ask for the help screen.
bool AsksForHelp(const std::vector<Argument>& arguments);

/// The names the arguments stand for, in the order to check and tell them.
std::vector<NameToCheck> ExpandNames(std::vector<Argument> arguments);

}  // namespace os
