// Threads of the system's own, started without raising: a reader that cannot get one leaves its
// work to the threads that exist. Starting one may allocate (its stack, and on glibc its
// thread-local storage); when that fails, no thread is started.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os {

/// What a thread runs; it must stay in place until the thread is joined.
struct ThreadStart {
  void (*run)(void* argument);
  void* argument;
};

/// The threads run loops without recursion: a small stack leaves the address space to the
/// readers' blocks, where a limit on it is low. The sanitizers keep their own data for each
/// thread on the stack it is given, and need more.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUINTREL_SANITIZED_THREADS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUINTREL_SANITIZED_THREADS 1
#endif
#endif
#ifdef QUINTREL_SANITIZED_THREADS
constexpr std::size_t kThreadStackSize = std::size_t{8} * 1024 * 1024;
#else
constexpr std::size_t kThreadStackSize = std::size_t{256} * 1024;
#endif

/// The least unmapped room below a stack on POSIX, where an overflow faults.
constexpr std::size_t kThreadGuardSize = std::size_t{64} * 1024;

struct ThreadHandle {
  std::uintptr_t thread;
  void* stack;  // where the program maps the stack itself, given back at the join
};

/// Starts start->run(start->argument) on a new thread; false when none can be had.
[[nodiscard]] bool StartThread(ThreadStart* start, ThreadHandle* thread);

/// Waits until the thread has ended and releases it, its stack included.
void JoinThread(const ThreadHandle& thread);

}  // namespace os
