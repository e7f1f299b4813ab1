// Many independent tasks run side by side, their results taken in the order the tasks were given.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>

#include "platform/os/lock.h"
#include "platform/os/thread.h"

namespace platform {

/// Runs a task for every index from 0 to count - 1: on helper threads, and on the thread that
/// waits for a result while nothing it waits for is done. The waiting thread asks for the
/// indexes in order and gets each as soon as its task is done, however the others finish.
///
/// A task reports into storage of the caller's own, one place per index, and raises nothing: it
/// returns an error that ends the whole run (std::current_exception()), or null, and the error
/// is raised again on the waiting thread when it reaches that index. The object stops the
/// helpers and waits for the tasks they run before it goes, also while such an error unwinds
/// the stack.
class TasksInOrder {
 public:
  using Task = std::exception_ptr (*)(std::size_t index, void* context) noexcept;

  /// Starts up to helpers threads; fewer, or none, when the system gives fewer.
  TasksInOrder(std::size_t count, unsigned helpers, Task task, void* context);
  ~TasksInOrder();
  TasksInOrder(const TasksInOrder&) = delete;
  TasksInOrder& operator=(const TasksInOrder&) = delete;

  /// Whether the task of index is done, without waiting.
  bool IsDone(std::size_t index);

  /// Returns once the task of index is done, running tasks not yet begun meanwhile; raises the
  /// error that task returned, if any.
  void AwaitDone(std::size_t index);

  /// How many helper threads run.
  unsigned HelperCount() const { return helper_count_; }

 private:
  static void RunHelper(void* self);
  /// With the lock held: takes the next task not yet begun, runs it without the lock, and marks
  /// it done. False when every task has begun, or the helpers are to stop.
  bool RunNextTask(os::LockHolder& holder);

  const std::size_t count_;
  const Task task_;
  void* const context_;

  os::Lock lock_;
  os::Condition task_done_;
  std::unique_ptr<bool[]> done_;
  std::size_t next_to_begin_ = 0;
  std::size_t awaited_ = 0;
  bool stopping_ = false;
  std::size_t failed_index_;
  std::exception_ptr failure_;

  std::unique_ptr<os::ThreadHandle[]> helpers_;
  os::ThreadStart helper_start_;
  unsigned helper_count_ = 0;
};

}  // namespace platform
