// The rules by which quintrel-each.exe expands its names, apart so that tests hold them to
// their tables: a file system answers by rules of its own (short names, Wine's patterns).
#pragma once

#include <string>
#include <string_view>

#include "platform/os/name_expansion.h"

namespace os {

/// Whether a long name matches a pattern by the wildcard rules (wildcard_match.h), its characters
/// compared as the file system compares names: ordinal, case ignored.
bool NameMatchesPattern(std::wstring_view pattern, std::wstring_view name);

/// Whether /S enters a folder entry, by its attributes and, for a reparse point, its tag: a name
/// surrogate (junction, symbolic link, mount point) can lead back up and is not entered; any
/// other folder is, reparse point or not (cloud files, deduplication). A reparse point whose tag
/// the listing did not give is taken for a link.
bool WalkEntersFolder(unsigned long attributes, unsigned long reparse_tag);

/// A name that a listing found, as the check takes it: shown as the folder part was typed, opened
/// through the folder's "\\?\" path as exactly the entry listed; ERROR_INVALID_NAME where the
/// code page cannot hold either exactly.
NameToCheck FoundName(const std::wstring& shown_folder, const std::wstring& verbatim_folder,
                      const std::wstring& entry);

}  // namespace os
