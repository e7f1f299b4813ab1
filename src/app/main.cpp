// The program: one file's tabs counted, reported, and told by the exit code.
#include <cstdint>
#include <string>

#include "app/app_name.h"
#include "app/constants.h"
#include "app/screens.h"
#include "cmdline/parameter_list.h"
#include "cmdline/switch_lookup.h"
#include "platform/exceptions.h"
#include "platform/os/error_codes.h"
#include "platform/os/path.h"
#include "platform/runtime.h"
#include "scan/tally_tabs.h"

namespace {

const platform::Unit kUnits[] = {
    platform::kSystemUnit, platform::kSysUtilsUnit, ConstU::kUnit, ParmU::kUnit,
    AppU::kUnit,           QuintrelU::kUnit,
};

void MainBlock() {
  AppU::SetAppName(ConstU::kApplicationName);
  const platform::TStringList& parameters = ParmU::ParmList();
  if (parameters.Count() == 1) ShowUsage(true);
  if (SwitchLookup::AsksForVersionOnly()) ShowVersion();
  if (SwitchLookup::FindCmdLineSwitch("?") || SwitchLookup::FindLongHelp()) ShowHelp();
  const bool quiet = SwitchLookup::FindCmdLineSwitch("Q");

  // The file name is always item 1, so it has to stand before any switch.
  const std::string target_file = os::ExpandPath(parameters.Get(1));
  const int existence = os::TestExistence(target_file);
  if (existence == os::kErrorFileNotFound) {
    platform::WriteLine("");
    platform::WriteLine(AppU::AppName() + ": Cannot find file '" + target_file + "'");
    platform::Halt(ConstU::kExitError);
  }
  // A shortage that kept the test from looking ends the run as what it is.
  platform::IoCheck(existence);

  std::int64_t tab_total = 0;
  QuintrelU::TallyTabs(target_file, tab_total);
  if (tab_total > 0 || !quiet) {
    platform::WriteLine("");
    platform::WriteLine(AppU::AppName() + ": " + std::to_string(tab_total) + " Tabs found in " +
                        target_file);
  }
  platform::Halt(tab_total != 0 ? ConstU::kExitTabsFound : ConstU::kExitNoTabs);
}

}  // namespace

int main(int argc, char** argv) {
  platform::Run(argc, argv, kUnits, sizeof kUnits / sizeof kUnits[0], MainBlock);
}
