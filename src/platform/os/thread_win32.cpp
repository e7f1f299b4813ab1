#include <process.h>
#include <windows.h>

#include "platform/os/thread.h"

namespace os {
namespace {

// _beginthreadex rather than CreateThread, so that the C runtime's per-thread data is released.
unsigned __stdcall RunThread(void* start) {
  const ThreadStart* what = static_cast<const ThreadStart*>(start);
  what->run(what->argument);
  return 0;
}

}  // namespace

// Windows gives a thread's stack back when the thread ends.
bool StartThread(ThreadStart* start, ThreadHandle* thread) {
  const std::uintptr_t started =
      _beginthreadex(nullptr, static_cast<unsigned>(kThreadStackSize), RunThread, start,
                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (started == 0) return false;
  *thread = {started, nullptr};
  return true;
}

void JoinThread(const ThreadHandle& thread) {
  const HANDLE handle = reinterpret_cast<HANDLE>(thread.thread);
  WaitForSingleObject(handle, INFINITE);
  CloseHandle(handle);
}

}  // namespace os
