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

bool StartThread(ThreadStart* start, ThreadHandle* thread) {
  const std::uintptr_t started = _beginthreadex(nullptr, 0, RunThread, start, 0, nullptr);
  if (started == 0) return false;
  *thread = started;
  return true;
}

void JoinThread(ThreadHandle thread) {
  const HANDLE handle = reinterpret_cast<HANDLE>(thread);
  WaitForSingleObject(handle, INFINITE);
  CloseHandle(handle);
}

}  // namespace os
