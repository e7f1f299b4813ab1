// The texts that end a run that an error escaped from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/exceptions.h"
#include "platform/os/process.h"

namespace platform {

/// A text formed in place: the report of exhausted memory must need none.
struct FailureText {
  char text[Exception::kMessageCapacity + sizeof(os::CodeLocation::module_name) + 128];
  std::size_t length;
  std::string_view View() const { return {text, length}; }
};

/// "Exception <class> in module <module> at <offset>.", then the message with a "." added when
/// it does not end in one; each followed by the line end.
FailureText FormatFailureReport(const Exception& error, const os::CodeLocation& location);

/// "Runtime error 217 at <offset>", the exit code's last digit in column 17.
FailureText FormatStartUpFailureLine(int exit_code, std::uint32_t offset);

}  // namespace platform
