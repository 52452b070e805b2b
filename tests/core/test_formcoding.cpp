/*
 * Checks form encoding and decoding of byte strings through tables of input and expected text,
 * then the length limit on encoded output. Encoding keeps ASCII letters and digits, turns a blank
 * into "+" and writes the other tested bytes as "%" with two uppercase hex digits. TUrlEncoding
 * carries the two settings the tests vary: how long the encoded text may grow and which white
 * space becomes "+". UrlEncode returns its result, while AppendUrlEncoded extends the caller's
 * string. The tests share no state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "core/formcoding.h"

namespace {

TEST(FormCoding, EncodeDecodeAndHex) {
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
    for (const auto& c : encodes) EXPECT_EQ(core::UrlEncode(c.plain, c.encoding), c.encoded) << c.encoded;

    struct Decode {
        std::string encoded, plain;
    } decodes[] = {
        {"a+b", "a b"},     {"%2D", "-"},   {"%41%4a", "AJ"}, {"%00x", "x"},
        {"%zzx", "x"},      {"%4", "\x04"}, {"ab%", "ab"},    {"%E4%B8%AD", "\xE4\xB8\xAD"},
        {"100%25", "100%"},
    };
    // Malformed escapes do not throw: "%zzx" loses the escape and keeps "x", "%4" takes its single
    // digit as byte 4, and a lone "%" at the end disappears. "%00x" gives just "x", so a decoded
    // zero byte is dropped.
    for (const auto& c : decodes) EXPECT_EQ(core::UrlDecode(c.encoded), c.plain) << c.encoded;

    EXPECT_EQ(core::HexToInt("1F"), 31);
    EXPECT_EQ(core::HexToInt("1f"), 31);
    EXPECT_EQ(core::HexToInt("z1"), 1);
    EXPECT_EQ(core::HexToInt(""), 0);
    std::string ch = "b";
    core::HexCharValue(ch);
    EXPECT_EQ(ch, "11");
    ch = "g";
    core::HexCharValue(ch);
    EXPECT_EQ(ch, "g");
    EXPECT_EQ(core::HexDigit(10), 'A');
}

TEST(FormCoding, EncodedTextIsLimitedTo99999Characters) {
    EXPECT_EQ(core::UrlEncode(std::string(99999, 'a')).size(), 99999u);
    EXPECT_THROW(core::UrlEncode(std::string(100000, 'a')), std::exception);
    // A hyphen grows to three characters, so 33333 of them give exactly 99999, which still passes;
    // the extra "a" on the next line makes 100000 and is refused.
    EXPECT_EQ(core::UrlEncode(std::string(33333, '-')).size(), 99999u);
    EXPECT_THROW(core::UrlEncode(std::string(33333, '-') + "a"), std::exception);
    try {
        core::UrlEncode(std::string(100000, ' '));
        ADD_FAILURE() << "no exception";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "UrlEncode: 编码后的文本超过 99999 个字符");
    }
}

// Appended behind what the body holds: the limit is the encoded text's own, and a refused text leaves the
// body as it was.
TEST(FormCoding, AppendedEncodingKeepsTheBodyBeforeIt) {
    std::string body = "xml=";
    EXPECT_THROW(core::AppendUrlEncoded(body, std::string(100000, 'a')), std::length_error);
    EXPECT_EQ(body, "xml=");
    core::AppendUrlEncoded(body, std::string(99998, 'a') + " ");
    // Four bytes of "xml=" plus 99998 letters and one "+" make 100003, beyond 99999, yet the call
    // succeeds because the prefix is not counted.
    EXPECT_EQ(body.size(), 4u + 99999u);
    EXPECT_EQ(body.substr(0, 6), "xml=aa");
    EXPECT_EQ(body.substr(body.size() - 2), "a+");
    core::AppendUrlEncoded(body, "-", {.Blanks = core::TBlanks::SpaceOnly});
    EXPECT_EQ(body.substr(body.size() - 5), "a+%2D");
}

TEST(FormCoding, EncodedTextUpToTheGivenLimit) {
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
        // The limit is inclusive and counts encoded characters: "a-" needs 1 + 3 = 4, so a limit
        // of 4 accepts it and 3 refuses it.
        if (c.encodedSize)
            EXPECT_EQ(core::UrlEncode(c.plain, c.encoding).size(), *c.encodedSize);
        else
            EXPECT_THROW(core::UrlEncode(c.plain, c.encoding), std::length_error);
    }
}

}  // namespace
