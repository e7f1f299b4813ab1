#include "platform/os/thread.h"

#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

std::atomic<bool> g_refuse_threads{false};

// The stacks mapped and not yet given back, seen through the program's own calls.
std::mutex g_stacks_lock;
std::set<void*> g_stacks;

}  // namespace

extern "C" {
int __real_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*),
                          void* argument);

// A start the system refuses, as it does where no thread can be had (EAGAIN).
int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*),
                          void* argument) {
  if (g_refuse_threads.load()) return EAGAIN;
  return __real_pthread_create(thread, attributes, run, argument);
}

void* __real_mmap(void* address, size_t size, int protection, int flags, int fd, off_t offset);
int __real_munmap(void* address, size_t size);

void* __wrap_mmap(void* address, size_t size, int protection, int flags, int fd, off_t offset) {
  void* mapped = __real_mmap(address, size, protection, flags, fd, offset);
  if (mapped != MAP_FAILED && (flags & MAP_STACK) != 0) {
    const std::lock_guard<std::mutex> holder(g_stacks_lock);
    g_stacks.insert(mapped);
  }
  return mapped;
}

int __wrap_munmap(void* address, size_t size) {
  {
    const std::lock_guard<std::mutex> holder(g_stacks_lock);
    g_stacks.erase(address);
  }
  return __real_munmap(address, size);
}
}

namespace {

struct Mapping {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
  std::string permissions;
};

// The mapping of this process that holds the address wanted, as /proc/self/maps lists it; an empty
// one where none does.
Mapping MappingAt(std::uintptr_t wanted) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    Mapping mapping;
    char dash = 0;
    fields >> std::hex >> mapping.start >> dash >> mapping.end >> mapping.permissions;
    if (mapping.start <= wanted && wanted < mapping.end) return mapping;
  }
  return {};
}

std::size_t StacksMapped() {
  const std::lock_guard<std::mutex> holder(g_stacks_lock);
  return g_stacks.size();
}

void DoNothing(void*) {}

// An overflow of a helper's stack faults in its guard instead of writing into the next mapping,
// whatever the probes of the compiler step over; the join gives the whole mapping back.
TEST(ThreadPosix, AHelpersStackHasAGuardBelowItAndIsGivenBackAtTheJoin) {
  os::ThreadStart start = {DoNothing, nullptr};
  os::ThreadHandle thread;
  ASSERT_TRUE(os::StartThread(&start, &thread));
  const auto stack_bottom = reinterpret_cast<std::uintptr_t>(thread.stack);
  const Mapping guard = MappingAt(stack_bottom);
  EXPECT_EQ(guard.permissions, "---p");
  EXPECT_EQ(guard.start, stack_bottom);
  EXPECT_GE(guard.end - stack_bottom, os::kThreadGuardSize);
  EXPECT_EQ(MappingAt(guard.end).permissions.substr(0, 2), "rw");
  os::JoinThread(thread);
  EXPECT_EQ(MappingAt(stack_bottom).end, 0u) << "the stack is still mapped after the join";
  EXPECT_EQ(StacksMapped(), 0u);
}

TEST(ThreadPosix, AThreadThatCannotStartLeavesNothingMapped) {
  os::ThreadStart start = {DoNothing, nullptr};
  os::ThreadHandle thread;
  g_refuse_threads = true;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(os::StartThread(&start, &thread));
  g_refuse_threads = false;
  EXPECT_EQ(StacksMapped(), 0u);
}

}  // namespace
