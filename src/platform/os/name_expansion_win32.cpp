#include <windows.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/os/ansi_text_win32.h"
#include "platform/os/name_expansion.h"

namespace os {
namespace {

// No file name holds either, so a name with one is a pattern.
bool IsPattern(std::wstring_view last_component) {
  return last_component.find_first_of(L"*?") != std::wstring_view::npos;
}

// The folder part of a name as typed, up to and with its last separator or its drive's colon:
// only the last component is matched, as dir matches it.
std::size_t FolderPartLength(std::wstring_view name) {
  const std::size_t separator = name.find_last_of(L"\\/:");
  return separator == std::wstring_view::npos ? 0 : separator + 1;
}

struct FolderEntry {
  std::wstring name;
  bool is_folder;
  bool is_link;  // a junction or a symbolic link
};

// The entries that a search pattern matches, "." and ".." left out, in name order as the file
// system compares names; 0, or the error that ended the listing. A pattern that matches nothing
// is an empty listing.
DWORD ListMatches(const std::wstring& search, std::vector<FolderEntry>* entries) {
  entries->clear();
  WIN32_FIND_DATAW found;
  const HANDLE listing =
      FindFirstFileExW(search.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                       FIND_FIRST_EX_LARGE_FETCH);
  if (listing == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;
  }
  DWORD error = 0;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    entries->push_back({found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                        (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
  } while (FindNextFileW(listing, &found));
  error = GetLastError();
  FindClose(listing);
  std::sort(entries->begin(), entries->end(), [](const FolderEntry& a, const FolderEntry& b) {
    return CompareStringOrdinal(a.name.c_str(), -1, b.name.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  return error == ERROR_NO_MORE_FILES ? 0 : error;
}

// Appends each file that last matches in folder (a folder part as shown, empty or ending in a
// separator), and with below in every folder under it: each folder's files, then its folders,
// each in name order. Junctions and links to folders are not entered: one can lead back up. A
// folder that cannot be read is one name, with its error.
void AppendMatches(const std::wstring& folder, const std::wstring& last, bool below,
                   std::vector<NameToCheck>* names) {
  std::vector<std::wstring> folders_left = {folder};
  std::vector<FolderEntry> entries;
  while (!folders_left.empty()) {
    const std::wstring current = std::move(folders_left.back());
    folders_left.pop_back();
    DWORD error = ListMatches(current + last, &entries);
    if (error == 0) {
      for (const FolderEntry& entry : entries) {
        if (!entry.is_folder) names->push_back({AnsiText(current + entry.name), 0});
      }
      if (below) error = ListMatches(current + L"*", &entries);
    }
    if (error != 0) {
      names->push_back({AnsiText(current + last), static_cast<int>(error)});
      continue;
    }
    if (!below) continue;
    // Taken from the back: the first folder in name order is walked next.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      if (entry->is_folder && !entry->is_link)
        folders_left.push_back(current + entry->name + L"\\");
    }
  }
}

// "/S" in either case; "/?" or "-?", as quintrel takes it.
bool IsSwitch(const std::string& argument, char upper) {
  const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper + 32) : upper;
  return argument.size() == 2 && (argument[0] == '/' || (upper == '?' && argument[0] == '-')) &&
         (argument[1] == upper || argument[1] == lower);
}

}  // namespace

bool AsksForHelp(const std::vector<std::string>& arguments) {
  return std::any_of(arguments.begin(), arguments.end(),
                     [](const std::string& argument) { return IsSwitch(argument, '?'); });
}

// A name that is neither a pattern nor under /S is checked as given, as quintrel would check it.
std::vector<NameToCheck> ExpandNames(std::vector<std::string> arguments) {
  const bool below =
      std::any_of(arguments.begin(), arguments.end(),
                  [](const std::string& argument) { return IsSwitch(argument, 'S'); });
  std::vector<NameToCheck> names;
  for (std::string& argument : arguments) {
    if (IsSwitch(argument, 'S')) continue;
    const std::wstring wide = WideText(argument);
    const std::size_t folder_length = FolderPartLength(wide);
    const std::wstring last = wide.substr(folder_length);
    if (!below && !IsPattern(last)) {
      names.push_back({std::move(argument), 0});
      continue;
    }
    const std::size_t before = names.size();
    AppendMatches(wide.substr(0, folder_length), last, below, &names);
    if (names.size() == before) names.push_back({argument, ERROR_FILE_NOT_FOUND});
  }
  return names;
}

}  // namespace os
