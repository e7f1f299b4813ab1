#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/os/process.h"

// Set by the GNU and LLVM linkers at the first byte of the executable's image.
extern "C" const char __executable_start;

namespace os {

namespace {

// Below glibc's default (128 KiB), which it would raise as mapped blocks are let go.
constexpr int kLeastMappedApart = 128 * 1024;

// glibc gives each thread that meets a busy heap an arena of its own, 64 MiB of address space
// reserved, and where a limit refuses that reservation, serves each of the thread's requests,
// however small, with a page of its own. Either way the memory a run takes would depend on which
// thread met which: one heap for all threads (their small requests mostly come from their own
// caches), and large blocks always mapped apart, so that one let go is given back at once.
void KeepMemoryUseApartFromThreadTiming() {
  static_cast<void>(mallopt(M_ARENA_MAX, 1));
  static_cast<void>(mallopt(M_MMAP_THRESHOLD, kLeastMappedApart));
}

}  // namespace

// A write to a closed pipe, or past the file size limit, fails with its error code (EPIPE,
// EFBIG) and ends in the failure report, instead of a signal that ends the run in silence.
// Neither call can fail for these two signals.
void PrepareProcess() {
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
  KeepMemoryUseApartFromThreadTiming();
}

void ExitProcess(int exit_code) {
  std::exit(exit_code);
}

unsigned ProcessorCount() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  const int count = CPU_COUNT(&allowed);
  return count > 0 ? static_cast<unsigned>(count) : 1;
}

CodeLocation LocateCode(const void* address) {
  CodeLocation location = {"quintrel", 0};
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length > 0) {
    path[length] = '\0';
    const char* name = std::strrchr(path, '/') + 1;  // the link is an absolute path
    const std::size_t size = std::min(std::strlen(name), sizeof location.module_name - 1);
    std::memcpy(location.module_name, name, size);
    location.module_name[size] = '\0';
  }
  const auto base = reinterpret_cast<std::uintptr_t>(&__executable_start);
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  location.offset = static_cast<std::uint32_t>(at >= base ? at - base : 0);
  return location;
}

// Linux consoles take the same bytes as files: no conversion.
std::size_t ToOemText(char*, std::size_t length, std::size_t) {
  return length;
}

}  // namespace os
