#include "platform/os/os.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace os {

namespace {

// The link's target, or "" with errno telling why.
std::string ReadLink(const std::string& path) {
    char buf[PATH_MAX];
    ssize_t n = readlink(path.c_str(), buf, sizeof buf);
    if (n >= static_cast<ssize_t>(sizeof buf)) errno = ENAMETOOLONG;
    return n > 0 && n < static_cast<ssize_t>(sizeof buf) ? std::string(buf, static_cast<size_t>(n)) : "";
}

// The kernel's name of a process (/proc/<pid>/comm), "" when it cannot be read.
std::string ShortName(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// Field 22 of /proc/<pid>/stat; the name in field 2 may hold blanks and parentheses, so count after its end.
std::uint64_t StartTime(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) return std::strtoull(field.c_str(), nullptr, 10);
    }
    return 0;
}

// Closes a descriptor on every path out of a function.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

// 0 for a regular file; the error a copy of anything else gives.
int NotRegularError(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

int CopyContents(int from, int to, const std::string& source) {
    char buf[1 << 16];
    for (;;) {
        ssize_t n = read(from, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, buf + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += w;
        }
        if (AfterCopyForTest) AfterCopyForTest(source);
    }
}

bool SameVersion(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

using std::chrono::nanoseconds;

nanoseconds Nanoseconds(const struct timespec& t) {
    return std::chrono::seconds(t.tv_sec) + nanoseconds(t.tv_nsec);
}

// The latest time a write until now may carry as its file's timestamp: no clock runs ahead of this one.
nanoseconds RealTime() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

// The earliest time a write from now on may carry as its file's timestamp: the kernel stamps files from the
// coarse real-time clock (or a finer one), which moves in ticks behind the real time, so a write after this
// reading never carries an older stamp.
nanoseconds StampTime() {
    if (StampClockForTest) return StampClockForTest();
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return Nanoseconds(now);
}

// How far before the stamp clock a write's timestamp may lie. The kernel cuts the clock's time down to the
// granularity the file system declares (100 ns on NTFS, 1 us on UDF, 10 ms on exFAT, whole seconds, two on
// FAT; a FUSE file system may declare any from 1 ns to a second), so the stamp is a multiple of it. Its
// digits tell a power of ten apart from a finer clock but not, say, 3 ms from 1 ms: every stamp allows for
// 10 ms, one whose fraction is a multiple of a larger power of ten for that power, and one without a fraction
// for two seconds.
nanoseconds StampGranularity(const struct stat& st) {
    long fraction = st.st_mtim.tv_nsec;
    if (fraction == 0) return std::chrono::seconds(2);
    constexpr long kLeast = 10'000'000;
    long granularity = 1;
    while (fraction % 10 == 0) {
        fraction /= 10;
        granularity *= 10;
    }
    return nanoseconds(std::max(granularity, kLeast));
}

}  // namespace

std::function<void(const std::string& source)> AfterCopyForTest;
std::function<std::chrono::nanoseconds()> StampClockForTest;

std::vector<Process> Processes() {
    std::vector<Process> list;
    DIR* proc = opendir("/proc");
    if (!proc) return list;
    while (dirent* entry = readdir(proc)) {
        std::string pid = entry->d_name;
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::string exe = ReadLink("/proc/" + pid + "/exe"), name;
        // Another user's program may not be read, but the process runs one: it is listed under its name.
        // Zombies and kernel threads have none (ENOENT).
        if (exe.empty()) {
            if (errno != EACCES && errno != EPERM) continue;
            name = ShortName(pid);
            if (name.empty()) continue;
        }
        constexpr std::string_view deleted = " (deleted)";
        if (exe.ends_with(deleted)) exe.resize(exe.size() - deleted.size());
        list.push_back({static_cast<pid_t>(std::atoi(pid.c_str())), exe, StartTime(pid), name});
    }
    closedir(proc);
    return list;
}

bool SendSignal(const Process& process, int signal) {
    // A pid freed and taken again since the list was read must not be hit.
    if (StartTime(std::to_string(process.pid)) != process.started) return false;
    return kill(process.pid, signal) == 0;
}

bool Spawn(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own session: the started program outlives us and gets no signal meant for our group.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
}

std::string ProgramPath() { return ReadLink("/proc/self/exe"); }

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RealPath(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return "";
    std::string result = real;
    std::free(real);
    return result;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsExecutableFile(const std::string& path) { return FileExists(path) && access(path.c_str(), X_OK) == 0; }

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

int ListFolder(const std::string& path, std::vector<Entry>& entries) {
    entries.clear();
    DIR* dir = opendir(path.c_str());
    if (!dir) return errno;
    errno = 0;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        bool folder = lstat((path + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entries.push_back({name, folder});
        errno = 0;
    }
    int error = errno;
    closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return error;
}

int MakeFolders(const std::string& path) {
    if (path.empty() || DirectoryExists(path)) return 0;
    std::string parent = FolderOf(path);
    if (!parent.empty() && parent != path) {
        if (int error = MakeFolders(parent)) return error;
    }
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    return DirectoryExists(path) ? 0 : ENOTDIR;
}

int ReplaceFile(const std::string& source, const std::string& target) {
    // Only a regular file is opened: opening a pipe waits for a writer that may never come, and a device may
    // act on being opened.
    struct stat st;
    if (stat(source.c_str(), &st) != 0) return errno;
    if (int error = NotRegularError(st)) return error;
    // The entry may be swapped after the check: O_NONBLOCK keeps the open of a pipe put in its place from
    // waiting (fstat then refuses it), and keeps every read from waiting for data.
    Fd in{open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (in.fd < 0) return errno;
    if (fstat(in.fd, &st) != 0) return errno;
    if (int error = NotRegularError(st)) return error;

    std::string folder = FolderOf(target);
    std::string temp = (folder.empty() ? "" : folder + "/") + "." + NameOf(target) + ".XXXXXX";
    Fd out{mkostemp(temp.data(), O_CLOEXEC)};
    if (out.fd < 0) return errno;

    int error = 0;
    for (int attempt = 1;; ++attempt) {
        const nanoseconds start = StampTime();
        error = CopyContents(in.fd, out.fd, source);
        const nanoseconds end = RealTime();
        // Written in place during the copy (the open file), or replaced by another (the name).
        struct stat opened, named;
        if (!error && (fstat(in.fd, &opened) != 0 || stat(source.c_str(), &named) != 0)) error = errno;
        if (!error && (!SameVersion(st, opened) || !SameVersion(st, named))) error = EAGAIN;
        if (error) break;
        // A write during the copy stamps the file with a time from the start on (less the file system's
        // granularity) and not after the end: a timestamp there may be that write's as well as the last one
        // before the copy, so the copy is made again once a copy then started is clear of it.
        const nanoseconds written = Nanoseconds(st.st_mtim), granularity = StampGranularity(st);
        if (written < start - granularity || written > end) break;
        if (attempt == 3) {
            error = EAGAIN;
            break;
        }
        for (nanoseconds now; (now = StampTime()) <= written + granularity;)
            std::this_thread::sleep_for(written + granularity - now + std::chrono::milliseconds(1));
        if (lseek(in.fd, 0, SEEK_SET) != 0 || ftruncate(out.fd, 0) != 0 || lseek(out.fd, 0, SEEK_SET) != 0) {
            error = errno;
            break;
        }
    }
    if (!error && fchmod(out.fd, st.st_mode & 07777) != 0) error = errno;
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (!error && futimens(out.fd, times) != 0) error = errno;
    // On disk before it takes the target's name: after a crash the target is the old file or the new one.
    if (!error && fsync(out.fd) != 0) error = errno;
    if (!error && rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error) unlink(temp.c_str());
    return error;
}

// What the error means to a user of the updater: EAGAIN and EINVAL are what ReplaceFile gives for a source
// written during its copy and for one that is no regular file.
std::string ErrorText(int error) {
    switch (error) {
        case EPERM:
        case EACCES:
            return "拒绝访问，权限不够";
        case ENOENT:
            return "找不到指定的文件或文件夹";
        case ENOTDIR:
            return "路径中有一项不是文件夹";
        case EISDIR:
            return "这是一个文件夹";
        case EEXIST:
            return "文件已存在";
        case ENOSPC:
            return "磁盘空间不足";
        case EDQUOT:
            return "超出磁盘配额";
        case EROFS:
            return "文件系统是只读的";
        case ETXTBSY:
        case EBUSY:
            return "文件正在使用中";
        case EIO:
            return "读写磁盘时出错";
        case EAGAIN:
            return "文件在复制时被改写，请稍后再试";
        case EINVAL:
            return "不是普通文件";
        case ELOOP:
            return "符号链接的层数过多";
        case ENAMETOOLONG:
            return "文件名太长";
        case EMFILE:
        case ENFILE:
            return "打开的文件太多";
        case ENOMEM:
            return "内存不足";
        case EFBIG:
            return "文件太大";
        case EXDEV:
            return "不能跨文件系统移动文件";
        default: {
            char buf[256];
            return "系统错误 " + std::to_string(error) + ": " + strerror_r(error, buf, sizeof buf);
        }
    }
}

}  // namespace os
