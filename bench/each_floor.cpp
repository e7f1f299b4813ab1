// The least work quintrel-each's answers need, for bench/run.sh to set beside it: threads that
// take the names in turn, open each, read it in blocks, scan them with the project's counting
// pass, stop at the first tab before any Ctrl-Z, and close it; then the names that hold tabs are
// written in the order given. No promise of the program's is kept: a missing or unreadable file
// is skipped, a file that changes meanwhile gets whatever was read, no signal is heeded.
// Usage: quintrel_each_floor THREADS NAME...
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_reader.h"
#include "scan/text_scan.h"

namespace {

bool HoldsTabs(const char* name, unsigned char* block) {
  const int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool found = false;
  for (;;) {
    const ssize_t count = read(fd, block, platform::TextReader::kBlockSize);
    if (count <= 0) break;
    const QuintrelU::TextScan scan = QuintrelU::ScanText(block, static_cast<std::size_t>(count));
    found = scan.tabs > 0;
    if (found || scan.ended) break;
  }
  close(fd);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    static_cast<void>(std::fprintf(stderr, "usage: %s THREADS NAME...\n", argv[0]));
    return 2;
  }
  const unsigned threads = static_cast<unsigned>(std::max(1L, std::strtol(argv[1], nullptr, 10)));
  const int count = argc - 2;
  char** const names = argv + 2;
  std::unique_ptr<bool[]> holds_tabs(new bool[static_cast<std::size_t>(count)]());
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) {
    workers.emplace_back([&] {
      constexpr std::size_t kAlignment = platform::TextReader::kBlockAlignment;
      void* block = nullptr;
      if (posix_memalign(&block, kAlignment, platform::TextReader::kBlockSize) != 0) std::abort();
      for (int index; (index = next++) < count;) {
        holds_tabs[index] = HoldsTabs(names[index], static_cast<unsigned char*>(block));
      }
      std::free(block);
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::string out;
  for (int index = 0; index < count; ++index) {
    if (holds_tabs[index]) out.append(names[index]).append("\n");
  }
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 2;
}
