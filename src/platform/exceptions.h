// The system's errors. None is caught but by the runtime's outermost handler, which turns it into
// the failure report.
#pragma once

#include <cstddef>
#include <new>
#include <string_view>

namespace platform {

class Exception {
 public:
  /// The message lives inside the error, so that raising and reporting one needs no memory; one
  /// longer than any that the system gives is cut to this.
  static constexpr std::size_t kMessageCapacity = 256;

  explicit Exception(std::string_view message) { SetMessage(message); }
  virtual ~Exception() = default;

  virtual const char* ClassName() const { return "Exception"; }
  std::string_view Message() const { return {message_, message_length_}; }

  /// The code address the error was raised at, for the failure report.
  const void* Address() const { return address_; }
  void SetAddress(const void* address) { address_ = address; }

 protected:
  void SetMessage(std::string_view message);

 private:
  char message_[kMessageCapacity];
  std::size_t message_length_ = 0;
  const void* address_ = nullptr;
};

/// A failed file or console operation, with its Windows error code; the message comes from the
/// I/O error table.
class EInOutError : public Exception {
 public:
  explicit EInOutError(int error_code);
  const char* ClassName() const override { return "EInOutError"; }
  int ErrorCode() const { return error_code_; }

 private:
  int error_code_;
};

class EStringListError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EStringListError"; }
};

/// Also a std::bad_alloc, so that the new-handler may raise it from inside operator new.
class EOutOfMemory : public Exception, public std::bad_alloc {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
  const char* ClassName() const override { return "EOutOfMemory"; }
  const char* what() const noexcept override { return "Out of memory"; }
};

/// The runtime's own I/O error code for output with no usable handle behind it.
constexpr int kFileNotOpenForOutput = 105;

/// The I/O test that follows every file and console operation: raises EInOutError, located at
/// the caller, when error_code is not 0.
[[gnu::noinline]] void IoCheck(int error_code);

}  // namespace platform
