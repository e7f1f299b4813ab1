#include "platform/tasks_in_order.h"

#include <algorithm>
#include <utility>

namespace platform {

TasksInOrder::TasksInOrder(Work& work, std::size_t window, unsigned helpers)
    : TasksInOrder(work, window, kNoIndex, helpers) {}

TasksInOrder::TasksInOrder(std::size_t count, unsigned helpers, Work& work)
    : TasksInOrder(work, count, count, helpers) {}

TasksInOrder::TasksInOrder(Work& work, std::size_t window, std::size_t count, unsigned helpers)
    : work_(work),
      window_(std::max<std::size_t>(window, 1)),
      done_(new bool[window_]()),
      again_alone_(new bool[window_]()),
      count_(count),
      helpers_(new os::ThreadHandle[helpers]),
      helper_start_{RunHelper, this} {
  while (helper_count_ < helpers && StartThread(&helper_start_, &helpers_[helper_count_])) {
    ++helper_count_;
  }
}

// Every index below the count is there to run: the runner stops at the count.
TasksInOrder::Taken TasksInOrder::Work::Take(std::size_t, bool) noexcept {
  return {false, {}};
}

// The helpers may be reading files the caller owns: none may outlive it.
TasksInOrder::~TasksInOrder() {
  JoinHelpers();
}

void TasksInOrder::JoinHelpers() {
  {
    os::LockHolder holder(lock_);
    helpers_stop_ = true;
    WakeTakers();
  }
  for (unsigned i = 0; i < helper_count_; ++i) os::JoinThread(helpers_[i]);
  helper_count_ = 0;
}

void TasksInOrder::RunHelper(void* self) {
  TasksInOrder& tasks = *static_cast<TasksInOrder*>(self);
  os::LockHolder holder(tasks.lock_);
  tasks.RunTasks(holder, tasks.helpers_begun_++, false);
}

void TasksInOrder::RunTasks(os::LockHolder& holder, unsigned worker, bool alone) {
  while (!failure_ && (alone || !helpers_stop_) && next_to_begin_ < count_) {
    // Alone, nothing is being taken and every task before is told: neither wait can happen.
    if (taking_ || next_to_begin_ - next_to_tell_ >= window_) {
      ++waiting_to_take_;
      may_take_.Wait(holder);
      --waiting_to_take_;
      continue;
    }
    const std::size_t index = next_to_begin_;
    if (TakeNext(holder, alone)) RunTask(holder, index, worker, alone);
  }
}

bool TasksInOrder::TakeNext(os::LockHolder& holder, bool alone) {
  const std::size_t index = next_to_begin_;
  done_[PlaceOf(index)] = false;
  again_alone_[PlaceOf(index)] = false;
  Taken taken;
  if (work_.TakeMayWait()) {
    taking_ = true;
    holder.lock().Release();
    taken = work_.Take(index, alone);
    holder.lock().Acquire();
    taking_ = false;
    WakeTakers();
  } else {
    taken = work_.Take(index, alone);
  }
  if (taken.outcome.again_alone && !alone) {
    helpers_stop_ = true;  // the calling thread takes it again
    all_told_.WakeAll();
    return false;
  }
  if (taken.outcome.failure) {
    // The run ends there, once what was taken before is told.
    count_ = index + 1;
    next_to_begin_ = count_;
    RecordDone(index, std::move(taken.outcome.failure));
    if (index == next_to_tell_) TellWhatIsKnown(holder);
    return false;
  }
  if (taken.ended) {
    count_ = index;
    if (next_to_tell_ == count_) all_told_.WakeAll();
    return false;
  }
  ++next_to_begin_;
  return true;
}

void TasksInOrder::RunTask(os::LockHolder& holder, std::size_t index, unsigned worker, bool alone) {
  holder.lock().Release();
  Outcome outcome = work_.Run(index, worker, alone);
  holder.lock().Acquire();
  if (outcome.again_alone && !alone) {
    again_alone_[PlaceOf(index)] = true;
    helpers_stop_ = true;
    all_told_.WakeAll();  // the calling thread runs it
    WakeTakers();
    return;
  }
  RecordDone(index, std::move(outcome.failure));
  if (index == next_to_tell_) TellWhatIsKnown(holder);
}

void TasksInOrder::RecordDone(std::size_t index, std::exception_ptr failure) {
  done_[PlaceOf(index)] = true;
  if (failure && index < failed_index_) {
    failed_index_ = index;
    task_failure_ = std::move(failure);
  }
}

void TasksInOrder::Fail(std::exception_ptr error) {
  if (!failure_) failure_ = std::move(error);
  all_told_.WakeAll();
  WakeTakers();
}

void TasksInOrder::WakeTakers() {
  if (waiting_to_take_ > 0) may_take_.WakeAll();
}

// What is known is told in one stretch without the lock, and written out at its end: a place
// stays its index's until next_to_tell_ passes it, as no index is taken into a place not yet told.
void TasksInOrder::TellWhatIsKnown(os::LockHolder& holder) {
  if (telling_ || failure_) return;
  telling_ = true;
  while (!failure_) {
    const std::size_t first = next_to_tell_;
    std::size_t end = first;
    while (end < next_to_begin_ && done_[PlaceOf(end)] && end != failed_index_) ++end;
    if (end == first) {
      if (first == failed_index_) Fail(task_failure_);
      break;
    }
    holder.lock().Release();
    std::size_t told = first;
    std::exception_ptr error;
    while (told < end && !error) error = work_.Tell(told++);
    // What was told is written out before this thread turns to other work, or waits.
    if (!error) error = work_.Tell(kNoIndex);
    holder.lock().Acquire();
    for (std::size_t index = first; index < told; ++index) done_[PlaceOf(index)] = false;
    next_to_tell_ = told;
    WakeTakers();  // their places are free
    if (next_to_tell_ == count_) all_told_.WakeAll();
    if (error) Fail(std::move(error));
  }
  telling_ = false;
}

// The tasks that a shortage sent back run here once the helpers have ended, and then those not
// yet taken. This thread runs tasks only when no helper does: as worker 0.
void TasksInOrder::Run() {
  constexpr unsigned kCallingWorker = 0;
  {
    os::LockHolder holder(lock_);
    if (helper_count_ == 0) RunTasks(holder, kCallingWorker, true);
    while (!failure_ && next_to_tell_ < count_ && !helpers_stop_) all_told_.Wait(holder);
  }
  JoinHelpers();
  os::LockHolder holder(lock_);
  for (std::size_t index = next_to_tell_; !failure_ && index < next_to_begin_; ++index) {
    if (again_alone_[PlaceOf(index)]) {
      again_alone_[PlaceOf(index)] = false;
      RunTask(holder, index, kCallingWorker, true);
    }
  }
  // Tasks that the helpers finished after the last one told here are told now.
  TellWhatIsKnown(holder);
  RunTasks(holder, kCallingWorker, true);
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace platform
