// The counting passes alone, in bytes per second, beside memchr over the same buffer: a buffer
// that stays in the processor's cache (one read block) and one that does not.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/text_reader.h"
#include "scan/text_scan.h"

namespace {

// The 40-byte line is repeated with i % 40, so the string's closing NUL never enters the buffer;
// the text holds no byte 26 (Ctrl-Z), so memchr in BM_Memchr always runs to the buffer's end.
std::vector<unsigned char> SampleText(std::size_t size) {
  static const char kLine[] = "alpha\tbeta gamma\t42\t3.14159 name value\r\n";
  std::vector<unsigned char> text(size);
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<unsigned char>(kLine[i % 40]);
  return text;
}

// Gets the kernel to time as the extra argument that RegisterBenchmark passes on; the text is
// built once, outside the timed loop.
void BM_Kernel(benchmark::State& state, QuintrelU::TextScanner scan) {
  const std::vector<unsigned char> text = SampleText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(scan(text.data(), text.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_Memchr(benchmark::State& state) {
  const std::vector<unsigned char> text = SampleText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(std::memchr(text.data(), 26, text.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

const std::int64_t kInCache = platform::TextReader::kBlockSize;
// 256 << 20 is 268435456 bytes (256 MiB), far beyond one read block.
const std::int64_t kInMemory = 256 << 20;

// Registers one ScanText/<name> benchmark per kernel that AvailableTextScanKernels reports, each
// at both sizes; it returns 0 only so that it can initialise kRegistered.
int RegisterKernels() {
  std::size_t count;
  const QuintrelU::TextScanKernel* kernels = QuintrelU::AvailableTextScanKernels(&count);
  for (std::size_t i = 0; i < count; ++i) {
    benchmark::RegisterBenchmark((std::string("ScanText/") + kernels[i].name).c_str(), BM_Kernel,
                                 kernels[i].scan)
        ->Arg(kInCache)
        ->Arg(kInMemory);
  }
  return 0;
}

// Runs the registration during static initialisation, before BENCHMARK_MAIN's main starts the
// benchmarks.
const int kRegistered = RegisterKernels();

}  // namespace

BENCHMARK(BM_Memchr)->Arg(kInCache)->Arg(kInMemory);

BENCHMARK_MAIN();
