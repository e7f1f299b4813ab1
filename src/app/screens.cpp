/*
 * Writes the usage, help and version screens from the application name and version constants, then
 * ends the run with the matching exit code; the help screen is the usage screen plus the switch
 * list.
 */
#include "app/screens.h"

#include <cstddef>
#include <initializer_list>
#include <string>

#include "app/app_name.h"
#include "app/constants.h"
#include "platform/runtime.h"

void WriteBanner() {
  platform::WriteLine(AppU::AppName() + " " + ConstU::kVersion + "  " + ConstU::kWebAddress);
}

void WriteLines(std::initializer_list<const char*> lines) {
  for (const char* line : lines) platform::WriteLine(line);
}

void ShowUsage(bool halt) {
  platform::WriteLine("");
  WriteBanner();
  platform::WriteLine("Usage: " + AppU::AppName() + " FileName [/?] [/Q]");
  WriteLines({"", "ErrorLevel return codes:", "  0 - file has no Tabs", "  1 - file has Tabs",
              "  2 - error"});
  // Without halt the caller goes on, as ShowHelp does so it can add the switches before halting
  // itself.
  if (halt) platform::Halt(ConstU::kExitError);
}

void ShowHelp() {
  ShowUsage(false);
  WriteLines({"", "Command-line parameters:", "  FileName   Which file to report on", "",
              "  /?         Display Help",
              "  /Q         Quiet: suppress message when no Tabs are found"});
  platform::Halt(ConstU::kExitError);
}

void ShowVersion() {
  WriteBanner();
  platform::Halt(ConstU::kExitVersion);
}
