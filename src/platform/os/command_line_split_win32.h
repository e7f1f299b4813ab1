// The command line split as the Universal C Runtime splits it into argv, the rules that Windows
// console programs follow (CommandLineToArgvW's differ).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

/// Item 0 is the program: up to the first blank outside double quotes, which only group there.
/// After it, blanks (space, tab) separate; double quotes group; inside them "" is one double
/// quote; 2n backslashes before a double quote are n backslashes and the quote groups, 2n+1 are
/// n and a literal double quote; other backslashes stand as they are.
std::vector<std::wstring> SplitAsTheCRuntime(std::wstring_view line);

}  // namespace os
