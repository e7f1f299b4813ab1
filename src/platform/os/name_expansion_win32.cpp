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
#include "platform/os/wildcard_match.h"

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

// Neither a pattern nor under /S: checked as given, as quintrel would check it.
bool NameStandsForItself(std::wstring_view name, bool below) {
  return !below && !IsPattern(name.substr(FolderPartLength(name)));
}

// The file system's comparison of names: ordinal, case ignored.
bool SameIgnoringCaseOrdinally(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// FindExInfoBasic and the large fetch came with Windows 7; Vista refuses them.
HANDLE FindFirst(const std::wstring& search, WIN32_FIND_DATAW* found) {
  const HANDLE listing =
      FindFirstFileExW(search.c_str(), FindExInfoBasic, found, FindExSearchNameMatch, nullptr,
                       FIND_FIRST_EX_LARGE_FETCH);
  if (listing != INVALID_HANDLE_VALUE || GetLastError() != ERROR_INVALID_PARAMETER) return listing;
  return FindFirstFileExW(search.c_str(), FindExInfoStandard, found, FindExSearchNameMatch, nullptr,
                          0);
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

// "/S" and "/N" in either case; "/?" or "-?", as quintrel takes it.
bool IsSwitch(const std::string& argument, char upper) {
  const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper + 32) : upper;
  return argument.size() == 2 && (argument[0] == '/' || (upper == '?' && argument[0] == '-')) &&
         (argument[1] == upper || argument[1] == lower);
}

// "/F:" in either case, then the list's file, as findstr takes it.
bool IsListSwitch(const std::string& argument) {
  return argument.size() >= 3 && argument[0] == '/' && (argument[1] == 'F' || argument[1] == 'f') &&
         argument[2] == ':';
}

void TakeList(const Argument& argument, EachRequest* request) {
  if (request->from_list) {
    request->misuse = "/F: is given twice";
  } else if (argument.text.size() == 3) {
    request->misuse = "/F: needs a file: /F:FILE, or /F:/ for standard input";
  } else if (argument.error_code != 0) {
    request->misuse = "the list's name holds a character the ANSI code page lacks";
  }
  request->from_list = true;
  request->list = argument.text.substr(3);
}

}  // namespace

const FolderListingCalls kSystemListingCalls = {
    [](const std::wstring& search, void* found) -> void* {
      return FindFirst(search, static_cast<WIN32_FIND_DATAW*>(found));
    },
    [](void* listing, void* found) -> bool {
      return FindNextFileW(listing, static_cast<WIN32_FIND_DATAW*>(found)) != FALSE;
    },
    [](void* listing) { FindClose(listing); },
};

// Listed whole, with the patterns matched here, so that no short name and no file system's own
// pattern rules take part.
unsigned long ListFolder(const std::wstring& folder, std::vector<FolderEntry>* entries,
                         const FolderListingCalls& calls) {
  entries->clear();
  WIN32_FIND_DATAW found;
  void* const listing = calls.find_first(folder + L"*", &found);
  if (listing == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    entries->push_back({found.cFileName, found.dwFileAttributes, found.dwReserved0});
  } while (calls.find_next(listing, &found));
  const DWORD error = GetLastError();
  calls.close(listing);
  if (error != ERROR_NO_MORE_FILES) {
    entries->clear();
    return error;
  }
  std::sort(entries->begin(), entries->end(), [](const FolderEntry& a, const FolderEntry& b) {
    return CompareStringOrdinal(a.name.c_str(), -1, b.name.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  return 0;
}

bool NameMatchesPattern(std::wstring_view pattern, std::wstring_view name) {
  return WildcardMatches(pattern, name, SameIgnoringCaseOrdinally);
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

const char kStandardInputList[] = "/";
// A command line holds at most 32,767 characters, and a "\\?\" path as many.
NameListForm NameListFormHere() {
  return {'\n', true, true, std::size_t{32} * 1024};
}

EachRequest ReadEachArguments(std::vector<Argument> arguments) {
  EachRequest request;
  for (Argument& argument : arguments) {
    if (IsSwitch(argument.text, '?')) {
      request.help = true;
    } else if (IsSwitch(argument.text, 'N')) {
      request.places = true;
    } else if (IsSwitch(argument.text, 'S')) {
      request.below = true;
    } else if (IsListSwitch(argument.text)) {
      TakeList(argument, &request);
    } else {
      request.names.push_back(std::move(argument));
    }
  }
  if (request.from_list && !request.names.empty() && request.misuse.empty()) {
    request.misuse = "no name may be given beside /F:, whose list names them all: \"" +
                     request.names.front().text + "\"";
  }
  return request;
}

// One argument's walk: the folders still to list, first the next; the entries of the one listed
// last, and how far they are given.
struct NameExpansion::Walk {
  bool below;
  Argument argument;
  bool begun = false;  // the argument is taken
  bool walking = false;
  bool found_any = false;
  std::wstring pattern;
  std::vector<Folder> folders_left;
  std::vector<FolderEntry> entries;
  static constexpr std::size_t kNoEntry = ~std::size_t{0};
  std::size_t next_entry = 0;
  std::wstring shown_folder;
  std::wstring verbatim_folder;

  bool TakeArgument(NameToCheck* name);
  bool NextFound(NameToCheck* name);
  // Lists the next folder; false when none is left. Each folder's files come before its
  // folders, each in name order.
  bool ListNextFolder(NameToCheck* failure, bool* failed);
};

bool NameExpansion::StandsForItself(const Argument& argument, bool below) {
  return argument.error_code != 0 || NameStandsForItself(WideText(argument.text), below);
}

NameExpansion::NameExpansion(bool below) : walk_(new Walk()) {
  walk_->below = below;
  walk_->begun = true;
}
NameExpansion::~NameExpansion() = default;

void NameExpansion::Begin(Argument argument) {
  walk_->argument = std::move(argument);
  walk_->begun = false;
  walk_->walking = false;
}

// A list's line whose bytes the code page does not read back as they are (invalid UTF-8 among
// them) could name another file, as a typed name that it cannot hold could.
bool NameExpansion::Walk::TakeArgument(NameToCheck* name) {
  const std::wstring wide = argument.error_code == 0 ? WideText(argument.text) : std::wstring();
  if (argument.error_code == 0) {
    std::string exact;
    if (ExactAnsiName(wide, &exact) != 0 || exact != argument.text) {
      argument.error_code = ERROR_INVALID_NAME;
    }
  }
  if (argument.error_code != 0 || NameStandsForItself(wide, below)) {
    *name = {argument.text, argument.error_code};
    begun = true;
    return true;
  }
  const std::size_t folder_length = FolderPartLength(wide);
  std::wstring last = wide.substr(folder_length);
  const std::wstring typed_folder = wide.substr(0, folder_length);
  std::wstring verbatim = VerbatimFolder(typed_folder);
  if (verbatim.empty()) {
    *name = {argument.text, ERROR_INVALID_NAME};
    begun = true;
    return true;
  }
  std::vector<Folder> first = {{typed_folder, std::move(verbatim)}};
  pattern = std::move(last);
  folders_left = std::move(first);
  entries.clear();
  next_entry = 0;
  found_any = false;
  walking = true;
  begun = true;
  return false;
}

bool NameExpansion::Walk::ListNextFolder(NameToCheck* failure, bool* failed) {
  *failed = false;
  if (folders_left.empty()) return false;
  // Until the listing is whole, no entry is given: a shortage met in it lists the folder again.
  next_entry = kNoEntry;
  const Folder& current = folders_left.back();
  const DWORD error = ListFolder(current.verbatim, &entries);
  if (error != 0) {
    *failure = {AnsiText(current.shown + pattern), static_cast<int>(error)};
    *failed = true;
  }
  shown_folder = current.shown;
  verbatim_folder = current.verbatim;
  // Taken from the back: the first folder in name order is walked next.
  std::vector<Folder> inside;
  if (below && !*failed) {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      if (WalkEntersFolder(entry->attributes, entry->reparse_tag)) {
        inside.push_back(
            {shown_folder + entry->name + L"\\", verbatim_folder + entry->name + L"\\"});
      }
    }
  }
  folders_left.reserve(folders_left.size() + inside.size());
  folders_left.pop_back();
  for (Folder& folder : inside) folders_left.push_back(std::move(folder));
  next_entry = 0;
  found_any = found_any || *failed;
  return true;
}

bool NameExpansion::Walk::NextFound(NameToCheck* name) {
  for (;;) {
    while (next_entry < entries.size()) {
      const FolderEntry& entry = entries[next_entry];
      if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
          NameMatchesPattern(pattern, entry.name)) {
        *name = FoundName(shown_folder, verbatim_folder, entry.name);
        ++next_entry;
        found_any = true;
        return true;
      }
      ++next_entry;
    }
    bool failed = false;
    if (!ListNextFolder(name, &failed)) break;
    if (failed) return true;
  }
  walking = false;
  if (found_any) return false;
  *name = {argument.text, ERROR_FILE_NOT_FOUND};
  return true;
}

bool NameExpansion::Next(NameToCheck* name) {
  if (!walk_->begun && walk_->TakeArgument(name)) return true;
  return walk_->walking && walk_->NextFound(name);
}

}  // namespace os
