// The rules by which quintrel-each.exe expands its names, apart so that tests hold them to
// their tables: a file system answers by rules of its own (short names, Wine's patterns).
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

struct FolderEntry {
  std::wstring name;
  unsigned long attributes;
  unsigned long reparse_tag;  // where attributes hold FILE_ATTRIBUTE_REPARSE_POINT
};

/// The calls that list a folder: the system's, or a test's stand-in.
struct FolderListingCalls {
  void* (*find_first)(const std::wstring& search, void* found);  // a WIN32_FIND_DATAW
  bool (*find_next)(void* listing, void* found);
  void (*close)(void* listing);
};
extern const FolderListingCalls kSystemListingCalls;

/// Every entry of a folder (its "\\?\" path, ending in a separator), "." and ".." left out, in
/// name order as the file system compares names; 0, or the error that ended the listing, with no
/// entry given then: a walk tells the folder's failure in place of all its names.
unsigned long ListFolder(const std::wstring& folder, std::vector<FolderEntry>* entries,
                         const FolderListingCalls& calls = kSystemListingCalls);

/// A name that a listing found, as the check takes it: shown as the folder part was typed, opened
/// through the folder's "\\?\" path as exactly the entry listed; ERROR_INVALID_NAME where the
/// code page cannot hold either exactly.
NameToCheck FoundName(const std::wstring& shown_folder, const std::wstring& verbatim_folder,
                      const std::wstring& entry);

}  // namespace os
