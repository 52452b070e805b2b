#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "core/debuglog.h"
#include "core/wmsapi.h"
#include "tests/core/core_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/open_files.h"

namespace {

// Every form of each secret, as the plug-ins set them.
std::vector<std::string> FormsOf(std::initializer_list<const char*> secrets) {
    std::vector<std::string> forms;
    for (const char* secret : secrets) {
        const std::vector<std::string> some = core::SecretForms(secret);
        forms.insert(forms.end(), some.begin(), some.end());
    }
    return forms;
}

class DebugLog : public CoreFixture {
protected:
    // The line written of these parts, as the log holds it after its stamp.
    std::string Written(std::initializer_list<std::string_view> parts) {
        const size_t before = Log().size();
        core::WriteDebugLog(parts);
        const std::string line = Log().substr(before);
        return line.substr(std::min(line.size(), std::string("hh:nn:ss:zzz:").size()));
    }
};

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
    core::SetLogSecrets(core::TLogSecrets::Settings, FormsOf({"密码7", "@x9"}));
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
        {"the bytes of a secret starting inside a system text's character: masked with it",
         {"丂x9 中"},
         "****** 中"},
        {"no secret", {"http://host/wms"}, "http://host/wms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Written({c.parts[0], c.parts[1], c.parts[2]}), c.written + "\r\n");
    }
    // A new list replaces the last: the address without a user part masks nothing more.
    core::SetLogSecrets(core::TLogSecrets::Address, core::UserPartForms("http://host/wms"));
    core::WriteDebugLog("P@ss w 密码7");
    EXPECT_TRUE(Log().ends_with(":P@ss w ******\r\n")) << Log();
    core::SetLogSecrets(core::TLogSecrets::Settings, {});
}

// A secret holding a character XML escapes stands in a request or reply escaped: as a named entity, as a
// decimal or hexadecimal character reference (any case, any leading zeros), with each such character
// written its own way, and percent-encoded as a form body carries a request document. Each is masked; text
// that only looks like one is left alone.
TEST_F(DebugLog, DebugLogMasksASecretInTheFormsAnXmlDocumentHoldsItIn) {
    core::SetLogSecrets(core::TLogSecrets::Settings, FormsOf({"Pw&9xK密", "&amp;1"}));
    // The password q<'z>" of the address.
    core::SetLogSecrets(core::TLogSecrets::Address,
                        core::UserPartForms("http://shop:q%3C%27z%3E%22@host/wms"));
    const struct {
        const char* what;
        std::string part, written;
    } cases[] = {
        {"as a named entity", "<p>Pw&amp;9xK密</p>", "<p>******</p>"},
        {"in UTF-8", text::ToUtf8("<p>Pw&amp;9xK密</p>"), "<p>******</p>"},
        {"as decimal and hexadecimal references",
         "Pw&#38;9xK密 Pw&#x26;9xK密 Pw&#X26;9xK密 Pw&#x0000000026;9xK密", "****** ****** ****** ******"},
        {"as itself", "Pw&9xK密", "******"},
        {"every character escaped", "q&lt;&apos;z&gt;&quot;", "******"},
        {"each character its own way", "q&#60;&#x27;z>&quot; q<'z&#62;\"", "****** ******"},
        {"in an attribute", "<a v=\"q&lt;'z&gt;&quot;\"/>", "<a v=\"******\"/>"},
        {"percent-encoded as a form body carries a document",
         "x=Pw%26amp%3B9xK%C3%DC&y=Pw%26amp%3B9xK%E5%AF%86", "x=******&y=******"},
        {"a secret holding an entity's letters, escaped and as itself", "&amp;amp;1 &amp;1", "****** ******"},
        {"a reference without its semicolon", "Pw&amp9xK密", "Pw&amp9xK密"},
        {"a reference to another character", "Pw&#39;9xK密 Pw&lt;9xK密", "Pw&#39;9xK密 Pw&lt;9xK密"},
        {"a reference cut by the end of the line", "Pw&#3", "Pw&#3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Written({"<<", c.part, ">>"}), "<<" + c.written + ">>\r\n");
    }
    core::SetLogSecrets(core::TLogSecrets::Address, {});
    core::SetLogSecrets(core::TLogSecrets::Settings, {});
}

// Every secret is looked for in the part as it was given, its encoding judged once, and masked wherever its
// bytes stand, with the characters of that reading it touches: what one secret's mask did never shows
// another, nor cuts a character. The password 北2026 (whose code-page bytes B1 B1 end the UTF-8 of 山, and
// make one UTF-8 character with the code-page bytes F0 A9 of 皓) beside the address's password 密钥, and
// secrets that meet.
TEST_F(DebugLog, NoSecretIsShownAndNoCharacterCutWhateverAnotherSecretsMaskDid) {
    core::SetLogSecrets(core::TLogSecrets::Settings, FormsOf({"北2026", "abc1", "x丂", "k3y-7f1c9e"}));
    core::SetLogSecrets(core::TLogSecrets::Address, FormsOf({"密钥", "c1de"}));
    const struct {
        const char* what;
        std::string part, written;
    } cases[] = {
        {"a reply in UTF-8: the code-page bytes ending a character, masked with it, and the other secret",
         text::ToUtf8("<name>山2026</name><key>中密钥</key>"),
         text::ToUtf8("<name>******</name><key>中******</key>")},
        {"a code-page line that is well-formed UTF-8: the secret starting inside one of its characters",
         "<name>皓北2026</name>", "<name>******</name>"},
        {"a code-page line whose rest is UTF-8 once the first secret is masked: the other's UTF-8 bytes, "
         "starting inside one of its characters, masked with it",
         "北2026\xE4\xB8\xAD\xE5\xAF\x86\xE9\x92\xA5</k>", "******\xE4\xB8******</k>"},
        {"a code-page line: a secret's UTF-8 bytes ending inside a character, masked with it",
         "中x\xE4\xB8\x82@ 密钥", "中****** ******"},
        {"a reply in UTF-8 but for a stray last byte, read as code-page text: each secret after an odd "
         "number of "
         "Chinese characters starts inside a character, masked with it",
         text::ToUtf8("<msg>签名错k3y-7f1c9e</msg><name>张k3y-7f1c9e</name>") + "\xE4",
         "<msg>\xE7\xAD\xBE\xE5\x90\x8D\xE9\x94******</msg><name>\xE5\xBC******</name>\xE4"},
        {"two secrets that overlap: one mask for both", "<abc1de>", "<******>"},
        {"two secrets side by side", "abc1密钥", "************"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Written({"<<", c.part, ">>"}), "<<" + c.written + ">>\r\n");
    }
    core::SetLogSecrets(core::TLogSecrets::Address, {});
    core::SetLogSecrets(core::TLogSecrets::Settings, {});
}

// Lines of UTF-8 and code-page characters at random, a stray byte, references and the secrets' forms among
// them, read as a system text (each ends in a byte neither encoding starts a character with) or, every other
// round, well-formed UTF-8 (a piece that is not goes after the first bytes of a UTF-8 character it
// completes, or is left out): whatever the guess at their characters pairs, no form of a secret is written.
TEST_F(DebugLog, NoSecretsBytesAreWrittenWhereAPartsCharactersAreAGuess) {
    const std::vector<std::string> secrets = FormsOf({"k3y-7f1c9e", "密钥&9", "北2026"});
    core::SetLogSecrets(core::TLogSecrets::Settings, secrets);
    const std::vector<std::string> pieces = {text::ToUtf8("签"),
                                             text::ToUtf8("张"),
                                             text::ToUtf8("北"),
                                             "签",
                                             "张",
                                             "北",
                                             "\xE4",
                                             "a",
                                             "2",
                                             "<m>",
                                             "&amp;",
                                             "&#x26;",
                                             " "};
    // The first bytes of a three-byte and of a four-byte UTF-8 character (皓 in the code page).
    const std::string leads[] = {"\xE5", "皓"};
    std::mt19937 random(52);
    for (int round = 0; round < 300; ++round) {
        const bool utf8 = round % 2 == 1;
        std::string line;
        for (int i = 0; i < 30; ++i) {
            std::string piece =
                random() % 4 == 0 ? secrets[random() % secrets.size()] : pieces[random() % pieces.size()];
            if (utf8 && !text::IsValidUtf8(piece)) piece = leads[random() % 2] + piece;
            if (!utf8 || text::IsValidUtf8(piece)) line += piece;
        }
        if (!utf8) line += "\xFF";
        ASSERT_EQ(text::IsValidUtf8(line), utf8) << ::testing::PrintToString(line);
        const std::string written = Written({line});
        for (const std::string& form : secrets)
            if (written.find(form) != std::string::npos) {
                ADD_FAILURE() << "round " << round << ": " << ::testing::PrintToString(form) << " written in "
                              << ::testing::PrintToString(written);
                break;
            }
    }
    core::SetLogSecrets(core::TLogSecrets::Settings, {});
}

// A line to write, and the secrets set while it is written.
struct TMasking {
    std::vector<std::string> secrets;
    std::string line;
};

// The processor time this thread spends writing the line, the least of a few writes (the time it waits for
// a processor does not count); the log is emptied after each.
double LeastCost(const TMasking& masking, const std::string& log) {
    core::SetLogSecrets(core::TLogSecrets::Settings, masking.secrets);
    const auto now = [] {
        struct timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    double least = 1e9;
    for (int round = 0; round < 7; ++round) {
        const double start = now();
        core::WriteDebugLog(masking.line);
        least = std::min(least, now() - start);
        std::filesystem::remove(log);
    }
    core::SetLogSecrets(core::TLogSecrets::Settings, {});
    return least;
}

// How many times the base's cost the costly write costs, the least of up to three tries, stopping at one
// within the aim: a machine busy with other work may slow one side of a try, not the same side of every try.
double CostRatio(const TMasking& costly, const TMasking& base, const std::string& log, double aim) {
    double least = 1e9;
    for (int attempt = 0; attempt < 3 && least >= aim; ++attempt)
        least = std::min(least, LeastCost(costly, log) / LeastCost(base, log));
    return least;
}

// Masking a line costs in proportion to its length, whatever a secret starts with: a line four times as long
// costs about four times as much, where a search run again to the line's end for every candidate would cost
// sixteen. Each first character XML escapes, on a line full of it or of references to another character,
// a plain secret, and two secrets whose masks stand all over the line. A long secret holding such a character
// costs what its plain twin costs on a text its first characters repeat all over: its plain stretches are
// compared whole.
TEST_F(DebugLog, MaskingCostsInProportionToTheLineWhateverTheSecretStartsWith) {
    const std::string log =
        dir.Path() + "/WMSLog/SFLog/" + text::FormatDateTime("yyyy-mm-dd", text::Now()) + ".Log";
    const struct {
        const char* what;
        std::vector<std::string> secrets;
        std::string unit;
    } cases[] = {
        {"'<' among elements", {"<Pw0rd"}, "<item>1</item>"},
        {"'>' among elements", {">Pw0rd"}, "<item>1</item>"},
        {"'\"' among references", {"\"Pw0rd"}, "<i>&amp;</i>"},
        {"\"'\" among references", {"'Pw0rd"}, "<i>&amp;</i>"},
        {"'&' among references", {"&Pw0rd"}, "<i>&amp;</i>"},
        {"a plain secret", {"Pw0rd"}, "<i>Pw0r</i>"},
        {"two secrets at once, each all over the line", {"1", "<item>"}, "<item>1</item>"},
    };
    constexpr int kUnits = 10000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string line, longer;
        for (int i = 0; i < kUnits; ++i) line += c.unit;
        for (int i = 0; i < 4; ++i) longer += line;
        const double ratio = CostRatio({c.secrets, longer}, {c.secrets, line}, log, 8);
        EXPECT_LT(ratio, 8) << "four times the line costs " << ratio << " times as much";
    }
    const std::string text(100000, 'a'), head(999, 'a');
    const double ratio = CostRatio({{head + "&"}, text}, {{head + "b"}, text}, log, 3);
    EXPECT_LT(ratio, 3) << "the secret holding '&' costs " << ratio << " times its plain twin";
}

// A line the disk cut short (no file may grow more than 20 bytes past the log's end: the write takes what
// fits, then fails) stays as it was cut, and once there is room again the next line starts on a line of its
// own, whether the file was kept open for the operation or opened for each line; where the user took the
// file away to make room, the new file starts with the line, and where the user cut the file back to the end
// of its last whole line, the line follows it: no empty line before it.
TEST_F(DebugLog, ALineCutByAFullDiskLeavesTheNextOnALineOfItsOwn) {
    const std::string log =
        dir.Path() + "/WMSLog/SFLog/" + text::FormatDateTime("yyyy-mm-dd", text::Now()) + ".Log";
    const std::string stamp = "\\d\\d:\\d\\d:\\d\\d:\\d{3}:";
    enum class EUser { LeftIt, TookItAway, CutItBack };
    const struct {
        const char* what;
        EUser user;
        std::string written;
    } cases[] = {
        {"the file left as cut", EUser::LeftIt,
         stamp + "before\r\n" + stamp + "cut ccc\r\n" + stamp + "after\r\n"},
        {"the file taken away", EUser::TookItAway, stamp + "after\r\n"},
        {"the file cut back to its last whole line", EUser::CutItBack,
         stamp + "before\r\n" + stamp + "after\r\n"},
    };
    for (const auto& c : cases)
        for (const bool kept : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (kept ? ", kept open" : ", opened for each line"));
            std::filesystem::remove(log);
            std::optional<core::TDebugLogScope> operation;
            if (kept) operation.emplace();
            core::WriteDebugLog("before");
            const size_t whole = Log().size();
            {
                support::TFileSizeLimit full(whole + 20);
                core::WriteDebugLog("cut " + std::string(100, 'c'));
            }
            if (c.user == EUser::TookItAway) std::filesystem::remove(log);
            if (c.user == EUser::CutItBack) std::filesystem::resize_file(log, whole);
            core::WriteDebugLog("after");
            EXPECT_TRUE(std::regex_match(Log(), std::regex(c.written))) << Log();
        }
}

// A full disk may stop a line anywhere: before its first byte, in its stamp, in its text, before its CR LF
// or between the two, for a short line and one far beyond any buffer. What went out is the line's start as it
// was, and the next line stands on a line of its own right after it; where nothing went out, no empty line.
TEST_F(DebugLog, ALineCutAnywhereByAFullDiskIsFollowedByWholeLines) {
    const std::string stampLength = "hh:nn:ss:zzz:";
    const std::regex after("\\d\\d:\\d\\d:\\d\\d:\\d{3}:after\r\n");
    for (const size_t size : {100, 300000})
        for (const bool kept : {false, true}) {
            const size_t line = stampLength.size() + size + 2;
            for (const size_t cut :
                 {size_t{0}, size_t{5}, stampLength.size() + size / 2, line - 2, line - 1}) {
                SCOPED_TRACE(std::to_string(size) + " bytes, cut after " + std::to_string(cut) +
                             (kept ? ", kept open" : ", opened for each line"));
                std::filesystem::remove_all(dir.Path() + "/WMSLog");
                std::optional<core::TDebugLogScope> operation;
                if (kept) operation.emplace();
                const std::string text(size, 'c');
                {
                    support::TFileSizeLimit full(cut);
                    core::WriteDebugLog(text);
                }
                const std::string written = Log();
                ASSERT_EQ(written.size(), cut);
                EXPECT_EQ(written.substr(std::min(cut, stampLength.size())),
                          (text + "\r\n").substr(0, cut - std::min(cut, stampLength.size())));
                core::WriteDebugLog("after");
                // Nothing went out, or the cut line ends here.
                const std::string next = Log().substr(cut), join = cut > 0 ? "\r\n" : "";
                EXPECT_TRUE(next.starts_with(join) && std::regex_match(next.substr(join.size()), after))
                    << next;
            }
        }
}

// Sixteen runs of a plug-in writing the day's log at once, with lines of every size from one byte to far
// beyond any buffer: every line of the file is one run's line whole, its stamp, text and CR LF together.
TEST_F(DebugLog, LinesOfRunsWritingOneLogAtOnceStayWhole) {
    constexpr int kRuns = 16, kRounds = 3;
    const size_t sizes[] = {1, 100, 4095, 4096, 4097, 8191, 8192, 8193, 65535, 65536, 65537, 300000};
    std::vector<pid_t> runs;
    for (int run = 0; run < kRuns; ++run) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int round = 0; round < kRounds; ++round)
                for (const size_t size : sizes)
                    core::WriteDebugLog(
                        {"run ", std::to_string(run), " ", std::string(size, static_cast<char>('a' + run))});
            _exit(0);
        }
        runs.push_back(pid);
    }
    for (const pid_t pid : runs) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Every file of the folder: the runs may have crossed midnight.
    std::string log;
    for (const auto& file : std::filesystem::directory_iterator(dir.Path() + "/WMSLog/SFLog"))
        log += support::ReadFile(file.path().string());
    std::map<std::pair<int, size_t>, int> seen;
    // The stamp and the run's number; its letters are counted apart (a regular expression over 300,000 of
    // them would recurse that deep).
    const std::regex head("\\d\\d:\\d\\d:\\d\\d:\\d{3}:run (\\d+) ");
    size_t broken = 0;
    for (size_t from = 0; from < log.size();) {
        const size_t end = log.find("\r\n", from);
        ASSERT_NE(end, std::string::npos) << "the file ends inside a line";
        const std::string_view line(log.data() + from, end - from);
        from = end + 2;
        const size_t number = line.find("run "), letters = line.find(' ', number + 4) + 1;
        std::match_results<std::string_view::const_iterator> m;
        if (number == std::string_view::npos || letters == 0 ||
            !std::regex_match(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(letters), m, head)) {
            ++broken;
            continue;
        }
        const int run = std::stoi(m[1]);
        const std::string_view text = line.substr(letters);
        if (text.empty() || text.find_first_not_of(static_cast<char>('a' + run)) != std::string_view::npos) {
            ++broken;
            continue;
        }
        ++seen[{run, text.size()}];
    }
    EXPECT_EQ(broken, 0u) << "lines run into each other";
    for (int run = 0; run < kRuns; ++run)
        for (const size_t size : sizes)
            EXPECT_EQ((seen[{run, size}]), kRounds) << "run " << run << ", " << size;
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
