// What the program writes, for the end-to-end tests of both builds; each passes its line end.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "version.h"

// The three string literals join at compile time, so both macros from version.h must expand to
// string literals; only eol is added at run time, giving a std::string.
inline std::string VersionLine(const std::string& eol) {
  return "Quintrel " QUINTREL_VERSION "  " QUINTREL_WEB_ADDRESS + eol;
}

inline std::string UsageScreen(const std::string& eol) {
  // The usage screen opens with an empty line before the version line, and ends with the three
  // exit codes, each on its own line.
  return eol + VersionLine(eol) + "Usage: Quintrel FileName [/?] [/Q]" + eol + eol +
         "ErrorLevel return codes:" + eol + "  0 - file has no Tabs" + eol + "  1 - file has Tabs" +
         eol + "  2 - error" + eol;
}

inline std::string HelpScreen(const std::string& eol) {
  // The help screen repeats the whole usage screen, so a help test also checks the usage text.
  return UsageScreen(eol) + eol + "Command-line parameters:" + eol +
         "  FileName   Which file to report on" + eol + eol + "  /?         Display Help" + eol +
         "  /Q         Quiet: suppress message when no Tabs are found" + eol;
}

/// quintrel-each's help screen, with the switches of Windows or of POSIX.
inline std::string EachHelpScreen(bool windows, const std::string& eol) {
  // The Windows build shows slash switches and the POSIX build shows dash switches.
  const std::string usage = windows ? "quintrel-each [/S] [/N] [/F:File] FileName..."
                                    : "quintrel-each [-n] [--files0-from=F] FileName...";
  // Adjacent literals split over two lines join into one, so each switch's description stays a
  // single output line.
  const std::string switches =
      windows ? "  FileName   A file to check; * and ? in its last part match every file" + eol +
                    "  /S         Also match in every folder below" + eol +
                    "  /N         Tell the line and column of each file's first Tab" + eol +
                    "  /F:File    Check the names in File, one a line, in place of names typed "
                    "here;" +
                    eol + "             /F:/ reads them from standard input" + eol +
                    "  /?         Display Help" + eol
              : "  FileName   A file to check" + eol +
                    "  -n         Tell the line and column of each file's first Tab (before the "
                    "names)" +
                    eol + "  --files0-from=F" + eol +
                    "             Check the names in file F, each ended by a NUL byte; F - reads "
                    "them from" +
                    eol + "             standard input (before the names, and in place of them)" +
                    eol + "  --help     Display Help (as the only argument)" + eol +
                    "  --version  Display the version (as the only argument)" + eol;
  // Order: empty line, version, usage, empty line, purpose, switches, empty line, exit codes.
  return eol + VersionLine(eol) + "Usage: " + usage + eol + eol +
         "Tells each file that holds Tabs or could not be checked." + eol + switches + eol +
         "ErrorLevel return codes:" + eol + "  0 - no file has Tabs" + eol +
         "  1 - a file has Tabs" + eol + "  2 - error" + eol;
}

inline std::string ReportLine(int tabs, const std::string& path, const std::string& eol) {
  // For example, ReportLine(3, "a.txt", "\n") gives "\nQuintrel: 3 Tabs found in a.txt\n".
  return eol + "Quintrel: " + std::to_string(tabs) + " Tabs found in " + path + eol;
}

inline std::string MissingFileMessage(const std::string& path, const std::string& eol) {
  // The path is shown inside single quotes, after an empty line.
  return eol + "Quintrel: Cannot find file '" + path + "'" + eol;
}

/// The failure report's lines and the empty line after them; the code offset is checked for its
/// form only, since it moves with every build.
inline void ExpectFailureReport(const std::string& err, const std::string& class_name,
                                const std::string& message, const std::string& module,
                                const std::string& eol) {
  const std::string head = "Exception " + class_name + " in module " + module + " at ";
  // ASSERT_EQ returns from this function on a mismatch, so the offsets below are never taken from
  // unrelated text.
  ASSERT_EQ(err.substr(0, head.size()), head) << err;
  // substr gives fewer than 8 characters when err ends early; the size check below catches that.
  const std::string offset = err.substr(head.size(), 8);
  EXPECT_EQ(offset.size(), 8u) << err;
  // Only uppercase hex digits pass; an empty offset would pass here too, which is why the size is
  // also checked.
  EXPECT_EQ(offset.find_first_not_of("0123456789ABCDEF"), std::string::npos) << err;
  // After the offset come a period, a line end, the message, its line end and an empty line.
  EXPECT_EQ(err.substr(head.size() + 8), "." + eol + message + eol + eol);
}
