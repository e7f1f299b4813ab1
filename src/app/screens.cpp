#include "app/screens.h"

#include <string>

#include "app/app_name.h"
#include "app/constants.h"
#include "platform/runtime.h"

namespace {

void WriteBanner() {
  platform::WriteLine(AppU::AppName() + " " + ConstU::kVersion + "  " + ConstU::kWebAddress);
}

}  // namespace

void ShowUsage(bool halt) {
  platform::WriteLine("");
  WriteBanner();
  platform::WriteLine("Usage: " + AppU::AppName() + " FileName [/?] [/Q]");
  platform::WriteLine("");
  platform::WriteLine("ErrorLevel return codes:");
  platform::WriteLine("  0 - file has no Tabs");
  platform::WriteLine("  1 - file has Tabs");
  platform::WriteLine("  2 - error");
  if (halt) platform::Halt(ConstU::kExitError);
}

void ShowHelp() {
  ShowUsage(false);
  platform::WriteLine("");
  platform::WriteLine("Command-line parameters:");
  platform::WriteLine("  FileName   Which file to report on");
  platform::WriteLine("");
  platform::WriteLine("  /?         Display Help");
  platform::WriteLine("  /Q         Quiet: suppress message when no Tabs are found");
  platform::Halt(ConstU::kExitError);
}

void ShowEachHelp() {
  platform::WriteLine("");
  WriteBanner();
  platform::WriteLine("Usage: quintrel-each [/S] FileName...");
  platform::WriteLine("");
  platform::WriteLine("Tells each file that holds Tabs or could not be checked.");
  platform::WriteLine("  FileName   A file to check; * and ? in its last part match every file");
  platform::WriteLine("  /S         Also match in every folder below");
  platform::WriteLine("  /?         Display Help");
  platform::WriteLine("");
  platform::WriteLine("ErrorLevel return codes:");
  platform::WriteLine("  0 - no file has Tabs");
  platform::WriteLine("  1 - a file has Tabs");
  platform::WriteLine("  2 - error");
  platform::Halt(ConstU::kExitError);
}

void ShowVersion() {
  WriteBanner();
  platform::Halt(ConstU::kExitVersion);
}
