/*
 * Matches a name against a wildcard pattern by walking both in UTF-16 code points, keeping only
 * the last "*" seen to fall back to: on a mismatch that star takes one more character of the name
 * and matching resumes just after it.
 */
#include "platform/os/wildcard_match.h"

#include <cstddef>

namespace os {
namespace {

bool IsHighSurrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A character is one code point: a surrogate pair is one, as "?" takes it.
std::size_t CharacterLength(std::wstring_view text, std::size_t at) {
  // A high surrogate at the end of the text, or before a unit that is not a low surrogate, counts
  // as a character of its own.
  return IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2 : 1;
}

}  // namespace

bool WildcardMatches(std::wstring_view pattern, std::wstring_view name,
                     SameNameCharacter same_character) {
  if (pattern == L"*.*") return true;
  if (pattern == L"*.") return name.find(L'.') == std::wstring_view::npos;
  // Each "*" first takes nothing, then one character more each time what follows it fails.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t after_star = std::wstring_view::npos;
  std::size_t star_took_to = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      after_star = ++p;
      star_took_to = n;
      continue;
    }
    if (p < pattern.size()) {
      const std::size_t pattern_length = CharacterLength(pattern, p);
      const std::size_t name_length = CharacterLength(name, n);
      const std::wstring_view pattern_character = pattern.substr(p, pattern_length);
      const std::wstring_view name_character = name.substr(n, name_length);
      if (pattern[p] == L'?' || pattern_character == name_character ||
          same_character(pattern_character, name_character)) {
        p += pattern_length;
        n += name_length;
        continue;
      }
    }
    // With no earlier "*", a mismatch or a pattern used up before the name ends the match;
    // otherwise the last star grows by one character, as with "*a" on "ba": "b" fails against "a",
    // the star takes "b", then "a" matches.
    if (after_star == std::wstring_view::npos) return false;
    star_took_to += CharacterLength(name, star_took_to);
    n = star_took_to;
    p = after_star;
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

}  // namespace os
