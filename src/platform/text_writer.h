// The text channel to standard output.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/os/file.h"

namespace platform {

/// Bytes go out unchanged through a 128-byte buffer, or a larger one taken on request: written
/// through at every line end on a console, otherwise whenever the buffer fills and at Flush. The
/// first failure stops the channel until TakeResult hands it to the I/O test.
class TextWriter {
 public:
  /// Opens the channel's handle: 0, or the error code of a failed open.
  using Opener = int (*)(os::FileHandle* handle, bool* write_through);

  static constexpr std::size_t kBufferSize = 128;

  explicit TextWriter(Opener open = OpenStandardOutput) noexcept : open_(open) {}
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  /// Buffers in size bytes from now on, keeping what the buffer holds, and writes through at line
  /// ends only where a reader may await each line (os::ReaderMayAwait): for a program that
  /// writes out what it told whenever such a reader would wait. A smaller size changes nothing.
  /// A larger buffer is a help, not a need: where its memory cannot be had, the buffer stays as
  /// it is.
  void Enlarge(std::size_t size) noexcept;
  /// Gives back the larger buffer, after writing out what it holds (a failed write stops the
  /// channel as any other): false where there was none.
  bool Shrink() noexcept;

  void Write(std::string_view text);
  void EndLine();

  /// The pending failure's error code, or 0; clears it.
  [[nodiscard]] int TakeResult();

  /// Writes out what the buffer holds: 0, or the error code of the failed write, or of one that
  /// stopped the channel and was not yet taken (TakeResult).
  [[nodiscard]] int Flush();

  /// Standard output as the runtime opens it: kFileNotOpenForOutput when there is no usable
  /// handle.
  static int OpenStandardOutput(os::FileHandle* handle, bool* write_through);
  /// The same for standard error.
  static int OpenStandardError(os::FileHandle* handle, bool* write_through);

 private:
  bool WriteBuffer();
  void ChooseWriteThrough() noexcept;

  Opener open_;
  bool is_open_ = false;
  // What the opener asked for; write_through_ is what the buffer in use does with it.
  bool console_ = false;
  bool write_through_ = false;
  os::FileHandle handle_ = 0;
  int result_ = 0;
  std::size_t fill_ = 0;
  char small_buffer_[kBufferSize];
  // From malloc, which gives null instead of raising where the memory cannot be had.
  struct FreeBuffer {
    void operator()(char* buffer) const noexcept { std::free(buffer); }
  };
  std::unique_ptr<char, FreeBuffer> large_buffer_;
  char* buffer_ = small_buffer_;
  std::size_t size_ = kBufferSize;
};

}  // namespace platform
