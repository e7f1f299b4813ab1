#include "each/name_list_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/os/error_codes.h"

namespace NamesU {
namespace {

constexpr std::uint32_t kBufferSize = 64 * 1024;
constexpr char kTextEnd = 26;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
// The most bytes an entry's name may lose once it is whole: its byte-order mark and its CR. An
// entry is kept up to one byte past them and its longest, and cut there: cut, it is too long.
constexpr std::size_t kMostLeftOut = sizeof kByteOrderMark - 1 + 1;

}  // namespace

NameListReader::NameListReader(std::string list, os::NameListForm form)
    : list_(std::move(list)), form_(form) {}

NameListReader::~NameListReader() {
  // Read only: nothing a close could report is lost.
  if (owns_handle_) static_cast<void>(os::CloseFile(handle_));
}

int NameListReader::Open() {
  buffer_.reset(new char[kBufferSize]);
  if (list_ == os::kStandardInputList) {
    handle_ = os::StandardInputHandle();
  } else {
    const int error = os::OpenFileForReading(list_.c_str(), &handle_);
    if (error != 0) return error;
    owns_handle_ = true;
  }
  opened_ = true;
  return 0;
}

// A list that arrives slowly is read as it comes: each read gives what is there. A text's
// Ctrl-Z ends it as the file's end would: what follows is never read.
int NameListReader::Fill() {
  taken_ = 0;
  filled_ = 0;
  const int error = os::ReadFromFile(handle_, buffer_.get(), kBufferSize, &filled_);
  if (error == 0 && filled_ == 0) at_end_ = true;
  if (form_.text) {
    if (const void* end = std::memchr(buffer_.get(), kTextEnd, filled_)) {
      filled_ = static_cast<std::uint32_t>(static_cast<const char*>(end) - buffer_.get());
      at_end_ = true;
    }
  }
  return error;
}

// Notepad and PowerShell begin a UTF-8 file with its byte-order mark.
void NameListReader::LeaveOutByteOrderMark() {
  if (form_.text && entries_ == 1 && pending_.rfind(kByteOrderMark, 0) == 0) {
    pending_.erase(0, sizeof kByteOrderMark - 1);
  }
}

NameListReader::Result NameListReader::Next(std::string* entry, int* error_code) {
  if (!opened_) {
    *error_code = Open();
    if (*error_code != 0) {
      at_end_ = true;
      return Result::kFailed;
    }
  }
  for (;;) {
    while (taken_ == filled_ && !at_end_) {
      *error_code = Fill();
      if (*error_code != 0) {
        at_end_ = true;
        return Result::kFailed;
      }
    }
    const char* from = buffer_.get() + taken_;
    const std::size_t left = filled_ - taken_;
    const void* separator = left == 0 ? nullptr : std::memchr(from, form_.separator, left);
    const std::size_t length =
        separator ? static_cast<std::size_t>(static_cast<const char*>(separator) - from) : left;
    if (!cut_) {
      const std::size_t most_kept = form_.longest_entry + kMostLeftOut + 1;
      const std::size_t kept = std::min(length, most_kept - pending_.size());
      pending_.append(from, kept);  // a shortage here leaves taken_ where it was
      cut_ = pending_.size() == most_kept;
    }
    taken_ += static_cast<std::uint32_t>(length);
    if (!separator && !at_end_) continue;
    if (separator) ++taken_;
    if (!separator && pending_.empty()) return Result::kEnd;  // no last entry
    ++entries_;
    LeaveOutByteOrderMark();
    if (form_.lines && !pending_.empty() && pending_.back() == '\r') pending_.pop_back();
    if (form_.lines && pending_.empty()) continue;  // an empty line, skipped
    *error_code = 0;
    if (cut_ || pending_.size() > form_.longest_entry) {
      *error_code = os::kErrorFilenameExcedRange;
    } else if (pending_.empty() || pending_.find('\0') != std::string::npos) {
      *error_code = os::kErrorInvalidName;
    }
    *entry = std::move(pending_);
    pending_.clear();
    cut_ = false;
    return Result::kEntry;
  }
}

std::string NameListReader::PlaceOfLastEntry() const {
  return list_ + ":" + std::to_string(entries_);
}

}  // namespace NamesU
