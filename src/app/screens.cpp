#include "app/screens.h"

#include <cstddef>
#include <initializer_list>
#include <string>

#include "app/app_name.h"
#include "app/constants.h"
#include "app/each_texts.h"
#include "platform/runtime.h"

namespace {

void WriteBanner() {
  platform::WriteLine(AppU::AppName() + " " + ConstU::kVersion + "  " + ConstU::kWebAddress);
}

void WriteLines(std::initializer_list<const char*> lines) {
  for (const char* line : lines) platform::WriteLine(line);
}

}  // namespace

void ShowUsage(bool halt) {
  platform::WriteLine("");
  WriteBanner();
  platform::WriteLine("Usage: " + AppU::AppName() + " FileName [/?] [/Q]");
  WriteLines({"", "ErrorLevel return codes:", "  0 - file has no Tabs", "  1 - file has Tabs",
              "  2 - error"});
  if (halt) platform::Halt(ConstU::kExitError);
}

void ShowHelp() {
  ShowUsage(false);
  WriteLines({"", "Command-line parameters:", "  FileName   Which file to report on", "",
              "  /?         Display Help",
              "  /Q         Quiet: suppress message when no Tabs are found"});
  platform::Halt(ConstU::kExitError);
}

// The switches are this system's own.
void ShowEachHelp() {
  const EachTexts& texts = EachTextsHere();
  platform::WriteLine("");
  WriteBanner();
  platform::WriteLine(std::string("Usage: ") + texts.usage);
  WriteLines({"", "Tells each file that holds Tabs or could not be checked."});
  for (std::size_t i = 0; i < texts.switch_line_count; ++i) {
    platform::WriteLine(texts.switch_lines[i]);
  }
  WriteLines({"", "ErrorLevel return codes:", "  0 - no file has Tabs", "  1 - a file has Tabs",
              "  2 - error"});
  platform::Halt(ConstU::kExitError);
}

// As a tool of this system tells a misused option: why, then how it is used, on standard error.
void ShowEachMisuse(const std::string& why) {
  platform::WriteErrorLine({kEachProgramName, ": ", why});
  platform::WriteErrorLine({"Usage: ", EachTextsHere().usage});
  platform::Halt(ConstU::kExitError);
}

void ShowVersion() {
  WriteBanner();
  platform::Halt(ConstU::kExitVersion);
}
