#include "platform/rewrite/rewrite.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>

namespace rewrite {
namespace {

using TClock = std::chrono::steady_clock;

// How long a rewrite, or a read, waits for another rewrite to let go of the file.
constexpr auto kLockWait = std::chrono::seconds(3);

// Closes a descriptor, and with it the file's lock, on every path out of a function.
struct TFd {
    int fd = -1;
    ~TFd() {
        if (fd >= 0) close(fd);
    }
};

// Closes the file; gives 0, or the error the close reported.
int Close(TFd& file) {
    const int closed = close(file.fd);
    file.fd = -1;
    return closed == 0 ? 0 : errno;
}

[[noreturn]] void ThrowCannotWrite(const std::string& fileName, const std::string& why) {
    throw std::runtime_error("Cannot write " + fileName + ": " + why);
}
[[noreturn]] void ThrowCannotWrite(const std::string& fileName, int error) {
    ThrowCannotWrite(fileName, std::strerror(error));
}
constexpr const char* kNotAFile = "not a regular file";
constexpr const char* kBusy = "another program is saving it";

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

// Locks the file, shared for a read or exclusive for a rewrite (LOCK_SH, LOCK_EX), waiting for whoever holds
// it to let go until the deadline. Gives 0, or the error that stopped it: EWOULDBLOCK once the time is up.
int Lock(int fd, int how, TClock::time_point deadline) {
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (flock(fd, how | LOCK_NB) == 0) return 0;
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK || TClock::now() >= deadline) return error;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(8));
    }
}

// Reads the file from its start to its end onto `bytes`, which starts empty; false on a read error.
bool ReadAll(int fd, std::string& bytes) {
    char block[4096];
    for (;;) {
        const ssize_t n = pread(fd, block, sizeof block, static_cast<off_t>(bytes.size()));
        if (n == 0) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes.append(block, static_cast<size_t>(n));
    }
}

// Writes the bytes from the offset on; gives 0, or the error that stopped it.
int WriteAt(int fd, const std::string& bytes, size_t offset) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n =
            pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// The disk has no room for a new file: no block, no inode, or the user's quota spent.
bool NoRoom(int error) { return error == ENOSPC || error == EDQUOT; }

// A write past the process's file-size limit would end the process (SIGXFSZ), and the client with it: a
// rewrite that needs a file this large is refused before anything is written.
void RefuseBeyondSizeLimit(const std::string& fileName, size_t size) {
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur)
        ThrowCannotWrite(fileName, EFBIG);
}

// `size` bytes that hold no text of the file: blanks ending in a line end, as the file's encoding writes
// them.
std::string Blanks(size_t size, const TContent& content) {
    const std::string blank = content.blank.empty() ? " " : content.blank;
    const size_t end = size >= content.lineEnd.size() ? size - content.lineEnd.size() : size;
    std::string blanks;
    blanks.reserve(size);
    while (blanks.size() < end) blanks += blank;
    blanks.resize(end);
    if (end < size) blanks += content.lineEnd;
    return blanks;
}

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

// A name of this rewrite's making, taken away again unless it is kept.
struct TMadeName {
    std::string path;
    bool made = false;
    ~TMadeName() {
        if (made) unlink(path.c_str());
    }
};

// The file a rewrite holds: open for reading and writing, and locked.
struct TLocked {
    TFd file;
    struct stat st {};
    bool created = false;  // by this rewrite
};

// Opens the file the name leads to for reading and writing, or makes it where it is missing, and locks it,
// waiting for another rewrite to let go until the deadline. Gives false where the name leads elsewhere once
// the lock is held (another client put a new file in its place, took it away, or made it first), for the
// caller to start over.
bool OpenLocked(const std::string& fileName, const std::string& name, TClock::time_point deadline,
                TLocked& locked) {
    struct stat st;
    if (stat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) ThrowCannotWrite(fileName, EISDIR);
        if (!S_ISREG(st.st_mode)) ThrowCannotWrite(fileName, kNotAFile);
        // The kernel's own answer for the file itself (its mode, its ACL, a read-only mount), whatever the
        // folder allows. A file its user may write but not read is refused too: its entries would be lost.
        locked.file.fd = open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (locked.file.fd < 0 && errno == ENOENT) return false;
    } else if (errno == ENOENT) {
        locked.file.fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (locked.file.fd < 0 && errno == EEXIST) return false;
        locked.created = true;
    }
    if (locked.file.fd < 0) ThrowCannotWrite(fileName, errno);
    if (const int error = Lock(locked.file.fd, LOCK_EX, deadline); error != 0)
        ThrowCannotWrite(fileName, error == EWOULDBLOCK ? kBusy : std::strerror(error));
    // The name may have been given to something else since it was looked at.
    struct stat now;
    if (fstat(locked.file.fd, &locked.st) != 0) ThrowCannotWrite(fileName, errno);
    if (!S_ISREG(locked.st.st_mode)) ThrowCannotWrite(fileName, kNotAFile);
    if (stat(name.c_str(), &now) != 0) {
        if (errno == ENOENT) return false;
        ThrowCannotWrite(fileName, errno);
    }
    return now.st_dev == locked.st.st_dev && now.st_ino == locked.st.st_ino;
}

// Writes the file anew beside the old one and renames it over the old one once it is whole and on disk, so
// that a save the disk refuses leaves the file whole: where the new file takes the old one's place whole
// (the old one's only name, its owner, group, mode, extended attributes, ACL and user attributes as they
// were) and the folder lets it. Gives false, with nothing left beside, where the new file cannot or the disk
// has no room for it, to write in place instead; throws where the save fails.
bool WriteBeside(const std::string& fileName, const std::string& name, int old, const struct stat& st,
                 const std::string& bytes) {
    std::map<std::string, std::string> attributes;
    if (st.st_nlink != 1 || !ReadAttributes(old, attributes)) return false;
    const size_t slash = name.rfind('/');
    TMadeName beside;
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
    int error = WriteAt(fd, bytes, 0);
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

// Writes over the file in place, for a file a new one cannot take the place of. The room is taken before an
// old byte is written over: reserved where the file system can, else the file grown to its new size with
// blanks, and given back its old size where the disk has no room for them. Then the new bytes, followed by
// blanks over the old ones that lie past them, go in one write, and the file is cut to its new size and put
// on disk: killed before that write it reads as the old file, after it as the new one.
void WriteInPlace(const std::string& fileName, int fd, size_t oldSize, const TContent& content) {
    const size_t newSize = content.bytes.size();
    RefuseBeyondSizeLimit(fileName, std::max(oldSize, newSize));
    if (newSize > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize)) != 0) {
        // ext2, ext3 and an ext4 without extents reserve nothing.
        if (errno != EOPNOTSUPP && errno != ENOSYS) ThrowCannotWrite(fileName, errno);
        if (newSize > oldSize) {
            if (const int error = WriteAt(fd, Blanks(newSize - oldSize, content), oldSize); error != 0) {
                (void)!ftruncate(fd, static_cast<off_t>(oldSize));
                ThrowCannotWrite(fileName, error);
            }
        }
    }
    std::string padded;
    if (oldSize > newSize) padded = content.bytes + Blanks(oldSize - newSize, content);
    int error = WriteAt(fd, oldSize > newSize ? padded : content.bytes, 0);
    if (error == 0 && oldSize > newSize && ftruncate(fd, static_cast<off_t>(newSize)) != 0) error = errno;
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (error != 0) ThrowCannotWrite(fileName, error);
}

}  // namespace

void RewriteFile(const std::string& fileName, const TEdit& edit) {
    const std::string name = LinkedName(fileName);
    const TClock::time_point deadline = TClock::now() + kLockWait;
    for (;;) {
        // Open and lock; another client's new file in the old one's place is opened and waited for in turn,
        // as long as the time allows.
        TLocked locked;
        if (!OpenLocked(fileName, name, deadline, locked)) {
            if (TClock::now() >= deadline) ThrowCannotWrite(fileName, kBusy);
            continue;
        }
        // Read.
        std::string bytes;
        if (!ReadAll(locked.file.fd, bytes)) ThrowCannotWrite(fileName, errno);
        const TContent content = edit(bytes);
        // Write: a file this rewrite made holds nothing to lose, and is taken away again when it cannot be
        // written whole; another is written beside where a new one takes its place whole, else in place.
        TMadeName made{name, locked.created && bytes.empty()};
        RefuseBeyondSizeLimit(fileName, content.bytes.size());
        if (made.made || !WriteBeside(fileName, name, locked.file.fd, locked.st, content.bytes))
            WriteInPlace(fileName, locked.file.fd, bytes.size(), content);
        made.made = false;
        // Let go.
        if (const int error = Close(locked.file); error != 0) ThrowCannotWrite(fileName, error);
        return;
    }
}

bool ReadFile(const std::string& fileName, std::string& bytes) {
    TFd in{open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    struct stat st;
    if (in.fd < 0 || fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // A rewrite in place lets go once the file is whole; one that holds it longer is not waited for, nor is a
    // file system that keeps no locks.
    Lock(in.fd, LOCK_SH, TClock::now() + kLockWait);
    return ReadAll(in.fd, bytes);
}

}  // namespace rewrite
