// Runs a program as a child process and collects what it wrote and how it ended.
#pragma once

#include <string>
#include <vector>

enum class Output {
  kFile,      // a regular file: the program buffers
  kPipe,      // a pipe, read as the program writes it, as a reader that waits for each line reads
  kClosed,    // descriptor 1 closed
  kDevFull,   // a character device on which every write fails with ENOSPC
  kDevNull,   // a character device that takes every write
  kNoGrowth,  // a regular file that cannot grow (RLIMIT_FSIZE 0, SIGXFSZ at its default)
  kTenBytes,  // a regular file that can grow to 10 bytes only (RLIMIT_FSIZE 10)
};

// Far beyond what any run of a test takes on a loaded machine, even under a sanitizer.
constexpr int kDefaultSecondsAllowed = 60;

struct RunOptions {
  std::string program;
  std::string argv0 = "quintrel";
  std::vector<std::string> args;  // argv[1] onwards
  std::string directory;          // the child's working directory
  Output output = Output::kFile;
  bool unprivileged = false;   // run as nobody, so that file permissions hold
  int closed_descriptor = -1;  // 0, 1 or 2: that standard descriptor closed
  int most_descriptors = 0;    // RLIMIT_NOFILE; 0 leaves it as it is
  long most_kib = 0;           // RLIMIT_AS, in KiB, as `ulimit -v` sets it; 0 leaves it as it is
  int blocked_signal = 0;      // a signal the child starts with blocked, as its parent may leave it
  std::vector<std::string> environment;  // "NAME=value" settings on top of this process's own
  // In a process group of its own, whose parent (this process) is in another of the same
  // session: a stop at a terminal's asking (SIGTSTP) then stops it instead of being discarded.
  bool own_process_group = false;
  // Past this many seconds the child is killed (with its process group, if it has its own) and
  // the run ends as a signal's end does: a program that loops fails its own test, well within
  // CTest's limit for the whole test program.
  int seconds_allowed = kDefaultSecondsAllowed;
};

struct RunResult {
  std::string out;
  std::string err;
  int exit_code = -1;  // -1 when the child did not exit normally
  bool timed_out = false;
};

RunResult RunProgram(const RunOptions& options);

/// The fault-injection program's settings (tests/fault_injection.cpp), for RunOptions::environment:
/// its fault, the processors it is told it may run on (0: the machine's own), and whether it tells
/// its threads, its writer's wait and its writes.
inline std::vector<std::string> FaultSettings(const std::string& fault, int processors = 0,
                                              bool tell = false) {
  std::vector<std::string> settings = {"QUINTREL_TEST_FAULT=" + fault};
  if (processors > 0) settings.push_back("QUINTREL_TEST_PROCESSORS=" + std::to_string(processors));
  if (tell) settings.push_back("QUINTREL_TEST_TELL=1");
  return settings;
}

// ThreadSanitizer runs a signal's handler only when the thread that took it next calls into its
// runtime, and never when that thread is ending: there a break may go unseen until the workers
// are done, and only what the check after them guards, the count, is checked.
#ifdef __SANITIZE_THREAD__
constexpr bool kBreakSignalArrivesAtOnce = false;
#else
constexpr bool kBreakSignalArrivesAtOnce = true;
#endif
