// The read lease on the real kernel: what it refuses, what breaks it, and what it leaves behind.
#include "platform/os/read_lease.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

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

class ReadLeasePosix : public ::testing::Test {
 protected:
  ReadLeasePosix() : path_(dir_.WriteFile("file.txt", "\t")), fd_(open(path_.c_str(), O_RDONLY)) {}
  ~ReadLeasePosix() override { close(fd_); }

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
  for (int waited = 0; waited < 5000 && lease.Holds(); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(lease.Holds());
  EXPECT_EQ(waitpid(writer, nullptr, WNOHANG), 0) << "the writer got in under the lease";
  EXPECT_FALSE(lease.Release());
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer was refused";
  EXPECT_TRUE(OwnBreakAction::InPlace());
  EXPECT_EQ(g_signals_seen, 0) << "the break reached the action before";
}

}  // namespace
