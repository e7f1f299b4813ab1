#include "scan/text_scan.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace QuintrelU {
namespace {

std::vector<TextScanKernel> Kernels() {
  std::size_t count;
  const TextScanKernel* kernels = AvailableTextScanKernels(&count);
  return std::vector<TextScanKernel>(kernels, kernels + count);
}

void ExpectSameAsPlain(const TextScanKernel& kernel, const unsigned char* data, std::size_t size,
                       const std::string& what) {
  const TextScan expected = ScanTextPlain(data, size);
  const TextScan actual = kernel.scan(data, size);
  EXPECT_EQ(actual.tabs, expected.tabs) << kernel.name << ": " << what;
  EXPECT_EQ(actual.ended, expected.ended) << kernel.name << ": " << what;
  EXPECT_EQ(kernel.count_line_ends(data, size), CountLineEndsPlain(data, size))
      << kernel.name << ": " << what;
  const TextLineScan expected_lines = ScanTextAndLineEndsPlain(data, size);
  const TextLineScan actual_lines = kernel.scan_with_line_ends(data, size);
  EXPECT_EQ(actual_lines.tabs, expected_lines.tabs) << kernel.name << ": " << what;
  EXPECT_EQ(actual_lines.line_ends, expected_lines.line_ends) << kernel.name << ": " << what;
  EXPECT_EQ(actual_lines.ended, expected_lines.ended) << kernel.name << ": " << what;
}

TEST(TextScan, ThePlainLoopCountsTabsBeforeTheFirstCtrlZ) {
  const std::string text("\t\x89\x0b\t\x19\x1a\t", 7);
  const TextScan scan = ScanTextPlain(reinterpret_cast<const unsigned char*>(text.data()), 7);
  EXPECT_EQ(scan.tabs, 2);
  EXPECT_TRUE(scan.ended);
  EXPECT_EQ(ScanTextPlain(nullptr, 0).tabs, 0);
  EXPECT_FALSE(ScanTextPlain(nullptr, 0).ended);
  // The line ends are counted to the same end.
  const std::string lines("a\n\t\r\n\x1a\n\t", 8);
  const TextLineScan with_lines =
      ScanTextAndLineEndsPlain(reinterpret_cast<const unsigned char*>(lines.data()), 8);
  EXPECT_EQ(with_lines.tabs, 1);
  EXPECT_EQ(with_lines.line_ends, 2);
  EXPECT_TRUE(with_lines.ended);
}

TEST(TextScan, EveryKernelMatchesThePlainLoopAtEveryAlignmentAndLength) {
  std::mt19937 random(12345);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same cases every run
  // Mostly tabs and near misses (8, 10, 25, 27, 0x89, 0x9a), now and then a Ctrl-Z.
  const unsigned char alphabet[] = {9, 9, 9, 'a', 8, 10, 25, 27, 0x89, 0x9a, 0xff, 0};
  std::vector<unsigned char> buffer(64 + 600);
  for (const TextScanKernel& kernel : Kernels()) {
    for (std::size_t align = 0; align < 64; ++align) {
      for (std::size_t size = 0; size <= 600; size += 1 + size / 40) {
        for (unsigned char& byte : buffer) byte = alphabet[random() % sizeof alphabet];
        if (random() % 3 == 0) buffer[align + random() % (size + 1)] = 26;
        ExpectSameAsPlain(kernel, buffer.data() + align, size,
                          "align " + std::to_string(align) + " size " + std::to_string(size));
      }
    }
  }
}

TEST(TextScan, CtrlZAtEveryPositionOfTheFirstVectors) {
  std::vector<unsigned char> buffer(512, 9);
  for (const TextScanKernel& kernel : Kernels()) {
    for (std::size_t at = 0; at < 300; ++at) {
      buffer[at] = 26;
      const TextScan scan = kernel.scan(buffer.data(), buffer.size());
      EXPECT_EQ(scan.tabs, static_cast<std::int64_t>(at)) << kernel.name << " at " << at;
      EXPECT_TRUE(scan.ended) << kernel.name << " at " << at;
      buffer[at] = 9;
    }
  }
}

TEST(TextScan, CountersNeverOverflowOnLongRunsOfTabs) {
  const std::vector<unsigned char> tabs(3 * 1024 * 1024 + 77, 9);
  const std::vector<unsigned char> line_ends(tabs.size(), 10);
  for (const TextScanKernel& kernel : Kernels()) {
    const TextScan scan = kernel.scan(tabs.data(), tabs.size());
    EXPECT_EQ(scan.tabs, static_cast<std::int64_t>(tabs.size())) << kernel.name;
    EXPECT_FALSE(scan.ended) << kernel.name;
    EXPECT_EQ(kernel.count_line_ends(line_ends.data(), line_ends.size()),
              static_cast<std::int64_t>(line_ends.size()))
        << kernel.name;
    EXPECT_EQ(kernel.scan_with_line_ends(line_ends.data(), line_ends.size()).line_ends,
              static_cast<std::int64_t>(line_ends.size()))
        << kernel.name;
    EXPECT_EQ(kernel.scan_with_line_ends(tabs.data(), tabs.size()).tabs,
              static_cast<std::int64_t>(tabs.size()))
        << kernel.name;
  }
}

// The processor's features decide which passes run, widest first (ScanText takes the first), the
// plain loop, which every processor runs, always last.
TEST(TextScan, TheWidestPassThatTheProcessorRunsComesFirst) {
  struct Case {
    CpuFeatures cpu;
    std::vector<std::string> names;
  };
#if defined(__x86_64__) || defined(__i386__)
  const Case cases[] = {
      {{true, true, false}, {"avx2", "sse2", "plain"}},
      {{true, false, false}, {"sse2", "plain"}},
      {{false, false, false}, {"plain"}},
  };
#elif defined(__aarch64__)
  const Case cases[] = {
      {{false, false, true}, {"neon", "plain"}},
      {{false, false, false}, {"plain"}},
  };
#else
  const Case cases[] = {{{true, true, true}, {"plain"}}};
#endif
  for (const Case& c : cases) {
    std::size_t count = 0;
    const TextScanKernel* kernels = TextScanKernelsFor(c.cpu, &count);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back(kernels[i].name);
    EXPECT_EQ(names, c.names);
  }
}

// The passes the program chooses from are those of the processor the tests run on, as the
// compiler's own look at it tells.
TEST(TextScan, ThePassesAreThoseOfTheProcessorTheProgramRunsOn) {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  const CpuFeatures cpu = {__builtin_cpu_supports("sse2") != 0, __builtin_cpu_supports("avx2") != 0,
                           false};
#elif defined(__aarch64__)
  const CpuFeatures cpu = {false, false, true};  // every 64-bit ARM processor has NEON
#else
  const CpuFeatures cpu = {false, false, false};
#endif
  std::size_t count = 0;
  const TextScanKernel* expected = TextScanKernelsFor(cpu, &count);
  std::vector<std::string> expected_names;
  for (std::size_t i = 0; i < count; ++i) expected_names.push_back(expected[i].name);
  std::vector<std::string> names;
  for (const TextScanKernel& kernel : Kernels()) names.push_back(kernel.name);
  EXPECT_EQ(names, expected_names);
}

}  // namespace

// The word-at-a-time search from the end: every length to past three words, with a last line end
// at every place or none, an earlier one before it, and bytes one bit away from a line end.
TEST(TextScan, TheBytesAfterTheLastLineEndAreFoundAtEveryPlace) {
  for (std::size_t size = 0; size <= 27; ++size) {
    for (std::size_t at = 0; at <= size; ++at) {
      std::vector<unsigned char> bytes(size + 1, 0x0b);  // the last byte lies past the range
      for (std::size_t i = 0; i < size; i += 3) bytes[i] = 0x8a;
      if (at < size) {
        bytes[at / 2] = '\n';  // an earlier one, where there is room
        bytes[at] = '\n';
      }
      const std::size_t expected = at < size ? size - at - 1 : size;
      ASSERT_EQ(BytesAfterLastLineEnd(bytes.data(), size), expected) << size << " " << at;
    }
  }
}

}  // namespace QuintrelU
