#include "platform/text_reader.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/os/error_codes.h"

namespace platform {

// Reached open only when a read failed or raised: that error is the one told, and a reader's
// close can lose nothing.
TextReader::~TextReader() {
  if (is_open_) static_cast<void>(os::CloseFile(handle_));
}

namespace {

constexpr std::size_t kStorageSize = TextReader::kBlockSize + TextReader::kBlockAlignment;

unsigned char* AlignedBlock(unsigned char* storage) {
  const auto address = reinterpret_cast<std::uintptr_t>(storage);
  return storage + (TextReader::kBlockAlignment - address % TextReader::kBlockAlignment) %
                       TextReader::kBlockAlignment;
}

}  // namespace

unsigned char* ReaderBlock::Block() {
  if (block_ == nullptr) {
    storage_.reset(new unsigned char[kStorageSize]);
    block_ = AlignedBlock(storage_.get());
  }
  return block_;
}

unsigned char* ReaderBlock::TryBlock() noexcept {
  if (block_ == nullptr) {
    storage_.reset(new (std::nothrow) unsigned char[kStorageSize]);
    if (storage_) block_ = AlignedBlock(storage_.get());
  }
  return block_;
}

// Taken at the open, so that no read allocates: a reader may read on a thread of its own.
int TextReader::Open() {
  if (block_ == nullptr) block_ = storage_->Block();
  const int code = os::OpenFileForReading(file_name_.c_str(), &handle_);
  if (code != 0) return code;
  is_open_ = true;
  return 0;
}

int TextReader::OpenExisting() {
  if (block_ == nullptr) block_ = storage_->Block();
  first_read_ = {block_, static_cast<std::uint32_t>(kBlockSize), 0, 0};
  const int code = os::OpenExistingFileAndRead(file_name_.c_str(), &handle_, &first_read_);
  if (code != 0) return code;
  is_open_ = true;
  first_read_pending_ = true;
  return 0;
}

// Another reader is a help, not a need: without memory for its block it is left out, as one
// without a handle is, instead of raising EOutOfMemory.
int TextReader::OpenAnother(const TextReader& original) {
  if (block_ == nullptr) block_ = storage_->TryBlock();
  if (block_ == nullptr) return os::kErrorNotEnoughMemory;
  const int code = os::OpenAnotherReader(original.handle_, &handle_);
  if (code != 0) return code;
  is_open_ = true;
  return 0;
}

bool TextReader::SizeOfRegularFile(std::uint64_t* size) const {
  return os::SizeOfRegularFile(handle_, size);
}

bool TextReader::TakeLease(os::ReadLease* lease) const {
  return lease->Take(handle_);
}

int TextReader::ReadEach(BlockVisitor visit, void* context, std::uint64_t size_now) {
  front_.size_now = size_now;
  if (front_.last_read_short && front_.offset == size_now) return 0;
  return ReadAll(&front_, visit, context);
}

int TextReader::ReadRange(std::uint64_t begin, std::uint64_t end, BlockVisitor visit,
                          void* context) {
  Cursor cursor = {true, begin, end, kToTheEnd, false};
  return ReadAll(&cursor, visit, context);
}

int TextReader::ReadAll(Cursor* cursor, BlockVisitor visit, void* context) {
  for (;;) {
    Progress progress;
    if (ReadBlock(cursor, kBlockSize, visit, context, &progress) != 0) {
      const int code = ReadBlockInSteps(cursor, visit, context, &progress);
      if (code != 0) return code;
    }
    if (progress == Progress::kEnded) return 0;
  }
}

int TextReader::ReadBlock(Cursor* cursor, std::size_t size, BlockVisitor visit, void* context,
                          Progress* progress) {
  const auto wanted =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(size, cursor->end - cursor->offset));
  std::uint32_t count = 0;
  int code;
  if (first_read_pending_ && !cursor->at_offset) {
    // Asked for as a whole block: a retry in steps reads again, as after any failed read.
    first_read_pending_ = false;
    count = first_read_.bytes_read;
    code = first_read_.code;
  } else {
    code = cursor->at_offset ? os::ReadFromFileAt(handle_, cursor->offset, block_, wanted, &count)
                             : os::ReadFromFile(handle_, block_, wanted, &count);
  }
  if (code != 0) return code;
  cursor->offset += count;
  cursor->last_read_short = count < wanted;
  // A read that went past the size shows that the size was not the file's: only the read that
  // gives nothing ends it then.
  const bool short_at_end = cursor->last_read_short && cursor->offset == cursor->size_now;
  const bool more =
      count > 0 && visit({block_, count}, context) && !short_at_end && cursor->offset < cursor->end;
  *progress = more ? Progress::kGoOn : Progress::kEnded;
  return 0;
}

// A failed read moves no file position, so the steps cover the region that the block would have.
int TextReader::ReadBlockInSteps(Cursor* cursor, BlockVisitor visit, void* context,
                                 Progress* progress) {
  *progress = Progress::kGoOn;
  for (std::size_t step = 0; step < kBlockSize / kRetryStep; ++step) {
    const int code = ReadBlock(cursor, kRetryStep, visit, context, progress);
    if (code != 0 || *progress == Progress::kEnded) return code;
  }
  return 0;
}

int TextReader::Close() {
  if (!is_open_) return 0;
  is_open_ = false;
  return os::CloseFile(handle_);
}

}  // namespace platform
