/*
 * Tests the query helpers against a real SQLite database in two settings: one fixture reads single
 * values and checks the logged lines, the other puts a counting wrapper that can fail in front of
 * the database and checks row counts. The common rule is that a database error is logged, turned
 * into an empty string or 0, and leaves no result set open. Running with no database bound is
 * different: that error reaches the caller.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/hostlink.h"
#include "core/query.h"
#include "host/sqlitedatabase.h"
#include "platform/text/text.h"
#include "tests/core/core_fixture.h"
#include "tests/support/plugin_host.h"

namespace {

class QueryClient : public CoreFixture {};

TEST_F(QueryClient, QueryScalar) {
    db.Execute("insert into G_Cfg_Sys values('K', 'v1')");
    // The helper looks for a column called "value", so a statement has to give its result that
    // alias.
    EXPECT_EQ(core::QueryScalar("select CfgValue as value from G_Cfg_Sys where CfgKey='K'"), "v1");
    // No row gives the same empty string as a blank or failing statement, so the result alone does
    // not tell a caller which of them happened.
    EXPECT_EQ(core::QueryScalar("select CfgValue as value from G_Cfg_Sys where CfgKey='none'"), "");

    // A blank statement never reaches the database.
    size_t before = db.Statements().size();
    EXPECT_EQ(core::QueryScalar(" \t\r\n"), "");
    EXPECT_EQ(db.Statements().size(), before);

    // No "value" column: the exception is logged, the result is empty and the result set closed.
    EXPECT_EQ(core::QueryScalar("select CfgValue from G_Cfg_Sys"), "");
    EXPECT_EQ(db.OpenHandles(), 0);
    EXPECT_NE(Log().find("数据库操作异常：Field 'value' not found SQL=select CfgValue from G_Cfg_Sys\r\n"),
              std::string::npos)
        << Log();

    // A failing statement: the same, with the database's message, and the statement once.
    EXPECT_EQ(core::QueryScalar("select x as value from nowhere"), "");
    // The log now holds the lines of both failures, so the text is searched for rather than
    // compared whole. The leading colon ends what the logger writes in front, which shows that the
    // message follows it directly.
    EXPECT_NE(Log().find(":数据库操作异常：no such table: nowhere SQL=select x as value from nowhere\r\n"),
              std::string::npos)
        << Log();
    EXPECT_EQ(db.OpenHandles(), 0);
}

// The key becomes a quoted literal in the statement, so an apostrophe in it must be doubled: it's
// has to be sent as 'it''s', or the literal would end after "it".
TEST_F(QueryClient, GetCfgValueQuotesTheKey) {
    db.Execute("insert into G_Cfg_Sys values('WMSSFURL', 'http://a'), ('it''s', 'quoted')");
    EXPECT_EQ(core::GetCfgValue("WMSSFURL"), "http://a");
    // SQLite compares text with = case-sensitively by default, so the key must match in case as
    // well.
    EXPECT_EQ(core::GetCfgValue("wmssfurl"), "");
    EXPECT_EQ(core::GetCfgValue("it's"), "quoted");
    EXPECT_EQ(db.OpenHandles(), 0);
}

TEST(QueryUnbound, DatabaseAccessRaisesAClearError) {
    core::LibraryAttach({"WmsLinkSF.ini", "WMSLog/SFLog/"});
    // Attached but never bound, the link has no database. This is an error in the order of calls,
    // so it is thrown and not logged and turned into "" like a failing statement.
    EXPECT_THROW(core::GetCfgValue("WMSSFURL"), std::logic_error);
    // Clears the global link for the tests that follow. EXPECT_THROW does not end the test on
    // failure, so this line is still reached.
    core::LibraryDetach();
}

// The client's accessor over a real database, able to fail where a test wants it to.
class TFaultyDatabase final : public HostDatabase {
public:
    // Does not own the database it wraps, which must therefore live longer.
    explicit TFaultyDatabase(host::TSqliteDatabase& db) : db_(db) {}

    bool failOpen = false;     // OpenQuery raises
    bool failDataSet = false;  // OpenQuery gives a handle, GetDataSet raises
    int opened = 0;
    int closed = 0;

    void Reserved1() override {}
    void Reserved2() override {}
    THandle OpenQuery(const std::string& sql, std::int32_t a, std::int32_t b) override {
        // Leaves before opened is raised, so a refused statement counts as neither opened nor
        // closed.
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
        // Fails between open and close, the point at which a handle could be left open by the
        // caller.
        if (failDataSet) throw data::EDatabaseError("result set lost");
        return db_.GetDataSet(handle);
    }
    void CloseQuery(THandle handle) override {
        // The close is passed on after counting, so db_.OpenHandles() shows the real state next to
        // this counter.
        ++closed;
        db_.CloseQuery(handle);
    }

private:
    host::TSqliteDatabase& db_;
};

class Query : public ::testing::Test {
protected:
    void SetUp() override {
        core::SetPluginWords({"WmsLinkHT.ini", "WMSLog/HTLog/"});
        forms::SetApplication(&app_);
        core::CreateHostLink();
        // Helpers reach the database through the wrapper, while the tests insert rows and read
        // statements on db_ itself.
        core::HostLink()->Database = &faulty_;
        core::HostLink()->Session = &session_;
        db_.CreateSchema();
    }
    void TearDown() override {
        // Must come before the members are destroyed, because the link holds pointers to several
        // of them.
        core::FreeHostLink();
        forms::SetApplication(nullptr);
    }

    // Finds the log by today's date in the folder named by the plug-in words, so it must use the
    // same folder as SetUp.
    std::string Log() const {
        return support::ReadFile(dir_.Path() + "/WMSLog/HTLog/" +
                                 text::FormatDateTime("yyyy-mm-dd", text::Now()) + ".Log");
    }

    // Declared first so that it is destroyed last: the database file lies in this directory, and
    // faulty_ in turn refers to db_.
    support::TempDir dir_;
    host::TSqliteDatabase db_{dir_.Path() + "/shop.db"};
    TFaultyDatabase faulty_{db_};
    forms::TRecordingApplication app_{dir_.Path() + "/Zembrin"};
    HostSession session_;
};

TEST_F(Query, CountsRowsAndClosesTheResult) {
    db_.Execute("insert into G_Cfg_Sys(CfgKey, CfgValue) values('A','1'),('B','2'),('C','3')");
    EXPECT_EQ(core::QueryRecordCount("select * from G_Cfg_Sys"), 3);
    EXPECT_EQ(core::QueryRecordCount("select * from G_Cfg_Sys where CfgKey='none'"), 0);
    // The insert above went to db_ directly, so the two opens are those of the two counts.
    EXPECT_EQ(faulty_.opened, 2);
    EXPECT_EQ(faulty_.closed, 2);
    EXPECT_EQ(db_.OpenHandles(), 0);
    EXPECT_EQ(Log(), "");
}

TEST_F(Query, OfABlankStatementTouchesNoDatabase) {
    EXPECT_EQ(core::QueryRecordCount(" \t\r\n "), 0);
    EXPECT_EQ(core::QueryRecordCount(""), 0);
    // A statement made of blanks, tabs and line breaks is treated like an empty one and stops
    // before OpenQuery.
    EXPECT_EQ(faulty_.opened, 0);
    EXPECT_TRUE(db_.Statements().empty());
}

TEST_F(Query, LogsAFailureWithoutTheStatement) {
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
        faulty_.closed = 0;
        // Starts each case with no log file, so the one-line check below sees the line of this
        // case alone.
        std::remove(
            (dir_.Path() + "/WMSLog/HTLog/" + text::FormatDateTime("yyyy-mm-dd", text::Now()) + ".Log")
                .c_str());

        // The exception does not get out. A failed count returns 0, just like a query without
        // rows, and the log is what tells them apart.
        EXPECT_EQ(core::QueryRecordCount("select * from G_Cfg_Sys"), 0);

        std::string log = Log();
        const std::string expected = std::string("数据库操作异常：") + c.message + "\r\n";
        ASSERT_GE(log.size(), expected.size());
        EXPECT_EQ(log.substr(log.size() - expected.size()), expected);
        EXPECT_EQ(log.find("\r\n"), log.size() - 2) << "one line";
        // Unlike QueryScalar, which adds "SQL=" and the statement to its line, the count logs the
        // message alone.
        EXPECT_EQ(log.find("SQL="), std::string::npos);
        // Refused at OpenQuery there is no handle and so no close; lost at GetDataSet the handle
        // exists and is closed once.
        EXPECT_EQ(faulty_.closed, c.closed);
        EXPECT_EQ(db_.OpenHandles(), 0);
    }
}

}  // namespace
