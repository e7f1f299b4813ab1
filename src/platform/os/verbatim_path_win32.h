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

/// The "\\?\" form of a full path: a share's "\\server\share" as "\\?\UNC\server\share"; one
/// already in that form, or a device path ("\\.\"), as it stands.
inline std::wstring VerbatimPathOf(const std::wstring& full_path) {
  const std::wstring_view head = std::wstring_view(full_path).substr(0, 4);
  if (head == L"\\\\?\\" || head == L"\\\\.\\") return full_path;
  if (head.substr(0, 2) == L"\\\\") return L"\\\\?\\UNC\\" + full_path.substr(2);
  return L"\\\\?\\" + full_path;
}

}  // namespace os
