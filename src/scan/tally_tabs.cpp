#include "scan/tally_tabs.h"

#include <cstring>

#include "platform/exceptions.h"
#include "platform/os/lock.h"
#include "scan/parallel_count.h"
#include "scan/text_scan.h"
#include "scan/text_tally.h"

namespace QuintrelU {

bool CountTabsInBlock(platform::ByteBlock block, void* tally) {
  const TextScan scan = ScanText(block.data, block.size);
  static_cast<TextTally*>(tally)->tabs += scan.tabs;
  return !scan.ended;
}

bool FindTabInBlock(platform::ByteBlock block, void* tally) {
  const TextScan scan = ScanText(block.data, block.size);
  static_cast<TextTally*>(tally)->tabs += scan.tabs;
  return scan.tabs == 0 && !scan.ended;
}

// The line ends are counted only up to what decides: the first tab, or the text's end. A block
// that neither holds counts them in the pass that looks for both.
bool FindTabPlaceInBlock(platform::ByteBlock block, void* tally) {
  const TextLineScan scan = ScanTextAndLineEnds(block.data, block.size);
  TextTally here;
  here.tabs = scan.tabs;
  std::size_t before = block.size;
  if (scan.tabs > 0 || scan.ended) {
    const void* decided = std::memchr(block.data, scan.tabs > 0 ? '\t' : '\x1a', block.size);
    before = static_cast<std::size_t>(static_cast<const unsigned char*>(decided) - block.data);
    here.line_ends = CountLineEnds(block.data, before);
  } else {
    here.line_ends = scan.line_ends;
  }
  // A block with no line end, as minified or one-line files fill, is not searched again.
  here.line_bytes = static_cast<std::int64_t>(
      here.line_ends == 0 ? before : BytesAfterLastLineEnd(block.data, before));
  static_cast<TextTally*>(tally)->Append(here);
  return scan.tabs == 0 && !scan.ended;
}

namespace {

// Large files counted side by side, as quintrel-each counts them, wait their turn for the
// process's one lease (os::ReadLease) rather than be counted in one pass each.
os::Lock g_one_lease_at_a_time;

// The readers stop once a writer has asked for the file, or the process is told to stop.
class LeaseBroken final : public StopCondition {
 public:
  explicit LeaseBroken(const os::ReadLease& lease) : lease_(lease) {}
  bool Met() const override { return !lease_.Holds(); }

 private:
  const os::ReadLease& lease_;
};

// Readers that see the file at different moments could add up bytes of two versions that no one
// pass could meet together. They share the file only under the system's promise that no one
// writes it meanwhile: true, with the count's code in *code, when the promise held throughout.
bool CountUnderLease(platform::TextReader& reader, std::uint64_t begin, std::uint64_t size,
                     const ParallelPlan& plan, platform::TextReader::BlockVisitor count_block,
                     TextTally* tally, int* code) {
  os::LockHolder one_lease(g_one_lease_at_a_time);
  os::ReadLease lease;
  if (!reader.TakeLease(&lease)) return false;
  TextTally shared;
  *code = CountTabsInParallel(reader, begin, size, plan, LeaseBroken(lease), count_block, &shared);
  if (!lease.Release()) return false;
  tally->Append(shared);
  return true;
}

// When the promise cannot be had, or a writer breaks it, one pass from begin gives the count,
// with the lease free for another file meanwhile. That pass reads at offsets: on Windows the
// workers' reads have moved the file's position.
int CountLargeFile(platform::TextReader& reader, std::uint64_t begin, std::uint64_t size,
                   const ParallelPlan& plan, platform::TextReader::BlockVisitor count_block,
                   TextTally* tally) {
  int code = 0;
  if (CountUnderLease(reader, begin, size, plan, count_block, tally, &code)) return code;
  return reader.ReadRange(begin, platform::TextReader::kToTheEnd, count_block, tally);
}

// Appends the tally of the file from where ReadEach stands to where the text ends.
void TallyTheRest(platform::TextReader& reader, platform::TextReader::BlockVisitor count_block,
                  TextTally& count) {
  // A pipe, a FIFO or a device can only be read front to back, as far as the text goes.
  std::uint64_t size = 0;
  const std::uint64_t begin = reader.ReadSoFar();
  if (!reader.SizeOfRegularFile(&size)) {
    platform::IoCheck(reader.ReadEach(count_block, &count));
  } else if (const ParallelPlan plan = PlanForThisProcess(size > begin ? size - begin : 0);
             plan.workers > 1) {
    platform::IoCheck(CountLargeFile(reader, begin, size, plan, count_block, &count));
  } else {
    platform::IoCheck(reader.ReadEach(count_block, &count, size));
  }
}

// The file's tally as count_block appends it, read as far as the text goes on. tally holds what
// was read before a failure.
void Tally(const std::string& file_name, platform::TextReader::BlockVisitor count_block,
           TextTally& count) {
  count = {};
  platform::TextReader reader(file_name);
  platform::IoCheck(reader.Open());
  TallyTheRest(reader, count_block, count);
  platform::IoCheck(reader.Close());
}

struct FirstBlock {
  platform::TextReader::BlockVisitor count_block;
  TextTally* tally;
  bool text_goes_on;
  bool whole;  // the read gave all it asked for
};

bool CountFirstBlock(platform::ByteBlock block, void* context) {
  auto* first = static_cast<FirstBlock*>(context);
  first->text_goes_on = first->count_block(block, first->tally);
  first->whole = block.size == platform::TextReader::kBlockSize;
  return false;
}

// The same where the first tab decides, of a file that os::TestExistence finds (its answer is
// raised where it does not). The first block decides most files: a tab in it or a byte 26 ends
// the count; a short one is most likely all of a small file, which the next read, giving
// nothing, confirms, so that the file's kind and size are asked for only after a whole block.
void TallyToTheFirstTab(const std::string& expanded_path, platform::CheckerKeeps* kept,
                        platform::TextReader::BlockVisitor count_block, TextTally& count) {
  count = {};
  platform::TextReader reader(expanded_path, kept);
  platform::IoCheck(reader.OpenExisting());
  FirstBlock first = {count_block, &count, false, false};
  platform::IoCheck(reader.ReadEach(CountFirstBlock, &first));
  if (first.text_goes_on && first.whole) {
    TallyTheRest(reader, count_block, count);
  } else if (first.text_goes_on) {
    platform::IoCheck(reader.ReadEach(count_block, &count));
  }
  platform::IoCheck(reader.Close());
}

}  // namespace

const platform::Unit kUnit = {"QuintrelU", nullptr, nullptr};

// The caller's total holds what was counted before a failure, as the exception leaves.
bool TallyTabs(const std::string& file_name, std::int64_t& count) {
  struct TabsGivenBack {
    TextTally tally;
    std::int64_t& count;
    ~TabsGivenBack() { count = tally.tabs; }
  } counted = {{}, count};
  Tally(file_name, CountTabsInBlock, counted.tally);
  return true;
}

bool HoldsTabs(const std::string& expanded_path, platform::CheckerKeeps* kept) {
  TextTally tally;
  TallyToTheFirstTab(expanded_path, kept, FindTabInBlock, tally);
  return tally.tabs != 0;
}

TabPlace FindFirstTab(const std::string& expanded_path, platform::CheckerKeeps* kept) {
  TextTally tally;
  TallyToTheFirstTab(expanded_path, kept, FindTabPlaceInBlock, tally);
  return {tally.tabs != 0, tally.line_ends + 1, tally.line_bytes + 1};
}

}  // namespace QuintrelU
