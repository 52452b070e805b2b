#include "core/debuglog.h"

#include <fcntl.h>
#include <sys/stat.h>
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
    std::string cutPath;  // the file whose last line a failed write cut short, whether kept or not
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

// Where a part's characters start, the part read once as it was given: as UTF-8 where its bytes are
// well-formed UTF-8, else as a system text. Either reading is a guess (a code-page text may be well-formed
// UTF-8, a reply in UTF-8 but for one stray byte reads as a system text), so a secret is masked wherever its
// bytes stand, together with the characters of this reading it touches. The part is judged, and a system
// text's characters walked from its start, only when a secret first stands in it.
class TBoundaries {
public:
    explicit TBoundaries(std::string_view part) : part_(part) {}

    // True at the start of a character and at either end of the part.
    bool At(size_t pos) {
        if (pos == 0 || pos >= part_.size()) return true;
        if (form_ == EForm::Unknown) form_ = text::IsValidUtf8(part_) ? EForm::Utf8 : EForm::SystemText;
        if (form_ == EForm::Utf8) return (static_cast<unsigned char>(part_[pos]) & 0xC0) != 0x80;
        if (starts_.empty()) {
            starts_.resize(part_.size());
            for (size_t at = 0; at < part_.size(); at += text::CharLength(part_, at)) starts_[at] = true;
        }
        return starts_[pos];
    }

    // The start of the character pos stands in, and the end of the one the byte before end stands in.
    size_t Before(size_t pos) {
        while (!At(pos)) --pos;
        return pos;
    }
    size_t After(size_t end) {
        while (!At(end)) ++end;
        return end;
    }

private:
    enum class EForm { Unknown, Utf8, SystemText };
    std::string_view part_;
    EForm form_ = EForm::Unknown;
    std::vector<bool> starts_;  // of a system text, once walked
};

// How long the secret's run of characters XML leaves alone is from pos on.
size_t PlainRun(std::string_view secret, size_t pos) {
    const size_t escapable = secret.find_first_of(kEscapable, pos);
    return (escapable == std::string_view::npos ? secret.size() : escapable) - pos;
}

// Where a secret may start in a part, in order: where its leading run of characters XML leaves alone stands,
// or, for a secret whose first character XML escapes, where that character or a "&" stands. Each of those
// two searches keeps its next hit and runs again only once the candidates have passed it, so the part is
// searched once for each however many candidates it holds.
class TStarts {
public:
    TStarts(std::string_view part, std::string_view secret)
        : part_(part), head_(secret.substr(0, PlainRun(secret, 0))), first_(secret[0]) {
        if (!head_.empty()) return;
        nextFirst_ = part_.find(first_);
        nextReference_ = first_ == '&' ? std::string_view::npos : part_.find('&');
    }

    // The length of the secret's leading run, matched already where a candidate stands.
    size_t Head() const { return head_.size(); }

    size_t From(size_t from) {
        if (!head_.empty()) return part_.find(head_, from);
        if (nextFirst_ < from) nextFirst_ = part_.find(first_, from);
        if (nextReference_ < from) nextReference_ = part_.find('&', from);
        return std::min(nextFirst_, nextReference_);
    }

private:
    std::string_view part_, head_;
    char first_;
    size_t nextFirst_ = std::string_view::npos, nextReference_ = std::string_view::npos;
};

// Where the secret standing at pos ends, its escapable characters as themselves or as references; npos when
// it does not stand there. Its first `head` bytes are matched already. A "&" of the text may be the secret's
// own or start a reference, so every position the secret's characters so far may have reached is followed at
// once (in `ends` and `next`, the caller's buffers), a run of characters XML leaves alone compared whole: the
// cost is the secret's length times those few positions, and no stack grows with it. The longest match is
// masked.
size_t MatchEnd(std::string_view part, size_t pos, std::string_view secret, size_t head,
                std::vector<size_t>& ends, std::vector<size_t>& next) {
    ends.assign(1, pos + head);
    for (size_t i = head; i < secret.size();) {
        next.clear();
        const auto reach = [&next](size_t at) {
            if (std::find(next.begin(), next.end(), at) == next.end()) next.push_back(at);
        };
        const char c = secret[i];
        if (Escapable(c)) {
            for (const size_t at : ends) {
                if (at >= part.size()) continue;
                if (part[at] == c) reach(at + 1);
                if (part[at] == '&')
                    if (const size_t length = ReferenceLength(part, at, c)) reach(at + length);
            }
            ++i;
        } else {
            const std::string_view run = secret.substr(i, PlainRun(secret, i));
            for (const size_t at : ends)
                if (part.compare(at, run.size(), run) == 0) reach(at + run.size());
            i += run.size();
        }
        if (next.empty()) return std::string_view::npos;
        ends.swap(next);
    }
    return *std::max_element(ends.begin(), ends.end());
}

// Adds where one secret stands in the part to `spans`, in order, each occurrence as [start, end) widened to
// the characters it touches, so that no character is cut and no secret's bytes are written whatever the
// part's characters truly are.
void FindSecret(std::string_view part, std::string_view secret, TBoundaries& boundaries,
                std::vector<size_t>& ends, std::vector<size_t>& next,
                std::vector<std::pair<size_t, size_t>>& spans) {
    const bool escapable = secret.find_first_of(kEscapable) != std::string_view::npos;
    TStarts starts(part, secret);
    for (size_t at = starts.From(0); at != std::string_view::npos; at = starts.From(at + 1)) {
        size_t end = escapable ? MatchEnd(part, at, secret, starts.Head(), ends, next) : at + secret.size();
        if (end == std::string_view::npos) continue;
        end = boundaries.After(end);
        spans.emplace_back(boundaries.Before(at), end);
        at = end - 1;
    }
}

// The part with every secret written as kMasked; the part itself when none stands in it. Every secret is
// looked for in the part as given, so a mask never hides another secret, nor makes one out of the text around
// it; where two occurrences overlap, one mask stands for both.
std::string_view Masked(std::string_view part, std::string& masked) {
    const std::vector<std::string>& secrets = SecretLists().all;
    if (secrets.empty() || part.empty()) return part;
    TBoundaries boundaries(part);
    std::vector<size_t> ends, next;  // MatchEnd's, kept for the whole part
    std::vector<std::pair<size_t, size_t>> spans;
    for (const std::string& secret : secrets) {
        const size_t sorted = spans.size();
        FindSecret(part, secret, boundaries, ends, next, spans);
        if (sorted > 0 && sorted < spans.size())
            std::inplace_merge(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(sorted),
                               spans.end());
    }
    if (spans.empty()) return part;
    masked.clear();
    size_t from = 0;
    for (size_t i = 0; i < spans.size();) {
        const size_t start = spans[i].first;
        size_t end = spans[i].second;
        for (++i; i < spans.size() && spans[i].first < end; ++i) end = std::max(end, spans[i].second);
        masked.append(part.substr(from, start - from)).append(kMasked);
        from = end;
    }
    masked.append(part.substr(from));
    return masked;
}

// Writes the pieces with one call, as the kernel takes them; only what a short write left (a full disk, a
// signal) follows in further calls. Gives how many bytes went out: fewer than the pieces hold when the
// write failed.
size_t WriteWhole(int fd, std::vector<iovec>& pieces) {
    size_t first = 0, written = 0;
    while (first < pieces.size()) {
        const ssize_t n = writev(fd, pieces.data() + first,
                                 static_cast<int>(std::min<size_t>(pieces.size() - first, IOV_MAX)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        auto done = static_cast<size_t>(n);
        written += done;
        for (; first < pieces.size() && done >= pieces[first].iov_len; ++first) done -= pieces[first].iov_len;
        if (done > 0) {
            pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + done;
            pieces[first].iov_len -= done;
        }
    }
    return written;
}

// True when the log file ends in a line end; `written` is the fstat of the descriptor the line goes to. That
// one is open for writing only, so the path is opened again to read; where it names another file by now (the
// user moved the day's file away), this tells nothing and gives false.
bool EndsInLineEnd(const struct stat& written, const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    char last = 0;
    const bool ends = fstat(fd, &st) == 0 && st.st_dev == written.st_dev && st.st_ino == written.st_ino &&
                      st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) == 1 && last == '\n';
    close(fd);
    return ends;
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
        // day's file puts its bytes inside it. After a line a full disk cut short, the next starts on a line
        // of its own.
        std::vector<std::string> masked(parts.size());
        std::vector<iovec> pieces;
        pieces.reserve(parts.size() + 3);
        const auto piece = [&pieces](std::string_view bytes) {
            if (!bytes.empty()) pieces.push_back({const_cast<char*>(bytes.data()), bytes.size()});
        };
        // A file the user emptied or took away to make room starts with the line itself, and so does one cut
        // back to the end of a whole line: only the line after a cut looks at the file.
        bool cut = kept.cutPath == path;
        if (cut) {
            struct stat st;
            cut = fstat(fd, &st) != 0 || (st.st_size > 0 && !EndsInLineEnd(st, path));
            if (!cut) kept.cutPath.clear();
        }
        if (cut) piece("\r\n");
        piece(stamp);
        size_t i = 0;
        for (std::string_view part : parts) piece(Masked(part, masked[i++]));
        piece("\r\n");
        size_t length = 0;
        for (const iovec& p : pieces) length += p.iov_len;
        const size_t out = WriteWhole(fd, pieces);
        const bool written = out == length;
        if (written && cut) kept.cutPath.clear();
        if (!written && out > 0) kept.cutPath = path;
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
