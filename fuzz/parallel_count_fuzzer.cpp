// The parallel read, with tiny chunks, any number of workers and a read error anywhere, against
// what one pass from the start gives: the Ctrl-Z bytes in the text are the stops, and a read
// may meet the file's end early, and the readers may be stopped at any check, as a writer's break
// of the lease stops them.
#include <cstdint>

#include "parallel_read_check.h"
#include "platform/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Eight bytes of set-up, then the text.
  constexpr std::size_t kSetUp = 8;
  if (size < kSetUp) return 0;
  const std::uint64_t error_choice = data[3] | data[4] << 8;
  const std::uint64_t end_choice = data[5] | data[6] << 8;
  // 255: never stopped.
  const std::uint64_t stop_choice = data[7] == 255 ? UINT64_MAX : data[7];
  const ParallelReadCase c = {2 + data[0] % 7u,
                              (1 + data[1] % 8u) * platform::TextReader::kRetryStep,
                              1 + data[2] % 5u, error_choice, end_choice, stop_choice,
                              // The high bit of the workers' byte: read only up to the first tab;
                              // the next: and tell where it stands.
                              (data[0] & 0x80) != 0, (data[0] & 0xc0) == 0xc0};
  CheckParallelReadAgainstOnePass(c, data + kSetUp, size - kSetUp);
  return 0;
}
