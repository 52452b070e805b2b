#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/wmsapi.h"
#include "tests/core/core_fixture.h"
#include "tests/support/open_files.h"

namespace {

class DebugLog : public CoreFixture {};

TEST_F(DebugLog, DebugLogAppendsTimedLinesToTheDaysFile) {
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
TEST_F(DebugLog, DebugLogScopeKeepsOneFileOpenUntilItEnds) {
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

// A setting's secret and the user part of the service address, in every form a line may hold them (a reply
// that echoes its request holds them so): each is written as asterisks wherever it stands in a part.
TEST_F(DebugLog, DebugLogMasksTheSecretsWhereverTheyStand) {
    std::vector<std::string> settings = core::SecretForms("密码7"), other = core::SecretForms("@x9");
    settings.insert(settings.end(), other.begin(), other.end());
    core::SetLogSecrets(core::TLogSecrets::Settings, settings);
    core::SetLogSecrets(core::TLogSecrets::Address, core::UserPartForms("http://shop:P%40ss%20w@host/wms"));
    const struct {
        const char* what;
        std::array<std::string, 3> parts;
        std::string written;
    } cases[] = {
        {"the address, its user part whole",
         {"URL=", "http://shop:P%40ss%20w@host/wms"},
         "URL=http://******@host/wms"},
        {"the Basic credentials", {"authorization: Basic c2hvcDpQQHNzIHc="}, "authorization: Basic ******"},
        {"the password in clear, as written and percent-encoded",
         {"<p>P@ss w</p><p>P%40ss%20w</p><p>P%40ss+w</p>"},
         "<p>******</p><p>******</p><p>******</p>"},
        {"the setting's secret, in UTF-8 and percent-encoded",
         {"密码 密码7", text::ToUtf8("密码7"), " %C3%DC%C2%EB7"},
         "密码 ************ ******"},
        {"in UTF-8 after a character the system text would read with the secret's first byte",
         {text::ToUtf8("中") + "P@ss w"},
         text::ToUtf8("中") + "******"},
        {"the bytes of a secret inside a system text's character", {"丂x9"}, "丂x9"},
        {"no secret", {"http://host/wms"}, "http://host/wms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = Log().size();
        core::WriteDebugLog({c.parts[0], c.parts[1], c.parts[2]});
        const std::string line = Log().substr(before);
        EXPECT_EQ(line.substr(std::min(line.size(), std::string("hh:nn:ss:zzz:").size())),
                  c.written + "\r\n");
    }
    // A new list replaces the last: the address without a user part masks nothing more.
    core::SetLogSecrets(core::TLogSecrets::Address, core::UserPartForms("http://host/wms"));
    core::WriteDebugLog("P@ss w 密码7");
    EXPECT_TRUE(Log().ends_with(":P@ss w ******\r\n")) << Log();
    core::SetLogSecrets(core::TLogSecrets::Settings, {});
}

TEST_F(DebugLog, UnwritableLogFolderChangesNothing) {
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
