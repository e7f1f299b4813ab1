#include "platform/tasks_in_order.h"

#include <atomic>
#include <chrono>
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

TasksInOrder::Outcome FinishInReverse(std::size_t index, bool, void* context) noexcept {
  Reversed& run = *static_cast<Reversed*>(context);
  // Index i waits until count - 1 - i tasks have finished: the last index finishes first.
  while (run.finished_count.load() < run.count - 1 - index) std::this_thread::yield();
  run.results[index] = static_cast<int>(index) * 10;
  run.finished[run.finished_count++] = index;
  return {};
}

TEST(TasksInOrder, HandsOutEachIndexInOrderHoweverTheTasksFinish) {
  for (unsigned helpers : {1u, 3u, 7u}) {
    SCOPED_TRACE(helpers);
    Reversed run;
    run.count = helpers;  // every task runs at once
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

TasksInOrder::Outcome FailAtThree(std::size_t index, bool, void* context) noexcept {
  if (index != 3) {
    static_cast<std::atomic<int>*>(context)->fetch_add(1);
    return {};
  }
  try {
    throw std::runtime_error("three");
  } catch (...) {
    return {std::current_exception(), false};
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

// Task 10 meets a shortage until it runs alone. Every task records whether it ran alone, how many
// ran beside it, and on which thread.
struct Shortage {
  std::thread::id waiting_thread = std::this_thread::get_id();
  std::atomic<int> running{0};
  std::vector<int> runs = std::vector<int>(50, 0);
  std::vector<bool> alone = std::vector<bool>(50, false);
  std::vector<int> beside_when_alone = std::vector<int>(50, 0);
  std::vector<bool> on_waiting_thread = std::vector<bool>(50, false);
};

TasksInOrder::Outcome ShortUntilAlone(std::size_t index, bool alone, void* context) noexcept {
  Shortage& run = *static_cast<Shortage*>(context);
  const int beside = run.running++;
  // Long enough that the helpers are still busy when task 10 asks.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ++run.runs[index];
  run.alone[index] = alone;
  if (alone) run.beside_when_alone[index] = beside;
  run.on_waiting_thread[index] = std::this_thread::get_id() == run.waiting_thread;
  --run.running;
  return {nullptr, index == 10 && !alone};
}

// A task that asks to run again alone gets it: the helpers end, and it and every task not yet
// begun run on the waiting thread with nothing beside them. The tasks before it are not run again.
TEST(TasksInOrder, ATaskThatMeetsAShortageRunsAgainAlone) {
  Shortage run;
  {
    TasksInOrder tasks(50, 3, ShortUntilAlone, &run);
    ASSERT_EQ(tasks.HelperCount(), 3u);
    for (std::size_t index = 0; index < 50; ++index) tasks.AwaitDone(index);
    EXPECT_EQ(tasks.HelperCount(), 0u);
  }
  for (std::size_t index = 0; index < 50; ++index) {
    SCOPED_TRACE(index);
    if (index == 10) {
      EXPECT_EQ(run.runs[index], 2);
    } else {
      EXPECT_EQ(run.runs[index], 1);
    }
    if (run.alone[index]) {
      EXPECT_TRUE(run.on_waiting_thread[index]);
      EXPECT_EQ(run.beside_when_alone[index], 0);
    }
  }
  EXPECT_TRUE(run.alone[10]);
  EXPECT_TRUE(run.alone[49]);
}

// Without helpers, every task is alone from the start, and a shortage is its answer.
TEST(TasksInOrder, WithoutHelpersEveryTaskRunsAloneOnce) {
  Shortage run;
  TasksInOrder tasks(50, 0, ShortUntilAlone, &run);
  for (std::size_t index = 0; index < 50; ++index) tasks.AwaitDone(index);
  EXPECT_EQ(run.runs, std::vector<int>(50, 1));
  EXPECT_EQ(run.alone, std::vector<bool>(50, true));
}

}  // namespace
}  // namespace platform
