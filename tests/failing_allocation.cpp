// Replaces the global allocator so that memory runs out as it does for real: every request above
// 256 KiB fails, and once one has failed every later one does, whatever its size. With
// QUINTREL_TEST_FAIL_FROM=N, the N-th request fails instead, whatever its size, and every later
// one. Each failure goes through the installed new-handler.
#include <atomic>
#include <cstdlib>
#include <new>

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

void* operator new(std::size_t size) {
  for (;;) {
    if (RequestExhausts(size)) g_exhausted = true;
    if (!g_exhausted) {
      if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    }
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
