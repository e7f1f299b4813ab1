#include <windows.h>

#include <new>

#include "platform/os/lock.h"

namespace os {
namespace {

SRWLOCK* LockOf(unsigned char* state) {
  return reinterpret_cast<SRWLOCK*>(state);
}

CONDITION_VARIABLE* ConditionOf(unsigned char* state) {
  return reinterpret_cast<CONDITION_VARIABLE*>(state);
}

}  // namespace

// A slim reader/writer lock and a condition variable are a pointer each, kept in place; unlike
// the C++ library's, which winpthreads creates on the heap at their first use.
Lock::Lock() noexcept {
  static_assert(sizeof(SRWLOCK) <= sizeof state_, "the lock fits in place");
  new (state_) SRWLOCK;
  InitializeSRWLock(LockOf(state_));
}

Lock::~Lock() = default;

void Lock::Acquire() {
  AcquireSRWLockExclusive(LockOf(state_));
}

void Lock::Release() {
  ReleaseSRWLockExclusive(LockOf(state_));
}

Condition::Condition() noexcept {
  static_assert(sizeof(CONDITION_VARIABLE) <= sizeof state_, "the condition fits in place");
  new (state_) CONDITION_VARIABLE;
  InitializeConditionVariable(ConditionOf(state_));
}

Condition::~Condition() = default;

void Condition::Wait(LockHolder& holder) {
  SleepConditionVariableSRW(ConditionOf(state_), LockOf(holder.lock().state_), INFINITE, 0);
}

void Condition::WakeAll() {
  WakeAllConditionVariable(ConditionOf(state_));
}

}  // namespace os
