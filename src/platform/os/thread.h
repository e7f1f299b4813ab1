// Threads of the system's own, started without raising: a reader that cannot get one leaves its
// work to the threads that exist. Starting one may allocate (glibc takes the thread's stack and
// its thread-local storage, Windows its stack); when that fails, no thread is started.
#pragma once

#include <cstdint>

namespace os {

/// What a thread runs; it must stay in place until the thread is joined.
struct ThreadStart {
  void (*run)(void* argument);
  void* argument;
};

using ThreadHandle = std::uintptr_t;

/// Starts start->run(start->argument) on a new thread; false when none can be had.
[[nodiscard]] bool StartThread(ThreadStart* start, ThreadHandle* thread);

/// Waits until the thread has ended and releases it.
void JoinThread(ThreadHandle thread);

}  // namespace os
