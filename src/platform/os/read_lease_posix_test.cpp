// The read lease on the real kernel: what it refuses, what breaks it, and what it leaves behind.
#include "platform/os/read_lease.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "lease_probe.h"
#include "temp_dir.h"

namespace {

std::atomic<int> g_signals_seen{0};
void CountSignal(int) {
  ++g_signals_seen;
}

// The test's own action for the break signal, which the lease must leave as it found it.
class OwnBreakAction {
 public:
  OwnBreakAction() {
    struct sigaction own = {};
    own.sa_handler = CountSignal;
    sigemptyset(&own.sa_mask);
    sigaction(SIGIO, &own, &before_);
    g_signals_seen = 0;
  }
  ~OwnBreakAction() { sigaction(SIGIO, &before_, nullptr); }
  OwnBreakAction(const OwnBreakAction&) = delete;
  OwnBreakAction& operator=(const OwnBreakAction&) = delete;
  static bool InPlace() {
    struct sigaction now;
    sigaction(SIGIO, nullptr, &now);
    return now.sa_handler == CountSignal;
  }

 private:
  struct sigaction before_;
};

// Where the kernel grants a lease on a file system whose every write passes through it, the
// program takes one too: a list that lost such a file system would make every lease test skip
// there, and still pass.
TEST(ReadLeaseFileSystems, TheProgramTakesALeaseWhereTheKernelGrantsOneOnALocalFileSystem) {
  const unsigned long local[] = {TMPFS_MAGIC, EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC};
  int checked = 0;
  for (const char* folder : {"/dev/shm", "/tmp", "/var/tmp"}) {
    struct statfs status = {};
    if (statfs(folder, &status) != 0 ||
        std::find(std::begin(local), std::end(local), static_cast<unsigned long>(status.f_type)) ==
            std::end(local)) {
      continue;
    }
    const TempDir probe(folder);
    const int fd = open(probe.WriteFile("probe", "x").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const bool granted = fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    if (granted) static_cast<void>(fcntl(fd, F_SETLEASE, F_UNLCK));
    close(fd);
    if (!granted) continue;
    EXPECT_EQ(WhyNoLeaseIn(folder), "");
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no folder here on tmpfs, ext4, XFS or Btrfs takes a lease";
}

class ReadLeasePosix : public ::testing::Test {
 protected:
  ReadLeasePosix() : path_(dir_.WriteFile("file.txt", "\t")), fd_(open(path_.c_str(), O_RDONLY)) {}
  ~ReadLeasePosix() override { close(fd_); }

  void SetUp() override {
    if (const std::string why_not = WhyNoLeaseIn(dir_.path()); !why_not.empty()) {
      GTEST_SKIP() << why_not;
    }
  }

  // Waits, 5 s at most, for a break to reach the lease.
  static void AwaitBreak(const os::ReadLease& lease) {
    for (int waited = 0; waited < 5000 && lease.Holds(); ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // A writer that opens without waiting is turned away at once, and breaks the lease.
  void TurnAWriterAway(const os::ReadLease& lease) const {
    const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_LT(writer, 0) << "the writer got in under the lease";
    EXPECT_EQ(errno, EAGAIN);
    AwaitBreak(lease);
  }

  TempDir dir_;
  std::string path_;
  int fd_;
  OwnBreakAction own_action_;
};

TEST_F(ReadLeasePosix, HoldsUntilLetGoAndPutsBackTheActionBefore) {
  os::ReadLease lease;
  ASSERT_TRUE(lease.Take(fd_));
  EXPECT_FALSE(OwnBreakAction::InPlace()) << "a break would not be seen";
  EXPECT_TRUE(lease.Holds());
  EXPECT_TRUE(lease.Release());
  EXPECT_TRUE(OwnBreakAction::InPlace());
  // Nothing is left to break: a writer is not held, and no signal comes.
  const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
  EXPECT_GE(writer, 0) << "the lease outlived its release";
  close(writer);
  EXPECT_EQ(g_signals_seen, 0);
}

TEST_F(ReadLeasePosix, IsRefusedWhileAnyoneMayWrite) {
  const int writer = open(path_.c_str(), O_WRONLY);
  os::ReadLease lease;
  EXPECT_FALSE(lease.Take(fd_));
  EXPECT_TRUE(OwnBreakAction::InPlace());
  close(writer);
}

// A writer's open breaks the lease and waits; once let go, the writer goes on, and the lease
// tells that it did not hold.
TEST_F(ReadLeasePosix, AWriterBreaksItAndWaitsUntilItIsLetGo) {
  os::ReadLease lease;
  ASSERT_TRUE(lease.Take(fd_));
  const pid_t writer = fork();
  if (writer == 0) {
    const int fd = open(path_.c_str(), O_WRONLY);
    _exit(fd >= 0 && write(fd, "x", 1) == 1 ? 0 : 1);
  }
  AwaitBreak(lease);
  EXPECT_FALSE(lease.Holds());
  EXPECT_EQ(waitpid(writer, nullptr, WNOHANG), 0) << "the writer got in under the lease";
  EXPECT_FALSE(lease.Release());
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer was refused";
  EXPECT_TRUE(OwnBreakAction::InPlace());
  EXPECT_EQ(g_signals_seen, 0) << "the break reached the action before";
}

// One lease in a process at a time: a second one would share the first one's break.
TEST_F(ReadLeasePosix, ASecondLeaseIsRefusedWhileOneIsHeld) {
  const std::string other_path = dir_.WriteFile("other.txt", "\t");
  const int other = open(other_path.c_str(), O_RDONLY);
  os::ReadLease first;
  ASSERT_TRUE(first.Take(fd_));
  os::ReadLease second;
  EXPECT_FALSE(second.Take(other));
  EXPECT_TRUE(first.Release());
  EXPECT_TRUE(second.Take(other)) << "refused after the first was let go";
  EXPECT_TRUE(second.Release());
  close(other);
}

// A lease taken after a broken one holds: the break was of the other.
TEST_F(ReadLeasePosix, ALeaseTakenAfterABrokenOneHolds) {
  {
    os::ReadLease broken;
    ASSERT_TRUE(broken.Take(fd_));
    TurnAWriterAway(broken);
    EXPECT_FALSE(broken.Holds());
    EXPECT_FALSE(broken.Release());
  }
  const std::string next_path = dir_.WriteFile("next.txt", "\t");
  const int next = open(next_path.c_str(), O_RDONLY);
  os::ReadLease lease;
  ASSERT_TRUE(lease.Take(next));
  EXPECT_TRUE(lease.Holds());
  EXPECT_TRUE(lease.Release());
  close(next);
}

// An open for reading that truncates breaks no read lease; the file's size and change time,
// taken with the lease, tell of it.
TEST_F(ReadLeasePosix, ATruncatingOpenForReadingIsSeen) {
  os::ReadLease lease;
  ASSERT_TRUE(lease.Take(fd_));
  const int truncating = open(path_.c_str(), O_RDONLY | O_TRUNC);
  ASSERT_GE(truncating, 0);
  close(truncating);
  EXPECT_TRUE(lease.Holds()) << "the kernel broke the lease after all";
  EXPECT_FALSE(lease.Release());
}

// A thread that blocked the break signal, as a program that reads its signals from a signalfd
// leaves it, still hears of a break while it holds the lease, and finds its mask as it left it.
TEST_F(ReadLeasePosix, TheBreakIsHeardWhereTheSignalWasBlocked) {
  sigset_t break_signal;
  sigset_t before;
  sigemptyset(&break_signal);
  sigaddset(&break_signal, SIGIO);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &break_signal, &before), 0);
  os::ReadLease lease;
  ASSERT_TRUE(lease.Take(fd_));
  TurnAWriterAway(lease);
  EXPECT_FALSE(lease.Holds()) << "the break went unheard";
  EXPECT_FALSE(lease.Release());
  sigset_t after;
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &before, &after), 0);
  EXPECT_EQ(sigismember(&after, SIGIO), 1) << "the mask was not put back";
}

// A break signal that reaches a thread only after the lease is let go (the thread had it
// blocked, or was not scheduled in time) is dropped, not met at the default action, which would
// end the process. In a child, where that action is the default.
TEST_F(ReadLeasePosix, ABreakSignalStillPendingAtTheReleaseEndsNothing) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    static_cast<void>(signal(SIGIO, SIG_DFL));
    sigset_t break_signal;
    sigemptyset(&break_signal);
    sigaddset(&break_signal, SIGIO);
    pthread_sigmask(SIG_BLOCK, &break_signal, nullptr);
    std::atomic<bool> released{false};
    std::thread late([&] {  // starts with the signal blocked, as this thread has it now
      while (!released.load()) std::this_thread::yield();
      pthread_sigmask(SIG_UNBLOCK, &break_signal, nullptr);
    });
    os::ReadLease lease;
    if (!lease.Take(fd_)) _exit(3);
    pthread_kill(late.native_handle(), SIGIO);
    static_cast<void>(lease.Release());
    released.store(true);
    late.join();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "no lease in the child";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// A stop at a terminal's asking lets the lease go before the process stops, and once it is
// continued the lease reads as broken, so that the count starts again in one pass. A stop the
// parent ignored (`trap '' TSTP`) stops nothing, and stays ignored after the release. Each in a
// child, whose stop the test sees and continues.
TEST_F(ReadLeasePosix, AStopLetsTheLeaseGoUnlessTheParentIgnoredIt) {
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "ignored" : "at its default");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A group of its own, whose parent is in another of the same session: a stop in an
      // orphaned group would be discarded.
      setpgid(0, 0);
      static_cast<void>(signal(SIGTSTP, ignored ? SIG_IGN : SIG_DFL));
      os::ReadLease lease;
      if (!lease.Take(fd_)) _exit(3);
      static_cast<void>(raise(SIGTSTP));
      const bool holds = lease.Holds();
      static_cast<void>(lease.Release());
      struct sigaction after;
      sigaction(SIGTSTP, nullptr, &after);
      if (holds != ignored) _exit(4);
      if (ignored && after.sa_handler != SIG_IGN) _exit(5);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    EXPECT_EQ(WIFSTOPPED(status), !ignored) << "stopped: " << WIFSTOPPED(status);
    if (WIFSTOPPED(status)) {
      kill(child, SIGCONT);
      ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "no lease in the child";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
        << " (4: the lease's state after the stop, 5: the ignored stop not put back)";
  }
}

}  // namespace
