// The runner's helpers as the program's own threads see them: the test binary's calls of
// pthread_join() come here first (--wrap), so that a test knows when the helpers are joined.
#include <pthread.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/tasks_in_order.h"

namespace {

std::atomic<bool> g_join_begun{false};

}  // namespace

extern "C" {
int __real_pthread_join(pthread_t thread, void** result);

int __wrap_pthread_join(pthread_t thread, void** result) {
  g_join_begun = true;
  return __real_pthread_join(thread, result);
}
}

namespace platform {
namespace {

std::atomic<int> g_begun{0};

// Holds until the runner joins its helpers, which it does once it has told them to stop.
TasksInOrder::Outcome HoldUntilJoined(std::size_t, bool, void*) noexcept {
  ++g_begun;
  while (!g_join_begun.load()) std::this_thread::yield();
  return {};
}

std::exception_ptr TellNothing(std::size_t, void*) noexcept {
  return nullptr;
}

// A runner that goes before it has run, as when its owner meets an error first: its helpers
// may be reading files the owner is about to close, so each ends with the task it holds and
// begins no other.
TEST(TasksInOrderPosix, TheHelpersOfARunnerThatGoesBeginNoOtherTask) {
  g_join_begun = false;
  g_begun = 0;
  {
    TasksInOrder tasks(1000, 2, HoldUntilJoined, TellNothing, nullptr);
    ASSERT_EQ(tasks.HelperCount(), 2u);
    while (g_begun.load() < 2) std::this_thread::yield();
  }
  EXPECT_EQ(g_begun.load(), 2);
}

}  // namespace
}  // namespace platform
