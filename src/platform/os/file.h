// Files and standard handles. Every call that can fail returns 0 or a Windows error code, so
// that the I/O error table and "I/O error %d" read the same on both builds.
#pragma once

#include <cstdint>

namespace os {

/// An open file, or a standard handle.
using FileHandle = std::intptr_t;

/// Opens an existing file for reading, sharing it for reading only.
[[nodiscard]] int OpenFileForReading(const char* name, FileHandle* handle);

/// Reads up to size bytes; *bytes_read is 0 at the end of the file, or of a pipe whose writer
/// has gone away.
[[nodiscard]] int ReadFromFile(FileHandle handle, void* buffer, std::uint32_t size,
                               std::uint32_t* bytes_read);

/// Reads up to size bytes from offset, as ReadFromFile does; readers on other handles of the same
/// file may read at the same time.
[[nodiscard]] int ReadFromFileAt(FileHandle handle, std::uint64_t offset, void* buffer,
                                 std::uint32_t size, std::uint32_t* bytes_read);

/// The size of a regular file; false for anything else (a pipe, a FIFO, a device), which can
/// only be read front to back.
bool SizeOfRegularFile(FileHandle handle, std::uint64_t* size);

/// What shows that a file's bytes may have changed: its size and the times of its last write and
/// last change, in the system's own units.
struct FileStamp {
  std::uint64_t size;
  std::int64_t written;
  std::int64_t changed;
};

inline bool operator==(const FileStamp& a, const FileStamp& b) {
  return a.size == b.size && a.written == b.written && a.changed == b.changed;
}

/// The stamp of an open file; false when the system cannot tell it.
[[nodiscard]] bool StampOfFile(FileHandle handle, FileStamp* stamp);

/// Whether the file was last written and changed long enough ago that a write from now on must
/// show in its stamp: the clock that dates a write moves in ticks, and some file systems keep
/// times only to the second or two. A time ahead of the clock is not settled.
bool StampIsSettled(const FileStamp& stamp);

/// Another handle on the same open file, for a reader of its own.
[[nodiscard]] int OpenAnotherReader(FileHandle file, FileHandle* reader);

[[nodiscard]] int CloseFile(FileHandle handle);

/// Writes all size bytes.
[[nodiscard]] int WriteToFile(FileHandle handle, const void* data, std::uint32_t size);

enum class HandleKind {
  kUnusable,  // no handle, or one of unknown type
  kConsole,   // a character device: written through at every line end
  kOther,     // a disk file or a pipe: buffered
};

FileHandle StandardOutputHandle();
FileHandle StandardErrorHandle();
HandleKind KindOfHandle(FileHandle handle);

/// The line end of this build's text output.
extern const char kLineEnd[];

}  // namespace os
