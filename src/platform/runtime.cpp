#include "platform/runtime.h"

#include <exception>
#include <new>

#include "platform/exceptions.h"
#include "platform/failure_report.h"
#include "platform/os/command_line.h"
#include "platform/os/file.h"
#include "platform/os/process.h"
#include "platform/text_writer.h"

namespace platform {
namespace {

int g_argc = 0;
char** g_argv = nullptr;
std::string g_raw_command_line;
bool g_raw_command_line_taken = false;
std::vector<std::string_view> g_arguments;
TextWriter g_standard_output;
UnitTable g_units(nullptr, 0);
int g_unwritten_output = 0;  // error code of the last write at shut-down
bool g_failure_report_hooked = false;

[[noreturn]] void RaiseOutOfMemory() {
  EOutOfMemory error;
  error.SetAddress(reinterpret_cast<const void*>(&RaiseOutOfMemory));
  // The address is set before the throw, so the object has a name.
  // NOLINTNEXTLINE(cert-err09-cpp,cert-err61-cpp,misc-throw-by-value-catch-by-reference)
  throw error;
}

void StartSystem() {
  std::set_new_handler(RaiseOutOfMemory);
  os::PrepareProcess();
  if (g_argc > 1) g_arguments.assign(g_argv + 1, g_argv + g_argc);
}

void ShutDownSystem() {
  g_unwritten_output = g_standard_output.Flush();
}

void StartSysUtils() {
  g_failure_report_hooked = true;
}
void ShutDownSysUtils() {
  g_failure_report_hooked = false;
}

// A report that cannot be written has nowhere else to go.
void WriteUntested(os::FileHandle handle, std::string_view text) {
  static_cast<void>(os::WriteToFile(handle, text.data(), static_cast<std::uint32_t>(text.size())));
}

void WriteFailureReport(const Exception& error) {
  FailureText report = FormatFailureReport(error, os::LocateCode(error.Address()));
  report.length = os::ToOemText(report.text, report.length, sizeof report.text);
  const os::FileHandle handle = os::StandardErrorHandle();
  WriteUntested(handle, report.View());
  WriteUntested(handle, os::kLineEnd);
}

// Mended: kExitFailure, since 1 would tell a batch file that the file has tabs.
[[noreturn]] void ReportFailure(const Exception& error) {
  const int unwritten = g_standard_output.Flush();
  WriteFailureReport(error);
  if (unwritten != 0) WriteFailureReport(EInOutError(unwritten));
  Halt(kExitFailure);
}

void WriteStartUpFailureLine(const Exception& error) {
  const os::FileHandle handle = os::StandardOutputHandle();
  const FailureText line =
      FormatStartUpFailureLine(kExitStartUpFailure, os::LocateCode(error.Address()).offset);
  WriteUntested(handle, line.View());
  WriteUntested(handle, os::kLineEnd);
}

// Shuts down what had started, so that the outermost handler finds no failure-report hook.
void StartUp() {
  try {
    g_units.StartUp();
  } catch (...) {
    g_units.ShutDown();
    throw;
  }
}

[[noreturn]] void HandleEscapedError(const Exception& error) {
  if (g_failure_report_hooked) ReportFailure(error);
  WriteStartUpFailureLine(error);
  os::ExitProcess(kExitStartUpFailure);
}

}  // namespace

const Unit kSystemUnit = {"System", StartSystem, ShutDownSystem};
const Unit kSysUtilsUnit = {"SysUtils", StartSysUtils, ShutDownSysUtils};

// Formed at its first use: quintrel-each never needs it, and its lists of names are long.
const std::string& RawCommandLine() {
  if (!g_raw_command_line_taken) {
    g_raw_command_line = os::TakeRawCommandLine(g_argc, g_argv);
    g_raw_command_line_taken = true;
  }
  return g_raw_command_line;
}

const std::vector<std::string_view>& Arguments() {
  return g_arguments;
}

std::vector<os::Argument> SplitArguments() {
  return os::SplitArguments(g_argc, g_argv);
}

void WriteLine(std::string_view text) {
  g_standard_output.Write(text);
  g_standard_output.EndLine();
  IoCheck(g_standard_output.TakeResult());
}

void FlushOutput() {
  IoCheck(g_standard_output.Flush());
}

void EnlargeOutputBuffer(std::size_t size) {
  g_standard_output.Enlarge(size);
}

bool ShrinkOutputBuffer() {
  return g_standard_output.Shrink();
}

void WriteErrorLine(std::initializer_list<std::string_view> parts) {
  const os::FileHandle handle = os::StandardErrorHandle();
  for (const std::string_view part : parts) WriteUntested(handle, part);
  WriteUntested(handle, os::kLineEnd);
}

void Halt(int exit_code) {
  g_units.ShutDown();
  if (g_unwritten_output != 0) {
    // Mended: output that never reached its file does not vanish in silence.
    EInOutError error(g_unwritten_output);
    error.SetAddress(__builtin_return_address(0));
    g_unwritten_output = 0;
    WriteFailureReport(error);
    exit_code = kExitFailure;
  }
  os::ExitProcess(exit_code);
}

void Run(int argc, char** argv, const Unit* units, std::size_t unit_count, void (*main_block)()) {
  g_argc = argc;
  g_argv = argv;
  g_raw_command_line_taken = false;
  g_units = UnitTable(units, unit_count);
  try {
    StartUp();
    main_block();
    Halt(0);
  } catch (const Exception& error) {
    HandleEscapedError(error);
  } catch (const std::exception& error) {
    HandleEscapedError(Exception(error.what()));
  }
}

}  // namespace platform
