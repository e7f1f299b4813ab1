// The Windows program under Wine: raw command lines given byte for byte through the launcher,
// exact bytes on both streams, exit codes, and a real batch file.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "chunk_size.h"
#include "documented_examples.h"
#include "expected_output.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

// Wine shows the machine's root as drive Z.
std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:" + path;
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

// quintrel-each.exe, which the .zip holds beside quintrel.exe.
std::string EachExe() {
  const std::string exe = QUINTREL_EXE;
  return exe.substr(0, exe.rfind('/')) + "/quintrel-each.exe";
}

// What launch.exe gives when it could not start the program.
constexpr int kLauncherCannotStart = 123;

const std::string kUsage = UsageScreen("\r\n");
const std::string kHelp = HelpScreen("\r\n");

class WindowsEndToEnd : public ::testing::Test {
 protected:
  // Quiet, with no dialog to wait on, in the test run's own prefix.
  static void SetUpTestSuite() {
    setenv("WINEPREFIX", WINE_PREFIX, 1);
    setenv("WINELOADER", WINE_LOADER, 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    // Wine reads the arguments it is given, and names on the disk, in the locale's code set.
    setenv("LC_ALL", "C.UTF-8", 1);
  }

  WindowsEndToEnd() {
    dir_.WriteFile("notes.txt", "a\tb\tc\td\r\n");
    dir_.WriteFile("none.txt", "no tabs\r\n");
    dir_.WriteFile("old,new.txt", "\t\t");
    dir_.WriteFile("my notes.txt", "\t");
    dir_.WriteFile("-notes.txt", "\t\t\t\t");
    std::filesystem::create_directory(dir_.Join("sub"));
  }

  std::string Full(const std::string& name) const { return WindowsPath(dir_.Join(name)); }
  std::string Report(int tabs, const std::string& name) const {
    return ReportLine(tabs, Full(name), "\r\n");
  }
  static std::string Missing(const std::string& full_path) {
    return MissingFileMessage(full_path, "\r\n");
  }

  // Runs quintrel.exe, or another program, with exactly this raw command line; launcher_options
  // go to the launcher.
  RunResult Run(const std::string& command_line, const std::string& held_file = "",
                const std::vector<std::string>& launcher_options = {},
                const std::string& program = WindowsPath(QUINTREL_EXE)) {
    const std::string line_file = scratch_.WriteFile("command-line", command_line);
    RunOptions options;
    options.program = WINE_LOADER;
    options.argv0 = WINE_LOADER;
    options.args = {WindowsPath(LAUNCH_EXE)};
    options.args.insert(options.args.end(), launcher_options.begin(), launcher_options.end());
    if (!held_file.empty()) options.args.insert(options.args.end(), {"--hold", Full(held_file)});
    options.args.insert(options.args.end(), {program, WindowsPath(line_file)});
    options.directory = dir_.path();
    RunResult result = RunProgram(options);
    // The launcher's own failure, which no answer of the program's may be taken for.
    if (result.exit_code == kLauncherCannotStart && result.err.rfind("launch: ", 0) == 0) {
      ADD_FAILURE() << "the harness could not start the program: " << result.err;
    }
    return result;
  }

  static void ExpectFailureReport(const std::string& err, const std::string& class_name,
                                  const std::string& message) {
    ::ExpectFailureReport(err, class_name, message, "quintrel.exe", "\r\n");
  }

  TempDir dir_;
  TempDir scratch_;
};

TEST_F(WindowsEndToEnd, RawCommandLinesGiveItemsAndSwitchesByTheirOwnRules) {
  // Its full path is longer than MAX_PATH, and is shown whole.
  const std::string kLongName = std::string(300, 'a') + ".txt";
  struct Case {
    std::string command_line;
    std::string out;
    int exit_code;
  };
  const Case cases[] = {
      {"Quintrel", kUsage, 2},
      {"Quintrel notes.txt", Report(3, "notes.txt"), 1},
      {"Quintrel none.txt", Report(0, "none.txt"), 0},
      {"Quintrel missing.txt", Missing(Full("missing.txt")), 2},
      {"Quintrel sub", Missing(Full("sub")), 2},
      {"Quintrel \"\"", Missing(""), 2},
      {"Quintrel /?", kHelp, 2},
      {"Quintrel missing.txt -?", kHelp, 2},
      {"Quintrel none.txt /Q", "", 0},
      {"Quintrel none.txt -q", "", 0},
      {"Quintrel notes.txt /q", Report(3, "notes.txt"), 1},
      {"Quintrel none.txt,/q", Report(0, "none.txt"), 0},
      {"Quintrel \"old,new.txt\"", Report(2, "old,new.txt"), 1},
      {"Quintrel none.txt \"\" /q", "", 0},
      {"Quintrel none.txt /Qx", Report(0, "none.txt"), 0},
      {"Quintrel none.txt --help", Report(0, "none.txt"), 0},
      {"Quintrel --version", Missing(Full("--version")), 2},
      {"Quintrel /Q notes.txt", Missing("Z:\\q"), 2},
      {"Quintrel -Notes.TXT", Report(4, "-notes.txt"), 1},
      {"Quintrel \"my notes.txt", Report(1, "my notes.txt"), 1},
      {"\"C:\\Tool Box\\Quintrel.exe\" \"my notes.txt\" /Q", Report(1, "my notes.txt"), 1},
      {"Quintrel ./sub/../notes.txt", Report(3, "notes.txt"), 1},
      {"Quintrel zz*.txt", Missing(Full("zz*.txt")), 2},
      {"Quintrel " + kLongName, Missing(Full(kLongName)), 2},
  };
  for (const Case& c : cases) {
    const RunResult result = Run(c.command_line);
    EXPECT_EQ(result.out, c.out) << c.command_line;
    EXPECT_EQ(result.err, "") << c.command_line;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.command_line;
  }
}

// Names in any script, as the command line gives them in UTF-8: the program, in the UTF-8 code
// page, finds and counts the file and shows the name in the same bytes.
TEST_F(WindowsEndToEnd, NamesInEveryScriptAreFoundAndShownInUtf8) {
  const std::string cyrillic = "\xD0\x96\xD1\x91\xD0\xBB\xD1\x82\xD1\x8B\xD0\xB9.txt";
  const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt";
  const std::string emoji = "\xF0\x9F\x98\x80 smile.txt";  // beyond the Basic Multilingual Plane
  const std::string combining = "e\xCC\x81te.txt";         // e and a combining acute accent
  const std::string blank_and_comma = "\xD0\x96 1,2.txt";
  // Folders whose names are 60 letters each: two hold a path within MAX_PATH characters, five
  // one beyond it, which Wine's A functions do not reach (Windows does, where long paths are
  // allowed): its name is shown whole.
  std::string letters;
  for (int i = 0; i < 60; ++i) letters += "\xD0\x96";
  const std::string deep = letters + "/" + letters + "/" + japanese;
  const std::string deeper =
      letters + "/" + letters + "/" + letters + "/" + letters + "/" + letters + "/" + japanese;
  std::filesystem::create_directories(dir_.Join(deeper).substr(0, dir_.Join(deeper).rfind('/')));
  dir_.WriteFile(cyrillic, "\t");
  dir_.WriteFile(japanese, "\t\t");
  dir_.WriteFile(emoji, "\t\t\t");
  dir_.WriteFile(combining, "\t\t\t\t");
  dir_.WriteFile(blank_and_comma, "\t\t\t\t\t");
  dir_.WriteFile("clean-" + japanese, "no tabs\r\n");
  dir_.WriteFile(deep, "\t\t\t\t\t\t");
  dir_.WriteFile(deeper, "\t");
  const auto backslashed = [](std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  };
  struct Case {
    std::string command_line;
    std::string out;
    int exit_code;
  };
  const Case cases[] = {
      {"Quintrel " + cyrillic, Report(1, cyrillic), 1},
      {"Quintrel " + japanese, Report(2, japanese), 1},
      {"Quintrel \"" + emoji + "\"", Report(3, emoji), 1},
      {"Quintrel " + combining, Report(4, combining), 1},
      {"Quintrel \"" + blank_and_comma + "\"", Report(5, blank_and_comma), 1},
      {"Quintrel " + backslashed(deep), Report(6, backslashed(deep)), 1},
      {"Quintrel " + backslashed(deeper), Missing(Full(backslashed(deeper))), 2},
      {"Quintrel missing-" + japanese, Missing(Full("missing-" + japanese)), 2},
      {"Quintrel clean-" + japanese + " /Q", "", 0},
      {"Quintrel " + japanese + " /?", kHelp, 2},
  };
  for (const Case& c : cases) {
    const RunResult result = Run(c.command_line);
    EXPECT_EQ(result.out, c.out) << c.command_line;
    EXPECT_EQ(result.err, "") << c.command_line;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.command_line;
  }
}

TEST_F(WindowsEndToEnd, FailuresGiveTheReportOnStandardError) {
  struct Case {
    std::string command_line;
    std::string held_file;
    std::string class_name;
    std::string message;
  };
  const Case cases[] = {
      // Wine gives an empty command line the program's name, so blanks stand in for it.
      {"   ", "", "EStringListError", "List index out of bounds (1)."},
      {"Quintrel note?.txt", "", "EInOutError", "I/O error 123."},
      {"Quintrel n*s.txt", "", "EInOutError", "I/O error 123."},
      {"Quintrel notes.txt", "notes.txt", "EInOutError", "I/O error 32."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command_line);
    const RunResult result = Run(c.command_line, c.held_file);
    EXPECT_EQ(result.out, "");
    ExpectFailureReport(result.err, c.class_name, c.message);
    EXPECT_EQ(result.exit_code, 2);
  }
}

// The failure report reaches standard error in the console's code page, which the UTF-8 code
// page makes UTF-8 too: a module name in any script arrives whole.
TEST_F(WindowsEndToEnd, AFailureReportCarriesANameInUtf8Whole) {
  const std::string module = "quintrel-\xD0\x96\xE6\x97\xA5\xE6\x9C\xAC.exe";
  std::filesystem::copy_file(QUINTREL_EXE, dir_.Join(module));
  const RunResult result = Run("Quintrel notes.txt", "notes.txt", {}, Full(module));
  EXPECT_EQ(result.out, "");
  ::ExpectFailureReport(result.err, "EInOutError", "I/O error 32.", module, "\r\n");
  EXPECT_EQ(result.exit_code, 2);
}

// The module's name comes whole from a path of any length: in UTF-8 a path of fewer than 260
// characters can take more than 260 bytes. The exe stands in folders of Cyrillic letters (2 bytes
// each) that make its whole path so many bytes. (Wine 8 starts no program whose path is longer
// than MAX_PATH characters.)
TEST_F(WindowsEndToEnd, AFailureReportNamesTheModuleFromAPathOfAnyLength) {
  const std::string tail = "\\quintrel.exe";
  const auto folder_of = [&](std::size_t path_bytes) {
    // Linux takes at most 255 bytes a component: a separator after every 100 letters.
    std::string folder;
    std::size_t in_component = 0;
    for (std::size_t bytes = path_bytes - Full("").size() - tail.size(); bytes > 0;) {
      if (in_component == 200) {
        folder += "/";
        bytes -= 1;
        in_component = 0;
      } else if (bytes == 1) {
        folder += "a";
        bytes -= 1;
      } else {
        folder += "\xD0\x96";
        bytes -= 2;
        in_component += 2;
      }
    }
    return folder;
  };
  for (const std::string& folder : {folder_of(259), folder_of(261), folder_of(400)}) {
    SCOPED_TRACE(std::to_string(Full(folder).size() + tail.size()) + " bytes");
    std::filesystem::create_directories(dir_.Join(folder));
    std::filesystem::copy_file(QUINTREL_EXE, dir_.Join(folder + "/quintrel.exe"));
    const RunResult result =
        Run("Quintrel notes.txt", "notes.txt", {}, Full(folder + "/quintrel.exe"));
    EXPECT_EQ(result.out, "");
    ExpectFailureReport(result.err, "EInOutError", "I/O error 32.");
    EXPECT_EQ(result.exit_code, 2);
  }
}

TEST_F(WindowsEndToEnd, EachProgramCarriesItsVersionAndManifest) {
  struct Program {
    std::string exe;
    std::string name;
    std::string description;
  };
  const Program programs[] = {
      {QUINTREL_EXE, "quintrel", "Quintrel tab counter"},
      {EachExe(), "quintrel-each", "Quintrel tab counter for many files"},
  };
  for (const Program& program : programs) {
    SCOPED_TRACE(program.name);
    RunOptions options;
    options.program = WINE_LOADER;
    options.argv0 = WINE_LOADER;
    options.args = {WindowsPath(RESOURCES_EXE), WindowsPath(program.exe)};
    const RunResult result = RunProgram(options);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string::size_type manifest_at = result.out.find("Manifest=");
    ASSERT_NE(manifest_at, std::string::npos) << result.out;
    EXPECT_EQ(result.out.substr(0, manifest_at),
              "CompanyName=The Quintrel developers\r\n"
              "FileDescription=" +
                  program.description +
                  "\r\n"
                  "FileVersion=" QUINTREL_VERSION
                  "\r\n"
                  "InternalName=" +
                  program.name +
                  "\r\n"
                  "LegalCopyright=Copyright (c) 2026 The Quintrel developers. MIT licence.\r\n"
                  "OriginalFilename=" +
                  program.name +
                  ".exe\r\n"
                  "ProductName=Quintrel\r\n"
                  "ProductVersion=" QUINTREL_VERSION "\r\n");
    const std::string manifest = result.out.substr(manifest_at);
    for (const char* setting : {
             "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
             "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",
             "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",
             "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",
             "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",
             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
             ">true</longPathAware>",
             ">UTF-8</activeCodePage>",
         }) {
      EXPECT_NE(manifest.find(setting), std::string::npos) << setting;
    }
  }
}

// A file large enough to be shared among the processors that Wine reports, just written: the
// share mode alone keeps writers out, so the workers need not wait for it to settle. The count is
// the one pass's whether or not they ran; that they agree with one pass is shown on Linux.
TEST_F(WindowsEndToEnd, ALargeFileCountsAsOnePass) {
  std::string text(2 * kChunkSize + 4096, '\t');
  const std::string all_tabs = dir_.WriteFile("all-tabs.txt", text);
  text[2 * kChunkSize + 1] = '\x1a';
  text[kChunkSize] = '\x1a';
  const std::string two_stops = dir_.WriteFile("two-stops.txt", text);
  EXPECT_EQ(Run("Quintrel all-tabs.txt").out,
            Report(static_cast<int>(text.size()), "all-tabs.txt"));
  EXPECT_EQ(Run("Quintrel two-stops.txt").out,
            Report(static_cast<int>(kChunkSize), "two-stops.txt"));
}

// Reads at offsets past 4 GiB need their high 32 bits; and once the text has ended, the readers
// stop, however large the file.
TEST_F(WindowsEndToEnd, AHugeSparseFileCountsAsOnePass) {
  const TempDir sparse(SparseFileFolder());
  const std::string tabs(16 << 20, '\t');
  const std::uint64_t four_gib = std::uint64_t{1} << 32;
  const std::string beyond =
      sparse.WriteSparseFile("beyond-4-gib.txt", four_gib + tabs.size(), {{four_gib, tabs}});
  const std::string huge = sparse.WriteSparseFile(
      "huge.txt", std::uint64_t{1} << 40, {{0, "\t"}, {(std::uint64_t{64} << 20) + 1, "\x1a"}});
  EXPECT_EQ(Run("Quintrel " + WindowsPath(beyond)).out,
            ReportLine(static_cast<int>(tabs.size()), WindowsPath(beyond), "\r\n"));
  EXPECT_EQ(Run("Quintrel " + WindowsPath(huge)).out, ReportLine(1, WindowsPath(huge), "\r\n"));
}

// Whether any process has the file open, as /proc tells: under Wine, the server holds a
// descriptor of every file that a Windows program has open.
bool AnyProcessHasOpen(const std::string& path) {
  std::error_code error;
  for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
    for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", error)) {
      if (std::filesystem::read_symlink(fd.path(), error) == path) return true;
    }
  }
  return false;
}

// Windows lets no other program write the file while it is counted, so that the workers' chunks
// are all of one version of it: a writer that keeps trying from the moment the program has the
// file open until the program ends is refused. A sparse file of 8 GiB keeps it reading a while.
TEST_F(WindowsEndToEnd, NoWriterGetsInWhileTheFileIsCounted) {
  const TempDir sparse(SparseFileFolder());
  const std::string path = sparse.WriteSparseFile("long.txt", std::uint64_t{8} << 30, {{0, "\t"}});
  const std::string sign = scratch_.Join("open");
  std::thread watcher([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!AnyProcessHasOpen(path) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    scratch_.WriteFile("open", "");
  });
  const RunResult result = Run("Quintrel " + WindowsPath(path), "",
                               {"--try-writing", WindowsPath(sign), WindowsPath(path)});
  watcher.join();
  EXPECT_EQ(result.out, ReportLine(1, WindowsPath(path), "\r\n"));
  EXPECT_EQ(result.exit_code, 1);
  unsigned refused = 0;
  ASSERT_EQ(std::sscanf(result.err.c_str(), "launch: a writer was refused %u times", &refused), 1)
      << result.err;
  EXPECT_GT(refused, 0u);
}

// A write that takes nothing and reports success must end the run, not spin (launch.exe ends a
// program still running after 20 s with exit code 124).
TEST_F(WindowsEndToEnd, AnOutputThatTakesNothingEndsTheRunWithTheFailureReport) {
  for (const std::string command_line : {"Quintrel /?", "Quintrel notes.txt"}) {
    SCOPED_TRACE(command_line);
    const auto started = std::chrono::steady_clock::now();
    const RunResult result = Run(command_line, "", {"--full-nowait-output"});
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
    ExpectFailureReport(result.err, "EInOutError", "I/O error 29.");
    EXPECT_EQ(result.exit_code, 2);
    std::printf("ended after %.2f s\n", seconds.count());
  }
}

// The README's batch files, as a Windows user saves them (CR LF), run by Wine's cmd on names that
// hold a blank and a comma.
class DocumentedBatchFiles : public WindowsEndToEnd {
 protected:
  void SaveExample(const std::string& name, const std::string& document = README_PATH) {
    std::string text;
    for (char c : DocumentedExample(document, name)) text += c == '\n' ? "\r\n" : std::string(1, c);
    dir_.WriteFile(name, text);
    std::filesystem::copy_file(QUINTREL_EXE, dir_.Join("quintrel.exe"),
                               std::filesystem::copy_options::overwrite_existing);
  }

  RunResult RunBatchFile(const std::string& name) {
    RunOptions options;
    options.program = WINE_LOADER;
    options.argv0 = WINE_LOADER;
    options.args = {"cmd", "/c", name};
    options.directory = dir_.path();
    return RunProgram(options);
  }
};

TEST_F(DocumentedBatchFiles, CheckTellsEachOutcome) {
  SaveExample("check.bat");
  dir_.WriteFile("a b.txt", "clean\r\n");
  dir_.WriteFile("c,d.txt", "\t\t");
  // How a user calls it: each name quoted. Then the error level that quiet mode leaves.
  dir_.WriteFile("run.bat",
                 "@echo off\r\n"
                 "call check.bat \"a b.txt\"\r\n"
                 "call check.bat \"c,d.txt\"\r\n"
                 "call check.bat \"e f.txt\"\r\n"
                 "quintrel.exe none.txt /Q\r\n"
                 "echo quiet: %ERRORLEVEL%\r\n");
  const RunResult result = RunBatchFile("run.bat");
  EXPECT_EQ(result.out, Report(2, "c,d.txt") + "c,d.txt holds tabs\r\n" + Missing(Full("e f.txt")) +
                            "quintrel could not check e f.txt (error level 2)\r\nquiet: 0\r\n");
  EXPECT_EQ(result.exit_code, 0);
}

// quintrel-each.exe over many names, each answered as quintrel.exe NAME /Q answers it and shown
// as given: straight, and through the batch file that older callers name, from a batch file's
// %*, in UTF-8 from a script of any language. The batch file runs without CALL, as the last
// line, so that cmd ends with its error level: Wine's CALL turns any error level but 0 into 1.
TEST_F(DocumentedBatchFiles, QuintrelEachChecksEveryName) {
  const std::string exe = QUINTREL_EXE;
  std::filesystem::copy_file(exe.substr(0, exe.rfind('/')) + "/quintrel-each.bat",
                             dir_.Join("quintrel-each.bat"));
  std::filesystem::copy_file(EachExe(), dir_.Join("quintrel-each.exe"));
  const std::string cyrillic = "\xD0\x96\xD1\x91\xD0\xBB\xD1\x82\xD1\x8B\xD0\xB9.txt";
  const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt";
  const std::string emoji = "\xF0\x9F\x98\x80 smile.txt";
  dir_.WriteFile("a b.txt", "clean\r\n");
  dir_.WriteFile("c,d.txt", "\t\t");
  dir_.WriteFile(cyrillic, "\t");
  dir_.WriteFile(japanese, "clean");
  dir_.WriteFile(emoji, "\t");
  const auto tabs = [](const std::string& name) { return "\"" + name + "\" holds tabs\r\n"; };
  const auto unchecked = [](const std::string& name) {
    return "\"" + name + "\" could not be checked\r\n";
  };
  const auto reason = [](const std::string& name, const std::string& why) {
    return "quintrel-each: \"" + name + "\": " + why + "\r\n";
  };
  struct Case {
    std::string names;
    std::string out;
    std::string err;
    int exit_code;
  };
  const Case cases[] = {
      {"\"a b.txt\" \"c,d.txt\" \"e f.txt\" none.txt sub",
       tabs("c,d.txt") + unchecked("e f.txt") + unchecked("sub"),
       reason("e f.txt", "File not found.") + reason("sub", "File not found."), 2},
      {"\"c,d.txt\" \"a b.txt\" -Notes.TXT", tabs("c,d.txt") + tabs("-Notes.TXT"), "", 1},
      {cyrillic + " " + japanese + " \"" + emoji + "\"", tabs(cyrillic) + tabs(emoji), "", 1},
      {"\"a b.txt\" " + japanese, "", "", 0},
      {"", "", "", 0},
  };
  const std::string cmd = "C:\\windows\\system32\\cmd.exe";
  for (const Case& c : cases) {
    for (const std::string& program : {std::string("quintrel-each.bat"), EachExe()}) {
      SCOPED_TRACE(program + " " + c.names);
      const RunResult result = program == EachExe()
                                   ? Run("quintrel-each " + c.names, "", {}, WindowsPath(program))
                                   : Run("cmd /c " + program + " " + c.names, "", {}, cmd);
      EXPECT_EQ(result.out, c.out);
      EXPECT_EQ(result.err, c.err);
      EXPECT_EQ(result.exit_code, c.exit_code);
    }
  }
}

// quintrel-each.exe's lines for names given straight, each in quotes.
std::string EachTabs(const std::string& name) {
  return "\"" + name + "\" holds tabs\r\n";
}
std::string EachUnchecked(const std::string& name) {
  return "\"" + name + "\" could not be checked\r\n";
}
std::string EachReason(const std::string& name, const std::string& why) {
  return "quintrel-each: \"" + name + "\": " + why + "\r\n";
}

struct EachCase {
  std::string command_line;
  std::string out;
  std::string err;
  int exit_code;
};

class QuintrelEachOnWindows : public WindowsEndToEnd {
 protected:
  void ExpectEach(const EachCase& c) {
    SCOPED_TRACE(c.command_line);
    const RunResult result = Run(c.command_line, "", {}, WindowsPath(EachExe()));
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.exit_code, c.exit_code);
  }
};

// The command line is split as the C runtime splits it, where CommandLineToArgvW differs too
// ("" inside quotes, text glued to the quoted program), and the characters that the parameter
// list of quintrel.exe splits at arrive whole.
TEST_F(QuintrelEachOnWindows, NamesArriveAsTheCRuntimeSplitsThem) {
  for (const char* name : {"c,omma.txt", "semi;colon.txt", "a=b.txt"}) dir_.WriteFile(name, "\t");
  const auto missing = [](std::initializer_list<std::string> names) {
    EachCase c = {"", "", "", 2};
    for (const std::string& name : names) {
      c.out += EachUnchecked(name);
      c.err += EachReason(name, "File not found.");
    }
    return c;
  };
  const auto with_line = [](const std::string& command_line, EachCase c) {
    c.command_line = command_line;
    return c;
  };
  const EachCase cases[] = {
      {"quintrel-each c,omma.txt semi;colon.txt a=b.txt",
       EachTabs("c,omma.txt") + EachTabs("semi;colon.txt") + EachTabs("a=b.txt"), "", 1},
      {"quintrel-each \"my notes.txt\" \"old,new.txt\" none.txt",
       EachTabs("my notes.txt") + EachTabs("old,new.txt"), "", 1},
      with_line("quintrel-each \"a b c\" d e", missing({"a b c", "d", "e"})),
      with_line("quintrel-each \"ab\\\"c\" \"\\\\\" d", missing({"ab\"c", "\\", "d"})),
      with_line("quintrel-each a\\\\\\b d\"e f\"g h", missing({"a\\\\\\b", "de fg", "h"})),
      with_line("quintrel-each a\\\\\\\"b c d", missing({"a\\\"b", "c", "d"})),
      with_line("quintrel-each a\\\\\\\\\"b c\" d e", missing({"a\\\\b c", "d", "e"})),
      with_line("\"C:\\Tool Box\\quintrel-each.exe\" \"\"", missing({""})),
      with_line("\"C:\\Tool Box\\quintrel-each.exe\"x y", missing({"y"})),
      with_line("quintrel-each \"a\"\"\"b\" c", missing({"a\"b c"})),
      with_line("quintrel-each \"sp ace.txt\"\"\" t1.txt", missing({"sp ace.txt\"", "t1.txt"})),
  };
  for (const EachCase& c : cases) ExpectEach(c);
}

// /? or -? anywhere asks for the help screen, and nothing is checked.
TEST_F(QuintrelEachOnWindows, AQuestionMarkSwitchGivesTheHelpScreen) {
  for (const char* line :
       {"quintrel-each /?", "quintrel-each notes.txt -?", "quintrel-each /S /?"}) {
    ExpectEach({line, EachHelpScreen(true, "\r\n"), "", 2});
  }
}

// A name with * or ? in its last part stands for the files it matches in its folder, in name
// order, shown with the folder part as typed; quoted too, and in any case. The program's own
// rules, on long names only: "?" is one character, "*." the names without a dot, "*.*" every
// name, hidden files too.
TEST_F(QuintrelEachOnWindows, WildcardsMatchTheFilesOfTheirFolder) {
  std::filesystem::create_directory(dir_.Join("m"));
  for (const char* name : {"notes.txt", "notes.txt~", "a.txtx", "t.txt", "t1.txt", "noext",
                           ".hidden.txt", "page.html"}) {
    dir_.WriteFile(std::string("m/") + name, "\t");
  }
  dir_.WriteFile("sub/a.txt", "\t");  // sub is made by the fixture
  dir_.WriteFile("sub/B.TXT", "\t\t");
  dir_.WriteFile("sub/c.log", "\t");
  dir_.WriteFile("sub/clean.txt", "clean");
  std::filesystem::create_directory(dir_.Join("sub/folder.txt"));
  const std::string all_tabs = EachTabs("-notes.txt") + EachTabs("my notes.txt") +
                               EachTabs("notes.txt") + EachTabs("old,new.txt");
  const EachCase cases[] = {
      {"quintrel-each *.txt", all_tabs, "", 1},
      {"quintrel-each \"*.txt\"", all_tabs, "", 1},
      {"quintrel-each sub\\*.TXT", EachTabs("sub\\a.txt") + EachTabs("sub\\B.TXT"), "", 1},
      {"quintrel-each sub/?.*",
       EachTabs("sub/a.txt") + EachTabs("sub/B.TXT") + EachTabs("sub/c.log"), "", 1},
      {"quintrel-each no?es.txt none.txt", EachTabs("notes.txt"), "", 1},
      {"quintrel-each /N no?es.txt none.txt", "notes.txt(1,2): holds tabs\r\n", "", 1},
      {"quintrel-each Z:no?es.txt", EachTabs("Z:notes.txt"), "", 1},
      {"quintrel-each /?x", EachUnchecked("/?x"), EachReason("/?x", "File not found."), 2},
      {"quintrel-each sub\\clean.*", "", "", 0},
      {"quintrel-each *.zzz notes.txt", EachUnchecked("*.zzz") + EachTabs("notes.txt"),
       EachReason("*.zzz", "File not found."), 2},
      {"quintrel-each nowhere\\*.txt", EachUnchecked("nowhere\\*.txt"),
       EachReason("nowhere\\*.txt", "Invalid filename."), 2},
      {"quintrel-each m\\*.txt",
       EachTabs("m\\.hidden.txt") + EachTabs("m\\notes.txt") + EachTabs("m\\t.txt") +
           EachTabs("m\\t1.txt"),
       "", 1},
      {"quintrel-each m\\t?.txt", EachTabs("m\\t1.txt"), "", 1},
      {"quintrel-each m\\*.", EachTabs("m\\noext"), "", 1},
      {"quintrel-each m\\*.*",
       EachTabs("m\\.hidden.txt") + EachTabs("m\\a.txtx") + EachTabs("m\\noext") +
           EachTabs("m\\notes.txt") + EachTabs("m\\notes.txt~") + EachTabs("m\\page.html") +
           EachTabs("m\\t.txt") + EachTabs("m\\t1.txt"),
       "", 1},
      {"quintrel-each m\\*.htm", EachUnchecked("m\\*.htm"),
       EachReason("m\\*.htm", "File not found."), 2},
  };
  for (const EachCase& c : cases) ExpectEach(c);
}

// /S matches each name's last part in its folder and every folder below: each folder's files,
// then its folders, in name order, shown as they would be named. A link back up is not entered;
// a path longer than MAX_PATH is walked and its file checked, as the listing found it.
TEST_F(QuintrelEachOnWindows, SlashSWalksTheTreeBelowEachName) {
  for (const char* folder : {"tree/b/c", "tree/z"})
    std::filesystem::create_directories(dir_.Join(folder));
  dir_.WriteFile("tree/a.py", "\t");
  dir_.WriteFile("tree/m.py", "clean");
  dir_.WriteFile("tree/b/x.py", "\t");
  dir_.WriteFile("tree/b/c/x.py", "\t");
  dir_.WriteFile("tree/z/deep.py", "\t");
  const std::string odd =
      "tree/z/\xd0\x96\xd1\x83\xd0\xba [1] %a% ^&;=, \xe7\x8c\xab\xf0\x9f\x98\x80.py";
  dir_.WriteFile(odd, "\t");
  std::string shown_odd = odd;
  std::replace(shown_odd.begin(), shown_odd.end(), '/', '\\');
  std::filesystem::create_directory_symlink("..", dir_.Join("tree/b/up"));
  std::string long_folder = "tree/long";
  for (int i = 0; i < 3; ++i) long_folder += "/" + std::string(100, 'd');
  std::filesystem::create_directories(dir_.Join(long_folder));
  dir_.WriteFile(long_folder + "/far.py", "\t");
  std::string shown_far = long_folder + "\\far.py";
  std::replace(shown_far.begin(), shown_far.end(), '/', '\\');
  const EachCase cases[] = {
      {"quintrel-each /S tree\\*.py",
       EachTabs("tree\\a.py") + EachTabs("tree\\b\\x.py") + EachTabs("tree\\b\\c\\x.py") +
           EachTabs(shown_far) + EachTabs("tree\\z\\deep.py") + EachTabs(shown_odd),
       "", 1},
      {"quintrel-each x.py /s", EachTabs("tree\\b\\x.py") + EachTabs("tree\\b\\c\\x.py"), "", 1},
      // /N, in either case, anywhere: each file that holds tabs with its first tab's place, as
      // Visual Studio's tools tell a place; the others as without it.
      {"quintrel-each /n x.py /S none.py /N",
       "tree\\b\\x.py(1,1): holds tabs\r\ntree\\b\\c\\x.py(1,1): holds tabs\r\n" +
           EachUnchecked("none.py"),
       EachReason("none.py", "File not found."), 2},
      {"quintrel-each tree\\m.py /S", "", "", 0},
      {"quintrel-each -S tree\\m.py", EachUnchecked("-S"), EachReason("-S", "File not found."), 2},
      {"quintrel-each /Sx tree\\a.py", EachUnchecked("/Sx") + EachTabs("tree\\a.py"),
       EachReason("/Sx", "File not found."), 2},
      {"quintrel-each /S", "", "", 0},
      {"quintrel-each /S tree\\*.zzz", EachUnchecked("tree\\*.zzz"),
       EachReason("tree\\*.zzz", "File not found."), 2},
  };
  for (const EachCase& c : cases) ExpectEach(c);
}

// /F: reads the names from a list, a line each (CR LF or LF), with the rules of a typed name:
// its wildcards, /S and /N apply; an empty line is skipped; /F:/ reads standard input. A line
// that is no name is told by its place, and a list that cannot be read by its name.
TEST_F(QuintrelEachOnWindows, SlashFReadsTheNamesFromAList) {
  std::filesystem::create_directories(dir_.Join("tree/b"));
  dir_.WriteFile("tree/a.py", "\t");
  dir_.WriteFile("tree/b/a.py", "\t");
  dir_.WriteFile("crlf.lst", "notes.txt\r\n\r\nnone.txt\r\nmissing.txt\r\n*.zzz\r\n");
  dir_.WriteFile("lf.lst", "notes.txt\nnone.txt\n\nmissing.txt\n*.zzz");
  dir_.WriteFile("walk.lst", "a.py\r\n");
  // As Notepad and PowerShell save it, and as copy /a leaves it.
  dir_.WriteFile("bom.lst", "\xEF\xBB\xBFnotes.txt\r\nnone.txt\r\nmissing.txt\r\n*.zzz\r\n");
  dir_.WriteFile("ctrl-z.lst",
                 "notes.txt\r\nnone.txt\r\nmissing.txt\r\n*.zzz\r\n\x1a"
                 "my notes.txt\r\n");
  dir_.WriteFile("zero.lst", "notes.txt\r\nno" + std::string(1, '\0') +
                                 "te\r\nmy notes.txt\r\nbad\xff.txt\r\n");
  const std::string typed_out =
      EachTabs("notes.txt") + EachUnchecked("missing.txt") + EachUnchecked("*.zzz");
  const std::string typed_err =
      EachReason("missing.txt", "File not found.") + EachReason("*.zzz", "File not found.");
  const std::string usage = "Usage: quintrel-each [/S] [/N] [/F:File] FileName...\r\n";
  const EachCase cases[] = {
      {"quintrel-each notes.txt none.txt missing.txt *.zzz", typed_out, typed_err, 2},
      {"quintrel-each /F:crlf.lst", typed_out, typed_err, 2},
      {"quintrel-each /f:lf.lst", typed_out, typed_err, 2},
      {"quintrel-each /S /F:walk.lst /N",
       "tree\\a.py(1,1): holds tabs\r\ntree\\b\\a.py(1,1): holds tabs\r\n", "", 1},
      {"quintrel-each /F:zero.lst",
       EachTabs("notes.txt") + EachTabs("my notes.txt") + EachUnchecked("bad\xff.txt"),
       "quintrel-each: zero.lst:2: I/O error 123.\r\n" +
           EachReason("bad\xff.txt", "I/O error 123."),
       2},
      {"quintrel-each /F:bom.lst", typed_out, typed_err, 2},
      {"quintrel-each /F:ctrl-z.lst", typed_out, typed_err, 2},
      {"quintrel-each /F:absent.lst", "", "quintrel-each: absent.lst: File not found.\r\n", 2},
      // A list that cannot be opened is told with its own reason.
      {"quintrel-each /F:*.lst", "", "quintrel-each: *.lst: I/O error 123.\r\n", 2},
      {"quintrel-each /F:", "",
       "quintrel-each: /F: needs a file: /F:FILE, or /F:/ for standard "
       "input\r\n" +
           usage,
       2},
      {"quintrel-each /F:a /F:b", "", "quintrel-each: /F: is given twice\r\n" + usage, 2},
      // The first misuse met is told, before the names beside the switch.
      {"quintrel-each /F: notes.txt", "",
       "quintrel-each: /F: needs a file: /F:FILE, or /F:/ for standard input\r\n" + usage, 2},
      {"quintrel-each /F:a /F:b notes.txt", "", "quintrel-each: /F: is given twice\r\n" + usage, 2},
      {"quintrel-each /F:crlf.lst notes.txt", "",
       "quintrel-each: no name may be given beside /F:, whose list names them all: "
       "\"notes.txt\"\r\n" +
           usage,
       2},
  };
  for (const EachCase& c : cases) ExpectEach(c);
  const RunResult piped = Run("cmd /c type crlf.lst | " + WindowsPath(EachExe()) + " /F:/", "", {},
                              "C:\\windows\\system32\\cmd.exe");
  EXPECT_EQ(piped.out, typed_out);
  EXPECT_EQ(piped.err, typed_err);
  EXPECT_EQ(piped.exit_code, 2);
}

// A found name is opened as exactly the entry listed, whatever the path rules would make of its
// text: "a." beside a clean "a" (the rules take off a trailing dot or space), "nul.txt" and
// "con.txt" (device names to the rules), a folder "d." walked as itself, and a 250-character name
// in a short folder. A typed name keeps the rules: "odd\\a." is the clean "a".
TEST_F(QuintrelEachOnWindows, AFoundNameIsOpenedAsExactlyTheEntryListed) {
  std::filesystem::create_directories(dir_.Join("odd/d."));
  dir_.WriteFile("odd/a", "clean");
  for (const char* name :
       {"odd/a.", "odd/a..", "odd/a ", "odd/nul.txt", "odd/con.txt", "odd/d./g.py"}) {
    dir_.WriteFile(name, "\t");
  }
  const std::string long_name = std::string(246, 'n') + ".txt";
  dir_.WriteFile("odd/" + long_name, "\t");
  const EachCase cases[] = {
      {"quintrel-each odd\\*",
       EachTabs("odd\\a ") + EachTabs("odd\\a.") + EachTabs("odd\\a..") + EachTabs("odd\\con.txt") +
           EachTabs("odd\\" + long_name) + EachTabs("odd\\nul.txt"),
       "", 1},
      {"quintrel-each odd\\a?", EachTabs("odd\\a ") + EachTabs("odd\\a."), "", 1},
      {"quintrel-each odd\\*.txt",
       EachTabs("odd\\con.txt") + EachTabs("odd\\" + long_name) + EachTabs("odd\\nul.txt"), "", 1},
      {"quintrel-each /S odd\\*.py", EachTabs("odd\\d.\\g.py"), "", 1},
      {"quintrel-each odd\\a.", "", "", 0},
  };
  for (const EachCase& c : cases) ExpectEach(c);
  // The folder typed in the device form or the verbatim one: each found name is still opened as
  // the entry listed; a typed verbatim name is taken as it stands, its dot kept.
  const std::string device = "\\\\.\\" + Full("odd");
  const std::string verbatim = "\\\\?\\" + Full("odd");
  const EachCase forms[] = {
      {"quintrel-each " + device + "\\a?", EachTabs(device + "\\a ") + EachTabs(device + "\\a."),
       "", 1},
      {"quintrel-each " + verbatim + "\\a?",
       EachTabs(verbatim + "\\a ") + EachTabs(verbatim + "\\a."), "", 1},
      {"quintrel-each " + verbatim + "\\a.", EachTabs(verbatim + "\\a."), "", 1},
      {"quintrel-each " + verbatim + "\\a", "", "", 0},
  };
  for (const EachCase& c : forms) ExpectEach(c);
}

// The batch file that reads quintrel-each.exe's lines with for /f, as the README shows it.
TEST_F(DocumentedBatchFiles, LinesReadsEachAnswerLine) {
  SaveExample("lines.bat");
  std::filesystem::copy_file(EachExe(), dir_.Join("quintrel-each.exe"));
  dir_.WriteFile("a.py", "\t");
  dir_.WriteFile("b.py", "clean\r\n");
  dir_.WriteFile("sub/c d.py", "\t");
  const RunResult result = RunBatchFile("lines.bat");
  EXPECT_EQ(result.out,
            "needs a look: \"a.py\" holds tabs\r\n"
            "needs a look: \"sub\\c d.py\" holds tabs\r\n");
}

// The batch file that checks a tree with quintrel-each.exe /S, as the README and both manual
// pages show it.
TEST_F(DocumentedBatchFiles, TreeChecksEveryFileBelow) {
  std::filesystem::copy_file(EachExe(), dir_.Join("quintrel-each.exe"));
  for (const char* document : {README_PATH, MANUAL_PAGE_PATH, EACH_MANUAL_PAGE_PATH}) {
    SCOPED_TRACE(document);
    SaveExample("tree.bat", document);
    std::filesystem::create_directories(dir_.Join("src/app"));
    dir_.WriteFile("a.py", "\t");
    dir_.WriteFile("src/clean.py", "clean\r\n");
    dir_.WriteFile("src/app/main.py", "\t");
    RunResult result = RunBatchFile("tree.bat");
    EXPECT_EQ(result.out,
              EachTabs("a.py") + EachTabs("src\\app\\main.py") + "The files above hold tabs.\r\n");
    std::filesystem::remove(dir_.Join("a.py"));
    std::filesystem::remove(dir_.Join("src/app/main.py"));
    result = RunBatchFile("tree.bat");
    EXPECT_EQ(result.out, "");
  }
}

// A name in any script reaches a batch file's %1, and quintrel.exe through it, as cmd passes it
// on; the report that a batch file sends to a file holds it in UTF-8. (cmd's own echo writes in
// the console's code page.)
TEST_F(DocumentedBatchFiles, ANameInAnyScriptPassesThroughABatchFile) {
  SaveExample("check.bat");
  SaveExample("report.bat");
  const std::string name = "\xD0\x96\xE6\x97\xA5\xE6\x9C\xAC.txt";
  dir_.WriteFile(name, "\t\t\t");
  const std::string cmd = "C:\\windows\\system32\\cmd.exe";
  const RunResult checked = Run("cmd /c check.bat \"" + name + "\"", "", {}, cmd);
  EXPECT_EQ(checked.out.substr(0, Report(3, name).size()), Report(3, name));
  EXPECT_NE(checked.out.find(" holds tabs\r\n"), std::string::npos) << checked.out;
  const RunResult reported = Run("cmd /c report.bat \"" + name + "\"", "", {}, cmd);
  EXPECT_EQ(reported.out, "");
  EXPECT_EQ(reported.exit_code, 1);
  std::ifstream in(dir_.Join("report.txt"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Report(3, name));
}

// The text in the .zip shows the batch files too, in CR LF lines indented by two blanks.
TEST_F(DocumentedBatchFiles, TheWindowsReadmeShowsTheBatchFilesAsTheReadmeDoes) {
  const std::string exe = QUINTREL_EXE;
  std::ifstream in(exe.substr(0, exe.rfind('/')) + "/README-Windows.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* name : {"check.bat", "report.bat", "tree.bat", "lines.bat"}) {
    std::string indented;
    std::istringstream example(DocumentedExample(README_PATH, name));
    for (std::string line; std::getline(example, line);) indented += "  " + line + "\r\n";
    EXPECT_NE(text.find(indented), std::string::npos) << name << "\n" << text;
  }
}

TEST_F(DocumentedBatchFiles, CleanListsTheFilesWithoutTabs) {
  SaveExample("clean.bat");
  dir_.WriteFile("a b.txt", "clean\r\n");
  dir_.WriteFile("x,y.txt", "clean too\r\n");
  dir_.WriteFile("tabs.txt", "\t");
  std::filesystem::remove(dir_.Join("none.txt"));
  std::filesystem::remove(dir_.Join("notes.txt"));
  std::filesystem::remove(dir_.Join("old,new.txt"));
  std::filesystem::remove(dir_.Join("my notes.txt"));
  std::filesystem::remove(dir_.Join("-notes.txt"));
  const RunResult result = RunBatchFile("clean.bat");
  std::vector<std::string> lines;
  std::istringstream out(result.out);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"a b.txt is clean\r", "x,y.txt is clean\r"}));
}

}  // namespace
