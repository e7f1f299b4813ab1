#include "platform/tasks_in_order.h"

namespace platform {

TasksInOrder::TasksInOrder(std::size_t count, unsigned helpers, Task task, void* context)
    : count_(count),
      task_(task),
      context_(context),
      done_(new bool[count]()),
      failed_index_(count),
      helpers_(new os::ThreadHandle[helpers]),
      helper_start_{RunHelper, this} {
  while (helper_count_ < helpers && StartThread(&helper_start_, &helpers_[helper_count_])) {
    ++helper_count_;
  }
}

// The helpers may be reading files the caller owns: none may outlive it.
TasksInOrder::~TasksInOrder() {
  {
    os::LockHolder holder(lock_);
    stopping_ = true;
  }
  for (unsigned i = 0; i < helper_count_; ++i) os::JoinThread(helpers_[i]);
}

void TasksInOrder::RunHelper(void* self) {
  TasksInOrder& tasks = *static_cast<TasksInOrder*>(self);
  os::LockHolder holder(tasks.lock_);
  while (tasks.RunNextTask(holder)) {
  }
}

bool TasksInOrder::RunNextTask(os::LockHolder& holder) {
  if (stopping_ || next_to_begin_ >= count_) return false;
  const std::size_t index = next_to_begin_++;
  holder.lock().Release();
  std::exception_ptr error = task_(index, context_);
  holder.lock().Acquire();
  done_[index] = true;
  // The first in index order is the one the waiting thread meets.
  if (error && index < failed_index_) {
    failed_index_ = index;
    failure_ = std::move(error);
  }
  if (index == awaited_) task_done_.WakeAll();
  return true;
}

bool TasksInOrder::IsDone(std::size_t index) {
  os::LockHolder holder(lock_);
  return done_[index];
}

void TasksInOrder::AwaitDone(std::size_t index) {
  os::LockHolder holder(lock_);
  awaited_ = index;
  while (!done_[index]) {
    if (!RunNextTask(holder)) task_done_.Wait(holder);
  }
  if (index == failed_index_) std::rethrow_exception(failure_);
}

}  // namespace platform
