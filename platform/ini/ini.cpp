#include "platform/ini/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/text/text.h"

namespace ini {
namespace {

std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// How a file is written: the plain form holds system texts; an editor may have saved it as UTF-8 or UTF-16
// with a byte order mark.
enum class EForm { Plain, Utf8, Utf16Le, Utf16Be };

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kUtf16LeMark = "\xFF\xFE", kUtf16BeMark = "\xFE\xFF";

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 bytes to UTF-8; a lone surrogate or a cut last unit becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian) {
    auto unit = [&](size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]),
                   second = static_cast<unsigned char>(bytes[i + 1]);
        return littleEndian ? (second << 8 | first) : (first << 8 | second);
    };
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        if (i + 1 >= bytes.size()) {
            AppendUtf8(out, 0xFFFD);
            break;
        }
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// UTF-8 (as text::ToUtf8 gives it, so well-formed but for bytes kept through) to UTF-16; a byte that starts
// no character becomes U+FFFD.
std::string Utf8ToUtf16(std::string_view utf8, bool littleEndian) {
    std::string out;
    auto put = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += littleEndian ? low : high;
        out += littleEndian ? high : low;
    };
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        char32_t c = 0xFFFD;
        if (length == 1) {
            c = lead;
        } else if (length > 1 && i + length <= utf8.size()) {
            c = lead & (0x7F >> length);
            for (size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += length ? length : 1;
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

// Closes a descriptor on every path out of a function.
struct TFd {
    int fd = -1;
    ~TFd() {
        if (fd >= 0) close(fd);
    }
};

// The whole content of a regular file; false for anything else (missing, a folder, a pipe, a device) and on a
// read error. Neither the open nor a read waits: a pipe is opened without waiting for a writer and then
// refused, and a device that never ends (/dev/zero) is never read.
bool ReadRegularFile(const std::string& fileName, std::string& bytes) {
    TFd in{open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    struct stat st;
    if (in.fd < 0 || fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    char block[4096];
    for (;;) {
        const ssize_t n = read(in.fd, block, sizeof block);
        if (n == 0) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes.append(block, static_cast<size_t>(n));
    }
}

// The file's lines as system texts and the form it is in; a line may end in CR LF, LF or CR alone. False
// when the file cannot be read, as if it were not there.
bool ReadLines(const std::string& fileName, std::vector<std::string>& lines, EForm& form) {
    std::string bytes;
    if (!ReadRegularFile(fileName, bytes)) return false;
    std::string_view content = bytes;
    std::string decoded;
    form = EForm::Plain;
    if (content.starts_with(kUtf8Mark)) {
        form = EForm::Utf8;
        decoded = text::FromUtf8(content.substr(kUtf8Mark.size()), text::Invalid::Keep);
    } else if (content.starts_with(kUtf16LeMark) || content.starts_with(kUtf16BeMark)) {
        form = content.starts_with(kUtf16LeMark) ? EForm::Utf16Le : EForm::Utf16Be;
        decoded = text::FromUtf8(Utf16ToUtf8(content.substr(2), form == EForm::Utf16Le), text::Invalid::Keep);
    }
    if (form != EForm::Plain) content = decoded;
    for (size_t start = 0; start < content.size();) {
        const size_t end = content.find_first_of("\r\n", start);
        lines.emplace_back(content.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return true;
}

// The lines as a file of the given form, each ending in CR LF.
std::string FileText(const std::vector<std::string>& lines, EForm form) {
    std::string plain;
    for (const auto& line : lines) plain += line + "\r\n";
    switch (form) {
        case EForm::Plain:
            return plain;
        case EForm::Utf8:
            return std::string(kUtf8Mark) + text::ToUtf8(plain, text::Invalid::Keep);
        case EForm::Utf16Le:
            return std::string(kUtf16LeMark) + Utf8ToUtf16(text::ToUtf8(plain, text::Invalid::Keep), true);
        case EForm::Utf16Be:
            return std::string(kUtf16BeMark) + Utf8ToUtf16(text::ToUtf8(plain, text::Invalid::Keep), false);
    }
    return plain;
}

// The section name when the line is a section header, else false.
bool SectionOf(const std::string& line, std::string& name) {
    std::string t = TrimBlanks(line);
    if (t.size() < 2 || t.front() != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = TrimBlanks(t.substr(1, close - 1));
    return true;
}

// The entry name and raw value when the line is "name=value", else false.
bool EntryOf(const std::string& line, std::string& name, std::string& value) {
    std::string t = TrimBlanks(line);
    if (t.empty() || t[0] == ';') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    name = TrimBlanks(t.substr(0, eq));
    value = TrimBlanks(t.substr(eq + 1));
    return true;
}

[[noreturn]] void ThrowCannotWrite(const std::string& fileName, const std::string& why) {
    throw std::runtime_error("Cannot write " + fileName + ": " + why);
}
[[noreturn]] void ThrowCannotWrite(const std::string& fileName, int error) {
    ThrowCannotWrite(fileName, std::strerror(error));
}
constexpr const char* kNotAFile = "not a regular file";

// The name a link leads to, link after link, whether or not a file stands there: writing through a link
// writes the file it names and keeps the link.
std::string LinkedName(const std::string& fileName) {
    std::string name = fileName;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
        if (hops == 40) ThrowCannotWrite(fileName, ELOOP);
        char target[PATH_MAX];
        const ssize_t n = readlink(name.c_str(), target, sizeof target);
        if (n < 0) ThrowCannotWrite(fileName, errno);
        if (static_cast<size_t>(n) == sizeof target) ThrowCannotWrite(fileName, ENAMETOOLONG);
        const std::string linked(target, static_cast<size_t>(n));
        const size_t slash = name.rfind('/');
        name = linked.starts_with('/') || slash == std::string::npos ? linked
                                                                     : name.substr(0, slash + 1) + linked;
    }
}

void WriteAll(int fd, const std::string& fileName, const std::string& content) {
    for (size_t done = 0; done < content.size();) {
        const ssize_t n = pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowCannotWrite(fileName, errno);
        done += static_cast<size_t>(n);
    }
}

void Close(TFd& file, const std::string& fileName) {
    const int closed = close(file.fd);
    file.fd = -1;
    if (closed != 0) ThrowCannotWrite(fileName, errno);
}

// Writes over the file in place, for a folder that takes no new file: the room for the new content is
// taken first where the file system can, so a full disk refuses the write before the file is cut.
void WriteInPlace(const std::string& fileName, const std::string& name, const std::string& content) {
    TFd out{open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (out.fd < 0) ThrowCannotWrite(fileName, errno);
    // The name may have been given to something else since it was looked at.
    struct stat st;
    if (fstat(out.fd, &st) != 0) ThrowCannotWrite(fileName, errno);
    if (!S_ISREG(st.st_mode)) ThrowCannotWrite(fileName, kNotAFile);
    if (!content.empty() &&
        fallocate(out.fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        ThrowCannotWrite(fileName, errno);
    WriteAll(out.fd, fileName, content);
    if (ftruncate(out.fd, static_cast<off_t>(content.size())) != 0) ThrowCannotWrite(fileName, errno);
    Close(out, fileName);
}

// Writes the file whole, creating it when missing. A file that stands there is written anew beside it, and
// the new one takes its name only once it is whole and on disk: a write the disk refuses leaves the file as
// it was. The file keeps its mode, and a link keeps leading to it. Only a regular file is written: a folder,
// a pipe or a device of its name is refused without being opened.
void WriteRegularFile(const std::string& fileName, const std::string& content) {
    const std::string name = LinkedName(fileName);
    struct stat st;
    if (stat(name.c_str(), &st) != 0) {
        // Nothing to lose: the file is made here, and taken away again when it cannot be written whole.
        TFd out{open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666)};
        if (out.fd < 0) ThrowCannotWrite(fileName, errno);
        try {
            WriteAll(out.fd, fileName, content);
            Close(out, fileName);
        } catch (...) {
            unlink(name.c_str());
            throw;
        }
        return;
    }
    if (S_ISDIR(st.st_mode)) ThrowCannotWrite(fileName, EISDIR);
    if (!S_ISREG(st.st_mode)) ThrowCannotWrite(fileName, kNotAFile);
    const size_t slash = name.rfind('/');
    std::string temp = (slash == std::string::npos ? "" : name.substr(0, slash + 1)) + "." +
                       name.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    TFd out{mkostemp(temp.data(), O_CLOEXEC)};
    if (out.fd < 0) {
        // A folder that takes no new file may still hold a file that may be written.
        if (errno == EACCES || errno == EPERM) return WriteInPlace(fileName, name, content);
        ThrowCannotWrite(fileName, errno);
    }
    try {
        if (fchmod(out.fd, st.st_mode & 07777) != 0) ThrowCannotWrite(fileName, errno);
        WriteAll(out.fd, fileName, content);
        if (fsync(out.fd) != 0) ThrowCannotWrite(fileName, errno);
        Close(out, fileName);
        if (rename(temp.c_str(), name.c_str()) != 0) ThrowCannotWrite(fileName, errno);
    } catch (...) {
        unlink(temp.c_str());
        throw;
    }
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const {
    std::vector<std::string> lines;
    EForm form;
    if (!ReadLines(fileName_, lines, form)) return def;
    bool inSection = false;
    for (const auto& line : lines) {
        std::string name, value;
        if (SectionOf(line, name)) {
            inSection = text::SameText(name, section);
            continue;
        }
        if (!inSection || !EntryOf(line, name, value) || !text::SameText(name, ident)) continue;
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return def;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) const {
    std::vector<std::string> lines;
    // A file an editor saved as UTF-8 or UTF-16 stays so, so that the editor shows it as before.
    EForm form = EForm::Plain;
    ReadLines(fileName_, lines, form);
    const std::string entry = ident + "=" + value;
    bool inSection = false, done = false;
    size_t sectionEnd = std::string::npos;  // index after the section's last non-blank line
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        std::string name, raw;
        if (SectionOf(lines[i], name)) {
            if (inSection) break;
            inSection = text::SameText(name, section);
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (EntryOf(lines[i], name, raw) && text::SameText(name, ident)) {
            lines[i] = entry;
            done = true;
        } else if (!TrimBlanks(lines[i]).empty()) {
            sectionEnd = i + 1;
        }
    }
    if (!done) {
        if (sectionEnd == std::string::npos) {
            lines.push_back("[" + section + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
        }
    }
    WriteRegularFile(fileName_, FileText(lines, form));
}

}  // namespace ini
