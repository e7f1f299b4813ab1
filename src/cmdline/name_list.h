// NamesU: quintrel-each's view of the command line, in which every argument is a name to check,
// or on Windows a pattern, /S or /?.
#pragma once

#include <vector>

#include "platform/os/name_expansion.h"
#include "platform/unit_table.h"

namespace NamesU {

/// Whether the command line asks for the help screen, the version line, or where each file's
/// first tab stands, by this system's convention (os/name_expansion.h).
bool AsksForHelp();
bool AsksForVersion();
bool AsksForPlaces();

/// The names to check, in order, each shown as given or, where a pattern stood, as found. A name
/// that begins with "/" or "-" is a file's name like any other, but for the switches of this
/// system. Taken once: the arguments are moved into them.
std::vector<os::NameToCheck> TakeNamesToCheck();

extern const platform::Unit kUnit;

}  // namespace NamesU
