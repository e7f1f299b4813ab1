// The runtime under the program's units: start-up, standard output, halt and the failure report.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/command_line.h"
#include "platform/unit_table.h"

namespace platform {

/// The exit code of a run that failed, and of one that could not start.
constexpr int kExitFailure = 2;
constexpr int kExitStartUpFailure = 217;

/// The raw command line, taken once, at its first use.
const std::string& RawCommandLine();

/// The arguments after the program's name as the C runtime passed them, seen in place.
const std::vector<std::string_view>& Arguments();

/// The arguments after the program's name, split by the rules of this system's programs
/// (os::SplitArguments); each call splits them anew.
std::vector<os::Argument> SplitArguments();

/// Writes text and the line end to standard output, then makes the I/O test.
void WriteLine(std::string_view text);

/// Writes out what standard output holds so far, then makes the I/O test: before a wait, so that
/// a reader sees every line already known.
void FlushOutput();

/// Buffers standard output in size bytes from now on, where that memory can be had
/// (TextWriter::Enlarge), for a program that writes many lines where nothing waits for each.
void EnlargeOutputBuffer(std::size_t size);
/// Gives that memory back, after writing out what the buffer holds; a failed write is raised by
/// the next write, or at shut-down. False where there was none.
bool ShrinkOutputBuffer();

/// Writes the parts and the line end to standard error, one write each, without memory and
/// without a test: an error told there has nowhere else to go.
void WriteErrorLine(std::initializer_list<std::string_view> parts);

/// Runs shut-down and ends the process with exit_code; output that shut-down cannot write out
/// gets the failure report and kExitFailure instead.
[[noreturn, gnu::noinline]] void Halt(int exit_code);

/// The runtime's own units, first in every program's unit table: System takes the raw command
/// line and writes out standard output at shut-down; SysUtils holds the failure report's hook.
extern const Unit kSystemUnit;
extern const Unit kSysUtilsUnit;

/// The whole run: start-up, the main block, and the outermost handler. An error that escapes
/// start-up gives the start-up failure line and kExitStartUpFailure; one that escapes the main
/// block gives the failure report and kExitFailure.
[[noreturn]] void Run(int argc, char** argv, const Unit* units, std::size_t unit_count,
                      void (*main_block)());

}  // namespace platform
