// quintrel-each: every file named counted side by side, each that holds tabs or could not be
// checked told in the order given, and the highest answer told by the exit code.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_name.h"
#include "app/constants.h"
#include "app/screens.h"
#include "cmdline/name_list.h"
#include "platform/exceptions.h"
#include "platform/os/command_line.h"
#include "platform/os/error_codes.h"
#include "platform/os/path.h"
#include "platform/os/process.h"
#include "platform/runtime.h"
#include "platform/tasks_in_order.h"
#include "scan/tally_tabs.h"

namespace {

const platform::Unit kUnits[] = {
    platform::kSystemUnit, platform::kSysUtilsUnit, ConstU::kUnit, NamesU::kUnit,
    AppU::kUnit,           QuintrelU::kUnit,
};

constexpr char kProgramName[] = "quintrel-each";

// What `quintrel NAME /Q` answers, as its exit code; for a name that could not be checked, why;
// where the first tab stands, when asked.
struct Answer {
  int exit_code;
  int error_code;
  std::int64_t line;
  std::int64_t column;
};

struct Checks {
  const os::PathExpander paths;
  const std::vector<os::NameToCheck>& names;
  const bool places;                  // tell where each file's first tab stands
  std::unique_ptr<Answer[]> answers;  // one per name, filled by whichever thread checks it
  int highest;                        // of the answers told so far
};

// The steps of quintrel's own run, the path expansion, the existence test and the count, as far
// as the exit code needs: the first tab decides it, and tells its place from the same read.
Answer Check(const Checks& checks, const os::NameToCheck& name) {
  const std::string path =
      name.open_as.empty() ? checks.paths.ExpandForOpening(name.name) : name.open_as;
  if (!checks.places) {
    return {QuintrelU::HoldsTabs(path) ? ConstU::kExitTabsFound : ConstU::kExitNoTabs, 0, 0, 0};
  }
  const QuintrelU::TabPlace tab = QuintrelU::FindFirstTab(path);
  return {tab.found ? ConstU::kExitTabsFound : ConstU::kExitNoTabs, 0, tab.line, tab.column};
}

// Descriptors and memory are shared with the checks running beside this one: their lack is
// this name's answer only when it is met with no other check running.
bool IsShortage(int error_code) {
  return error_code == os::kErrorTooManyOpenFiles || error_code == os::kErrorNotEnoughMemory;
}

// A file that cannot be read is that name's answer; anything else, such as exhausted memory
// with no other check running, ends the run when the names before it have been told.
platform::TasksInOrder::Outcome CheckName(std::size_t index, bool alone, void* context) noexcept {
  Checks& checks = *static_cast<Checks*>(context);
  const os::NameToCheck& name = checks.names[index];
  if (name.error_code != 0) {
    checks.answers[index] = {ConstU::kExitError, name.error_code, 0, 0};
    return {nullptr, false};
  }
  try {
    checks.answers[index] = Check(checks, name);
  } catch (const platform::EInOutError& error) {
    if (!alone && IsShortage(error.ErrorCode())) return {nullptr, true};
    checks.answers[index] = {ConstU::kExitError, error.ErrorCode(), 0, 0};
  } catch (const platform::EOutOfMemory&) {
    if (!alone) return {nullptr, true};
    return {std::current_exception(), false};
  } catch (...) {
    return {std::current_exception(), false};
  }
  return {nullptr, false};
}

// One line of a name's answer, built in one piece: a run may tell thousands of them.
std::string AnswerLine(const std::string& name, std::string_view what) {
  constexpr std::size_t kQuotesAndColon = 8;
  std::string line;
  line.reserve(name.size() + kQuotesAndColon + what.size());
  line.append(os::kNameQuote).append(name).append(os::kNameQuote);
  line.append(os::kBeforeWhatIsTold).append(what);
  return line;
}

void Tell(const std::string& name, const Answer& answer, bool places) {
  if (answer.exit_code == ConstU::kExitTabsFound) {
    platform::WriteLine(places ? os::NameWithPlace(name, answer.line, answer.column) + "holds tabs"
                               : AnswerLine(name, "holds tabs"));
  } else if (answer.exit_code == ConstU::kExitError) {
    // Standard output first, so that both in one file keep their order.
    platform::FlushOutput();
    // The I/O error table's words, as the failure report of quintrel would give them.
    const platform::EInOutError reason(answer.error_code);
    platform::WriteErrorLine(
        {kProgramName, ": ", os::kNameQuote, name, os::kNameQuote, ": ", reason.Message(), "."});
    platform::WriteLine(AnswerLine(name, "could not be checked"));
  }
}

// Tells a name's answer, or, when the telling pauses, writes out what it told: a reader sees
// every line known so far while the next one is awaited.
std::exception_ptr TellName(std::size_t index, void* context) noexcept {
  Checks& checks = *static_cast<Checks*>(context);
  try {
    if (index == platform::TasksInOrder::kNoIndex) {
      platform::FlushOutput();
    } else {
      const Answer& answer = checks.answers[index];
      Tell(checks.names[index].name, answer, checks.places);
      checks.highest = std::max(checks.highest, answer.exit_code);
    }
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// Gives the highest answer; the helpers have ended when it returns.
int CheckAndTellEach(const std::vector<os::NameToCheck>& names, bool places) {
  const std::size_t count = names.size();
  Checks checks = {os::PathExpander(), names, places, std::unique_ptr<Answer[]>(new Answer[count]),
                   ConstU::kExitNoTabs};
  // One checker per processor; with one, this thread checks every name itself.
  const auto checkers = static_cast<unsigned>(std::min<std::size_t>(os::ProcessorCount(), count));
  platform::TasksInOrder tasks(count, checkers > 1 ? checkers : 0, CheckName, TellName, &checks);
  tasks.Run();
  return checks.highest;
}

void MainBlock() {
  AppU::SetAppName(ConstU::kApplicationName);
  if (NamesU::AsksForHelp()) ShowEachHelp();
  if (NamesU::AsksForVersion()) ShowVersion();
  const bool places = NamesU::AsksForPlaces();
  platform::Halt(CheckAndTellEach(NamesU::TakeNamesToCheck(), places));
}

}  // namespace

int main(int argc, char** argv) {
  platform::Run(argc, argv, kUnits, sizeof kUnits / sizeof kUnits[0], MainBlock);
}
