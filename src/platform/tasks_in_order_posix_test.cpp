// The runner's helpers as the program's own threads see them: the test binary's calls of
// pthread_join() and pthread_cond_wait() come here first (--wrap), so that a test knows when the
// helpers are joined and how many threads wait.
#include <pthread.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/tasks_in_order.h"

namespace {

std::atomic<bool> g_join_begun{false};
std::atomic<int> g_waiting{0};

}  // namespace

extern "C" {
int __real_pthread_join(pthread_t thread, void** result);

int __real_pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex);

int __wrap_pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) {
  ++g_waiting;
  const int result = __real_pthread_cond_wait(condition, mutex);
  --g_waiting;
  return result;
}

int __wrap_pthread_join(pthread_t thread, void** result) {
  g_join_begun = true;
  return __real_pthread_join(thread, result);
}
}

namespace platform {
namespace {

std::atomic<int> g_begun{0};

// Holds until the runner joins its helpers, which it does once it has told them to stop.
struct HoldUntilJoined final : TasksInOrder::Work {
  TasksInOrder::Outcome Run(std::size_t, unsigned, bool) noexcept override {
    ++g_begun;
    while (!g_join_begun.load()) std::this_thread::yield();
    return {};
  }
  std::exception_ptr Tell(std::size_t) noexcept override { return nullptr; }
};

// A runner that goes before it has run, as when its owner meets an error first: its helpers
// may be reading files the owner is about to close, so each ends with the task it holds and
// begins no other.
TEST(TasksInOrderPosix, TheHelpersOfARunnerThatGoesBeginNoOtherTask) {
  g_join_begun = false;
  g_begun = 0;
  {
    HoldUntilJoined work;
    TasksInOrder tasks(1000, 2, work);
    ASSERT_EQ(tasks.HelperCount(), 2u);
    while (g_begun.load() < 2) std::this_thread::yield();
  }
  EXPECT_EQ(g_begun.load(), 2);
}

// Task 0 holds until the source is taken past the window, or until the other helper and the
// calling thread both wait: the first happens only where the window is not kept, the second only
// where it is, so that either ends the hold and the test is certain both ways.
constexpr std::size_t kWindow = 4;
std::atomic<std::size_t> g_told{0};
std::atomic<bool> g_taken_past_window{false};

struct HoldTheFirstOfAHundred final : TasksInOrder::Work {
  TasksInOrder::Taken Take(std::size_t index, bool) noexcept override {
    if (index >= kWindow && g_told.load() == 0) g_taken_past_window = true;
    return {index == 100, {}};
  }
  TasksInOrder::Outcome Run(std::size_t index, unsigned, bool) noexcept override {
    if (index == 0) {
      while (!g_taken_past_window.load() && g_waiting.load() < 2) std::this_thread::yield();
    }
    return {};
  }
  std::exception_ptr Tell(std::size_t index) noexcept override {
    if (index != TasksInOrder::kNoIndex) ++g_told;
    return nullptr;
  }
};

TEST(TasksInOrderPosix, ASlowTaskHoldsTheSourceAtTheWindow) {
  g_told = 0;
  g_taken_past_window = false;
  HoldTheFirstOfAHundred work;
  TasksInOrder tasks(work, kWindow, 2);
  ASSERT_EQ(tasks.HelperCount(), 2u);
  tasks.Run();
  EXPECT_FALSE(g_taken_past_window.load());
  EXPECT_EQ(g_told.load(), 100u);
}

}  // namespace
}  // namespace platform
