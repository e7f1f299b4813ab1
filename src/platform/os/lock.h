// A lock and a condition of the system's own: neither allocates nor raises, so that readers on
// threads of their own can share work even when memory has run out.
#pragma once

namespace os {

/// Taken by one thread at a time.
class Lock {
 public:
  Lock() noexcept;
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  void Acquire();
  void Release();

 private:
  friend class Condition;
  // Room for the system's own lock, whose size its header gives.
  alignas(8) unsigned char state_[48];
};

/// Holds a lock for as long as it lives.
class LockHolder {
 public:
  explicit LockHolder(Lock& lock) : lock_(lock) { lock_.Acquire(); }
  ~LockHolder() { lock_.Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  Lock& lock() const { return lock_; }

 private:
  Lock& lock_;
};

/// What threads that hold a lock wait for until another wakes them.
class Condition {
 public:
  Condition() noexcept;
  ~Condition();
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;

  /// Releases the held lock while it waits, and holds it again when woken. A thread may wake
  /// without a call to WakeAll: the waiter tests what it waits for again.
  void Wait(LockHolder& holder);
  void WakeAll();

 private:
  alignas(8) unsigned char state_[48];
};

}  // namespace os
