#include "scan/tally_tabs.h"

#include "platform/exceptions.h"
#include "platform/os/lock.h"
#include "scan/parallel_count.h"
#include "scan/text_scan.h"

namespace QuintrelU {

// Adds straight into the caller's total, so that it holds what was counted before a failure.
bool CountTabsInBlock(platform::ByteBlock block, void* tab_total) {
  const TextScan scan = ScanText(block.data, block.size);
  *static_cast<std::int64_t*>(tab_total) += scan.tabs;
  return !scan.ended;
}

bool FindTabInBlock(platform::ByteBlock block, void* tab_total) {
  const TextScan scan = ScanText(block.data, block.size);
  *static_cast<std::int64_t*>(tab_total) += scan.tabs;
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
bool CountUnderLease(platform::TextReader& reader, std::uint64_t size, const ParallelPlan& plan,
                     platform::TextReader::BlockVisitor count_block, std::int64_t* tab_total,
                     int* code) {
  os::LockHolder one_lease(g_one_lease_at_a_time);
  os::ReadLease lease;
  if (!reader.TakeLease(&lease)) return false;
  std::int64_t tabs = 0;
  *code = CountTabsInParallel(reader, size, plan, LeaseBroken(lease), count_block, &tabs);
  if (!lease.Release()) return false;
  *tab_total += tabs;
  return true;
}

// When the promise cannot be had, or a writer breaks it, one pass from the start gives the
// count, with the lease free for another file meanwhile. That pass reads at offsets: on Windows
// the workers' reads have moved the file's position.
int CountLargeFile(platform::TextReader& reader, std::uint64_t size, const ParallelPlan& plan,
                   platform::TextReader::BlockVisitor count_block, std::int64_t* tab_total) {
  int code = 0;
  if (CountUnderLease(reader, size, plan, count_block, tab_total, &code)) return code;
  return reader.ReadRange(0, platform::TextReader::kToTheEnd, count_block, tab_total);
}

// The file's tabs as count_block adds them up, read as far as it goes on; with test_existence,
// a file that os::TestExistence does not find raises its answer.
void Tally(const std::string& file_name, platform::TextReader::BlockVisitor count_block,
           bool test_existence, std::int64_t& count) {
  count = 0;
  platform::TextReader reader(file_name);
  platform::IoCheck(test_existence ? reader.OpenExisting() : reader.Open());
  // A pipe, a FIFO or a device can only be read front to back, as far as the text goes.
  std::uint64_t size = 0;
  if (!reader.SizeOfRegularFile(&size)) {
    platform::IoCheck(reader.ReadEach(count_block, &count));
  } else if (const ParallelPlan plan = PlanForThisProcess(size); plan.workers > 1) {
    platform::IoCheck(CountLargeFile(reader, size, plan, count_block, &count));
  } else {
    platform::IoCheck(reader.ReadEach(count_block, &count, size));
  }
  platform::IoCheck(reader.Close());
}

}  // namespace

const platform::Unit kUnit = {"QuintrelU", nullptr, nullptr};

bool TallyTabs(const std::string& file_name, std::int64_t& count) {
  Tally(file_name, CountTabsInBlock, false, count);
  return true;
}

bool HoldsTabs(const std::string& expanded_path) {
  std::int64_t tabs = 0;
  Tally(expanded_path, FindTabInBlock, true, tabs);
  return tabs != 0;
}

}  // namespace QuintrelU
