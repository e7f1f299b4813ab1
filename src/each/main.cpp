// quintrel-each: every file named counted side by side, each that holds tabs or could not be
// checked told in the order given, and the highest answer told by the exit code.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/app_name.h"
#include "app/constants.h"
#include "app/screens.h"
#include "each/kept_blocks.h"
#include "each/name_list.h"
#include "each/report.h"
#include "platform/exceptions.h"
#include "platform/os/error_codes.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/os/process.h"
#include "platform/runtime.h"
#include "platform/tasks_in_order.h"
#include "platform/text_reader.h"
#include "scan/tally_tabs.h"

namespace {

const platform::Unit kUnits[] = {
    platform::kSystemUnit, platform::kSysUtilsUnit, ConstU::kUnit, NamesU::kUnit,
    AppU::kUnit,           QuintrelU::kUnit,
};

// What `quintrel NAME /Q` answers, as its exit code; for a name that could not be checked, why;
// where the first tab stands, when asked; and the lines that tell it, made with the answer.
struct Answer {
  int exit_code;
  int error_code;
  std::int64_t line;
  std::int64_t column;
  std::string output_line;  // empty for a name that holds no tab
  std::string error_line;   // why it could not be checked
};

// The names taken and not yet told, at most, per checker: a list of any length runs in the memory
// of these, and a checker held by a slow file is passed by at most this many names on each other.
constexpr std::size_t kWindowPerChecker = 64;

using platform::TasksInOrder;

// The names checked side by side and told in order, in rings of places (index modulo window)
// that whichever thread takes, checks or tells a name fills.
class Checks final : public TasksInOrder::Work {
 public:
  Checks(NamesU::NameSource& source, each::KeptBlocks& blocks, bool places, std::size_t window)
      : source_(source),
        blocks_(blocks),
        places_(places),
        window_(window),
        names_(new os::NameToCheck[window]),
        answers_(new Answer[window]),
        output_apart_from_error_(
            !os::MayShareFile(os::StandardOutputHandle(), os::StandardErrorHandle())) {}

  TasksInOrder::Taken Take(std::size_t index, bool alone) noexcept override;
  TasksInOrder::Outcome Run(std::size_t index, bool alone) noexcept override;
  std::exception_ptr Tell(std::size_t index) noexcept override;

  /// The highest answer told so far.
  int Highest() const { return highest_; }

 private:
  Answer Check(const os::NameToCheck& name, platform::ReaderBlock* block) const;

  const os::PathExpander paths_;
  NamesU::NameSource& source_;
  each::KeptBlocks& blocks_;
  const bool places_;  // tell where each file's first tab stands
  const std::size_t window_;
  std::unique_ptr<os::NameToCheck[]> names_;
  std::unique_ptr<Answer[]> answers_;
  const bool output_apart_from_error_;
  int highest_ = ConstU::kExitNoTabs;
};

// The steps of quintrel's own run, the path expansion, the existence test and the count, as far
// as the exit code needs: the first tab decides it, and tells its place from the same read.
Answer Checks::Check(const os::NameToCheck& name, platform::ReaderBlock* block) const {
  const std::string path = name.open_as.empty() ? paths_.ExpandForOpening(name.name) : name.open_as;
  if (!places_) {
    const bool tabs = QuintrelU::HoldsTabs(path, block);
    return {tabs ? ConstU::kExitTabsFound : ConstU::kExitNoTabs, 0, 0, 0, {}, {}};
  }
  const QuintrelU::TabPlace tab = QuintrelU::FindFirstTab(path, block);
  return {
      tab.found ? ConstU::kExitTabsFound : ConstU::kExitNoTabs, 0, tab.line, tab.column, {}, {}};
}

// Descriptors and memory are shared with the checks running beside this one: their lack is
// this name's answer only when it is met with no other check running.
bool IsShortage(int error_code) {
  return error_code == os::kErrorTooManyOpenFiles || error_code == os::kErrorNotEnoughMemory;
}

// Exhausted memory, met in a catch handler: the name is checked again alone; alone, it ends the
// run when the names before it have been told.
TasksInOrder::Outcome OutOfMemory(bool alone) {
  if (!alone) return {nullptr, true};
  return {std::current_exception(), false};
}

// The next name from the source, into its place.
TasksInOrder::Taken Checks::Take(std::size_t index, bool alone) noexcept {
  try {
    return {!source_.Next(&names_[index % window_]), {}};
  } catch (const platform::EOutOfMemory&) {
    return {false, OutOfMemory(alone)};
  } catch (...) {
    return {false, {std::current_exception(), false}};
  }
}

// The lines that tell an answer. Made by the check, where a shortage of memory is met as any
// other (again alone), so that telling, on whichever thread, needs no memory.
void MakeLines(const os::NameToCheck& checked, bool places, Answer* answer) {
  const EachTexts& texts = EachTextsHere();
  const std::string& name = checked.name;
  if (!checked.list_place.empty()) {
    // A list's entry that is no name, or a list that cannot be read on: told by its place.
    answer->error_line.append(kEachProgramName).append(": ").append(checked.list_place);
    answer->error_line.append(": ");
    if (checked.place_is_entry && answer->error_code == os::kErrorInvalidName && name.empty()) {
      answer->error_line.append("invalid zero-length file name");
    } else {
      answer->error_line.append(platform::EInOutError(answer->error_code).Message()).append(".");
    }
  } else if (answer->exit_code == ConstU::kExitTabsFound) {
    answer->output_line =
        places ? texts.AnswerLineWithPlace(name, answer->line, answer->column, "holds tabs")
               : texts.AnswerLine(name, "holds tabs");
  } else if (answer->exit_code == ConstU::kExitError) {
    // The I/O error table's words, as the failure report of quintrel would give them.
    answer->error_line =
        texts.ReasonLine(name, platform::EInOutError(answer->error_code).Message());
    answer->output_line = texts.AnswerLine(name, "could not be checked");
  }
}

// Lines up to this long keep their place's storage from name to name.
constexpr std::size_t kLongestLineKept = 1024;

// Copied into the storage its place kept: the memory a run takes is then that of its places,
// not of how many answers wait to be told, which the threads' timing decides.
void Keep(const Answer& answer, Answer* place) {
  place->exit_code = answer.exit_code;
  place->error_code = answer.error_code;
  place->line = answer.line;
  place->column = answer.column;
  place->output_line.assign(answer.output_line);
  place->error_line.assign(answer.error_line);
}

// Empties a told line; a long one's storage is let go, as no place need keep that much.
void LetGoOfTold(std::string* line) {
  if (line->capacity() > kLongestLineKept) {
    *line = std::string();
  } else {
    line->clear();
  }
}

// A file that cannot be read is that name's answer; anything else, such as exhausted memory
// with no other check running, ends the run when the names before it have been told.
TasksInOrder::Outcome Checks::Run(std::size_t index, bool alone) noexcept {
  const os::NameToCheck& name = names_[index % window_];
  Answer answer = {ConstU::kExitError, name.error_code, 0, 0, {}, {}};
  try {
    if (name.error_code == 0) {
      each::BlockLoan loan(blocks_, alone);
      answer = Check(name, loan.Block());
    }
  } catch (const platform::EInOutError& error) {
    if (!alone && IsShortage(error.ErrorCode())) return {nullptr, true};
    answer = {ConstU::kExitError, error.ErrorCode(), 0, 0, {}, {}};
  } catch (const platform::EOutOfMemory&) {
    return OutOfMemory(alone);
  } catch (...) {
    return {std::current_exception(), false};
  }
  try {
    MakeLines(name, places_, &answer);
    Keep(answer, &answers_[index % window_]);
  } catch (const platform::EOutOfMemory&) {
    return OutOfMemory(alone);
  } catch (...) {
    return {std::current_exception(), false};
  }
  return {nullptr, false};
}

// Writes the lines the check made, and empties them. Where standard output and standard error
// may be one file, standard output is written out first, so that the lines keep their order.
void WriteAnswer(Answer* answer, bool output_apart_from_error) {
  if (!answer->error_line.empty()) {
    if (!output_apart_from_error) platform::FlushOutput();
    platform::WriteErrorLine({answer->error_line});
  }
  if (!answer->output_line.empty()) platform::WriteLine(answer->output_line);
  LetGoOfTold(&answer->output_line);
  LetGoOfTold(&answer->error_line);
}

// Tells a name's answer, or, when the telling pauses, writes out what it told: a reader sees
// every line known so far while the next one is awaited.
std::exception_ptr Checks::Tell(std::size_t index) noexcept {
  try {
    if (index == TasksInOrder::kNoIndex) {
      platform::FlushOutput();
    } else {
      Answer& answer = answers_[index % window_];
      highest_ = std::max(highest_, answer.exit_code);
      WriteAnswer(&answer, output_apart_from_error_);
    }
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// Gives the highest answer; the helpers have ended when it returns.
int CheckAndTellEach(bool places) {
  NamesU::NameSource source;
  // One checker per processor; with one, or one name, this thread checks every name itself.
  const auto checkers =
      static_cast<unsigned>(std::min<std::size_t>(os::ProcessorCount(), source.KnownCount()));
  const unsigned helpers = checkers > 1 ? checkers : 0;
  const std::size_t window = helpers > 0 ? helpers * kWindowPerChecker : 1;
  each::KeptBlocks blocks(std::max(helpers, 1U));
  Checks checks(source, blocks, places, window);
  TasksInOrder tasks(checks, window, helpers);
  tasks.Run();
  return checks.Highest();
}

void MainBlock() {
  AppU::SetAppName(ConstU::kApplicationName);
  const os::EachRequest& request = NamesU::Request();
  if (request.help) ShowEachHelp();
  if (request.version) ShowVersion();
  if (!request.misuse.empty()) ShowEachMisuse(request.misuse);
  platform::Halt(CheckAndTellEach(request.places));
}

}  // namespace

int main(int argc, char** argv) {
  platform::Run(argc, argv, kUnits, sizeof kUnits / sizeof kUnits[0], MainBlock);
}
