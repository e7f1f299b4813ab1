#include "platform/tasks_in_order.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Each task holds until every task after it is done, so that they finish in reverse order.
struct Reversed {
  std::size_t count;
  std::vector<int> results;
  std::vector<std::size_t> finished;  // in the order the tasks finished
  std::atomic<std::size_t> finished_count{0};
};

std::exception_ptr FinishInReverse(std::size_t index, void* context) noexcept {
  Reversed& run = *static_cast<Reversed*>(context);
  // Index i waits until count - 1 - i tasks have finished: the last index finishes first.
  while (run.finished_count.load() < run.count - 1 - index) std::this_thread::yield();
  run.results[index] = static_cast<int>(index) * 10;
  run.finished[run.finished_count++] = index;
  return nullptr;
}

TEST(TasksInOrder, HandsOutEachIndexInOrderHoweverTheTasksFinish) {
  for (unsigned helpers : {1u, 3u, 7u}) {
    SCOPED_TRACE(helpers);
    Reversed run;
    run.count = helpers + 1;  // every task runs at once, the waiting thread's among them
    run.results.assign(run.count, -1);
    run.finished.assign(run.count, 0);
    TasksInOrder tasks(run.count, helpers, FinishInReverse, &run);
    ASSERT_EQ(tasks.HelperCount(), helpers);
    for (std::size_t index = 0; index < run.count; ++index) {
      tasks.AwaitDone(index);
      EXPECT_EQ(run.results[index], static_cast<int>(index) * 10);
    }
    EXPECT_EQ(run.finished.front(), run.count - 1);
    EXPECT_EQ(run.finished.back(), 0u);
  }
}

std::exception_ptr FailAtThree(std::size_t index, void* context) noexcept {
  if (index != 3) {
    static_cast<std::atomic<int>*>(context)->fetch_add(1);
    return nullptr;
  }
  try {
    throw std::runtime_error("three");
  } catch (...) {
    return std::current_exception();
  }
}

// An error that ends the run is raised when its index is reached, not before; the helpers are
// stopped and joined as the stack unwinds.
TEST(TasksInOrder, RaisesATasksErrorWhenItsIndexIsReached) {
  std::atomic<int> succeeded{0};
  std::size_t reached = 0;
  try {
    TasksInOrder tasks(100, 2, FailAtThree, &succeeded);
    for (; reached < 100; ++reached) tasks.AwaitDone(reached);
    FAIL() << "no error raised";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "three");
  }
  EXPECT_EQ(reached, 3u);
  EXPECT_GE(succeeded.load(), 3);
}

// With no helper at all, the waiting thread runs every task itself.
TEST(TasksInOrder, WithoutHelpersTheWaitingThreadRunsEveryTask) {
  std::atomic<int> succeeded{0};
  TasksInOrder tasks(3, 0, FailAtThree, &succeeded);
  for (std::size_t index = 0; index < 3; ++index) tasks.AwaitDone(index);
  EXPECT_EQ(succeeded.load(), 3);
  EXPECT_TRUE(tasks.IsDone(2));
}

}  // namespace
}  // namespace platform
