/*
 * Keeps a pthread mutex and condition variable inside each object's own bytes, built there by
 * placement new and initialized with default attributes, so a lock or condition never allocates.
 * Condition::Wait hands the held lock's mutex to pthread_cond_wait, which releases it while
 * waiting and takes it again before returning.
 */
#include <pthread.h>

#include <new>

#include "platform/os/lock.h"

namespace os {
namespace {

pthread_mutex_t* MutexOf(unsigned char* state) {
  return reinterpret_cast<pthread_mutex_t*>(state);
}

pthread_cond_t* ConditionOf(unsigned char* state) {
  return reinterpret_cast<pthread_cond_t*>(state);
}

}  // namespace

// Default attributes: glibc keeps the whole lock and condition in place, and neither call fails.
Lock::Lock() noexcept {
  static_assert(sizeof(pthread_mutex_t) <= sizeof state_, "the lock fits in place");
  new (state_) pthread_mutex_t;
  pthread_mutex_init(MutexOf(state_), nullptr);
}

Lock::~Lock() {
  pthread_mutex_destroy(MutexOf(state_));
}

void Lock::Acquire() {
  pthread_mutex_lock(MutexOf(state_));
}

void Lock::Release() {
  pthread_mutex_unlock(MutexOf(state_));
}

Condition::Condition() noexcept {
  static_assert(sizeof(pthread_cond_t) <= sizeof state_, "the condition fits in place");
  new (state_) pthread_cond_t;
  pthread_cond_init(ConditionOf(state_), nullptr);
}

Condition::~Condition() {
  pthread_cond_destroy(ConditionOf(state_));
}

void Condition::Wait(LockHolder& holder) {
  // The mutex comes from the holder, so the caller must already hold that lock, as
  // pthread_cond_wait requires.
  pthread_cond_wait(ConditionOf(state_), MutexOf(holder.lock().state_));
}

void Condition::WakeAll() {
  pthread_cond_broadcast(ConditionOf(state_));
}

}  // namespace os
