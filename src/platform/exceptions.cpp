#include "platform/exceptions.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// The I/O error table; nullptr for a code that is told by its number.
const char* InOutErrorText(int error_code) {
  switch (error_code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    default:
      return nullptr;
  }
}

}  // namespace

void Exception::SetMessage(std::string_view message) {
  message_length_ = std::min(message.size(), kMessageCapacity);
  message.copy(message_, message_length_);
}

EInOutError::EInOutError(int error_code) : Exception(""), error_code_(error_code) {
  if (const char* text = InOutErrorText(error_code)) {
    SetMessage(text);
    return;
  }
  char numbered[32];
  const int length = std::snprintf(numbered, sizeof numbered, "I/O error %d", error_code);
  SetMessage({numbered, static_cast<std::size_t>(length)});
}

void IoCheck(int error_code) {
  if (error_code == 0) return;
  EInOutError error(error_code);
  error.SetAddress(__builtin_return_address(0));
  // The address is set before the throw, so the object has a name.
  // NOLINTNEXTLINE(cert-err09-cpp,cert-err61-cpp,misc-throw-by-value-catch-by-reference)
  throw error;
}

}  // namespace platform
