/*
 * Routes every global new through AllocationRefused and malloc, and every delete to free; a
 * refused or failed request calls the installed new-handler and tries again, throwing
 * std::bad_alloc once none is installed.
 */
#include "refusing_allocator.h"

#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
  for (;;) {
    if (!AllocationRefused(size)) {
      if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    }
    const std::new_handler handler = std::get_new_handler();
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
