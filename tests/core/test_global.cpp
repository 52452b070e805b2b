/*
 * Exercises the URL coding helpers on plain strings, then the daily debug log and the
 * configuration queries against a temporary SQLite database. CoreFixture gives its tests an
 * attached library, a recording application and a database reachable through HostLink(). Query
 * failures are observed in three places: the empty result, the line added to the log and the count
 * of open handles. The last test attaches the library itself, without the fixture, to see what a
 * query does when no database has been set.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include "core/debuglog.h"
#include "core/formcoding.h"
#include "core/hostlink.h"
#include "core/query.h"
#include "tests/support/plugin_host.h"

namespace {

TEST(UrlCoding, EncodeDecodeAndHex) {
    constexpr core::TUrlEncoding kSpaceOnly{.MaxEncoded = core::kNoLimit, .Blanks = core::TBlanks::SpaceOnly};
    struct Case {
        std::string plain, encoded;
        core::TUrlEncoding encoding = {};
    } encodes[] = {
        {"", ""},
        {"aZ09", "aZ09"},
        {"a b", "a+b"},
        {"-_.*~", "%2D%5F%2E%2A%7E"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},
        {"\r\n\t\v\f", "+++++"},
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
        // Only the blank is "+": white space is encoded as any other byte.
        {"a b\tc", "a+b%09c", kSpaceOnly},
        {"x\r\ny\n", "x%0D%0Ay%0A", kSpaceOnly},
        {"\v\f", "%0B%0C", kSpaceOnly},
        {"aZ09-\xE4\xB8\xAD", "aZ09%2D%E4%B8%AD", kSpaceOnly},
        {std::string("\0\xFF", 2), "%00%FF", kSpaceOnly},
        {"\t \n", "+++", {.MaxEncoded = core::kNoLimit}},
    };
    // With kSpaceOnly, "a b\tc" becomes "a+b%09c", whereas the default setting would turn the tab
    // into "+" as well. The encoded text is printed on failure because it is readable even when
    // the plain side holds control bytes.
    for (const auto& c : encodes) EXPECT_EQ(core::UrlEncode(c.plain, c.encoding), c.encoded) << c.encoded;

    struct Decode {
        std::string encoded, plain;
    } decodes[] = {
        {"a+b", "a b"},     {"%2D", "-"},   {"%41%4a", "AJ"}, {"%00x", "x"},
        {"%zzx", "x"},      {"%4", "\x04"}, {"ab%", "ab"},    {"%E4%B8%AD", "\xE4\xB8\xAD"},
        {"100%25", "100%"},
    };
    for (const auto& c : decodes) EXPECT_EQ(core::UrlDecode(c.encoded), c.plain) << c.encoded;

    EXPECT_EQ(core::HexToInt("1F"), 31);
    EXPECT_EQ(core::HexToInt("1f"), 31);
    // A character that is no hex digit counts as zero instead of stopping the conversion: "z1"
    // gives 0 * 16 + 1 = 1.
    EXPECT_EQ(core::HexToInt("z1"), 1);
    EXPECT_EQ(core::HexToInt(""), 0);
    std::string ch = "b";
    // The string is changed in place to the digit's decimal text, so "b" becomes the two
    // characters "11"; "g" is no hex digit and stays as it is.
    core::HexCharValue(ch);
    EXPECT_EQ(ch, "11");
    ch = "g";
    core::HexCharValue(ch);
    EXPECT_EQ(ch, "g");
    EXPECT_EQ(core::HexDigit(10), 'A');
}

TEST(UrlCoding, EncodedTextIsLimitedTo99999Characters) {
    EXPECT_EQ(core::UrlEncode(std::string(99999, 'a')).size(), 99999u);
    EXPECT_THROW(core::UrlEncode(std::string(100000, 'a')), std::exception);
    EXPECT_EQ(core::UrlEncode(std::string(33333, '-')).size(), 99999u);
    EXPECT_THROW(core::UrlEncode(std::string(33333, '-') + "a"), std::exception);
    try {
        // A blank encodes to one "+", so 100000 blanks exceed the limit by one. The message is
        // compared in full and contains the number, so changing the default limit means changing
        // both.
        core::UrlEncode(std::string(100000, ' '));
        ADD_FAILURE() << "no exception";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "UrlEncode: 编码后的文本超过 99999 个字符");
    }
}

TEST(UrlCoding, EncodedTextUpToTheGivenLimit) {
    struct Case {
        const char* name;
        std::string plain;
        core::TUrlEncoding encoding;
        std::optional<size_t> encodedSize;  // none: refused
    } cases[] = {
        {"no limit", std::string(100000, 'a'), {.MaxEncoded = core::kNoLimit}, 100000},
        {"no limit, codes", std::string(40000, '-'), {.MaxEncoded = core::kNoLimit}, 120000},
        {"no limit, blank alone",
         std::string(40000, '\t'),
         {.MaxEncoded = core::kNoLimit, .Blanks = core::TBlanks::SpaceOnly},
         120000},
        {"a code at the limit", "a-", {.MaxEncoded = 4}, 4},
        {"a code past the limit", "a-", {.MaxEncoded = 3}, std::nullopt},
        {"nothing to encode", "", {.MaxEncoded = 0}, 0},
        {"one byte past a zero limit", "a", {.MaxEncoded = 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional stands for a refusal, which keeps it apart from an accepted empty text
        // of size 0.
        if (c.encodedSize)
            EXPECT_EQ(core::UrlEncode(c.plain, c.encoding).size(), *c.encodedSize);
        else
            EXPECT_THROW(core::UrlEncode(c.plain, c.encoding), std::length_error);
    }
}

// A plug-in's copy of the framework with its log folder and a client database.
class CoreFixture : public ::testing::Test {
protected:
    // The schema must exist before a test inserts rows, and the library is attached before
    // HostLink() is used. HostLink() receives only the address of db, which the fixture owns.
    CoreFixture() : app(dir.Path() + "/Zembrin"), db(dir.Path() + "/shop.db") {
        db.CreateSchema();
        core::LibraryAttach({"WmsLinkSF.ini", "WMSLog/SFLog/"});
        forms::SetApplication(&app);
        core::HostLink()->Database = &db;
    }
    // Detaching happens in the destructor body, while db, app and the folder still exist, because
    // members are destroyed only afterwards.
    ~CoreFixture() override { core::LibraryDetach(); }

    std::string Log() const {
        return support::ReadFile(dir.Path() + "/WMSLog/SFLog/" +
                                 text::FormatDateTime("yyyy-mm-dd", text::Now()) + ".Log");
    }

    // Must stay the first member: app and db build their paths from dir.Path(), and members are
    // initialised in declaration order. In the reverse order of destruction the database goes
    // before its folder.
    support::TempDir dir;
    forms::TRecordingApplication app;
    host::TSqliteDatabase db;
};

TEST_F(CoreFixture, DebugLogAppendsTimedLinesToTheDaysFile) {
    core::WriteDebugLog("第一行");
    core::WriteDebugLog("second");
    std::string log = Log();
    // regex_match has to cover the whole file, so a missing, extra or reordered line fails. The
    // first line is matched by its raw bytes, two for each of the three characters, which pins the
    // encoding on disk; UTF-8 would take three for each.
    EXPECT_TRUE(std::regex_match(log, std::regex("\\d\\d:\\d\\d:\\d\\d:\\d{3}:\xB5\xDA\xD2\xBB\xD0\xD0\r\n"
                                                 "\\d\\d:\\d\\d:\\d\\d:\\d{3}:second\r\n")))
        << log;
}

TEST_F(CoreFixture, UnwritableLogFolderChangesNothing) {
    // A file where the log folder should be: no folder can be made, whoever runs the test.
    support::WriteFile(dir.Path() + "/WMSLog", "in the way");
    // Logging is best effort: a line that cannot be written is dropped without an exception, so
    // callers need no guard around it.
    EXPECT_NO_THROW(core::WriteDebugLog("lost"));
    EXPECT_EQ(support::ReadFile(dir.Path() + "/WMSLog"), "in the way");
}

TEST_F(CoreFixture, QueryScalar) {
    db.Execute("insert into G_Cfg_Sys values('K', 'v1')");
    // The result is taken from the column named "value", hence the alias; a query that finds no
    // row gives an empty string, just like the failures below.
    EXPECT_EQ(core::QueryScalar("select CfgValue as value from G_Cfg_Sys where CfgKey='K'"), "v1");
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
    // The leading colon is the one that ends the time stamp, so the message must start right after
    // it. The line break directly behind the SQL shows that nothing follows the statement.
    EXPECT_NE(Log().find(":数据库操作异常：no such table: nowhere SQL=select x as value from nowhere\r\n"),
              std::string::npos)
        << Log();
    EXPECT_EQ(db.OpenHandles(), 0);
}

TEST_F(CoreFixture, GetCfgValueQuotesTheKey) {
    db.Execute("insert into G_Cfg_Sys values('WMSSFURL', 'http://a'), ('it''s', 'quoted')");
    EXPECT_EQ(core::GetCfgValue("WMSSFURL"), "http://a");
    // Keys are compared with regard to case, so the lower-case spelling finds no row and gives an
    // empty string.
    EXPECT_EQ(core::GetCfgValue("wmssfurl"), "");
    // The apostrophe has to be doubled inside the SQL literal; unescaped, it would end the literal
    // after "it" and the statement would fail.
    EXPECT_EQ(core::GetCfgValue("it's"), "quoted");
    EXPECT_EQ(db.OpenHandles(), 0);
}

TEST(CoreBeforeInit, DatabaseAccessRaisesAClearError) {
    core::LibraryAttach({"WmsLinkSF.ini", "WMSLog/SFLog/"});
    // An unset database raises std::logic_error, unlike a failing statement, which is logged and
    // returns an empty string. Callers can thus tell missing setup from a missing value.
    EXPECT_THROW(core::GetCfgValue("WMSSFURL"), std::logic_error);
    core::LibraryDetach();
}

}  // namespace
