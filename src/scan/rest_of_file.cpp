#include "scan/rest_of_file.h"

#include "platform/exceptions.h"
#include "platform/os/lock.h"
#include "platform/os/read_lease.h"
#include "scan/parallel_count.h"

namespace QuintrelU {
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

}  // namespace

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

}  // namespace QuintrelU
