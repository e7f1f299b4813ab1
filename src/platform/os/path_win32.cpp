#include <windows.h>

#include <vector>

#include "platform/os/ansi_text_win32.h"
#include "platform/os/error_codes.h"
#include "platform/os/path.h"
#include "platform/os/path_win32.h"
#include "platform/os/verbatim_path_win32.h"

namespace os {

// A "\\?\" name is taken as it stands, as Windows takes it: a full-path call could rewrite it
// (Wine's takes off a trailing dot).
std::wstring FullPathOf(const std::wstring& name) {
  if (IsVerbatimPath(std::wstring_view(name))) return name;
  const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), size, &full[0], nullptr);
  if (length == 0 || length >= size) return {};
  full.resize(length);
  return full;
}

// A full path longer than MAX_PATH is never taken from beyond the buffer: it is asked for again
// at the size it needs, and the existence test then refuses it, so the user sees the whole path.
std::string ExpandPath(const std::string& name) {
  if (name.empty()) return {};
  if (IsVerbatimPath(name)) return name;
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameA(name.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    // The ANSI call may refuse a result longer than MAX_PATH outright; the wide one does not.
    if (length == 0) return AnsiText(FullPathOf(WideText(name)));
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(length);
  }
}

// Windows keeps the working folder in the process, where GetFullPathName reads it.
PathExpander::PathExpander() = default;

std::string PathExpander::Expand(const std::string& name) const {
  return ExpandPath(name);
}

// A long path must be full to take its prefix.
std::string PathExpander::ExpandForOpening(const std::string& name) const {
  return Expand(name);
}

namespace {

// The attributes of the first match of the name as a pattern: "*" and "?" act as wildcards here.
// A "\\?\" name, which only a listing gives, holds neither. 0, or the error of the search.
DWORD FirstMatchAttributes(const std::string& full_path, DWORD* attributes) {
  HANDLE search;
  if (IsVerbatimPath(full_path)) {
    WIN32_FIND_DATAW entry = {};
    search = FindFirstFileW(WideText(full_path).c_str(), &entry);
    *attributes = entry.dwFileAttributes;
  } else {
    WIN32_FIND_DATAA entry = {};
    search = FindFirstFileA(full_path.c_str(), &entry);
    *attributes = entry.dwFileAttributes;
  }
  if (search == INVALID_HANDLE_VALUE) return GetLastError();
  FindClose(search);
  return 0;
}

}  // namespace

int ExistenceAnswer(unsigned long find_error) {
  if (find_error == ERROR_NOT_ENOUGH_MEMORY || find_error == ERROR_OUTOFMEMORY) {
    return kErrorNotEnoughMemory;
  }
  return find_error == ERROR_TOO_MANY_OPEN_FILES ? kErrorTooManyOpenFiles : kErrorFileNotFound;
}

int TestExistence(const std::string& full_path) {
  DWORD attributes = 0;
  const DWORD error = FirstMatchAttributes(full_path, &attributes);
  if (error != 0) return ExistenceAnswer(error);
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? 0 : kErrorFileNotFound;
}

}  // namespace os
