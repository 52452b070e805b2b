// The debug switch: "IsDebug" of section "Default" in WmsLinkSF.ini, read once per loaded plug-in, at the
// first bill operation. While it is on, the builders log their request documents.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "sf_fixture.h"
#include "tests/support/open_files.h"

namespace sftest {
namespace {

class SfDebugSwitch : public SfTest {
protected:
    void SetUp() override {
        SfTest::SetUp();
        h.Exec("insert into G_Trade_TradeList(TradeID, TradeNo, WareHouseID) values(1, 'T1', 3)");
    }

    // Submits the order once more and tells whether the request document was logged.
    bool SubmitLogsTheDocument() {
        h.Exec("update G_Trade_TradeList set bWmsPost = 0 where TradeID = 1");
        size_t before = Log().size();
        EXPECT_TRUE(h->SubmitTrade(1));
        return Log().find("订单申请请求xml: ", before) != std::string::npos;
    }

    std::string Log() { return h.LogText("SFLog"); }
};

// The bytes of a UTF-16 little-endian text with its byte order mark, as an editor saves it.
std::string Utf16Le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST_F(SfDebugSwitch, OnExactlyForOne) {
    struct Case {
        const char* what;
        std::optional<std::string> ini;  // none: no file
        bool on;
    };
    const Case cases[] = {
        {"plain", "[Default]\r\nIsDebug=1\r\n", true},
        {"other letter case", "[default]\r\nisdebug = 1\r\n", true},
        {"01", "[Default]\r\nIsDebug=01\r\n", false},
        {"quoted", "[Default]\r\nIsDebug=\" 1\"\r\n", false},
        {"true", "[Default]\r\nIsDebug=true\r\n", false},
        {"empty", "[Default]\r\nIsDebug=\r\n", false},
        {"another entry", "[Default]\r\nOther=1\r\n", false},
        {"another section", "[Other]\r\nIsDebug=1\r\n", false},
        {"no file", std::nullopt, false},
        // As an editor saves the file.
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Default]\r\nIsDebug=1\r\n", true},
        {"UTF-16 with its mark", Utf16Le(u"[Default]\r\nIsDebug=1\r\n"), true},
        {"CR alone ends a line", "[Default]\rIsDebug=1\r", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.ini)
            h.WriteIni(*c.ini);
        else
            std::remove((h.Dir() + "/WmsLinkSF.ini").c_str());
        h.Reload();
        h.Init();
        EXPECT_EQ(SubmitLogsTheDocument(), c.on);
    }
}

TEST_F(SfDebugSwitch, ReadOnceUntilThePlugInIsLoadedAgain) {
    h.WriteIni("[Default]\r\nIsDebug=0\r\n");
    EXPECT_FALSE(SubmitLogsTheDocument());
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    EXPECT_FALSE(SubmitLogsTheDocument());
    h.Init();  // a new Init does not read it again
    EXPECT_FALSE(SubmitLogsTheDocument());
    h.Reload();
    h.Init();
    EXPECT_TRUE(SubmitLogsTheDocument());
    // The posts log request and reply whatever the switch says; the password never shows.
    EXPECT_NE(Log().find("发送信息：URL="), std::string::npos);
    EXPECT_EQ(Log().find(kPassword), std::string::npos);
}

// An operation keeps its day's log file open from its first line to its end, through one descriptor: while
// the post waits for its answer the sent line is in the file already. Between the client's calls nothing is
// open.
TEST_F(SfDebugSwitch, AnOperationKeepsItsLogFileOpenUntilItEnds) {
    int openDuringPost = -1;
    std::string logDuringPost;
    sf.SetHandler([&](const fake::SfRequest&) {
        openDuringPost = support::OpenFilesEndingWith(".Log");
        logDuringPost = Log();
        return fake::Answer(200, "<Response><returnFlag>1</returnFlag></Response>");
    });
    EXPECT_TRUE(h->SubmitTrade(1));
    EXPECT_EQ(openDuringPost, 1);
    EXPECT_NE(logDuringPost.find("发送信息：URL="), std::string::npos) << logDuringPost;
    EXPECT_EQ(support::OpenFilesEndingWith(".Log"), 0);
    EXPECT_NE(Log().find("返回信息："), std::string::npos) << Log();
}

}  // namespace
}  // namespace sftest
