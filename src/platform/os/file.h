// Files and standard handles. Every call that can fail returns 0 or a Windows error code, so
// that the I/O error table and "I/O error %d" read the same on both builds.
#pragma once

#include <cstdint>

namespace os {

/// An open file, or a standard handle.
using FileHandle = std::intptr_t;

/// Opens an existing file for reading, sharing it for reading only.
[[nodiscard]] int OpenFileForReading(const char* name, FileHandle* handle);

/// What the open of an existing file learnt of it.
struct OpenedFileKind {
  bool is_regular;  // a regular file, of size bytes; else a pipe, a FIFO or a device
  std::uint64_t size;
};

/// Opens a full path that TestExistence finds, as OpenFileForReading does, and tells what it is:
/// what TestExistence gives where it finds nothing there (a folder among them). Where the file
/// is there, as few calls of the system as the answer needs.
[[nodiscard]] int OpenExistingFile(const char* full_path, FileHandle* handle, OpenedFileKind* kind);

/// The same as the existence test and then the open, one after the other: the Windows way, and
/// the POSIX way where the open alone does not answer.
[[nodiscard]] int OpenExistingFileStepByStep(const char* full_path, FileHandle* handle,
                                             OpenedFileKind* kind);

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
