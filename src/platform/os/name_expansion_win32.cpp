#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/os/ansi_text_win32.h"
#include "platform/os/name_expansion.h"
#include "platform/os/name_expansion_win32.h"
#include "platform/os/path_win32.h"
#include "platform/os/verbatim_path_win32.h"

namespace os {
namespace {

// No file name holds either, so a name with one is a pattern.
bool IsPattern(std::wstring_view last_component) {
  return last_component.find_first_of(L"*?") != std::wstring_view::npos;
}

// The folder part of a name as typed, up to and with its last separator or its drive's colon:
// only the last component is matched.
std::size_t FolderPartLength(std::wstring_view name) {
  const std::size_t separator = name.find_last_of(L"\\/:");
  return separator == std::wstring_view::npos ? 0 : separator + 1;
}

// A character is one code point: a surrogate pair is one, as "?" takes it.
std::size_t CharacterLength(std::wstring_view text, std::size_t at) {
  return IS_HIGH_SURROGATE(text[at]) && at + 1 < text.size() && IS_LOW_SURROGATE(text[at + 1]) ? 2
                                                                                               : 1;
}

bool SameCharacter(std::wstring_view a, std::wstring_view b) {
  return a == b || CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                        static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

struct FolderEntry {
  std::wstring name;
  DWORD attributes;
  DWORD reparse_tag;  // where attributes hold FILE_ATTRIBUTE_REPARSE_POINT
};

// FindExInfoBasic and the large fetch came with Windows 7; Vista refuses them.
HANDLE FindFirst(const std::wstring& search, WIN32_FIND_DATAW* found) {
  const HANDLE listing =
      FindFirstFileExW(search.c_str(), FindExInfoBasic, found, FindExSearchNameMatch, nullptr,
                       FIND_FIRST_EX_LARGE_FETCH);
  if (listing != INVALID_HANDLE_VALUE || GetLastError() != ERROR_INVALID_PARAMETER) return listing;
  return FindFirstFileExW(search.c_str(), FindExInfoStandard, found, FindExSearchNameMatch, nullptr,
                          0);
}

// Every entry of a folder (its "\\?\" path, ending in a separator), "." and ".." left out, in
// name order as the file system compares names; 0, or the error that ended the listing. Listed
// whole, with the patterns matched here, so that no short name and no file system's own pattern
// rules take part.
DWORD ListFolder(const std::wstring& folder, std::vector<FolderEntry>* entries) {
  entries->clear();
  WIN32_FIND_DATAW found;
  const HANDLE listing = FindFirst(folder + L"*", &found);
  if (listing == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    entries->push_back({found.cFileName, found.dwFileAttributes, found.dwReserved0});
  } while (FindNextFileW(listing, &found));
  const DWORD error = GetLastError();
  FindClose(listing);
  std::sort(entries->begin(), entries->end(), [](const FolderEntry& a, const FolderEntry& b) {
    return CompareStringOrdinal(a.name.c_str(), -1, b.name.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  return error == ERROR_NO_MORE_FILES ? 0 : error;
}

// A folder as the user typed it, to show its entries' names with, and as the system takes it
// exactly, to list them and open them by: the typed part keeps the path rules of a typed name.
struct Folder {
  std::wstring shown;     // empty or ending in a separator
  std::wstring verbatim;  // the "\\?\" form of its full path, ending in a separator
};

// The "\\?\" form of a typed folder part (empty: the working folder); empty where the system
// gives no full path for it.
std::wstring VerbatimFolder(const std::wstring& typed) {
  std::wstring full = FullPathOf(typed.empty() ? L"." : typed);
  if (full.empty()) return {};
  if (full.back() != L'\\') full.push_back(L'\\');
  return VerbatimPathOf(full);
}

// Appends each file whose name matches pattern in folder, and with below in every folder under
// it: each folder's files, then its folders, each in name order. A folder that cannot be listed
// is one name, with its error.
void AppendMatches(const Folder& folder, const std::wstring& pattern, bool below,
                   std::vector<NameToCheck>* names) {
  std::vector<Folder> folders_left = {folder};
  std::vector<FolderEntry> entries;
  while (!folders_left.empty()) {
    const Folder current = std::move(folders_left.back());
    folders_left.pop_back();
    const DWORD error = ListFolder(current.verbatim, &entries);
    if (error != 0) {
      names->push_back({AnsiText(current.shown + pattern), static_cast<int>(error)});
      continue;
    }
    for (const FolderEntry& entry : entries) {
      if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
          NameMatchesPattern(pattern, entry.name)) {
        names->push_back(FoundName(current.shown, current.verbatim, entry.name));
      }
    }
    if (!below) continue;
    // Taken from the back: the first folder in name order is walked next.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      if (WalkEntersFolder(entry->attributes, entry->reparse_tag)) {
        folders_left.push_back(
            {current.shown + entry->name + L"\\", current.verbatim + entry->name + L"\\"});
      }
    }
  }
}

// "/S" and "/N" in either case; "/?" or "-?", as quintrel takes it.
bool IsSwitch(const std::string& argument, char upper) {
  const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper + 32) : upper;
  return argument.size() == 2 && (argument[0] == '/' || (upper == '?' && argument[0] == '-')) &&
         (argument[1] == upper || argument[1] == lower);
}

bool AnyIsSwitch(const std::vector<Argument>& arguments, char upper) {
  return std::any_of(arguments.begin(), arguments.end(),
                     [upper](const Argument& argument) { return IsSwitch(argument.text, upper); });
}

}  // namespace

bool NameMatchesPattern(std::wstring_view pattern, std::wstring_view name) {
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
      if (pattern[p] == L'?' ||
          SameCharacter(pattern.substr(p, pattern_length), name.substr(n, name_length))) {
        p += pattern_length;
        n += name_length;
        continue;
      }
    }
    if (after_star == std::wstring_view::npos) return false;
    star_took_to += CharacterLength(name, star_took_to);
    n = star_took_to;
    p = after_star;
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

// One that the code page cannot hold exactly could name another file, and is told with its own
// reason instead.
NameToCheck FoundName(const std::wstring& shown_folder, const std::wstring& verbatim_folder,
                      const std::wstring& entry) {
  NameToCheck found = {{}, 0, {}};
  found.error_code = ExactAnsiName(shown_folder + entry, &found.name);
  if (found.error_code == 0) {
    found.error_code = ExactAnsiName(verbatim_folder + entry, &found.open_as);
  }
  return found;
}

bool WalkEntersFolder(unsigned long attributes, unsigned long reparse_tag) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
  return reparse_tag != 0 && !IsReparseTagNameSurrogate(reparse_tag);
}

bool AsksForHelp(const std::vector<Argument>& arguments) {
  return AnyIsSwitch(arguments, '?');
}

bool AsksForVersion(const std::vector<Argument>&) {
  return false;
}

bool AsksForPlaces(const std::vector<Argument>& arguments) {
  return AnyIsSwitch(arguments, 'N');
}

// A name that is neither a pattern nor under /S is checked as given, as quintrel would check it.
std::vector<NameToCheck> ExpandNames(std::vector<Argument> arguments) {
  const bool below = AnyIsSwitch(arguments, 'S');
  std::vector<NameToCheck> names;
  for (Argument& argument : arguments) {
    if (argument.error_code != 0) {
      names.push_back({std::move(argument.text), argument.error_code});
      continue;
    }
    if (IsSwitch(argument.text, 'S') || IsSwitch(argument.text, 'N')) continue;
    const std::wstring wide = WideText(argument.text);
    const std::size_t folder_length = FolderPartLength(wide);
    const std::wstring last = wide.substr(folder_length);
    if (!below && !IsPattern(last)) {
      names.push_back({std::move(argument.text), 0});
      continue;
    }
    const std::size_t before = names.size();
    const std::wstring typed_folder = wide.substr(0, folder_length);
    const std::wstring verbatim = VerbatimFolder(typed_folder);
    if (verbatim.empty()) {
      names.push_back({std::move(argument.text), ERROR_INVALID_NAME});
      continue;
    }
    AppendMatches({typed_folder, verbatim}, last, below, &names);
    if (names.size() == before) names.push_back({argument.text, ERROR_FILE_NOT_FOUND});
  }
  return names;
}

const char kEachUsage[] = "quintrel-each [/S] [/N] FileName...";
const char* const kEachSwitchLines[] = {
    "  FileName   A file to check; * and ? in its last part match every file",
    "  /S         Also match in every folder below",
    "  /N         Tell the line and column of each file's first Tab",
    "  /?         Display Help",
};
const std::size_t kEachSwitchLineCount = sizeof kEachSwitchLines / sizeof kEachSwitchLines[0];

}  // namespace os
