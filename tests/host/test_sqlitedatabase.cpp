/*
 * Checks the SQLite-backed client database on real files in a temporary folder, along with the
 * named parameters bound to its statements and the recorder of host commands. The fixture makes
 * the schema and a few rows anew for each test, and most tests read through its Query helper,
 * which pairs every open with a close so that handle counts stay meaningful. The standalone
 * journal test builds its own databases instead, because it must prepare a file before the class
 * opens it and look at it through a separate connection after the class has let go.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "host/sqlitedatabase.h"
#include "tests/support/plugin_host.h"

namespace {

// GoogleTest constructs a new fixture object for every test, so rows one test adds are not seen by
// the next.
class SqliteDatabase : public ::testing::Test {
protected:
    SqliteDatabase() : db(dir.Path() + "/shop.db") {
        db.CreateSchema();
        // The rows are chosen for their edges: a key outside ASCII with a null value, a whole
        // number stored as a real, a fraction with no exact binary form and a null price.
        db.Execute(
            "insert into G_Cfg_Sys(CfgKey, CfgValue) values('WMSSFURL', 'http://x'), ('空', null);"
            "insert into G_Trade_GoodsList(RecID, TradeID, SellCount, SellPrice) values(1, 7, 3.0, 12.5), "
            "(2, 7, 0.1, null);");
    }

    // Runs a query and hands the open result set to the check, closing it after.
    template <typename Check>
    void Query(const std::string& sql, Check check) {
        // A failed ASSERT inside check returns only from the lambda, so the handle is still
        // closed.
        THandle h = db.OpenQuery(sql, 0, 0);
        check(*db.GetDataSet(h));
        db.CloseQuery(h);
    }

    // The folder must stay declared before the database: the constructor takes the path from it,
    // and members are destroyed in reverse order, so the database goes first.
    support::TempDir dir;
    host::TSqliteDatabase db;
};

TEST_F(SqliteDatabase, FieldsByNameIgnoringCaseWithNullsAndShortestReals) {
    Query("select RecID, SellCount, SellPrice, 'a' as recid from G_Trade_GoodsList order by RecID",
          [](TDataSet& ds) {
              EXPECT_EQ(ds.RecordCount(), 2);
              EXPECT_EQ(ds.FieldByName("RECID").AsInteger(), 1);  // the first of two equal names wins
              EXPECT_EQ(ds.FieldByName("sellcount").AsString(), "3");
              EXPECT_EQ(ds.FieldByName("SellPrice").AsString(), "12.5");
              ds.Next();
              EXPECT_EQ(ds.FieldByName("SellCount").AsString(), "0.1");
              EXPECT_TRUE(ds.FieldByName("SellPrice").IsNull());
              EXPECT_EQ(ds.FieldByName("SellPrice").AsString(), "");
              // A null reads as an empty text and as 0.0, so only IsNull tells it from a real
              // zero.
              EXPECT_EQ(ds.FieldByName("SellPrice").AsFloat(), 0.0);
              // This second Next steps past row 2, the last one, and only then is Eof true.
              ds.Next();
              EXPECT_TRUE(ds.Eof());
              // After the last Next the fields still read the last row.
              EXPECT_EQ(ds.FieldByName("RecID").AsInteger(), 2);
              EXPECT_THROW(ds.FieldByName("Missing"), data::EDatabaseError);
              ds.First();
              EXPECT_EQ(ds.FieldByName("RecID").AsInteger(), 1);
          });
}

TEST_F(SqliteDatabase, TextsComeBackInTheSystemCodePage) {
    Query("select CfgKey from G_Cfg_Sys where CfgValue is null", [](TDataSet& ds) {
        ASSERT_FALSE(ds.IsEmpty());
        EXPECT_EQ(ds.FieldByName("CfgKey").AsString(), "空");
    });
    // An empty result is at its end as soon as it opens, with no call to First or Next.
    Query("select CfgValue from G_Cfg_Sys where CfgKey='none'", [](TDataSet& ds) {
        EXPECT_TRUE(ds.IsEmpty());
        EXPECT_TRUE(ds.Eof());
    });
}

TEST_F(SqliteDatabase, DateTimesParseOrRaise) {
    // In this format mm is the month and nn the minutes, so 10:11:12 has 11 for nn. Unlike
    // AsFloat, AsDateTime raises on a null instead of giving zero.
    Query("select '2026-12-14 10:11:12' as d, 'soon' as bad, null as none", [](TDataSet& ds) {
        EXPECT_EQ(text::FormatDateTime("yyyy-mm-dd hh:nn:ss", ds.FieldByName("d").AsDateTime()),
                  "2026-12-14 10:11:12");
        EXPECT_THROW(ds.FieldByName("bad").AsDateTime(), data::EDatabaseError);
        EXPECT_THROW(ds.FieldByName("none").AsDateTime(), data::EDatabaseError);
    });
}

TEST_F(SqliteDatabase, FailingStatementsRaiseAndOpenNoHandle) {
    // The message is the database's own: the plug-ins add the statement where they report it.
    auto message = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const data::EDatabaseError& e) {
            return std::string(e.what());
        }
        // Returned when nothing was raised, so a statement that wrongly succeeds fails the
        // comparison with a readable text. Errors of other types are not caught and fail the test
        // themselves.
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { db.OpenQuery("select x from nowhere", 0, 0); }), "no such table: nowhere");
    EXPECT_EQ(message([&] { db.ExecSQL("update nowhere set a=1", nullptr, 0); }), "no such table: nowhere");
    EXPECT_EQ(message([&] {
                  TParameters params = TParameters::ParseSQL("select :a");
                  db.ExecSQL("select :b", &params, 0);
              }),
              "Parameter 'b' has no value.");
    // Cut at the NUL, the first would be an unterminated text and the second would run its first statement
    // only.
    const std::string nul(1, '\0');
    // The count constructor is needed: a string built from a literal holding just a NUL would be
    // empty, and the statements would carry no NUL at all.
    EXPECT_EQ(message([&] { db.OpenQuery("select 'a" + nul + "b' as value", 0, 0); }),
              "Statement holds a NUL character.");
    EXPECT_EQ(message([&] {
                  db.ExecSQL("delete from G_Trade_GoodsList where RecID=1" + nul + "; delete from G_Cfg_Sys",
                             nullptr, 0);
              }),
              "Statement holds a NUL character.");
    // Both seeded rows are still there, so the refused delete did not run even its first part.
    // Query closes its own handle, so the zero below means the failed opens left none behind.
    Query("select * from G_Trade_GoodsList", [](TDataSet& ds) { EXPECT_EQ(ds.RecordCount(), 2); });
    EXPECT_EQ(db.OpenHandles(), 0);
    THandle h = db.OpenQuery("select 1 as value", 0, 0);
    EXPECT_EQ(db.OpenHandles(), 1);
    db.CloseQuery(h);
    EXPECT_EQ(db.OpenHandles(), 0);
    EXPECT_THROW(db.CloseQuery(h), data::EDatabaseError);  // each handle closes once
}

TEST_F(SqliteDatabase, NamedParametersBindByNameAndType) {
    const std::string sql =
        "insert into G_Trade_GoodsList(RecID, TradeID, GoodsID, SellCount, TradeGoodsNo) "
        "values(:rec, :trade, :goods, :count, :no)";
    TParameters params = TParameters::ParseSQL(sql);
    ASSERT_EQ(params.Count(), 5);
    // Set out of order: binding goes by name.
    params.ParamByName("no").SetString("it's 中");
    params.ParamByName("count").SetCurrency("2.5");
    params.ParamByName("goods").SetInteger("");  // an empty number binds as NULL
    params.ParamByName("trade").SetInteger(9);
    params.ParamByName("rec").SetInteger(10);
    db.ExecSQL(sql, &params, 0);
    Query("select * from G_Trade_GoodsList where RecID=10", [](TDataSet& ds) {
        EXPECT_EQ(ds.FieldByName("TradeID").AsInteger(), 9);
        EXPECT_TRUE(ds.FieldByName("GoodsID").IsNull());
        EXPECT_EQ(ds.FieldByName("SellCount").AsString(), "2.5");
        EXPECT_EQ(ds.FieldByName("TradeGoodsNo").AsString(), "it's 中");
    });

    // Setting the bad text raises nothing; the error comes when ExecSQL binds it. The other four
    // parameters keep their values from the run above.
    params.ParamByName("rec").SetInteger("eleven");
    EXPECT_THROW(db.ExecSQL(sql, &params, 0), data::EDatabaseError);
    EXPECT_THROW(params.ParamByName("nope"), data::EDatabaseError);
    // Colons inside quoted texts are no parameters.
    EXPECT_EQ(TParameters::ParseSQL("select ':a', \"b:c\" where x=:x and y=:X").Count(), 1);
}

// A numeric parameter's text binds only as the decimal number it plainly is, within its type's range; any
// other text raises, as the client's conversion does, rather than store NULL, an infinity or a
// hexadecimal's value.
TEST_F(SqliteDatabase, ANumericParameterBindsOnlyAPlainDecimalNumber) {
    const std::string sql =
        "insert into G_Trade_GoodsList(RecID, TradeID, SellCount) values(:rec, :trade, :count)";
    // Each value is tried once as a currency and once as an integer, and the expected text is
    // SQLite's type name followed by the value. So 2.5 is stored as real2.5 in SellCount but
    // refused for TradeID, while 9223372036854775807, the largest signed 64-bit integer, fits
    // TradeID and is refused as a currency; one more is refused by both.
    const struct {
        std::string value;
        const char* count;  // SellCount as stored, nullptr when refused
        const char* trade;  // TradeID as stored, nullptr when refused
    } cases[] = {
        {"12", "real12.0", "integer12"},
        {"-1", "real-1.0", "integer-1"},
        {"+1", "real1.0", "integer1"},
        {" 12", "real12.0", "integer12"},  // the blanks around a number are the client's padding
        {"12 ", "real12.0", "integer12"},
        {"0012", "real12.0", "integer12"},
        {"2.5", "real2.5", nullptr},
        {".5", "real0.5", nullptr},
        {"5.", "real5.0", nullptr},
        {"9223372036854775807", nullptr, "integer9223372036854775807"},
        {"-9223372036854775808", nullptr, "integer-9223372036854775808"},
        {"9223372036854775808", nullptr, nullptr},
        {"922337203685477", "real922337203685477.0", "integer922337203685477"},
        {"nan", nullptr, nullptr},
        {"inf", nullptr, nullptr},
        {"-inf", nullptr, nullptr},
        {"0x10", nullptr, nullptr},
        {"1e3", nullptr, nullptr},
        {"1e30", nullptr, nullptr},
        {"1000000000000000000000000000000", nullptr, nullptr},
        {std::string(400, '9'), nullptr, nullptr},
        {"1.2.3", nullptr, nullptr},
        {".", nullptr, nullptr},
        {"-", nullptr, nullptr},
        {"+-1", nullptr, nullptr},
        {"1 2", nullptr, nullptr},
        {"1,5", nullptr, nullptr},
    };
    // Raised before each use, so the first row is 101, clear of the fixture's rows 1 and 2. Every
    // attempt, refused ones included, takes a new number, so the select below finds only its own
    // row.
    int rec = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        for (const bool currency : {true, false}) {
            TParameters params = TParameters::ParseSQL(sql);
            params.ParamByName("rec").SetInteger(++rec);
            // The parameter not under test gets a plain 1, so a refusal can only come from the
            // other one.
            params.ParamByName("trade").SetInteger(currency ? std::string("1") : c.value);
            params.ParamByName("count").SetCurrency(currency ? c.value : std::string("1"));
            const char* stored = currency ? c.count : c.trade;
            if (!stored) {
                EXPECT_THROW(db.ExecSQL(sql, &params, 0), data::EDatabaseError) << currency;
                continue;
            }
            db.ExecSQL(sql, &params, 0);
            // typeof shows the storage class, which AsString would hide: a real 3.0 reads back as
            // 3, just like an integer.
            Query(
                "select typeof(SellCount) || SellCount as count, typeof(TradeID) || TradeID as trade from "
                "G_Trade_GoodsList where RecID=" +
                    std::to_string(rec),
                [&](TDataSet& ds) {
                    EXPECT_EQ(ds.FieldByName(currency ? "count" : "trade").AsString(), stored);
                });
        }
    }
}

// The first value a fresh connection to the file reads: the journal mode is the file's own.
std::string ValueOfFile(const std::string& file, const std::string& sql) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    std::string value;
    // The callback runs once per row and overwrites the value, so it suits queries that give a
    // single row. A null column becomes an empty text.
    sqlite3_exec(
        raw, sql.c_str(),
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            // Anything but zero would make sqlite3_exec stop with an error.
            return 0;
        },
        &value, nullptr);
    sqlite3_close(raw);
    return value;
}

// Every statement of a plug-in is a commit of its own: one sync of the write-ahead journal, and durable when
// it returns.
TEST(SqliteDatabaseStandalone, ANewFileAndAnOldOneRunTheWriteAheadJournalWithFullSync) {
    support::TempDir dir;
    const std::string old = dir.Path() + "/old.db";
    ASSERT_EQ(ValueOfFile(old, "PRAGMA journal_mode=DELETE"), "delete");
    for (const std::string& file : {dir.Path() + "/new.db", old}) {
        SCOPED_TRACE(file);
        {
            // The inner block destroys the database object before the file is read again, so the
            // checks after it see what stayed in the file.
            host::TSqliteDatabase db(file);
            db.CreateSchema();
            // The sync level belongs to a connection and is not kept in the file, so it has to be
            // asked of this object; the journal mode can be read later from outside.
            THandle h = db.OpenQuery("PRAGMA synchronous", 0, 0);
            EXPECT_EQ(db.GetDataSet(h)->Fields(0).AsInteger(), 2);  // FULL
            db.CloseQuery(h);
            db.ExecSQL("insert into G_Cfg_Sys(CfgKey, CfgValue) values('k', 'v')", nullptr, 0);
        }
        EXPECT_EQ(ValueOfFile(file, "PRAGMA journal_mode"), "wal");
        EXPECT_EQ(ValueOfFile(file, "select count(*) from G_Cfg_Sys"), "1");
    }
}

TEST(SqliteDatabaseStandalone, ParsedRecordedAndAnswered) {
    host::THostCommandRecorder recorder;
    recorder.SetReply("WMSStockInCancel", "单据不存在");
    EXPECT_EQ(recorder.Record("Fun(WMSStockInCancel,12,S[_DH_]1)"), "单据不存在");
    // A command with no scripted reply is answered with 1, and is recorded all the same.
    EXPECT_EQ(recorder.Record("Fun(Other,1)"), "1");
    ASSERT_EQ(recorder.Commands().size(), 2u);
    EXPECT_EQ(recorder.Commands()[0].Name, "WMSStockInCancel");
    // The arguments are what follows the name, split at the commas; the bracketed marker inside
    // the second one is kept as it came.
    EXPECT_EQ(recorder.Commands()[0].Args, (std::vector<std::string>{"12", "S[_DH_]1"}));
}

}  // namespace
