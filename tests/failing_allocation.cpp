// Replaces the global allocator so that memory runs out as it does for real: every request above
// 256 KiB fails, and once one has failed every later one does, whatever its size. With
// QUINTREL_TEST_FAIL_FROM=N, the N-th request fails instead, whatever its size, and every later
// one.
#include <atomic>
#include <cstdlib>

#include "refusing_allocator.h"

namespace {
constexpr std::size_t kLimit = std::size_t{256} * 1024;
std::atomic<bool> g_exhausted{false};
std::atomic<long> g_requests{0};

bool RequestExhausts(std::size_t size) {
  static const char* const fail_from = std::getenv("QUINTREL_TEST_FAIL_FROM");
  if (fail_from == nullptr) return size > kLimit;
  return ++g_requests >= std::strtol(fail_from, nullptr, 10);
}
}  // namespace

bool AllocationRefused(std::size_t size) {
  if (RequestExhausts(size)) g_exhausted = true;
  return g_exhausted;
}
