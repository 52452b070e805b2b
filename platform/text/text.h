#pragma once
// The system's texts are byte strings in the Chinese code page, held in its GB18030 form (byte for byte code
// page 936 wherever 936 has the character). These helpers convert them to and from UTF-8 and work on them
// byte-wise without cutting a character apart.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// What a conversion does with a byte sequence that is not valid in the source encoding.
enum class Invalid { Replace, Keep };

// System texts to UTF-8 and back. Never throws; an invalid or cut sequence becomes "?" (or passes through
// unchanged with Invalid::Keep) and the conversion goes on with the next byte.
std::string ToUtf8(std::string_view ansi, Invalid invalid = Invalid::Replace);
std::string FromUtf8(std::string_view utf8, Invalid invalid = Invalid::Replace);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// Length in bytes (1, 2 or 4) of the system-text character that starts at pos; 1 for a byte that starts none.
std::size_t CharLength(std::string_view ansi, std::size_t pos);

// The first n bytes, shortened so that no character is split.
std::string CutBytes(std::string_view ansi, std::size_t n);

// Byte-wise search that only matches at character boundaries.
std::size_t FindText(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// Leading and trailing blanks and control characters (bytes up to 0x20) removed.
std::string Trim(std::string_view s);

// Equality ignoring the letter case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);
std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);

// Replaces the first occurrence until none is left, so an occurrence that a replacement forms with the text
// around it goes as well ("\r\r\n\n" without "\r\n" is ""). One pass: the cost grows with the text and what
// the replacements put in, not with their number. A match never starts inside a double-byte character; an
// empty search text matches nothing. A replacement that holds the search text would be replaced without
// end: then each occurrence in the given text is replaced once.
std::string ReplaceAll(std::string text, const std::string& search, const std::string& replacement);

// True for an optional minus sign followed by decimal digits only: a value that may be appended to a
// statement.
bool IsDecimalNumber(std::string_view text);

// The one rule for a number read from a text (a field, a reply, a statement's parameter): decimal digits
// with at most one point and a digit beside it, a leading "+" or "-" only where the range goes below zero,
// nothing else (no blank, exponent, "0x", "nan" or "inf"), and a value within [least, most]. Nothing for a
// text that breaks the rule; the caller says what was wrong with it.
std::optional<double> ReadDecimal(std::string_view text, double least, double most);
// The same rule without a point: a whole number within [least, most].
std::optional<long long> ReadWhole(std::string_view text, long long least, long long most);

// The range of the client's currency values (64 bits, four decimals): the numbers of its money and quantity
// columns.
inline constexpr double kCurrencyMost = 922337203685477.5807;

std::string IntToStr(long long value);

// Text of a double in its shortest form that reads back to the same value ("12.5", "3"), with an exponent
// for very large or very small values ("1e+20", "5e-06").
std::string FloatToStr(double value);

// A finite double in plain decimal notation, never with an exponent: the shortest digits that read back to
// the value, with the zeros their place needs ("0.000005", "100000000000000000000", "-1.5"; a zero has no
// sign). With shift, the value divided by ten to that power on those digits, so the division adds none
// ("8.2" shifted by 3 is "0.0082"). A value that is not finite as FloatToStr writes it.
std::string PlainDecimal(double value, std::size_t shift = 0);

// "0.00"-style formatting: rounds half away from zero on the value's shortest decimal text.
std::string FormatFixed(double value, int decimals);

// Date-times are days since 1899-12-30 with the time as the fraction, in local time.
using TDateTime = double;
TDateTime Now();
// Parses "YYYY-MM-DD", "YYYY-MM-DD hh:mm", "YYYY-MM-DD hh:mm:ss" (a "T" may stand for the blank, fractions of
// a second are allowed); returns false when the text is none of these.
bool TryParseDateTime(std::string_view iso, TDateTime& out);
// Formats with the letters yyyy, yy, mm, dd, hh, nn, ss, zzz (mm after hh means minutes as well).
std::string FormatDateTime(std::string_view format, TDateTime value);

}  // namespace text
