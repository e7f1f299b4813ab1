/*
 * Checks each system's texts whichever system runs the test. It compares the exact bytes of the
 * three lines a name can be told in. It also checks that the help lines name every bracketed
 * option of the usage line.
 */
#include "each/report.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Scripts and editors parse these lines: each system's forms, byte for byte, whichever system
// the test runs on.
TEST(EachTexts, EachSystemTellsANameInItsOwnForm) {
  struct Case {
    os::SystemConventions conventions;
    const char* holds_tabs;
    const char* with_place;
    const char* reason;
  };
  // The name holds a space, and the expected lines show that only the Windows answer and reason
  // lines quote it, while neither system quotes it beside a place.
  const Case cases[] = {
      {os::SystemConventions::kPosix, "dir/a b.txt: holds tabs", "dir/a b.txt:12:5: holds tabs",
       "quintrel-each: dir/a b.txt: Access denied."},
      {os::SystemConventions::kWindows, "\"dir/a b.txt\" holds tabs",
       "dir/a b.txt(12,5): holds tabs", "quintrel-each: \"dir/a b.txt\": Access denied."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holds_tabs);
    const EachTexts& texts = EachTextsOf(c.conventions);
    // Each line goes after what its storage holds already.
    const std::string before = "kept|";
    std::string holds_tabs = before;
    texts.AppendAnswerLine("dir/a b.txt", "holds tabs", &holds_tabs);
    EXPECT_EQ(holds_tabs, before + c.holds_tabs);
    std::string with_place = before;
    texts.AppendAnswerLineWithPlace("dir/a b.txt", 12, 5, "holds tabs", &with_place);
    EXPECT_EQ(with_place, before + c.with_place);
    std::string reason = before;
    texts.AppendReasonLine("dir/a b.txt", "Access denied", &reason);
    EXPECT_EQ(reason, before + c.reason);
  }
}

// The help screen names every switch that the usage line does.
TEST(EachTexts, TheHelpTellsEverySwitchOfTheUsageLine) {
  // Both tables are tested on every system, since EachTextsOf takes the convention as an argument.
  for (const auto conventions : {os::SystemConventions::kPosix, os::SystemConventions::kWindows}) {
    const EachTexts& texts = EachTextsOf(conventions);
    const std::string usage = texts.usage;
    SCOPED_TRACE(usage);
    std::string told;
    for (std::size_t i = 0; i < texts.switch_line_count; ++i) told.append(texts.switch_lines[i]);
    // FileName is not in brackets, so it is not looked for here.
    for (std::size_t at = usage.find('['); at != std::string::npos; at = usage.find('[', at + 1)) {
      // The text between a '[' and the next ']': "[-n]" gives "-n".
      std::string option = usage.substr(at + 1, usage.find(']', at) - at - 1);
      const std::size_t value = option.find_first_of("=:");
      // A value is cut after its '=' or ':', so "--files0-from=F" is looked for as "
      // --files0-from=" and "/F:File" as "  /F:".
      if (value != std::string::npos) option.erase(value + 1);
      EXPECT_NE(told.find("  " + option), std::string::npos) << option;
    }
  }
}

}  // namespace
