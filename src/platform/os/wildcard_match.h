// The wildcard rules by which quintrel-each.exe matches a name's last part, apart from any file
// system so that they hold on both systems: a file system's own matching would bring in short
// names and rules of its own (Wine's among them).
#pragma once

#include <string_view>

namespace os {

/// Whether two characters, each one code point (a surrogate pair is one), are the same in a name:
/// the file system's own comparison.
using SameNameCharacter = bool (*)(std::wstring_view a, std::wstring_view b);

/// Whether a long name matches a pattern: "*" matches any run of characters, none too; "?"
/// exactly one character, a surrogate pair included; any other character itself, as same_character
/// compares it. "*.*" matches every name and "*." every name without a dot, as users type them.
/// The text is UTF-16 in units of wchar_t.
bool WildcardMatches(std::wstring_view pattern, std::wstring_view name,
                     SameNameCharacter same_character);

}  // namespace os
