#include "platform/failure_report.h"

#include <algorithm>
#include <cstdio>

#include "platform/os/file.h"

namespace platform {
namespace {

FailureText Formed(int length, const FailureText& text) {
  FailureText formed = text;
  formed.length = std::min(static_cast<std::size_t>(std::max(length, 0)), sizeof text.text - 1);
  return formed;
}

}  // namespace

FailureText FormatFailureReport(const Exception& error, const os::CodeLocation& location) {
  const std::string_view message = error.Message();
  const bool add_period = !message.empty() && message.back() != '.';
  FailureText report;
  const int length = std::snprintf(
      report.text, sizeof report.text, "Exception %s in module %s at %08X.%s%.*s%s%s",
      error.ClassName(), location.module_name, static_cast<unsigned>(location.offset), os::kLineEnd,
      static_cast<int>(message.size()), message.data(), add_period ? "." : "", os::kLineEnd);
  return Formed(length, report);
}

FailureText FormatStartUpFailureLine(int exit_code, std::uint32_t offset) {
  FailureText line;
  const int length = std::snprintf(line.text, sizeof line.text, "Runtime error %3d at %08X",
                                   exit_code, static_cast<unsigned>(offset));
  return Formed(length, line);
}

}  // namespace platform
