// References for the benchmark script to set beside the program: a mapped scan (the counting
// pass over the file mapped into memory, no copy, split among threads) and a copy alone (the
// reads into a block, no count). Neither keeps the program's promises (one pass's result under
// any fault, no signal), so they are references, not rivals; neither is a bound the program
// cannot pass.
// Usage: quintrel_references mapped-scan FILE THREADS | copy-only FILE
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/text_reader.h"
#include "scan/text_scan.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::exit(2);
}

// Each thread scans a contiguous part; the parts' tabs are added, Ctrl-Z ignored.
long long ScanMapped(int fd, std::size_t size, unsigned threads) {
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) Fail("mmap");
  const auto* bytes = static_cast<const unsigned char*>(mapped);
  std::vector<long long> tabs(threads, 0);
  std::vector<std::thread> workers;
  const std::size_t part = (size + threads - 1) / threads;
  for (unsigned i = 0; i < threads; ++i) {
    workers.emplace_back([&, i] {
      const std::size_t begin = std::min(size, i * part);
      const std::size_t end = std::min(size, begin + part);
      tabs[i] = QuintrelU::ScanText(bytes + begin, end - begin).tabs;
    });
  }
  for (std::thread& worker : workers) worker.join();
  munmap(mapped, size);
  long long total = 0;
  for (long long count : tabs) total += count;
  return total;
}

long long CopyOnly(int fd) {
  constexpr std::size_t kBlock = platform::TextReader::kBlockSize;
  void* block = nullptr;
  if (posix_memalign(&block, platform::TextReader::kBlockAlignment, kBlock) != 0) Fail("memory");
  long long bytes = 0;
  for (off_t offset = 0;;) {
    const ssize_t count = pread(fd, block, kBlock, offset);
    if (count < 0) Fail("pread");
    if (count == 0) break;
    offset += count;
    bytes += count;
  }
  std::free(block);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s mapped-scan FILE THREADS | copy-only FILE\n", argv[0]);
    return 2;
  }
  const int fd = open(argv[2], O_RDONLY);
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) Fail(argv[2]);
  if (std::strcmp(argv[1], "mapped-scan") == 0 && argc == 4) {
    const unsigned threads = static_cast<unsigned>(std::max(1, std::atoi(argv[3])));
    std::printf("%lld tabs\n", ScanMapped(fd, static_cast<std::size_t>(status.st_size), threads));
  } else if (std::strcmp(argv[1], "copy-only") == 0) {
    std::printf("%lld bytes\n", CopyOnly(fd));
  } else {
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
  }
  close(fd);
  return 0;
}
