// The reader blocks that quintrel-each's checkers keep from name to name.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/text_reader.h"

namespace each {

/// The blocks kept from name to name instead of taken anew for each: one for each worker of the
/// run, which no two checks running at once share, so that none is taken under a lock.
class KeptBlocks {
 public:
  explicit KeptBlocks(std::size_t workers);

  /// The block that worker keeps. Alone, the others are let go first, one that was had kept in
  /// its place, as no other check holds them: a check retried for want of memory has all there
  /// is.
  platform::ReaderBlock* For(unsigned worker, bool alone);

 private:
  const std::size_t count_;
  std::unique_ptr<platform::ReaderBlock[]> blocks_;
};

}  // namespace each
