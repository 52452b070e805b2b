#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/debuglog.h"
#include "tests/core/core_fixture.h"

namespace {

TEST_F(CoreFixture, DebugLogAppendsTimedLinesToTheDaysFile) {
    core::WriteDebugLog("第一行");
    core::WriteDebugLog("second");
    std::string log = Log();
    EXPECT_TRUE(std::regex_match(log, std::regex("\\d\\d:\\d\\d:\\d\\d:\\d{3}:\xB5\xDA\xD2\xBB\xD0\xD0\r\n"
                                                 "\\d\\d:\\d\\d:\\d\\d:\\d{3}:second\r\n")))
        << log;
}

TEST_F(CoreFixture, UnwritableLogFolderChangesNothing) {
    // A file where the log folder should be: no folder can be made, whoever runs the test.
    support::WriteFile(dir.Path() + "/WMSLog", "in the way");
    EXPECT_NO_THROW(core::WriteDebugLog("lost"));
    EXPECT_EQ(support::ReadFile(dir.Path() + "/WMSLog"), "in the way");
}

}  // namespace
