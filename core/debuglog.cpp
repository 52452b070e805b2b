#include "core/debuglog.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <exception>
#include <filesystem>

#include "core/hostlink.h"
#include "platform/forms/forms.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace core {
namespace {

// The file kept open for the scopes that live; the client calls a plug-in from one thread.
struct TKeptLog {
    int scopes = 0;
    std::string path;  // of the open file
    int fd = -1;
};

TKeptLog& KeptLog() {
    static TKeptLog kept;
    return kept;
}

void CloseKept(TKeptLog& kept) {
    if (kept.fd >= 0) close(kept.fd);
    kept.fd = -1;
    kept.path.clear();
}

struct TSecretLists {
    std::vector<std::string> settings, address;
    std::vector<std::string> all;  // both, longest first: a secret that holds another is masked whole
};

TSecretLists& SecretLists() {
    static TSecretLists lists;
    return lists;
}

// The characters an XML document may hold as a reference: a secret holding one stands in a request or a
// reply as "&amp;", "&#38;" or "&#x26;" as well as the character itself.
constexpr std::string_view kEscapable = "&<>\"'";

bool Escapable(char c) { return kEscapable.find(c) != std::string_view::npos; }

// The length of the XML reference to c at pos ("&amp;", "&#38;", "&#x26;", any case of hexadecimal digits
// and any leading zeros), 0 when none stands there.
size_t ReferenceLength(std::string_view part, size_t pos, char c) {
    static constexpr std::string_view kNames[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    const std::string_view name = kNames[kEscapable.find(c)];
    if (part.compare(pos, name.size(), name) == 0) return name.size();
    if (part.compare(pos, 2, "&#") != 0) return 0;
    size_t at = pos + 2;
    const bool hex = at < part.size() && (part[at] == 'x' || part[at] == 'X');
    if (hex) ++at;
    const size_t digits = at;
    while (at < part.size() && part[at] == '0') ++at;
    const size_t significant = at;
    unsigned value = 0;
    for (; at < part.size() && at - significant < 8; ++at) {
        const char d = part[at];
        const int v = d >= '0' && d <= '9'          ? d - '0'
                      : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                      : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                    : -1;
        if (v < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(v);
    }
    if (at == digits || at >= part.size() || part[at] != ';') return 0;
    return value == static_cast<unsigned char>(c) ? at + 1 - pos : 0;
}

// Where the secret standing at pos ends, its escapable characters as themselves or as references; npos when
// it does not stand there. A "&" of the text may be the secret's own or start a reference, so every position
// the secret's characters so far may have reached is followed at once (in `ends` and `next`, the caller's
// buffers): the cost is the secret's length times those positions, never more, and no stack grows with it.
// The longest match is masked.
size_t MatchEnd(std::string_view part, size_t pos, std::string_view secret, std::vector<size_t>& ends,
                std::vector<size_t>& next) {
    ends.assign(1, pos);
    for (const char c : secret) {
        next.clear();
        const auto reach = [&next](size_t at) {
            if (std::find(next.begin(), next.end(), at) == next.end()) next.push_back(at);
        };
        for (const size_t at : ends) {
            if (at >= part.size()) continue;
            if (part[at] == c) reach(at + 1);
            if (part[at] == '&' && Escapable(c))
                if (const size_t length = ReferenceLength(part, at, c)) reach(at + length);
        }
        if (next.empty()) return std::string_view::npos;
        ends.swap(next);
    }
    return *std::max_element(ends.begin(), ends.end());
}

// Writes the part with every occurrence of one secret as kMasked into out; false when none stands in it. A
// part that is not UTF-8 (systemText 1, -1 until known) is a system text, where a secret starts only where a
// character does: its boundaries are walked once, from one candidate to the next, so a line costs one walk
// however many matches it holds.
bool MaskOne(std::string_view part, std::string_view secret, int& systemText, std::string& out) {
    const bool escapable = secret.find_first_of(kEscapable) != std::string_view::npos;
    // Where the secret may start: the secret itself, or where an escapable first character or a reference
    // to it stands.
    const auto candidate = [&](size_t from) {
        if (!escapable) return part.find(secret, from);
        if (!Escapable(secret[0])) return part.find(secret[0], from);
        return std::min(part.find(secret[0], from), part.find('&', from));
    };
    std::vector<size_t> ends, next;  // MatchEnd's, kept for the whole part
    bool found = false;
    size_t from = 0, boundary = 0;
    for (size_t at = candidate(0); at != std::string_view::npos; at = candidate(at + 1)) {
        // In a system text a byte match may start inside a character; in UTF-8 none does, where the system
        // text's rule would skip the bytes of a character it misreads.
        if (systemText < 0) systemText = text::IsValidUtf8(part) ? 0 : 1;
        if (systemText == 1) {
            while (boundary < at) boundary += text::CharLength(part, boundary);
            if (boundary != at) continue;
        }
        const size_t end = escapable ? MatchEnd(part, at, secret, ends, next) : at + secret.size();
        if (end == std::string_view::npos) continue;
        if (!found) out.clear();
        found = true;
        out.append(part.substr(from, at - from)).append(kMasked);
        from = end;
        at = end - 1;
    }
    if (!found) return false;
    out.append(part.substr(from));
    return true;
}

// The part with every secret written as kMasked; the part itself when none stands in it.
std::string_view Masked(std::string_view part, std::string& masked) {
    int systemText = -1;  // not yet known
    std::string out;
    for (const std::string& secret : SecretLists().all) {
        if (!MaskOne(part, secret, systemText, out)) continue;
        masked.swap(out);
        part = masked;
        systemText = -1;  // the asterisks may stand where a character's bytes stood
    }
    return part;
}

// Writes the pieces with one call, as the kernel takes them; only what a short write left (a full disk, a
// signal) follows in further calls. False when the write failed.
bool WriteWhole(int fd, std::vector<iovec>& pieces) {
    size_t first = 0;
    while (first < pieces.size()) {
        const ssize_t n = writev(fd, pieces.data() + first,
                                 static_cast<int>(std::min<size_t>(pieces.size() - first, IOV_MAX)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        auto done = static_cast<size_t>(n);
        for (; first < pieces.size() && done >= pieces[first].iov_len; ++first) done -= pieces[first].iov_len;
        if (done > 0) {
            pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + done;
            pieces[first].iov_len -= done;
        }
    }
    return true;
}

}  // namespace

void SetLogSecrets(TLogSecrets list, std::vector<std::string> secrets) {
    TSecretLists& lists = SecretLists();
    (list == TLogSecrets::Settings ? lists.settings : lists.address) = std::move(secrets);
    lists.all = lists.settings;
    lists.all.insert(lists.all.end(), lists.address.begin(), lists.address.end());
    std::erase(lists.all, std::string());
    std::sort(lists.all.begin(), lists.all.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    lists.all.erase(std::unique(lists.all.begin(), lists.all.end()), lists.all.end());
}

TDebugLogScope::TDebugLogScope() { ++KeptLog().scopes; }

TDebugLogScope::~TDebugLogScope() {
    TKeptLog& kept = KeptLog();
    if (--kept.scopes > 0) return;
    CloseKept(kept);
}

void WriteDebugLog(const std::string& line) { WriteDebugLog(std::initializer_list<std::string_view>{line}); }

void WriteDebugLog(std::initializer_list<std::string_view> parts) {
    try {
        const text::TDateTime now = text::Now();
        const std::string folder = forms::ExeFolder() + PluginWords().LogFolder;
        const std::string path = folder + text::FormatDateTime("yyyy-mm-dd", now) + ".Log";
        const std::string stamp = text::FormatDateTime("hh:nn:ss:zzz", now) + ":";
        TKeptLog& kept = KeptLog();
        const bool keep = kept.scopes > 0;
        if (keep && kept.path != path) CloseKept(kept);
        int fd = keep ? kept.fd : -1;
        if (fd < 0) {
            std::filesystem::create_directories(folder);
            fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd < 0) return;
            if (keep) {
                kept.fd = fd;
                kept.path = path;
            }
        }
        // The line goes out in one write to the file opened for appending, so no other process writing the
        // day's file puts its bytes inside it.
        std::vector<std::string> masked(parts.size());
        std::vector<iovec> pieces;
        pieces.reserve(parts.size() + 2);
        const auto piece = [&pieces](std::string_view bytes) {
            if (!bytes.empty()) pieces.push_back({const_cast<char*>(bytes.data()), bytes.size()});
        };
        piece(stamp);
        size_t i = 0;
        for (std::string_view part : parts) piece(Masked(part, masked[i++]));
        piece("\r\n");
        const bool written = WriteWhole(fd, pieces);
        if (!keep) {
            close(fd);
        } else if (!written) {
            // A full disk: the next line tries the file opened afresh.
            CloseKept(kept);
        }
    } catch (const std::exception&) {
        // A read-only program folder or a full disk: the operation goes on without its log line.
    }
}

bool LoadDebugFlag() {
    ini::TIniFile file(forms::ExeFolder() + PluginWords().IniName);
    return file.ReadString("Default", "IsDebug", "0") == "1";
}

std::string LoggedDocument(const xml::Document& doc, bool debug, const std::string& caption) {
    std::string utf8 = doc.Text();
    if (debug) WriteDebugLog({caption, text::FromUtf8(utf8)});
    return utf8;
}

}  // namespace core
