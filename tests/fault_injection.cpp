// Faults that another process or the system could cause at a given moment, made certain for the
// test-only program quintrel_fault_injection. The linker sends the program's stat(), fstat(),
// fstatfs(), read(), pread(), write(), close(), fcntl(), pthread_create(), pthread_join(),
// pthread_cond_wait() and sched_getaffinity() here
// (--wrap); QUINTREL_TEST_FAULT picks the fault:
//   vanish            the file is removed right after the existence test has found it
//   stat-fails-with:N every stat() fails with errno N, as one short of memory or descriptors does
//   close-fails       closing the file fails with EIO once it has been closed
//   write-takes-nothing  a write to standard output takes no byte and reports no error
//   read-error-at:N   every read of the file that covers its offset N fails with EIO, as a bad
//                     sector or (on Windows) a locked byte range does
//   grow              after the first read, a writer appends two tabs to the file
//   shrink            after the first read at the file's start, whichever reader makes it, a
//                     writer cuts the file to nothing
//   shrink-late-to:N  the first read in the first 8 MiB waits until a read at or past 8 MiB has
//                     been made (or 2 s), then a writer cuts the file to N bytes: a later chunk
//                     is read before an earlier one meets the new end. Where the file is shared
//                     (QUINTREL_TEST_PROCESSORS above 1) that read is a worker's: the read of a
//                     first block that quintrel-each makes before any worker's is left alone
//   swap-late         as shrink-late-to, but the writer moves the 4,096 bytes after 8 MiB into the
//                     4,096 before it, so that an earlier chunk holds what a later one held
//   swap-late-nonblocking  as swap-late, but the writer opens with O_NONBLOCK, as the kernel's
//                     NFS server and Samba do, and while turned away (EAGAIN) tries again every
//                     millisecond
//   stop-with-writer  as swap-late, but once the writer has started the program stops itself
//                     with SIGTSTP, as Ctrl-Z does; the writer opens once the program has stopped
//                     (or 10 s), writes, and continues it with SIGCONT; every read after the
//                     writer's start waits until it has written (or 10 s in all). It tells
//                     "program never stopped" when it found it running for those 10 s
//   truncate-on-open  as shrink, but the writer cuts the file with an open for reading that
//                     truncates (O_RDONLY|O_TRUNC), which no read lease keeps out
//   truncate-on-open-same-change-time  as truncate-on-open, and fstat() gives the file's change
//                     time as it was when first asked, as a kernel whose clock is one tick coarse
//                     does within a tick: only the size tells of the cut
//   stop-while-taking-lease  as the program asks for its lease, another of its threads takes
//                     SIGTSTP (pthread_kill), as a stop sent to the process may land on any; the
//                     asking thread makes its call once the stop's handler has let go of the
//                     lease, or after 2 s. A let-go met before the lease was granted is told
//                     ("lease let go before it was taken"): the kernel could grant the lease after
//                     it, and the program stop holding it. The writer opens the file once,
//                     O_NONBLOCK, while the program is stopped (or after 10 s), and continues it
//                     with SIGCONT
//   writer-at-let-go  as the program lets go of its lease (F_SETLEASE, F_UNLCK), a writer opens
//                     the file once with O_NONBLOCK and is turned away, its break signal sent to
//                     the program while the lease still holds; the program lets go once the
//                     writer's open has returned
//   grow-on-full-window  the first read at offset 0 waits until every other reader sleeps on
//                     the full window of chunks (or 2 s), then the grow writer starts, and the
//                     read goes on once the program's lease holds the writer
//   slow-start        the first read at offset 0 waits 500 ms, so that the other readers run as
//                     far ahead of it as they may
//   reads-after-ctrl-z-at:N  the text ends at the byte 26 at offset N, in chunk C: the read that
//                     brings it is held until a read in a later chunk has begun, and that read
//                     until the first has brought it; the last read of chunk C-1 is held until
//                     400 ms after that, so that the text's end cannot yet be added up. Every
//                     read past N that ends after the byte 26 was brought is told on standard
//                     error ("read after the Ctrl-Z at N"), and each thread's first such read
//                     waits 200 ms, time enough for the program to take note.
//   reads-after-error-at:N  the same, with a read that fails (EIO) at offset N in place of the
//                     byte 26: every read of the file that covers N fails
//   foreign-file-system  fstatfs() answers that the file lies on NFS
//   reported-size:N   fstat() gives N as the size of a regular file, and every read of it gives
//                     at most 4,096 bytes, as procfs gives its text a page at a time
//   reported-size-on-nfs:N  the same, and fstatfs() answers that the file lies on NFS
//   fstatfs-fails     fstatfs() fails with EIO
//   no-second-handle  a file handle cannot be duplicated (EMFILE)
//   lease-ended-by-kernel  the lease reads as F_UNLCK when the program asks (F_GETLEASE), as one
//                     that the kernel ended itself once a writer had waited its break time
//   read-short-of-memory  every read of the file fails with ENOMEM, as the kernel's may
//   read-short-of-memory-once  every read of the file fails with ENOMEM until it is first closed
//                     (QUINTREL_TEST_FAULT_FILE names it), and none after
//   nonblocking-input  standard input is made non-blocking at its first read, as a parent may
//                     leave it; each read that finds it empty (EAGAIN) makes the file
//                     input-drained in the working folder, which a producer may wait for
//   no-second-block   no reader's block can be had but the first one
//   no-thread         no thread can be started (EAGAIN)
//   second-thread-fails  the second thread cannot be started (EAGAIN); the others can
//   first-done-last   (quintrel-each) a read of the file named first.txt waits until the file
//                     named last.txt has been closed (or 2 s), and 100 ms more, so that the first
//                     name's count ends after every other; tells "first.txt read after last.txt
//                     closed" when it has
//   later-held        (quintrel-each) the thread that starts the first helper waits until a
//                     read of first.txt has begun (or 2 s), so that the helper checks it; that
//                     read waits until a read of another file has begun or a thread sleeps on a
//                     condition (or 10 s); a read of any other file waits until first.txt's line
//                     has been written (or 10 s), and tells "NAME's check held first.txt's line"
//                     when it was not
//   helper-short-of-memory-after-a-check  (quintrel-each) once a thread other than the main
//                     one has closed a file, every allocation it makes fails through the
//                     installed new-handler, as when the other checkers' reads hold what is left
// QUINTREL_TEST_FAULT_FILE=NAME keeps the faults of a file's reads to the file of that name, so
// that quintrel-each reads the others as they are.
// QUINTREL_TEST_PROCESSORS=N gives the program N processors to share a large file among.
// The writer is a process of its own that opens the file for writing as any program would, so
// that a lease the program holds keeps it waiting. Once it has started, each read of the file
// waits until it has written, or until /proc/locks shows it held by the program's lease; while it
// is held, each read takes 250 ms longer, so that readers that go on reading keep it waiting long.
// With QUINTREL_TEST_TELL=1 the program tells on standard error each thread it starts ("thread
// started") and joins ("thread joined"), how long the writer's open waited ("writer waited N ms"),
// each write to standard output ("standard output written: N bytes"), whether the writer was
// turned away ("writer turned away"), and a count that starts again from the file's start
// ("counted again from the start").
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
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
#include <string_view>
#include <thread>

#include "chunk_size.h"
#include "refusing_allocator.h"

extern "C" {
int __real_stat(const char* path, struct stat* status);
int __real_fstat(int fd, struct stat* status);
int __real_fstatfs(int fd, struct statfs* status);
ssize_t __real_read(int fd, void* buffer, size_t size);
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_close(int fd);
ssize_t __real_pread(int fd, void* buffer, size_t size, off_t offset);
int __real_fcntl(int fd, int command, ...);
int __real_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*),
                          void* argument);
int __real_pthread_join(pthread_t thread, void** result);
int __real_pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex);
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

// reported-size:N and reported-size-on-nfs:N: the size that fstat() gives, or -1.
off_t ReportedSize() {
  const off_t size = FaultOffset("reported-size:");
  return size >= 0 ? size : FaultOffset("reported-size-on-nfs:");
}

// Under a reported size, a read gives a page at most.
size_t SizeOfPiece(size_t size) {
  constexpr size_t kPiece = 4096;
  return ReportedSize() >= 0 ? std::min(size, kPiece) : size;
}

bool Covers(off_t at, size_t size, off_t offset) {
  return offset >= 0 && at <= offset && offset < at + static_cast<off_t>(size);
}

// Where the second chunk of a file shared among workers starts, and the size of a reader's block.
constexpr off_t kSecondChunk = kChunkSize;
constexpr off_t kBlock = off_t{512} * 1024;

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

bool Telling() {
  const char* tell = std::getenv("QUINTREL_TEST_TELL");
  return tell != nullptr && std::strcmp(tell, "1") == 0;
}

void Tell(const std::string& line) {
  if (__real_write(STDERR_FILENO, line.data(), line.size()) < 0) std::abort();
}

// Standard input as a parent may leave it, non-blocking; the first read that finds it empty
// makes the file input-drained in the working folder, for the producer that waits on it.
ssize_t ReadNonBlockingInput(void* buffer, size_t size) {
  static std::once_flag made_non_blocking;
  std::call_once(made_non_blocking, [] {
    const int flags = __real_fcntl(STDIN_FILENO, F_GETFL);
    if (flags < 0 || __real_fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK) != 0) std::abort();
  });
  const ssize_t count = __real_read(STDIN_FILENO, buffer, size);
  if (count < 0 && errno == EAGAIN) {
    const int error = errno;
    const int sign = open("input-drained", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (sign >= 0) __real_close(sign);
    errno = error;
  }
  return count;
}

enum class Change { kAppendTwoTabs, kCut, kSwap, kNone };

// How the writer comes in: an open for writing that waits while a lease holds it, one that is
// turned away (O_NONBLOCK) and tries again, one that tries once, the blocking open once the
// program has stopped, or an open for reading that truncates.
enum class Opening {
  kWaiting,
  kNonblocking,
  kNonblockingOnce,
  kOnceStopped,
  kNonblockingOnceStopped,  // as kOnceStopped, but the stop is sent elsewhere, and one open tried
  kTruncating
};

constexpr off_t kSwapped = 4096;

// The tabs' old place is written first, so that no one pass from the start meets them twice.
bool SwapAroundSecondChunk(int writer) {
  char bytes[2 * kSwapped];
  if (__real_pread(writer, bytes, sizeof bytes, kSecondChunk - kSwapped) != sizeof bytes) {
    return false;
  }
  return pwrite(writer, bytes, kSwapped, kSecondChunk) == kSwapped &&
         pwrite(writer, bytes + kSwapped, kSwapped, kSecondChunk - kSwapped) == kSwapped;
}

bool MakeChange(int writer, Change change, off_t new_size) {
  switch (change) {
    case Change::kAppendTwoTabs:
      return write(writer, "\t\t", 2) == 2;
    case Change::kCut:
      return ftruncate(writer, new_size) == 0;
    case Change::kSwap:
      return SwapAroundSecondChunk(writer);
    case Change::kNone:
      return true;
  }
  return false;
}

long MillisecondsBetween(const timespec& before, const timespec& after) {
  return (after.tv_sec - before.tv_sec) * 1000 + (after.tv_nsec - before.tv_nsec) / 1000000;
}

void TellFromWriter(const char* line) {
  if (__real_write(STDERR_FILENO, line, std::strlen(line)) < 0) _exit(3);
}

// Writes the number's digits after the text's end, and the end after them, without allocating:
// the writer is a child of a threaded process.
void AppendDecimal(char* text, long number) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  std::size_t length = std::strlen(text);
  while (count > 0) text[length++] = digits[--count];
  text[length] = '\0';
}

void AppendText(char* text, const char* more) {
  std::memcpy(text + std::strlen(text), more, std::strlen(more) + 1);
}

void TellWait(long milliseconds) {
  char line[64] = "writer waited ";
  AppendDecimal(line, milliseconds);
  AppendText(line, " ms\n");
  TellFromWriter(line);
}

// Whether the process is stopped, as its /proc/PID/stat tells: "PID (NAME) T ...".
bool Stopped(pid_t pid) {
  char path[64] = "/proc/";
  AppendDecimal(path, pid);
  AppendText(path, "/stat");
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char stat[512];
  const ssize_t size = __real_read(fd, stat, sizeof stat - 1);
  __real_close(fd);
  if (size <= 0) return false;
  stat[size] = '\0';
  const char* name_end = std::strrchr(stat, ')');
  return name_end != nullptr && name_end[1] == ' ' && name_end[2] == 'T';
}

void SleepOneMillisecond() {
  const timespec millisecond = {0, 1000000};
  nanosleep(&millisecond, nullptr);
}

// The writer's open, as its opening makes it; -1 when it never got in.
int OpenAsWriter(const char* path, Change change, Opening opening) {
  int flags = change == Change::kAppendTwoTabs ? O_WRONLY | O_APPEND : O_RDWR;
  if (opening == Opening::kTruncating) flags = O_RDONLY | O_TRUNC;
  if (opening == Opening::kNonblocking || opening == Opening::kNonblockingOnce ||
      opening == Opening::kNonblockingOnceStopped) {
    flags |= O_NONBLOCK;
  }
  int writer = open(path, flags | O_CLOEXEC);
  bool turned_away = writer < 0 && errno == EAGAIN;
  for (int tries = 0;
       writer < 0 && errno == EAGAIN && opening == Opening::kNonblocking && tries < 10000;
       ++tries) {
    turned_away = true;
    SleepOneMillisecond();
    writer = open(path, flags | O_CLOEXEC);
  }
  if (turned_away && Telling()) TellFromWriter("writer turned away\n");
  return writer;
}

// The writer's progress, in memory it shares with the program.
struct WriterProgress {
  std::atomic<bool> done;
};
static_assert(std::atomic<bool>::is_always_lock_free, "shared between processes");
WriterProgress* g_writer = nullptr;
std::atomic<bool> g_writer_started{false};

// Another process opens the file for writing, as any program would, and changes it.
void StartWriter(int fd, Change change, off_t new_size = 0, Opening opening = Opening::kWaiting) {
  void* shared = mmap(nullptr, sizeof(WriterProgress), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) std::abort();
  g_writer = new (shared) WriterProgress{};
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const bool telling = Telling();
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid > 0) {
    g_writer_started = true;
    if (opening == Opening::kOnceStopped) kill(getpid(), SIGTSTP);
    return;
  }
  const pid_t program = getppid();
  const bool once_stopped =
      opening == Opening::kOnceStopped || opening == Opening::kNonblockingOnceStopped;
  if (once_stopped) {
    int waited = 0;
    while (!Stopped(program) && waited++ < 10000) SleepOneMillisecond();
    if (!Stopped(program)) TellFromWriter("program never stopped\n");
  }
  timespec before;
  timespec after;
  clock_gettime(CLOCK_MONOTONIC, &before);
  const int writer = OpenAsWriter(path.c_str(), change, opening);
  clock_gettime(CLOCK_MONOTONIC, &after);
  const bool changed = writer >= 0 && MakeChange(writer, change, new_size);
  if (writer >= 0) __real_close(writer);
  if (writer < 0 && opening != Opening::kNonblockingOnce) TellFromWriter("writer refused\n");
  if (writer >= 0 && telling) TellWait(MillisecondsBetween(before, after));
  g_writer->done = true;
  if (once_stopped) kill(program, SIGCONT);
  _exit(changed ? 0 : 1);
}

// Whether /proc/locks shows a lease on this file breaking: a writer's open is held by it.
bool LeaseBreaking(ino_t inode) {
  const int locks = open("/proc/locks", O_RDONLY | O_CLOEXEC);
  if (locks < 0) return false;
  std::string text;
  char bytes[4096];
  ssize_t count;
  while ((count = __real_read(locks, bytes, sizeof bytes)) > 0) {
    text.append(bytes, static_cast<std::size_t>(count));
  }
  __real_close(locks);
  const std::string file = ":" + std::to_string(inode) + " ";
  std::size_t line_start = 0;
  while (line_start < text.size()) {
    std::size_t line_end = text.find('\n', line_start);
    if (line_end == std::string::npos) line_end = text.size();
    const std::string line = text.substr(line_start, line_end - line_start);
    if (line.find(" BREAKING ") != std::string::npos && line.find(file) != std::string::npos) {
      return true;
    }
    line_start = line_end + 1;
  }
  return false;
}

// stop-with-writer: reads after the writer's start wait until it has written, 10 s in all: a
// program that never lets it in fails on its count and on the writer's wait, not by hanging.
std::atomic<int> g_waited_for_writing_ms{0};

void AwaitWriting() {
  while (!g_writer->done.load() && g_waited_for_writing_ms.load() < 10000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++g_waited_for_writing_ms;
  }
}

// Each read after the writer's start goes on once the writer has written, or once the program's
// lease holds it, and then slowly: readers that go on reading keep it waiting long. A program
// that never lets the writer in fails on its count, not by hanging.
void AwaitWriter(int fd) {
  if (!g_writer_started.load()) return;
  if (Fault("stop-with-writer")) {
    AwaitWriting();
    return;
  }
  struct stat status;
  if (fstat(fd, &status) != 0) std::abort();
  for (int waited = 0; waited < 2000; ++waited) {
    if (g_writer->done.load()) return;
    if (LeaseBreaking(status.st_ino)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// grow-on-full-window: the readers asleep on a condition, and how many there are besides the
// one that holds the first chunk.
std::atomic<int> g_asleep{0};

int OtherReaders() {
  const char* processors = std::getenv("QUINTREL_TEST_PROCESSORS");
  return processors != nullptr ? static_cast<int>(std::strtol(processors, nullptr, 10)) - 1 : 0;
}

void AwaitOtherReadersAsleep() {
  for (int waited = 0; waited < 2000 && g_asleep.load() < OtherReaders(); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// reads-after-ctrl-z-at: the moments that order the readers.
std::atomic<bool> g_later_chunk_begun{false};
std::atomic<bool> g_ctrl_z_brought{false};
thread_local bool t_waited_after_ctrl_z = false;

// The read that covers the text's end brings the byte 26, or fails.
template <class Read>
ssize_t ReadAroundTextEnd(off_t ctrl_z_at, bool fails, off_t at, size_t size, Read read) {
  const off_t chunk = ctrl_z_at / kSecondChunk * kSecondChunk;
  if (at >= chunk + kSecondChunk) {
    g_later_chunk_begun = true;
    AwaitMoment(g_ctrl_z_brought);
  } else if (at == chunk - kBlock) {
    AwaitMoment(g_ctrl_z_brought);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  const bool covers = Covers(at, size, ctrl_z_at);
  const ssize_t count = covers && fails ? -1 : read();
  if (covers) {
    AwaitMoment(g_later_chunk_begun);
    g_ctrl_z_brought = true;
    if (fails) errno = EIO;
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

// The name of the file that a descriptor has open, without its folder.
std::string NameOfOpenFile(int fd) {
  char path[4096];
  const ssize_t length =
      readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string full(path, static_cast<std::size_t>(length));
  return full.substr(full.rfind('/') + 1);
}

// first-done-last: whether last.txt has been closed.
std::atomic<bool> g_last_closed{false};

void HoldFirstUntilLastClosed(int fd) {
  if (NameOfOpenFile(fd) != "first.txt") return;
  AwaitMoment(g_last_closed);
  if (!g_last_closed.load()) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Tell("first.txt read after last.txt closed\n");
}

// later-held: the moments that the checks of first.txt and later.txt wait for.
std::atomic<bool> g_first_read_begun{false};
std::atomic<bool> g_other_read_begun{false};
std::atomic<bool> g_first_told{false};

template <class Moment>
bool AwaitFor(int milliseconds, Moment moment) {
  for (int waited = 0; waited < milliseconds && !moment(); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return moment();
}

void HoldFirstOrLater(int fd) {
  const std::string name = NameOfOpenFile(fd);
  if (name == "first.txt") {
    g_first_read_begun = true;
    AwaitFor(10000, [] { return g_other_read_begun.load() || g_asleep.load() > 0; });
    return;
  }
  g_other_read_begun = true;
  if (!AwaitFor(10000, [] { return g_first_told.load(); })) {
    Tell(name + "'s check held first.txt's line\n");
  }
}

// helper-short-of-memory-after-a-check: whether this thread has met the shortage.
thread_local bool t_short_of_memory = false;

bool OnMainThread() {
  return gettid() == getpid();
}

// read-short-of-memory-once: whether the file has been closed once.
std::atomic<bool> g_memory_shortage_over{false};

bool FaultsSpare(int fd) {
  const char* only = std::getenv("QUINTREL_TEST_FAULT_FILE");
  return only != nullptr && NameOfOpenFile(fd) != only;
}

// Each once for the process, whether read() or pread() makes the read: a template's static
// would be once for each.
std::once_flag g_slowed_start;
std::once_flag g_writer_started_on_full_window;
std::once_flag g_writer_started_after_a_read;
std::atomic<int> g_reads_at_start{0};

template <class Read>
ssize_t ReadWithFault(int fd, off_t at, bool positioned, size_t size, Read read) {
  if (Fault("first-done-last")) HoldFirstUntilLastClosed(fd);
  if (Fault("later-held")) HoldFirstOrLater(fd);
  if (FaultsSpare(fd)) return read();
  if (Fault("read-short-of-memory") ||
      (Fault("read-short-of-memory-once") && !g_memory_shortage_over.load())) {
    errno = ENOMEM;
    return -1;
  }
  if (Covers(at, size, FaultOffset("read-error-at:"))) {
    errno = EIO;
    return -1;
  }
  if (const off_t ctrl_z_at = FaultOffset("reads-after-ctrl-z-at:"); ctrl_z_at >= 0) {
    return ReadAroundTextEnd(ctrl_z_at, false, at, size, read);
  }
  if (const off_t error_at = FaultOffset("reads-after-error-at:"); error_at >= 0) {
    return ReadAroundTextEnd(error_at, true, at, size, read);
  }
  if (Fault("slow-start") && at == 0) {
    std::call_once(g_slowed_start,
                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
  }
  const off_t new_size = FaultOffset("shrink-late-to:");
  const bool swap =
      Fault("swap-late") || Fault("swap-late-nonblocking") || Fault("stop-with-writer");
  if (new_size >= 0 || swap) {
    const Opening opening = Fault("swap-late-nonblocking") ? Opening::kNonblocking
                            : Fault("stop-with-writer")    ? Opening::kOnceStopped
                                                           : Opening::kWaiting;
    if (positioned || OtherReaders() == 0) {
      ChangeLate(at,
                 [&] { StartWriter(fd, swap ? Change::kSwap : Change::kCut, new_size, opening); });
    }
    AwaitWriter(fd);
    const ssize_t count = read();
    if (at >= kSecondChunk) g_later_chunk_read = true;
    return count;
  }
  if (Fault("grow-on-full-window") && at == 0) {
    std::call_once(g_writer_started_on_full_window, [&] {
      AwaitOtherReadersAsleep();
      StartWriter(fd, Change::kAppendTwoTabs);
    });
    AwaitWriter(fd);
    return read();
  }
  const bool grow = Fault("grow");
  const bool truncating = Fault("truncate-on-open") || Fault("truncate-on-open-same-change-time");
  if (!grow && !Fault("shrink") && !truncating) return read();
  AwaitWriter(fd);
  const ssize_t count = read();
  if (grow || at == 0) {
    std::call_once(g_writer_started_after_a_read, [&] {
      if (grow) {
        StartWriter(fd, Change::kAppendTwoTabs);
      } else {
        StartWriter(fd, truncating ? Change::kNone : Change::kCut, 0,
                    truncating ? Opening::kTruncating : Opening::kWaiting);
      }
    });
  }
  return count;
}

// A second read at the file's start is a count that starts again.
template <class Read>
ssize_t ReadTellingRestart(int fd, off_t at, bool positioned, size_t size, Read read) {
  if (at == 0 && ++g_reads_at_start == 2 && Telling()) Tell("counted again from the start\n");
  return ReadWithFault(fd, at, positioned, size, read);
}

}  // namespace

extern "C" {

int __wrap_stat(const char* path, struct stat* status) {
  if (const off_t error = FaultOffset("stat-fails-with:"); error > 0) {
    errno = static_cast<int>(error);
    return -1;
  }
  const int result = __real_stat(path, status);
  if (result == 0 && Fault("vanish")) unlink(path);
  return result;
}

int __wrap_fstat(int fd, struct stat* status) {
  const int result = __real_fstat(fd, status);
  if (result == 0 && fd > STDERR_FILENO && S_ISREG(status->st_mode) && ReportedSize() >= 0) {
    status->st_size = ReportedSize();
  }
  if (result != 0 || fd <= STDERR_FILENO || !Fault("truncate-on-open-same-change-time")) {
    return result;
  }
  static std::mutex mutex;
  static ino_t inode = 0;
  static timespec first_change;
  std::lock_guard<std::mutex> hold(mutex);
  if (inode == 0) {
    inode = status->st_ino;
    first_change = status->st_ctim;
  }
  if (status->st_ino == inode) status->st_ctim = first_change;
  return result;
}

int __wrap_fstatfs(int fd, struct statfs* status) {
  const int result = __real_fstatfs(fd, status);
  if (result == 0 && (Fault("foreign-file-system") || FaultOffset("reported-size-on-nfs:") >= 0)) {
    status->f_type = 0x6969;  // NFS
  }
  if (result == 0 && Fault("fstatfs-fails")) {
    errno = EIO;
    return -1;
  }
  return result;
}

// Descriptors 0 to 2 are the standard ones; the file being counted is above them.
ssize_t __wrap_read(int fd, void* buffer, size_t size) {
  if (fd == STDIN_FILENO && Fault("nonblocking-input")) return ReadNonBlockingInput(buffer, size);
  if (fd <= STDERR_FILENO) return __real_read(fd, buffer, size);
  size = SizeOfPiece(size);
  return ReadTellingRestart(fd, lseek(fd, 0, SEEK_CUR), false, size,
                            [&] { return __real_read(fd, buffer, size); });
}

ssize_t __wrap_pread(int fd, void* buffer, size_t size, off_t offset) {
  if (fd <= STDERR_FILENO) return __real_pread(fd, buffer, size, offset);
  size = SizeOfPiece(size);
  return ReadTellingRestart(fd, offset, true, size,
                            [&] { return __real_pread(fd, buffer, size, offset); });
}

ssize_t __wrap_write(int fd, const void* data, size_t size) {
  if (fd == STDOUT_FILENO && Fault("write-takes-nothing")) return 0;
  const ssize_t written = __real_write(fd, data, size);
  // Looked for in place: a copy could fail under a test's memory limit, as no write of the
  // program's does.
  if (fd == STDOUT_FILENO && written > 0 &&
      std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(written))
              .find("first.txt") != std::string_view::npos) {
    g_first_told = true;
  }
  if (fd == STDOUT_FILENO && Telling()) {
    Tell("standard output written: " + std::to_string(written) + " bytes\n");
  }
  return written;
}

int __wrap_close(int fd) {
  const bool last = Fault("first-done-last") && NameOfOpenFile(fd) == "last.txt";
  if (Fault("read-short-of-memory-once") && fd > STDERR_FILENO && !FaultsSpare(fd)) {
    g_memory_shortage_over = true;
  }
  const int result = __real_close(fd);
  if (last) g_last_closed = true;
  if (fd > STDERR_FILENO && Fault("helper-short-of-memory-after-a-check") && !OnMainThread()) {
    t_short_of_memory = true;
  }
  if (result != 0 || fd <= STDERR_FILENO || !Fault("close-fails")) return result;
  errno = EIO;
  return -1;
}

// Every fcntl() the program makes takes an int, or nothing that it reads.
// stop-while-taking-lease: whether the lease was granted, and whether it was let go before.
std::atomic<bool> g_lease_granted{false};
std::atomic<bool> g_lease_let_go{false};

std::atomic<bool> g_stop_pending{false};
std::atomic<bool> g_lease_call_returned{false};

// The stop is made pending on this thread first, so that the asking thread knows it is sent:
// its handler runs as the signal is unblocked.
void* SendStopToSelf(void*) {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  pthread_kill(pthread_self(), SIGTSTP);
  g_stop_pending = true;
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  // Alive until the asking thread's call has returned: ThreadSanitizer runs a handler only at
  // the thread's next call into its runtime, and never on a thread that is ending.
  AwaitFor(10000, [] { return g_lease_call_returned.load(); });
  return nullptr;
}

// A stop that another thread takes while this one's F_SETLEASE is under way: this thread makes
// the call once the stop is sent and its handler has let go of the lease, or 2 s after it was
// sent, as the kernel may grant it between the handler's let-go and the stop. The writer opens once
// while the program is stopped, and continues it.
int TakeLeaseWhileStopped(int fd, int command, int argument) {
  StartWriter(fd, Change::kNone, 0, Opening::kNonblockingOnceStopped);
  pthread_t stopper;
  if (__real_pthread_create(&stopper, nullptr, SendStopToSelf, nullptr) != 0) std::abort();
  pthread_detach(stopper);  // its handler may wait for this call to return
  AwaitFor(10000, [] { return g_stop_pending.load(); });
  AwaitFor(2000, [] { return g_lease_let_go.load(); });
  const int result = __real_fcntl(fd, command, argument);
  g_lease_granted = result == 0;
  g_lease_call_returned = true;
  return result;
}

int __wrap_fcntl(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  const int argument = va_arg(arguments, int);
  va_end(arguments);
  if (Fault("no-second-handle") && command == F_DUPFD_CLOEXEC && fd > STDERR_FILENO) {
    errno = EMFILE;
    return -1;
  }
  if (Fault("lease-ended-by-kernel") && command == F_GETLEASE) return F_UNLCK;
  if (Fault("stop-while-taking-lease") && command == F_SETLEASE) {
    static std::atomic<bool> stop_sent{false};
    if (argument == F_RDLCK && !stop_sent.exchange(true)) {
      return TakeLeaseWhileStopped(fd, command, argument);
    }
    if (argument == F_UNLCK && !g_lease_granted.load() && !g_lease_let_go.exchange(true)) {
      Tell("lease let go before it was taken\n");
    }
  }
  if (Fault("writer-at-let-go") && command == F_SETLEASE && argument == F_UNLCK) {
    StartWriter(fd, Change::kNone, 0, Opening::kNonblockingOnce);
    AwaitWriting();
  }
  return __real_fcntl(fd, command, argument);
}

int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*),
                          void* argument) {
  static std::atomic<int> starts{0};
  if (Fault("no-thread") || (Fault("second-thread-fails") && ++starts == 2)) return EAGAIN;
  const int result = __real_pthread_create(thread, attributes, run, argument);
  if (result == 0 && Telling()) Tell("thread started\n");
  if (result == 0 && Fault("later-held")) {
    static std::once_flag first_helper;
    std::call_once(first_helper, [] { AwaitFor(2000, [] { return g_first_read_begun.load(); }); });
  }
  return result;
}

int __wrap_pthread_join(pthread_t thread, void** result) {
  if (Telling()) Tell("thread joined\n");
  return __real_pthread_join(thread, result);
}

int __wrap_pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) {
  ++g_asleep;
  const int result = __real_pthread_cond_wait(condition, mutex);
  --g_asleep;
  return result;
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

// helper-short-of-memory-after-a-check refuses a thread that has met the shortage.
bool AllocationRefused(std::size_t) {
  return t_short_of_memory;
}
