#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/text/text.h"

// The bytes the process holds from operator new, and the most it held since the last reset: a walk that keeps
// a record of what it read shows as a peak that grows with the text.
namespace {
std::atomic<size_t> liveBytes{0}, peakBytes{0};
}  // namespace

void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const size_t live = liveBytes += malloc_usable_size(p);
    for (size_t peak = peakBytes; live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

// "中" in code page 936 and in UTF-8; an emoji that code page 936 lacks, in UTF-8 and in GB18030.
const std::string kZhongAnsi = "\xD6\xD0";
const std::string kZhongUtf8 = "\xE4\xB8\xAD";
const std::string kEmojiUtf8 = "\xF0\x9F\x98\x80";

TEST(Text, ConvertsBothWaysAndKeepsCharactersOutsideTheCodePage) {
    EXPECT_EQ(text::ToUtf8(kZhongAnsi + "ab"), kZhongUtf8 + "ab");
    EXPECT_EQ(text::FromUtf8(kZhongUtf8 + "ab"), kZhongAnsi + "ab");
    // A literal in the sources is a system text.
    EXPECT_EQ(std::string("中"), kZhongAnsi);

    std::string emoji = text::FromUtf8(kEmojiUtf8);
    EXPECT_EQ(emoji.size(), 4u);
    EXPECT_EQ(text::ToUtf8(emoji), kEmojiUtf8);
}

// Every character a system text can hold (each two- and four-byte sequence on a line of its own) comes back
// from its UTF-8 through the system text: UTF-8 written from system texts may be turned into a system text
// and back without changing a byte. (Some private-use characters of UTF-8 have no system text; no system
// text gives them either.)
TEST(Text, Utf8OfSystemTextsComesBackThroughTheSystemText) {
    std::string all;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F) all += {static_cast<char>(lead), static_cast<char>(trail), '\n'};
        for (int second = 0x30; second <= 0x39; ++second)
            for (int third = 0x81; third <= 0xFE; ++third)
                for (int fourth = 0x30; fourth <= 0x39; ++fourth)
                    all += {static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third),
                            static_cast<char>(fourth), '\n'};
    }
    const std::string utf8 = text::ToUtf8(all);
    EXPECT_FALSE(utf8 == all) << "nothing converted";
    EXPECT_TRUE(text::ToUtf8(text::FromUtf8(utf8)) == utf8);  // not EXPECT_EQ: the texts are megabytes long
}

TEST(Text, InvalidAndCutSequencesNeverDropTheNextByte) {
    struct Case {
        std::string utf8, replaced, kept;
    } cases[] = {
        {"a\xFF"
         "b",
         "a?b",
         "a\xFF"
         "b"},
        {"\xE4\xB8", "??", "\xE4\xB8"},  // cut at the end
        {"\xE4\xB8"
         "x",
         "??x",
         "\xE4\xB8"
         "x"},
        {"\xC0\xAF", "??", "\xC0\xAF"},  // overlong
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::FromUtf8(c.utf8), c.replaced) << c.utf8;
        EXPECT_EQ(text::FromUtf8(c.utf8, text::Invalid::Keep), c.kept) << c.utf8;
    }
    // A lead byte cut at the end of a system text.
    EXPECT_EQ(text::ToUtf8("ab\xD6"), "ab?");
    EXPECT_EQ(text::ToUtf8("\xD6 a"), "? a");  // a space is no trail byte
}

TEST(Text, ValidUtf8) {
    EXPECT_TRUE(text::IsValidUtf8(kZhongUtf8 + kEmojiUtf8 + "x"));
    EXPECT_FALSE(text::IsValidUtf8("\xE4\xB8"));
    EXPECT_FALSE(text::IsValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(text::IsValidUtf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(text::IsValidUtf8(kZhongAnsi));
}

TEST(Text, CutsAndSearchesNeverSplitACharacter) {
    std::string s = "ab" + kZhongAnsi + text::FromUtf8(kEmojiUtf8) + "c";
    EXPECT_EQ(text::CutBytes(s, 3), "ab");
    EXPECT_EQ(text::CutBytes(s, 4), "ab" + kZhongAnsi);
    EXPECT_EQ(text::CutBytes(s, 7), "ab" + kZhongAnsi);
    EXPECT_EQ(text::CutBytes(s, 8), s.substr(0, 8));
    EXPECT_EQ(text::CutBytes(s, 100), s);

    // "岷" is B1 5B in code page 936: its trail byte is "[".
    const std::string min = "\xE1\xBA";  // trail byte 0xBA is not ASCII
    const std::string withBracket = "\xB1\x5B";
    EXPECT_EQ(text::FindText(withBracket + "[x", "["), 2u);
    EXPECT_EQ(text::FindText(withBracket, "["), std::string::npos);
    EXPECT_EQ(text::FindText(min + "ab", "ab"), 2u);
}

TEST(Text, TrimAndCase) {
    EXPECT_EQ(text::Trim(" \t\r\n a b \x01"), "a b");
    EXPECT_EQ(text::Trim(""), "");
    EXPECT_TRUE(text::SameText("WmsLinkSF", "wmslinksf"));
    EXPECT_FALSE(text::SameText("a", "ab"));
    // "徊" (BB 6C) has a lower-case letter as its trail byte; it stays as it is.
    EXPECT_EQ(text::UpperCase("ab\xBB\x6C"), "AB\xBB\x6C");
}

TEST(Text, Numbers) {
    struct Case {
        double value;
        const char* shortest;
        const char* fixed2;
    } cases[] = {
        {12.5, "12.5", "12.50"},
        {3.0, "3", "3.00"},
        {0.125, "0.125", "0.13"},
        {2.675, "2.675", "2.68"},
        {-0.005, "-0.005", "-0.01"},
        {0.1 + 0.2, "0.30000000000000004", "0.30"},
        {9.995, "9.995", "10.00"},
        {0, "0", "0.00"},
        {1e20, "1e+20", "100000000000000000000.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::FloatToStr(c.value), c.shortest);
        EXPECT_EQ(text::FormatFixed(c.value, 2), c.fixed2) << c.shortest;
    }
    EXPECT_EQ(text::FormatFixed(-0.001, 2), "0.00");
}

// Plain decimal notation at every magnitude, the point moved on the digits without the division's rounding.
TEST(Text, PlainDecimals) {
    const struct {
        double value;
        size_t shift;
        const char* plain;
    } cases[] = {
        {5e-06, 0, "0.000005"},
        {1e20, 0, "100000000000000000000"},
        {-1.5, 0, "-1.5"},
        {-0.0, 0, "0"},
        {0.1 + 0.2, 0, "0.30000000000000004"},
        {1500, 3, "1.5"},
        {2000, 3, "2"},
        {123456, 3, "123.456"},
        {8.2, 3, "0.0082"},
        {0.005, 3, "0.000005"},
        {-0.0004, 3, "-0.0000004"},
        {1e20, 3, "100000000000000000"},
        {0, 3, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::PlainDecimal(c.value, c.shift), c.plain) << c.plain;
    // The widest doubles read back as written.
    for (const double value : {DBL_MAX, -DBL_MAX, DBL_TRUE_MIN, 1e-300}) {
        const std::string plain = text::PlainDecimal(value);
        EXPECT_EQ(plain.find('e'), std::string::npos) << plain;
        EXPECT_EQ(text::ReadDecimal(plain, -DBL_MAX, DBL_MAX), value) << plain;
    }
    EXPECT_EQ(text::PlainDecimal(DBL_MAX).size(), 309u);
    EXPECT_EQ(text::PlainDecimal(HUGE_VAL), "INF");
}

TEST(Text, DateTimes) {
    text::TDateTime dt = 0;
    ASSERT_TRUE(text::TryParseDateTime("2026-12-14 08:05:09", dt));
    EXPECT_EQ(text::FormatDateTime("yyyy-mm-dd hh:nn:ss", dt), "2026-12-14 08:05:09");
    EXPECT_EQ(text::FormatDateTime("yyyymmdd", dt), "20261214");
    ASSERT_TRUE(text::TryParseDateTime("2026-12-14T08:05:09.250", dt));
    EXPECT_EQ(text::FormatDateTime("hh:nn:ss:zzz", dt), "08:05:09:250");
    ASSERT_TRUE(text::TryParseDateTime("1900-01-01", dt));
    EXPECT_EQ(dt, 2.0);
    for (const char* bad : {"", "2026-13-01", "2026-02-30", "14.12.2026", "2026-12-14 25:00", "2026-12-14x"})
        EXPECT_FALSE(text::TryParseDateTime(bad, dt)) << bad;
}

// What ReplaceAll must give: the first occurrence replaced, again and again, each search from the start.
std::string ReplacedFromTheStart(std::string text, const std::string& search,
                                 const std::string& replacement) {
    for (size_t pos = text::FindText(text, search); pos != std::string::npos;
         pos = text::FindText(text, search))
        text.replace(pos, search.size(), replacement);
    return text;
}

TEST(Text, ReplacesUntilNoOccurrenceIsLeft) {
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
        EXPECT_EQ(text::ReplaceAll(c.text, c.search, c.replacement), c.expected);
    }
}

// Every short text of bytes that start, continue and end double-byte and four-byte characters, line breaks
// and letters, against the replacement from the start each time.
TEST(Text, GivesWhatReplacingFromTheStartEachTimeGives) {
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
                ASSERT_EQ(text::ReplaceAll(t, search, replacement),
                          ReplacedFromTheStart(t, search, replacement))
                    << testing::PrintToString(t) << " " << testing::PrintToString(search) << " -> "
                    << testing::PrintToString(replacement);
        }
}

// Searching from the start after every replacement took minutes here.
TEST(Text, ReadsALargeTextOnce) {
    std::string text, expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "<line>第" + text::IntToStr(i) + "行 " + std::string(40, 'x') + "</line>";
        text += line + "\r\n";
        expected += line;
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(text::ReplaceAll(text, "\r\n", ""), expected);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A chain of occurrences, each found only once the one inside it is gone, that steps back over more wide
// characters than the walk keeps a record of, behind a long run of them without a byte that can only start a
// character.
TEST(Text, StepsBackAsFarAsAChainOfReplacementsGoes) {
    std::string run;
    for (int i = 0; i < 700; ++i) run += i % 3 ? "中" : "\x81\x30\x81\x30";
    struct Case {
        std::string search, replacement;
        size_t split;  // the occurrence is cut here, and the pieces nested
    } cases[] = {
        {"中文", "", 2},
        {"中文", "x", 2},
        {"丂@丂", "", 3},
        {"a中b", "", 1},
        {"<a中>", "", 2},
        {"\r\n", "", 1},
        {"中\x81\x30\x81\x30", "丂", 2},
        {"中文", "\x81", 2},
    };
    for (const Case& c : cases)
        for (int depth : {1, 70, 300}) {
            std::string text = run;
            for (int i = 0; i < depth; ++i) text += c.search.substr(0, c.split);
            for (int i = 0; i < depth; ++i) text += c.search.substr(c.split);
            text += run;
            SCOPED_TRACE(text::ToUtf8(c.search) + " at depth " + std::to_string(depth));
            EXPECT_EQ(text::ReplaceAll(text, c.search, c.replacement),
                      ReplacedFromTheStart(text, c.search, c.replacement));
        }
}

// The walk keeps no record that grows with the wide characters it reads: it needs little more than the text
// and its result.
TEST(Text, NeedsNoMoreMemoryThanTheText) {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "中文字\r\n";
    const size_t before = liveBytes;
    peakBytes = before;
    const std::string result = text::ReplaceAll(text, "\r\n", "");
    EXPECT_EQ(result.size(), text.size() / 8 * 6);
    EXPECT_LT(peakBytes - before, 2 * text.size() + 65536);
}

TEST(Text, AcceptsOnlyDigitsWithAnOptionalMinus) {
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"12", true},   {"-3", true},  {"0", true},   {"", false},         {"-", false},
        {"1.5", false}, {" 1", false}, {"1 ", false}, {"1 or 1=1", false}, {"1e3", false},
    };
    for (const Case& c : cases) EXPECT_EQ(text::IsDecimalNumber(c.text), c.expected) << c.text;
}

}  // namespace
