// The README's and the manual page's shell examples, run by bash as a user would run them, on
// names that hold blanks and commas.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "documented_examples.h"
#include "expected_output.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

class DocumentedExamples : public ::testing::Test {
 protected:
  // Runs a bash script in the scratch folder with these arguments, the programs under test first
  // on the PATH.
  RunResult RunScript(const std::string& script, const std::vector<std::string>& args = {}) {
    const std::string program = QUINTREL_PATH;
    RunOptions options;
    options.program = "/bin/bash";
    options.argv0 = "bash";
    options.args = {"-c", "PATH=" + program.substr(0, program.rfind('/')) + ":$PATH\n" + script,
                    "bash"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.directory = dir_.path();
    return RunProgram(options);
  }

  TempDir dir_;
};

// It tells each file with tabs or that could not be checked, and exits with the highest code.
TEST_F(DocumentedExamples, TheReadmeShellScriptTellsEachOutcome) {
  const std::string example = DocumentedExample(README_PATH, "check.sh");
  dir_.WriteFile("a b.txt", "clean\n");
  dir_.WriteFile("c,d.txt", "\t\n");
  struct Case {
    std::vector<std::string> names;
    std::string out;
    int exit_code;
  };
  const Case cases[] = {
      {{}, "", 0},
      {{"a b.txt"}, "", 0},
      {{"a b.txt", "c,d.txt"}, "c,d.txt: tabs\n", 1},
      {{"e f.txt", "c,d.txt", "a b.txt"}, "e f.txt: could not be checked\nc,d.txt: tabs\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.size());
    const RunResult result = RunScript(example, c.names);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_code, c.exit_code);
  }
}

TEST_F(DocumentedExamples, TheManualPagesShellScriptRefusesTabs) {
  const std::string example = DocumentedExample(MANUAL_PAGE_PATH, "check.sh");
  dir_.WriteFile("Makefile.in", "all:\n\ttrue\n");
  RunResult result = RunScript(example);
  EXPECT_EQ(result.err, "Makefile.in holds tabs\n");
  dir_.WriteFile("Makefile.in", "all:\n        true\n");
  result = RunScript(example);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(DocumentedExamples, AnotherCommandsOutputIsCounted) {
  const RunResult result = RunScript("some-command() { printf 'a\\tb\\tc\\n'; }\n" +
                                     DocumentedExample(MANUAL_PAGE_PATH, "pipe.sh"));
  EXPECT_EQ(result.out, ReportLine(2, "/dev/stdin", "\n"));
  EXPECT_EQ(result.exit_code, 1);
}

// What is committed counts: a tab taken out of the working tree but not out of the index is
// still refused.
TEST_F(DocumentedExamples, ThePreCommitHookRefusesStagedFilesWithTabs) {
  const std::string hook =
      dir_.WriteFile("pre-commit", DocumentedExample(README_PATH, "pre-commit"));
  ASSERT_EQ(chmod(hook.c_str(), 0755), 0);
  RunResult result = RunScript(
      "set -e\n"
      "git init -q repo && cd repo\n"
      "git config user.name Tester && git config user.email tester@example.org\n"
      "cp ../pre-commit .git/hooks/pre-commit\n"
      "printf 'x = 1\\n' > 'clean one.py'\n"
      "printf 'if x:\\n\\tpass\\n' > 'tabs, too.py'\n"
      "printf '\\tnot python\\n' > notes.txt\n"
      "printf 'y = 2\\n' > '1:odd.py'\n"
      "git add . && ! git commit -q -m first\n"
      "printf 'if x:\\n    pass\\n' > 'tabs, too.py'\n"
      "! git commit -q -m staged-tab-only\n"
      "git add . && git commit -q -m second\n"
      "git log --format=%s\n");
  EXPECT_EQ(result.err,
            "pre-commit: tabs, too.py:2:1: holds tabs\npre-commit: tabs, too.py:2:1: holds tabs\n");
  EXPECT_EQ(result.out, "second\n");
  EXPECT_EQ(result.exit_code, 0);
}

// quintrel-each over names that xargs and find hand over many at once, blanks and all, as the
// README and its manual page show it.
TEST_F(DocumentedExamples, QuintrelEachChecksEveryName) {
  for (const char* document : {README_PATH, EACH_MANUAL_PAGE_PATH}) {
    SCOPED_TRACE(document);
    std::filesystem::remove_all(dir_.Join("repo"));
    const RunResult result = RunScript(
        "set -e\n"
        "git init -q repo && cd repo\n"
        "printf 'x = 1\\n' > clean.py\n"
        "printf 'if x:\\n\\tpass\\n' > 'tabs and blanks.py'\n"
        "printf 'y = 2\\n' > -dash.py\n"
        "git add . && rm -- -dash.py\n"
        "set +e\n" +
        DocumentedExample(document, "each.sh"));
    // git ls-files hands over what the index names, a removed file among them; find what exists.
    const std::string listed = "-dash.py: could not be checked\ntabs and blanks.py: holds tabs\n";
    const std::string found = "./tabs and blanks.py: holds tabs\n";
    EXPECT_EQ(result.out, document == std::string(README_PATH) ? found + listed : listed + found);
    EXPECT_EQ(result.err, "quintrel-each: -dash.py: File not found.\n");
  }

  // Its exit code is the highest that quintrel gave.
  dir_.WriteFile("clean.txt", "clean\n");
  dir_.WriteFile("tabs.txt", "\t\n");
  struct Case {
    std::vector<std::string> names;
    int exit_code;
  };
  const Case cases[] = {
      {{}, 0},
      {{"clean.txt"}, 0},
      {{"tabs.txt", "clean.txt"}, 1},
      {{"missing.txt", "tabs.txt"}, 2},
      {{"tabs.txt", "--help", "clean.txt"}, 2},
  };
  for (const Case& c : cases) {
    const RunResult result = RunScript("quintrel-each \"$@\" >/dev/null", c.names);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.names.size() << " names";
  }
}

// xargs turns any code from 1 to 125 into its own 123; the README's way with every name in one
// run gives quintrel-each's own: 1 for tabs, 2 for a name that could not be checked.
TEST_F(DocumentedExamples, QuintrelEachsOwnExitCodeThroughTheShell) {
  struct Case {
    const char* files;  // made and staged; a file removed after it was staged is still listed
    std::string out;
  };
  const Case cases[] = {
      {"printf 'x = 1\\n' > clean.py\ngit add .\n",
       "xargs exited with 0\nquintrel-each exited with 0\n"},
      {"printf 'x = 1\\n' > clean.py\nprintf '\\t\\n' > tabs.py\ngit add .\n",
       "xargs exited with 123\ntabs.py: holds tabs\nquintrel-each exited with 1\n"},
      {"printf 'x = 1\\n' > clean.py\nprintf '\\t\\n' > tabs.py\ngit add .\nrm clean.py\n",
       "xargs exited with 123\nclean.py: could not be checked\ntabs.py: holds tabs\n"
       "quintrel-each exited with 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    std::filesystem::remove_all(dir_.Join("repo"));
    const RunResult result =
        RunScript(std::string("set -e\ngit init -q repo && cd repo\n") + c.files +
                  "set +e\n"
                  "git ls-files -z -- '*.py' | xargs -0 quintrel-each >/dev/null 2>&1\n"
                  "echo \"xargs exited with $?\"\n" +
                  DocumentedExample(README_PATH, "each-code.sh"));
    EXPECT_EQ(result.out, c.out);
  }
}

// The hook that the repository offers, run by the pre-commit framework itself as the README's
// configuration asks for it, from a copy of the repository that stands where the address would.
TEST_F(DocumentedExamples, ThePreCommitFrameworkRefusesEveryStagedFileWithTabs) {
  if (RunScript("command -v pre-commit").exit_code != 0) {
    GTEST_SKIP() << "the pre-commit framework is not installed (Debian: pre-commit); the test "
                    "script's linux stage installs it";
  }
  std::string config = DocumentedExample(README_PATH, ".pre-commit-config.yaml");
  const std::string address = "https://quintrel.example.org/quintrel.git";
  ASSERT_NE(config.find(address), std::string::npos);
  config.replace(config.find(address), address.size(), dir_.Join("offered"));
  dir_.WriteFile("config.yaml", config);
  const RunResult result = RunScript(
      "set -e\n"
      "export PRE_COMMIT_HOME=$PWD/cache GIT_AUTHOR_NAME=T GIT_AUTHOR_EMAIL=t@example.org\n"
      "export GIT_COMMITTER_NAME=T GIT_COMMITTER_EMAIL=t@example.org\n"
      "git init -q offered\n"
      "cp " SOURCE_FOLDER
      "/.pre-commit-hooks.yaml offered/\n"
      "(cd offered && git add . && git commit -q -m hook && git tag v" QUINTREL_VERSION
      ")\n"
      "git init -q work && cd work && cp ../config.yaml .pre-commit-config.yaml\n"
      "pre-commit install >/dev/null\n"
      "printf 'x = 1\\n' > 'a clean.py'\n"
      "printf 'if x:\\n\\tpass\\n' > 'b tabs.py'\n"
      "printf '\\tnot python\\n' > notes.txt\n"
      "git add . && ! git commit -q -m first >../hook.out 2>&1\n"
      "grep -F 'b tabs.py' ../hook.out\n"
      "printf 'if x:\\n    pass\\n' > 'b tabs.py'\n"
      "git add . && git commit -q -m second >/dev/null\n"
      "git log --format=%s\n");
  EXPECT_EQ(result.out, "b tabs.py:2:1: holds tabs\nsecond\n") << result.err;
  EXPECT_EQ(result.exit_code, 0) << result.err;
}

}  // namespace
