#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <iterator>

#include "platform/os/file_system_posix.h"
#include "platform/os/read_lease.h"

namespace os {
namespace {

// The kernel tells the holder of a lease that a writer waits with this signal, whose default
// action ends the process.
constexpr int kBreakSignal = SIGIO;

// The signals that stop a process at a terminal's or a shell's asking. A process stopped while
// it holds the lease would hold a writer for the kernel's whole break time: the lease is let go
// first. SIGSTOP cannot be caught.
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int kStopSignalCount = static_cast<int>(std::size(kStopSignals));

// Set by the signal handlers; the lease's owner and its readers read it. A lock-free atomic is
// safe in both.
std::atomic<bool> g_broken{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may store it");
// The leased descriptor, for the stop signals' handler to let go of; -1 while none is held.
std::atomic<int> g_leased_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may load it");
// The thread whose F_SETLEASE is under way, 0 when none is: a stop handler on another thread
// waits for that call to return, so that it lets go of a lease the call may be granting.
std::atomic<pid_t> g_taking_thread{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "a signal handler may load it");

// One lease in the process at a time, so that what follows is one per process too.
std::atomic<bool> g_taken{false};
struct LeaseState {
  struct stat file_at_take;
  sigset_t mask_before;
  struct sigaction break_action_before;
  bool stop_caught[kStopSignalCount];
};
LeaseState g_state;

void NoteBreak(int) {
  g_broken.store(true, std::memory_order_relaxed);
}

// Lets go of the lease, then stops as the signal would have: at its default action, which it
// meets once this handler returns and the signal is no longer blocked. After SIGCONT the lease
// reads as broken, and the count starts again in one pass.
void LetGoAndStop(int signal) {
  const int saved_errno = errno;
  g_broken.store(true, std::memory_order_relaxed);
  // The call does not block, and its thread is not the one stopping (that happens below).
  const pid_t taking = g_taking_thread.load();
  if (taking != 0 && taking != gettid()) {
    while (g_taking_thread.load() == taking) {
    }
  }
  static_cast<void>(fcntl(g_leased_fd.load(), F_SETLEASE, F_UNLCK));
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  static_cast<void>(sigaction(signal, &stop, nullptr));
  static_cast<void>(raise(signal));
  errno = saved_errno;
}

// Any change of size or of the kernel's change time says the file changed, as an open for
// reading that truncates does, without breaking a read lease.
bool Unchanged(int fd, const struct stat& before) {
  struct stat now;
  return fstat(fd, &now) == 0 && now.st_size == before.st_size &&
         now.st_ctim.tv_sec == before.st_ctim.tv_sec &&
         now.st_ctim.tv_nsec == before.st_ctim.tv_nsec;
}

void CatchStopSignals() {
  for (int i = 0; i < kStopSignalCount; ++i) {
    struct sigaction now;
    // Only a stop at its default action stops the process; one ignored or handled does not.
    g_state.stop_caught[i] = sigaction(kStopSignals[i], nullptr, &now) == 0 &&
                             now.sa_handler == SIG_DFL && (now.sa_flags & SA_SIGINFO) == 0;
    if (!g_state.stop_caught[i]) continue;
    struct sigaction let_go = {};
    let_go.sa_handler = LetGoAndStop;
    let_go.sa_flags = SA_RESTART;
    sigemptyset(&let_go.sa_mask);
    g_state.stop_caught[i] = sigaction(kStopSignals[i], &let_go, nullptr) == 0;
  }
}

void PutBackStopSignals() {
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  for (int i = 0; i < kStopSignalCount; ++i) {
    if (g_state.stop_caught[i]) static_cast<void>(sigaction(kStopSignals[i], &stop, nullptr));
  }
}

// Takes the break signal on this thread, and on the threads that it starts while the lease is
// held, even where the parent left it blocked (a program that reads its signals from a signalfd
// does): unseen, a break would hold the writer for the kernel's whole break time.
bool CatchBreakSignal() {
  struct sigaction on_break = {};
  on_break.sa_handler = NoteBreak;
  on_break.sa_flags = SA_RESTART;
  sigemptyset(&on_break.sa_mask);
  if (sigaction(kBreakSignal, &on_break, &g_state.break_action_before) != 0) return false;
  sigset_t break_signal;
  sigemptyset(&break_signal);
  sigaddset(&break_signal, kBreakSignal);
  if (pthread_sigmask(SIG_UNBLOCK, &break_signal, &g_state.mask_before) == 0) return true;
  static_cast<void>(sigaction(kBreakSignal, &g_state.break_action_before, nullptr));
  return false;
}

// A break signal can still be pending once the lease is let go, on a thread that had it blocked
// or was not scheduled in time. Ignoring the signal first drops it wherever it waits, so that an
// old default action, which ends the process, never meets it; then the mask and the old action
// come back.
void PutBackBreakSignal() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  static_cast<void>(sigaction(kBreakSignal, &ignore, nullptr));
  static_cast<void>(pthread_sigmask(SIG_SETMASK, &g_state.mask_before, nullptr));
  static_cast<void>(sigaction(kBreakSignal, &g_state.break_action_before, nullptr));
}

// What Take changed, in the reverse order, and the process free to take another lease.
void PutBack() {
  PutBackStopSignals();
  g_leased_fd.store(-1);
  PutBackBreakSignal();
  g_taken.store(false);
}

}  // namespace

ReadLease::~ReadLease() {
  if (taken_) static_cast<void>(Release());
}

bool ReadLease::Take(FileHandle file) {
  const int fd = static_cast<int>(file);
  if (taken_ || !OnFileSystemOfThisKernel(fd)) return false;
  if (g_taken.exchange(true)) return false;
  // A break signal left pending from before is taken here, before the flag is cleared; a stop
  // met from the moment its handler is in place sets it again.
  if (fstat(fd, &g_state.file_at_take) != 0 || !CatchBreakSignal()) {
    g_taken.store(false);
    return false;
  }
  g_broken.store(false);
  g_leased_fd.store(fd);
  g_taking_thread.store(gettid());
  CatchStopSignals();
  // Refused while anyone has the file open for writing or mapped writable (EAGAIN), for another
  // user's file (EACCES), or where leases are off: every refusal means one pass.
  const bool granted = fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
  g_taking_thread.store(0);
  if (!granted) {
    PutBack();
    return false;
  }
  // A stop met on this thread before the call let go of nothing: the lease is let go now, and
  // the count, finding it broken, is made in one pass.
  if (g_broken.load()) static_cast<void>(fcntl(fd, F_SETLEASE, F_UNLCK));
  file_ = file;
  taken_ = true;
  return true;
}

bool ReadLease::Holds() const {
  return !taken_ || !g_broken.load(std::memory_order_relaxed);
}

// While a break is under way, or after the kernel has ended the lease itself (its break time
// passed, say while the process was stopped by SIGSTOP), the lease reads as F_UNLCK.
bool ReadLease::Release() {
  if (!taken_) return false;
  const int fd = static_cast<int>(file_);
  const bool held =
      fcntl(fd, F_GETLEASE) == F_RDLCK && Holds() && Unchanged(fd, g_state.file_at_take);
  taken_ = false;
  static_cast<void>(fcntl(fd, F_SETLEASE, F_UNLCK));
  PutBack();
  return held;
}

}  // namespace os
