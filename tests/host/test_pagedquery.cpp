// The client's paged read: a GetPageData command gives the requested page of the table, and nothing in its
// arguments reaches beyond the page of that table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/pagedquery.h"
#include "host/sqlitedatabase.h"
#include "platform/text/text.h"
#include "tests/support/plugin_host.h"

namespace {

// Runs GetPageData commands against a new SQLite database of 250 goods, built by the fixture for
// each test. Command composes the command text, and Page opens it through OpenPagedQuery, reads
// the rows into plain strings and closes the handle. The tests cover page bounds and order, the
// unescaping of filters, and the refusal of malformed arguments. Each test ends with a check that
// no handle is left open.
class PagedQuery : public ::testing::Test {
protected:
    PagedQuery() : db(dir.Path() + "/shop.db") {
        // The tables must exist before the inserts below. The three-digit padding of skuCode makes
        // text order equal number order, which the expected page bounds rely on.
        db.CreateSchema();
        // 250 goods, skuCode "S001" ... "S250"; goods 7 is named with a quote, goods 8 with a comma and
        // parentheses.
        db.Execute(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 250) "
            "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, englishName, barCode) "
            "select 'C1', printf('S%03d', i), '茶' || i, 'tea', printf('69%03d', i) from n;"
            "update G_Wms_HT_GoodsInfo set name='O''Brien茶' where skuCode='S007';"
            "update G_Wms_HT_GoodsInfo set name='礼盒(大,红)' where skuCode='S008';"
            "insert into G_Cfg_Sys(CfgKey, CfgValue) values('WMSHTPartnerKey', 'secret');");
    }

    // The rows of the command's page as "skuCode/name", and the handle closed.
    std::vector<std::string> Page(const std::string& command) {
        const THandle handle = db.OpenPagedQuery(command, 0);
        // The data set is reached through the handle, so the rows are copied out as strings before
        // CloseQuery.
        TDataSet& ds = *db.GetDataSet(handle);
        std::vector<std::string> rows;
        for (ds.First(); !ds.Eof(); ds.Next())
            rows.push_back(ds.FieldByName("skuCode").AsString() + "/" + ds.FieldByName("name").AsString());
        db.CloseQuery(handle);
        return rows;
    }

    // Declared before db, so the folder exists when the database file is opened and is removed
    // only after db is destroyed.
    support::TempDir dir;
    host::TSqliteDatabase db;
};

// Commas separate the command's arguments, so a comma inside one argument is written [_DH_].
const char* const kColumns = "skuCode[_DH_]name[_DH_]englishName[_DH_]barCode";

// Size and page are texts so that a test can pass "-1" or "1e3". The argument between filter and
// order stays empty.
std::string Command(const std::string& size, const std::string& page, const std::string& filter,
                    const std::string& order = "skuCode desc") {
    return std::string("Fun(GetPageData,G_Wms_HT_GoodsInfo,skuCode,") + kColumns + "," + size + "," + page +
           "," + filter + ",," + order + ")";
}

TEST_F(PagedQuery, TheRequestedPageInTheRequestedOrder) {
    std::vector<std::string> first = Page(Command("100", "1", ""));
    ASSERT_EQ(first.size(), 100u);
    EXPECT_EQ(first.front(), "S250/茶250");
    EXPECT_EQ(first.back(), "S151/茶151");
    // Page 3 skips 2 * 100 of the 250 rows and gets the remaining 50, S050 down to S001. The
    // direction is accepted in mixed case.
    std::vector<std::string> last = Page(Command("100", "3", "", "skuCode Desc"));
    ASSERT_EQ(last.size(), 50u);
    EXPECT_EQ(last.front(), "S050/茶50");
    EXPECT_EQ(last.back(), "S001/茶1");
    // A page past the end is empty, not an error.
    EXPECT_TRUE(Page(Command("100", "4", "")).empty());
    EXPECT_EQ(Page(Command("2", "1", "", "")), (std::vector<std::string>{"S001/茶1", "S002/茶2"}))
        << "without an order the key orders";

    // The command is recorded as sent.
    ASSERT_FALSE(db.HostCommands().Commands().empty());
    // back() is the command of the last Page call above; another call in between would change the
    // expected text.
    EXPECT_EQ(db.HostCommands().Commands().back().Text, Command("2", "1", "", ""));
    EXPECT_EQ(db.OpenHandles(), 0);
}

TEST_F(PagedQuery, TheFilterIsUnescapedAndItsQuotedTextsKept) {
    const struct {
        const char* filter;
        std::vector<std::string> rows;
    } cases[] = {
        {"name like '%O''Brien%'", {"S007/O'Brien茶"}},
        {"name = '礼盒[_ZKH_]大[_DH_]红[_YKH_]'", {"S008/礼盒(大,红)"}},
        {"skuCode in [_ZKH_]'S001'[_DH_]'S003'[_YKH_]", {"S003/茶3", "S001/茶1"}},
        // Inside a text, what would end the filter is only text.
        {"name = 'x'';delete from G_Cfg_Sys;--'", {}},
        {"name like '%;%' or name like '%--%'", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        // Command's default order is descending, so S003 is expected before S001.
        EXPECT_EQ(Page(Command("100", "1", c.filter)), c.rows);
    }
    EXPECT_EQ(db.OpenHandles(), 0);
}

TEST_F(PagedQuery, ArgumentsThatWouldReachBeyondThePageAreRefused) {
    const std::string columns = kColumns;
    // The valid rest of a command after its table name, leaving the table argument as the only
    // fault.
    const std::string good = ",skuCode," + columns + ",100,1,,,skuCode desc)";
    // The first filter has as many closing as opening parentheses but closes before it opens, so
    // comparing the counts alone would let it through.
    const std::string refused[] = {
        // The filter may not leave its parentheses, end the statement or comment the rest out.
        Command("100", "1",
                "1=1[_YKH_] union select CfgKey[_DH_]CfgValue[_DH_]1[_DH_]1 from G_Cfg_Sys where [_ZKH_]1=1"),
        Command("100", "1", "1=1; delete from G_Cfg_Sys"),
        Command("100", "1", "1=1 --"),
        Command("100", "1", "1=1 /* x */"),
        Command("100", "1", "name = 'open"),
        Command("100", "1", "[_ZKH_]1=1"),
        // Names, numbers and directions only.
        "Fun(GetPageData,G_Wms_HT_GoodsInfo where 1=1" + good,
        "Fun(GetPageData,G_Wms_HT_GoodsInfo,skuCode,skuCode[_DH_][_ZKH_]select CfgValue from "
        "G_Cfg_Sys[_YKH_],"
        "100,1,,,skuCode)",
        Command("100", "1", "", "skuCode desc limit 1"),
        Command("100", "1", "", "[_ZKH_]select 1[_YKH_]"),
        Command("-1", "1", ""),
        Command("100", "0", ""),
        Command("1e3", "1", ""),
        Command("100", "1", "", "skuCode desc,,"),
        // The shape of the command.
        "Fun(GetPageData,G_Wms_HT_GoodsInfo,skuCode," + columns + ",100,1,,skuCode desc)",
        "Fun(GetPageData,G_Wms_HT_GoodsInfo,skuCode," + columns + ",100,1,,x,skuCode desc)",
        "Fun(OtherData,G_Wms_HT_GoodsInfo,skuCode," + columns + ",100,1,,,skuCode desc)",
        "GetPageData",
    };
    for (const std::string& command : refused) {
        SCOPED_TRACE(command);
        EXPECT_THROW(db.OpenPagedQuery(command, 0), data::EDatabaseError);
    }
    EXPECT_EQ(db.OpenHandles(), 0);
    THandle handle = db.OpenQuery("select count(*) as n from G_Cfg_Sys", 0, 0);
    // The fixture put one row into this table; still finding it shows that no delete among the
    // refused filters ran.
    EXPECT_EQ(db.GetDataSet(handle)->FieldByName("n").AsInteger(), 1);
    db.CloseQuery(handle);
}

}  // namespace
