/*
 * Checks the report's layout with a period added, with one already there kept single, and with an
 * empty message left as a bare line end, then the start-up line's fixed width.
 */
#include "platform/failure_report.h"

#include <gtest/gtest.h>

#include "platform/os/file.h"

namespace platform {
namespace {

TEST(FailureReport, NamesClassModuleOffsetAndMessageWithOnePeriod) {
  const os::CodeLocation location = {"quintrel", 0x1A2B};
  EXPECT_EQ(FormatFailureReport(EInOutError(32), location).View(),
            std::string("Exception EInOutError in module quintrel at 00001A2B.") + os::kLineEnd +
                "I/O error 32." + os::kLineEnd);
  EXPECT_EQ(FormatFailureReport(Exception("Ends with one."), location).View(),
            std::string("Exception Exception in module quintrel at 00001A2B.") + os::kLineEnd +
                "Ends with one." + os::kLineEnd);
  EXPECT_EQ(FormatFailureReport(Exception(""), location).View(),
            std::string("Exception Exception in module quintrel at 00001A2B.") + os::kLineEnd +
                os::kLineEnd);
}

TEST(FailureReport, StartUpLineHasTheExitCodeEndingInColumn17) {
  const std::string line(FormatStartUpFailureLine(217, 0xABC).View());
  EXPECT_EQ(line, "Runtime error 217 at 00000ABC");
  // "Runtime error " is 14 characters and %3d pads to 3, so the code ends in column 17; " at " and
  // eight hex digits bring the line to 29.
  EXPECT_EQ(line.size(), 29u);
}

}  // namespace
}  // namespace platform
