// The usage and help screens, and the lines they are made of.
#pragma once

#include <initializer_list>

/// Writes the usage screen; with halt set, then halts with ConstU::kExitError.
void ShowUsage(bool halt);

/// Writes the usage screen and the switches, then halts with ConstU::kExitError.
[[noreturn]] void ShowHelp();

/// Writes the banner line of the usage screen alone, then halts with ConstU::kExitVersion.
[[noreturn]] void ShowVersion();

/// Writes the banner line: the program's name, its version and its web address.
void WriteBanner();

/// Writes each line to standard output.
void WriteLines(std::initializer_list<const char*> lines);
