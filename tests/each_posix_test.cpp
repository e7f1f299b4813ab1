// quintrel-each as a process: its lines, its standard error and its exit code for many names at
// once, and the faults that end one name's check or the whole run.
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "chunk_size.h"
#include "expected_output.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t kBlockSize = std::size_t{512} * 1024;  // a reader's block

struct Name {
  std::string name;
  std::string out;  // its line, or nothing
  std::string err;  // why it could not be checked, or nothing
};

// The address space a program's image takes when loaded: its loadable segments, each in whole
// pages.
long LoadedImageKib(const std::string& program) {
  std::ifstream file(program, std::ios::binary);
  Elf64_Ehdr header{};
  file.read(reinterpret_cast<char*>(&header), sizeof header);
  long bytes = 0;
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    file.seekg(static_cast<std::streamoff>(header.e_phoff +
                                           static_cast<std::uint64_t>(i) * header.e_phentsize));
    file.read(reinterpret_cast<char*>(&segment), sizeof segment);
    if (segment.p_type != PT_LOAD) continue;
    const long page = 4096;
    const auto start = static_cast<long>(segment.p_vaddr) / page * page;
    const auto end = static_cast<long>(segment.p_vaddr + segment.p_memsz + page - 1) / page * page;
    bytes += end - start;
  }
  EXPECT_TRUE(file.good()) << program;
  return bytes / 1024;
}

// QUINTREL_EACH_UNDER_TEST may name a stand-in for the built program, such as a script that runs
// it under valgrind.
std::string EachProgramUnderTest() {
  const char* stand_in = std::getenv("QUINTREL_EACH_UNDER_TEST");
  return stand_in != nullptr ? stand_in : QUINTREL_EACH_PATH;
}

class QuintrelEach : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& names,
                const std::string& program = EachProgramUnderTest(), Output output = Output::kFile,
                std::vector<std::string> environment = {}) {
    RunOptions options;
    options.program = program;
    options.argv0 = "quintrel-each";
    options.args = names;
    options.directory = dir_.path();
    options.output = output;
    options.environment = std::move(environment);
    options.seconds_allowed = 120;  // a hang fails the test, not the run of them all
    return RunProgram(options);
  }

  RunResult RunWithFault(const std::vector<std::string>& settings,
                         const std::vector<std::string>& names, Output output = Output::kFile) {
    return Run(names, QUINTREL_EACH_FAULT_INJECTION_PATH, output, settings);
  }

  // A run of the fault-injection program without a fault, told it has two processors so that
  // its helpers are certain to run, under a descriptor or address-space limit.
  RunResult RunLimited(const std::string& program, const std::vector<std::string>& args,
                       int most_descriptors, long most_kib, int processors = 2) {
    RunOptions options;
    options.program = program;
    options.args = args;
    options.directory = dir_.path();
    options.environment = FaultSettings("none", processors);
    options.most_descriptors = most_descriptors;
    options.most_kib = most_kib;
    return RunProgram(options);
  }

  // What one run over the table's names must give: their lines in order, their reasons in
  // order, and the highest answer.
  static void ExpectAnswers(const RunResult& result, const std::vector<Name>& table,
                            int exit_code) {
    std::string out;
    std::string err;
    for (const Name& n : table) {
      out += n.out;
      err += n.err;
    }
    EXPECT_EQ(result.out, out);
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(result.exit_code, exit_code);
  }

  static std::vector<std::string> NamesOf(const std::vector<Name>& table) {
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const Name& n : table) names.push_back(n.name);
    return names;
  }

  static Name Tabs(const std::string& name) { return {name, name + ": holds tabs\n", ""}; }
  static Name Clean(const std::string& name) { return {name, "", ""}; }
  static Name Unchecked(const std::string& name, const std::string& reason) {
    return {name, name + ": could not be checked\n",
            "quintrel-each: " + name + ": " + reason + "\n"};
  }

  // Folders a, b and b/c, a link to a, and names that go from folder to folder, back, through
  // .., the link and ., a file taken for a folder, and a full path; each with its answer.
  std::vector<Name> MakeFolderOrders() {
    for (const char* folder : {"a", "b", "b/c"}) {
      std::filesystem::create_directory(dir_.Join(folder));
    }
    dir_.WriteFile("a/t1", "\t");
    dir_.WriteFile("a/c1", "clean");
    dir_.WriteFile("b/t2", "\t");
    dir_.WriteFile("b/c/t3", "\t");
    std::filesystem::create_directory_symlink("a", dir_.Join("link"));
    return {Tabs("a/t1"),
            Clean("a/c1"),
            Tabs("b/t2"),
            Tabs("a/t1"),
            Unchecked("a/none", "File not found."),
            Tabs("b/c/../t2"),
            Tabs("link/t1"),
            Clean("link/c1"),
            Tabs("a/./t1"),
            Unchecked("a/t1/x", "File not found."),
            Unchecked("b/c", "File not found."),
            Tabs("b/c/t3"),
            Tabs(dir_.Join("a/t1"))};
  }

  TempDir dir_;
};

// Every kind of name, each answered as `quintrel NAME /Q` answers it and shown as given.
TEST_F(QuintrelEach, AnswersEveryNameAsQuintrelDoesAndShowsItAsGiven) {
  dir_.WriteFile("tabs.txt", "a\tb\n");
  dir_.WriteFile("clean.txt", "no tabs\n");
  dir_.WriteFile("blank and, comma.txt", "\t");
  dir_.WriteFile("new\nline.txt", "\t");
  dir_.WriteFile("-Dash.txt", "\t");  // as a Windows switch would be, but kept as given
  dir_.WriteFile("Upper.TXT", "\t");
  dir_.WriteFile("--help", "no tabs\n");
  dir_.WriteFile("\xff\xfe not utf-8.txt", "\t");
  dir_.WriteFile("ctrl-z.txt", "text\x1a\tafter its end");
  std::filesystem::create_directory(dir_.Join("sub"));
  // ".." is taken off by the name's text, as quintrel takes it: not the folder above the link's
  // target, where a clean tabs.txt stands.
  std::filesystem::create_directories(dir_.Join("elsewhere/inner"));
  dir_.WriteFile("elsewhere/tabs.txt", "no tabs\n");
  std::filesystem::create_directory_symlink(dir_.Join("elsewhere/inner"), dir_.Join("link"));
  const std::string too_long(300, 'x');  // longer than any file system's component
  const std::vector<Name> table = {
      Tabs("tabs.txt"),
      Clean("clean.txt"),
      Unchecked("missing.txt", "File not found."),
      Tabs("blank and, comma.txt"),
      Unchecked("sub", "File not found."),
      Tabs("new\nline.txt"),
      Tabs("-Dash.txt"),
      Clean("--help"),
      Tabs("\xff\xfe not utf-8.txt"),
      Clean("ctrl-z.txt"),
      Unchecked(too_long, "File not found."),
      Unchecked("", "File not found."),
      Tabs(dir_.Join("tabs.txt")),
      Tabs(dir_.Join("Upper.TXT")),
      Tabs("sub/../tabs.txt"),
      Tabs("link/../tabs.txt"),
  };
  ExpectAnswers(Run(NamesOf(table)), table, 2);

  struct Case {
    std::vector<std::string> names;
    int exit_code;
  };
  const Case codes[] = {
      {{}, 0},
      {{"clean.txt"}, 0},
      {{"clean.txt", "tabs.txt", "clean.txt"}, 1},
      {{"missing.txt", "tabs.txt"}, 2},
  };
  for (const Case& c : codes) {
    EXPECT_EQ(Run(c.names).exit_code, c.exit_code) << c.names.size() << " names";
  }
}

// Both streams in one file, as `2>&1` gives them: a name's reason comes after the lines told
// before it, though standard output is buffered there and standard error is not. The first
// name's check ends last, so that every line is told at once.
TEST_F(QuintrelEach, WithBothStreamsInOneFileTheLinesKeepTheirOrder) {
  for (const char* name : {"first.txt", "last.txt"}) dir_.WriteFile(name, "\t");
  RunOptions options;
  options.program = "/bin/sh";
  options.argv0 = "sh";
  options.args = {"-c",
                  "exec \"$0\" \"$@\" 2>&1",
                  QUINTREL_EACH_FAULT_INJECTION_PATH,
                  "first.txt",
                  "missing.txt",
                  "last.txt"};
  options.directory = dir_.path();
  options.environment = FaultSettings("first-done-last", 2);
  const RunResult result = RunProgram(options);
  EXPECT_EQ(result.out,
            "first.txt read after last.txt closed\n"
            "first.txt: holds tabs\n"
            "quintrel-each: missing.txt: File not found.\n"
            "missing.txt: could not be checked\n"
            "last.txt: holds tabs\n");
  EXPECT_EQ(result.exit_code, 2);
}

// A FIFO is read as quintrel reads it, until its writer goes away; a file that only its owner may
// read cannot be checked by anyone else, and the names after it still are.
TEST_F(QuintrelEach, AFifoIsCountedAndAnUnreadableFileIsToldAsSuch) {
  ASSERT_EQ(mkfifo(dir_.Join("fifo").c_str(), 0644), 0);
  std::thread writer([&] {
    const int fd = open(dir_.Join("fifo").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "a\tb", 3), 3);
    close(fd);
  });
  const RunResult fifo = Run({"fifo"});
  writer.join();
  ExpectAnswers(fifo, {Tabs("fifo")}, 1);

  // Root reads anything, so under root the program runs as nobody, from a copy in the scratch
  // folder, which nobody may enter (the build folder may not let it).
  ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
  const std::string program = dir_.Join("quintrel-each");
  std::filesystem::copy_file(QUINTREL_EACH_PATH, program);
  dir_.WriteFile("secret.txt", "\t");
  dir_.WriteFile("open.txt", "\t");
  ASSERT_EQ(chmod(dir_.Join("secret.txt").c_str(), 0), 0);
  RunOptions options;
  options.program = program;
  options.args = {"secret.txt", "open.txt"};
  options.directory = dir_.path();
  options.unprivileged = true;
  const RunResult result = RunProgram(options);
  ASSERT_EQ(chmod(dir_.Join("secret.txt").c_str(), 0644), 0);
  ExpectAnswers(result, {Unchecked("secret.txt", "File access denied."), Tabs("open.txt")}, 2);
}

// Runs the names on one processor (checked in order) from folder, where a FIFO named "fifo",
// first among them, holds the run until folder_to_move has been moved aside and made anew,
// with x.txt in it holding no tab: the program has opened the FIFO by then.
RunResult RunWhileAFolderIsReplaced(const std::string& folder, const std::string& folder_to_move,
                                    const std::vector<std::string>& names) {
  const std::string fifo = folder + "/fifo";
  EXPECT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::thread replacer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    std::filesystem::rename(folder_to_move, folder_to_move + ".old");
    std::filesystem::create_directories(folder);
    std::ofstream(folder_to_move + "/x.txt") << "no tab";
    close(fd);
  });
  RunOptions options;
  options.program = QUINTREL_EACH_FAULT_INJECTION_PATH;
  options.args = names;
  options.directory = folder;
  options.environment = FaultSettings("none", 1);
  options.seconds_allowed = 120;
  RunResult result = RunProgram(options);
  replacer.join();
  return result;
}

// An absolute name is opened by its full path, not from the working folder: when the folder is
// moved aside and a new one made in its place during the run, the name finds the new file, as
// quintrel run then would; a relative name, as any process started in the folder, the old one.
TEST_F(QuintrelEach, AnAbsoluteNameIsTheFileItsFullPathNames) {
  std::filesystem::create_directory(dir_.Join("b"));
  dir_.WriteFile("b/x.txt", "\t");
  const RunResult result = RunWhileAFolderIsReplaced(dir_.Join("b"), dir_.Join("b"),
                                                     {"fifo", dir_.Join("b/x.txt"), "x.txt"});
  ExpectAnswers(result, {Clean("fifo"), Clean(dir_.Join("b/x.txt")), Tabs("x.txt")}, 1);
}

// A relative name is opened from the folder the run started in, one that goes up from its parent
// as it is now: when the folder's parent is moved aside and a new one made in its place during
// the run, "../x.txt" is still the file beside the folder, never the new parent's.
TEST_F(QuintrelEach, ARelativeNameThatGoesUpIsOpenedFromTheFolderTheRunStartedIn) {
  std::filesystem::create_directories(dir_.Join("p/w/sub"));
  dir_.WriteFile("p/x.txt", "\t");
  const RunResult result = RunWhileAFolderIsReplaced(
      dir_.Join("p/w"), dir_.Join("p"), {"fifo", "../x.txt", "sub/../../x.txt", "../w/../x.txt"});
  ExpectAnswers(
      result, {Clean("fifo"), Tabs("../x.txt"), Tabs("sub/../../x.txt"), Tabs("../w/../x.txt")}, 1);
}

// A large file that another process holds open for writing is counted in one pass, with no
// lease to share it under: from the end of the first block, whose line ends are counted once.
TEST_F(QuintrelEach, APlaceInAFileHeldForWritingCountsTheFirstBlockOnce) {
  std::string text(2 * kChunkSize + kBlockSize, 'x');
  text[10] = '\n';
  const std::size_t tab = 2 * kChunkSize + 100;
  text[tab] = '\t';
  const std::string path = dir_.WriteFile("large.txt", text);
  const int writer = open(path.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  const RunResult result = RunWithFault(FaultSettings("none", 2), {"-n", "large.txt"});
  close(writer);
  EXPECT_EQ(result.out, "large.txt:2:" + std::to_string(tab - 11 + 1) + ": holds tabs\n");
  EXPECT_EQ(result.exit_code, 1);
}

// The lines come in the order of the names, however the counts finish: the first name's count
// is held until the last one's has ended.
TEST_F(QuintrelEach, LinesComeInTheOrderGivenWhenCountsFinishOutOfOrder) {
  for (const char* name : {"first.txt", "second.txt", "last.txt"}) dir_.WriteFile(name, "\t");
  const RunResult result =
      RunWithFault(FaultSettings("first-done-last", 2), {"first.txt", "second.txt", "last.txt"});
  EXPECT_EQ(result.out, "first.txt: holds tabs\nsecond.txt: holds tabs\nlast.txt: holds tabs\n");
  EXPECT_EQ(result.err, "first.txt read after last.txt closed\n");
  EXPECT_EQ(result.exit_code, 1);
}

// Where standard output and standard error are different files, a missing name's reason needs
// no write of standard output before it, and lines go out in as few writes as their readers
// allow: a file takes standard output once, at the end; a pipe's reader, who may be waiting, gets
// it when the telling pauses. first.txt's check is held until every later name is done, so that
// all are told together, with one pause after them.
TEST_F(QuintrelEach, AMissingNamesReasonWritesNoStandardOutputBeforeIt) {
  dir_.WriteFile("first.txt", "\t");
  dir_.WriteFile("last.txt", "\t");
  std::vector<std::string> names = {"first.txt"};
  std::string out = "first.txt: holds tabs\n";
  for (int i = 0; i < 50; ++i) {
    names.push_back("missing" + std::to_string(i));
    out += names.back() + ": could not be checked\n";
  }
  names.push_back("last.txt");
  out += "last.txt: holds tabs\n";
  for (const Output output : {Output::kFile, Output::kPipe}) {
    SCOPED_TRACE(output == Output::kFile ? "a file" : "a pipe");
    const RunResult result = RunWithFault(FaultSettings("first-done-last", 2, true), names, output);
    EXPECT_EQ(result.out, out);
    std::istringstream told(result.err);
    int reasons = 0;
    int output_writes = 0;
    for (std::string line; std::getline(told, line);) {
      reasons += line.rfind("quintrel-each: missing", 0) == 0 ? 1 : 0;
      output_writes += line.rfind("standard output written: ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(reasons, 50);
    EXPECT_EQ(output_writes, 1) << result.err;
    EXPECT_EQ(result.exit_code, 2);
  }
}

// A line is told as soon as it is known, to a reader who may be waiting for it (a pipe), whatever
// a later name's check does meanwhile: a helper is made to check first.txt, whose read goes on once
// another thread reads a later name (or sleeps); the reads of the later names wait until
// first.txt's line is out.
TEST_F(QuintrelEach, ALineIsToldWhileLaterNamesAreChecked) {
  const std::vector<std::string> names = {"first.txt", "later.txt", "last.txt"};
  for (const std::string& name : names) dir_.WriteFile(name, "\t");
  const RunResult result = RunWithFault(FaultSettings("later-held", 2), names, Output::kPipe);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "first.txt: holds tabs\nlater.txt: holds tabs\nlast.txt: holds tabs\n");
  EXPECT_EQ(result.exit_code, 1);
}

// The thread that tells a line may be a helper, beside others whose reads hold the memory left:
// a shortage met once its check is done sends the name back to be checked alone, and telling
// needs no memory, so that the run answers as with no helper at all.
TEST_F(QuintrelEach, AShortageOfMemoryAfterAHelpersCheckIsMetAlone) {
  dir_.WriteFile("first.txt", "\t");
  dir_.WriteFile("clean.txt", "no tab");
  const std::vector<std::string> names = {"first.txt", "clean.txt", "missing.txt", "first.txt"};
  const std::vector<std::string> settings =
      FaultSettings("helper-short-of-memory-after-a-check", 2);
  ExpectAnswers(RunWithFault(settings, names),
                {Tabs("first.txt"), Clean("clean.txt"), Unchecked("missing.txt", "File not found."),
                 Tabs("first.txt")},
                2);
  std::vector<std::string> with_places = {"-n"};
  with_places.insert(with_places.end(), names.begin(), names.end());
  const RunResult placed = RunWithFault(settings, with_places);
  EXPECT_EQ(placed.out,
            "first.txt:1:1: holds tabs\nmissing.txt: could not be checked\nfirst.txt:1:1: holds "
            "tabs\n");
  EXPECT_EQ(placed.exit_code, 2);
}

// With -n before the names, each that holds tabs is told with the line and column of its first
// tab, as compilers tell a place; the others as without it. After a name, -n is a name.
TEST_F(QuintrelEach, WithDashNTheFirstTabsPlaceIsTold) {
  dir_.WriteFile("first.txt", "\tx");
  dir_.WriteFile("crlf.txt", "a\r\nbc\r\n  \t\r\n\t");
  dir_.WriteFile("after-ctrl-z.txt", "a\n\x1a\t");
  dir_.WriteFile("clean.txt", "no tab\n");
  dir_.WriteFile("-n", "\n\n\n\t");
  std::string large(3 * kChunkSize, 'x');  // shared among workers, the tab in its last chunk
  large[100] = '\n';
  large[2 * kChunkSize + 7] = '\t';
  dir_.WriteFile("large.txt", large);
  const std::string large_line = "large.txt:2:" + std::to_string(2 * kChunkSize + 7 - 100) + ": ";
  struct PlaceCase {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int exit_code;
  };
  const PlaceCase cases[] = {
      {{"-n", "first.txt", "crlf.txt", "after-ctrl-z.txt", "clean.txt", "large.txt"},
       "first.txt:1:1: holds tabs\ncrlf.txt:3:3: holds tabs\n" + large_line + "holds tabs\n",
       "",
       1},
      {{"-n", "-n", "missing.txt", "first.txt", "-n"},
       "missing.txt: could not be checked\nfirst.txt:1:1: holds tabs\n-n:4:1: holds tabs\n",
       "quintrel-each: missing.txt: File not found.\n",
       2},
      {{"first.txt", "-n"}, "first.txt: holds tabs\n-n: holds tabs\n", "", 1},
      {{"-n"}, "", "", 0},
  };
  for (const PlaceCase& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += " " + arg;
    SCOPED_TRACE(shown);
    const RunResult result = Run(c.args);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_code, c.exit_code);
  }
}

// --help and --version alone answer as quintrel's do; beside other arguments each is a name.
TEST_F(QuintrelEach, HelpAndVersionAloneAnswerAndBesideNamesAreNames) {
  dir_.WriteFile("--version", "\t");
  const RunResult help = Run({"--help"});
  EXPECT_EQ(help.out, EachHelpScreen(false, "\n"));
  EXPECT_EQ(help.exit_code, 2);
  const RunResult version = Run({"--version"});
  EXPECT_EQ(version.out, VersionLine("\n"));
  EXPECT_EQ(version.exit_code, 0);
  ExpectAnswers(Run({"--version", "--help"}),
                {Tabs("--version"), Unchecked("--help", "File not found.")}, 2);
}

// Memory that a check lacks beside others may be theirs: the name is checked again alone, and
// answered as quintrel answers it; a shortage met alone is the name's own answer, told.
TEST_F(QuintrelEach, AShortageOfMemoryIsMetAgainAloneBeforeItIsTheAnswer) {
  const std::vector<std::string> names = {"short.txt", "a.txt", "b.txt", "c.txt"};
  for (const std::string& name : names) dir_.WriteFile(name, "\t");
  for (const char* fault : {"read-short-of-memory-once", "read-short-of-memory"}) {
    SCOPED_TRACE(fault);
    std::vector<std::string> settings = FaultSettings(fault, 2);
    settings.push_back("QUINTREL_TEST_FAULT_FILE=short.txt");
    const bool lasts = std::string(fault) == "read-short-of-memory";
    ExpectAnswers(RunWithFault(settings, names),
                  {lasts ? Unchecked("short.txt", "I/O error 8.") : Tabs("short.txt"),
                   Tabs("a.txt"), Tabs("b.txt"), Tabs("c.txt")},
                  lasts ? 2 : 1);
  }
}

// Under a limit of one free descriptor, the checks beside a name take the one it needs, and a
// large file's second reader the one a small file needs: a name gets the answer that quintrel
// alone gives it.
TEST_F(QuintrelEach, UnderALimitOfDescriptorsEveryNameIsAnsweredAsQuintrelAnswersIt) {
  std::string large(3 * kChunkSize, 'x');
  large.back() = '\t';
  dir_.WriteFile("large.txt", large);
  std::vector<std::string> names = {"large.txt"};
  std::string expected = "large.txt: holds tabs\n";
  for (int i = 0; i < 300; ++i) {
    names.push_back("h" + std::to_string(i) + ".txt");
    dir_.WriteFile(names.back(), "\t");
    expected += names.back() + ": holds tabs\n";
  }
  const RunResult result = RunLimited(QUINTREL_EACH_FAULT_INJECTION_PATH, names, 4, 0);
  EXPECT_EQ(result.err.substr(0, 200), "");
  EXPECT_TRUE(result.out == expected) << result.out.substr(0, 200);
  EXPECT_EQ(result.exit_code, 1);
}

// Wherever `quintrel NAME /Q` runs under an address-space limit, quintrel-each runs with many
// names: from the lowest limit quintrel runs at, through the limits where a helper's stack fits
// and its block does not. quintrel is given the same arguments (it ignores those after /Q), so
// that both start with the same stack; quintrel-each keeps its names once more, as it expands
// them, and is allowed two pages for that beside its larger code.
TEST_F(QuintrelEach, UnderALimitOfAddressSpaceItRunsWhereQuintrelRuns) {
  dir_.WriteFile("tab.txt", "\t");
  std::vector<std::string> names = {"tab.txt"};
  std::vector<std::string> quintrel_args = {"tab.txt", "/Q"};
  for (int i = 0; i < 200; ++i) {
    names.push_back("n" + std::to_string(i) + ".txt");
    quintrel_args.push_back(names.back());
    dir_.WriteFile(names.back(), "clean");
  }
  // The lowest limit, to 4 KiB, by halving: quintrel needs more than 64 KiB and less than 64 MiB.
  long fails = 64;
  long runs = 64L * 1024;
  ASSERT_EQ(RunLimited(QUINTREL_FAULT_INJECTION_PATH, quintrel_args, 0, runs).exit_code, 1);
  while (runs - fails > 4) {
    const long middle = (fails + runs) / 2;
    if (RunLimited(QUINTREL_FAULT_INJECTION_PATH, quintrel_args, 0, middle).exit_code == 1) {
      runs = middle;
    } else {
      fails = middle;
    }
  }
  constexpr long kNamesKib = 8;
  const long larger_code_kib = LoadedImageKib(QUINTREL_EACH_FAULT_INJECTION_PATH) -
                               LoadedImageKib(QUINTREL_FAULT_INJECTION_PATH);
  // On one processor, one checker reads every name into one block; on two, each helper its own.
  for (int processors : {1, 2}) {
    for (long kib = runs + kNamesKib + larger_code_kib; kib < runs + 2048; kib += 16) {
      const RunResult result =
          RunLimited(QUINTREL_EACH_FAULT_INJECTION_PATH, names, 0, kib, processors);
      ASSERT_EQ(result.err, "") << kib << " KiB, " << processors << " processors";
      ASSERT_EQ(result.out, "tab.txt: holds tabs\n") << kib << " KiB";
      ASSERT_EQ(result.exit_code, 1) << kib << " KiB";
    }
  }
}

// A fault ends only the check of its own name, and is told as quintrel tells it. A read stops at
// the first tab, so that a failure past it is not met; a Ctrl-Z before the tab still decides.
TEST_F(QuintrelEach, AFaultEndsOnlyTheCheckOfItsName) {
  dir_.WriteFile("short.txt", "\t");
  dir_.WriteFile("late-tabs.txt", std::string(300, 'x') + std::string(300, '\t'));
  dir_.WriteFile("ends-before.txt", "clean\x1a" + std::string(300, '\t'));
  // The first block holds a tab; the failing offset lies in the second.
  std::string two_blocks(kBlockSize + 1000, 'x');
  two_blocks[10] = '\t';
  dir_.WriteFile("early-tab.txt", two_blocks);
  ExpectAnswers(
      RunWithFault(FaultSettings("read-error-at:200"),
                   {"short.txt", "late-tabs.txt", "ends-before.txt"}),
      {Tabs("short.txt"), Unchecked("late-tabs.txt", "I/O error 1117."), Clean("ends-before.txt")},
      2);
  const std::string past_block = "read-error-at:" + std::to_string(kBlockSize + 500);
  ExpectAnswers(RunWithFault(FaultSettings(past_block), {"early-tab.txt", "late-tabs.txt"}),
                {Tabs("early-tab.txt"), Tabs("late-tabs.txt")}, 1);
  // Removed right after an existence test: quintrel-each's is its open, so the file is counted.
  ExpectAnswers(RunWithFault(FaultSettings("vanish"), {"short.txt", "ends-before.txt"}),
                {Tabs("short.txt"), Clean("ends-before.txt")}, 1);
}

// A tab appended to a clean file while it is read is met, as one pass from the start meets it:
// that pass reads on to the file's real end, and workers that the writer interrupts give way
// to it.
TEST_F(QuintrelEach, ATabAppendedWhileTheFileIsReadIsMet) {
  for (int processors : {1, 2}) {
    SCOPED_TRACE(std::to_string(processors) + " processors");
    dir_.WriteFile("growing.txt", std::string(3 * kChunkSize + 1000, 'x'));
    dir_.WriteFile("small.txt", "\t");
    std::vector<std::string> settings = FaultSettings("grow", processors);
    settings.push_back("QUINTREL_TEST_FAULT_FILE=growing.txt");
    ExpectAnswers(RunWithFault(settings, {"growing.txt", "small.txt"}),
                  {Tabs("growing.txt"), Tabs("small.txt")}, 1);
  }
}

// A large file that a writer changes while the workers read it, among small ones: the writer
// gets in within the block the workers read, which they leave for one pass from the start.
TEST_F(QuintrelEach, AWriterGetsIntoALargeFileWhileItIsCounted) {
  // The writer moves the tabs after the second chunk's start into the 4,096 bytes before it.
  std::string text(3 * kChunkSize, 'x');
  text.replace(kChunkSize, 4096, 4096, '\t');
  dir_.WriteFile("large.txt", text);
  dir_.WriteFile("small.txt", "\t");
  dir_.WriteFile("clean.txt", "clean");
  std::vector<std::string> settings = FaultSettings("swap-late", 2, true);
  settings.push_back("QUINTREL_TEST_FAULT_FILE=large.txt");
  const RunResult result = RunWithFault(settings, {"small.txt", "large.txt", "clean.txt"});
  EXPECT_EQ(result.out, "small.txt: holds tabs\nlarge.txt: holds tabs\n");
  EXPECT_EQ(result.exit_code, 1);
  const std::string waited = "writer waited ";
  const std::string::size_type at = result.err.find(waited);
  ASSERT_NE(at, std::string::npos) << "the writer did not get in: " << result.err;
  if (kBreakSignalArrivesAtOnce) {
    EXPECT_LT(std::strtol(result.err.c_str() + at + waited.size(), nullptr, 10), 2000)
        << "the workers kept the writer waiting";
  }
}

// Output that cannot be written ends the run in the failure report, as in quintrel.
TEST_F(QuintrelEach, OutputThatCannotBeWrittenEndsTheRun) {
  dir_.WriteFile("tabs.txt", "\t");
  const RunResult result = Run({"tabs.txt", "tabs.txt"}, QUINTREL_EACH_PATH, Output::kDevFull);
  EXPECT_EQ(result.out, "");
  ExpectFailureReport(result.err, "EInOutError", "I/O error 112.", "quintrel-each", "\n");
  EXPECT_EQ(result.exit_code, 2);
}

// Whichever request for memory fails, on whichever thread, the run ends in its report (or, in
// start-up, the start-up failure line), never by a signal or a hang.
TEST_F(QuintrelEach, WhicheverRequestForMemoryFailsTheRunEndsInItsReport) {
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) {
    names.push_back("file" + std::to_string(i) + ".txt");
    dir_.WriteFile(names.back(), i % 2 == 0 ? "\t" : "clean");
  }
  int reports = 0;
  for (int first_failing = 1;; ++first_failing) {
    ASSERT_LT(first_failing, 2000) << "every run ran out of memory";
    SCOPED_TRACE("request " + std::to_string(first_failing) + " fails");
    const RunResult result = Run(names, QUINTREL_EACH_FAILING_ALLOCATION_PATH, Output::kFile,
                                 {"QUINTREL_TEST_FAIL_FROM=" + std::to_string(first_failing)});
    if (result.exit_code == 217) continue;
    ASSERT_EQ(result.exit_code, result.err.empty() ? 1 : 2) << result.err;
    if (result.err.empty()) break;  // the run that needed no failing request
    ExpectFailureReport(result.err, "EOutOfMemory", "Out of memory.",
                        "quintrel_each_failing_allocation", "\n");
    ++reports;
  }
  EXPECT_GT(reports, 0);
}

}  // namespace

// A shell command run in the test's folder with the program as "$Q".
RunResult RunShell(const std::string& folder, const std::string& command,
                   const std::string& program = EachProgramUnderTest()) {
  RunOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "Q=\"$0\"; " + command, program};
  options.directory = folder;
  options.seconds_allowed = 60;
  options.own_process_group = true;  // a hang's producer and program end with the shell
  return RunProgram(options);
}

// A list of names, in every shape it comes in, is answered as the same names on the command
// line are; an entry that is no name is told by its place, as wc tells it, and the rest go on.
TEST_F(QuintrelEach, AListOfNamesIsAnsweredAsTheSameNamesTyped) {
  dir_.WriteFile("tabs.txt", "a\tb\n");
  dir_.WriteFile("clean.txt", "clean\n");
  dir_.WriteFile("new\nline.txt", "\t");
  dir_.WriteFile("--files0-from=x", "\t");
  // A CR is part of a name here: "tabs.txt\r" is missing.
  const std::vector<std::string> names = {
      "tabs.txt",   "clean.txt",       "missing.txt", "new\nline.txt",
      "tabs.txt\r", "--files0-from=x", "-n"};
  std::string list;
  for (const std::string& name : names) list += name + '\0';
  const RunResult typed = Run(names);
  std::vector<std::string> places_and_names = {"-n"};
  places_and_names.insert(places_and_names.end(), names.begin(), names.end());
  const RunResult typed_places = Run(places_and_names);
  ASSERT_EQ(typed.exit_code, 2);
  dir_.WriteFile("list", list);
  dir_.WriteFile("list-unended", list.substr(0, list.size() - 1));
  struct Shape {
    const char* what;
    std::vector<std::string> args;
    const RunResult& expected;
  };
  const Shape shapes[] = {
      {"a list whose last name ends in a NUL", {"--files0-from=list"}, typed},
      {"one whose last name does not", {"--files0-from=list-unended"}, typed},
      {"-n after the list", {"--files0-from=list", "-n"}, typed_places},
      {"-n before it", {"-n", "--files0-from=list"}, typed_places},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    const RunResult result = Run(shape.args);
    EXPECT_EQ(result.out, shape.expected.out);
    EXPECT_EQ(result.err, shape.expected.err);
    EXPECT_EQ(result.exit_code, shape.expected.exit_code);
  }
  const RunResult piped = RunShell(dir_.path(), "\"$Q\" --files0-from=- < list");
  EXPECT_EQ(piped.out, typed.out);
  EXPECT_EQ(piped.err, typed.err);
  EXPECT_EQ(piped.exit_code, 2);

  // On one processor too, where each name takes the place of the one before.
  dir_.WriteFile("with-empty", std::string("tabs.txt\0\0clean.txt\0tabs.txt", 28));
  for (int processors : {1, 2}) {
    SCOPED_TRACE(processors);
    ExpectAnswers(RunWithFault(FaultSettings("none", processors), {"--files0-from=with-empty"}),
                  {Tabs("tabs.txt"),
                   {"", "", "quintrel-each: with-empty:2: invalid zero-length file name\n"},
                   Clean("clean.txt"),
                   Tabs("tabs.txt")},
                  2);
  }
  dir_.WriteFile("empty", "");
  ExpectAnswers(Run({"--files0-from=empty"}), {}, 0);
}

// A list that cannot be read is told, after what was read of it, with exit code 2; the option
// misused is told with the usage line, and nothing is checked.
TEST_F(QuintrelEach, AListThatCannotBeReadOrAMisusedOptionIsTold) {
  dir_.WriteFile("tabs.txt", "\t");
  std::filesystem::create_directory(dir_.Join("folder"));
  ExpectAnswers(Run({"--files0-from=absent"}),
                {{"", "", "quintrel-each: absent: File not found.\n"}}, 2);
  ExpectAnswers(Run({"--files0-from=folder"}),
                {{"", "", "quintrel-each: folder: File access denied.\n"}}, 2);
  const std::string usage = "Usage: quintrel-each [-n] [--files0-from=F] FileName...\n";
  struct Misuse {
    std::vector<std::string> args;
    std::string why;
  };
  const Misuse misuses[] = {
      {{"--files0-from"}, "--files0-from needs a file: --files0-from=F"},
      {{"--files0-from="}, "--files0-from needs a file: --files0-from=F"},
      {{"--files0-from=a", "--files0-from=b"}, "--files0-from is given twice"},
      // The first misuse met is told, before the names beside the option.
      {{"--files0-from=", "tabs.txt"}, "--files0-from needs a file: --files0-from=F"},
      {{"--files0-from=a", "--files0-from=b", "tabs.txt"}, "--files0-from is given twice"},
      {{"--files0-from=-", "tabs.txt"},
       "no name may be given beside --files0-from, which names them all: 'tabs.txt'"},
  };
  for (const Misuse& misuse : misuses) {
    SCOPED_TRACE(misuse.why);
    const RunResult result = Run(misuse.args);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "quintrel-each: " + misuse.why + "\n" + usage);
    EXPECT_EQ(result.exit_code, 2);
  }
  // Output that cannot be written ends the run while the list is read, as with typed names.
  dir_.WriteFile("list", std::string("tabs.txt\0tabs.txt\0", 18));
  const RunResult full = Run({"--files0-from=list"}, QUINTREL_EACH_PATH, Output::kDevFull);
  ExpectFailureReport(full.err, "EInOutError", "I/O error 112.", "quintrel-each", "\n");
  EXPECT_EQ(full.exit_code, 2);
}

// A listed name may be as long as a typed one, the longest argument the kernel passes (32 pages
// with its NUL); a longer entry is no name, told by its place, and never checked cut short.
TEST_F(QuintrelEach, AListedNameMayBeAsLongAsATypedOne) {
  dir_.WriteFile("tabs.txt", "\t");
  const std::size_t longest = static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) * 32 - 1;
  // "tabs.txt" behind a run of slashes, which name the working folder.
  const std::string longest_name = "." + std::string(longest - 9, '/') + "tabs.txt";
  ASSERT_EQ(longest_name.size(), longest);
  const RunResult typed = Run({longest_name});
  EXPECT_EQ(typed.out, longest_name + ": holds tabs\n");
  EXPECT_EQ(typed.exit_code, 1);
  dir_.WriteFile("list", longest_name + '\0' + longest_name + "x" + '\0' + "tabs.txt");
  ExpectAnswers(
      Run({"--files0-from=list"}),
      {Tabs(longest_name), {"", "", "quintrel-each: list:2: I/O error 206.\n"}, Tabs("tabs.txt")},
      2);
}

// A list of any length runs in the memory of a short one: under the lowest address-space limit
// at which a list of a thousand names runs, so does one of 100,000. The short one passes every
// place of the names read ahead (the checkers' window), and its names are as long as the long
// one's, so that neither the list's length nor the threads' timing may change what is needed.
TEST_F(QuintrelEach, UnderALimitOfAddressSpaceALongListRunsWhereAShortOneRuns) {
  dir_.WriteFile("tab.txt", "\t");
  const auto list_of = [](int count) {
    std::string list;
    for (int i = 0; i < count; ++i) {
      const std::string number = std::to_string(i);
      list += (i % 1000 == 0 ? "tab.txt" : "n" + std::string(6 - number.size(), '0') + number);
      list += '\0';
    }
    return list;
  };
  dir_.WriteFile("short", list_of(1000));
  dir_.WriteFile("long", list_of(100000));
  const auto runs_at = [&](const std::string& list, long kib) {
    return RunLimited(QUINTREL_EACH_FAULT_INJECTION_PATH, {"--files0-from=" + list}, 0, kib);
  };
  // Every name answered: the missing ones make the exit code 2, and nothing else is told.
  const auto answers = [](const RunResult& result) {
    return result.exit_code == 2 && result.err.find("Exception") == std::string::npos;
  };
  long fails = 64;
  long runs = 64L * 1024;
  ASSERT_TRUE(answers(runs_at("short", runs)));
  while (runs - fails > 4) {
    const long middle = (fails + runs) / 2;
    if (answers(runs_at("short", middle))) {
      runs = middle;
    } else {
      fails = middle;
    }
  }
  const RunResult result = runs_at("long", runs);
  EXPECT_TRUE(answers(result)) << runs << " KiB: " << result.err.substr(0, 300);
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 100000);
  EXPECT_EQ(result.exit_code, 2);
}

// A list is read as its producer writes it; the producer writes its last name only once the
// program has shown that it goes on without it, on one processor and two:
// - the answer for the first name is out, through a pipe, whose reader may wait for it, so that a
//   program that waited for the whole list would never end;
// - the program found the pipe empty, on a standard input that its parent left non-blocking:
//   it waits there as a blocking read would, instead of taking the list for failed.
TEST_F(QuintrelEach, AListIsReadAsItsProducerWritesIt) {
  dir_.WriteFile("first.txt", "\t");
  dir_.WriteFile("last.txt", "\t");
  struct Producer {
    const char* fault;
    const char* sign;  // a shell test of what the producer waits for
  };
  for (const Producer& producer :
       {Producer{"none", "grep -q 'first.txt: holds tabs' out 2>/dev/null"},
        Producer{"nonblocking-input", "[ -e input-drained ]"}}) {
    for (const char* processors : {"1", "2"}) {
      SCOPED_TRACE(std::string(producer.fault) + ", processors " + processors);
      const RunResult result = RunShell(
          dir_.path(),
          std::string("export QUINTREL_TEST_FAULT=") + producer.fault +
              " QUINTREL_TEST_PROCESSORS=" + processors +
              "; rm -f out code input-drained; { printf 'first.txt\\000'; until " + producer.sign +
              "; do sleep 0.01; done; printf 'last.txt\\000'; } |"
              " { \"$Q\" --files0-from=-; echo $? > code; } | cat > out; cat code out",
          QUINTREL_EACH_FAULT_INJECTION_PATH);
      EXPECT_FALSE(result.timed_out);
      EXPECT_EQ(result.out, "1\nfirst.txt: holds tabs\nlast.txt: holds tabs\n");
      EXPECT_EQ(result.err, "");
    }
  }
}

// Names from folders in every order, through .. and a link, on one processor and two: each is
// answered as typed.
TEST_F(QuintrelEach, NamesFromFoldersInAnyOrderAreAnsweredAsTheirPathsAre) {
  const std::vector<Name> table = MakeFolderOrders();
  for (int processors : {1, 2}) {
    SCOPED_TRACE(processors);
    ExpectAnswers(RunWithFault(FaultSettings("none", processors), NamesOf(table)), table, 2);
  }
}

// With one free descriptor: nothing the program keeps from an earlier name may take it.
TEST_F(QuintrelEach, UnderALimitOfDescriptorsNamesFromFoldersInAnyOrderAreAnswered) {
  const std::vector<Name> table = MakeFolderOrders();
  for (int processors : {1, 2}) {
    SCOPED_TRACE(processors);
    ExpectAnswers(RunLimited(QUINTREL_EACH_FAULT_INJECTION_PATH, NamesOf(table), 4, 0, processors),
                  table, 2);
  }
}

// A folder replaced in the middle of a run: each name after it is answered from the folder that
// its path names when it is checked, never from the one an earlier name of the same folder found.
// The FIFO holds the run on one processor until the folder is replaced: renamed and made anew, or
// a link to it pointed at another.
TEST_F(QuintrelEach, AFolderReplacedDuringTheRunIsAnsweredFromTheNewOne) {
  struct Case {
    const char* what;
    bool absolute;
    bool through_link;
  };
  for (const Case& c :
       {Case{"renamed, relative names", false, false}, Case{"renamed, absolute names", true, false},
        Case{"link pointed elsewhere", false, true}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directory(dir.Join("d"));
    dir.WriteFile("d/x.txt", "clean");
    ASSERT_EQ(mkfifo(dir.Join("d/fifo").c_str(), 0644), 0);
    if (c.through_link) std::filesystem::create_directory_symlink("d", dir.Join("link"));
    std::thread replacer([&] {
      const int fd = open(dir.Join("d/fifo").c_str(), O_WRONLY);
      if (fd < 0) return;  // the run failed; its answers tell
      if (c.through_link) {
        std::filesystem::create_directory(dir.Join("e"));
        dir.WriteFile("e/x.txt", "\t");
        std::filesystem::create_directory_symlink("e", dir.Join("link.new"));
        std::filesystem::rename(dir.Join("link.new"), dir.Join("link"));
      } else {
        std::filesystem::rename(dir.Join("d"), dir.Join("d.old"));
        std::filesystem::create_directory(dir.Join("d"));
        dir.WriteFile("d/x.txt", "\t");
      }
      close(fd);
    });
    const std::string folder =
        (c.absolute ? dir.path() + "/" : std::string()) + (c.through_link ? "link/" : "d/");
    RunOptions options;
    options.program = QUINTREL_EACH_FAULT_INJECTION_PATH;
    options.args = {folder + "x.txt", folder + "x.txt", folder + "fifo", folder + "x.txt",
                    folder + "x.txt"};
    options.directory = dir.path();
    options.environment = FaultSettings("none", 1);
    options.seconds_allowed = 120;
    const RunResult result = RunProgram(options);
    replacer.join();
    ExpectAnswers(result,
                  {Clean(folder + "x.txt"), Clean(folder + "x.txt"), Clean(folder + "fifo"),
                   Tabs(folder + "x.txt"), Tabs(folder + "x.txt")},
                  1);
  }
}
