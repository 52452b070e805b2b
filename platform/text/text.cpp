#include "platform/text/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

namespace text {
namespace {

constexpr const char* kSystemCodePage = "GB18030";

class Converter {
public:
    enum class Source { Utf8, System };

    Converter(const char* to, const char* from, Source source) : cd_(iconv_open(to, from)), source_(source) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // ASCII is the same bytes on both sides, so runs of it are copied and only the other runs go through
    // iconv. A byte below 0x80 at a character boundary is a one-byte character in both encodings.
    std::string Run(std::string_view in, Invalid invalid) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);
        std::string out;
        out.reserve(in.size() + in.size() / 2 + 8);
        size_t pos = 0;
        while (pos < in.size()) {
            size_t start = pos;
            while (pos < in.size() && static_cast<unsigned char>(in[pos]) < 0x80) ++pos;
            out.append(in.data() + start, pos - start);
            start = pos;
            while (pos < in.size() && static_cast<unsigned char>(in[pos]) >= 0x80)
                pos += source_ == Source::Utf8 ? 1 : CharLength(in, pos);
            if (pos > start) Convert(in.substr(start, pos - start), invalid, out);
        }
        return out;
    }

private:
    void Convert(std::string_view in, Invalid invalid, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[4096];
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, dst - buf);
            if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
            // EILSEQ or EINVAL: step over one byte, write its stand-in and go on with the next.
            out.push_back(invalid == Invalid::Keep ? *src : '?');
            ++src;
            --srcLeft;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, dst - buf);
    }

    iconv_t cd_;
    Source source_;
};

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

// One converter per direction, shared under a lock. (A thread_local one would pin a plug-in in memory:
// the loader cannot unload a library that has thread-local objects with destructors.)
std::string ToUtf8(std::string_view ansi, Invalid invalid) {
    if (IsAscii(ansi)) return std::string(ansi);
    static std::mutex lock;
    static Converter conv("UTF-8", kSystemCodePage, Converter::Source::System);
    std::lock_guard<std::mutex> guard(lock);
    return conv.Run(ansi, invalid);
}

std::string FromUtf8(std::string_view utf8, Invalid invalid) {
    if (IsAscii(utf8)) return std::string(utf8);
    static std::mutex lock;
    static Converter conv(kSystemCodePage, "UTF-8", Converter::Source::Utf8);
    std::lock_guard<std::mutex> guard(lock);
    return conv.Run(utf8, invalid);
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned min;
        unsigned cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char t = s[i + k];
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

std::size_t CharLength(std::string_view s, std::size_t pos) {
    auto at = [&](size_t i) -> unsigned { return static_cast<unsigned char>(s[i]); };
    if (pos >= s.size()) return 0;
    unsigned lead = at(pos);
    if (lead < 0x81 || lead > 0xFE || pos + 1 >= s.size()) return 1;
    unsigned second = at(pos + 1);
    if (second >= 0x30 && second <= 0x39) {
        if (pos + 3 < s.size() && at(pos + 2) >= 0x81 && at(pos + 2) <= 0xFE && at(pos + 3) >= 0x30 &&
            at(pos + 3) <= 0x39)
            return 4;
        return 1;
    }
    if (second >= 0x40 && second <= 0xFE && second != 0x7F) return 2;
    return 1;
}

std::string CutBytes(std::string_view s, std::size_t n) {
    size_t pos = 0;
    while (pos < s.size()) {
        size_t len = CharLength(s, pos);
        if (pos + len > n) break;
        pos += len;
    }
    return std::string(s.substr(0, pos));
}

std::size_t FindText(std::string_view hay, std::string_view needle, std::size_t from) {
    if (needle.empty()) return from <= hay.size() ? from : std::string_view::npos;
    size_t pos = 0;
    while (pos < from && pos < hay.size()) pos += CharLength(hay, pos);
    while (pos + needle.size() <= hay.size()) {
        if (hay.compare(pos, needle.size(), needle) == 0) return pos;
        pos += CharLength(hay, pos);
    }
    return std::string_view::npos;
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Case changes touch single-byte characters only, never the bytes of a double-byte one.
std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (size_t i = 0; i < r.size();) {
        size_t len = CharLength(r, i);
        if (len == 1) r[i] = Lower(r[i]);
        i += len;
    }
    return r;
}

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (size_t i = 0; i < r.size();) {
        size_t len = CharLength(r, i);
        if (len == 1) r[i] = Upper(r[i]);
        i += len;
    }
    return r;
}

std::string IntToStr(long long value) { return std::to_string(value); }

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // The shortest text that reads back to the same value; plain digits as a person reads an amount, an
    // exponent only for very large or very small values.
    double magnitude = std::fabs(value);
    if (value == 0 || (magnitude >= 1e-5 && magnitude < 1e15)) return PlainDecimal(value);
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string PlainDecimal(double value, std::size_t shift) {
    if (!std::isfinite(value)) return FloatToStr(value);
    // The shortest fixed text of a double has at most 309 digits before the point or 324 after it.
    char buf[400];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    const std::string digits(buf, written.ptr);
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    if (whole.size() <= shift) whole.insert(0, shift - whole.size() + 1, '0');
    fraction.insert(0, whole, whole.size() - shift, shift);
    whole.resize(whole.size() - shift);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string result = fraction.empty() ? whole : whole + "." + fraction;
    if (value < 0 && result != "0") result.insert(0, "-");
    return result;
}

std::string FormatFixed(double value, int decimals) {
    // Work on the decimal digits of the shortest text, so 0.125 rounds to 0.13 as a reader expects.
    std::string digits = FloatToStr(std::fabs(value));
    if (digits.find_first_not_of("0123456789.") != std::string::npos) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        return buf;
    }
    size_t dot = digits.find('.');
    std::string intPart = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : digits.substr(dot + 1);
    bool roundUp = frac.size() > static_cast<size_t>(decimals) && frac[decimals] >= '5';
    frac.resize(decimals, '0');
    std::string all = intPart + frac;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[i] == '9') all[i--] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[i];
    }
    std::string result = all.substr(0, all.size() - decimals);
    if (decimals > 0) result += "." + all.substr(all.size() - decimals);
    bool zero = all.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero) result.insert(result.begin(), '-');
    return result;
}

namespace {
constexpr double kSecondsPerDay = 86400.0;
// 1899-12-30 to 1970-01-01 in days.
constexpr double kUnixEpochDays = 25569.0;

long long DaysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int>(yoe + era * 400);
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}
}  // namespace

TDateTime Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    time_t secs = static_cast<time_t>(ms / 1000);
    struct tm local {};
    localtime_r(&secs, &local);
    double days = static_cast<double>(DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    double dayFraction =
        (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + (ms % 1000) / 1000.0) / kSecondsPerDay;
    return days + kUnixEpochDays + dayFraction;
}

bool TryParseDateTime(std::string_view iso, TDateTime& out) {
    std::string s(Trim(iso));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, consumed = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &consumed) != 3 || consumed != 10) return false;
    double fraction = 0;
    std::string rest = s.substr(10);
    if (!rest.empty()) {
        if (rest[0] != ' ' && rest[0] != 'T') return false;
        int n = 0;
        int fields = std::sscanf(rest.c_str() + 1, "%2d:%2d%n:%2d%n", &h, &mi, &n, &sec, &n);
        if (fields < 2) return false;
        std::string tail = rest.substr(1 + n);
        if (!tail.empty()) {
            if (fields < 3 || tail[0] != '.' || tail.size() < 2 ||
                tail.find_first_not_of("0123456789", 1) != std::string::npos)
                return false;
            fraction = ReadDecimal("0" + tail, 0, 1).value_or(0);
        }
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59) return false;
    int cy;
    unsigned cm, cd;
    long long days = DaysFromCivil(y, mo, d);
    CivilFromDays(days, cy, cm, cd);
    if (cy != y || static_cast<int>(cm) != mo || static_cast<int>(cd) != d) return false;
    out = static_cast<double>(days) + kUnixEpochDays +
          (h * 3600.0 + mi * 60.0 + sec + fraction) / kSecondsPerDay;
    return true;
}

std::string FormatDateTime(std::string_view format, TDateTime value) {
    double wholeDays = std::floor(value);
    long long ms = std::llround((value - wholeDays) * kSecondsPerDay * 1000.0);
    long long days = static_cast<long long>(wholeDays) - static_cast<long long>(kUnixEpochDays);
    if (ms >= 86400000) {
        ms -= 86400000;
        ++days;
    }
    int y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    int hh = static_cast<int>(ms / 3600000), nn = static_cast<int>(ms / 60000 % 60),
        ss = static_cast<int>(ms / 1000 % 60), zzz = static_cast<int>(ms % 1000);
    std::string out;
    char buf[16];
    bool afterHour = false;
    for (size_t i = 0; i < format.size();) {
        auto starts = [&](std::string_view t) { return SameText(format.substr(i, t.size()), t); };
        if (starts("yyyy")) {
            std::snprintf(buf, sizeof buf, "%04d", y);
            i += 4;
        } else if (starts("yy")) {
            std::snprintf(buf, sizeof buf, "%02d", y % 100);
            i += 2;
        } else if (starts("mm")) {
            std::snprintf(buf, sizeof buf, "%02d", afterHour ? nn : static_cast<int>(m));
            afterHour = false;
            i += 2;
        } else if (starts("dd")) {
            std::snprintf(buf, sizeof buf, "%02u", d);
            i += 2;
        } else if (starts("hh")) {
            std::snprintf(buf, sizeof buf, "%02d", hh);
            afterHour = true;
            i += 2;
        } else if (starts("nn")) {
            std::snprintf(buf, sizeof buf, "%02d", nn);
            afterHour = false;
            i += 2;
        } else if (starts("ss")) {
            std::snprintf(buf, sizeof buf, "%02d", ss);
            i += 2;
        } else if (starts("zzz")) {
            std::snprintf(buf, sizeof buf, "%03d", zzz);
            i += 3;
        } else {
            buf[0] = format[i];
            buf[1] = '\0';
            ++i;
        }
        out += buf;
    }
    return out;
}

namespace {

// A byte that never continues a character: where it stands a character starts, whatever comes before.
bool StartsACharacter(unsigned char c) {
    return c < 0x30 || (c >= 0x3A && c <= 0x3F) || c == 0x7F || c == 0xFF;
}

// Replaces in place: text[0, done) is done and holds no occurrence, text[next, end) is still to read, and a
// replacement goes into the gap between them, in front of what is left. After it the last characters of the
// done part are read again: the next occurrence may start up to search.size() - 1 bytes before the replaced
// place, and a character's length is read from up to four bytes, some of which may have changed.
class TReplacer {
public:
    TReplacer(std::string& text, const std::string& search, const std::string& replacement)
        : text_(text),
          search_(search),
          replacement_(replacement),
          searchAgain_(replacement.find(search) == std::string::npos) {
        stop_[static_cast<unsigned char>(search[0])] = true;
        for (int b = 0x81; b <= 0xFF; ++b) stop_[b] = true;
    }

    void Run() {
        while (next_ < text_.size()) {
            CopyPlain();
            if (next_ == text_.size()) break;
            if (text_.compare(next_, search_.size(), search_) != 0) {
                CopyCharacter();
                continue;
            }
            next_ += search_.size();
            MakeRoom(replacement_.size());
            if (!searchAgain_) {
                replacement_.copy(&text_[done_], replacement_.size());
                done_ += replacement_.size();
                continue;
            }
            const size_t at = done_;
            next_ -= replacement_.size();
            replacement_.copy(&text_[next_], replacement_.size());
            StepBack(at);
        }
        text_.resize(done_);
    }

private:
    void Copy(size_t n) {
        if (done_ != next_) std::memmove(&text_[done_], &text_[next_], n);
        done_ += n;
        next_ += n;
    }

    // Up to what may start the search text or a character of more than one byte.
    void CopyPlain() {
        size_t plain = next_;
        while (plain < text_.size() && !stop_[static_cast<unsigned char>(text_[plain])]) ++plain;
        Copy(plain - next_);
    }

    void CopyCharacter() {
        const size_t length = CharLength(std::string_view(text_).substr(next_), 0);
        if (length > 1 && searchAgain_) {
            if (wide_.size() == 2 * kept_) {
                known_ = wide_[kept_ - 1].second;
                wide_.erase(wide_.begin(), wide_.begin() + kept_);
            }
            wide_.emplace_back(done_, done_ + length);
        }
        Copy(length);
    }

    void StepBackTo(size_t start) {
        next_ -= done_ - start;
        std::memmove(&text_[next_], &text_[start], done_ - start);
        done_ = start;
    }

    // The gap grows by at least the text's length at a time, so growing costs a few copies of the text.
    void MakeRoom(size_t n) {
        if (next_ - done_ >= n) return;
        const size_t grow = std::max(n, text_.size());
        text_.insert(next_, grow, '\0');
        next_ += grow;
    }

    // Back over the done part's last characters, to read again what the replacement at `at` may have made.
    void StepBack(size_t at) {
        while (done_ > 0) {
            if (done_ == known_) {
                // Back to the last byte far enough before the replaced place that starts a character, and
                // a longer record from there on: a chain of replacements each starting before the last
                // one goes this way again only after twice as many wide characters.
                size_t start = std::min(done_ - 1, at + 1 >= search_.size() ? at + 1 - search_.size() : 0);
                while (start > 0 && !StartsACharacter(static_cast<unsigned char>(text_[start]))) --start;
                StepBackTo(start);
                known_ = start;
                wide_.clear();
                kept_ *= 2;
                return;
            }
            const bool isWide = !wide_.empty() && wide_.back().second == done_;
            const size_t start = isWide ? wide_.back().first : done_ - 1;
            if (start + 3 < at && done_ + search_.size() <= at + 1) return;
            StepBackTo(start);
            if (isWide) wide_.pop_back();
        }
    }

    std::string& text_;
    const std::string& search_;
    const std::string& replacement_;
    const bool searchAgain_;
    size_t done_ = 0, next_ = 0;
    // The last characters of more than one byte of the done part, as [start, end), for stepping back over
    // them: every other character of [known, done) is one byte. Only the latest are kept, so the record stays
    // small however many there are; a step back past `known` goes to a byte that starts a character.
    std::vector<std::pair<size_t, size_t>> wide_;
    size_t known_ = 0, kept_ = 64;
    // What the plain copy stops at: a possible start of the search text, a possible start of a double-byte
    // or four-byte character.
    bool stop_[256] = {};
};

}  // namespace

std::string ReplaceAll(std::string text, const std::string& search, const std::string& replacement) {
    if (search.empty()) return text;
    TReplacer(text, search, replacement).Run();
    return text;
}

namespace {

// The length of a leading sign the range allows (0 or 1); npos for a sign it does not allow.
size_t SignLength(std::string_view text, bool signAllowed) {
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return 0;
    return signAllowed ? 1 : std::string_view::npos;
}

bool AllDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::optional<double> ReadDecimal(std::string_view text, double least, double most) {
    const size_t sign = SignLength(text, least < 0);
    if (sign == std::string_view::npos) return std::nullopt;
    const std::string_view number = text.substr(sign);
    const size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (!AllDigits(whole) || !AllDigits(fraction)) return std::nullopt;
    // from_chars keeps to the "C" rules whatever locale the windows library set, and rounds a digit string of
    // any length correctly; a value past the double's range is out of every column's as well.
    double value = 0;
    const char* first = number.data();
    const char* last = number.data() + number.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (error != std::errc() || end != last) return std::nullopt;
    if (sign && text[0] == '-') value = -value;
    if (!std::isfinite(value) || value < least || value > most) return std::nullopt;
    return value;
}

std::optional<long long> ReadWhole(std::string_view text, long long least, long long most) {
    const size_t sign = SignLength(text, least < 0);
    if (sign == std::string_view::npos) return std::nullopt;
    const std::string_view digits = text.substr(sign);
    if (digits.empty() || !AllDigits(digits)) return std::nullopt;
    // The minus goes with the digits, so the least long long reads too; from_chars takes no "+".
    const std::string_view number = text[0] == '-' ? text : digits;
    long long value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    if (value < least || value > most) return std::nullopt;
    return value;
}

bool IsDecimalNumber(std::string_view text) {
    size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start >= text.size()) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace text
