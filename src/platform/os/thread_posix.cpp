#include <pthread.h>

#include "platform/os/thread.h"

namespace os {
namespace {

void* RunThread(void* start) {
  const ThreadStart* what = static_cast<const ThreadStart*>(start);
  what->run(what->argument);
  return nullptr;
}

}  // namespace

bool StartThread(ThreadStart* start, ThreadHandle* thread) {
  pthread_t started;
  if (pthread_create(&started, nullptr, RunThread, start) != 0) return false;
  *thread = static_cast<ThreadHandle>(started);
  return true;
}

void JoinThread(ThreadHandle thread) {
  pthread_join(static_cast<pthread_t>(thread), nullptr);
}

}  // namespace os
