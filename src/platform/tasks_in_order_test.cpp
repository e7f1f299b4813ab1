#include "platform/tasks_in_order.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// What the tasks and the telling saw, for a test to check.
struct Record {
  explicit Record(std::size_t count) : results(count, -1), told_on(count), finished_on(count) {}
  std::vector<int> results;
  std::vector<std::size_t> told;  // the indexes in the order told
  std::vector<std::thread::id> told_on;
  std::vector<std::thread::id> finished_on;
  std::atomic<std::size_t> finished_count{0};
  int pauses = 0;
};

std::exception_ptr RecordTelling(std::size_t index, void* context) noexcept {
  Record& record = *static_cast<Record*>(context);
  if (index == TasksInOrder::kNoIndex) {
    ++record.pauses;
  } else {
    record.told.push_back(index);
    record.told_on[index] = std::this_thread::get_id();
  }
  return nullptr;
}

// Each task holds until every task after it is done, so that they finish in reverse order.
TasksInOrder::Outcome FinishInReverse(std::size_t index, bool, void* context) noexcept {
  Record& record = *static_cast<Record*>(context);
  const std::size_t count = record.results.size();
  while (record.finished_count.load() < count - 1 - index) std::this_thread::yield();
  record.results[index] = static_cast<int>(index) * 10;
  record.finished_on[index] = std::this_thread::get_id();
  ++record.finished_count;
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
    TasksInOrder tasks(helpers, helpers, FinishInReverse, RecordTelling, &record);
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
  }
}

// A task's error ends the run once every index before it is told; the indexes after it are not,
// and without helpers, where the order is certain, no task after it begins.
struct Failing {
  std::vector<std::size_t> told;
  std::atomic<std::size_t> begun{0};
};

TasksInOrder::Outcome FailAtThree(std::size_t index, bool, void* context) noexcept {
  ++static_cast<Failing*>(context)->begun;
  if (index != 3) return {};
  try {
    throw std::runtime_error("three");
  } catch (...) {
    return {std::current_exception(), false};
  }
}

std::exception_ptr NoteTold(std::size_t index, void* context) noexcept {
  if (index != TasksInOrder::kNoIndex) static_cast<Failing*>(context)->told.push_back(index);
  return nullptr;
}

TEST(TasksInOrder, ATasksErrorEndsTheRunOnceTheIndexesBeforeItAreTold) {
  for (unsigned helpers : {0u, 2u}) {
    SCOPED_TRACE(helpers);
    Failing failing;
    try {
      TasksInOrder tasks(100, helpers, FailAtThree, NoteTold, &failing);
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

TasksInOrder::Outcome FailAtThreeAndFive(std::size_t index, bool, void*) noexcept {
  if (index > 5) g_after_five_begun.store(true);
  if (index == 0) {
    while (!g_after_five_begun.load()) std::this_thread::yield();
  }
  if (index != 3 && index != 5) return {};
  try {
    throw std::runtime_error(index == 3 ? "three" : "five");
  } catch (...) {
    return {std::current_exception(), false};
  }
}

TEST(TasksInOrder, TheLowestFailingIndexEndsTheRun) {
  g_after_five_begun.store(false);
  Failing failing;
  try {
    TasksInOrder tasks(10, 2, FailAtThreeAndFive, NoteTold, &failing);
    ASSERT_EQ(tasks.HelperCount(), 2u);
    tasks.Run();
    FAIL() << "no error raised";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "three");
  }
  EXPECT_EQ(failing.told, (std::vector<std::size_t>{0, 1, 2}));
}

// An error of the telling, such as output that cannot be written, ends the run at once.
std::exception_ptr FailAtTellingTwo(std::size_t index, void* context) noexcept {
  if (index == TasksInOrder::kNoIndex) return nullptr;
  static_cast<Failing*>(context)->told.push_back(index);
  if (index != 2) return nullptr;
  try {
    throw std::runtime_error("output");
  } catch (...) {
    return std::current_exception();
  }
}

TEST(TasksInOrder, AnErrorOfTheTellingEndsTheRun) {
  Failing failing;
  TasksInOrder tasks(
      100, 2, [](std::size_t, bool, void*) noexcept -> TasksInOrder::Outcome { return {}; },
      FailAtTellingTwo, &failing);
  EXPECT_THROW(tasks.Run(), std::runtime_error);
  EXPECT_EQ(failing.told, (std::vector<std::size_t>{0, 1, 2}));
}

// Task 10 meets a shortage until it runs alone. Every task records whether it ran alone, how many
// ran beside it, and on which thread.
struct Shortage {
  std::thread::id calling_thread = std::this_thread::get_id();
  std::atomic<int> running{0};
  std::vector<int> runs = std::vector<int>(50, 0);
  // char, not bool: the threads write neighbouring places, which vector<bool> packs into one word
  std::vector<char> alone = std::vector<char>(50, 0);
  std::vector<int> beside_when_alone = std::vector<int>(50, 0);
  std::vector<char> on_calling_thread = std::vector<char>(50, 0);
  std::vector<std::size_t> told;
};

TasksInOrder::Outcome ShortUntilAlone(std::size_t index, bool alone, void* context) noexcept {
  Shortage& run = *static_cast<Shortage*>(context);
  const int beside = run.running++;
  // Long enough that the helpers are still busy when task 10 asks.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ++run.runs[index];
  run.alone[index] = static_cast<char>(alone);
  if (alone) run.beside_when_alone[index] = beside;
  run.on_calling_thread[index] =
      static_cast<char>(std::this_thread::get_id() == run.calling_thread);
  --run.running;
  return {nullptr, index == 10 && !alone};
}

std::exception_ptr NoteShortageTold(std::size_t index, void* context) noexcept {
  if (index != TasksInOrder::kNoIndex) static_cast<Shortage*>(context)->told.push_back(index);
  return nullptr;
}

// A task that asks to run again alone gets it: the helpers end, and it and every task not yet
// begun run on the calling thread with nothing beside them; before that, the helpers run every
// task. No other task runs twice, and every index is told once, in order.
TEST(TasksInOrder, ATaskThatMeetsAShortageRunsAgainAlone) {
  Shortage run;
  {
    TasksInOrder tasks(50, 3, ShortUntilAlone, NoteShortageTold, &run);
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
    }
  }
  EXPECT_TRUE(run.alone[10]);
  EXPECT_TRUE(run.alone[49]);
  EXPECT_EQ(run.told, in_order);
}

// Without helpers, every task is alone from the start, and a shortage is its answer.
TEST(TasksInOrder, WithoutHelpersEveryTaskRunsAloneOnce) {
  Shortage run;
  TasksInOrder tasks(50, 0, ShortUntilAlone, NoteShortageTold, &run);
  tasks.Run();
  EXPECT_EQ(run.runs, std::vector<int>(50, 1));
  EXPECT_EQ(run.alone, std::vector<char>(50, 1));
  EXPECT_EQ(run.on_calling_thread, std::vector<char>(50, 1));
}

// A source of a count unknown to the runner, taken index by index, which may fail or ask to be
// taken again alone at one index.
struct Source {
  Source(std::size_t count_of_source, std::size_t window_of_run)
      : count(count_of_source), window(window_of_run) {}
  std::size_t count;
  std::size_t window;
  std::size_t failing_at = TasksInOrder::kNoIndex;
  std::size_t short_at = TasksInOrder::kNoIndex;  // until taken alone
  std::atomic<std::size_t> told_count{0};
  std::atomic<std::size_t> most_ahead{0};  // taken and not yet told, at the most
  std::vector<int> takes = std::vector<int>(count + 1, 0);
  std::vector<char> taken_alone = std::vector<char>(count + 1, 0);
  std::vector<std::size_t> told;
};

TasksInOrder::Taken TakeFromSource(std::size_t index, bool alone, void* context) noexcept {
  Source& source = *static_cast<Source*>(context);
  ++source.takes[index];
  source.taken_alone[index] = static_cast<char>(alone);
  const std::size_t ahead = index + 1 - source.told_count.load();
  if (ahead > source.most_ahead.load()) source.most_ahead.store(ahead);
  if (index == source.short_at && !alone) return {false, {nullptr, true}};
  if (index == source.failing_at) {
    try {
      throw std::runtime_error("source");
    } catch (...) {
      return {false, {std::current_exception(), false}};
    }
  }
  return {index == source.count, {}};
}

std::exception_ptr TellSource(std::size_t index, void* context) noexcept {
  Source& source = *static_cast<Source*>(context);
  if (index == TasksInOrder::kNoIndex) return nullptr;
  source.told.push_back(index);
  ++source.told_count;
  return nullptr;
}

TasksInOrder::Outcome DoNothing(std::size_t, bool, void*) noexcept {
  return {};
}

// Indexes are taken only as far as the window reaches past the last one told, so that the
// caller's ring of places is enough and a source of any length is told as it is read; every
// index is taken once and told once, in order, and the end of the source ends the run.
TEST(TasksInOrder, ASourceIsTakenNoFurtherThanTheWindowPastTheTelling) {
  for (unsigned helpers : {0u, 1u, 3u}) {
    for (std::size_t window : {1u, 4u, 64u}) {
      SCOPED_TRACE(std::to_string(helpers) + " helpers, window " + std::to_string(window));
      Source source(500, window);
      TasksInOrder tasks(TakeFromSource, window, helpers, DoNothing, TellSource, &source);
      tasks.Run();
      ASSERT_EQ(source.told.size(), 500u);
      for (std::size_t index = 0; index < 500; ++index) ASSERT_EQ(source.told[index], index);
      EXPECT_EQ(source.takes, std::vector<int>(501, 1));
      EXPECT_LE(source.most_ahead.load(), window);
    }
  }
}

// A source that fails ends the run where it failed, once what was taken before is told; one that
// meets a shortage is taken again, alone, by the calling thread, and the run goes on.
TEST(TasksInOrder, ASourcesFailureEndsTheRunThereAndItsShortageIsTakenAgainAlone) {
  for (unsigned helpers : {0u, 2u}) {
    SCOPED_TRACE(helpers);
    Source failing(100, 8);
    failing.failing_at = 40;
    TasksInOrder failing_tasks(TakeFromSource, 8, helpers, DoNothing, TellSource, &failing);
    EXPECT_THROW(failing_tasks.Run(), std::runtime_error);
    EXPECT_EQ(failing.told.size(), 40u);
    EXPECT_EQ(failing.takes[41], 0);

    Source short_of(100, 8);
    short_of.short_at = 30;
    TasksInOrder tasks(TakeFromSource, 8, helpers, DoNothing, TellSource, &short_of);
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
