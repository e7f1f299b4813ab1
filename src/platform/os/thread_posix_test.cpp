#include "platform/os/thread.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

std::atomic<bool> g_refuse_threads{false};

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
}

namespace {

struct Mapping {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
  std::string permissions;
};

// The mapping of this process that holds address, as /proc/self/maps lists it; an empty one
// where none does.
Mapping MappingAt(const void* address) {
  const auto wanted = reinterpret_cast<std::uintptr_t>(address);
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

// The address space mapped with no access at all: guards, which a leaked stack would add to.
std::uintptr_t GuardedBytes() {
  std::uintptr_t total = 0;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    Mapping mapping;
    char dash = 0;
    fields >> std::hex >> mapping.start >> dash >> mapping.end >> mapping.permissions;
    if (mapping.permissions == "---p") total += mapping.end - mapping.start;
  }
  return total;
}

void DoNothing(void*) {}

// An overflow of a helper's stack faults in its guard instead of writing into the next mapping,
// whatever the probes of the compiler step over; the join gives the whole mapping back.
TEST(ThreadPosix, AHelpersStackHasAGuardBelowItAndIsGivenBackAtTheJoin) {
  os::ThreadStart start = {DoNothing, nullptr};
  os::ThreadHandle thread;
  ASSERT_TRUE(os::StartThread(&start, &thread));
  const Mapping guard = MappingAt(thread.stack);
  const auto stack_bottom = reinterpret_cast<std::uintptr_t>(thread.stack);
  EXPECT_EQ(guard.permissions, "---p");
  EXPECT_EQ(guard.start, stack_bottom);
  EXPECT_GE(guard.end - stack_bottom, os::kThreadGuardSize);
  EXPECT_EQ(MappingAt(reinterpret_cast<const void*>(guard.end)).permissions.substr(0, 2), "rw");
  os::JoinThread(thread);
  EXPECT_EQ(MappingAt(thread.stack).end, 0u) << "the stack is still mapped after the join";
}

TEST(ThreadPosix, AThreadThatCannotStartLeavesNothingMapped) {
  const std::uintptr_t before = GuardedBytes();
  os::ThreadStart start = {DoNothing, nullptr};
  os::ThreadHandle thread;
  g_refuse_threads = true;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(os::StartThread(&start, &thread));
  g_refuse_threads = false;
  EXPECT_EQ(GuardedBytes(), before);
}

}  // namespace
