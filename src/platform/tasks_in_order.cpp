#include "platform/tasks_in_order.h"

namespace platform {

TasksInOrder::TasksInOrder(std::size_t count, unsigned helpers, Task task, void* context)
    : count_(count),
      task_(task),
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
  while (!tasks.helpers_stop_ && tasks.next_to_begin_ < tasks.count_) {
    tasks.RunTask(holder, tasks.next_to_begin_++, false);
  }
}

void TasksInOrder::RunTask(os::LockHolder& holder, std::size_t index, bool alone) {
  holder.lock().Release();
  Outcome outcome = task_(index, alone, context_);
  holder.lock().Acquire();
  if (outcome.again_alone && !alone) {
    again_alone_[index] = true;
    helpers_stop_ = true;
  } else {
    done_[index] = true;
    // The first in index order is the one the waiting thread meets.
    if (outcome.failure && index < failed_index_) {
      failed_index_ = index;
      failure_ = std::move(outcome.failure);
    }
  }
  if (index == awaited_) task_done_.WakeAll();
}

bool TasksInOrder::IsDone(std::size_t index) {
  os::LockHolder holder(lock_);
  return done_[index];
}

void TasksInOrder::AwaitDone(std::size_t index) {
  os::LockHolder holder(lock_);
  awaited_ = index;
  while (!done_[index]) {
    // Every index before this one is done, so a task not yet begun is this one.
    const bool not_begun = index == next_to_begin_;
    if (not_begun && !helpers_stop_) {
      ++next_to_begin_;
      RunTask(holder, index, helper_count_ == 0);
    } else if (not_begun || again_alone_[index]) {
      if (not_begun) ++next_to_begin_;
      if (helper_count_ != 0) {
        holder.lock().Release();
        JoinHelpers();
        holder.lock().Acquire();
      }
      RunTask(holder, index, true);
    } else {
      task_done_.Wait(holder);
    }
  }
  if (index == failed_index_) std::rethrow_exception(failure_);
}

}  // namespace platform
