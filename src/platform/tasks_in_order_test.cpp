#include "platform/tasks_in_order.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// What the tasks and the telling saw, for a test to check. Each task holds until every task after
// it is done, so that they finish in reverse order.
struct Record final : TasksInOrder::Work {
  explicit Record(std::size_t count)
      : results(count, -1), told_on(count), finished_on(count), worker_of(count) {}
  TasksInOrder::Outcome Run(std::size_t index, unsigned worker, bool alone) noexcept override;
  std::exception_ptr Tell(std::size_t index) noexcept override;

  std::vector<int> results;
  std::vector<std::size_t> told;  // the indexes in the order told
  std::vector<std::thread::id> told_on;
  std::vector<std::thread::id> finished_on;
  std::vector<unsigned> worker_of;
  std::atomic<std::size_t> finished_count{0};
  int pauses = 0;
};

std::exception_ptr Record::Tell(std::size_t index) noexcept {
  if (index == TasksInOrder::kNoIndex) {
    ++pauses;
  } else {
    told.push_back(index);
    told_on[index] = std::this_thread::get_id();
  }
  return nullptr;
}

TasksInOrder::Outcome Record::Run(std::size_t index, unsigned worker, bool) noexcept {
  const std::size_t count = results.size();
  while (finished_count.load() < count - 1 - index) std::this_thread::yield();
  results[index] = static_cast<int>(index) * 10;
  finished_on[index] = std::this_thread::get_id();
  worker_of[index] = worker;
  ++finished_count;
  return {};
}

// The indexes are told in order however the tasks finish, each once, and none waits for a task
// after it: index 0 by the thread that finished it, the last, and each later one by the thread
// that finished it or by the one that told the index before and found it done (which of the
// two, the moment at which each thread takes the runner's lock decides).
TEST(TasksInOrder, TellsEachIndexInOrderByTheThreadThatFinishesTheLastBeforeIt) {
  for (unsigned helpers : {2u, 4u, 8u}) {
    SCOPED_TRACE(helpers);
    Record record(helpers);  // every task runs at once, one on each helper
    TasksInOrder tasks(helpers, helpers, record);
    ASSERT_EQ(tasks.HelperCount(), helpers);
    tasks.Run();
    std::vector<std::size_t> in_order;
    for (std::size_t index = 0; index < helpers; ++index) {
      in_order.push_back(index);
      EXPECT_EQ(record.results[index], static_cast<int>(index) * 10);
      if (index == 0) {
        EXPECT_EQ(record.told_on[0], record.finished_on[0]);
      } else {
        EXPECT_TRUE(record.told_on[index] == record.finished_on[index] ||
                    record.told_on[index] == record.told_on[index - 1])
            << index;
      }
    }
    EXPECT_EQ(record.told, in_order);
    EXPECT_GE(record.pauses, 1);
    // The tasks ran all at once: each on a worker of its own, numbered from 0.
    std::vector<unsigned> workers = record.worker_of;
    std::sort(workers.begin(), workers.end());
    std::vector<unsigned> each_once(helpers);
    std::iota(each_once.begin(), each_once.end(), 0u);
    EXPECT_EQ(workers, each_once);
  }
}

// A task's error ends the run once every index before it is told; the indexes after it are not,
// and without helpers, where the order is certain, no task after it begins.
struct Failing : TasksInOrder::Work {
  std::exception_ptr Tell(std::size_t index) noexcept override {
    if (index != TasksInOrder::kNoIndex) told.push_back(index);
    return nullptr;
  }
  std::vector<std::size_t> told;
  std::atomic<std::size_t> begun{0};
};

std::exception_ptr ErrorOf(const char* what) noexcept {
  try {
    throw std::runtime_error(what);
  } catch (...) {
    return std::current_exception();
  }
}

struct FailingAtThree final : Failing {
  TasksInOrder::Outcome Run(std::size_t index, unsigned, bool) noexcept override {
    ++begun;
    if (index != 3) return {};
    return {ErrorOf("three"), false};
  }
};

TEST(TasksInOrder, ATasksErrorEndsTheRunOnceTheIndexesBeforeItAreTold) {
  for (unsigned helpers : {0u, 2u}) {
    SCOPED_TRACE(helpers);
    FailingAtThree failing;
    try {
      TasksInOrder tasks(100, helpers, failing);
      tasks.Run();
      FAIL() << "no error raised";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "three");
    }
    EXPECT_EQ(failing.told, (std::vector<std::size_t>{0, 1, 2}));
    if (helpers == 0) {
      EXPECT_EQ(failing.begun.load(), 4u);
    }
  }
}

// Of two failing tasks, the lower index's error ends the run, though the higher one's is met
// last: task 0, which the telling waits for, holds until a task after 5 has begun, and with two
// helpers the other runs 1 to 5 in turn, each recorded before the next begins.
std::atomic<bool> g_after_five_begun{false};

struct FailingAtThreeAndFive final : Failing {
  TasksInOrder::Outcome Run(std::size_t index, unsigned, bool) noexcept override {
    if (index > 5) g_after_five_begun.store(true);
    if (index == 0) {
      while (!g_after_five_begun.load()) std::this_thread::yield();
    }
    if (index != 3 && index != 5) return {};
    return {ErrorOf(index == 3 ? "three" : "five"), false};
  }
};

TEST(TasksInOrder, TheLowestFailingIndexEndsTheRun) {
  g_after_five_begun.store(false);
  FailingAtThreeAndFive failing;
  try {
    TasksInOrder tasks(10, 2, failing);
    ASSERT_EQ(tasks.HelperCount(), 2u);
    tasks.Run();
    FAIL() << "no error raised";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "three");
  }
  EXPECT_EQ(failing.told, (std::vector<std::size_t>{0, 1, 2}));
}

// An error of the telling, such as output that cannot be written, ends the run at once.
struct FailingAtTellingTwo final : Failing {
  TasksInOrder::Outcome Run(std::size_t, unsigned, bool) noexcept override { return {}; }
  std::exception_ptr Tell(std::size_t index) noexcept override {
    if (index == TasksInOrder::kNoIndex) return nullptr;
    told.push_back(index);
    return index == 2 ? ErrorOf("output") : nullptr;
  }
};

TEST(TasksInOrder, AnErrorOfTheTellingEndsTheRun) {
  FailingAtTellingTwo failing;
  TasksInOrder tasks(100, 2, failing);
  EXPECT_THROW(tasks.Run(), std::runtime_error);
  EXPECT_EQ(failing.told, (std::vector<std::size_t>{0, 1, 2}));
}

// Task 10 meets a shortage until it runs alone. Every task records whether it ran alone, how many
// ran beside it, and on which thread.
struct Shortage final : TasksInOrder::Work {
  TasksInOrder::Outcome Run(std::size_t index, unsigned worker, bool alone) noexcept override;
  std::exception_ptr Tell(std::size_t index) noexcept override {
    if (index != TasksInOrder::kNoIndex) told.push_back(index);
    return nullptr;
  }
  std::thread::id calling_thread = std::this_thread::get_id();
  std::atomic<int> running{0};
  std::vector<int> runs = std::vector<int>(50, 0);
  // char, not bool: the threads write neighbouring places, which vector<bool> packs into one word
  std::vector<char> alone = std::vector<char>(50, 0);
  std::vector<int> beside_when_alone = std::vector<int>(50, 0);
  std::vector<char> on_calling_thread = std::vector<char>(50, 0);
  std::vector<unsigned> worker_of = std::vector<unsigned>(50, 99);
  std::vector<std::size_t> told;
};

TasksInOrder::Outcome Shortage::Run(std::size_t index, unsigned worker, bool is_alone) noexcept {
  const int beside = running++;
  // Long enough that the helpers are still busy when task 10 asks.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ++runs[index];
  alone[index] = static_cast<char>(is_alone);
  if (is_alone) beside_when_alone[index] = beside;
  on_calling_thread[index] = static_cast<char>(std::this_thread::get_id() == calling_thread);
  worker_of[index] = worker;
  --running;
  return {nullptr, index == 10 && !is_alone};
}

// A task that asks to run again alone gets it: the helpers end, and it and every task not yet
// begun run on the calling thread with nothing beside them; before that, the helpers run every
// task. No other task runs twice, and every index is told once, in order.
TEST(TasksInOrder, ATaskThatMeetsAShortageRunsAgainAlone) {
  Shortage run;
  {
    TasksInOrder tasks(50, 3, run);
    ASSERT_EQ(tasks.HelperCount(), 3u);
    tasks.Run();
    EXPECT_EQ(tasks.HelperCount(), 0u);
  }
  std::vector<std::size_t> in_order;
  for (std::size_t index = 0; index < 50; ++index) {
    SCOPED_TRACE(index);
    in_order.push_back(index);
    EXPECT_EQ(run.runs[index], index == 10 ? 2 : 1);
    EXPECT_EQ(run.on_calling_thread[index], run.alone[index]);
    if (run.alone[index]) {
      EXPECT_EQ(run.beside_when_alone[index], 0);
      EXPECT_EQ(run.worker_of[index], 0u);
    } else {
      EXPECT_LT(run.worker_of[index], 3u);
    }
  }
  EXPECT_TRUE(run.alone[10]);
  EXPECT_TRUE(run.alone[49]);
  EXPECT_EQ(run.told, in_order);
}

// Without helpers, every task is alone from the start, and a shortage is its answer.
TEST(TasksInOrder, WithoutHelpersEveryTaskRunsAloneOnce) {
  Shortage run;
  TasksInOrder tasks(50, 0, run);
  tasks.Run();
  EXPECT_EQ(run.runs, std::vector<int>(50, 1));
  EXPECT_EQ(run.alone, std::vector<char>(50, 1));
  EXPECT_EQ(run.on_calling_thread, std::vector<char>(50, 1));
  EXPECT_EQ(run.worker_of, std::vector<unsigned>(50, 0));
}

// A source of a count unknown to the runner, taken index by index, which may fail or ask to be
// taken again alone at one index. One whose take cannot wait is taken under the runner's lock,
// and keeps every promise of one that may.
struct Source final : TasksInOrder::Work {
  Source(std::size_t count_of_source, std::size_t window_of_run, bool take_may_wait = true)
      : count(count_of_source), window(window_of_run), may_wait(take_may_wait) {}
  TasksInOrder::Taken Take(std::size_t index, bool alone) noexcept override;
  bool TakeMayWait() const noexcept override { return may_wait; }
  TasksInOrder::Outcome Run(std::size_t, unsigned, bool) noexcept override { return {}; }
  std::exception_ptr Tell(std::size_t index) noexcept override {
    if (index == TasksInOrder::kNoIndex) return nullptr;
    told.push_back(index);
    ++told_count;
    return nullptr;
  }
  std::size_t count;
  std::size_t window;
  bool may_wait;
  std::size_t failing_at = TasksInOrder::kNoIndex;
  std::size_t short_at = TasksInOrder::kNoIndex;  // until taken alone
  std::atomic<std::size_t> told_count{0};
  std::atomic<std::size_t> most_ahead{0};  // taken and not yet told, at the most
  std::vector<int> takes = std::vector<int>(count + 1, 0);
  std::vector<char> taken_alone = std::vector<char>(count + 1, 0);
  std::vector<std::size_t> told;
};

TasksInOrder::Taken Source::Take(std::size_t index, bool alone) noexcept {
  ++takes[index];
  taken_alone[index] = static_cast<char>(alone);
  const std::size_t ahead = index + 1 - told_count.load();
  if (ahead > most_ahead.load()) most_ahead.store(ahead);
  if (index == short_at && !alone) return {false, {nullptr, true}};
  if (index == failing_at) return {false, {ErrorOf("source"), false}};
  return {index == count, {}};
}

// Indexes are taken only as far as the window reaches past the last one told, so that the
// caller's ring of places is enough and a source of any length is told as it is read; every
// index is taken once and told once, in order, and the end of the source ends the run.
TEST(TasksInOrder, ASourceIsTakenNoFurtherThanTheWindowPastTheTelling) {
  for (bool may_wait : {true, false}) {
    for (unsigned helpers : {0u, 1u, 3u}) {
      for (std::size_t window : {1u, 4u, 64u}) {
        SCOPED_TRACE(std::to_string(helpers) + " helpers, window " + std::to_string(window) +
                     (may_wait ? "" : ", taken under the lock"));
        Source source(500, window, may_wait);
        TasksInOrder tasks(source, window, helpers);
        tasks.Run();
        ASSERT_EQ(source.told.size(), 500u);
        for (std::size_t index = 0; index < 500; ++index) ASSERT_EQ(source.told[index], index);
        EXPECT_EQ(source.takes, std::vector<int>(501, 1));
        EXPECT_LE(source.most_ahead.load(), window);
      }
    }
  }
}

// A source that fails ends the run where it failed, once what was taken before is told; one that
// meets a shortage is taken again, alone, by the calling thread, and the run goes on.
TEST(TasksInOrder, ASourcesFailureEndsTheRunThereAndItsShortageIsTakenAgainAlone) {
  for (const auto& [helpers, may_wait] : {std::pair{0u, true}, {2u, true}, {2u, false}}) {
    SCOPED_TRACE(std::to_string(helpers) + (may_wait ? " helpers" : " helpers, under the lock"));
    Source failing(100, 8, may_wait);
    failing.failing_at = 40;
    TasksInOrder failing_tasks(failing, 8, helpers);
    EXPECT_THROW(failing_tasks.Run(), std::runtime_error);
    EXPECT_EQ(failing.told.size(), 40u);
    EXPECT_EQ(failing.takes[41], 0);

    Source short_of(100, 8, may_wait);
    short_of.short_at = 30;
    TasksInOrder tasks(short_of, 8, helpers);
    tasks.Run();
    ASSERT_EQ(short_of.told.size(), 100u);
    for (std::size_t index = 0; index < 100; ++index) ASSERT_EQ(short_of.told[index], index);
    EXPECT_EQ(short_of.takes[30], helpers == 0 ? 1 : 2);
    EXPECT_TRUE(short_of.taken_alone[30]);
    EXPECT_TRUE(short_of.taken_alone[100]);
  }
}

}  // namespace
}  // namespace platform
