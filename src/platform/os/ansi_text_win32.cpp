/*
 * Converts between UTF-16 and the ANSI code page. Each conversion is sized by a first call with no
 * buffer, then filled by a second. ConvertsExactly takes its flags from ExactConversionTo and
 * detects a lost character by the default-character flag, or in UTF-8 by the conversion failing;
 * ExactAnsiName turns that into 0 or ERROR_INVALID_NAME.
 */
#include "platform/os/ansi_text_win32.h"

#include <windows.h>

namespace os {
namespace {

// The conversion's flags and the question whether it used the default character: UTF-8 takes
// neither, and tells a lone surrogate by failing.
std::string Convert(UINT code_page, DWORD flags, std::wstring_view wide, BOOL* used_default) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int bytes =
      WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, nullptr, used_default);
  // A failed size query gives an empty text, which ConvertsExactly reads as a failed conversion.
  if (bytes <= 0) return {};
  std::string text(static_cast<std::size_t>(bytes), '\0');
  // No used_default pointer here: the sizing call already answered it.
  WideCharToMultiByte(code_page, flags, wide.data(), size, &text[0], bytes, nullptr, nullptr);
  return text;
}

}  // namespace

std::string AnsiText(std::wstring_view wide) {
  return Convert(CP_ACP, 0, wide, nullptr);
}

ExactConversion ExactConversionTo(unsigned code_page, unsigned active_code_page) {
  if (code_page == CP_ACP) code_page = active_code_page;
  if (code_page == CP_UTF8) return {code_page, WC_ERR_INVALID_CHARS, false};
  return {code_page, WC_NO_BEST_FIT_CHARS, true};
}

bool ConvertsExactly(unsigned code_page, std::wstring_view wide, std::string* text) {
  const ExactConversion conversion = ExactConversionTo(code_page, GetACP());
  if (!conversion.tells_default_used) {
    *text = Convert(conversion.code_page, conversion.flags, wide, nullptr);
    // An empty result from a non-empty text means the strict conversion failed; converting again
    // without flags still gives bytes to show.
    if (!text->empty() || wide.empty()) return true;
    *text = Convert(conversion.code_page, 0, wide, nullptr);
    return false;
  }
  BOOL used_default = FALSE;
  *text = Convert(conversion.code_page, conversion.flags, wide, &used_default);
  return !used_default;
}

int ExactAnsiName(std::wstring_view wide, std::string* text) {
  return ConvertsExactly(CP_ACP, wide, text) ? 0 : ERROR_INVALID_NAME;
}

std::wstring WideText(std::string_view ansi) {
  if (ansi.empty()) return {};
  const int size = static_cast<int>(ansi.size());
  const int characters = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(characters), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, &wide[0], characters);
  return wide;
}

}  // namespace os
