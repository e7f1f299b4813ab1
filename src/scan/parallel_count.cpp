#include "scan/parallel_count.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "platform/os/lock.h"
#include "platform/os/process.h"
#include "platform/os/thread.h"

namespace QuintrelU {
namespace {

// Chunks large enough that a worker reads several blocks per hand-out, small enough that the
// workers read close together in the file and finish close together. Whole blocks, so that every
// read, and every 128-byte retry of a failed one, covers what it would in one pass.
constexpr std::uint64_t kChunkSize = 8 << 20;
static_assert(kChunkSize % platform::TextReader::kBlockSize == 0, "chunks are whole blocks");
// The readers run at most so many chunks ahead of the first one not yet added up: their results
// wait in a window of this size, whatever the file's size.
constexpr unsigned kMostChunksAhead = 32;
// Below two chunks a thread costs more than it saves.
constexpr std::uint64_t kSmallestParallelFile = 2 * kChunkSize;
// Bounds the concurrent reads (and the blocks in memory: one each). On a spinning disk the
// readers stay within a few chunks of each other, so the heads move little.
constexpr unsigned kMostWorkers = 8;

struct ChunkResult {
  TextTally tally;
  bool ends_text = false;  // a byte 26, the file's end or a failed read came before its end
  int error = 0;
  bool done = false;
};

// What the readers share: the chunks handed out, and the running sum of those already added up
// in file order.
class Work {
 public:
  Work(std::uint64_t begin, std::uint64_t size, const ParallelPlan& plan, const StopCondition& stop,
       platform::TextReader::BlockVisitor count_block)
      : count_block_(count_block),
        begin_(begin),
        size_(size),
        chunk_size_(plan.chunk_size),
        chunk_count_((size - begin + plan.chunk_size - 1) / plan.chunk_size),
        chunks_ahead_(std::clamp(plan.chunks_ahead, 1u, kMostChunksAhead)),
        first_end_(chunk_count_),
        stop_(stop) {}

  const platform::TextReader::BlockVisitor count_block_;

  std::uint64_t begin() const { return begin_; }
  std::uint64_t size() const { return size_; }
  std::uint64_t chunk_size() const { return chunk_size_; }

  /// The next chunk that the text may reach; waits while the readers are too far ahead. False
  /// when there is none.
  bool TakeChunk(std::uint64_t* index) {
    os::LockHolder holder(lock_);
    for (;;) {
      if (text_ended_ || next_ >= chunk_count_ || next_ > first_end_.load() || Stopped()) {
        return false;
      }
      if (next_ < added_ + chunks_ahead_) break;
      window_moved_.Wait(holder);
    }
    *index = next_++;
    return true;
  }

  /// Whether a chunk before this one has already ended the text, so that nothing in it counts.
  bool TextEndedBefore(std::uint64_t index) const { return first_end_.load() < index; }

  /// Whether the readers are to stop, so that nothing read from now on counts.
  bool Stopped() const { return stop_.Met(); }

  /// A reader that stops leaving its chunk unread wakes those that wait for it, as it will never
  /// be added up.
  void LeaveChunk() {
    os::LockHolder holder(lock_);
    window_moved_.WakeAll();
  }

  void NoteTextEnd(std::uint64_t index) {
    std::uint64_t end = first_end_.load();
    while (index < end && !first_end_.compare_exchange_weak(end, index)) {
    }
  }

  /// Records a chunk's result and adds up, in file order, every chunk now complete.
  void FinishChunk(std::uint64_t index, const ChunkResult& result) {
    if (result.ends_text) NoteTextEnd(index);
    os::LockHolder holder(lock_);
    window_[index % chunks_ahead_] = result;
    window_[index % chunks_ahead_].done = true;
    while (!text_ended_ && added_ < next_ && window_[added_ % chunks_ahead_].done) {
      ChunkResult& chunk = window_[added_ % chunks_ahead_];
      chunk.done = false;
      tally_.Append(chunk.tally);
      if (chunk.ends_text) {
        text_ended_ = true;
        error_ = chunk.error;
      } else {
        ++added_;
      }
    }
    window_moved_.WakeAll();
  }

  /// Once every reader has stopped: whether the text ended inside the chunks, their tally and
  /// the error that ended it.
  bool TextEnded() const { return text_ended_; }
  const TextTally& Tally() const { return tally_; }
  int Error() const { return error_; }

 private:
  const std::uint64_t begin_;
  const std::uint64_t size_;
  const std::uint64_t chunk_size_;
  const std::uint64_t chunk_count_;
  const unsigned chunks_ahead_;
  std::atomic<std::uint64_t> first_end_;  // the first chunk known to end the text
  const StopCondition& stop_;

  os::Lock lock_;
  os::Condition window_moved_;
  std::uint64_t next_ = 0;   // the next chunk to hand out
  std::uint64_t added_ = 0;  // the first chunk not yet added up
  bool text_ended_ = false;
  TextTally tally_;
  int error_ = 0;
  ChunkResult window_[kMostChunksAhead];
};

struct ChunkReading {
  Work* work;
  std::uint64_t index;
  std::uint64_t bytes_read = 0;
  bool abandoned = false;  // an earlier chunk ended the text, or the readers were stopped
  ChunkResult result;
};

// Checked at every block, so that a reader stops within one read once an earlier chunk has
// ended the text, however large the file, or once they are told to stop.
bool CountTabsInChunk(platform::ByteBlock block, void* context) {
  auto* reading = static_cast<ChunkReading*>(context);
  if (reading->work->TextEndedBefore(reading->index) || reading->work->Stopped()) {
    reading->abandoned = true;
    return false;
  }
  reading->bytes_read += block.size;
  if (reading->work->count_block_(block, &reading->result.tally)) return true;
  reading->result.ends_text = true;
  reading->work->NoteTextEnd(reading->index);
  return false;
}

void ReadChunk(platform::TextReader* reader, Work* work, std::uint64_t index) {
  ChunkReading reading = {work, index, 0, false, {}};
  const std::uint64_t begin = work->begin() + index * work->chunk_size();
  const std::uint64_t end = std::min(work->size(), begin + work->chunk_size());
  reading.result.error = reader->ReadRange(begin, end, CountTabsInChunk, &reading);
  if (reading.abandoned) {
    if (work->Stopped()) work->LeaveChunk();
    return;
  }
  // A read that met the file's end before the chunk's end: the file shrank, and one pass would
  // have ended its text there.
  if (reading.result.error != 0 || begin + reading.bytes_read < end) {
    reading.result.ends_text = true;
  }
  work->FinishChunk(index, reading.result);
}

struct Reader {
  platform::TextReader* reader;
  Work* work;
};

void ReadChunks(void* reader_context) {
  const auto* reader = static_cast<const Reader*>(reader_context);
  std::uint64_t index;
  while (reader->work->TakeChunk(&index)) ReadChunk(reader->reader, reader->work, index);
}

}  // namespace

ParallelPlan PlanFor(std::uint64_t size, unsigned processors) {
  if (size < kSmallestParallelFile || processors < 2) return {1, kChunkSize, kMostChunksAhead};
  const std::uint64_t chunks = (size + kChunkSize - 1) / kChunkSize;
  const auto workers =
      static_cast<unsigned>(std::min<std::uint64_t>({processors, kMostWorkers, chunks}));
  return {workers, kChunkSize, kMostChunksAhead};
}

ParallelPlan PlanForThisProcess(std::uint64_t size) {
  return PlanFor(size, size < kSmallestParallelFile ? 1 : os::ProcessorCount());
}

int CountTabsInParallel(platform::TextReader& reader, std::uint64_t begin, std::uint64_t size,
                        const ParallelPlan& plan, const StopCondition& stop,
                        platform::TextReader::BlockVisitor count_block, TextTally* tally) {
  Work work(begin, std::max(begin, size), plan, stop, count_block);

  // Each helper is a reader of its own on a thread of its own; one that cannot be had, for
  // want of a handle, a block or a thread, leaves its chunks to the readers that exist.
  constexpr unsigned kMostHelpers = kMostWorkers - 1;
  std::optional<platform::TextReader> helpers[kMostHelpers];
  Reader helper_readers[kMostHelpers];
  os::ThreadStart starts[kMostHelpers];
  os::ThreadHandle threads[kMostHelpers] = {};
  unsigned started = 0;
  while (started + 1 < std::min(plan.workers, kMostWorkers)) {
    platform::TextReader& helper = helpers[started].emplace(std::string());
    if (helper.OpenAnother(reader) != 0) break;
    helper_readers[started] = {&helper, &work};
    starts[started] = {ReadChunks, &helper_readers[started]};
    if (!os::StartThread(&starts[started], &threads[started])) break;
    ++started;
  }
  Reader self = {&reader, &work};
  ReadChunks(&self);
  // The helpers' handles only read: their destructors close them, as closing can lose nothing.
  for (unsigned i = 0; i < started; ++i) os::JoinThread(threads[i]);

  tally->Append(work.Tally());
  if (work.TextEnded() || work.Stopped()) return work.Error();
  // A file that grew while it was read is read on to its real end.
  return reader.ReadRange(work.size(), platform::TextReader::kToTheEnd, count_block, tally);
}

}  // namespace QuintrelU
