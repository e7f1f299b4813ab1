// Many independent tasks run side by side, their results taken in the order the tasks were given.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>

#include "platform/os/lock.h"
#include "platform/os/thread.h"

namespace platform {

/// Runs a task for every index from 0 to count - 1 on helper threads, and on the thread that
/// waits for a result. One thread waits: it asks for the indexes in order and gets each as soon
/// as its task is done, however the others finish. It runs no task but the one it waits for, so
/// that nothing it could already give waits for a later task.
///
/// A task reports into storage of the caller's own, one place per index, and raises nothing. It
/// gives back an error that ends the whole run (std::current_exception()), raised again on the
/// waiting thread when it reaches that index; or it asks to be run again alone, when it met a
/// shortage that the other tasks may have made (descriptors, memory). The helpers then begin no
/// other task and end, and every task not yet done is run by the waiting thread, alone, as the
/// program would run it with no helper at all. The object stops the helpers and waits for the
/// tasks they run before it goes, also while an error unwinds the stack.
class TasksInOrder {
 public:
  struct Outcome {
    std::exception_ptr failure;
    bool again_alone;
  };
  /// alone: no other task runs, and no helper holds memory of its own.
  using Task = Outcome (*)(std::size_t index, bool alone, void* context) noexcept;

  /// Starts up to helpers threads; fewer, or none, when the system gives fewer.
  TasksInOrder(std::size_t count, unsigned helpers, Task task, void* context);
  ~TasksInOrder();
  TasksInOrder(const TasksInOrder&) = delete;
  TasksInOrder& operator=(const TasksInOrder&) = delete;

  /// Whether the task of index is done, without waiting.
  bool IsDone(std::size_t index);

  /// Returns once the task of index is done, running it itself when no helper has begun it;
  /// raises the error that task gave back, if any. Called by one thread, for each index in order.
  void AwaitDone(std::size_t index);

  /// How many helper threads run.
  unsigned HelperCount() const { return helper_count_; }

 private:
  static void RunHelper(void* self);
  /// With the lock held: runs the task of index without the lock, and records its outcome.
  void RunTask(os::LockHolder& holder, std::size_t index, bool alone);
  /// Stops the helpers and waits until they have ended, their threads' memory given back.
  void JoinHelpers();

  const std::size_t count_;
  const Task task_;
  void* const context_;

  os::Lock lock_;
  os::Condition task_done_;
  std::unique_ptr<bool[]> done_;
  std::unique_ptr<bool[]> again_alone_;
  std::size_t next_to_begin_ = 0;
  std::size_t awaited_ = 0;
  bool helpers_stop_ = false;
  std::size_t failed_index_;
  std::exception_ptr failure_;

  std::unique_ptr<os::ThreadHandle[]> helpers_;
  os::ThreadStart helper_start_;
  unsigned helper_count_ = 0;
};

}  // namespace platform
