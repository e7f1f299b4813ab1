/*
 * Formats the two texts that end a failed run into a fixed FailureText buffer, so that neither
 * needs memory; snprintf cuts a text that does not fit, and WrittenLength makes the length agree
 * with what stayed.
 */
#include "platform/failure_report.h"

#include <algorithm>
#include <cstdio>

#include "platform/os/file.h"

namespace platform {
namespace {

// What snprintf wrote of the length it reported: a text cut to the buffer keeps what fitted.
std::size_t WrittenLength(int reported, std::size_t buffer_size) {
  // A negative result counts as 0; a reported 300 for a buffer of 200 gives 199, since snprintf
  // keeps the last byte for its terminating zero.
  return std::min(static_cast<std::size_t>(std::max(reported, 0)), buffer_size - 1);
}

}  // namespace

FailureText FormatFailureReport(const Exception& error, const os::CodeLocation& location) {
  const std::string_view message = error.Message();
  // An empty message gets no period, so its line is the line end alone.
  const bool add_period = !message.empty() && message.back() != '.';
  FailureText report;
  const int reported = std::snprintf(
      report.text, sizeof report.text, "Exception %s in module %s at %08X.%s%.*s%s%s",
      error.ClassName(), location.module_name, static_cast<unsigned>(location.offset), os::kLineEnd,
      static_cast<int>(message.size()), message.data(), add_period ? "." : "", os::kLineEnd);
  report.length = WrittenLength(reported, sizeof report.text);
  return report;
}

FailureText FormatStartUpFailureLine(int exit_code, std::uint32_t offset) {
  FailureText line;
  const int reported = std::snprintf(line.text, sizeof line.text, "Runtime error %3d at %08X",
                                     exit_code, static_cast<unsigned>(offset));
  line.length = WrittenLength(reported, sizeof line.text);
  return line;
}

}  // namespace platform
