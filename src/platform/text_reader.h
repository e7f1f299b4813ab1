// Reading a file as text, front to back or a range at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/os/file.h"
#include "platform/os/read_lease.h"

namespace platform {

struct ByteBlock {
  const unsigned char* data;
  std::size_t size;
};

/// The storage of a reader's block, taken at its first use and kept: a checker that reads many
/// files one after another reads them all into one.
class ReaderBlock {
 public:
  ReaderBlock() = default;
  ReaderBlock(ReaderBlock&& other) noexcept
      : storage_(std::move(other.storage_)), block_(std::exchange(other.block_, nullptr)) {}
  ReaderBlock& operator=(ReaderBlock&& other) noexcept {
    storage_ = std::move(other.storage_);
    block_ = std::exchange(other.block_, nullptr);
    return *this;
  }

  /// The block, aligned to kBlockAlignment; raises EOutOfMemory where it cannot be had.
  unsigned char* Block();
  /// The same, or null where it cannot be had.
  unsigned char* TryBlock() noexcept;
  /// Whether the block has been had.
  bool IsHad() const { return block_ != nullptr; }

 private:
  std::unique_ptr<unsigned char[]> storage_;
  unsigned char* block_ = nullptr;
};

/// Reads a named file in large blocks, to its real end: a file that grows while it is read is
/// read to the end it then has. Every operation returns 0 or a Windows error code. The byte 26
/// that ends a text is left to the visitor's single pass over each block (see scan/text_scan.h).
/// Several readers of one file, each opened with OpenAnother, may read ranges of it at once.
class TextReader {
 public:
  /// Takes one block; false to stop reading.
  using BlockVisitor = bool (*)(ByteBlock block, void* context);

  // Sized by measurement (bench/): large enough that calls cost little, small enough that the
  // block is still in the processor's cache when it is counted.
  static constexpr std::size_t kBlockSize = std::size_t{512} * 1024;
  // The system copies fastest into a block aligned to a page: 4096 bytes is one on x86-64 and
  // most arm64 kernels, and a whole part of one where pages are larger.
  static constexpr std::size_t kBlockAlignment = 4096;
  // After a large read fails, the same region is read again in steps this small, so that a byte
  // 26 before the failing point still ends the text there and the error is met only if the text
  // reaches it.
  static constexpr std::size_t kRetryStep = 128;
  // The end of a range that runs to the file's real end.
  static constexpr std::uint64_t kToTheEnd = UINT64_MAX;

  /// Reads into the block given (one kept from file to file), or into one of its own.
  explicit TextReader(std::string file_name, ReaderBlock* block = nullptr)
      : file_name_(std::move(file_name)), storage_(block != nullptr ? block : &own_block_) {}
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  /// Opens the file and takes the block it is read into.
  [[nodiscard]] int Open();

  /// Opens the file if os::TestExistence finds it (what that gives where it does not, such as
  /// kErrorFileNotFound for a folder), and takes the block; the first read is made with the
  /// open, and the first ReadEach hands on what it brought.
  [[nodiscard]] int OpenExisting();

  /// Opens another reader of the file that original has open, with a block of its own; gives
  /// kErrorNotEnoughMemory, rather than raising, when the block cannot be had.
  [[nodiscard]] int OpenAnother(const TextReader& original);

  /// The file's size when it is a regular file; false for one that can only be read front to
  /// back (a pipe, a FIFO, a device).
  bool SizeOfRegularFile(std::uint64_t* size) const;

  /// Asks for the system's promise that no one writes the open file until the lease lets go.
  [[nodiscard]] bool TakeLease(os::ReadLease* lease) const;

  /// Hands the file's bytes to visit, block by block, from where the last ReadEach stopped, until
  /// it declines or the file ends. With the size that SizeOfRegularFile gave, a read that gave
  /// less than it asked for and ended exactly at that size is taken as the end, which it is at
  /// that moment, instead of reading again for the 0 that says so; a read that goes past the
  /// size shows it to be no measure, and the file is read on to that 0.
  [[nodiscard]] int ReadEach(BlockVisitor visit, void* context, std::uint64_t size_now = kToTheEnd);

  /// The bytes that ReadEach has read so far: where it goes on.
  std::uint64_t ReadSoFar() const { return front_.offset; }

  /// The same for the bytes from begin to end (or kToTheEnd), read at their offsets.
  [[nodiscard]] int ReadRange(std::uint64_t begin, std::uint64_t end, BlockVisitor visit,
                              void* context);

  [[nodiscard]] int Close();

 private:
  enum class Progress { kGoOn, kEnded };

  // Where the next block comes from: the file's own position, or an offset up to an end.
  struct Cursor {
    bool at_offset;
    std::uint64_t offset;
    std::uint64_t end;
    std::uint64_t size_now;
    bool last_read_short;  // it gave less than it asked for
  };

  [[nodiscard]] int ReadAll(Cursor* cursor, BlockVisitor visit, void* context);
  /// Reads up to size bytes and hands them to visit: 0, or the error code of the failed read.
  [[nodiscard]] int ReadBlock(Cursor* cursor, std::size_t size, BlockVisitor visit, void* context,
                              Progress* progress);
  [[nodiscard]] int ReadBlockInSteps(Cursor* cursor, BlockVisitor visit, void* context,
                                     Progress* progress);

  std::string file_name_;
  os::FileHandle handle_ = 0;
  bool is_open_ = false;
  Cursor front_ = {false, 0, kToTheEnd, kToTheEnd, false};
  // The read made with OpenExisting, which the first ReadEach takes instead of reading.
  bool first_read_pending_ = false;
  os::FirstRead first_read_ = {};
  ReaderBlock own_block_;
  ReaderBlock* const storage_;
  unsigned char* block_ = nullptr;
};

}  // namespace platform
