// Texts between the system's UTF-16 and the program's 8-bit texts in the ANSI code page (UTF-8
// where the manifest's code page holds).
#pragma once

#include <string>
#include <string_view>

namespace os {

/// The text in the ANSI code page; a character the code page lacks stands as its default
/// character. For showing a text, never for naming a file.
std::string AnsiText(std::wstring_view wide);

/// Whether every character of wide has its own bytes in the code page: no best-fit letter (the
/// full-width "ｎ" would become "n" and name another file) and, in UTF-8, no lone surrogate.
/// text receives the bytes either way, a lacking character as the default character.
bool ConvertsExactly(unsigned code_page, std::wstring_view wide, std::string* text);

/// A name in the ANSI code page as ConvertsExactly converts it: 0, or ERROR_INVALID_NAME (123)
/// where the code page cannot hold it exactly, so that it never names another file.
int ExactAnsiName(std::wstring_view wide, std::string* text);

std::wstring WideText(std::string_view ansi);

/// How ConvertsExactly converts to a code page: CP_ACP stands for the active one, since UTF-8
/// takes other flags than the others (the system refuses the best-fit flag for it) and tells a
/// lost character by failing, not by the default character.
struct ExactConversion {
  unsigned code_page;
  unsigned long flags;
  bool tells_default_used;
};
ExactConversion ExactConversionTo(unsigned code_page, unsigned active_code_page);

}  // namespace os
