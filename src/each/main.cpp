// quintrel-each: every file named counted side by side, each that holds tabs or could not be
// checked told in the order given, and the highest answer told by the exit code.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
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
#include "platform/text_writer.h"
#include "scan/tally_tabs.h"

namespace {

const platform::Unit kUnits[] = {
    platform::kSystemUnit, platform::kSysUtilsUnit, ConstU::kUnit, NamesU::kUnit,
    AppU::kUnit,           QuintrelU::kUnit,
};

// What `quintrel NAME /Q` answers, as its exit code; for a name that could not be checked, why;
// where the first tab stands, when asked.
struct Verdict {
  int exit_code;
  int error_code;
  std::int64_t line;
  std::int64_t column;
};

// A name's verdict and the lines that tell it, made with it. The lines' storage is kept by the
// name's place from name to name: the memory a run takes is then that of its places, not of how
// many answers wait to be told, which the threads' timing decides.
struct Answer {
  Verdict verdict;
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
  Checks(NamesU::NameSource& source, each::KeptBlocks& blocks, bool places, std::size_t window);
  Checks(const Checks&) = delete;
  Checks& operator=(const Checks&) = delete;
  // The reasons told are written out on every way out of the run, before the report of a failure
  // that ends it.
  ~Checks() { static_cast<void>(errors_.Flush()); }

  TasksInOrder::Taken Take(std::size_t index, bool alone) noexcept override;
  // Typed names that each stand for themselves are there already; a list or an expansion reads.
  bool TakeMayWait() const noexcept override {
    return source_.KnownCount() == NamesU::NameSource::kUnknown;
  }
  TasksInOrder::Outcome Run(std::size_t index, unsigned worker, bool alone) noexcept override;
  std::exception_ptr Tell(std::size_t index) noexcept override;

  /// The highest answer told so far.
  int Highest() const { return highest_; }

 private:
  Verdict Check(const os::NameToCheck& name, platform::ReaderBlock* block) const;
  void WriteAnswer(Answer* answer);
  bool GiveBackOutputBuffers() noexcept;

  const os::PathExpander paths_;
  NamesU::NameSource& source_;
  each::KeptBlocks& blocks_;
  const bool places_;  // tell where each file's first tab stands
  const std::size_t window_;
  std::unique_ptr<os::NameToCheck[]> names_;
  std::unique_ptr<Answer[]> answers_;
  const bool output_apart_from_error_;
  // Whether a reader may wait for each line told on standard output, or on standard error: what
  // is told is then written out whenever the telling pauses.
  const bool output_awaited_;
  const bool errors_awaited_;
  platform::TextWriter errors_{platform::TextWriter::OpenStandardError};
  int highest_ = ConstU::kExitNoTabs;
};

// Lines go out in writes of this size where no reader waits for each of them. On Linux blocks
// this large are mapped apart from the heap (process_posix.cpp), so that memory given back is
// free at once for a check to have.
constexpr std::size_t kOutputBufferSize = std::size_t{128} * 1024;

Checks::Checks(NamesU::NameSource& source, each::KeptBlocks& blocks, bool places,
               std::size_t window)
    : source_(source),
      blocks_(blocks),
      places_(places),
      window_(window),
      names_(new os::NameToCheck[window]),
      answers_(new Answer[window]),
      output_apart_from_error_(
          !os::MayShareFile(os::StandardOutputHandle(), os::StandardErrorHandle())),
      output_awaited_(os::ReaderMayAwait(os::StandardOutputHandle())),
      errors_awaited_(os::ReaderMayAwait(os::StandardErrorHandle())) {
  platform::EnlargeOutputBuffer(kOutputBufferSize);
  errors_.Enlarge(kOutputBufferSize);
}

// False where there were none to give back. What they held is written out; a failure of
// standard output is raised by its next write, or at shut-down.
bool Checks::GiveBackOutputBuffers() noexcept {
  const bool errors_given_back = errors_.Shrink();
  static_cast<void>(errors_.TakeResult());
  return platform::ShrinkOutputBuffer() || errors_given_back;
}

// The steps of quintrel's own run, the path expansion, the existence test and the count, as far
// as the exit code needs: the first tab decides it, and tells its place from the same read.
Verdict Checks::Check(const os::NameToCheck& name, platform::ReaderBlock* block) const {
  std::string path = name.open_as.empty() ? paths_.ExpandForOpening(name.name) : name.open_as;
  const QuintrelU::TabPlace tab = QuintrelU::FindFirstTab(std::move(path), places_, block);
  if (tab.open_error != 0) return {ConstU::kExitError, tab.open_error, 0, 0};
  return {tab.found ? ConstU::kExitTabsFound : ConstU::kExitNoTabs, 0, tab.line, tab.column};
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

// The lines that tell an answer, into its place's storage. Made by the check, where a shortage
// of memory is met as any other (again alone), so that telling, on whichever thread, needs no
// memory.
void MakeLines(const os::NameToCheck& checked, bool places, Answer* answer) {
  const EachTexts& texts = EachTextsHere();
  const std::string& name = checked.name;
  const Verdict& verdict = answer->verdict;
  answer->output_line.clear();
  answer->error_line.clear();
  if (!checked.list_place.empty()) {
    // A list's entry that is no name, or a list that cannot be read on: told by its place.
    answer->error_line.append(kEachProgramName).append(": ").append(checked.list_place);
    answer->error_line.append(": ");
    if (checked.place_is_entry && verdict.error_code == os::kErrorInvalidName && name.empty()) {
      answer->error_line.append("invalid zero-length file name");
    } else {
      answer->error_line.append(platform::EInOutError(verdict.error_code).Message()).append(".");
    }
  } else if (verdict.exit_code == ConstU::kExitTabsFound) {
    if (places) {
      texts.AppendAnswerLineWithPlace(name, verdict.line, verdict.column, "holds tabs",
                                      &answer->output_line);
    } else {
      texts.AppendAnswerLine(name, "holds tabs", &answer->output_line);
    }
  } else if (verdict.exit_code == ConstU::kExitError) {
    // The I/O error table's words, as the failure report of quintrel would give them.
    texts.AppendReasonLine(name, platform::EInOutError(verdict.error_code).Message(),
                           &answer->error_line);
    texts.AppendAnswerLine(name, "could not be checked", &answer->output_line);
  }
}

// Lines up to this long keep their place's storage from name to name.
constexpr std::size_t kLongestLineKept = 1024;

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
TasksInOrder::Outcome Checks::Run(std::size_t index, unsigned worker, bool alone) noexcept {
  const os::NameToCheck& name = names_[index % window_];
  Answer& answer = answers_[index % window_];
  answer.verdict = {ConstU::kExitError, name.error_code, 0, 0};
  for (bool checked = name.error_code != 0; !checked;) {
    try {
      answer.verdict = Check(name, blocks_.For(worker, alone));
      checked = true;
    } catch (const platform::EInOutError& error) {
      answer.verdict = {ConstU::kExitError, error.ErrorCode(), 0, 0};
      checked = true;
    } catch (const platform::EOutOfMemory&) {
      // Alone, the output buffers' memory is given back before a shortage ends the run: the
      // run then needs no more than quintrel would.
      if (!alone || !GiveBackOutputBuffers()) return OutOfMemory(alone);
    } catch (...) {
      return {std::current_exception(), false};
    }
  }
  if (name.error_code == 0 && !alone && IsShortage(answer.verdict.error_code)) {
    return {nullptr, true};
  }
  try {
    MakeLines(name, places_, &answer);
  } catch (const platform::EOutOfMemory&) {
    return OutOfMemory(alone);
  } catch (...) {
    return {std::current_exception(), false};
  }
  return {nullptr, false};
}

// Writes the lines the check made, and empties them. Where standard output and standard error
// may be one file, each line is written out before the next, so that they keep their order. An
// error in telling a reason has nowhere else to be told.
void Checks::WriteAnswer(Answer* answer) {
  if (!answer->error_line.empty()) {
    if (!output_apart_from_error_) platform::FlushOutput();
    errors_.Write(answer->error_line);
    errors_.EndLine();
    if (!output_apart_from_error_) static_cast<void>(errors_.Flush());
    static_cast<void>(errors_.TakeResult());
  }
  if (!answer->output_line.empty()) platform::WriteLine(answer->output_line);
  LetGoOfTold(&answer->output_line);
  LetGoOfTold(&answer->error_line);
}

// Tells a name's answer, or, when the telling pauses, writes out what it told where a reader may
// be waiting for it: such a reader sees every line known so far while the next one is awaited.
std::exception_ptr Checks::Tell(std::size_t index) noexcept {
  try {
    if (index != TasksInOrder::kNoIndex) {
      Answer& answer = answers_[index % window_];
      highest_ = std::max(highest_, answer.verdict.exit_code);
      WriteAnswer(&answer);
    } else {
      if (errors_awaited_) static_cast<void>(errors_.Flush());
      if (output_awaited_) platform::FlushOutput();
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
