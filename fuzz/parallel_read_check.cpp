#include "parallel_read_check.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "check.h"
#include "scan/block_tally.h"
#include "scan/parallel_count.h"
#include "scan/text_scan.h"
#include "scan/text_tally.h"

namespace {

// Every read of the text's file, through any of its descriptors, that covers this offset fails,
// as a bad sector does.
ino_t g_text_file = 0;
std::uint64_t g_failing_offset = UINT64_MAX;
std::uint64_t g_end_met_at = UINT64_MAX;

bool IsTextFile(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 && status.st_ino == g_text_file;
}

// Met from the given check on, whichever reader makes it: the readers are stopped wherever they
// happen to be, waiting for the window or in the middle of a chunk.
class StopAtCheck final : public QuintrelU::StopCondition {
 public:
  explicit StopAtCheck(std::uint64_t check) : checks_left_(check) {}
  bool Met() const override {
    std::uint64_t left = checks_left_.load();
    while (left > 0 && !checks_left_.compare_exchange_weak(left, left - 1)) {
    }
    return left == 0;
  }
  bool WasMet() const { return checks_left_.load() == 0; }

 private:
  mutable std::atomic<std::uint64_t> checks_left_;
};

}  // namespace

extern "C" ssize_t __real_pread(int fd, void* buffer, size_t size, off_t offset);

extern "C" ssize_t __wrap_pread(int fd, void* buffer, size_t size, off_t offset) {
  const auto at = static_cast<std::uint64_t>(offset);
  if (at <= g_end_met_at && g_end_met_at - at < size && IsTextFile(fd)) size = g_end_met_at - at;
  if (at <= g_failing_offset && g_failing_offset - at < size && IsTextFile(fd)) {
    errno = EIO;
    return -1;
  }
  return __real_pread(fd, buffer, size, offset);
}

void CheckParallelReadAgainstOnePass(const ParallelReadCase& c, const unsigned char* text,
                                     std::size_t length) {
  g_failing_offset = c.failing_offset < length ? c.failing_offset : UINT64_MAX;
  g_end_met_at = c.end_met_at < length ? c.end_met_at : UINT64_MAX;
  // One pass reads the text in blocks, and ends where a read first meets the file's end; a
  // block that fails is read again in 128-byte steps from its start, up to the step that fails,
  // unless a Ctrl-Z before that step ends the text.
  constexpr std::uint64_t kStep = platform::TextReader::kRetryStep;
  const std::size_t present = std::min<std::uint64_t>(length, g_end_met_at);
  const bool failure_met = g_failing_offset < present;
  const std::size_t readable = failure_met ? g_failing_offset / kStep * kStep : present;
  const QuintrelU::TextScan one_pass = QuintrelU::ScanTextPlain(text, readable);
  const bool fails = failure_met && !one_pass.ended && (!c.up_to_first_tab || one_pass.tabs == 0);
  const auto count_block = c.with_place        ? QuintrelU::FindTabPlaceInBlock
                           : c.up_to_first_tab ? QuintrelU::FindTabInBlock
                                               : QuintrelU::CountTabsInBlock;

  const int fd = memfd_create("text", MFD_CLOEXEC);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(write(fd, text, length) == static_cast<ssize_t>(length));
  struct stat status;
  FUZZ_CHECK(fstat(fd, &status) == 0);
  g_text_file = status.st_ino;
  platform::TextReader reader("/proc/self/fd/" + std::to_string(fd));
  FUZZ_CHECK(reader.Open() == 0);
  QuintrelU::TextTally tally;
  const StopAtCheck stop(c.stop_at_check);
  int code = QuintrelU::CountTabsInParallel(
      reader, 0, length, {c.workers, c.chunk_size, c.chunks_ahead}, stop, count_block, &tally);
  if (stop.WasMet()) {
    tally = {};
    code = reader.ReadRange(0, platform::TextReader::kToTheEnd, count_block, &tally);
  }
  const std::int64_t tabs = tally.tabs;
  FUZZ_CHECK(reader.Close() == 0);
  close(fd);

  FUZZ_CHECK((code != 0) == fails);
  if (c.with_place && !fails && one_pass.tabs != 0) {
    const auto* first_tab = static_cast<const unsigned char*>(std::memchr(text, '\t', readable));
    const auto before = static_cast<std::size_t>(first_tab - text);
    std::size_t line_start = before;
    while (line_start > 0 && text[line_start - 1] != '\n') --line_start;
    FUZZ_CHECK(tally.line_ends == QuintrelU::CountLineEndsPlain(text, before));
    FUZZ_CHECK(tally.line_bytes == static_cast<std::int64_t>(before - line_start));
  }
  if (c.up_to_first_tab) {
    FUZZ_CHECK((tabs != 0) == (one_pass.tabs != 0));
  } else {
    FUZZ_CHECK(tabs == one_pass.tabs);
  }
}
