#include "platform/ini/ini.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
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

// Writes the content from the file's start; gives 0, or the error that stopped it.
int WriteAll(int fd, const std::string& content) {
    for (size_t done = 0; done < content.size();) {
        const ssize_t n = pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Closes the file; gives 0, or the error the close reported.
int Close(TFd& file) {
    const int closed = close(file.fd);
    file.fd = -1;
    return closed == 0 ? 0 : errno;
}

// The disk has no room for a new file: no block, no inode, or the user's quota spent.
bool NoRoom(int error) { return error == ENOSPC || error == EDQUOT; }

// What a call that fills a buffer gives, asked first with none for the size it needs and again while what
// it gives grows in between; false on an error.
template <typename TFill>
bool ReadGrowing(const TFill& fill, std::string& bytes) {
    for (;;) {
        const ssize_t size = fill(nullptr, 0);
        if (size < 0) return false;
        bytes.resize(static_cast<size_t>(size));
        const ssize_t n = fill(bytes.data(), bytes.size());
        if (n >= 0 && n <= size) {
            bytes.resize(static_cast<size_t>(n));
            return true;
        }
        if (n < 0 && errno != ERANGE) return false;
    }
}

// A file's extended attributes by name, its ACL among them; false where they cannot be read. A file system
// that keeps none gives none.
bool ReadAttributes(int fd, std::map<std::string, std::string>& attributes) {
    std::string names;
    if (!ReadGrowing([fd](char* buffer, size_t size) { return flistxattr(fd, buffer, size); }, names))
        return errno == ENOTSUP;
    for (size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        std::string value;
        if (!ReadGrowing(
                [fd, &name](char* buffer, size_t size) { return fgetxattr(fd, name.c_str(), buffer, size); },
                value))
            return false;
        attributes.emplace(name, std::move(value));
    }
    return true;
}

// Gives the file these extended attributes and no other (one the folder's default ACL gave it goes); false
// where one cannot be set or taken away.
bool TakeAttributes(int fd, const std::map<std::string, std::string>& wanted) {
    std::map<std::string, std::string> has;
    if (!ReadAttributes(fd, has)) return false;
    for (const auto& [name, value] : has)
        if (!wanted.contains(name) && fremovexattr(fd, name.c_str()) != 0) return false;
    for (const auto& [name, value] : wanted) {
        const auto now = has.find(name);
        if (now != has.end() && now->second == value) continue;
        if (fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

// The attributes a user sets on a file (chattr: no dump, no access time, ...); 0 where the file system keeps
// none.
int UserFlags(int fd) {
    int flags = 0;
    return ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 ? flags & FS_FL_USER_MODIFIABLE : 0;
}

// The name of a new file beside the one it is to replace, taken away again unless it took the old one's name.
struct TBeside {
    std::string path;
    bool made = false;
    ~TBeside() {
        if (made) unlink(path.c_str());
    }
};

// Writes the file anew beside the old one and renames it over the old one once it is whole and on disk, so
// that a reader, or a save the disk refuses, finds the file whole: where the new file takes the old one's
// place whole (the old one's only name, its owner, group, mode, extended attributes, ACL and user attributes
// as they were) and the folder lets it. Gives false, with nothing left beside, where the new file cannot or
// the disk has no room for it, to write in place instead; throws where the save fails.
bool WriteBeside(const std::string& fileName, const std::string& name, int old, const struct stat& st,
                 const std::string& content) {
    std::map<std::string, std::string> attributes;
    if (st.st_nlink != 1 || !ReadAttributes(old, attributes)) return false;
    const size_t slash = name.rfind('/');
    TBeside beside;
    beside.path = (slash == std::string::npos ? "" : name.substr(0, slash + 1)) + "." +
                  name.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    TFd out{mkostemp(beside.path.data(), O_CLOEXEC)};
    beside.made = out.fd >= 0;
    if (out.fd < 0) {
        // A folder that takes no new file (read-only, or the file alone mounted writable) may still hold a
        // file that may be written.
        if (errno == EACCES || errno == EPERM || errno == EROFS || NoRoom(errno)) return false;
        ThrowCannotWrite(fileName, errno);
    }
    const int fd = out.fd;
    // The owner and group first, as a change of them clears the mode's set-id bits; an ACL sets the mode's
    // group bits again, so the mode comes after the attributes.
    struct stat made;
    if (fstat(fd, &made) != 0) ThrowCannotWrite(fileName, errno);
    if ((made.st_uid != st.st_uid || made.st_gid != st.st_gid) && fchown(fd, st.st_uid, st.st_gid) != 0)
        return false;
    if (!TakeAttributes(fd, attributes) || fchmod(fd, st.st_mode & 07777) != 0 || fstat(fd, &made) != 0 ||
        made.st_uid != st.st_uid || made.st_gid != st.st_gid ||
        (made.st_mode & 07777) != (st.st_mode & 07777) || UserFlags(fd) != UserFlags(old))
        return false;
    int error = WriteAll(fd, content);
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (error == 0) error = Close(out);
    if (NoRoom(error)) return false;
    if (error != 0) ThrowCannotWrite(fileName, error);
    if (rename(beside.path.c_str(), name.c_str()) == 0) {
        beside.made = false;
        return true;
    }
    // A file mounted over the name (EBUSY), another user's file in a sticky folder (EPERM), another file
    // system (EXDEV): the file itself is written.
    if (errno == EBUSY || errno == EPERM || errno == EACCES || errno == EXDEV) return false;
    ThrowCannotWrite(fileName, errno);
}

// Writes over the file in place, for a file a new one cannot take the place of: the room for the new content
// is taken first where the file system can reserve it, so a save that needs more room than a full disk has
// is refused before the file is cut, and one that needs no more than the file holds is written.
void WriteInPlace(const std::string& fileName, TFd& file, const std::string& content) {
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        content.size() > limit.rlim_cur)
        ThrowCannotWrite(fileName, EFBIG);
    if (!content.empty() &&
        fallocate(file.fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        ThrowCannotWrite(fileName, errno);
    int error = WriteAll(file.fd, content);
    if (error == 0 && ftruncate(file.fd, static_cast<off_t>(content.size())) != 0) error = errno;
    if (error == 0) error = Close(file);
    if (error != 0) ThrowCannotWrite(fileName, error);
}

// Writes the file whole, creating it when missing. Only a file this user may write is saved, whatever its
// folder allows, and only a regular file: a folder, a pipe or a device of its name is refused without being
// opened. A file that stands there is written anew beside it where the new one can take its place whole, and
// in place elsewhere; a link keeps leading to it.
void WriteRegularFile(const std::string& fileName, const std::string& content) {
    const std::string name = LinkedName(fileName);
    for (int tries = 1;; ++tries) {
        struct stat st;
        if (stat(name.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) ThrowCannotWrite(fileName, EISDIR);
            if (!S_ISREG(st.st_mode)) ThrowCannotWrite(fileName, kNotAFile);
            // The kernel's own answer for the file itself: its mode, its ACL, a read-only mount.
            TFd file{open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
            if (file.fd < 0) ThrowCannotWrite(fileName, errno);
            // The name may have been given to something else since it was looked at.
            if (fstat(file.fd, &st) != 0) ThrowCannotWrite(fileName, errno);
            if (!S_ISREG(st.st_mode)) ThrowCannotWrite(fileName, kNotAFile);
            if (!WriteBeside(fileName, name, file.fd, st, content)) WriteInPlace(fileName, file, content);
            return;
        }
        // Nothing to lose: the file is made here, and taken away again when it cannot be written whole.
        TFd out{open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666)};
        if (out.fd >= 0) {
            int error = WriteAll(out.fd, content);
            if (error == 0) error = Close(out);
            if (error == 0) return;
            unlink(name.c_str());
            ThrowCannotWrite(fileName, error);
        }
        // Another client made it since it was looked for: it is saved into as a file that stands there.
        if (errno != EEXIST || tries == 16) ThrowCannotWrite(fileName, errno);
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
