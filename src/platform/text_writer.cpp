#include "platform/text_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/exceptions.h"

namespace platform {

namespace {

int OpenStandardHandle(os::FileHandle standard_handle, os::FileHandle* handle,
                       bool* write_through) {
  *handle = standard_handle;
  switch (os::KindOfHandle(*handle)) {
    case os::HandleKind::kUnusable:
      return kFileNotOpenForOutput;
    case os::HandleKind::kConsole:
      *write_through = true;
      return 0;
    case os::HandleKind::kOther:
      *write_through = false;
      return 0;
  }
  return kFileNotOpenForOutput;
}

}  // namespace

int TextWriter::OpenStandardOutput(os::FileHandle* handle, bool* write_through) {
  return OpenStandardHandle(os::StandardOutputHandle(), handle, write_through);
}

int TextWriter::OpenStandardError(os::FileHandle* handle, bool* write_through) {
  return OpenStandardHandle(os::StandardErrorHandle(), handle, write_through);
}

void TextWriter::Enlarge(std::size_t size) noexcept {
  if (size <= size_) return;
  std::unique_ptr<char, FreeBuffer> larger(static_cast<char*>(std::malloc(size)));
  if (!larger) return;
  std::memcpy(larger.get(), buffer_, fill_);
  large_buffer_ = std::move(larger);
  buffer_ = large_buffer_.get();
  size_ = size;
  if (is_open_) ChooseWriteThrough();
}

bool TextWriter::Shrink() noexcept {
  if (!large_buffer_) return false;
  if (fill_ > 0 && result_ == 0) WriteBuffer();
  fill_ = 0;
  buffer_ = small_buffer_;
  size_ = kBufferSize;
  large_buffer_.reset();
  if (is_open_) ChooseWriteThrough();
  return true;
}

void TextWriter::Write(std::string_view text) {
  if (result_ != 0) return;
  if (!is_open_) {
    // A failed open drops this text; the next write tries again.
    result_ = open_(&handle_, &console_);
    if (result_ != 0) return;
    is_open_ = true;
    ChooseWriteThrough();
  }
  while (!text.empty()) {
    const std::size_t count = std::min(size_ - fill_, text.size());
    std::memcpy(buffer_ + fill_, text.data(), count);
    fill_ += count;
    text.remove_prefix(count);
    if (fill_ == size_ && !WriteBuffer()) return;
  }
}

void TextWriter::EndLine() {
  Write(os::kLineEnd);
  if (write_through_ && result_ == 0 && fill_ > 0) WriteBuffer();
}

int TextWriter::TakeResult() {
  const int result = result_;
  result_ = 0;
  return result;
}

int TextWriter::Flush() {
  if (result_ != 0) return TakeResult();
  if (fill_ == 0) return 0;
  const int code = os::WriteToFile(handle_, buffer_, static_cast<std::uint32_t>(fill_));
  fill_ = 0;
  return code;
}

// The small buffer keeps the console's line-by-line writes; a larger one was asked for to write
// less often, so a character device that no one reads, such as the null device, takes it whole.
void TextWriter::ChooseWriteThrough() noexcept {
  write_through_ = console_ && (!large_buffer_ || os::ReaderMayAwait(handle_));
}

// A failed write loses the buffer's bytes all the same.
bool TextWriter::WriteBuffer() {
  result_ = Flush();
  return result_ == 0;
}

}  // namespace platform
