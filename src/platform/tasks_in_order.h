// Many independent tasks run side by side, each result told in the order the tasks were given.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>

#include "platform/os/lock.h"
#include "platform/os/thread.h"

namespace platform {

/// Runs a task for every index that a source gives, from 0 on, on helper threads (or, with none,
/// on the thread that calls Run, which otherwise only waits: a thread started beside a busy one
/// may share its processor for a while), and tells each index in order as soon as its task and
/// every one before it are done: the thread that finishes the last of them tells it, with the
/// later ones already done, one thread at a time, so that a known result never waits for a task
/// after it. When the teller has told what it found known, it pauses (output is written out
/// there), and goes on telling if more became known meanwhile, before it turns to other tasks.
/// Only the thread that calls Run waits on the others.
///
/// The source is taken from one thread at a time, without the runner's lock where a take may
/// wait, so that a slow source delays no telling; an index is taken only when fewer than window
/// indexes are taken and not yet told, so that the caller's storage for them is a ring of window
/// places (index modulo window), free again once its index is told.
///
/// A task reports into storage of the caller's own and raises nothing. It gives back an error
/// that ends the whole run (std::current_exception()), raised by Run once every index before it
/// is told; or it asks to be run again alone, when it met a shortage that the other tasks may
/// have made (descriptors, memory). The helpers then begin no other task and end, and every task
/// not yet done is run by the thread that called Run, alone, as the program would run it with no
/// helper at all. A take gives back the same, and may also end the source. An error from the
/// telling or the pause ends the run too.
class TasksInOrder {
 public:
  struct Outcome {
    std::exception_ptr failure;
    bool again_alone;
  };
  /// What taking the next index gave: an index to run, the end of the source, or as a task.
  struct Taken {
    bool ended;
    Outcome outcome;
  };
  static constexpr std::size_t kNoIndex = ~std::size_t{0};

  /// What a run asks of its caller: each call is made without the runner's lock, from whichever
  /// thread the run gives it to, and raises nothing.
  class Work {
   public:
    /// Fills the caller's place for index; taken again, for the same index, after asking to be.
    /// Work of a known count needs no source: every index below it is there to run.
    virtual Taken Take(std::size_t index, bool alone) noexcept;
    /// Whether a take may wait (for a pipe, a disk, a folder): only such a take is made without
    /// the runner's lock, at the cost of handing it over twice.
    virtual bool TakeMayWait() const noexcept { return true; }
    /// Runs the task of index on the run's thread worker, below max(HelperCount(), 1): no two
    /// tasks that run at once have the same, so that storage kept by worker needs no lock.
    /// alone: no other task runs, and no helper holds memory of its own.
    virtual Outcome Run(std::size_t index, unsigned worker, bool alone) noexcept = 0;
    /// Tells one index, or pauses the telling (index is then kNoIndex); gives back an error that
    /// ends the run, or null.
    virtual std::exception_ptr Tell(std::size_t index) noexcept = 0;

   protected:
    ~Work() = default;
  };

  /// The indexes that work.Take gives, within window places of the telling. Starts up to helpers
  /// threads; fewer, or none, when the system gives fewer.
  TasksInOrder(Work& work, std::size_t window, unsigned helpers);
  /// The indexes from 0 to count - 1, all of them at once.
  TasksInOrder(std::size_t count, unsigned helpers, Work& work);
  ~TasksInOrder();
  TasksInOrder(const TasksInOrder&) = delete;
  TasksInOrder& operator=(const TasksInOrder&) = delete;

  /// Returns once every index is told and the helpers have ended; raises the error that ended
  /// the run, if any. Called once.
  void Run();

  /// How many helper threads run.
  unsigned HelperCount() const { return helper_count_; }

 private:
  TasksInOrder(Work& work, std::size_t window, std::size_t count, unsigned helpers);
  static void RunHelper(void* self);
  /// With the lock held: takes and runs tasks until the source ends, the run has failed, or (for
  /// a helper) the helpers are to stop.
  void RunTasks(os::LockHolder& holder, unsigned worker, bool alone);
  /// With the lock held: takes the next index without it; whether it is to be run.
  bool TakeNext(os::LockHolder& holder, bool alone);
  /// With the lock held: runs the task of index without it, records its outcome, and tells what
  /// is now known.
  void RunTask(os::LockHolder& holder, std::size_t index, unsigned worker, bool alone);
  /// With the lock held: records that index is done, with its error if any.
  void RecordDone(std::size_t index, std::exception_ptr failure);
  /// With the lock held: tells every index whose task and those before it are done, unless
  /// another thread is telling, then pauses.
  void TellWhatIsKnown(os::LockHolder& holder);
  /// With the lock held: the first error of the run ends it.
  void Fail(std::exception_ptr error);
  /// With the lock held: wakes the threads that wait to take, if any.
  void WakeTakers();
  /// Stops the helpers and waits until they have ended, their threads' memory given back.
  void JoinHelpers();
  std::size_t PlaceOf(std::size_t index) const { return index % window_; }

  Work& work_;
  const std::size_t window_;

  os::Lock lock_;
  // What the calling thread awaits: every index told, the helpers stopped, or a failure.
  os::Condition all_told_;
  // What a thread that would take awaits: the source free, a place freed, or the run stopped.
  os::Condition may_take_;
  unsigned waiting_to_take_ = 0;
  std::unique_ptr<bool[]> done_;         // by place
  std::unique_ptr<bool[]> again_alone_;  // by place
  std::size_t count_;                    // known once the source has ended
  std::size_t next_to_begin_ = 0;
  std::size_t next_to_tell_ = 0;
  bool taking_ = false;
  bool telling_ = false;
  bool helpers_stop_ = false;
  std::size_t failed_index_ = kNoIndex;  // the first task, in index order, that gave back an error
  std::exception_ptr task_failure_;
  std::exception_ptr failure_;  // what ends the run, once met

  std::unique_ptr<os::ThreadHandle[]> helpers_;
  os::ThreadStart helper_start_;
  unsigned helper_count_ = 0;   // the calling thread's own
  unsigned helpers_begun_ = 0;  // each helper's worker number, in the order they begin
};

}  // namespace platform
