// The usage and help screens.
#pragma once

#include <string>

/// Writes the usage screen; with halt set, then halts with ConstU::kExitError.
void ShowUsage(bool halt);

/// Writes the usage screen and the switches, then halts with ConstU::kExitError.
[[noreturn]] void ShowHelp();

/// Writes the banner line of the usage screen alone, then halts with ConstU::kExitVersion.
[[noreturn]] void ShowVersion();

/// Writes why quintrel-each's arguments cannot be taken and its usage line to standard error,
/// then halts with ConstU::kExitError.
[[noreturn]] void ShowEachMisuse(const std::string& why);

/// Writes quintrel-each's usage and switches, then halts with ConstU::kExitError.
[[noreturn]] void ShowEachHelp();
