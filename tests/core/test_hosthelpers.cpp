#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/hosthelpers.h"
#include "host/sqlitedatabase.h"
#include "platform/text/text.h"
#include "tests/support/plugin_host.h"

namespace {

// The client's accessor over a real database, able to fail where a test wants it to.
class TFaultyDatabase final : public HostDatabase {
public:
    explicit TFaultyDatabase(host::TSqliteDatabase& db) : db_(db) {}

    bool failOpen = false;     // OpenQuery raises
    bool failDataSet = false;  // OpenQuery gives a handle, GetDataSet raises
    int opened = 0;
    int closed = 0;

    void Reserved1() override {}
    void Reserved2() override {}
    THandle OpenQuery(const std::string& sql, std::int32_t a, std::int32_t b) override {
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
        if (failDataSet) throw data::EDatabaseError("result set lost");
        return db_.GetDataSet(handle);
    }
    void CloseQuery(THandle handle) override {
        ++closed;
        db_.CloseQuery(handle);
    }

private:
    host::TSqliteDatabase& db_;
};

class HostHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        core::SetPluginWords({"WmsLinkHT.ini", "WMSLog/HTLog/"});
        forms::SetApplication(&app_);
        core::CreateHostLink();
        core::HostLink()->Database = &faulty_;
        core::HostLink()->Session = &session_;
        db_.CreateSchema();
    }
    void TearDown() override {
        core::FreeHostLink();
        forms::SetApplication(nullptr);
    }

    std::string Log() const {
        return support::ReadFile(dir_.Path() + "/WMSLog/HTLog/" +
                                 text::FormatDateTime("yyyy-mm-dd", text::Now()) + ".Log");
    }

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
    EXPECT_EQ(faulty_.closed, 2);
    EXPECT_EQ(db_.OpenHandles(), 0);
    EXPECT_EQ(Log(), "");
}

TEST_F(HostHelpers, QueryRecordCountOfABlankStatementTouchesNoDatabase) {
    EXPECT_EQ(core::QueryRecordCount(" \t\r\n "), 0);
    EXPECT_EQ(core::QueryRecordCount(""), 0);
    EXPECT_EQ(faulty_.opened, 0);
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
        faulty_.closed = 0;
        std::remove(
            (dir_.Path() + "/WMSLog/HTLog/" + text::FormatDateTime("yyyy-mm-dd", text::Now()) + ".Log")
                .c_str());

        EXPECT_EQ(core::QueryRecordCount("select * from G_Cfg_Sys"), 0);

        std::string log = Log();
        const std::string expected = std::string("数据库操作异常：") + c.message + "\r\n";
        ASSERT_GE(log.size(), expected.size());
        EXPECT_EQ(log.substr(log.size() - expected.size()), expected);
        EXPECT_EQ(log.find("\r\n"), log.size() - 2) << "one line";
        EXPECT_EQ(log.find("SQL="), std::string::npos);
        EXPECT_EQ(faulty_.closed, c.closed);
        EXPECT_EQ(db_.OpenHandles(), 0);
    }
}

// What ReplaceAll must give: the first occurrence replaced, again and again, each search from the start.
std::string ReplacedFromTheStart(std::string text, const std::string& search,
                                 const std::string& replacement) {
    for (size_t pos = text::FindText(text, search); pos != std::string::npos;
         pos = text::FindText(text, search))
        text.replace(pos, search.size(), replacement);
    return text;
}

TEST(ReplaceAll, ReplacesUntilNoOccurrenceIsLeft) {
    struct Case {
        std::string text, search, replacement, expected;
    } cases[] = {
        {"\r\r\n\n", "\r\n", "", ""},  // the removal makes a new pair, which goes too
        {"<a>\r\n1\n2\r</a>\r\n", "\r\n", "", "<a>1\n2\r</a>"},
        {"a,,b,", ",", "[_DH_]", "a[_DH_][_DH_]b[_DH_]"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
        {"abcabc", "abc", "", ""},
        {"xaabb", "ab", "", "x"},
        // The next occurrence starts well before the removed one.
        {"<ab><ab></ab></ab>", "<ab></ab>", "", ""},
        {"abb", "ab", "a", "a"},    // the replacement and the text after it form the next occurrence
        {"aaaa", "aa", "b", "bb"},  // overlapping: the leftmost goes first
        // 丂 is 0x81 0x40: its trail byte is "@", which must not be taken for the searched "@".
        {"丂@丂", "@", "#", "丂#丂"},
        {"丂丂", "@", "#", "丂丂"},
        // 乼 is 0x81 0x74 ("t"): a search for "tx" must not start inside it.
        {"乼x tx", "tx", "y", "乼x y"},
        // The removal joins four bytes into one character, and the "0" inside it is no longer one to remove.
        {"\x81\x30\x30\x81\x30", "0", "", "\x81\x30\x81\x30"},
        // A replacement holding the search text: each occurrence of the given text is replaced once.
        {"a,b,", ",", ",,", "a,,b,,"},
        {"aa", "a", "[a]", "[a][a]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.text) + " / " + text::ToUtf8(c.search));
        EXPECT_EQ(core::ReplaceAll(c.text, c.search, c.replacement), c.expected);
    }
}

// Every short text of bytes that start, continue and end double-byte and four-byte characters, line breaks
// and letters, against the replacement from the start each time.
TEST(ReplaceAll, GivesWhatReplacingFromTheStartEachTimeGives) {
    const std::string bytes = "\x81\x30\x40\r\na";
    const std::vector<std::string> searches = {"\r\n", "@", "0", "\x81", "@\r", "0\x81", "\r\n@", "a\r\n"};
    const std::vector<std::string> replacements = {
        "", "\r", "@", "\x81", "xyz", "\x81\x30\x81", "\x81\x30\x81\x30"};
    std::vector<std::string> texts = {""};
    for (size_t length = 1, from = 0; length <= 6; ++length) {
        const size_t to = texts.size();
        for (size_t i = from; i < to; ++i)
            for (char b : bytes) texts.push_back(texts[i] + b);
        from = to;
    }
    for (const std::string& search : searches)
        for (const std::string& replacement : replacements) {
            // A replacement no shorter than the search text that shares a byte with it may go on for ever.
            const bool ends =
                replacement.size() < search.size() || replacement.find_first_of(search) == std::string::npos;
            if (!ends || replacement.find(search) != std::string::npos) continue;
            for (const std::string& t : texts)
                ASSERT_EQ(core::ReplaceAll(t, search, replacement),
                          ReplacedFromTheStart(t, search, replacement))
                    << testing::PrintToString(t) << " " << testing::PrintToString(search) << " -> "
                    << testing::PrintToString(replacement);
        }
}

// Searching from the start after every replacement took minutes here.
TEST(ReplaceAll, ReadsALargeTextOnce) {
    std::string text, expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "<line>第" + text::IntToStr(i) + "行 " + std::string(40, 'x') + "</line>";
        text += line + "\r\n";
        expected += line;
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(core::ReplaceAll(text, "\r\n", ""), expected);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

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

TEST(IsDecimalNumber, AcceptsOnlyDigitsWithAnOptionalMinus) {
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"12", true},   {"-3", true},  {"0", true},   {"", false},         {"-", false},
        {"1.5", false}, {" 1", false}, {"1 ", false}, {"1 or 1=1", false}, {"1e3", false},
    };
    for (const Case& c : cases) EXPECT_EQ(core::IsDecimalNumber(c.text), c.expected) << c.text;
}

TEST_F(HostHelpers, HostCommandEscapesOnlyTheSessionText) {
    session_.SessionText = "店(1),管理员";
    EXPECT_EQ(core::HostCommandText("WMSStockOutCancel", "1024"),
              "Fun(WMSStockOutCancel,1024,店[_ZKH_]1[_YKH_][_DH_]管理员)");

    db_.HostCommands().SetReply("WMSTradeOutCancel", "单据已审核");
    EXPECT_EQ(core::CallHostCommand("WMSTradeOutCancel", "7"), "单据已审核");
    EXPECT_EQ(core::CallHostCommand("WMSStockInCancel", "8"), "1");
    const auto& commands = db_.HostCommands().Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].Text, "Fun(WMSTradeOutCancel,7,店[_ZKH_]1[_YKH_][_DH_]管理员)");
    EXPECT_EQ(commands[1].Name, "WMSStockInCancel");
    EXPECT_EQ(commands[1].Args, (std::vector<std::string>{"8", "店[_ZKH_]1[_YKH_][_DH_]管理员"}));
}

}  // namespace
