// The command line split as the Universal C Runtime splits it into argv, the rules that Windows
// console programs follow (CommandLineToArgvW's differ).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/command_line.h"

namespace os {

/// Item 0 is the program: up to the first blank outside double quotes, which only group there.
/// After it, blanks (space, tab) separate; double quotes group; inside them "" is one double
/// quote; 2n backslashes before a double quote are n backslashes and the quote groups, 2n+1 are
/// n and a literal double quote; other backslashes stand as they are.
std::vector<std::wstring> SplitAsTheCRuntime(std::wstring_view line);

/// The arguments of a wide command line, split so, after the program, each in the ANSI code page:
/// one that the code page cannot hold exactly is told ERROR_INVALID_NAME, never checked as the
/// best-fit name of another file.
std::vector<Argument> ArgumentsInAnsi(std::wstring_view line);

}  // namespace os
