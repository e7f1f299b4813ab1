// Parallel reads of random texts against one pass from the start, for as many seconds as the
// first argument or QUINTREL_RANDOM_SECONDS asks (3 by default): 2 to 8 workers, 1 to 5 chunks
// ahead, chunks from 128 bytes to several blocks, Ctrl-Z bytes, a failing read and a read that
// meets the file's end early at random offsets, and now and then the readers stopped at a random
// point, as a writer's break of the lease stops them. The seed is the second argument or
// QUINTREL_RANDOM_SEED, "random" for a new one; 1 by default, so that a test run meets the same
// texts every time. Built with ThreadSanitizer, it is the race check of the parallel read; the seed
// it prints repeats a run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "parallel_read_check.h"
#include "platform/text_reader.h"

int main(int argc, char** argv) {
  const char* asked = argc > 1 ? argv[1] : std::getenv("QUINTREL_RANDOM_SECONDS");
  const double seconds = asked != nullptr ? std::strtod(asked, nullptr) : 3;
  const char* seed_asked = argc > 2 ? argv[2] : std::getenv("QUINTREL_RANDOM_SEED");
  const std::string seed_text = seed_asked != nullptr ? seed_asked : "1";
  const unsigned seed = seed_text == "random"
                            ? std::random_device()()
                            : static_cast<unsigned>(std::strtoul(seed_text.c_str(), nullptr, 10));
  std::printf("parallel_read_random: seed %u, %g s\n", seed, seconds);
  std::mt19937_64 random(seed);
  const auto pick = [&](std::uint64_t lowest, std::uint64_t highest) {
    return std::uniform_int_distribution<std::uint64_t>(lowest, highest)(random);
  };
  constexpr std::uint64_t kStep = platform::TextReader::kRetryStep;
  constexpr std::uint64_t kBlock = platform::TextReader::kBlockSize;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  unsigned long runs = 0;
  std::vector<unsigned char> text;
  do {
    ParallelReadCase c;
    c.workers = static_cast<unsigned>(pick(2, 8));
    c.chunks_ahead = static_cast<unsigned>(pick(1, 5));
    // Mostly small chunks, which make many hand-outs; now and then whole blocks.
    const bool small = pick(0, 3) > 0;
    c.chunk_size = small ? pick(1, 16) * kStep : pick(1, 3) * kBlock;
    const std::uint64_t length = pick(0, (small ? 12 : 4) * c.chunk_size);
    // Three bytes in four a tab; read up to the first tab, only a few tabs, anywhere.
    c.up_to_first_tab = pick(0, 1) == 0;
    c.with_place = c.up_to_first_tab && pick(0, 1) == 0;
    text.resize(length);
    std::uint64_t bits = 0;
    for (std::uint64_t i = 0; i < length; ++i, bits >>= 2) {
      if (i % 32 == 0) bits = random();
      if (c.up_to_first_tab) {
        text[i] = (bits & 3) == 0 ? '\n' : 'x';  // lines of a few bytes, now and then empty
      } else {
        text[i] = (bits & 3) == 0 ? 'x' : '\t';
      }
    }
    for (std::uint64_t tabs = c.up_to_first_tab ? pick(0, 2) : 0; tabs > 0 && length > 0; --tabs) {
      text[pick(0, length - 1)] = '\t';
    }
    for (std::uint64_t stops = pick(0, 2); stops > 0 && length > 0; --stops) {
      text[pick(0, length - 1)] = 26;
    }
    c.failing_offset = pick(0, 1) == 0 && length > 0 ? pick(0, length - 1) : UINT64_MAX;
    c.end_met_at = pick(0, 3) == 0 && length > 0 ? pick(0, length - 1) : UINT64_MAX;
    // A reader checks once per block and once per chunk it asks for.
    const std::uint64_t checks = 2 * (length / c.chunk_size + 1);
    c.stop_at_check = pick(0, 3) == 0 ? pick(0, checks) : UINT64_MAX;
    CheckParallelReadAgainstOnePass(c, text.data(), text.size());
    ++runs;
  } while (std::chrono::steady_clock::now() < end);
  std::printf("parallel_read_random: %lu runs agreed with one pass\n", runs);
  return 0;
}
