// Faults that another process or the system could cause at a given moment, made certain for the
// test-only program quintrel_fault_injection. The linker sends the program's stat(), fstat(),
// read(), pread(), write(), close(), fcntl(), pthread_create() and sched_getaffinity() here
// (--wrap); QUINTREL_TEST_FAULT picks the fault:
//   vanish            the file is removed right after the existence test has found it
//   close-fails       closing the file fails with EIO once it has been closed
//   write-takes-nothing  a write to standard output takes no byte and reports no error
//   read-error-at:N   every read of the file that covers its offset N fails with EIO, as a bad
//                     sector or (on Windows) a locked byte range does
//   grow              two tabs are appended to the file after its first read
//   shrink            the file is cut to nothing after the first read at its start, whichever
//                     reader makes it
//   shrink-late-to:N  the first read at offset 0 waits until a read at or past 8 MiB has been
//                     made (or 2 s), then the file is cut to N bytes: a later chunk is read
//                     before an earlier one meets the new end
//   swap-late         as shrink-late-to, but then the 4,096 bytes on either side of 8 MiB trade
//                     places, so that a later chunk holds what an earlier one holds after it
//   swap-late-unstamped  the same, on a file system whose times do not show the change: fstat()
//                     gives the file's times as they were at its first fstat()
//   slow-start        the first read at offset 0 waits 500 ms, so that the other readers run as
//                     far ahead of it as they may
//   reads-after-ctrl-z-at:N  the text ends at the byte 26 at offset N, in chunk C: the read that
//                     brings it is held until a read in a later chunk has begun, and that read
//                     until the first has brought it; the last read of chunk C-1 is held until
//                     400 ms after that, so that the text's end cannot yet be added up. Every
//                     read past N that ends after the byte 26 was brought is told on standard
//                     error ("read after the Ctrl-Z at N"), and each thread's first such read
//                     waits 200 ms, time enough for the program to take note.
//   no-second-handle  a file handle cannot be duplicated (EMFILE)
//   no-second-block   no reader's block can be had but the first one
//   no-thread         no thread can be started (EAGAIN)
// and QUINTREL_TEST_PROCESSORS=N gives the program N processors to share a large file among.
// Every file's times are given an hour older than they are, so that a file just written is
// settled enough to share among workers; swap-late-unstamped gives them as they are.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>

extern "C" {
int __real_stat(const char* path, struct stat* status);
int __real_fstat(int fd, struct stat* status);
ssize_t __real_read(int fd, void* buffer, size_t size);
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_close(int fd);
ssize_t __real_pread(int fd, void* buffer, size_t size, off_t offset);
int __real_fcntl(int fd, int command, ...);
int __real_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*),
                          void* argument);
int __real_sched_getaffinity(pid_t pid, size_t size, cpu_set_t* set);
}

namespace {

bool Fault(const char* name) {
  const char* fault = std::getenv("QUINTREL_TEST_FAULT");
  return fault != nullptr && std::strcmp(fault, name) == 0;
}

// The N of "<prefix>N", or -1.
off_t FaultOffset(const char* prefix) {
  const char* fault = std::getenv("QUINTREL_TEST_FAULT");
  const std::size_t length = std::strlen(prefix);
  if (fault == nullptr || std::strncmp(fault, prefix, length) != 0) return -1;
  return std::strtoll(fault + length, nullptr, 10);
}

bool Covers(off_t at, size_t size, off_t offset) {
  return offset >= 0 && at <= offset && offset < at + static_cast<off_t>(size);
}

// The file being read, opened again for writing, as another process would.
template <class Change>
void ChangeFile(int fd, int flags, Change change) {
  const int writer = open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_WRONLY | flags);
  if (writer < 0 || !change(writer)) std::abort();
  close(writer);
}

void AppendTwoTabs(int fd) {
  ChangeFile(fd, O_APPEND, [](int writer) { return write(writer, "\t\t", 2) == 2; });
}

void CutFile(int fd, off_t new_size) {
  ChangeFile(fd, 0, [&](int writer) { return ftruncate(writer, new_size) == 0; });
}

// Where the second chunk of a file shared among workers starts, and the size of a reader's block.
constexpr off_t kSecondChunk = off_t{8} << 20;
constexpr off_t kBlock = off_t{512} * 1024;

// Reads of the file one at a time, so that a change lands between two whole reads even when
// several readers share the file.
std::mutex g_reads_of_the_file;
bool g_changed = false;

// Waits until the moment has come, or 2 s have passed: a program that never makes the awaited
// read fails on its count, not by hanging.
void AwaitMoment(const std::atomic<bool>& moment) {
  for (int waited = 0; waited < 2000 && !moment.load(); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// shrink-late-to and swap-late: whether a read at or past 8 MiB has been made.
std::atomic<bool> g_later_chunk_read{false};
std::once_flag g_changed_late;

// The first read in the first chunk changes the file once a later chunk has been read.
template <class Change>
void ChangeLate(off_t at, Change change) {
  if (at >= kSecondChunk) return;
  std::call_once(g_changed_late, [&] {
    AwaitMoment(g_later_chunk_read);
    change();
  });
}

constexpr off_t kSwapped = 4096;

void SwapAroundSecondChunk(int fd) {
  ChangeFile(fd, 0, [fd](int writer) {
    char bytes[2 * kSwapped];
    if (__real_pread(fd, bytes, sizeof bytes, kSecondChunk - kSwapped) != sizeof bytes) {
      return false;
    }
    std::rotate(bytes, bytes + kSwapped, bytes + sizeof bytes);
    return pwrite(writer, bytes, sizeof bytes, kSecondChunk - kSwapped) == sizeof bytes;
  });
}

// reads-after-ctrl-z-at: the moments that order the readers.
std::atomic<bool> g_later_chunk_begun{false};
std::atomic<bool> g_ctrl_z_brought{false};
thread_local bool t_waited_after_ctrl_z = false;

template <class Read>
ssize_t ReadAroundCtrlZ(off_t ctrl_z_at, off_t at, size_t size, Read read) {
  const off_t chunk = ctrl_z_at / kSecondChunk * kSecondChunk;
  if (at >= chunk + kSecondChunk) {
    g_later_chunk_begun = true;
    AwaitMoment(g_ctrl_z_brought);
  } else if (at == chunk - kBlock) {
    AwaitMoment(g_ctrl_z_brought);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  const ssize_t count = read();
  if (Covers(at, size, ctrl_z_at)) {
    AwaitMoment(g_later_chunk_begun);
    g_ctrl_z_brought = true;
  } else if (at > ctrl_z_at && g_ctrl_z_brought.load()) {
    const std::string line = "read after the Ctrl-Z at " + std::to_string(at) + "\n";
    if (write(STDERR_FILENO, line.data(), line.size()) < 0) std::abort();
    if (!t_waited_after_ctrl_z) {
      t_waited_after_ctrl_z = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  return count;
}

template <class Read>
ssize_t ReadWithFault(int fd, off_t at, size_t size, Read read) {
  if (Covers(at, size, FaultOffset("read-error-at:"))) {
    errno = EIO;
    return -1;
  }
  if (const off_t ctrl_z_at = FaultOffset("reads-after-ctrl-z-at:"); ctrl_z_at >= 0) {
    return ReadAroundCtrlZ(ctrl_z_at, at, size, read);
  }
  if (Fault("slow-start") && at == 0) {
    static std::once_flag slowed;
    std::call_once(slowed, [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
  }
  const off_t new_size = FaultOffset("shrink-late-to:");
  const bool swap = Fault("swap-late") || Fault("swap-late-unstamped");
  if (new_size >= 0 || swap) {
    ChangeLate(at, [&] { swap ? SwapAroundSecondChunk(fd) : CutFile(fd, new_size); });
    const ssize_t count = read();
    if (at >= kSecondChunk) g_later_chunk_read = true;
    return count;
  }
  if (!Fault("grow") && !Fault("shrink")) return read();
  std::lock_guard<std::mutex> lock(g_reads_of_the_file);
  const ssize_t count = read();
  const bool grow = Fault("grow");
  if (!g_changed && (grow || at == 0)) {
    g_changed = true;
    if (grow) {
      AppendTwoTabs(fd);
    } else {
      CutFile(fd, 0);
    }
  }
  return count;
}

}  // namespace

extern "C" {

int __wrap_stat(const char* path, struct stat* status) {
  const int result = __real_stat(path, status);
  if (result == 0 && Fault("vanish")) unlink(path);
  return result;
}

// The times of the file as they were at its first fstat(), for swap-late-unstamped.
std::once_flag g_first_times;
struct stat g_first_status;

int __wrap_fstat(int fd, struct stat* status) {
  const int result = __real_fstat(fd, status);
  if (result != 0 || fd <= STDERR_FILENO) return result;
  if (Fault("swap-late-unstamped")) {
    std::call_once(g_first_times, [&] { g_first_status = *status; });
    status->st_mtim = g_first_status.st_mtim;
    status->st_ctim = g_first_status.st_ctim;
  } else {
    status->st_mtim.tv_sec -= 3600;
    status->st_ctim.tv_sec -= 3600;
  }
  return result;
}

// Descriptors 0 to 2 are the standard ones; the file being counted is above them.
ssize_t __wrap_read(int fd, void* buffer, size_t size) {
  if (fd <= STDERR_FILENO) return __real_read(fd, buffer, size);
  return ReadWithFault(fd, lseek(fd, 0, SEEK_CUR), size,
                       [&] { return __real_read(fd, buffer, size); });
}

ssize_t __wrap_pread(int fd, void* buffer, size_t size, off_t offset) {
  if (fd <= STDERR_FILENO) return __real_pread(fd, buffer, size, offset);
  return ReadWithFault(fd, offset, size, [&] { return __real_pread(fd, buffer, size, offset); });
}

ssize_t __wrap_write(int fd, const void* data, size_t size) {
  if (fd == STDOUT_FILENO && Fault("write-takes-nothing")) return 0;
  return __real_write(fd, data, size);
}

int __wrap_close(int fd) {
  const int result = __real_close(fd);
  if (result != 0 || fd <= STDERR_FILENO || !Fault("close-fails")) return result;
  errno = EIO;
  return -1;
}

// Every fcntl() the program makes takes an int, or nothing that it reads.
int __wrap_fcntl(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  const int argument = va_arg(arguments, int);
  va_end(arguments);
  if (Fault("no-second-handle") && command == F_DUPFD_CLOEXEC && fd > STDERR_FILENO) {
    errno = EMFILE;
    return -1;
  }
  return __real_fcntl(fd, command, argument);
}

int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*),
                          void* argument) {
  if (Fault("no-thread")) return EAGAIN;
  return __real_pthread_create(thread, attributes, run, argument);
}

int __wrap_sched_getaffinity(pid_t pid, size_t size, cpu_set_t* set) {
  const char* processors = std::getenv("QUINTREL_TEST_PROCESSORS");
  if (processors == nullptr) return __real_sched_getaffinity(pid, size, set);
  CPU_ZERO_S(size, set);
  const long count = std::strtol(processors, nullptr, 10);
  for (long cpu = 0; cpu < count; ++cpu) CPU_SET_S(cpu, size, set);
  return 0;
}

}  // extern "C"

// no-second-block: a reader's block that may be refused is asked for without throwing; only the
// first reader's block comes from the throwing new[]. The rest is left to the allocator in use
// (the sanitizers' too), so that delete[] finds its own block.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (Fault("no-second-block") && size >= static_cast<std::size_t>(kBlock)) return nullptr;
  try {
    return ::operator new[](size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
