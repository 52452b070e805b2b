/*
 * Runs small core helpers: counting a query's rows, escaping a command argument, picking a phone
 * number and sending a host command. The fixture sets a wrapper between the helpers and a real
 * SQLite database; it counts opened and closed handles and throws on request. A test can thus
 * follow one call through open, fetch and close to the day's log file. The plain text helpers run
 * from tables and need no fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hosthelpers.h"
#include "core/hostlink.h"
#include "host/sqlitedatabase.h"
#include "platform/text/text.h"
#include "tests/support/plugin_host.h"

namespace {

// The client's accessor over a real database, able to fail where a test wants it to.
class TFaultyDatabase final : public HostDatabase {
public:
    // Keeps a reference, so the wrapped database must outlive this object.
    explicit TFaultyDatabase(host::TSqliteDatabase& db) : db_(db) {}

    bool failOpen = false;     // OpenQuery raises
    bool failDataSet = false;  // OpenQuery gives a handle, GetDataSet raises
    int opened = 0;
    int closed = 0;

    void Reserved1() override {}
    void Reserved2() override {}
    THandle OpenQuery(const std::string& sql, std::int32_t a, std::int32_t b) override {
        // Throws before the count and before the real database is reached, so a refused statement
        // leaves no handle to close.
        if (failOpen) throw data::EDatabaseError("no such table: G_Missing");
        ++opened;
        return db_.OpenQuery(sql, a, b);
    }
    TExecInfo ExecSQL(const std::string& sql, TParameters* params, std::int32_t r) override {
        return db_.ExecSQL(sql, params, r);
    }
    THandle OpenPagedQuery(const std::string& command, std::int32_t r) override {
        return db_.OpenPagedQuery(command, r);
    }
    TExecInfo CallHostFunction(const std::string& command, std::int32_t r) override {
        return db_.CallHostFunction(command, r);
    }
    void Reserved7() override {}
    void Reserved8() override {}
    TDataSet* GetDataSet(THandle handle) override {
        // OpenQuery has already given out a real handle by now, so the caller still owes a
        // CloseQuery although it gets no data set.
        if (failDataSet) throw data::EDatabaseError("result set lost");
        return db_.GetDataSet(handle);
    }
    void CloseQuery(THandle handle) override {
        // Counts and still forwards, so the real handle is released even while a failure flag is
        // set.
        ++closed;
        db_.CloseQuery(handle);
    }

private:
    host::TSqliteDatabase& db_;
};

class HostHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        // The second word is the folder below the application's directory in which Log() looks for
        // the log.
        core::SetPluginWords({"WmsLinkHT.ini", "WMSLog/HTLog/"});
        forms::SetApplication(&app_);
        core::CreateHostLink();
        // The link gets the wrapper, not db_. Helper calls are therefore counted, while a test
        // that fills a table through db_ leaves the counters alone.
        core::HostLink()->Database = &faulty_;
        core::HostLink()->Session = &session_;
        db_.CreateSchema();
    }
    void TearDown() override {
        // The link goes first, while the database, session and application it points to still
        // exist; the members are destroyed after TearDown.
        core::FreeHostLink();
        forms::SetApplication(nullptr);
    }

    // Reads today's log, for example WMSLog/HTLog/2024-01-02.Log under the temporary directory.
    // The tests rely on an empty string when nothing was logged.
    std::string Log() const {
        return support::ReadFile(dir_.Path() + "/WMSLog/HTLog/" +
                                 text::FormatDateTime("yyyy-mm-dd", text::Now()) + ".Log");
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. db_ keeps its file in dir_ and faulty_ refers to db_, so the directory must come
    // first and go last.
    support::TempDir dir_;
    host::TSqliteDatabase db_{dir_.Path() + "/shop.db"};
    TFaultyDatabase faulty_{db_};
    forms::TRecordingApplication app_{dir_.Path() + "/Zembrin"};
    HostSession session_;
};

TEST_F(HostHelpers, QueryRecordCountCountsRowsAndClosesTheResult) {
    db_.Execute("insert into G_Cfg_Sys(CfgKey, CfgValue) values('A','1'),('B','2'),('C','3')");
    EXPECT_EQ(core::QueryRecordCount("select * from G_Cfg_Sys"), 3);
    EXPECT_EQ(core::QueryRecordCount("select * from G_Cfg_Sys where CfgKey='none'"), 0);
    EXPECT_EQ(faulty_.opened, 2);
    // The query that found no rows has a result set too, so two calls mean two closes.
    EXPECT_EQ(faulty_.closed, 2);
    EXPECT_EQ(db_.OpenHandles(), 0);
    EXPECT_EQ(Log(), "");
}

TEST_F(HostHelpers, QueryRecordCountOfABlankStatementTouchesNoDatabase) {
    EXPECT_EQ(core::QueryRecordCount(" \t\r\n "), 0);
    EXPECT_EQ(core::QueryRecordCount(""), 0);
    EXPECT_EQ(faulty_.opened, 0);
    // SetUp has already created the schema, yet the list must be empty: schema creation does not
    // show up in it.
    EXPECT_TRUE(db_.Statements().empty());
}

TEST_F(HostHelpers, QueryRecordCountLogsAFailureWithoutTheStatement) {
    struct Case {
        const char* name;
        bool failOpen, failDataSet;
        const char* message;
        int closed;  // the handle is closed only when one was returned
    } cases[] = {
        {"statement refused", true, false, "no such table: G_Missing", 0},
        {"result set lost after the handle", false, true, "result set lost", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        faulty_.failOpen = c.failOpen;
        faulty_.failDataSet = c.failDataSet;
        // Reset for each case because the expected number of closes is per call; opened is not
        // compared here and may run on.
        faulty_.closed = 0;
        // Both cases write to the same day's file. Without the removal the second case would find
        // two lines and fail the one-line check.
        std::remove(
            (dir_.Path() + "/WMSLog/HTLog/" + text::FormatDateTime("yyyy-mm-dd", text::Now()) + ".Log")
                .c_str());

        EXPECT_EQ(core::QueryRecordCount("select * from G_Cfg_Sys"), 0);

        std::string log = Log();
        const std::string expected = std::string("数据库操作异常：") + c.message + "\r\n";
        // Guards the subtraction below, which would wrap around for a log shorter than the
        // message.
        ASSERT_GE(log.size(), expected.size());
        // The logger puts its own text before the message, so the end of the line is compared and
        // the start left open.
        EXPECT_EQ(log.substr(log.size() - expected.size()), expected);
        // The first line break must be the last two characters: in a log of 60 characters it has
        // to be found at 58.
        EXPECT_EQ(log.find("\r\n"), log.size() - 2) << "one line";
        EXPECT_EQ(log.find("SQL="), std::string::npos);
        EXPECT_EQ(faulty_.closed, c.closed);
        EXPECT_EQ(db_.OpenHandles(), 0);
    }
}

// Each of the three characters has its own marker. Since a marker already in the text passes
// unchanged, "," and "[_DH_]" give the same output and the receiver cannot tell them apart.
TEST(EscapeFunArg, EscapesCommaAndParentheses) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"a(b,c)d", "a[_ZKH_]b[_DH_]c[_YKH_]d"},
        {",,", "[_DH_][_DH_]"},
        {"plain 文本", "plain 文本"},
        {"[_DH_]", "[_DH_]"},  // an escape already there is not protected
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(core::EscapeFunArg(c.text), c.expected) << text::ToUtf8(c.text);
}

// The text is split at one delimiter and an item must fit as a whole; nothing is trimmed and no
// number is cut out of a longer item. So " 13812345678" split at a comma is one item of 12
// characters that starts with a blank, and the result is empty. Split at a blank, "13812345678 "
// gives the number, because the blank ends the item.
TEST(PickMobileNumber, TakesTheFirstItemOfElevenDigitsOrTwelveWithALeadingZero) {
    struct Case {
        std::string text;
        char delimiter;
        std::string expected;
    } cases[] = {
        {"张三 13812345678", ' ', "13812345678"},
        {"0592-5551234 13812345678", ' ', "13812345678"},  // 12 characters with a hyphen are skipped
        {"059212345678", ' ', "059212345678"},             // 12 digits starting with 0, returned whole
        {"138123456789", ' ', ""},                         // 12 digits not starting with 0
        {"1381234567", ' ', ""},                           // 10 digits
        {"1381234567a", ' ', ""},
        {"a  13812345678", ' ', "13812345678"},  // two blanks give an empty item between them
        {"13812345678,13912345678", ' ', ""},
        {"13812345678,13912345678", ',', "13812345678"},
        {"13812345678 ,13912345678", ',', "13912345678"},  // the blank stays part of the first item
        {" 13812345678", ',', ""},
        {"13812345678 ", ' ', "13812345678"},
        {"   ", ' ', ""},
        {"", ',', ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::PickMobileNumber(c.text, c.delimiter), c.expected)
            << "'" << text::ToUtf8(c.text) << "' split at '" << c.delimiter << "'";
    }
}

TEST_F(HostHelpers, HostCommandEscapesOnlyTheSessionText) {
    // Holds all three characters that have a meaning inside Fun(...), so one text covers each
    // marker.
    session_.SessionText = "店(1),管理员";
    EXPECT_EQ(core::HostCommandText("WMSStockOutCancel", "1024"),
              "Fun(WMSStockOutCancel,1024,店[_ZKH_]1[_YKH_][_DH_]管理员)");

    db_.HostCommands().SetReply("WMSTradeOutCancel", "单据已审核");
    EXPECT_EQ(core::CallHostCommand("WMSTradeOutCancel", "7"), "单据已审核");
    // No reply was set for this name, so "1" is the answer that comes without one.
    EXPECT_EQ(core::CallHostCommand("WMSStockInCancel", "8"), "1");
    const auto& commands = db_.HostCommands().Commands();
    // Two, not three: HostCommandText builds a text without sending it.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].Text, "Fun(WMSTradeOutCancel,7,店[_ZKH_]1[_YKH_][_DH_]管理员)");
    EXPECT_EQ(commands[1].Name, "WMSStockInCancel");
    EXPECT_EQ(commands[1].Args, (std::vector<std::string>{"8", "店[_ZKH_]1[_YKH_][_DH_]管理员"}));
}

}  // namespace
