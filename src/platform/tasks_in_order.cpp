#include "platform/tasks_in_order.h"

namespace platform {

TasksInOrder::TasksInOrder(std::size_t count, unsigned helpers, Task task, Tell tell, void* context)
    : count_(count),
      task_(task),
      tell_(tell),
      context_(context),
      done_(new bool[count]()),
      again_alone_(new bool[count]()),
      failed_index_(count),
      helpers_(new os::ThreadHandle[helpers]),
      helper_start_{RunHelper, this} {
  while (helper_count_ < helpers && StartThread(&helper_start_, &helpers_[helper_count_])) {
    ++helper_count_;
  }
}

// The helpers may be reading files the caller owns: none may outlive it.
TasksInOrder::~TasksInOrder() {
  JoinHelpers();
}

void TasksInOrder::JoinHelpers() {
  {
    os::LockHolder holder(lock_);
    helpers_stop_ = true;
  }
  for (unsigned i = 0; i < helper_count_; ++i) os::JoinThread(helpers_[i]);
  helper_count_ = 0;
}

void TasksInOrder::RunHelper(void* self) {
  TasksInOrder& tasks = *static_cast<TasksInOrder*>(self);
  os::LockHolder holder(tasks.lock_);
  tasks.RunTasks(holder, false);
}

void TasksInOrder::RunTasks(os::LockHolder& holder, bool alone) {
  while (!failure_ && !helpers_stop_ && next_to_begin_ < count_) {
    RunTask(holder, next_to_begin_++, alone);
  }
}

void TasksInOrder::RunTask(os::LockHolder& holder, std::size_t index, bool alone) {
  holder.lock().Release();
  Outcome outcome = task_(index, alone, context_);
  holder.lock().Acquire();
  if (outcome.again_alone && !alone) {
    again_alone_[index] = true;
    helpers_stop_ = true;
    all_told_.WakeAll();  // the calling thread runs it
    return;
  }
  done_[index] = true;
  if (outcome.failure && index < failed_index_) {
    failed_index_ = index;
    task_failure_ = std::move(outcome.failure);
  }
  if (index == next_to_tell_) TellWhatIsKnown(holder);
}

void TasksInOrder::Fail(std::exception_ptr error) {
  if (!failure_) failure_ = std::move(error);
  all_told_.WakeAll();
}

void TasksInOrder::TellWhatIsKnown(os::LockHolder& holder) {
  if (telling_ || failure_) return;
  telling_ = true;
  for (;;) {
    while (next_to_tell_ < count_ && done_[next_to_tell_] && !failure_) {
      const std::size_t index = next_to_tell_;
      if (index == failed_index_) {
        Fail(task_failure_);
        break;
      }
      holder.lock().Release();
      std::exception_ptr error = tell_(index, context_);
      holder.lock().Acquire();
      if (error) Fail(std::move(error));
      ++next_to_tell_;
    }
    if (failure_) break;
    // What was told is written out before this thread turns to other work, or waits.
    holder.lock().Release();
    std::exception_ptr error = tell_(kNoIndex, context_);
    holder.lock().Acquire();
    if (error) Fail(std::move(error));
    if (failure_ || next_to_tell_ == count_ || !done_[next_to_tell_]) break;
  }
  telling_ = false;
  if (next_to_tell_ == count_) all_told_.WakeAll();
}

// The tasks that a shortage sent back, and those not begun when it was met, run here once the
// helpers have ended.
void TasksInOrder::Run() {
  {
    os::LockHolder holder(lock_);
    if (helper_count_ == 0) RunTasks(holder, true);
    while (!failure_ && next_to_tell_ < count_ && !helpers_stop_) all_told_.Wait(holder);
  }
  JoinHelpers();
  os::LockHolder holder(lock_);
  for (std::size_t index = next_to_tell_; !failure_ && index < count_; ++index) {
    if (again_alone_[index] || index >= next_to_begin_) {
      again_alone_[index] = false;
      if (index >= next_to_begin_) next_to_begin_ = index + 1;
      RunTask(holder, index, true);
    }
  }
  // Tasks that the helpers finished after the last one told here are told now.
  TellWhatIsKnown(holder);
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace platform
