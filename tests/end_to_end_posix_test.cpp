// The built program run as a process: exact bytes on both streams and the exit code.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "chunk_size.h"
#include "expected_output.h"
#include "lease_probe.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

// NOLINTBEGIN(cert-err58-cpp): the expected screens; an exception here fails the test program
const std::string kUsage = UsageScreen("\n");
const std::string kHelp = HelpScreen("\n");
// NOLINTEND(cert-err58-cpp)

std::string Report(int tabs, const std::string& path) {
  return ReportLine(tabs, path, "\n");
}

std::string Missing(const std::string& path) {
  return MissingFileMessage(path, "\n");
}

void ExpectFailureReport(const std::string& err, const std::string& class_name,
                         const std::string& message, const std::string& module = "quintrel") {
  ::ExpectFailureReport(err, class_name, message, module, "\n");
}

// QUINTREL_UNDER_TEST may name a stand-in for the built program, such as a script that runs it
// under valgrind.
std::string ProgramUnderTest() {
  const char* stand_in = std::getenv("QUINTREL_UNDER_TEST");
  return stand_in != nullptr ? stand_in : QUINTREL_PATH;
}

struct FixtureFile {
  std::string path;
  std::string bytes;
  timespec modified;
};

class EndToEnd : public ::testing::Test {
 protected:
  EndToEnd() {
    Fixture("notes.txt", "a\tb\tc\td\n");
    Fixture("one.txt", "one\ttab");
    Fixture("none.txt", "no tabs here\r\n");
    std::filesystem::create_directory(dir_.Join("sub"));
  }

  // The program never writes the file it reads: every fixture keeps its bytes and its time.
  void TearDown() override {
    for (const FixtureFile& fixture : fixtures_) {
      std::ifstream in(fixture.path, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      EXPECT_EQ(bytes, fixture.bytes) << fixture.path;
      struct stat status;
      ASSERT_EQ(stat(fixture.path.c_str(), &status), 0) << fixture.path;
      EXPECT_EQ(status.st_mtim.tv_sec, fixture.modified.tv_sec) << fixture.path;
      EXPECT_EQ(status.st_mtim.tv_nsec, fixture.modified.tv_nsec) << fixture.path;
    }
  }

  // A file for the program to read, dated in the past so that any write would show.
  std::string Fixture(const std::string& name, const std::string& bytes, time_t modified = 1e9) {
    std::string path = dir_.WriteFile(name, bytes);
    const timespec times[2] = {{modified, 0}, {modified, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    fixtures_.push_back({path, bytes, times[1]});
    return path;
  }

  RunResult Run(std::vector<std::string> args, Output output = Output::kFile,
                const std::string& program = ProgramUnderTest(),
                std::vector<std::string> environment = {}) {
    RunOptions options;
    options.environment = std::move(environment);
    options.program = program;
    options.args = std::move(args);
    options.directory = dir_.path();
    options.output = output;
    return RunProgram(options);
  }

  TempDir dir_;
  std::vector<FixtureFile> fixtures_;
};

TEST_F(EndToEnd, WithoutArgumentsWritesTheUsageScreen) {
  const RunResult result = Run({});
  EXPECT_EQ(result.out, kUsage);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 2);
}

TEST_F(EndToEnd, ReportsTabsAndExitsByWhetherThereAreAny) {
  struct Case {
    std::string name;
    int tabs;
  };
  for (const Case& c : {Case{"notes.txt", 3}, Case{"one.txt", 1}, Case{"none.txt", 0}}) {
    const RunResult result = Run({c.name});
    EXPECT_EQ(result.out, Report(c.tabs, dir_.Join(c.name))) << c.name;
    EXPECT_EQ(result.err, "") << c.name;
    EXPECT_EQ(result.exit_code, c.tabs > 0 ? 1 : 0) << c.name;
  }
}

TEST_F(EndToEnd, NamesThatFindNoFileGiveTheMissingFileMessage) {
  std::filesystem::create_symlink(dir_.Join("gone"), dir_.Join("dangling"));
  std::filesystem::create_symlink(dir_.Join("loop"), dir_.Join("loop"));
  std::filesystem::create_directory_symlink(dir_.Join("sub"), dir_.Join("to-sub"));
  const std::string long_name(5000, 'n');
  struct Case {
    std::string argument;
    std::string shown;
  };
  const Case cases[] = {
      {"missing.txt", dir_.Join("missing.txt")},
      {"sub", dir_.Join("sub")},
      {"", ""},
      {"notes.txt/", dir_.Join("notes.txt/")},
      {"dangling", dir_.Join("dangling")},
      {"loop", dir_.Join("loop")},
      {"to-sub", dir_.Join("to-sub")},
      {long_name, dir_.Join(long_name)},
  };
  for (const Case& c : cases) {
    const std::string what = c.argument.substr(0, 20);
    const RunResult result = Run({c.argument});
    EXPECT_EQ(result.out, Missing(c.shown)) << what;
    EXPECT_EQ(result.err, "") << what;
    EXPECT_EQ(result.exit_code, 2) << what;
  }
}

// The name as the user gave it, where no full path can be formed from it.
TEST_F(EndToEnd, InARemovedDirectoryTheNameIsShownAsGiven) {
  std::filesystem::create_directory(dir_.Join("gone"));
  RunOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "cd gone && rmdir ../gone && exec \"$0\" notes.txt", ProgramUnderTest()};
  options.directory = dir_.path();
  const RunResult result = RunProgram(options);
  EXPECT_EQ(result.out, Missing("notes.txt"));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 2);
}

// No descriptor for the file: the limit is told, also when the one that could be had is that of
// a closed standard descriptor, which the file must not take (output would go to it, or the
// report into the file). With standard error closed, only the exit code tells.
TEST_F(EndToEnd, TheDescriptorLimitIsTold) {
  for (const int closed : {-1, 0, 1, 2}) {
    SCOPED_TRACE("closed descriptor " + std::to_string(closed));
    RunOptions options;
    options.program = ProgramUnderTest();
    options.args = {"notes.txt"};
    options.directory = dir_.path();
    options.closed_descriptor = closed;
    options.most_descriptors = 3;
    const RunResult result = RunProgram(options);
    EXPECT_EQ(result.out, "");
    if (closed == 2) {
      EXPECT_EQ(result.err, "");
    } else {
      ExpectFailureReport(result.err, "EInOutError", "Too many open files.");
    }
    EXPECT_EQ(result.exit_code, 2);
  }
}

TEST_F(EndToEnd, OnlyTheFirstNameCounts) {
  const RunResult result = Run({"none.txt", "notes.txt"});
  EXPECT_EQ(result.out, Report(0, dir_.Join("none.txt")));
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(EndToEnd, ReportsTheFullPathWithoutDotComponents) {
  const RunResult result = Run({"./sub/../sub/./../notes.txt"});
  EXPECT_EQ(result.out, Report(3, dir_.Join("notes.txt")));
  EXPECT_EQ(result.exit_code, 1);
}

TEST_F(EndToEnd, KeepsTheCaseOfAnAbsolutePath) {
  Fixture("Upper.TXT", "\t\t");
  const RunResult result = Run({dir_.Join("Upper.TXT")});
  EXPECT_EQ(result.out, Report(2, dir_.Join("Upper.TXT")));
  EXPECT_EQ(result.exit_code, 1);
}

TEST_F(EndToEnd, CountsAFileDatedBeforeTheDosEpoch) {
  const std::string old = Fixture("old.txt", "\t", 0);
  const RunResult result = Run({"old.txt"});
  EXPECT_EQ(result.out, Report(1, old));
  EXPECT_EQ(result.exit_code, 1);
}

TEST_F(EndToEnd, StopsCountingAtTheFirstCtrlZ) {
  Fixture("ctrlz.txt", std::string("a\t\x1a\t\t", 5));
  const RunResult result = Run({"ctrlz.txt"});
  EXPECT_EQ(result.out, Report(1, dir_.Join("ctrlz.txt")));
}

TEST_F(EndToEnd, UnreadableFileGivesTheFailureReport) {
  // Root reads anything, so under root the program runs as nobody, from a copy in the scratch
  // folder, which nobody may enter (the build folder may not let it).
  ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
  const std::string program = dir_.Join("quintrel");
  std::filesystem::copy_file(QUINTREL_PATH, program);
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir_.Join("notes.txt").c_str(), 0), 0);
  RunOptions options;
  options.program = program;
  options.args = {"notes.txt"};
  options.directory = dir_.path();
  options.unprivileged = true;
  const RunResult result = RunProgram(options);
  // Readable again, so that the fixture check can read it back as any user.
  ASSERT_EQ(chmod(dir_.Join("notes.txt").c_str(), 0644), 0);
  EXPECT_EQ(result.out, "");
  ExpectFailureReport(result.err, "EInOutError", "File access denied.");
  EXPECT_EQ(result.exit_code, 2);
}

// Output that cannot be written ends in the failure report, with what did reach the output
// kept: a short write is written on from where it stopped.
TEST_F(EndToEnd, OutputThatCannotBeWrittenGivesTheFailureReport) {
  struct Case {
    const char* what;
    Output output;
    std::string out;
    const char* message;
  };
  const Case cases[] = {
      {"standard output closed", Output::kClosed, "", "I/O error 105."},
      {"a full device", Output::kDevFull, "", "I/O error 112."},
      {"a file that cannot grow", Output::kNoGrowth, "", "I/O error 223."},
      {"a file that can grow to 10 bytes", Output::kTenBytes,
       Report(3, dir_.Join("notes.txt")).substr(0, 10), "I/O error 223."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult result = Run({"notes.txt"}, c.output);
    EXPECT_EQ(result.out, c.out);
    ExpectFailureReport(result.err, "EInOutError", c.message);
    EXPECT_EQ(result.exit_code, 2);
  }
}

// Once memory has run out, nothing more can be had: the start-up failure line and the failure
// report must be formed without it.
TEST_F(EndToEnd, ExhaustedMemoryEndsTheRunWithItsReport) {
  {
    SCOPED_TRACE("while start-up builds the parameter list, the report hook already in place");
    // Few bytes of command line, but more items than a list of 256 KiB holds.
    const std::vector<std::string> items(12000, "x");
    const RunResult result = Run(items, Output::kFile, QUINTREL_FAILING_ALLOCATION_PATH);
    ASSERT_EQ(result.out.size(), 30u) << result.out;
    EXPECT_EQ(result.out.substr(0, 21), "Runtime error 217 at ");
    EXPECT_EQ(result.out.substr(21, 8).find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(result.out.back(), '\n');
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, 217);
  }
  {
    SCOPED_TRACE("in the main block, when the file's block is asked for");
    const RunResult result = Run({"notes.txt"}, Output::kFile, QUINTREL_FAILING_ALLOCATION_PATH);
    EXPECT_EQ(result.out, "");
    ExpectFailureReport(result.err, "EOutOfMemory", "Out of memory.",
                        "quintrel_failing_allocation");
    EXPECT_EQ(result.exit_code, 2);
  }
}

// Whichever request for memory fails first, the run ends in its report, never by a signal; and
// when the report line is being formed as memory runs out, with the line before it still in the
// buffer of an output that cannot take it, both failures are told. Each run fails one request
// later than the run before, up to the first run that needs no failing request at all.
TEST_F(EndToEnd, WhicheverRequestForMemoryFailsTheRunEndsInItsReport) {
  int both_told = 0;
  int runs = 0;
  for (int first_failing = 1;; ++first_failing) {
    ASSERT_LT(first_failing, 1000) << "every run ran out of memory";
    SCOPED_TRACE("request " + std::to_string(first_failing) + " fails");
    const RunResult result = Run({"notes.txt"}, Output::kNoGrowth, QUINTREL_FAILING_ALLOCATION_PATH,
                                 {"QUINTREL_TEST_FAIL_FROM=" + std::to_string(first_failing)});
    ++runs;
    if (result.exit_code == 217) continue;  // during start-up: its line cannot be written here
    ASSERT_EQ(result.exit_code, 2) << result.err;
    const bool out_of_memory = result.err.find("Exception EOutOfMemory") != std::string::npos;
    const bool unwritten = result.err.find("Exception EInOutError") != std::string::npos;
    if (out_of_memory && unwritten) ++both_told;
    if (!out_of_memory) {
      // The run that needed no failing request: only its output is lost, and told.
      ExpectFailureReport(result.err, "EInOutError", "I/O error 223.",
                          "quintrel_failing_allocation");
      break;
    }
  }
  EXPECT_GT(both_told, 0) << "in " << runs << " runs";
}

TEST_F(EndToEnd, SwitchesAskForHelpOrQuiet) {
  Fixture("\"-?", "\t\t");
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int exit_code;
  };
  const Case cases[] = {
      {{}, kUsage, 2},
      {{"/?"}, kHelp, 2},
      {{"-?"}, kHelp, 2},
      {{"/?", "notes.txt"}, kHelp, 2},
      {{"missing.txt", "/?"}, kHelp, 2},
      {{"notes.txt", "/Q", "/?"}, kHelp, 2},
      {{"none.txt", "/Q"}, "", 0},
      {{"none.txt", "-q"}, "", 0},
      {{"notes.txt", "/Q"}, Report(3, dir_.Join("notes.txt")), 1},
      {{"notes.txt", "-q"}, Report(3, dir_.Join("notes.txt")), 1},
      {{"none.txt"}, Report(0, dir_.Join("none.txt")), 0},
      {{"missing.txt", "/Q"}, Missing(dir_.Join("missing.txt")), 2},
      {{"none.txt", "/Qx"}, Report(0, dir_.Join("none.txt")), 0},
      {{"/Q", "none.txt"}, Missing("/Q"), 2},
      // Each argument is what the shell passed: quotes in it are part of it.
      {{"none.txt", "\"/q\""}, Report(0, dir_.Join("none.txt")), 0},
      {{"none.txt", "/q\"\""}, Report(0, dir_.Join("none.txt")), 0},
      {{"none.txt", "\"\"-Q"}, Report(0, dir_.Join("none.txt")), 0},
      {{"\"-?"}, Report(2, dir_.Join("\"-?")), 1},
      // The help a Linux user types first.
      {{"--help"}, kHelp, 2},
      {{"notes.txt", "--help"}, kHelp, 2},
      {{"none.txt", "--helpx"}, Report(0, dir_.Join("none.txt")), 0},
      {{"none.txt", "--HELP"}, Report(0, dir_.Join("none.txt")), 0},
      {{"none.txt", "-help"}, Report(0, dir_.Join("none.txt")), 0},
      {{"--helpx"}, Missing(dir_.Join("--helpx")), 2},
      // The version, asked for alone; anywhere else "--version" is an ordinary argument.
      {{"--version"}, VersionLine("\n"), 0},
      {{"--version", "/Q"}, Missing(dir_.Join("--version")), 2},
      {{"none.txt", "--version"}, Report(0, dir_.Join("none.txt")), 0},
      {{"--VERSION"}, Missing(dir_.Join("--VERSION")), 2},
  };
  for (const Case& c : cases) {
    const RunResult result = Run(c.args);
    std::string shown;
    for (const std::string& arg : c.args) shown += " " + arg;
    EXPECT_EQ(result.out, c.out) << shown;
    EXPECT_EQ(result.err, "") << shown;
    EXPECT_EQ(result.exit_code, c.exit_code) << shown;
  }
}

// Nested directories whose whole path outgrows PATH_MAX, made and removed by descriptor since
// no call takes their path whole.
class DeepDirectories {
 public:
  DeepDirectories(const std::string& root, int depth) : name_(200, 'd') {
    levels_.push_back(open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    path_ = root;
    for (int i = 0; i < depth; ++i) {
      EXPECT_EQ(mkdirat(levels_.back(), name_.c_str(), 0755), 0);
      levels_.push_back(openat(levels_.back(), name_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      path_ += "/" + name_;
    }
  }
  ~DeepDirectories() {
    for (const std::string& file : files_) unlinkat(Deepest(), file.c_str(), 0);
    for (std::size_t i = levels_.size() - 1; i > 0; --i) {
      close(levels_[i]);
      unlinkat(levels_[i - 1], name_.c_str(), AT_REMOVEDIR);
    }
    close(levels_[0]);
  }

  const std::string& path() const { return path_; }
  int Deepest() const { return levels_.back(); }

  void WriteFile(const std::string& name, const std::string& bytes) {
    // O_PATH descriptors cannot be written through; reopen the deepest level for creation.
    const int directory = openat(Deepest(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int fd = openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    close(directory);
    files_.push_back(name);
  }

 private:
  std::string name_;
  std::string path_;
  std::vector<int> levels_;
  std::vector<std::string> files_;
};

TEST_F(EndToEnd, AFileWhosePathOutgrowsPathMaxIsCounted) {
  DeepDirectories deep(dir_.path(), 30);
  ASSERT_GT(deep.path().size(), 4096u);
  deep.WriteFile("f.txt", "a\tb\tc");
  RunOptions options;
  options.program = ProgramUnderTest();
  options.directory = deep.path();
  for (const char* name : {"f.txt", "missing.txt"}) {
    SCOPED_TRACE(name);
    options.args = {name};
    const RunResult result = RunProgram(options);
    const bool found = std::string(name) == "f.txt";
    EXPECT_EQ(result.out,
              found ? Report(2, deep.path() + "/" + name) : Missing(deep.path() + "/" + name));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, found ? 1 : 2);
  }
}

// A long path is opened one folder at a time, which takes a second descriptor: where none is
// free, the shortage is told as what it is, never as a missing file. quintrel-each, told it has
// two processors, answers each of eight such names as `quintrel NAME /Q` alone answers it at
// the same limit.
TEST_F(EndToEnd, UnderALimitOfDescriptorsTheShortageOnTheWayToALongPathIsTold) {
  DeepDirectories deep(dir_.path(), 30);
  deep.WriteFile("f.txt", "\t");
  const std::string name = deep.path() + "/f.txt";
  RunOptions options;
  options.environment = FaultSettings("none", 2);
  for (int limit = 4; limit <= 8; ++limit) {
    SCOPED_TRACE("descriptors " + std::to_string(limit));
    options.most_descriptors = limit;
    options.program = QUINTREL_FAULT_INJECTION_PATH;
    options.args = {name, "/Q"};
    const RunResult alone = RunProgram(options);
    if (limit == 4) {
      EXPECT_EQ(alone.out, "");
      ExpectFailureReport(alone.err, "EInOutError", "Too many open files.",
                          "quintrel_fault_injection");
      EXPECT_EQ(alone.exit_code, 2);
    } else {
      EXPECT_EQ(alone.exit_code, 1) << alone.out << alone.err;
    }
    options.program = QUINTREL_EACH_FAULT_INJECTION_PATH;
    options.args.assign(8, name);
    const RunResult each = RunProgram(options);
    std::string out;
    std::string err;
    for (int i = 0; i < 8; ++i) {
      out += name + (alone.exit_code == 1 ? ": holds tabs\n" : ": could not be checked\n");
      if (alone.exit_code != 1) err += "quintrel-each: " + name + ": Too many open files.\n";
    }
    EXPECT_EQ(each.out, out);
    EXPECT_EQ(each.err, err);
    EXPECT_EQ(each.exit_code, alone.exit_code);
  }
}

TEST_F(EndToEnd, NamesKeepTheirBytesAbove127) {
  std::string name = "caf\xC3\xA9-";
  for (int byte = 128; byte < 256; byte += 9) name += static_cast<char>(byte);
  Fixture(name, "\t");
  std::filesystem::create_symlink(dir_.Join("notes.txt"), dir_.Join("link"));
  EXPECT_EQ(Run({name}).out, Report(1, dir_.Join(name)));
  EXPECT_EQ(Run({"link"}).out, Report(3, dir_.Join("link"))) << "the link's name, not its target";
}

TEST_F(EndToEnd, AFifoIsReadUntilItsWriterGoesAway) {
  const std::string fifo = dir_.Join("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "a\tb\t", 4), 4);
    close(fd);
  });
  const RunResult result = Run({"fifo"});
  writer.join();
  EXPECT_EQ(result.out, Report(2, fifo));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 1);
}

// How a run of the fault-injection program goes, beyond its fault and its file.
struct FaultRun {
  int processors = 0;  // how many the program is told it may run on; 0 leaves the machine's own
  bool tell = false;   // QUINTREL_TEST_TELL: it tells its threads, its writer's wait, its writes
  Output output = Output::kFile;
  std::string program = QUINTREL_FAULT_INJECTION_PATH;
  bool unprivileged = false;
  int blocked_signal = 0;
  bool own_process_group = false;
  // A count that a fault could keep from ending is ended by the test instead.
  int seconds_allowed = kDefaultSecondsAllowed;
};

class FaultInjected : public EndToEnd {
 protected:
  RunResult RunWithFault(const std::string& fault, const std::string& name,
                         const FaultRun& run = {}) {
    RunOptions options;
    options.environment = FaultSettings(fault, run.processors, run.tell);
    options.program = run.program;
    options.args = {name};
    options.directory = dir_.path();
    options.output = run.output;
    options.unprivileged = run.unprivileged;
    options.blocked_signal = run.blocked_signal;
    options.own_process_group = run.own_process_group;
    options.seconds_allowed = run.seconds_allowed;
    return RunProgram(options);
  }
};

// What the system refuses around the read ends in the failure report, with nothing counted.
TEST_F(FaultInjected, FailuresAroundTheReadGiveTheFailureReport) {
  struct Case {
    const char* fault;
    const char* message;
  };
  const Case cases[] = {
      {"vanish", "File not found."},
      // As FUSE or NFS can answer a close: what was read may not be all there was.
      {"close-fails", "I/O error 1117."},
      // An output that takes nothing is not waited on forever.
      {"write-takes-nothing", "I/O error 29."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    dir_.WriteFile("file.txt", "\t\t");
    const RunResult result = RunWithFault(c.fault, "file.txt");
    EXPECT_EQ(result.out, "");
    ExpectFailureReport(result.err, "EInOutError", c.message, "quintrel_fault_injection");
    EXPECT_EQ(result.exit_code, 2);
  }
}

// A size that the system reports is no end of the file where it may not be the content's: a
// procfs file reports 0 and gives its text a page at a time, a FUSE or network file system may
// report less or more than a read gives. Each file is counted to the read that gives nothing, as
// through a pipe, by quintrel and by quintrel-each; on a local file system, a size that a read
// goes past is no measure either. The tabs stand after the first page.
TEST_F(FaultInjected, AReportedSizeThatIsNotTheContentsEndsNothing) {
  std::string text;
  for (int line = 0; line < 100; ++line) text += std::string(99, 'x') + "\n";
  text[6010] = '\t';
  text[9020] = '\t';
  dir_.WriteFile("file.txt", text);
  const std::string path = dir_.Join("file.txt");
  const char* const faults[] = {
      "reported-size:0",
      "reported-size:100",
      "reported-size:20000",
      "reported-size-on-nfs:0",
      "reported-size-on-nfs:4096",
      "reported-size-on-nfs:8192",
      "reported-size-on-nfs:20000",
  };
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    const RunResult counted = RunWithFault(fault, "file.txt");
    EXPECT_EQ(counted.out, Report(2, path));
    EXPECT_EQ(counted.exit_code, 1);
    RunOptions options;
    options.program = QUINTREL_EACH_FAULT_INJECTION_PATH;
    options.args = {"-n", "file.txt"};
    options.directory = dir_.path();
    options.environment = FaultSettings(fault);
    const RunResult placed = RunProgram(options);
    EXPECT_EQ(placed.out, "file.txt:61:11: holds tabs\n");
    EXPECT_EQ(placed.exit_code, 1);
  }
}

// An existence test that could not look, for want of memory or descriptors, is told as that
// shortage, never as a missing file; one that looked and found nothing is the missing file.
TEST_F(FaultInjected, AnExistenceTestThatCouldNotLookTellsWhy) {
  struct Case {
    int error;
    const char* message;
  };
  const Case cases[] = {
      {ENOMEM, "I/O error 8."},
      {EMFILE, "Too many open files."},
      {ENFILE, "Too many open files."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const RunResult result = RunWithFault("stat-fails-with:" + std::to_string(c.error), "one.txt");
    EXPECT_EQ(result.out, "");
    ExpectFailureReport(result.err, "EInOutError", c.message, "quintrel_fault_injection");
    EXPECT_EQ(result.exit_code, 2);
  }
  const RunResult missing = RunWithFault("stat-fails-with:" + std::to_string(ENOENT), "one.txt");
  EXPECT_EQ(missing.out, Missing(dir_.Join("one.txt")));
  EXPECT_EQ(missing.exit_code, 2);
}

// A read that fails covers a whole block, and is made again in 128-byte steps on the grid from
// the file's start: a Ctrl-Z before the failing step still ends the text there, one inside it
// does not, and the error is reported only when the text reaches it.
TEST_F(FaultInjected, AReadErrorCountsOnlyWhereTheTextReachesIt) {
  const std::size_t block = std::size_t{512} * 1024;
  const std::size_t step_start = block + block / 2 + 128;  // on the 128 grid, not the 256 one
  const std::size_t failing = step_start + 64;
  struct Case {
    const char* name;
    std::size_t ctrl_z;  // where the Ctrl-Z stands; 0 for none
    bool counted;
  };
  const Case cases[] = {
      {"none", 0, false},
      {"in the block before", block - 1, true},
      {"in the 128 bytes before the failing ones", step_start - 28, true},
      {"on the last byte before the failing 128", step_start - 1, true},
      {"in the failing 128 bytes, before the failing byte", failing - 10, false},
      {"on the failing byte", failing, false},
      {"right after it", failing + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text(3 * block, '\t');
    if (c.ctrl_z != 0) text[c.ctrl_z] = '\x1a';
    const std::string name = std::string("ctrlz-") + std::to_string(c.ctrl_z) + ".txt";
    Fixture(name, text);
    const RunResult result = RunWithFault("read-error-at:" + std::to_string(failing), name);
    if (c.counted) {
      EXPECT_EQ(result.out, Report(static_cast<int>(c.ctrl_z), dir_.Join(name))) << c.name;
      EXPECT_EQ(result.err, "") << c.name;
      EXPECT_EQ(result.exit_code, 1) << c.name;
    } else {
      EXPECT_EQ(result.out, "") << c.name;
      ExpectFailureReport(result.err, "EInOutError", "I/O error 1117.", "quintrel_fault_injection");
      EXPECT_EQ(result.exit_code, 2) << c.name;
    }
  }
}

// A file large enough to be shared among four workers, each reading chunks of 8 MiB: the count
// and the error are those of one pass from the start.
TEST_F(FaultInjected, WorkersSharingALargeFileCountAsOnePass) {
  constexpr std::size_t kSize = 3 * kChunkSize + 1000;
  // More chunks than the readers may run ahead of the first one not yet added up.
  constexpr std::size_t kPastTheWindow = 33 * kChunkSize;
  struct Case {
    const char* what;
    std::size_t ctrl_z;  // 0 for none
    std::string fault;
    int tabs;  // -1: the failure report
    std::size_t size = kSize;
  };
  const auto read_error_at = [](std::size_t at) { return "read-error-at:" + std::to_string(at); };
  const Case cases[] = {
      {"a Ctrl-Z near the start", 1000, "", 1000},
      {"a Ctrl-Z on the first byte of the second chunk", kChunkSize, "",
       static_cast<int>(kChunkSize)},
      {"a Ctrl-Z on the last byte", kSize - 1, "", static_cast<int>(kSize - 1)},
      {"an error in the second chunk", 0, read_error_at(kChunkSize + 100), -1},
      {"an error past a Ctrl-Z in the first chunk", 1000, read_error_at(kChunkSize + 100), 1000},
      {"an error in the first chunk past its Ctrl-Z", 1000, read_error_at(5000), 1000},
      {"an error in the first chunk before a Ctrl-Z in the third", 2 * kChunkSize + 5,
       read_error_at(5000), -1},
      {"a Ctrl-Z and an error in one 128-byte read", kChunkSize + 200,
       read_error_at(kChunkSize + 250), -1},
      {"a Ctrl-Z in the 128 bytes before an error", kChunkSize + 120,
       read_error_at(kChunkSize + 130), static_cast<int>(kChunkSize + 120)},
      // The others wait for the first chunk rather than hand out one that its result would need
      // the place of, and wake when it is added up.
      {"a slow first chunk, a Ctrl-Z past the window", 32 * kChunkSize + 5, "slow-start",
       static_cast<int>(32 * kChunkSize + 5), kPastTheWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text(c.size, '\t');
    if (c.ctrl_z != 0) text[c.ctrl_z] = '\x1a';
    dir_.WriteFile("large.txt", text);
    const RunResult result = RunWithFault(c.fault, "large.txt", {4});
    if (c.tabs >= 0) {
      EXPECT_EQ(result.out, Report(c.tabs, dir_.Join("large.txt")));
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.exit_code, 1);
    } else {
      EXPECT_EQ(result.out, "");
      ExpectFailureReport(result.err, "EInOutError", "I/O error 1117.", "quintrel_fault_injection");
      EXPECT_EQ(result.exit_code, 2);
    }
  }
}

// What the fault-injection program tells with QUINTREL_TEST_TELL=1.
struct Told {
  int threads_started = 0;
  int threads_joined = 0;
  long writer_waited_ms = -1;  // -1: no writer told how long its open waited
  bool writer_turned_away = false;
  bool counted_again = false;  // a count started again from the file's start
  std::string output_writes;   // the lines that tell of writes to standard output
  std::string other;           // every other line
};

Told ReadTold(const std::string& err) {
  Told told;
  std::istringstream lines(err);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string waited = "writer waited ";
    if (line == "thread started") {
      ++told.threads_started;
    } else if (line == "thread joined") {
      ++told.threads_joined;
    } else if (line == "writer turned away") {
      told.writer_turned_away = true;
    } else if (line == "counted again from the start") {
      told.counted_again = true;
    } else if (line.compare(0, waited.size(), waited) == 0) {
      told.writer_waited_ms = std::strtol(line.c_str() + waited.size(), nullptr, 10);
    } else if (line.rfind("standard output written: ", 0) == 0) {
      told.output_writes += line + "\n";
    } else {
      told.other += line + "\n";
    }
  }
  return told;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folders that lease tests run in: the system's temporary folder's file system (ext4 on most
// machines) and tmpfs (none: empty), each where the program takes a lease there; those it does
// not are told.
std::vector<std::string> LeaseFolders(const std::string& temporary, const std::string& tmpfs) {
  std::vector<std::string> folders;
  for (const std::string& folder : {temporary, tmpfs}) {
    if (folder.empty()) continue;
    const std::string why_not = WhyNoLeaseIn(folder);
    if (why_not.empty()) {
      folders.push_back(folder);
    } else {
      std::printf("[  SKIPPED ] %s\n", why_not.c_str());
    }
  }
  return folders;
}

class LeaseTest : public FaultInjected {
 protected:
  void SetUp() override {
    if (const std::string why_not = WhyNoLeaseIn(dir_.path()); !why_not.empty()) {
      GTEST_SKIP() << why_not;
    }
  }
};

// Tabs only in the 4,096 bytes after the second chunk's start, which the swap-late writers move
// to the 4,096 before it: no version of the file holds more than 4,096 tabs, and workers that
// read on after the move would count them twice.
std::string TabsAfterTheSecondChunk() {
  std::string text(3 * kChunkSize, 'x');
  text.replace(kChunkSize, 4096, 4096, '\t');
  return text;
}

// A writer process opens the file while workers read it, and changes it; a lease the program
// holds keeps it waiting until the workers have let go. Whatever the writer does, the count is
// one that a pass from the start could give: one processor is that one pass, and workers that a
// writer interrupts count again in one pass. The writer waits no longer than the workers take to
// stop, and its change is all there after. An open for reading that truncates breaks no lease:
// the file's size and change time tell of it, the size alone where the change time does not move
// (a clock one tick coarse).
TEST_F(FaultInjected, ALargeFileThatAWriterChangesWhileWorkersReadIsCountedAsOnePass) {
  const std::string tabs(3 * kChunkSize + 1000, '\t');  // not a whole number of chunks
  const std::string tabs_after_second_chunk = TabsAfterTheSecondChunk();
  std::string tabs_before_second_chunk(3 * kChunkSize, 'x');
  tabs_before_second_chunk.replace(kChunkSize - 4096, 4096, 4096, '\t');
  struct Case {
    const char* fault;
    const std::string& text;
    std::string written;  // the file as the writer leaves it
    int one_pass;         // the tabs that one pass counts
    int shared;           // the tabs that workers, and the pass that follows them, count
  };
  const Case cases[] = {
      {"grow", tabs, tabs + "\t\t", static_cast<int>(tabs.size()) + 2,
       static_cast<int>(tabs.size()) + 2},
      // One pass counts the first read at the start, all that the file held before it was cut;
      // the pass after the workers finds the file empty.
      {"shrink", tabs, "", 512 * 1024, 0},
      {"truncate-on-open", tabs, "", 512 * 1024, 0},
      {"truncate-on-open-same-change-time", tabs, "", 512 * 1024, 0},
      // A later chunk is read before the file is cut to 4 MiB under the first one.
      {"shrink-late-to:4194304", tabs, tabs.substr(0, 4 << 20), 4 << 20, 4 << 20},
      {"swap-late", tabs_after_second_chunk, tabs_before_second_chunk, 4096, 4096},
  };
  const std::string tmpfs = TmpfsFolder();
  if (tmpfs.empty()) std::printf("[  SKIPPED ] the tmpfs rows: this machine has no tmpfs\n");
  const TempDir on_tmpfs(tmpfs.empty() ? dir_.path() : tmpfs);
  for (const std::string& folder :
       LeaseFolders(dir_.path(), tmpfs.empty() ? "" : on_tmpfs.path())) {
    for (const Case& c : cases) {
      for (int processors : {1, 2, 4}) {
        SCOPED_TRACE(std::string(c.fault) + " on " + std::to_string(processors) +
                     " processors in " + folder);
        const std::string path = folder + "/changing.txt";
        std::ofstream(path, std::ios::binary) << c.text;
        const RunResult result = RunWithFault(c.fault, path, {processors, true});
        const int counted = processors == 1 ? c.one_pass : c.shared;
        EXPECT_EQ(result.out, Report(counted, path));
        const Told told = ReadTold(result.err);
        EXPECT_EQ(told.other, "");
        EXPECT_EQ(told.counted_again, processors > 1) << "the workers' count was used";
        EXPECT_GE(told.writer_waited_ms, 0) << "the writer did not get in";
        if (kBreakSignalArrivesAtOnce) {
          EXPECT_LT(told.writer_waited_ms, 2000) << "the workers kept the writer waiting";
        }
        EXPECT_TRUE(ReadFile(path) == c.written) << "the writer's change is not all there";
      }
    }
  }
}

// The kernel ends a lease itself once a writer has waited its break time (say while the program
// was stopped); it then reads as unlocked, and the workers' count is not the answer.
TEST_F(LeaseTest, ALeaseTheKernelEndedIsNotTakenAsHeld) {
  const std::string path = dir_.WriteFile("ended.txt", TabsAfterTheSecondChunk());
  const RunResult result = RunWithFault("lease-ended-by-kernel", path, {4, true});
  EXPECT_EQ(result.out, Report(4096, path));
  const Told told = ReadTold(result.err);
  EXPECT_EQ(told.other, "");
  EXPECT_TRUE(told.counted_again) << "a lease that the kernel ended was taken as held";
}

// A writer that opens with O_NONBLOCK, as the kernel's NFS server and Samba do, is turned away
// at once and breaks the lease; it tries again until it gets in. The break reaches the workers
// although the program's parent left the signal blocked, so that they stop at once and let the
// writer in, and the count is one pass's.
TEST_F(LeaseTest, ATurnedAwayWriterIsLetInAlsoWhenTheParentBlockedTheBreakSignal) {
  for (const int blocked : {0, SIGIO}) {
    SCOPED_TRACE(blocked != 0 ? "break signal blocked" : "break signal not blocked");
    const std::string path = dir_.WriteFile("turned-away.txt", TabsAfterTheSecondChunk());
    FaultRun run = {4, true};
    run.blocked_signal = blocked;
    const RunResult result = RunWithFault("swap-late-nonblocking", path, run);
    EXPECT_EQ(result.out, Report(4096, path));
    const Told told = ReadTold(result.err);
    EXPECT_EQ(told.other, "");
    EXPECT_TRUE(told.writer_turned_away) << "the program held no lease";
    EXPECT_TRUE(told.counted_again);
    if (kBreakSignalArrivesAtOnce) {
      EXPECT_LT(told.writer_waited_ms, 2000) << "the workers kept the writer waiting";
    }
  }
}

// A writer that opens as the program lets go of its lease breaks it while it still holds, and
// the break signal arrives then. The parent left that signal at its default action, which ends
// a process: the program neither dies of it nor loses its count.
TEST_F(LeaseTest, ABreakAsTheLeaseIsLetGoEndsNothing) {
  struct sigaction break_action;
  ASSERT_EQ(sigaction(SIGIO, nullptr, &break_action), 0);
  ASSERT_NE(break_action.sa_handler, SIG_IGN) << "the program would not meet the default action";
  const std::string path = dir_.WriteFile("let-go.txt", TabsAfterTheSecondChunk());
  const RunResult result = RunWithFault("writer-at-let-go", path, {4, true});
  EXPECT_EQ(result.exit_code, 1) << "the program did not end normally";
  EXPECT_EQ(result.out, Report(4096, path));
  const Told told = ReadTold(result.err);
  EXPECT_EQ(told.other, "");
  EXPECT_TRUE(told.writer_turned_away) << "the lease did not hold as it was let go";
}

// A stop at a terminal's asking (Ctrl-Z) lets go of the lease before the program stops, so that a
// writer that comes meanwhile is not held for the kernel's whole break time (45 s); the writer
// waits until the program has stopped, opens, and continues it:
// - the stop comes while the workers hold the lease: once continued, the program counts again
//   in one pass;
// - it lands on another thread while the lease is being asked for: the handler lets go only once
//   the call that may grant the lease has returned (a let-go before it is told), and the writer,
//   which opens once without waiting, is not turned away.
TEST_F(LeaseTest, AProgramStoppedAtATerminalsAskingHoldsNoWriter) {
  struct Stop {
    const char* fault;
    bool counted_again;
  };
  for (const Stop& stop :
       {Stop{"stop-with-writer", true}, Stop{"stop-while-taking-lease", false}}) {
    SCOPED_TRACE(stop.fault);
    const std::string path = dir_.WriteFile("stopped.txt", TabsAfterTheSecondChunk());
    FaultRun run = {4, true};
    run.own_process_group = true;
    const RunResult result = RunWithFault(stop.fault, path, run);
    EXPECT_EQ(result.out, Report(4096, path));
    const Told told = ReadTold(result.err);
    EXPECT_EQ(told.other, "") << "the program did not stop as asked, or stopped holding its lease";
    EXPECT_EQ(told.counted_again, stop.counted_again);
    EXPECT_FALSE(told.writer_turned_away) << "the program stopped holding its lease";
    EXPECT_GE(told.writer_waited_ms, 0) << "the writer did not get in";
    EXPECT_LT(told.writer_waited_ms, 2000) << "the stopped program kept the writer waiting";
  }
}

// A writer that comes while every other reader sleeps on a full window of chunks (34 chunks: more
// than the window's 32), the first chunk's reader held: that reader, stopping for the writer,
// wakes the sleepers, who take no further chunk. A count that never ends is ended at 60 s.
TEST_F(FaultInjected, ReadersAsleepOnAFullWindowStopForAWriter) {
  const TempDir sparse(SparseFileFolder());
  if (const std::string why_not = WhyNoLeaseIn(sparse.path()); !why_not.empty()) {
    GTEST_SKIP() << why_not;
  }
  const std::string path = sparse.WriteSparseFile("window.txt", 34 * kChunkSize, {{0, "\t"}});
  FaultRun run = {4, true};
  run.own_process_group = true;
  run.seconds_allowed = 60;
  const RunResult result = RunWithFault("grow-on-full-window", path, run);
  EXPECT_FALSE(result.timed_out) << "the readers did not stop";
  EXPECT_EQ(result.out, Report(3, path));
  const Told told = ReadTold(result.err);
  EXPECT_EQ(told.other, "");
  EXPECT_TRUE(told.counted_again);
  if (kBreakSignalArrivesAtOnce) {
    EXPECT_LT(told.writer_waited_ms, 2000) << "the workers kept the writer waiting";
  }
}

// Workers share a file only under a lease: one of the program's own (four processors: three
// helpers), and none for a file that another process holds open for writing, one on a file
// system whose writes may not pass through this kernel or whose type cannot be had, or one of
// another user's (no CAP_LEASE), which root makes for the program run as nobody.
TEST_F(LeaseTest, WorkersShareAFileOnlyUnderALease) {
  std::string text(3 * kChunkSize + 1000, '\t');
  text[2 * kChunkSize + 7] = '\x1a';
  const std::string own = dir_.WriteFile("large.txt", text);
  // The fault-injection program runs as nobody from a copy that nobody may run, on a file of
  // root's.
  ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(own.c_str(), 0644), 0);
  const std::string program = dir_.Join("quintrel_fault_injection");
  std::filesystem::copy_file(QUINTREL_FAULT_INJECTION_PATH, program);
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  struct Case {
    const char* what;
    const char* fault;
    bool held_for_writing;
    bool as_another_user;
    int threads_started;
  };
  const Case cases[] = {
      {"the program's own file", "", false, false, 3},
      {"a file held open for writing", "", true, false, 0},
      {"a file on NFS", "foreign-file-system", false, false, 0},
      {"a file system that cannot tell its type", "fstatfs-fails", false, false, 0},
      {"a file of another user's", "", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.as_another_user && geteuid() != 0) {
      std::printf("[  SKIPPED ] %s: only root runs the program as another user\n", c.what);
      continue;
    }
    const int writer = c.held_for_writing ? open(own.c_str(), O_WRONLY) : -1;
    FaultRun run = {4, true};
    run.program = program;
    run.unprivileged = c.as_another_user;
    const RunResult result = RunWithFault(c.fault, own, run);
    if (writer >= 0) close(writer);
    EXPECT_EQ(result.out, Report(static_cast<int>(2 * kChunkSize + 7), own));
    const Told told = ReadTold(result.err);
    EXPECT_EQ(told.other, "");
    EXPECT_EQ(told.threads_started, c.threads_started);
  }
}

// A helper reader that cannot have its handle, its block or its thread leaves its chunks to the
// readers that exist.
TEST_F(FaultInjected, WorkersThatCannotBeHadLeaveTheirChunksToTheOthers) {
  std::string text(3 * kChunkSize + 1000, '\t');
  text[2 * kChunkSize + 7] = '\x1a';
  dir_.WriteFile("large.txt", text);
  struct Case {
    const char* fault;
    int threads_started;  // of the three helpers that four processors ask for
  };
  // The second start failing leaves one thread to join, and only that one.
  const Case cases[] = {{"no-second-handle", 0},
                        {"no-second-block", 0},
                        {"no-thread", 0},
                        {"second-thread-fails", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const RunResult result = RunWithFault(c.fault, "large.txt", {4, true});
    EXPECT_EQ(result.out, Report(static_cast<int>(2 * kChunkSize + 7), dir_.Join("large.txt")));
    const Told told = ReadTold(result.err);
    EXPECT_EQ(told.threads_started, c.threads_started);
    EXPECT_EQ(told.threads_joined, c.threads_started);
    EXPECT_EQ(told.other, "");
    EXPECT_EQ(result.exit_code, 1);
  }
}

// A file that holds far more than its text: once one reader has met the Ctrl-Z, or a read that
// fails, the others stop within the read they are making and take no later chunk, however large
// the file, even while an earlier chunk keeps the end from being added up.
TEST_F(FaultInjected, WorkersStopWithinOneReadOnceTheTextHasEnded) {
  const TempDir sparse(SparseFileFolder());
  const std::uint64_t end_at = (std::uint64_t{64} << 20) + 1;
  const std::string path =
      sparse.WriteSparseFile("huge.txt", std::uint64_t{1} << 40, {{0, "\t"}, {end_at, "\x1a"}});
  constexpr int kProcessors = 4;
  for (const char* fault : {"reads-after-ctrl-z-at:", "reads-after-error-at:"}) {
    SCOPED_TRACE(fault);
    const RunResult result = RunWithFault(fault + std::to_string(end_at), path, {kProcessors});
    std::istringstream lines(result.err);
    std::string line;
    int reads_after = 0;
    std::string report;
    while (std::getline(lines, line)) {
      if (line.rfind("read after ", 0) == 0) {
        ++reads_after;
      } else {
        report += line + "\n";
      }
    }
    EXPECT_LE(reads_after, kProcessors - 1) << result.err;
    if (std::string(fault) == "reads-after-ctrl-z-at:") {
      EXPECT_EQ(result.out, Report(1, path));
      EXPECT_EQ(report, "");
      EXPECT_EQ(result.exit_code, 1);
    } else {
      EXPECT_EQ(result.out, "");
      ExpectFailureReport(report, "EInOutError", "I/O error 1117.", "quintrel_fault_injection");
      EXPECT_EQ(result.exit_code, 2);
    }
  }
}

// A character device takes each line as it ends, as a console does; a file takes the report
// whole when the run ends.
TEST_F(FaultInjected, OutputToADeviceIsWrittenAtEveryLineEnd) {
  struct Case {
    const char* what;
    Output output;
    std::string writes;
  };
  const std::string line = Report(4, dir_.Join("notes.txt")).substr(1);
  const Case cases[] = {
      {"a character device", Output::kDevNull,
       "standard output written: 1 bytes\nstandard output written: " + std::to_string(line.size()) +
           " bytes\n"},
      {"a file", Output::kFile,
       "standard output written: " + std::to_string(line.size() + 1) + " bytes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaultRun run = {0, true};
    run.output = c.output;
    const RunResult result = RunWithFault("", "notes.txt", run);
    const Told told = ReadTold(result.err);
    EXPECT_EQ(told.output_writes, c.writes);
    EXPECT_EQ(told.other, "");
    EXPECT_EQ(result.exit_code, 1);
  }
}

// Offsets past 4 GiB need their high 32 bits: the tabs stand only there.
TEST_F(FaultInjected, WorkersReadPastFourGibibytes) {
  const TempDir sparse(SparseFileFolder());
  const std::string tabs(16 << 20, '\t');
  const std::string path = sparse.WriteSparseFile(
      "beyond-4-gib.txt", (std::uint64_t{1} << 32) + tabs.size(), {{std::uint64_t{1} << 32, tabs}});
  const RunResult result = RunWithFault("", path, {4});
  EXPECT_EQ(result.out, Report(static_cast<int>(tabs.size()), path));
}

}  // namespace
