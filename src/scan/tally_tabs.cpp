#include "scan/tally_tabs.h"

#include <utility>

#include "platform/exceptions.h"
#include "scan/block_tally.h"
#include "scan/rest_of_file.h"
#include "scan/text_tally.h"

namespace QuintrelU {
namespace {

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

// The same where the first tab decides, of a file that os::TestExistence finds: 0, or the error
// code of the failed open. The first block decides most files: a tab in it or a byte 26 ends the
// count; a short one is most likely all of a small file, which the next read, giving nothing,
// confirms, so that the file's kind and size are asked for only after a whole block.
int TallyToTheFirstTab(std::string expanded_path, platform::ReaderBlock* block,
                       platform::TextReader::BlockVisitor count_block, TextTally& count) {
  count = {};
  platform::TextReader reader(std::move(expanded_path), block);
  if (const int open_error = reader.OpenExisting(); open_error != 0) return open_error;
  FirstBlock first = {count_block, &count, false, false};
  platform::IoCheck(reader.ReadEach(CountFirstBlock, &first));
  if (first.text_goes_on && first.whole) {
    TallyTheRest(reader, count_block, count);
  } else if (first.text_goes_on) {
    platform::IoCheck(reader.ReadEach(count_block, &count));
  }
  platform::IoCheck(reader.Close());
  return 0;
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

TabPlace FindFirstTab(std::string expanded_path, bool with_place, platform::ReaderBlock* block) {
  TextTally tally;
  const int open_error = TallyToTheFirstTab(
      std::move(expanded_path), block, with_place ? FindTabPlaceInBlock : FindTabInBlock, tally);
  if (open_error != 0) return {false, 0, 0, open_error};
  if (tally.tabs == 0) return {false, 0, 0, 0};
  if (!with_place) return {true, 0, 0, 0};
  return {true, tally.line_ends + 1, tally.line_bytes + 1, 0};
}

}  // namespace QuintrelU
