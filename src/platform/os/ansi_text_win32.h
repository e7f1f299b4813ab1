// Texts between the system's UTF-16 and the program's 8-bit texts in the ANSI code page (UTF-8
// where the manifest's code page holds).
#pragma once

#include <string>
#include <string_view>

namespace os {

std::string AnsiText(std::wstring_view wide);

std::wstring WideText(std::string_view ansi);

}  // namespace os
