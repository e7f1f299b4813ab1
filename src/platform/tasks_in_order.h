// Many independent tasks run side by side, each result told in the order the tasks were given.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>

#include "platform/os/lock.h"
#include "platform/os/thread.h"

namespace platform {

/// Runs a task for every index from 0 to count - 1, on helper threads (or, with none, on the
/// thread that calls Run, which otherwise only waits: a thread started beside a busy one may
/// share its processor for a while), and tells each index in order as soon as its task and
/// every one before it are done: the thread that finishes the last of them tells it, one thread
/// at a time, so that a known result never waits for a task after it. When the teller has told
/// all it can, it pauses (output is written out there) before it goes on with other tasks. Only
/// the thread that calls Run waits on the others.
///
/// A task reports into storage of the caller's own, one place per index, and raises nothing. It
/// gives back an error that ends the whole run (std::current_exception()), raised by Run once
/// every index before it is told; or it asks to be run again alone, when it met a shortage that
/// the other tasks may have made (descriptors, memory). The helpers then begin no other task and
/// end, and every task not yet done is run by the thread that called Run, alone, as the program
/// would run it with no helper at all. An error from the telling or the pause ends the run too.
class TasksInOrder {
 public:
  struct Outcome {
    std::exception_ptr failure;
    bool again_alone;
  };
  /// alone: no other task runs, and no helper holds memory of its own.
  using Task = Outcome (*)(std::size_t index, bool alone, void* context) noexcept;
  /// Tells one index, or pauses the telling (index is then kNoIndex); gives back an error that
  /// ends the run, or null.
  using Tell = std::exception_ptr (*)(std::size_t index, void* context) noexcept;
  static constexpr std::size_t kNoIndex = ~std::size_t{0};

  /// Starts up to helpers threads; fewer, or none, when the system gives fewer.
  TasksInOrder(std::size_t count, unsigned helpers, Task task, Tell tell, void* context);
  ~TasksInOrder();
  TasksInOrder(const TasksInOrder&) = delete;
  TasksInOrder& operator=(const TasksInOrder&) = delete;

  /// Returns once every index is told and the helpers have ended; raises the error that ended
  /// the run, if any. Called once.
  void Run();

  /// How many helper threads run.
  unsigned HelperCount() const { return helper_count_; }

 private:
  static void RunHelper(void* self);
  /// With the lock held: begins tasks and runs them without the lock until none is left to
  /// begin, the run has failed, or (for a helper) the helpers are to stop.
  void RunTasks(os::LockHolder& holder, bool alone);
  /// With the lock held: runs the task of index without it, records its outcome, and tells what
  /// is now known.
  void RunTask(os::LockHolder& holder, std::size_t index, bool alone);
  /// With the lock held: tells every index whose task and those before it are done, unless
  /// another thread is telling, then pauses.
  void TellWhatIsKnown(os::LockHolder& holder);
  /// With the lock held: the first error of the run ends it.
  void Fail(std::exception_ptr error);
  /// Stops the helpers and waits until they have ended, their threads' memory given back.
  void JoinHelpers();

  const std::size_t count_;
  const Task task_;
  const Tell tell_;
  void* const context_;

  os::Lock lock_;
  os::Condition all_told_;
  std::unique_ptr<bool[]> done_;
  std::unique_ptr<bool[]> again_alone_;
  std::size_t next_to_begin_ = 0;
  std::size_t next_to_tell_ = 0;
  bool telling_ = false;
  bool helpers_stop_ = false;
  std::size_t failed_index_;  // the first task, in index order, that gave back an error
  std::exception_ptr task_failure_;
  std::exception_ptr failure_;  // what ends the run, once met

  std::unique_ptr<os::ThreadHandle[]> helpers_;
  os::ThreadStart helper_start_;
  unsigned helper_count_ = 0;  // the calling thread's own
};

}  // namespace platform
