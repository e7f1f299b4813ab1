// Names in the "\\?\" form, which Windows takes as they stand.
#pragma once

#include <string_view>

namespace os {

/// Whether a name is a "\\?\" path: no "." or ".." resolved, no trailing dot or space taken off,
/// no device name such as NUL.TXT, no MAX_PATH limit. Only the wide calls take it at any length.
inline bool IsVerbatimPath(std::string_view name) {
  return name.substr(0, 4) == "\\\\?\\";
}

}  // namespace os
