#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "platform/os/thread.h"

namespace os {
namespace {

void* RunThread(void* start) {
  const ThreadStart* what = static_cast<const ThreadStart*>(start);
  what->run(what->argument);
  return nullptr;
}

// GCC's stack-clash probes step over up to 64 KiB at a time on 64-bit ARM (4 KiB elsewhere), so
// a guard of one page there could be stepped over into the next mapping; glibc's own guard on
// aarch64 is 64 KiB for that reason. Address space only: a guard holds no memory.
std::size_t GuardSize() {
  return std::max(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), kThreadGuardSize);
}

}  // namespace

// The stack is mapped here rather than by glibc, which keeps the stacks of joined threads for
// later ones: a program that has let its helpers go must have their memory back.
bool StartThread(ThreadStart* start, ThreadHandle* thread) {
  const std::size_t mapped = kThreadStackSize + GuardSize();
  void* stack = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK | MAP_NORESERVE, -1, 0);
  if (stack == MAP_FAILED) return false;
  pthread_attr_t attributes;
  pthread_t started;
  bool ok = mprotect(stack, GuardSize(), PROT_NONE) == 0 && pthread_attr_init(&attributes) == 0;
  if (ok) {
    ok = pthread_attr_setstack(&attributes, static_cast<char*>(stack) + GuardSize(),
                               kThreadStackSize) == 0 &&
         pthread_create(&started, &attributes, RunThread, start) == 0;
    pthread_attr_destroy(&attributes);
  }
  if (!ok) {
    munmap(stack, mapped);
    return false;
  }
  *thread = {static_cast<std::uintptr_t>(started), stack};
  return true;
}

void JoinThread(const ThreadHandle& thread) {
  pthread_join(static_cast<pthread_t>(thread.thread), nullptr);
  munmap(thread.stack, kThreadStackSize + GuardSize());
}

}  // namespace os
