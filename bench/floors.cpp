/*
 * Hands trade orders from the client's database to several warehouse services and brings carrier
 * and waybill numbers back. The Submit functions read an order and its lines, return false before
 * posting if it is already flagged or lacks a code they need, build an XML document, post it and
 * set the order's flag only after the reply passes their check. The QueryTrades functions take a
 * list of orders, get carrier and waybill from a service or from tables, and return how many
 * updates they issued. Database texts are in the system code page while documents are UTF-8, so
 * values are converted on the way in and replies on the way back. Transport failures and texts
 * that cannot be converted leave as exceptions, not as false.
 */
#include "bench/floors.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <iconv.h>
#include <openssl/evp.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <stdexcept>
#include <vector>

#include "platform/http/http.h"

namespace floors {
namespace {

// One result set of the client's accessor, closed when it goes.
class TRows {
public:
    // The query is opened in the initialiser list because the body needs the handle to ask for its
    // data set.
    TRows(HostDatabase& db, const std::string& sql) : db_(db), handle_(db.OpenQuery(sql, 0, 0)) {
        rows_ = db.GetDataSet(handle_);
    }
    ~TRows() { db_.CloseQuery(handle_); }
    // A copy would close the same handle a second time, so a result set stays with the scope that
    // opened it.
    TRows(const TRows&) = delete;
    TRows& operator=(const TRows&) = delete;
    TDataSet& operator*() const { return *rows_; }
    TDataSet* operator->() const { return rows_; }

private:
    HostDatabase& db_;
    THandle handle_;
    // Never deleted here: the destructor gives back the handle only. Use it no longer than this
    // object lives.
    TDataSet* rows_;
};

std::string Field(const TDataSet& rows, const char* name) { return rows.FieldByName(name).AsString(); }

// The first row's field, or an empty text when there is no row, so a caller cannot tell a missing
// row from an empty value. The text is returned by value and outlives the query, which closes on
// return.
std::string Scalar(HostDatabase& db, const std::string& sql, const char* name) {
    TRows rows(db, sql);
    return rows->Eof() ? std::string() : Field(*rows, name);
}

// An SQL text literal: a quote inside is doubled, so a'b becomes 'a''b'. The surrounding quotes
// are part of the result, and callers must not add their own.
std::string Quoted(const std::string& value) {
    std::string out = "'";
    for (char c : value) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Each Submit function calls this last, after the service has accepted the order, and each refuses
// an order whose bWmsPost reads "1". Setting it earlier would keep an order whose post failed from
// being sent again.
void Flag(HostDatabase& db, int tradeId) {
    db.ExecSQL("Update G_Trade_TradeList set bWmsPost = 1 Where TradeID=" + std::to_string(tradeId), nullptr,
               0);
}

// The cast matters: where char is signed, bytes from 0x80 up are negative and would pass the
// comparison. An empty text counts as ASCII.
bool IsAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The length of the code-page character at pos: 1, 2 or 4 bytes.
size_t CharLength(std::string_view s, size_t pos) {
    const auto at = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
    // A byte that cannot lead a longer character, or a lead byte at the very end, counts as one.
    // The result is at least 1 and never reaches past the end, so a caller's loop moves on and
    // stays inside the text even when it is malformed.
    if (at(pos) < 0x81 || at(pos) > 0xFE || pos + 1 >= s.size()) return 1;
    const unsigned second = at(pos + 1);
    // A digit as second byte marks the four-byte form: 81 30 81 30 gives 4, while 81 30 41 gives 1
    // because the third and fourth bytes do not complete it.
    if (second >= 0x30 && second <= 0x39)
        return pos + 3 < s.size() && at(pos + 2) >= 0x81 && at(pos + 2) <= 0xFE && at(pos + 3) >= 0x30 &&
                       at(pos + 3) <= 0x39
                   ? 4
                   : 1;
    // The two-byte form, as in D6 D0. Its second byte may be below 0x80, which is why a scan for
    // ASCII bytes alone would cut such a character in two.
    return second >= 0x40 && second <= 0xFE && second != 0x7F ? 2 : 1;
}

// The system code page and UTF-8 through iconv, one descriptor per direction for the process. ASCII is the
// same bytes on both sides: runs of it are handed on as they are, only the runs between them are converted.
class TIconv {
public:
    // The source encoding is remembered because it decides how Pieces finds the end of a run
    // outside ASCII.
    TIconv(const char* to, const char* from)
        : cd_(iconv_open(to, from)), fromUtf8_(std::strcmp(from, "UTF-8") == 0) {}
    ~TIconv() { iconv_close(cd_); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    // The result grows in place, written once: a buffer sized for the worst case and filled with zeros first
    // would cost page faults for bytes never used.
    std::string operator()(const std::string& in) const {
        if (IsAscii(in)) return in;
        std::string out;
        // Half as much again fits the common case: 100 two-byte characters are 200 bytes in the
        // code page and 300 in UTF-8 when each takes three bytes there. Longer results still grow
        // the string.
        out.reserve(in.size() + in.size() / 2);
        Pieces(in, [&out](std::string_view piece) { out += piece; });
        return out;
    }
    // The converted text in pieces, for a reader that needs it only once (a log line, a digest): no buffer
    // of its size.
    template <class TPut>
    void Pieces(std::string_view in, TPut&& put) const {
        // Indexes are into the view; the caller keeps its bytes alive until Pieces returns.
        const auto ascii = [&in](size_t i) { return static_cast<unsigned char>(in[i]) < 0x80; };
        // Each round hands on one ASCII run and converts the run after it, either of which may be
        // empty. For "ab" followed by two wide characters and "c", the first round puts "ab" and
        // the converted pair, the second puts "c".
        for (size_t pos = 0; pos < in.size();) {
            const size_t start = pos;
            while (pos < in.size() && ascii(pos)) ++pos;
            if (pos > start) put(in.substr(start, pos - start));
            const size_t wide = pos;
            // A run of characters outside ASCII; a code-page character may end in an ASCII byte.
            while (pos < in.size() && !ascii(pos)) pos += fromUtf8_ ? 1 : CharLength(in, pos);
            // The text ended with the ASCII run, so there is nothing to convert and the outer loop
            // ends.
            if (pos == wide) continue;
            // iconv takes a pointer to non-const for its input but only reads from it, so the cast
            // does not let the caller's text change.
            char* src = const_cast<char*>(in.data() + wide);
            size_t srcLeft = pos - wide;
            // Puts the descriptor back to its initial state. It is shared by all calls of its
            // direction, and an earlier conversion may have ended in an exception halfway.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            // iconv moves src and srcLeft on itself, so each round continues where the last one
            // filled the buffer. Runs of any length pass through the same 4096 bytes.
            while (srcLeft > 0) {
                char buffer[4096];
                char* dst = buffer;
                size_t dstLeft = sizeof buffer;
                const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
                // The view points into the local buffer and is good only during this call: put
                // must copy or use up the bytes at once. It is handed on before the error test, so
                // a reader may already have taken the text before a bad character when the
                // exception comes.
                put(std::string_view(buffer, dst - buffer));
                // E2BIG only says that the output buffer is full, and the loop goes on. Any other
                // error is an invalid or cut-off character and ends the operation instead of
                // dropping text silently.
                if (rc == static_cast<size_t>(-1) && errno != E2BIG)
                    throw std::runtime_error("a text the floor cannot convert");
            }
        }
    }

private:
    // Holds conversion state that changes even in the const methods, so one converter serves one
    // thread at a time.
    iconv_t cd_;
    bool fromUtf8_;
};

// Opened on first use and shared by FromUtf8, the log and the digest. Callers that need the text
// only once take Pieces from it, the others use FromUtf8.
const TIconv& FromUtf8Converter() {
    static const TIconv convert("GB18030", "UTF-8");
    return convert;
}

// Expects system code page text. Passing text that is already UTF-8 would convert it a second time
// or throw.
std::string ToUtf8(const std::string& ansi) {
    static const TIconv convert("UTF-8", "GB18030");
    return convert(ansi);
}

std::string FromUtf8(const std::string& utf8) { return FromUtf8Converter()(utf8); }

// The lead byte gives the length and the bytes after it must have the form 10xxxxxx. E4 B8 AD
// passes as one character of three bytes, while E4 B8 alone fails. An empty text is valid.
bool IsValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const size_t length = c < 0x80             ? 1
                              : (c & 0xE0) == 0xC0 ? 2
                              : (c & 0xF0) == 0xE0 ? 3
                              : (c & 0xF8) == 0xF0 ? 4
                                                   : 0;
        // Length 0 stands for a byte that cannot start a character, such as a stray continuation
        // byte. The end is tested here, before the loop below reads the continuation bytes.
        if (length == 0 || i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Takes off blanks and every control character, as all bytes up to 0x20 count. The unsigned
// comparison keeps the bytes of wide characters, which are negative as signed chars. A text of
// blanks only becomes empty.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// The sizes are compared first because std::equal is given no end for b and would read past it.
// Case is folded byte by byte, not by character.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Days since 1899-12-30, local time, as the accessor gives a date-time, and back.
constexpr long long kUnixEpochDays = 25569;

// Day 25569 is 1970-01-01, so 25569.5 gives "1970-01-01 12:00:00". The value is local time already
// and is only split into its parts: sys_seconds serves as a plain count here, with no time zone
// applied.
std::string DateTimeText(double days) {
    // Rounded, not cut: a time of day is a binary fraction of a day and may come out just below
    // the whole second it stands for.
    const long long seconds = std::llround((days - kUnixEpochDays) * 86400.0);
    const std::chrono::sys_seconds at{std::chrono::seconds(seconds)};
    // floor goes to the earlier midnight for times before 1970 too, so the time of day left over
    // is never negative.
    const auto day = std::chrono::floor<std::chrono::days>(at);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{at - day};
    char out[64];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u %02ld:%02ld:%02lld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()));
    return out;
}

// The formatted text must fit in 64 bytes with its terminator; strftime leaves the buffer
// undefined when it does not.
std::string NowText(const char* format) {
    const auto now = std::chrono::system_clock::now();
    const time_t seconds = std::chrono::system_clock::to_time_t(now);
    struct tm local {};
    localtime_r(&seconds, &local);
    char out[64];
    std::strftime(out, sizeof out, format, &local);
    return out;
}

// A stored "YYYY-MM-DD hh:mm:ss" written again as the document holds it, the current time for anything else.
std::string StoredDateTimeText(const std::string& stored) {
    // The time of day starts at zero because a stored date may come without one: "2024-3-5"
    // becomes "2024-03-05 00:00:00".
    int y, mo, d, h = 0, mi = 0, s = 0;
    // Fewer than three numbers means there is no whole date. An empty text gives EOF, which is
    // negative and so lands here too.
    if (std::sscanf(stored.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) < 3)
        return NowText("%Y-%m-%d %H:%M:%S");
    char out[64];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return out;
}

// Blank, tab, line feed, vertical tab, form feed and carriage return, the same in every locale.
bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The bytes a decoded body does not show as they are: white space, and those outside ASCII.
struct TByteClasses {
    // Indexed by the unsigned byte value. A set entry is where PutDecoded has to stop and do
    // something other than copy.
    bool special[256];
    TByteClasses() {
        for (int c = 0; c < 256; ++c) special[c] = c >= 0x80 || IsBlank(static_cast<unsigned char>(c));
    }
};

// The log file of the day, opened once for the operation, for appending. A line's parts (a part may be the
// whole document) are written as they stand with one write, as the plug-ins write theirs, so that no other
// writer of the file puts its bytes inside it; only the sent line of a form body, which is converted as it
// is decoded, is gathered first.
class TLog {
public:
    // logFolder is joined to the name as it stands, so it must end with its separator. A folder
    // that cannot be made throws, while a file that cannot be opened only leaves fd_ at -1, and
    // the operation goes on without a log. The name is fixed here: an operation that runs past
    // midnight stays in the file it began.
    explicit TLog(const TFloor& floor) {
        std::filesystem::create_directories(floor.logFolder);
        fd_ = open((floor.logFolder + NowText("%Y-%m-%d") + ".Log").c_str(),
                   O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    }
    ~TLog() {
        if (fd_ >= 0) close(fd_);
    }
    TLog(const TLog&) = delete;
    TLog& operator=(const TLog&) = delete;

    // The parts are views and nothing is copied, so the texts behind them need to live only until
    // this returns.
    void Line(std::initializer_list<std::string_view> parts) {
        if (fd_ < 0) return;
        const std::string stamp = Stamp();
        std::vector<iovec> pieces;
        // Two more than the parts, for the stamp in front and the line end behind.
        pieces.reserve(parts.size() + 2);
        const auto piece = [&pieces](std::string_view bytes) {
            // writev takes non-const pointers but only reads from them.
            if (!bytes.empty()) pieces.push_back({const_cast<char*>(bytes.data()), bytes.size()});
        };
        piece(stamp);
        for (std::string_view part : parts) piece(part);
        piece("\r\n");
        Write(pieces);
    }
    // The time stamp that starts a gathered line.
    void Begin() {
        // Begin, any number of Put and PutDecoded calls, then End make one line. Clearing first
        // drops what an unfinished line left behind, for instance when a conversion threw between
        // Begin and End.
        line_.clear();
        if (fd_ >= 0) line_ = Stamp();
    }
    void Put(std::string_view part) {
        if (fd_ >= 0) line_.append(part);
    }
    // A UTF-8 text of a form body as the body decoded shows it, in the system code page: every white space a
    // blank. The spans between white space and characters outside ASCII are written as they are; only the
    // runs outside ASCII are converted.
    void PutDecoded(std::string_view utf8) {
        // Built once, on the first line that needs it.
        static const TByteClasses kClasses;
        const size_t size = utf8.size();
        // Start of the span not yet written. Each branch below moves it past the bytes it has
        // dealt with, so nothing is written twice or left out.
        size_t from = 0;
        // For "ab", a tab and "c" this puts "ab", then a blank, then "c", and leaves at the break
        // once the last span is out.
        for (size_t i = 0; i < size;) {
            while (i < size && !kClasses.special[static_cast<unsigned char>(utf8[i])]) ++i;
            Put(utf8.substr(from, i - from));
            if (i == size) break;
            if (static_cast<unsigned char>(utf8[i]) < 0x80) {
                Put(" ");
                from = ++i;
                continue;
            }
            // Every byte of a UTF-8 character outside ASCII is 0x80 or more, so this run holds
            // whole characters and can go to the converter by itself.
            const size_t wide = i;
            while (i < size && static_cast<unsigned char>(utf8[i]) >= 0x80) ++i;
            FromUtf8Converter().Pieces(utf8.substr(wide, i - wide),
                                       [this](std::string_view piece) { Put(piece); });
            from = i;
        }
    }
    // Writes the gathered line in one piece. line_ keeps its memory, which the next line of a
    // batch can use again.
    void End() {
        if (fd_ < 0) return;
        line_.append("\r\n");
        std::vector<iovec> pieces = {{line_.data(), line_.size()}};
        Write(pieces);
    }

private:
    // Gives a prefix such as "09:05:07:042:". The milliseconds are padded to three digits, so it
    // is 13 characters long.
    static std::string Stamp() {
        const auto now = std::chrono::system_clock::now();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
        char millis[8];
        std::snprintf(millis, sizeof millis, ":%03lld:", static_cast<long long>(ms % 1000));
        return NowText("%H:%M:%S") + millis;
    }
    // One write of the pieces; what a short write left follows in further ones.
    void Write(std::vector<iovec>& pieces) {
        // Suppose pieces of 13, 100 and 2 bytes and a write that took only 50. The inner loop
        // passes the first piece and leaves 37 in done, so the second piece then starts 37 bytes
        // further on with 63 left, and the next write begins there. The vector is used up in the
        // process.
        for (size_t first = 0; first < pieces.size();) {
            const ssize_t n = writev(fd_, pieces.data() + first, static_cast<int>(pieces.size() - first));
            // A write that fails or takes nothing gives up the rest of the line without an
            // exception, so trouble with the log does not stop an order.
            if (n <= 0) return;
            auto done = static_cast<size_t>(n);
            for (; first < pieces.size() && done >= pieces[first].iov_len; ++first)
                done -= pieces[first].iov_len;
            if (done > 0) {
                pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + done;
                pieces[first].iov_len -= done;
            }
        }
    }

    // -1 while no file is open. The methods that write test it and do nothing then.
    int fd_ = -1;
    // The line being gathered between Begin and End.
    std::string line_;
};

// A request document on pugixml: values are system texts, stored as UTF-8; an empty value is no text.
// A value XML cannot carry (a control character but tab, line feed and carriage return, U+FFFE, U+FFFF)
// refuses the operation.
pugi::xml_node Add(pugi::xml_node parent, const char* name, const std::string& ansiValue = "") {
    // Converted and checked before the element is made, so a refused value leaves the parent as it
    // was.
    const std::string utf8 = ToUtf8(ansiValue);
    for (unsigned char c : utf8)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            throw std::runtime_error("a value XML cannot carry");
    if (utf8.find("\xEF\xBF\xBE") != std::string::npos || utf8.find("\xEF\xBF\xBF") != std::string::npos)
        throw std::runtime_error("a value XML cannot carry");
    // A zero byte was refused above with the other control characters, so the C string handed to
    // pugixml carries the whole value.
    pugi::xml_node child = parent.append_child(name);
    if (!utf8.empty()) child.append_child(pugi::node_pcdata).set_value(utf8.c_str());
    return child;
}

// Leaves the element out for an empty value, where Add would write it empty. Which of the two is
// called decides what the service sees for a missing value.
void AddIfAny(pugi::xml_node parent, const char* name, const std::string& value) {
    if (!value.empty()) Add(parent, name, value);
}

// Collects in memory what pugixml writes out; it may call write many times for one document.
struct TStringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The elements without added white space, UTF-8.
std::string Elements(const pugi::xml_document& doc) {
    TStringWriter writer;
    // The raw format keeps pugixml from adding indents and line breaks, and the flag for the
    // declaration keeps it from adding one of its own.
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // A member of a local is not moved by itself on return. Without the move the whole text would
    // be copied.
    return std::move(writer.out);
}

// The document as the services take it: the declaration, CR LF, the elements, CR LF.
std::string DocumentText(const pugi::xml_document& doc) {
    TStringWriter writer;
    // The elements are written behind the declaration into the same string, which saves joining
    // two copies of the document.
    writer.out = kDeclaration;
    writer.out += "\r\n";
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    writer.out += "\r\n";
    return std::move(writer.out);
}

// A reply is bounded as the plug-ins bound it: past the transport's bound the transfer ends.
size_t OnBody(char* data, size_t size, size_t count, void* reply) {
    // Called by libcurl for each chunk of the reply. The body never gets longer than the bound, so
    // the subtraction below cannot wrap around. Returning 0 for a chunk that has bytes makes
    // libcurl fail the transfer, and Post then throws.
    auto* body = static_cast<std::string*>(reply);
    if (size * count > http::kMaxReplyBytes - body->size()) return 0;
    body->append(data, size * count);
    return size * count;
}

// One post on libcurl, on a connection of its own unless a kept handle is given. Throws on any failure and
// on a status other than 2xx.
struct TPostHeaders {
    const char* accept = "Accept: text/html, */*";
    const char* contentType = "Content-Type: application/x-www-form-urlencoded";
    // Neither these nor the two pointers above are owned. Texts built at run time must stay alive
    // until Post returns, which QueryTradesTtx ensures by keeping its header lines in named
    // strings.
    std::vector<const char*> extra;
    // Used twice by Post: as the limit for connecting, and as the time a transfer may stand still.
    long timeoutMs = 60000;
};

// The default headers with another timeout.
TPostHeaders Waiting(long timeoutMs) {
    TPostHeaders headers;
    headers.timeoutMs = timeoutMs;
    return headers;
}

// The headers of the service that takes its message type and keys as request headers, passed in
// extra, instead of as form fields.
TPostHeaders TtxHeaders(std::vector<const char*> extra) {
    TPostHeaders headers;
    headers.accept = "Accept: application/xml; charset=utf-8;";
    headers.contentType = "Content-Type: application/x-www-form-urlencoded;charset=utf-8";
    headers.extra = std::move(extra);
    return headers;
}

// Every option is set again on each call, because a kept handle still carries those of the post
// before. The handle and the header list are given back before any error is thrown, so a failed
// post leaves nothing behind.
std::string Post(CURL* kept, const std::string& url, const std::string& body, const TPostHeaders& headers) {
    CURL* curl = kept ? kept : curl_easy_init();
    if (!curl) throw std::runtime_error("curl_easy_init failed");
    curl_slist* list = curl_slist_append(nullptr, headers.accept);
    list = curl_slist_append(list, headers.contentType);
    // A header name without a value takes the header out. libcurl would otherwise announce a
    // larger body with "Expect: 100-continue" and wait for the server to agree.
    list = curl_slist_append(list, "Expect:");
    for (const char* line : headers.extra) list = curl_slist_append(list, line);
    std::string reply;
    // Limits both the address itself and any redirect to HTTP and HTTPS, whatever else the libcurl
    // build supports.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which matters in a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps the pointer and does not copy the body, so body must stay unchanged until the
    // transfer is over.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    // With the size given, libcurl does not look for a terminating zero, and a body of no bytes,
    // as QueryTradesTtx sends, is posted as such.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, headers.timeoutMs);
    // Less than one byte a second for the whole timeout ends the transfer: 20000 ms gives 20
    // seconds of standstill. The total time has no limit, so a slow but steady reply still comes
    // through.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, headers.timeoutMs / 1000);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Taken off the handle before the list is freed, since a kept handle would otherwise go on
    // pointing to freed memory.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(list);
    if (!kept) curl_easy_cleanup(curl);
    // The transport error is reported first: without a response the status is 0 and would only say
    // "HTTP 0".
    if (rc != CURLE_OK) throw std::runtime_error(curl_easy_strerror(rc));
    if (status < 200 || status > 299) throw std::runtime_error("HTTP " + std::to_string(status));
    return reply;
}

std::string Post(const std::string& url, const std::string& body, const TPostHeaders& headers) {
    return Post(nullptr, url, body, headers);
}

// The reply as every provider's check must read it: only UTF-8, loaded, written out again, in the system
// code page.
std::string ReplyText(const std::string& reply) {
    // Returns an empty text for anything it cannot read. The checks that look for a success mark
    // then fail by themselves, while those that look for a failure mark have to test for empty
    // first.
    if (!IsValidUtf8(reply)) return "";
    pugi::xml_document doc;
    // As a fragment, a reply without a single root element still loads. Declarations, comments and
    // processing instructions are kept in the tree so that only the save below decides what is
    // written.
    constexpr unsigned kParse = pugi::parse_default | pugi::parse_fragment | pugi::parse_declaration |
                                pugi::parse_comments | pugi::parse_pi;
    if (!doc.load_buffer(reply.data(), reply.size(), kParse, pugi::encoding_utf8)) return "";
    TStringWriter writer;
    // Writing the tree out again gives one spelling of the tags: "<returnFlag >1</returnFlag>"
    // comes out without the blank, so the callers can search for fixed text.
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return FromUtf8(writer.out);
}

// ASCII only and independent of the locale, as the encoders need it; isalnum might accept more.
bool IsLetterOrDigit(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

const char kHex[] = "0123456789ABCDEF";
const char kLowerHex[] = "0123456789abcdef";

// EMS's form encoding, only the blank "+", appended to out, which grows once.
void AppendFormEncoded(std::string& out, const std::string& text) {
    // Counts first so that the string is resized once. "a b" with a line feed behind it needs
    // 1+1+1+3 = 6 bytes and becomes "a+b%0A".
    size_t length = 0;
    for (unsigned char c : text) length += IsLetterOrDigit(c) || c == ' ' ? 1 : 3;
    const size_t from = out.size();
    out.resize(from + length);
    // Written through a pointer: the loop below must produce exactly the bytes counted above, so
    // the two sets of conditions have to change together.
    char* o = out.data() + from;
    for (unsigned char c : text) {
        if (IsLetterOrDigit(c)) {
            *o++ = static_cast<char>(c);
        } else if (c == ' ') {
            *o++ = '+';
        } else {
            *o++ = '%';
            *o++ = kHex[c >> 4];
            *o++ = kHex[c & 0x0F];
        }
    }
}

// A character that is no hex digit counts as 0, so UrlDecode never fails on a malformed escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

std::string UrlDecode(const std::string& text) {
    // Decoding never makes a text longer, so the input's size is enough and the result is cut to n
    // at the end.
    std::string out(text.size(), '\0');
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out[n++] = ' ';
        } else if (c == '%') {
            int value = 0;
            // Takes up to two digits, fewer at the end of the text. "%41" gives 4*16+1 = 65, the
            // letter A, and a final "%4" gives 4.
            for (int k = 0; k < 2 && i + 1 < text.size(); ++k) value = value * 16 + HexValue(text[++i]);
            // A zero byte is dropped, so "%00" adds nothing to the result.
            if (value != 0) out[n++] = static_cast<char>(value);
        } else {
            out[n++] = c;
        }
    }
    out.resize(n);
    return out;
}

// A value as the log line shows it once the body is decoded: every white space a blank.
void AppendDecoded(std::string& out, const std::string& value) {
    // Only the part just added is changed; what out held before stays as it is.
    const size_t from = out.size();
    out += value;
    for (size_t i = from; i < out.size(); ++i)
        if (IsBlank(static_cast<unsigned char>(out[i]))) out[i] = ' ';
}

// Every occurrence removed, also one that a removal makes, in one pass and in place: the tail is checked
// whenever the last character of the search text is written. (The searches start with a byte that never
// continues a character, so a match is never inside one.)
void RemoveAll(std::string& text, const std::string& search) {
    // The search text must not be empty, because back() needs a last character. n never passes the
    // character being read, so writing in place overwrites only what has been read. With CR LF as
    // the search, the text CR CR LF LF shrinks from three characters to one after the first LF,
    // and the second LF completes another pair and leaves nothing.
    const size_t m = search.size();
    const char last = search.back();
    size_t n = 0;
    for (char c : text) {
        text[n++] = c;
        if (c == last && n >= m && text.compare(n - m, m, search) == 0) n -= m;
    }
    text.resize(n);
}

// The MD5 digest in lower-case hex, as every provider signs, of a text given in parts: the text is not
// joined first.
class TMd5 {
public:
    TMd5() : ctx_(EVP_MD_CTX_new()) {
        // If this constructor throws, the destructor does not run, so the context is freed here.
        // EVP_MD_CTX_free accepts a null pointer, which covers a failed allocation.
        if (ctx_ && EVP_DigestInit_ex(ctx_, EVP_md5(), nullptr) == 1) return;
        EVP_MD_CTX_free(ctx_);
        throw std::runtime_error("MD5 failed");
    }
    ~TMd5() { EVP_MD_CTX_free(ctx_); }
    TMd5(const TMd5&) = delete;
    TMd5& operator=(const TMd5&) = delete;
    // Parts added one after the other give the same digest as the joined text, so only their order
    // matters. Returning the object allows the calls to be chained.
    TMd5& operator<<(std::string_view part) {
        if (EVP_DigestUpdate(ctx_, part.data(), part.size()) != 1) throw std::runtime_error("MD5 failed");
        return *this;
    }
    // Finishes the digest, so it can be called once and nothing can be added after it. The 16
    // bytes of MD5 become 32 characters.
    std::string Hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(ctx_, digest, &length) != 1) throw std::runtime_error("MD5 failed");
        std::string hex(2 * length, '\0');
        for (unsigned int i = 0; i < length; ++i) {
            // High half first, so the byte 0x0A is written "0a".
            hex[2 * i] = kLowerHex[digest[i] >> 4];
            hex[2 * i + 1] = kLowerHex[digest[i] & 0x0F];
        }
        return hex;
    }

private:
    EVP_MD_CTX* ctx_;
};

// Standard Base64 with padding. The 32 characters of an MD5 in hex make ten groups of three, 40
// characters, and the two left over add three characters and one "=", 44 in all.
std::string Base64(const std::string& text) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 3 <= text.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(text[i]) << 16 |
                           static_cast<unsigned char>(text[i + 1]) << 8 |
                           static_cast<unsigned char>(text[i + 2]);
        // The 24 bits are taken six at a time from the top, with shifts of 18, 12, 6 and 0. The
        // shift binds more tightly than the mask, so no brackets are needed.
        for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[v >> shift & 0x3F];
    }
    // One byte left over gives two characters and "==", two bytes give three characters and "=".
    if (i < text.size()) {
        const bool two = i + 1 < text.size();
        const unsigned v = static_cast<unsigned char>(text[i]) << 16 |
                           (two ? static_cast<unsigned char>(text[i + 1]) << 8 : 0);
        out += kAlphabet[v >> 18 & 0x3F];
        out += kAlphabet[v >> 12 & 0x3F];
        out += two ? kAlphabet[v >> 6 & 0x3F] : '=';
        out += '=';
    }
    return out;
}

// Takes the text between the first open mark and the first close mark. Without an open mark it
// starts at the beginning of the text; without a close mark, or with one that comes before the
// content, it is empty. For "<a>x</a>" the content starts at 3 and ends at 4, giving "x".
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const size_t at = text.find(open);
    const size_t from = at == std::string::npos ? 0 : at + open.size();
    const size_t end = text.find(close);
    return end == std::string::npos || end <= from ? std::string() : text.substr(from, end - from);
}

// Two decimals, as printf's "%.2f" writes them (room for the largest double).
std::string Amount(const TDataSet& rows, const char* name) {
    // The largest double has 309 digits before the point; with sign, point and two decimals that
    // makes 313 characters. to_chars writes a point in every locale and no terminator, so the
    // result is built from its end pointer.
    char out[400];
    const auto end =
        std::to_chars(out, out + sizeof out, rows.FieldByName(name).AsFloat(), std::chars_format::fixed, 2);
    return std::string(out, end.ptr);
}

// Eleven digits, or twelve when the first is 0. A separator inside the number makes it fail.
bool IsMobileNumber(const std::string& item) {
    if (!(item.size() == 11 || (item.size() == 12 && item[0] == '0'))) return false;
    return std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Returns the first item that is a mobile number, or an empty text. From "abc 01234567890" with a
// blank as delimiter it takes "01234567890". The walk goes by whole characters, so the delimiter
// is looked for only where a character starts.
std::string PickMobileNumber(const std::string& tel, char delimiter) {
    size_t start = 0;
    for (size_t pos = 0;; pos += CharLength(tel, pos)) {
        // The end of the text closes an item as a delimiter does, so the last item is tested too
        // before the search gives up.
        if (pos >= tel.size() || tel[pos] == delimiter) {
            std::string item = tel.substr(start, pos - start);
            if (IsMobileNumber(item)) return item;
            if (pos >= tel.size()) return "";
            start = pos + 1;
        }
    }
}

std::string ShopSource(HostDatabase& db, const std::string& shopId,
                       std::initializer_list<std::pair<const char*, const char*>> sources) {
    // shopId goes into the statement as a number, without quotes, so it must not be empty.
    TRows shop(db, "select ShopType from g_cfg_shoplist where shopid=" + shopId);
    if (shop->IsEmpty()) return "OTHER";
    const std::string type = Field(*shop, "ShopType");
    // The first entry that matches wins. The names are compared byte for byte with the database
    // text, so the literals in the callers must be in the system code page as well.
    for (const auto& [shopType, code] : sources)
        if (type == shopType) return code;
    return "OTHER";
}

// Works by bytes, which is sound in the code page because neither CR nor LF occurs inside one of
// its longer characters.
std::string WithoutLineBreaks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// What each byte becomes: itself (letters and digits), "+" (white space) or "%XX".
struct TEncoding {
    // Zero can serve as the mark because a zero byte is itself written as "%00" and never needs an
    // entry.
    char plain[256];  // the byte itself or '+'; 0 for "%XX"
    TEncoding() {
        for (int c = 0; c < 256; ++c)
            plain[c] = IsLetterOrDigit(c) ? static_cast<char>(c) : IsBlank(c) ? '+' : '\0';
    }
};
// Filled before main starts. The public encoding functions must therefore not be called while the
// static objects of other translation units are being set up.
const TEncoding kEncoding;

}  // namespace

// Counts from the same table that AppendUrlEncoded writes from, so both agree. "a b" and one wide
// character of three UTF-8 bytes give 1+1+1+9 = 12.
std::size_t UrlEncodedLength(const std::string& text) {
    std::size_t length = 0;
    for (unsigned char c : text) length += kEncoding.plain[c] ? 1 : 3;
    return length;
}

namespace {

// Appends the encoded text to out, which grows once.
void AppendUrlEncoded(std::string& out, const std::string& text, std::size_t encodedLength) {
    // encodedLength must be exactly UrlEncodedLength(text): the loop writes without looking at the
    // end, so a smaller value would overrun the string and a larger one would leave zero bytes
    // behind the text.
    const size_t from = out.size();
    out.resize(from + encodedLength);
    char* o = out.data() + from;
    for (unsigned char c : text) {
        if (const char plain = kEncoding.plain[c]) {
            *o++ = plain;
        } else {
            *o++ = '%';
            *o++ = kHex[c >> 4];
            *o++ = kHex[c & 0x0F];
        }
    }
}

// Appends the encoded document, refused when its encoded text is over the limit.
void AppendLimited(std::string& out, const std::string& text) {
    // Measured before anything is written, so a refused document costs no memory and leaves out as
    // it was.
    const std::size_t length = UrlEncodedLength(text);
    if (length > kEncodeLimit) throw std::length_error("encoded text over the limit");
    // Room for the short fields that may follow as well: the body grows once, to the size it needs.
    out.reserve(out.size() + length + 256);
    AppendUrlEncoded(out, text, length);
}

}  // namespace

std::string UrlEncode(const std::string& text) {
    // Unlike AppendFormEncoded, this turns every white space into "+": a tab becomes "+" here and
    // "%09" there. The two are not interchangeable. No limit is applied.
    std::string out;
    AppendUrlEncoded(out, text, UrlEncodedLength(text));
    return out;
}

namespace {

// The fields before an SF document, as posted and as the log line shows them: decoded, the password as six
// asterisks.
struct TSfHead {
    // Both are complete up to "&xml=", so the document follows directly, encoded after posted and
    // plain after decoded.
    std::string posted, decoded;
};

// The same fields are written twice in the same order, so a field added to one text belongs in the
// other too. A batch builds the head once and uses it for each of its posts.
TSfHead SfHead(const TSfAccount& account, const char* method, const char* messageId, const char* stdNo) {
    const std::string userName = ToUtf8(account.userName);
    // Shared by both texts as it stands, so method and the other constants must contain nothing
    // that needs encoding.
    const std::string tail = std::string("&messageid=") + messageId + "&stdno=" + stdNo + "&xml=";
    TSfHead head;
    head.posted = std::string("mothed=") + method + "&username=" + UrlEncode(userName) +
                  "&password=" + UrlEncode(account.password) +
                  "&warehouseid=" + UrlEncode(account.warehouseId) +
                  "&customerid=" + UrlEncode(account.customerId) + tail;
    head.decoded = std::string("mothed=") + method + "&username=";
    AppendDecoded(head.decoded, userName);
    // The real password goes into posted only. This constant takes its place in the text meant for
    // the log.
    head.decoded += "&password=******&warehouseid=";
    AppendDecoded(head.decoded, account.warehouseId);
    head.decoded += "&customerid=";
    AppendDecoded(head.decoded, account.customerId);
    head.decoded += tail;
    return head;
}

// The line of a post: the body decoded and masked, in the system code page, converted as it is written.
void SfSentLine(TLog& log, const std::string& url, const std::string& decodedHead,
                const std::string& document) {
    // Both texts go through PutDecoded because they are UTF-8 while the log is in the system code
    // page. The address is written as it is.
    log.Begin();
    log.Put("发送信息：URL=");
    log.Put(url);
    log.Put(" Pr=");
    log.PutDecoded(decodedHead);
    log.PutDecoded(document);
    log.End();
}

}  // namespace

// Returns true only when the service has accepted the order and the flag is set. False covers an
// order that cannot be sent and one the service refused, while a failed post or a document over
// the limit throws.
bool SubmitSf(const TFloor& floor, const TSfAccount& account, int tradeId) {
    const std::string id = std::to_string(tradeId);
    TRows order(floor.db,
                "select a.bWmsPost, a.RegTime, a.TradeNO, a.TradeNick, a.TradeID, a.CustomerRemark, "
                "a.WareHouseID, a.SndTo, a.LogisticID, a.CustomerID as CustID, a.Alltotal, "
                "a.FavourableTotal, a.GoodsTotal, c.ShopName, a.City, a.Province, a.Adr, a.Zip, a.Tel, "
                "a.Town, a.ChargeType, d.WMSlogisticsProviderCode from G_Trade_TradeList a "
                "left outer join G_cfg_ShopList c on a.ShopID = c.ShopID "
                "left outer join G_Wms_SF_LogisticInfo d on a.LogisticID = d.LogisticID "
                "where a.TradeID=" +
                    id);
    if (order->IsEmpty() || Field(*order, "bWmsPost") == "1") return false;
    TRows lines(floor.db,
                "select a.RecNO, a.GoodsID, a.SellCount as GoodsCount, a.SellPrice as Price, a.TradeGoodsNo, "
                "b.SKU, b.CustomerID, b.Descr_C from G_Trade_GoodsList a left outer join G_Wms_SF_Bas_SKU b "
                "on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID where a.TradeID=" +
                    id);
    std::vector<std::string> owners;
    for (lines->First(); !lines->Eof(); lines->Next()) {
        // Goods without a match in the joined table come back with an empty SKU, and one such line
        // holds back the whole order.
        if (Field(*lines, "SKU").empty()) return false;
        const std::string owner = Field(*lines, "CustomerID");
        // Collects the different owners without regard to case, so "A1" and "a1" count as one.
        if (std::none_of(owners.begin(), owners.end(),
                         [&owner](const std::string& o) { return SameText(o, owner); }))
            owners.push_back(owner);
    }
    // One document can be for one owner only. An order without lines has no owner and passes.
    if (owners.size() > 1) return false;

    const TDataSet& o = *order;
    pugi::xml_document doc;
    pugi::xml_node head = doc.append_child("putSOData").append_child("data").append_child("wmsSOHeaders");
    Add(head, "CUSTOMERID",
        Scalar(floor.db, "select CfgValue as value from G_Cfg_Sys where CfgKey='WMSSFCUSTID'", "value"));
    Add(head, "ORDERTYPE", "SO");
    std::string time;
    // A registration time that cannot be read as a date does not hold the order back; the current
    // time stands in for it.
    try {
        time = DateTimeText(o.FieldByName("RegTime").AsDateTime());
    } catch (const std::exception&) {
        time = NowText("%Y-%m-%d %H:%M:%S");
    }
    Add(head, "ORDERTIME", time);
    Add(head, "SOREFERENCE1", Field(o, "TradeNo"));
    Add(head, "SOREFERENCE2", Field(o, "TradeID"));
    Add(head, "SOREFERENCE3", Field(o, "ShopName"));
    AddIfAny(head, "NOTES", Field(o, "CustomerRemark"));
    Add(head, "WAREHOUSEID", Field(o, "WareHouseID"));
    AddIfAny(head, "CONSIGNEEID", Field(o, "TradeNick"));
    AddIfAny(head, "CONSIGNEENAME", Field(o, "SndTo"));
    AddIfAny(head, "c_Address1", Field(o, "Adr"));
    AddIfAny(head, "c_TEL1", Field(o, "Tel"));
    AddIfAny(head, "CARRIERID", Field(o, "WMSlogisticsProviderCode"));
    AddIfAny(head, "c_CITY", Field(o, "City"));
    AddIfAny(head, "c_Contact", Field(o, "SndTo"));
    AddIfAny(head, "c_PROVINCE", Field(o, "Province"));
    Add(head, "SUPPLIER_COUNTRY", "中国");
    AddIfAny(head, "c_ZIP", Field(o, "Zip"));
    AddIfAny(head, "c_TEL2", Field(o, "Tel"));
    Add(head, "h_EDI_01", Field(o, "Alltotal"));
    Add(head, "USERDEFINE1", Field(o, "FavourableTotal"));
    Add(head, "USERDEFINE2", Field(o, "Alltotal"));
    Add(head, "USERDEFINE3", Field(o, "GoodsTotal"));
    // Written only for cash on delivery. Other orders leave the element out instead of sending a
    // "no".
    if (Field(o, "ChargeType") == "货到付款") Add(head, "h_EDI_07", "Y");
    const std::string warehouse = Field(o, "WareHouseID");
    // The check above left the result set at its end, so First is needed to go through it again.
    for (lines->First(); !lines->Eof(); lines->Next()) {
        pugi::xml_node line = head.append_child("detailsItem");
        Add(line, "WAREHOUSEID", warehouse);
        Add(line, "ORDERLINENO", Field(*lines, "RecNO"));
        Add(line, "SKU", Field(*lines, "SKU"));
        Add(line, "QTYORDERED_EACH", Field(*lines, "GoodsCount"));
        Add(line, "d_EDI_01", Field(*lines, "Price"));
        Add(line, "d_EDI_09", Field(*lines, "TradeGoodsNo"));
    }

    // The tree goes once written out, so that the body takes its memory. The body is built once into one
    // buffer; the log line shows it decoded, its password as six asterisks, converted as it is written.
    const std::string document = DocumentText(doc);
    doc.reset();
    // Not const, so that the posted part can be moved into the body. The decoded part is still
    // needed for the log line.
    TSfHead fields = SfHead(account, "putSOData", "106", "SO");
    std::string body = std::move(fields.posted);
    AppendLimited(body, document);
    // Opened after the body is built, so a document refused for its size leaves no line in the
    // log.
    TLog log(floor);
    // Written before the post, so the log shows what was sent even when the post throws.
    SfSentLine(log, floor.url, fields.decoded, document);
    const std::string reply = Post(floor.url, body, {});
    log.Line({"返回信息：", reply});
    // Anything but an explicit 1 counts as refused, an unreadable reply included, since ReplyText
    // is empty then.
    if (ReplyText(reply).find("<returnFlag>1</returnFlag>") == std::string::npos) return false;
    Flag(floor.db, tradeId);
    return true;
}

// Like SubmitSf but without a log, and with a signature the service can check. The order must have
// a provider code for its carrier and each line must have a skuCode.
bool SubmitHt(const TFloor& floor, const THtAccount& account, int tradeId) {
    const std::string id = std::to_string(tradeId);
    TRows order(
        floor.db,
        "select a.bWmsPost, a.tradeno, a.tradeid, a.shopid, a.Regtime, a.chargetype, a.GoodsTotal, "
        "a.alltotal, a.FavourableTotal, a.tradeno2, a.remark, a.bInvoice, a.InvoiceTitle, a.LogisticID, "
        "a.PostID, b.name, b.remark as LogisticCode, a.sndto, a.zip, a.tel, a.province, a.city, a.town, "
        "a.adr, c.WMSlogisticsProviderCode from g_trade_tradelist a "
        "left outer join g_cfg_logisticlist b on a.LogisticID = b.LogisticID "
        "left outer join G_Wms_HT_LogisticInfo c on c.LogisticID = b.LogisticID where a.tradeid=" +
            id);
    const TDataSet& o = *order;
    // IsEmpty is tested first, so no field is read when there is no row.
    if (o.IsEmpty() || Field(o, "bWmsPost") == "1" || Field(o, "WMSlogisticsProviderCode").empty())
        return false;
    TRows lines(
        floor.db,
        "select a.GoodsID, a.SellCount as GoodsCount, a.SellPrice as Price, b.skuCode, b.name, b.barCode "
        "from G_Trade_GoodsList a left outer join G_Wms_HT_GoodsInfo b "
        "on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID where a.TradeID=" +
            id);
    for (lines->First(); !lines->Eof(); lines->Next())
        if (Field(*lines, "skuCode").empty()) return false;

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("SyncSalesOrderInfo");
    Add(root, "customerCode", account.customerId);
    Add(root, "warehouseCode", account.warehouseId);
    Add(root, "orderCode", Trim(Field(o, "tradeno")));
    Add(root, "actionType", "ADD");
    Add(root, "extTradeId", Field(o, "tradeid"));
    Add(root, "orderType", "NORMAL");
    Add(root, "extOrderType", Field(o, "chargetype") == "货到付款" ? "COD" : "NORMAL");
    const std::string shopId = Field(o, "shopid");
    Add(root, "orderSource",
        ShopSource(floor.db, shopId,
                   {{"京东商城", "360BUY"},
                    {"淘宝网", "TAOBAO"},
                    {"天猫商城", "TAOBAO"},
                    {"拍拍网", "PAIPAI"},
                    {"当当网", "DANGDANG"},
                    {"Amazon", "AMAZON"},
                    {"一号店", "YHD"},
                    {"聚美优品", "JUMEI"},
                    {"唯品会", "VIP"}}));
    Add(root, "orderTime", StoredDateTimeText(Field(o, "Regtime")));
    // An empty amount leaves its element out. The test comes before Amount, which would turn the
    // field into a number.
    if (!Field(o, "GoodsTotal").empty()) Add(root, "totalAmount", Amount(o, "GoodsTotal"));
    if (!Field(o, "FavourableTotal").empty()) Add(root, "discountAmount", Amount(o, "FavourableTotal"));
    if (!Field(o, "alltotal").empty()) Add(root, "actualAmount", Amount(o, "alltotal"));
    // A comma means that several orders were merged: "A,B" gives mergeOrderFlag "true" and is
    // passed on whole in mergeOrderCodes.
    const std::string merged = Field(o, "tradeno2");
    Add(root, "mergeOrderFlag", merged.find(',') != std::string::npos ? "true" : "false");
    AddIfAny(root, "mergeOrderCodes", Trim(merged));
    AddIfAny(root, "invoiceFlag", Trim(Field(o, "bInvoice")));
    AddIfAny(root, "invoiceTitle", Trim(Field(o, "InvoiceTitle")));
    AddIfAny(root, "note", WithoutLineBreaks(Trim(Field(o, "remark"))));
    // Shop number and name joined, as in "12-Name".
    Add(root, "sellerName",
        shopId + "-" +
            Scalar(floor.db, "SELECT ShopName as value FROM G_Cfg_ShopList WHERE ShopID=" + shopId, "value"));
    AddIfAny(root, "logisticsProviderCode", Field(o, "WMSlogisticsProviderCode"));
    pugi::xml_node recipient = root.append_child("recipient");
    const std::string tel = Field(o, "tel");
    // Numbers may be separated by blanks or by commas, so each is tried in turn. In
    // "x,01234567890" the search by blanks sees one item that is no number, and the search by
    // commas then finds it.
    std::string mobile = PickMobileNumber(tel, ' ');
    if (mobile.empty()) mobile = PickMobileNumber(tel, ',');
    AddIfAny(recipient, "name", Trim(Field(o, "sndto")));
    AddIfAny(recipient, "postalCode", Trim(Field(o, "zip")));
    AddIfAny(recipient, "phoneNumber", Trim(tel));
    AddIfAny(recipient, "mobileNumber", Trim(mobile));
    AddIfAny(recipient, "province", Field(o, "province"));
    AddIfAny(recipient, "city", Field(o, "city"));
    AddIfAny(recipient, "district", Field(o, "town"));
    AddIfAny(recipient, "shippingAddress", WithoutLineBreaks(Trim(Field(o, "adr"))));
    // Without lines the items element is left out altogether, not written empty.
    if (!lines->IsEmpty()) {
        pugi::xml_node items = root.append_child("items");
        for (lines->First(); !lines->Eof(); lines->Next()) {
            pugi::xml_node item = items.append_child("item");
            Add(item, "itemSkuCode", Trim(Field(*lines, "barCode")));
            Add(item, "itemName", Trim(Field(*lines, "name")));
            Add(item, "itemQuantity", Field(*lines, "GoodsCount"));
            Add(item, "itemUnitPrice", Amount(*lines, "Price"));
        }
    }

    // The tree goes once written out; the sign is over the raw values, digested in their parts.
    std::string bizData = DocumentText(doc);
    doc.reset();
    // Must come before the signature: the text signed and the text posted have to be the same byte
    // for byte. It also takes out the breaks DocumentText puts around the elements.
    RemoveAll(bizData, "\r\n");
    const std::string msgId = Field(o, "tradeid");
    TMd5 md5;
    // The order of the parts is part of the signature and differs from the order of the fields in
    // the body. The values are signed raw and encoded only for the body. The partner key is signed
    // but not posted.
    md5 << "partnerId=" << account.partnerId << "&bizData=" << bizData << "&partnerKey=" << account.partnerKey
        << "&msgId=" << msgId << "&msgType=asyn&serviceType=SyncSalesOrderInfo&serviceVersion=1.0&notifyUrl=";
    const std::string sign = md5.Hex();
    std::string body = "bizData=";
    AppendLimited(body, bizData);
    // The version is written already encoded: "1%2E0" is what UrlEncode makes of "1.0", the value
    // that was signed.
    body += "&msgType=asyn&serviceType=SyncSalesOrderInfo&msgId=" + UrlEncode(msgId) +
            "&notifyUrl=&serviceVersion=1%2E0&partnerId=" + UrlEncode(account.partnerId) + "&sign=" + sign;
    // The reply is brought into the system code page first and decoded after that, so bytes that
    // arrived as "%XX" are still in their own encoding.
    const std::string work = UrlDecode(ReplyText(Post(floor.url, body, Waiting(20000))));
    // An empty text has to be refused by itself, as the search for a failure mark would find
    // nothing in it.
    if (work.empty() || Between(work, "<flag>", "</flag>").find("FAILURE") != std::string::npos) return false;
    std::string biz = Between(work, "<bizData>", "</bizData>");
    // The inner document came encoded, so it may still be UTF-8 and is converted only if it has
    // that form.
    if (IsValidUtf8(biz)) biz = FromUtf8(biz);
    if (biz.find("<flag>FAILURE</flag>") != std::string::npos) return false;
    Flag(floor.db, tradeId);
    return true;
}

// Signs the document together with a key and checks the reply for an explicit success mark. Lines
// are not checked here: a line without a code is sent with an empty sku_code.
bool SubmitEms(const TFloor& floor, const TEmsAccount& account, int tradeId) {
    const std::string id = std::to_string(tradeId);
    TRows order(
        floor.db,
        "select a.bWmsPost, a.tradeno, a.tradeid, a.shopid, e.shopname, a.Regtime, a.chargetype, "
        "a.GoodsTotal, a.alltotal, a.FavourableTotal, a.tradeno2, a.WareHouseID, a.remark, "
        "a.customerRemark, a.bInvoice, a.InvoiceTitle, a.LogisticID, a.PostID, b.name as LogisticName, "
        "a.customerid, a.tradenick, a.sndto, a.zip, a.tel, a.province, a.city, a.town, a.adr, "
        "c.WMSlogisticsProviderCode, d.WMSWarehouseCode from g_trade_tradelist a "
        "left outer join g_cfg_logisticlist b on a.LogisticID = b.LogisticID "
        "left outer join G_Wms_EMS_LogisticInfo c on c.LogisticID = b.LogisticID "
        "left outer join G_Wms_EMS_WareHouseList d on a.WareHouseID = d.WareHouseID "
        "left outer join g_cfg_shoplist e on a.shopid = e.shopid where a.tradeid=" +
            id);
    const TDataSet& o = *order;
    // Tests for null, which is what the outer joins give when the carrier or the warehouse has no
    // entry. An entry that is present but empty passes.
    if (o.IsEmpty() || Field(o, "bWmsPost") == "1" || o.FieldByName("WMSlogisticsProviderCode").IsNull() ||
        o.FieldByName("WMSWarehouseCode").IsNull())
        return false;
    TRows lines(floor.db,
                "select a.GoodsID, a.SellCount as GoodsCount, a.SellPrice as Price, b.sku_Code, b.GoodsName "
                "from G_Trade_GoodsList a left outer join V_WMS_EMSGoodsBarCode b "
                "on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID where a.TradeID=" +
                    id);

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("RequestOrder");
    Add(root, "warehouse_code", Field(o, "WMSWarehouseCode"));
    Add(root, "owner_code", account.ownerCode);
    Add(root, "order_id", Field(o, "TradeNo"));
    Add(root, "order_type_code",
        Scalar(floor.db,
               "select order_type_code from G_Wms_EMS_OrderType where order_type='2' and "
               "order_type_name='B2C'",
               "order_type_code"));
    Add(root, "order_type_name", "B2C");
    // Pairs of element name and column, written in this order. A new optional field needs only
    // another pair here, as long as its column is in the select above.
    for (const auto& [name, column] : {std::pair{"LogisticProviderId", "WMSlogisticsProviderCode"},
                                       {"LogisticProviderName", "LogisticName"},
                                       {"receiver_code", "customerid"},
                                       {"receiver_name", "tradenick"},
                                       {"consignee", "sndto"},
                                       {"post_Code", "zip"},
                                       {"phone", "tel"},
                                       {"prov", "province"},
                                       {"city", "city"},
                                       {"district", "town"},
                                       {"address", "adr"}})
        AddIfAny(root, name, Field(o, column));
    {
        // In a block of its own so that this query is closed before the next one opens.
        TRows counts(floor.db,
                     "select sum(SellCount) as totalcount, count(RecID) as skucount from g_trade_goodslist "
                     "where TradeID=" +
                         Field(o, "TradeID"));
        const std::string total = counts->IsEmpty() ? "0" : Field(*counts, "totalcount");
        const std::string skus = counts->IsEmpty() ? "0" : Field(*counts, "skucount");
        // A total of "0" leaves the element out.
        if (total != "0") Add(root, "count", total);
        if (skus != "0") Add(root, "sku_count", skus);
    }
    AddIfAny(root, "total_price", Field(o, "alltotal"));
    const bool cod = Field(o, "chargetype") == "货到付款";
    Add(root, "iscod", cod ? "1" : "0");
    // Cash on delivery sends the order total a second time, as the amount to collect.
    if (cod) Add(root, "cod_amount", Field(o, "alltotal"));
    AddIfAny(root, "shop_name", Field(o, "shopname"));
    Add(root, "order_source",
        ShopSource(floor.db, Field(o, "shopid"),
                   {{"京东商城", "JD"},
                    {"淘宝网", "TAOBAO"},
                    {"天猫商城", "TAOBAO"},
                    {"拍拍网", "PAIPAI"},
                    {"当当网", "DANGDANG"},
                    {"Amazon", "AMAZON"}}));
    AddIfAny(root, "ship_memo", Field(o, "customerRemark"));
    AddIfAny(root, "remark", Field(o, "remark"));
    if (lines->RecordCount() > 0) {
        pugi::xml_node details = root.append_child("details");
        for (lines->First(); !lines->Eof(); lines->Next()) {
            pugi::xml_node detail = details.append_child("detail");
            Add(detail, "sku_code", Field(*lines, "sku_code"));
            Add(detail, "count", Field(*lines, "GoodsCount"));
            Add(detail, "junk_count", "0");
            AddIfAny(detail, "sale_price", Field(*lines, "Price"));
        }
    }

    // The content is the elements without line breaks (the declaration is never written), the tree gone once
    // they are written out; the sign is over its system text, digested as it is converted, and the body
    // carries its UTF-8, encoded in place.
    std::string content = Elements(doc);
    doc.reset();
    RemoveAll(content, "\r\n");
    TMd5 md5;
    // The pieces go straight into the digest, so no copy of the document in the system code page
    // is made. The key follows directly behind the content, without a separator.
    FromUtf8Converter().Pieces(content, [&md5](std::string_view piece) { md5 << piece; });
    md5 << account.keyValue;
    // Base64 is applied to the 32 hex characters, not to the 16 digest bytes, so the sign has 44
    // characters.
    std::string body = "appkey=" + account.appKey + "&notify_time=" + NowText("%Y-%m-%d %H:%M:%S") +
                       "&service=WmsOrderNotice&sign=" + Base64(md5.Hex()) + "&content=";
    // Appended last and in UTF-8, while the signature covers the same content in the system code
    // page.
    AppendFormEncoded(body, content);
    // Only the exact success mark counts, so a reply that cannot be read is a refusal.
    if (ReplyText(Post(floor.url, body, Waiting(20000))).find("<success>T</success>") == std::string::npos)
        return false;
    Flag(floor.db, tradeId);
    return true;
}

// Needs a code for carrier and warehouse, at least one line, and an item code on each line. The
// message type travels in the request headers and the body is the document alone.
bool SubmitTtx(const TFloor& floor, const std::string& ownerCode, int tradeId) {
    const std::string id = std::to_string(tradeId);
    TRows order(
        floor.db,
        "select a.bWmsPost, a.tradeno, a.tradeid, a.tradeno2, a.WarehouseID, b.WMSlogisticsProviderCode, "
        "a.sndto, a.zip, a.tel, a.province, a.city, a.town, a.adr, c.WMSWarehouseCode, d.ShopName, e.Name "
        "from G_Trade_TradeList a "
        "left outer join G_Wms_TTX_LogisticInfo b on a.LogisticID = b.LogisticID "
        "left outer join G_Wms_TTX_WareHouseList c on a.WarehouseID = c.WarehouseID "
        "left outer join G_Cfg_ShopList d on a.ShopID = d.ShopID "
        "left outer join G_Cfg_LogisticList e on a.LogisticID = e.LogisticID where a.tradeid=" +
            id);
    const TDataSet& o = *order;
    if (o.IsEmpty() || Field(o, "bWmsPost") == "1" || Field(o, "WMSlogisticsProviderCode").empty() ||
        Field(o, "WMSWarehouseCode").empty())
        return false;
    // Read before the lines, because item codes depend on the warehouse.
    const std::string wareHouse = Field(o, "WMSWarehouseCode");
    auto quoted = [](const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    };
    // Company and warehouse are filtered inside the inner select, before the join. In the outer
    // where clause the filter would drop lines without a match, and the check for an empty
    // ItemCode below could no longer see them.
    TRows lines(
        floor.db,
        "select b.ItemCode, b.ItemName, a.GoodsID, a.SellCount as GoodsCount, c.GoodsNo, a.SellPrice as "
        "Price from G_Trade_GoodsList a left outer join (select * from G_Wms_TTX_GoodsInfo where "
        "CompanyID=" +
            quoted(ownerCode) + " and WareHouseID=" + quoted(wareHouse) +
            ") b on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID "
            "left outer join V_WMS_EMS_TTX_GoodsBarCode c on a.GoodsID = c.GoodsID and a.SpecID = c.SpecID "
            "where a.TradeID=" +
            id);
    // An order without lines is refused here, where SubmitSf would send it.
    if (lines->RecordCount() <= 0) return false;
    for (lines->First(); !lines->Eof(); lines->Next())
        if (Field(*lines, "ItemCode").empty()) return false;

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("ShipmentRequest");
    Add(root, "Company", ownerCode);
    Add(root, "WareHouse", wareHouse);
    {
        TRows totals(floor.db,
                     "select sum(SellCount) as TotalQty, count(RecNO) as TotalLines from G_Trade_GoodsList "
                     "where TradeID=" +
                         Field(o, "tradeid"));
        Add(root, "TotalQty", totals->IsEmpty() ? "0" : Field(*totals, "TotalQty"));
        Add(root, "TotalLines", totals->IsEmpty() ? "0" : Field(*totals, "TotalLines"));
    }
    Add(root, "ShipmentId", Field(o, "tradeno"));
    AddIfAny(root, "TorderCode", Field(o, "tradeno2"));
    Add(root, "ShipmentType", "销售出库");
    Add(root, "Carrier", Field(o, "WMSlogisticsProviderCode"));
    Add(root, "Name", Field(o, "sndto"));
    const std::string tel = Field(o, "tel");
    AddIfAny(root, "PostCode", Field(o, "zip"));
    // The same number goes into both elements, but Phone is left out when it is empty and Mobile
    // is always written.
    AddIfAny(root, "Phone", tel);
    Add(root, "Mobile", tel);
    Add(root, "State", Field(o, "province"));
    Add(root, "City", Field(o, "city"));
    Add(root, "District", Field(o, "town"));
    Add(root, "Address", Field(o, "adr"));
    Add(root, "Invoice", "N");
    AddIfAny(root, "ShopName", Field(o, "ShopName"));
    pugi::xml_node items = root.append_child("Items");
    for (lines->First(); !lines->Eof(); lines->Next()) {
        pugi::xml_node item = items.append_child("Item");
        Add(item, "Item", Field(*lines, "ItemCode"));
        Add(item, "ItemName", Field(*lines, "ItemName"));
        Add(item, "ItemCount", Field(*lines, "GoodsCount"));
        AddIfAny(item, "Sprice", Field(*lines, "Price"));
    }

    // The tree goes once written out; the log line is written in its parts.
    const std::string document = DocumentText(doc);
    doc.reset();
    // The whole body is the encoded document, with no field name in front. UrlEncode sets no limit
    // on its length.
    const std::string body = UrlEncode(document);
    TLog log(floor);
    log.Line({"发送信息：URL=", floor.url, " MessageFrom=ZMBN Subject=ShipmentRequest xml=", document});
    // The two constants are string literals, so the pointers in the header list stay good for the
    // whole post.
    const std::string reply =
        Post(floor.url, body, TtxHeaders({"Message-From:ZMBN", "Subject:ShipmentRequest"}));
    log.Line({"返回信息：", reply});
    const std::string replyText = ReplyText(reply);
    // The check is the reverse of the one in SubmitSf: a readable reply counts as accepted unless
    // Success says "false", in any case and with blanks around it. A reply that cannot be read is
    // refused.
    if (replyText.empty() || SameText(Trim(Between(replyText, "<Success>", "</Success>")), "false"))
        return false;
    Flag(floor.db, tradeId);
    return true;
}

namespace {

// The order's carrier for a provider's carrier code, looked up once a batch.
class TCarriers {
public:
    // Keeps the pointer to the table name and does not copy it; the callers pass literals.
    TCarriers(HostDatabase& db, const char* table) : db_(db), table_(table) {}
    // The reference points into the map, whose entries do not move when others are added, so it
    // stays good as long as this object does.
    const std::string& Of(const std::string& code) {
        auto known = known_.find(code);
        // A code the table does not know is remembered too, as an empty text, so it costs one
        // query per batch and not one per order.
        if (known == known_.end())
            known = known_
                        .emplace(code, Scalar(db_,
                                              std::string("select LogisticID from ") + table_ +
                                                  " where WMSlogisticsProviderCode=" + Quoted(code),
                                              "LogisticID"))
                        .first;
        return known->second;
    }

private:
    HostDatabase& db_;
    const char* table_;
    std::map<std::string, std::string> known_;
};

// A handle kept for the batch: its connection serves the next post when the service keeps it.
class TKeptHandle {
public:
    // Throws at once when there is no handle. Post would take a null pointer as the wish for a
    // connection of its own.
    TKeptHandle() : curl_(curl_easy_init()) {
        if (!curl_) throw std::runtime_error("curl_easy_init failed");
    }
    ~TKeptHandle() { curl_easy_cleanup(curl_); }
    TKeptHandle(const TKeptHandle&) = delete;
    TKeptHandle& operator=(const TKeptHandle&) = delete;
    CURL* get() const { return curl_; }

private:
    CURL* curl_;
};

// pugixml gives an empty text for a missing child, so callers need not tell it from an empty one.
// The result is in the system code page, ready to be compared with database texts or written back.
std::string ChildText(const pugi::xml_node& node, const char* name) {
    return FromUtf8(node.child(name).child_value());
}

// A reply loaded as the checks read it, or an empty document.
bool LoadReply(const std::string& reply, pugi::xml_document& doc) {
    // The same options as in ReplyText, so both accept the same replies.
    constexpr unsigned kParse = pugi::parse_default | pugi::parse_fragment | pugi::parse_declaration |
                                pugi::parse_comments | pugi::parse_pi;
    return IsValidUtf8(reply) && doc.load_buffer(reply.data(), reply.size(), kParse, pugi::encoding_utf8);
}

}  // namespace

// ids is a comma-separated list that goes into the statement as it stands. Each order is asked for
// in a post of its own, and updates are made as replies come in, so an exception halfway leaves
// the earlier ones in place.
int QueryTradesSf(const TFloor& floor, const TSfAccount& account, const std::string& custId,
                  const std::string& ids) {
    TRows orders(
        floor.db,
        "select a.TradeID, a.TradeNo, a.WareHouseID, b.WMSWarehouseCode from G_Trade_TradeList a "
        "left outer join G_Wms_SF_WareHouseList b on a.WareHouseID = b.WarehouseID where a.TradeID in (" +
            ids + ")");
    TCarriers carriers(floor.db, "G_Wms_SF_LogisticInfo");
    TKeptHandle curl;
    TLog log(floor);
    // Account and method are the same for the whole batch, so the encoded fields are made once and
    // copied into each body.
    const TSfHead head = SfHead(account, "queryStatus", "106Q", "QUERY");
    int written = 0;
    for (orders->First(); !orders->Eof(); orders->Next()) {
        pugi::xml_document doc;
        pugi::xml_node nos = doc.append_child("queryData").append_child("data").append_child("ordernos");
        Add(nos, "ORDERNO", Field(*orders, "TradeNo"));
        Add(nos, "WAREHOUSEID", Field(*orders, "WMSWarehouseCode"));
        Add(nos, "CUSTOMERID", custId);
        const std::string document = DocumentText(doc);
        std::string body = head.posted;
        AppendLimited(body, document);
        SfSentLine(log, floor.url, head.decoded, document);
        const std::string reply = Post(curl.get(), floor.url, body, {});
        log.Line({"返回信息：", reply});
        pugi::xml_document answer;
        // A reply that cannot be read skips this order only; the batch goes on.
        if (!LoadReply(reply, answer)) continue;
        const pugi::xml_node root = answer.document_element();
        if (Trim(root.child("returnFlag").child_value()) == "0") continue;
        for (pugi::xml_node info : root.child("ordernos").children("orderinfo")) {
            const std::string orderNo = ChildText(info, "ORDERNO"), carrier = ChildText(info, "CARRIERID"),
                              waybill = ChildText(info, "DELIVERYNO");
            // Only status 10 with both carrier and waybill is taken over. Incomplete entries are
            // passed by, and the order keeps what it has.
            if (ChildText(info, "STATUS") != "10" || orderNo.empty() || carrier.empty() || waybill.empty())
                continue;
            const std::string& logisticId = carriers.Of(carrier);
            // The row is found by the number in the reply, not by the order asked for. A carrier
            // code without an entry leaves LogisticID alone and still writes the waybill.
            floor.db.ExecSQL(
                "update G_Trade_TradeList set " +
                    (logisticId.empty() ? std::string() : "LogisticID=" + Quoted(logisticId) + ", ") +
                    "PostID=" + Quoted(waybill) + " where TradeNO=" + Quoted(orderNo),
                nullptr, 0);
            // Counts update statements: a reply with two usable entries adds two.
            ++written;
        }
    }
    return written;
}

// As QueryTradesSf, but the request is carried in the headers and the body is empty.
int QueryTradesTtx(const TFloor& floor, const std::string& ownerCode, const std::string& ids) {
    TRows orders(
        floor.db,
        "select a.TradeID, a.TradeNo, b.WMSWarehouseCode from G_Trade_TradeList a "
        "left outer join G_Wms_TTX_WareHouseList b on a.WarehouseID = b.WarehouseID where a.TradeID in (" +
            ids + ")");
    TCarriers carriers(floor.db, "G_Wms_TTX_LogisticInfo");
    TKeptHandle curl;
    TLog log(floor);
    int written = 0;
    for (orders->First(); !orders->Eof(); orders->Next()) {
        const std::string tradeNo = Field(*orders, "TradeNo"), wareHouse = Field(*orders, "WMSWarehouseCode");
        log.Line({"发送信息：URL=", floor.url, " MessageFrom=ZMBN Subject=GetShipments CompanyID=", ownerCode,
                  " WareHouseID=", wareHouse, " ID=", tradeNo});
        // Named, because the header list holds only pointers into them and they must live through
        // the post.
        const std::string customer = "CustomerID:" + ownerCode, house = "WareHouse:" + wareHouse,
                          id = "ID:" + tradeNo;
        const std::string reply =
            Post(curl.get(), floor.url, "",
                 TtxHeaders({"Message-From:ZMBN", "Subject:GetShipments", customer.c_str(), house.c_str(),
                             id.c_str(), "BeginTime:", "EndTime:"}));
        log.Line({"返回信息：", reply});
        pugi::xml_document answer;
        if (!LoadReply(reply, answer)) continue;
        for (pugi::xml_node shipment : answer.document_element().children("SHIPMENT")) {
            const std::string shipmentId = ChildText(shipment, "ShipmentId"),
                              carrier = ChildText(shipment, "Carrier"),
                              waybill = ChildText(shipment, "TrackingNumber");
            // Only shipments of the order asked for are taken, so a reply that lists others
            // changes nothing. The update can therefore go by the TradeID of the current row.
            if (shipmentId != tradeNo || carrier.empty() || waybill.empty()) continue;
            const std::string& logisticId = carriers.Of(carrier);
            floor.db.ExecSQL(
                "Update G_Trade_TradeList set " +
                    (logisticId.empty() ? std::string() : "LogisticID = " + Quoted(logisticId) + ", ") +
                    "PostID= " + Quoted(waybill) + " where TradeID=" + Field(*orders, "TradeID"),
                nullptr, 0);
            ++written;
        }
    }
    return written;
}

// Asks no service: carrier and waybill are read from the G_Wms_HT_SalesOrder table. The inner join
// leaves orders without an entry there untouched and uncounted.
int QueryTradesHt(const TFloor& floor, const std::string& ids) {
    TRows orders(floor.db,
                 "select a.TradeID, b.logisticsProviderCode, b.shippingOrderNo from G_Trade_TradeList a "
                 "join G_Wms_HT_SalesOrder b on a.TradeNo = b.orderCode where a.TradeID in (" +
                     ids + ")");
    TCarriers carriers(floor.db, "G_Wms_HT_LogisticInfo");
    int written = 0;
    for (orders->First(); !orders->Eof(); orders->Next()) {
        const std::string& logisticId = carriers.Of(Field(*orders, "logisticsProviderCode"));
        floor.db.ExecSQL("Update G_Trade_TradeList set LogisticID = " + logisticId +
                             ", PostID= " + Quoted(Field(*orders, "shippingOrderNo")) +
                             " where TradeID=" + Field(*orders, "TradeID"),
                         nullptr, 0);
        ++written;
    }
    return written;
}

int QueryTradesEms(const TFloor& floor, const std::string& ids) {
    // Each order's latest step in the one statement, as the plug-in reads it; the first row of an order
    // counts.
    TRows orders(
        floor.db,
        "select a.TradeID, b.status, b.LogisticProviderId, c.mailno from G_Trade_TradeList a "
        "join G_Wms_EMS_OrderConfirm b on a.TradeNo = b.order_id and not exists (select 1 from "
        "G_Wms_EMS_OrderConfirm n where n.order_id = b.order_id and n.operate_time > b.operate_time) "
        "left outer join G_Wms_EMS_OrderConfirm_Package c on b.order_id = c.order_id "
        "where a.TradeID in (" +
            ids + ") order by a.TradeID, b.operate_time desc");
    TCarriers carriers(floor.db, "G_Wms_EMS_LogisticInfo");
    int written = 0;
    // The TradeID handled last. With the rows sorted, one value is enough to know an order again:
    // rows for 7, 7 and 8 are taken as 7 and 8.
    std::string taken;
    for (orders->First(); !orders->Eof(); orders->Next()) {
        const std::string tradeId = Field(*orders, "TradeID");
        if (tradeId == taken) continue;
        // Set before the status is tested, so an order whose first row is not "SHIP" is left alone
        // even if a later row of it is.
        taken = tradeId;
        if (Field(*orders, "status") != "SHIP") continue;
        const std::string& carrierId = carriers.Of(Field(*orders, "LogisticProviderId"));
        floor.db.ExecSQL("Update G_Trade_TradeList set LogisticID = " + carrierId +
                             ", PostID= " + Quoted(Field(*orders, "mailno")) + " where TradeID=" + tradeId,
                         nullptr, 0);
        ++written;
    }
    return written;
}

}  // namespace floors
