#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/os/error_codes.h"
#include "platform/os/file.h"
#include "platform/os/file_system_posix.h"
#include "platform/os/long_path_posix.h"
#include "platform/os/win_error_posix.h"

namespace os {

namespace {

// open() refuses a path longer than PATH_MAX whole; its components each stay within NAME_MAX.
int OpenLongPath(const char* name) {
  std::string last_component;
  const int directory = OpenDirectoryOfLastComponent(name, &last_component);
  if (directory < 0) return -1;
  int fd;
  do {
    fd = openat(directory, last_component.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  const int error = errno;
  close(directory);
  errno = error;
  return fd;
}

// Makes a read, again when a signal interrupts it, and gives its count and error code.
template <class Read>
int ResultOfRead(std::uint32_t* bytes_read, Read read_bytes) {
  ssize_t count;
  do {
    count = read_bytes();
  } while (count < 0 && errno == EINTR);
  *bytes_read = count < 0 ? 0 : static_cast<std::uint32_t>(count);
  return count < 0 ? WindowsErrorFromErrno(errno) : 0;
}

// Waits until a descriptor left non-blocking by whoever opened it (a standard handle) is ready
// for events, as a blocking one would wait inside the call: true when it is, or when its other
// end has gone, which the next call tells.
bool AwaitReady(FileHandle handle, short events) {
  pollfd descriptor = {static_cast<int>(handle), events, 0};
  int ready;
  do {
    ready = poll(&descriptor, 1, -1);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// Opens name and makes the first read: true where that answers, with the file open; false, with
// nothing open, where the open failed (its errno in *open_errno), gave a standard descriptor, or
// opened a folder.
bool OpenAndRead(const char* name, FileHandle* handle, FirstRead* first, int* open_errno) {
  int fd;
  do {
    fd = open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  *open_errno = fd < 0 ? errno : 0;
  if (fd > STDERR_FILENO) {
    first->code =
        ResultOfRead(&first->bytes_read, [&] { return read(fd, first->buffer, first->size); });
    if (first->code == 0 || errno != EISDIR) {
      *handle = fd;
      return true;
    }
  }
  if (fd >= 0) close(fd);
  return false;
}

// Linux's /dev/null: character device 1, 3.
bool IsNullDevice(const struct stat& status) {
  return S_ISCHR(status.st_mode) && major(status.st_rdev) == 1 && minor(status.st_rdev) == 3;
}

}  // namespace

int OpenFileForReading(const char* name, FileHandle* handle) {
  int fd;
  do {
    fd = open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && errno == ENAMETOOLONG) fd = OpenLongPath(name);
  if (fd < 0) return WindowsErrorFromErrno(errno);
  if (fd <= STDERR_FILENO) {
    // A closed standard handle must stay closed, or output would go to the file being read.
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    close(fd);
    // Above the descriptor limit the duplicate fails with EINVAL: the cause is the limit.
    if (high < 0) return WindowsErrorFromErrno(error == EINVAL ? EMFILE : error);
    fd = high;
  }
  *handle = fd;
  return 0;
}

// The open and the read first, as they are what the name needs when it is there; where they
// fail, the existence test, the open and the read answer, as when they come one after the other
// (a descriptor of 0 to 2 too: the open moves a file above them). A folder opens for reading:
// only its read tells it apart.
int OpenExistingFileAndRead(const char* full_path, FileHandle* handle, FirstRead* first) {
  int open_errno;
  if (OpenAndRead(full_path, handle, first, &open_errno)) return 0;
  // Nothing by that name: the existence test would find the same, at the cost of a look of its
  // own, which most names of a list of missing files would pay.
  if (open_errno == ENOENT || open_errno == ENOTDIR) return kErrorFileNotFound;
  return OpenExistingFileAndReadStepByStep(full_path, handle, first);
}

// A list on a non-blocking standard input that its producer has not yet written to is waited
// for, not taken as the end of the list or an error.
int ReadFromFile(FileHandle handle, void* buffer, std::uint32_t size, std::uint32_t* bytes_read) {
  return ResultOfRead(bytes_read, [&] {
    ssize_t count = read(static_cast<int>(handle), buffer, size);
    while (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && AwaitReady(handle, POLLIN)) {
      count = read(static_cast<int>(handle), buffer, size);
    }
    return count;
  });
}

int ReadFromFileAt(FileHandle handle, std::uint64_t offset, void* buffer, std::uint32_t size,
                   std::uint32_t* bytes_read) {
  return ResultOfRead(bytes_read, [&] {
    return pread(static_cast<int>(handle), buffer, size, static_cast<off_t>(offset));
  });
}

bool SizeOfRegularFile(FileHandle handle, std::uint64_t* size) {
  struct stat status;
  if (fstat(static_cast<int>(handle), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  if (!OnFileSystemOfThisKernel(static_cast<int>(handle))) return false;
  *size = static_cast<std::uint64_t>(status.st_size);
  return true;
}

// Positioned reads share one descriptor safely; a duplicate keeps the closing symmetric.
int OpenAnotherReader(FileHandle file, FileHandle* reader) {
  const int fd = fcntl(static_cast<int>(file), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (fd < 0) return WindowsErrorFromErrno(errno);
  *reader = fd;
  return 0;
}

int CloseFile(FileHandle handle) {
  // After EINTR the descriptor is already released on Linux; closing again could hit another.
  if (close(static_cast<int>(handle)) != 0 && errno != EINTR) return WindowsErrorFromErrno(errno);
  return 0;
}

int WriteToFile(FileHandle handle, const void* data, std::uint32_t size) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(static_cast<int>(handle), next, size);
    if (written < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      // A non-blocking output that is full: wait until it takes bytes again, as a blocking one
      // would, rather than spin or drop the text.
      if ((error == EAGAIN || error == EWOULDBLOCK) && AwaitReady(handle, POLLOUT)) continue;
      return WindowsErrorFromErrno(error);
    }
    if (written == 0) return kErrorWriteFault;
    next += written;
    size -= static_cast<std::uint32_t>(written);
  }
  return 0;
}

FileHandle StandardInputHandle() {
  return STDIN_FILENO;
}
FileHandle StandardOutputHandle() {
  return STDOUT_FILENO;
}
FileHandle StandardErrorHandle() {
  return STDERR_FILENO;
}

HandleKind KindOfHandle(FileHandle handle) {
  struct stat status;
  if (fstat(static_cast<int>(handle), &status) != 0) return HandleKind::kUnusable;
  return S_ISCHR(status.st_mode) ? HandleKind::kConsole : HandleKind::kOther;
}

// A file, pipe or terminal is one object however it was opened: its device and inode.
bool MayShareFile(FileHandle first, FileHandle second) {
  struct stat first_status;
  struct stat second_status;
  if (fstat(static_cast<int>(first), &first_status) != 0 ||
      fstat(static_cast<int>(second), &second_status) != 0) {
    return true;
  }
  return first_status.st_dev == second_status.st_dev &&
         first_status.st_ino == second_status.st_ino && !IsNullDevice(first_status);
}

// Only a terminal, a pipe or a socket has a reader that takes each line as it comes.
bool ReaderMayAwait(FileHandle handle) {
  struct stat status;
  if (fstat(static_cast<int>(handle), &status) != 0) return true;
  return !S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode) && !IsNullDevice(status);
}

const char kLineEnd[] = "\n";

}  // namespace os
