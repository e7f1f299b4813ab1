// Names in the "\\?\" form, which Windows takes as they stand.
#pragma once

#include <string>
#include <string_view>

namespace os {

/// Whether a name is a "\\?\" path: no "." or ".." resolved, no trailing dot or space taken off,
/// no device name such as NUL.TXT, no MAX_PATH limit. Only the wide calls take it at any length.
inline bool IsVerbatimPath(std::string_view name) {
  return name.substr(0, 4) == "\\\\?\\";
}
inline bool IsVerbatimPath(std::wstring_view name) {
  return name.substr(0, 4) == L"\\\\?\\";
}

/// The "\\?\" form of a full path, which names the same file with no rule left to rewrite it: a
/// share's "\\server\share" as "\\?\UNC\server\share"; a device path "\\.\X:\..." as
/// "\\?\X:\..." (both lead to the same object, and a full path has had its rules applied); one
/// already in that form as it stands.
inline std::wstring VerbatimPathOf(const std::wstring& full_path) {
  const std::wstring_view head = std::wstring_view(full_path).substr(0, 4);
  if (IsVerbatimPath(head)) return full_path;
  if (head == L"\\\\.\\") return L"\\\\?\\" + full_path.substr(4);
  if (head.substr(0, 2) == L"\\\\") return L"\\\\?\\UNC\\" + full_path.substr(2);
  return L"\\\\?\\" + full_path;
}

}  // namespace os
