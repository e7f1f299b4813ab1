// Files and standard handles. Every call that can fail returns 0 or a Windows error code, so
// that the I/O error table and "I/O error %d" read the same on both builds.
#pragma once

#include <cstdint>

namespace os {

/// An open file, or a standard handle.
using FileHandle = std::intptr_t;

/// Opens an existing file for reading, sharing it for reading only.
[[nodiscard]] int OpenFileForReading(const char* name, FileHandle* handle);

/// The first read of a file, made with its open.
struct FirstRead {
  void* buffer;
  std::uint32_t size;        // asked for
  std::uint32_t bytes_read;  // given
  int code;                  // 0, or what ReadFromFile gives for the read that failed
};

/// Opens a full path that TestExistence finds, as OpenFileForReading does, and makes its first
/// read as ReadFromFile does: what TestExistence gives where it finds nothing there (a folder
/// among them). Most files are decided by their first block: where the file is there, the open
/// and that read are all the calls of the system it takes.
[[nodiscard]] int OpenExistingFileAndRead(const char* full_path, FileHandle* handle,
                                          FirstRead* first);

/// The same as the existence test, the open and the read, one after the other: the Windows way,
/// and the POSIX way where the open and the read alone do not answer.
[[nodiscard]] int OpenExistingFileAndReadStepByStep(const char* full_path, FileHandle* handle,
                                                    FirstRead* first);

/// Reads up to size bytes; *bytes_read is 0 at the end of the file, or of a pipe whose writer
/// has gone away.
[[nodiscard]] int ReadFromFile(FileHandle handle, void* buffer, std::uint32_t size,
                               std::uint32_t* bytes_read);

/// Reads up to size bytes from offset, as ReadFromFile does; readers on other handles of the same
/// file may read at the same time.
[[nodiscard]] int ReadFromFileAt(FileHandle handle, std::uint64_t offset, void* buffer,
                                 std::uint32_t size, std::uint32_t* bytes_read);

/// The size of a regular file on a file system that stands behind it; false for anything else,
/// which is read front to back to the read that gives nothing: a pipe, a FIFO, a device, and on
/// Linux a file whose size the file system makes up or may not have caught up with (procfs,
/// sysfs, a network or FUSE file system).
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

FileHandle StandardInputHandle();
FileHandle StandardOutputHandle();
FileHandle StandardErrorHandle();
HandleKind KindOfHandle(FileHandle handle);

/// Whether two handles may write to one file, so that what each writes shows in the order it is
/// written only if each is written out before the other writes: false only where they are known
/// to be different files, or where the file keeps nothing (the null device).
bool MayShareFile(FileHandle first, FileHandle second);

/// Whether a reader may be waiting for each line written to handle as it comes (a terminal, a
/// pipe): false for a file on a disk and the null device, where writing later loses nothing.
bool ReaderMayAwait(FileHandle handle);

/// The line end of this build's text output.
extern const char kLineEnd[];

}  // namespace os
