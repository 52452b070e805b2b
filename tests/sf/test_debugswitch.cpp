// The debug switch: "IsDebug" of section "Default" in WmsLinkSF.ini, read once per loaded plug-in, at the
// first bill operation. While it is on, the builders log their request documents.

#include <gtest/gtest.h>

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

TEST_F(SfDebugSwitch, OnExactlyForOne) {
    struct Case {
        const char* ini;  // nullptr: no file
        bool on;
    } cases[] = {
        {"[Default]\r\nIsDebug=1\r\n", true},
        {"[default]\r\nisdebug = 1\r\n", true},
        {"[Default]\r\nIsDebug=01\r\n", false},
        {"[Default]\r\nIsDebug=\" 1\"\r\n", false},
        {"[Default]\r\nIsDebug=true\r\n", false},
        {"[Default]\r\nIsDebug=\r\n", false},
        {"[Default]\r\nOther=1\r\n", false},
        {"[Other]\r\nIsDebug=1\r\n", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no file");
        if (c.ini)
            h.WriteIni(c.ini);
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
