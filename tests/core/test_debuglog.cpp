#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/debuglog.h"
#include "tests/core/core_fixture.h"
#include "tests/support/open_files.h"

namespace {

TEST_F(CoreFixture, DebugLogAppendsTimedLinesToTheDaysFile) {
    core::WriteDebugLog("第一行");
    core::WriteDebugLog("second");
    core::WriteDebugLog({"in ", "", "parts"});
    std::string log = Log();
    EXPECT_TRUE(std::regex_match(log, std::regex("\\d\\d:\\d\\d:\\d\\d:\\d{3}:\xB5\xDA\xD2\xBB\xD0\xD0\r\n"
                                                 "\\d\\d:\\d\\d:\\d\\d:\\d{3}:second\r\n"
                                                 "\\d\\d:\\d\\d:\\d\\d:\\d{3}:in parts\r\n")))
        << log;
}

// Within a scope the file stays open, one descriptor however many lines and nested scopes, and every line is
// in the file as soon as it is written; a line for another folder (as for another day) goes to its own file.
// Once the outer scope ends nothing is open, and a line without a scope opens and closes the file itself.
TEST_F(CoreFixture, DebugLogScopeKeepsOneFileOpenUntilItEnds) {
    const std::string day = text::FormatDateTime("yyyy-mm-dd", text::Now()) + ".Log";
    {
        core::TDebugLogScope operation;
        core::WriteDebugLog("one");
        EXPECT_EQ(support::OpenFilesEndingWith("/SFLog/" + day), 1);
        {
            core::TDebugLogScope inner;
            core::WriteDebugLog("two");
        }
        EXPECT_EQ(support::OpenFilesEndingWith("/SFLog/" + day), 1);
        EXPECT_NE(Log().find(":two\r\n"), std::string::npos) << Log();

        forms::TRecordingApplication moved(dir.Path() + "/moved/Zembrin");
        forms::SetApplication(&moved);
        core::WriteDebugLog("elsewhere");
        forms::SetApplication(&app);
        EXPECT_NE(support::ReadFile(dir.Path() + "/moved/WMSLog/SFLog/" + day).find(":elsewhere\r\n"),
                  std::string::npos);
        core::WriteDebugLog("three");
        EXPECT_EQ(support::OpenFilesEndingWith(".Log"), 1);
    }
    EXPECT_EQ(support::OpenFilesEndingWith(".Log"), 0);
    core::WriteDebugLog("four");
    EXPECT_EQ(support::OpenFilesEndingWith(".Log"), 0);
    EXPECT_TRUE(
        std::regex_match(Log(), std::regex("(\\d\\d:\\d\\d:\\d\\d:\\d{3}:(one|two|three|four)\r\n){4}")))
        << Log();
}

TEST_F(CoreFixture, UnwritableLogFolderChangesNothing) {
    // A file where the log folder should be: no folder can be made, whoever runs the test.
    support::WriteFile(dir.Path() + "/WMSLog", "in the way");
    EXPECT_NO_THROW(core::WriteDebugLog("lost"));
    {
        core::TDebugLogScope operation;
        EXPECT_NO_THROW(core::WriteDebugLog("lost"));
        EXPECT_NO_THROW(core::WriteDebugLog("lost again"));
    }
    EXPECT_EQ(support::ReadFile(dir.Path() + "/WMSLog"), "in the way");
}

}  // namespace
