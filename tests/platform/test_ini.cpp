#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <linux/loop.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <barrier>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/plugin_host.h"

namespace {

// The bytes of a UTF-16 text, with its byte order mark.
std::string Utf16(std::u16string_view text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

const std::string kUtf8Mark = "\xEF\xBB\xBF";

// A settings file as an editor saves it: the entries are read as from the plain form.
TEST(Ini, ReadsTheFormsAnEditorSaves) {
    const std::string plain = "[Default]\r\nIsDebug=1\r\nName=仓库\r\n";
    const std::u16string wide = u"[Default]\r\nIsDebug=1\r\nName=仓库\r\n";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8 with its mark", kUtf8Mark + text::ToUtf8(plain)},
        {"UTF-16 little-endian with its mark", Utf16(wide, true)},
        {"UTF-16 big-endian with its mark", Utf16(wide, false)},
        {"UTF-16 beyond the basic plane",
         Utf16(u"[Default]\r\nIsDebug=1\r\nName=仓库\r\nEmoji=\U0001F600", true)},
        {"CR alone ends a line", "[Default]\rIsDebug=1\rName=仓库\r"},
        {"UTF-8, CR alone", kUtf8Mark + text::ToUtf8("[Default]\rIsDebug=1\rName=仓库")},
        {"CR LF, LF and CR in one file", "[Other]\rIsDebug=0\n[Default]\r\nIsDebug=1\rName=仓库"},
    };
    support::TempDir dir;
    const std::string file = dir.Path() + "/a.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::WriteFile(file, c.bytes);
        ini::TIniFile ini(file);
        EXPECT_EQ(ini.ReadString("Default", "IsDebug", "0"), "1");
        EXPECT_EQ(ini.ReadString("Default", "Name", ""), "仓库");
        EXPECT_EQ(ini.ReadString("Other", "IsDebug", ""),
                  c.bytes.find("[Other]") != std::string::npos ? "0" : "");
    }
    support::WriteFile(file, Utf16(u"[Default]\r\nEmoji=\U0001F600", true));
    EXPECT_EQ(text::ToUtf8(ini::TIniFile(file).ReadString("Default", "Emoji", "")), "\xF0\x9F\x98\x80");
}

// A user's editor shows the file as it saved it: a write keeps its encoding and mark, and ends its lines in
// CR LF as every write does.
TEST(Ini, AWriteKeepsTheEncodingTheFileWasSavedIn) {
    const std::string before = "[Default]\r\nName=仓库\r\nIsDebug=0\r\n",
                      after = "[Default]\r\nName=仓库\r\nIsDebug=1\r\n";
    const std::u16string wideBefore = u"[Default]\r\nName=仓库\r\nIsDebug=0\r\n",
                         wideAfter = u"[Default]\r\nName=仓库\r\nIsDebug=1\r\n";
    const struct {
        const char* what;
        std::string bytes, written;
    } cases[] = {
        {"UTF-8 with its mark", kUtf8Mark + text::ToUtf8(before), kUtf8Mark + text::ToUtf8(after)},
        {"UTF-16 little-endian", Utf16(wideBefore, true), Utf16(wideAfter, true)},
        {"UTF-16 big-endian", Utf16(wideBefore, false), Utf16(wideAfter, false)},
        {"CR alone ends a line", "[Default]\rName=仓库\rIsDebug=0\r", after},
    };
    support::TempDir dir;
    const std::string file = dir.Path() + "/a.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::WriteFile(file, c.bytes);
        ini::TIniFile(file).WriteString("default", "IsDebug", "1");
        EXPECT_EQ(support::ReadFile(file), c.written);
    }
}

TEST(Ini, ReadsWithProfileSemantics) {
    support::TempDir dir;
    const std::string file = dir.Path() + "/a.ini";
    support::WriteFile(
        file, "; comment\r\n[Other]\r\nIsDebug=9\r\n[ default ]\r\n  isdebug =  1 \r\nQuoted=\" 1\"\r\n");
    ini::TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("Default", "IsDebug", "0"), "1");
    EXPECT_EQ(ini.ReadString("DEFAULT", "quoted", ""), " 1");
    EXPECT_EQ(ini.ReadString("Default", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Nowhere", "IsDebug", "0"), "0");
}

TEST(Ini, ReadNeverCreatesTheFile) {
    support::TempDir dir;
    ini::TIniFile ini(dir.Path() + "/none.ini");
    EXPECT_EQ(ini.ReadString("Default", "IsDebug", "0"), "0");
    EXPECT_FALSE(std::filesystem::exists(ini.FileName()));
}

// A name that is no regular file reads at once as a file without entries, and a write to it says why it
// failed and leaves it as it was: a folder, a pipe with no writer (whose open would wait for one), and links
// to devices that never end or may not be read.
TEST(Ini, ANameThatIsNoFileReadsAsNoFileAndRefusesAWrite) {
    support::TempDir dir;
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string why;
    } cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "Is a directory"},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a link to /dev/null", [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = dir.Path() + "/" + std::to_string(&c - cases) + ".ini";
        c.make(name);
        const auto type = std::filesystem::status(name).type();
        ini::TIniFile ini(name);
        // A pipe opened for reading and writing at once releases whatever waits on it, so a failing read or
        // write ends the test instead of holding it.
        const auto waits = [&](std::future_status status) {
            if (status == std::future_status::ready) return false;
            close(open(name.c_str(), O_RDWR | O_NONBLOCK));
            return true;
        };
        auto read = std::async(std::launch::async, [&] { return ini.ReadString("Default", "IsDebug", "0"); });
        ASSERT_FALSE(waits(read.wait_for(std::chrono::seconds(10)))) << "the read waits";
        EXPECT_EQ(read.get(), "0");
        auto write = std::async(std::launch::async, [&] { ini.WriteString("Default", "IsDebug", "1"); });
        ASSERT_FALSE(waits(write.wait_for(std::chrono::seconds(10)))) << "the write waits";
        try {
            write.get();
            ADD_FAILURE() << "the write passed";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write " + name + ": " + c.why);
        }
        EXPECT_EQ(std::filesystem::status(name).type(), type);
    }
}

TEST(Ini, WriteKeepsOtherLinesAndReplacesTheEntry) {
    support::TempDir dir;
    const std::string file = dir.Path() + "/a.ini";
    ini::TIniFile ini(file);
    ini.WriteString("Default", "IsDebug", "1");
    EXPECT_EQ(support::ReadFile(file), "[Default]\r\nIsDebug=1\r\n");

    support::WriteFile(file, "; keep me\n[Default]\nisdebug=0\nOther=x\n\n[Next]\nA=1\n");
    ini.WriteString("DEFAULT", "IsDebug", "1");
    ini.WriteString("Next", "B", "2");
    ini.WriteString("New", "C", "3");
    EXPECT_EQ(
        support::ReadFile(file),
        "; keep me\r\n[Default]\r\nIsDebug=1\r\nOther=x\r\n\r\n[Next]\r\nA=1\r\nB=2\r\n[New]\r\nC=3\r\n");
}

// A file of this many bytes whose last section follows the one a save changes.
std::string FullFile(size_t size = 4090) {
    const std::string head = "[Default]\r\nNote=", tail = "\r\n[Other]\r\nKeep=yes\r\n";
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

// The names in the folder, in order, each followed by a blank.
std::string Names(const std::string& folder) {
    std::set<std::string> sorted;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        sorted.insert(entry.path().filename().string());
    std::string names;
    for (const std::string& name : sorted) names += name + " ";
    return names;
}

// Saves the entry: "" when the save is written, else why it was refused.
std::string SaveRefused(const std::string& file, const std::string& ident, const std::string& value) {
    try {
        ini::TIniFile(file).WriteString("Default", ident, value);
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A save the disk refuses halfway (a file may grow no further than 4,096 bytes) says why and leaves the file
// as it was, its other entries kept, and nothing of its making beside it, also where it is written in place.
// One the disk takes keeps the file's mode, and through a link writes the file the link names, the link kept;
// a link to no file yet makes it.
TEST(Ini, ASaveTheDiskRefusesLeavesTheFileAsItWas) {
    support::TempDir dir;
    const std::string file = dir.Path() + "/WmsLinkSF.ini";
    support::WriteFile(file, FullFile());
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ini::TIniFile ini(file);
    {
        support::TFileSizeLimit full(4096);
        EXPECT_EQ(SaveRefused(file, "IsDebug", "1"), "Cannot write " + file + ": File too large");
    }
    EXPECT_EQ(support::ReadFile(file), FullFile());
    EXPECT_EQ(Names(dir.Path()), "WmsLinkSF.ini ");
    // A file of two names is written in place, and so refused before it is cut.
    const std::string second = dir.Path() + "/second.ini";
    ASSERT_EQ(link(file.c_str(), second.c_str()), 0);
    {
        support::TFileSizeLimit full(4096);
        EXPECT_THROW(ini.WriteString("Default", "IsDebug", "1"), std::runtime_error);
    }
    EXPECT_EQ(support::ReadFile(file), FullFile());
    std::filesystem::remove(second);

    ini.WriteString("Default", "IsDebug", "1");
    EXPECT_EQ(ini.ReadString("Other", "Keep", ""), "yes");
    EXPECT_EQ(ini.ReadString("Default", "IsDebug", ""), "1");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));

    const std::string link = dir.Path() + "/link.ini";
    std::filesystem::create_symlink("WmsLinkSF.ini", link);
    ini::TIniFile(link).WriteString("Default", "IsDebug", "0");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ini.ReadString("Default", "IsDebug", ""), "0");

    const std::string dangling = dir.Path() + "/dangling.ini";
    std::filesystem::create_symlink("made.ini", dangling);
    ini::TIniFile(dangling).WriteString("Default", "IsDebug", "1");
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(support::ReadFile(dir.Path() + "/made.ini"), "[Default]\r\nIsDebug=1\r\n");
    EXPECT_EQ(Names(dir.Path()), "WmsLinkSF.ini dangling.ini link.ini made.ini ");
}

// Closes a descriptor when it goes.
struct TFd {
    int fd = -1;
    ~TFd() {
        if (fd >= 0) close(fd);
    }
};

// What a child process reported, one line a failure, and whether it could not set up what its body needs.
struct TPlayed {
    bool skipped = false;
    std::string failed;
};
using TFail = std::function<void(const std::string&)>;

// A child process playing a body, and the pipe it reports on.
struct TChild {
    pid_t pid = -1;
    int report = -1;
};

// Starts the body in a child process of its own, which starts as root and may change its users and mounts
// freely; a body that cannot set up what it needs (a mount namespace, a file system) exits 77, for a skip.
TChild StartChild(const std::function<void(const TFail&)>& body) {
    int report[2];
    if (pipe(report) != 0) return {};
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return {};
    }
    if (child == 0) {
        close(report[0]);
        const TFail fail = [&](const std::string& what) {
            const std::string line = what + "\n";
            (void)!write(report[1], line.data(), line.size());
        };
        try {
            body(fail);
        } catch (const std::exception& e) {
            fail(e.what());
        }
        _exit(0);
    }
    close(report[1]);
    return {child, report[0]};
}

// What the child reported, once it ended.
TPlayed Finished(const TChild& child) {
    if (child.pid < 0) return {false, "no child"};
    TPlayed played;
    char block[512];
    for (ssize_t n; (n = read(child.report, block, sizeof block)) > 0;)
        played.failed.append(block, static_cast<size_t>(n));
    close(child.report);
    int status = 0;
    if (waitpid(child.pid, &status, 0) != child.pid || !WIFEXITED(status))
        return {false, played.failed + "child died"};
    played.skipped = WEXITSTATUS(status) == 77;
    if (WEXITSTATUS(status) != 0 && !played.skipped)
        played.failed += "child exit status " + std::to_string(WEXITSTATUS(status));
    return played;
}

TPlayed PlayedInChild(const std::function<void(const TFail&)>& body) { return Finished(StartChild(body)); }

// In a child of its own: gives it mounts of its own that nothing outside sees, or exits for a skip.
void MountsOfItsOwnOrSkip() {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        _exit(77);
}

// The users a save is played as: the saver, a member of the shared group, and another user.
constexpr uid_t kSaver = 65534, kOther = 65533;
constexpr gid_t kShared = 65532;

bool BecomeSaver() {
    const gid_t groups[] = {kShared};
    return setgroups(1, groups) == 0 && setegid(kSaver) == 0 && seteuid(kSaver) == 0;
}
bool BecomeRoot() { return seteuid(0) == 0 && setegid(0) == 0 && setgroups(0, nullptr) == 0; }

// A file's extended attributes, its ACL among them, as "name=value " each in order.
std::string Attributes(const std::string& file) {
    std::string names(4096, '\0');
    const ssize_t n = listxattr(file.c_str(), names.data(), names.size());
    std::set<std::string> sorted;
    for (size_t at = 0; n > 0 && at < static_cast<size_t>(n); at += std::strlen(names.c_str() + at) + 1)
        sorted.insert(names.c_str() + at);
    std::string attributes;
    for (const std::string& name : sorted) {
        std::string value(4096, '\0');
        const ssize_t size = getxattr(file.c_str(), name.c_str(), value.data(), value.size());
        attributes += name + "=" + value.substr(0, size < 0 ? 0 : static_cast<size_t>(size)) + " ";
    }
    return attributes;
}

// A file's user attributes (chattr), -1 where the file system keeps none.
int Flags(const std::string& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = -1;
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = -1;
    if (fd >= 0) close(fd);
    return flags;
}

// All a file has beyond its bytes.
std::string Described(const std::string& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return "missing";
    return "owner " + std::to_string(st.st_uid) + ", group " + std::to_string(st.st_gid) + ", mode " +
           std::to_string(st.st_mode & 07777) + ", links " + std::to_string(st.st_nlink) + ", attributes " +
           Attributes(file) + ", flags " + std::to_string(Flags(file));
}

// An access ACL as the kernel keeps it: the owner may read and write, another user as given, the group read,
// the mask as given, others nothing (2 write, 4 read, 6 read and write); the mode that goes with it is 0600
// with the mask's bits for the group.
std::string AclLetting(uid_t user, uint16_t perm, uint16_t mask) {
    std::string acl;
    const auto put = [&acl](uint32_t value, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i) acl += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    put(2, 4);  // version
    const struct {
        uint16_t tag, perm;
        uint32_t id;
    } entries[] = {{0x01, 6, ~0u}, {0x02, perm, user}, {0x04, 4, ~0u}, {0x10, mask, ~0u}, {0x20, 0, ~0u}};
    for (const auto& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return acl;
}

const std::string kSwitchOn = "[Default]\r\nIsDebug=1\r\n[Other]\r\nKeep=yes\r\n",
                  kSwitchOff = "[Default]\r\nIsDebug=0\r\n[Other]\r\nKeep=yes\r\n";

// "保存" as a user who is not root: a file this user may not read or may not write is refused whatever its
// folder allows, and one it may read and write keeps all it had beyond its bytes (its links, owner, group,
// mode, ACL, extended and user attributes, a mount over its name), with nothing left beside it. Played in a
// mount namespace of its own, the saver a member of a shared group.
TEST(Ini, ASaveIsTheFilesOwnAndKeepsAllTheFileHad) {
    if (geteuid() != 0) GTEST_SKIP() << "other users and mounts need root";
    support::TempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const struct {
        const char* what;
        uid_t folderOwner;
        gid_t folderGroup;
        mode_t folderMode;
        uid_t fileOwner;
        gid_t fileGroup;
        mode_t fileMode;
        std::string refused;  // why, or "" where the save is written
        // More of the file, as root; "" or why it could not be made.
        std::function<std::string(const std::string& folder, const std::string& file)> make;
    } cases[] = {
        {"the user's own file it may not write (0444)", kSaver, kSaver, 0755, kSaver, kSaver, 0444,
         "Permission denied", nullptr},
        {"the user's own file it may write but not read (0200)", kSaver, kSaver, 0755, kSaver, kSaver, 0200,
         "Permission denied", nullptr},
        {"another user's file an ACL lets the saver write but not read", kSaver, kSaver, 0755, kOther, kOther,
         0600, "Permission denied",
         [](const std::string&, const std::string& file) -> std::string {
             const std::string acl = AclLetting(kSaver, 2, 2);
             return setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0
                        ? ""
                        : "no ACL here";
         }},
        {"another user's file in the saver's folder", kSaver, kSaver, 0755, kOther, kOther, 0644,
         "Permission denied", nullptr},
        {"another user's file in a shared program folder (0777)", 0, 0, 0777, kOther, kOther, 0644,
         "Permission denied", nullptr},
        {"a file on a read-only mount", kSaver, kSaver, 0755, kSaver, kSaver, 0644, "Read-only file system",
         [](const std::string&, const std::string& file) -> std::string {
             if (mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                 mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                 return "no read-only mount";
             return "";
         }},
        {"a file of two names", kSaver, kSaver, 0755, kSaver, kSaver, 0644, "",
         [](const std::string& folder, const std::string& file) -> std::string {
             return link(file.c_str(), (folder + "/second.ini").c_str()) == 0 ? "" : "no second name";
         }},
        {"the saver's own file of a shared group (0664)", kSaver, kSaver, 0755, kSaver, kShared, 0664, "",
         nullptr},
        {"another user's file of a shared group in the group's folder", 0, kShared, 0775, kOther, kShared,
         0664, "", nullptr},
        {"an ACL entry for another user, an extended attribute and a user attribute", kSaver, kSaver, 0755,
         kSaver, kSaver, 0640, "",
         [](const std::string&, const std::string& file) -> std::string {
             const std::string acl = AclLetting(kOther, 6, 4);
             if (setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
                 setxattr(file.c_str(), "user.origin", "editor", 6, 0) != 0)
                 return "no ACL or extended attribute here";
             const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
             int flags = 0;
             if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                 flags |= FS_NODUMP_FL;
                 ioctl(fd, FS_IOC_SETFLAGS, &flags);
             }
             close(fd);
             return "";
         }},
        {"a folder whose default ACL the file does not have", kSaver, kSaver, 0755, kSaver, kSaver, 0644, "",
         [](const std::string& folder, const std::string&) -> std::string {
             const std::string acl = AclLetting(kOther, 6, 4);
             return setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) == 0
                        ? ""
                        : "no default ACL here";
         }},
        {"another user's file an ACL lets the saver write, in a shared program folder", 0, 0, 0777, kOther,
         kOther, 0660, "",
         [](const std::string&, const std::string& file) -> std::string {
             const std::string acl = AclLetting(kSaver, 6, 6);
             return setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0
                        ? ""
                        : "no ACL here";
         }},
        {"another user's 0666 file in a sticky folder (1777)", 0, 0, 01777, kOther, kOther, 0666, "",
         nullptr},
        {"a file mounted over the ini name", kSaver, kSaver, 0755, kSaver, kSaver, 0644, "",
         [](const std::string& folder, const std::string& file) -> std::string {
             const std::string volume = folder + ".volume";
             support::WriteFile(volume, kSwitchOn);
             if (chown(volume.c_str(), kSaver, kSaver) != 0 ||
                 mount(volume.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)
                 return "no file mounted";
             return "";
         }},
    };
    const TPlayed played = PlayedInChild([&](const TFail& fail) {
        MountsOfItsOwnOrSkip();
        for (const auto& c : cases) {
            const std::string in = std::string(c.what) + ": ",
                              folder = dir.Path() + "/" + std::to_string(&c - cases),
                              file = folder + "/WmsLinkSF.ini";
            if (mkdir(folder.c_str(), 0700) != 0 ||
                chown(folder.c_str(), c.folderOwner, c.folderGroup) != 0 ||
                chmod(folder.c_str(), c.folderMode) != 0)
                fail(in + "no folder");
            support::WriteFile(file, kSwitchOn);
            if (chown(file.c_str(), c.fileOwner, c.fileGroup) != 0 || chmod(file.c_str(), c.fileMode) != 0)
                fail(in + "no file");
            if (c.make) {
                if (const std::string why = c.make(folder, file); !why.empty()) {
                    fail(in + why);
                    continue;
                }
            }
            const std::string had = Described(file), names = Names(folder);
            if (!BecomeSaver()) fail(in + "not the saver");
            const std::string refused = SaveRefused(file, "IsDebug", "0");
            if (!BecomeRoot()) fail(in + "not root again");
            if (refused != (c.refused.empty() ? "" : "Cannot write " + file + ": " + c.refused))
                fail(in + "the save gave \"" + refused + "\"");
            if (const std::string now = support::ReadFile(file);
                now != (c.refused.empty() ? kSwitchOff : kSwitchOn))
                fail(in + "the file now holds " + now);
            if (const std::string now = Described(file); now != had) fail(in + had + " became " + now);
            if (const std::string now = Names(folder); now != names) fail(in + "the folder now holds " + now);
            // Every name of the file, and what is mounted over it, show the save.
            for (const std::string& other : {folder + "/second.ini", folder + ".volume"})
                if (std::filesystem::exists(other) && support::ReadFile(other) != kSwitchOff)
                    fail(in + other + " holds the old file");
        }
    });
    if (played.skipped) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(played.failed, "");
}

// On a disk that fills (a file system of 64 KB of its own), a save that needs more room than is left is
// refused before anything is cut, the file left as it was and nothing beside it; one that fits is written,
// and so is unticking the switch, which needs no more room than the file holds, also where no inode is left
// for a new file. Both where the folder takes a new file and where it takes none (the user may write the
// file, not the folder: the save is written in place), played as the user nobody in a mount namespace of its
// own.
TEST(Ini, ASaveOnAFullDiskIsRefusedWholeWhereverTheFileStands) {
    if (geteuid() != 0) GTEST_SKIP() << "a file system of its own and another user need root";
    support::TempDir dir;
    const TPlayed played = PlayedInChild([&](const TFail& fail) {
        if (chmod(dir.Path().c_str(), 0755) != 0) fail("no shared folder");
        MountsOfItsOwnOrSkip();
        const struct {
            const char* what;
            uid_t writer;
            bool inodes;  // the disk has room but no inode left, else no room
        } cases[] = {{"a folder that takes a new file", 0, false},
                     {"a folder that takes none", kSaver, false},
                     {"a folder that takes a new file, no inode left", 0, true}};
        for (const auto& c : cases) {
            const std::string disk = dir.Path() + "/disk" + std::to_string(&c - cases),
                              folder = disk + "/folder", file = folder + "/WmsLinkSF.ini",
                              in = std::string(c.what) + ": ";
            if (mkdir(disk.c_str(), 0755) != 0 ||
                mount("tmpfs", disk.c_str(), "tmpfs", 0,
                      c.inodes ? "size=1m,nr_inodes=16,mode=0755" : "size=64k,mode=0755") != 0)
                _exit(77);
            mkdir(folder.c_str(), 0755);
            support::WriteFile(file, FullFile());
            if (chown(file.c_str(), c.writer, c.writer) != 0 || setegid(c.writer) != 0 ||
                seteuid(c.writer) != 0)
                fail(in + "not the writer");
            ini::TIniFile ini(file);
            if (const std::string why = SaveRefused(file, "IsDebug", "1"); !why.empty())
                fail(in + "a save that fits: " + why);
            if (ini.ReadString("Default", "IsDebug", "") != "1" ||
                ini.ReadString("Other", "Keep", "") != "yes")
                fail(in + "a save that fits lost an entry");
            const std::string saved = support::ReadFile(file);
            // Root fills the disk.
            if (seteuid(0) != 0 || setegid(0) != 0) fail(in + "not root again");
            if (c.inodes) {
                for (int i = 0; i < 64; ++i)
                    close(open((disk + "/inode" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC,
                               0644));
            } else {
                support::WriteFile(disk + "/filler", std::string(64 * 1024, 'f'));
            }
            if (setegid(c.writer) != 0 || seteuid(c.writer) != 0) fail(in + "not the writer");
            if (!c.inodes) {
                if (const std::string why = SaveRefused(file, "Note2", std::string(5000, 'y'));
                    why != "Cannot write " + file + ": No space left on device")
                    fail(in + "a save on a full disk gave \"" + why + "\"");
                if (const std::string now = support::ReadFile(file); now != saved)
                    fail(in + "the file changed from " + std::to_string(saved.size()) + " bytes to " +
                         std::to_string(now.size()));
            }
            if (const std::string why = SaveRefused(file, "IsDebug", "0"); !why.empty())
                fail(in + "unticking the switch: " + why);
            if (ini.ReadString("Default", "IsDebug", "") != "0" ||
                ini.ReadString("Other", "Keep", "") != "yes")
                fail(in + "unticking the switch left it on or lost an entry");
            if (Names(folder) != "WmsLinkSF.ini ") fail(in + "beside the file: " + Names(folder));
            if (seteuid(0) != 0 || setegid(0) != 0) fail(in + "not root again");
        }
    });
    if (played.skipped) GTEST_SKIP() << "no mount namespace or file system of its own here";
    EXPECT_EQ(played.failed, "");
}

// The file a save of the entry makes of these bytes.
std::string Saved(const std::string& before, const std::string& ident, const std::string& value) {
    support::TempDir scratch;
    const std::string file = scratch.Path() + "/a.ini";
    if (!before.empty()) support::WriteFile(file, before);
    ini::TIniFile(file).WriteString("Default", ident, value);
    return support::ReadFile(file);
}

// The file's lines as a reader takes them (a UTF-16 file's of ASCII characters), without the blanks that end
// a line and without lines that hold nothing else; "not UTF-16" where such a file holds another byte.
std::string Visible(std::string_view bytes) {
    std::string text;
    if (bytes.starts_with("\xFF\xFE")) {
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            if (bytes[i + 1] != '\0') return "not UTF-16";
            text += bytes[i];
        }
        if (bytes.size() % 2 != 0) return "not UTF-16";
    } else {
        text = bytes;
    }
    std::string lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        line.erase(line.find_last_not_of(" \r") + 1);
        if (!line.empty()) lines += line + "\n";
        start = end + 1;
    }
    return lines;
}

// Mounts on the folder a disk of the given size whose file system reserves no room (ext2 of 4 KB blocks,
// none kept for root), from an image beside it on a loop device that goes once it is unmounted; "" or why
// it could not.
std::string MountDiskThatReservesNothing(const std::string& folder, size_t size) {
    const std::string image = folder + ".img";
    if (mkdir(folder.c_str(), 0755) != 0) return "no folder";
    support::WriteFile(image, "");
    if (truncate(image.c_str(), static_cast<off_t>(size)) != 0) return "no image";
    const std::string mkfs =
        "PATH=/usr/sbin:/sbin:$PATH mkfs.ext2 -q -F -m 0 -b 4096 '" + image + "' >/dev/null 2>&1";
    if (std::system(mkfs.c_str()) != 0) return "no mkfs.ext2";
    TFd control{open("/dev/loop-control", O_RDWR | O_CLOEXEC)},
        backing{open(image.c_str(), O_RDWR | O_CLOEXEC)};
    if (control.fd < 0 || backing.fd < 0) return "no loop devices";
    // Another test may take the free device first.
    for (int tries = 0; tries < 16; ++tries) {
        const int number = ioctl(control.fd, LOOP_CTL_GET_FREE);
        if (number < 0) return "no free loop device";
        TFd device{open(("/dev/loop" + std::to_string(number)).c_str(), O_RDWR | O_CLOEXEC)};
        if (device.fd < 0 || ioctl(device.fd, LOOP_SET_FD, backing.fd) != 0) continue;
        struct loop_info64 info {};
        info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (ioctl(device.fd, LOOP_SET_STATUS64, &info) != 0 ||
            mount(("/dev/loop" + std::to_string(number)).c_str(), folder.c_str(), "ext2", 0, nullptr) != 0) {
            ioctl(device.fd, LOOP_CLR_FD, 0);
            return "no ext2 mount";
        }
        return "";
    }
    return "no loop device free";
}

// In a child of its own, with mounts of its own: the folder "disk" below this one, a disk of 1 MB whose file
// system reserves no room; where none can be mounted, why is reported and the child exits for a skip.
std::string DiskThatReservesNothingOrSkip(const std::string& parent, const TFail& fail) {
    MountsOfItsOwnOrSkip();
    const std::string disk = parent + "/disk";
    if (const std::string why = MountDiskThatReservesNothing(disk, 1024 * 1024); !why.empty()) {
        fail(why);
        _exit(77);
    }
    return disk;
}

// On a disk whose file system reserves no room (ext2: the room for a save in place cannot be taken first),
// a full disk never cuts the file: a save that grows it past its last block is refused with the file as it
// was, one that grows it within its last block or shrinks it is written, whether the folder takes a copy (the
// copy finds no room) or the file has two names. Played as the user nobody in a mount namespace of its own.
TEST(Ini, ASaveWhereNoRoomCanBeReservedGrowsTheFileFirstOrLeavesItWhole) {
    if (geteuid() != 0) GTEST_SKIP() << "a file system of its own and another user need root";
    support::TempDir dir;
    const TPlayed played = PlayedInChild([&](const TFail& fail) {
        if (chmod(dir.Path().c_str(), 0755) != 0) fail("no shared folder");
        const std::string disk = DiskThatReservesNothingOrSkip(dir.Path(), fail);
        const struct {
            const char* what;
            bool secondName;
        } cases[] = {{"a file of one name", false}, {"a file of two names", true}};
        // The file ends 8 bytes before its block's end.
        const std::string before = FullFile(4088);
        const auto fileOf = [&](const auto& c) {
            return disk + "/" + std::to_string(&c - cases) + "/WmsLinkSF.ini";
        };
        for (const auto& c : cases) {
            const std::string file = fileOf(c), folder = file.substr(0, file.rfind('/'));
            mkdir(folder.c_str(), 0755);
            support::WriteFile(file, before);
            if (c.secondName && link(file.c_str(), (folder + "/second.ini").c_str()) != 0)
                fail("no second name");
            if (chown(folder.c_str(), kSaver, kSaver) != 0 || chown(file.c_str(), kSaver, kSaver) != 0)
                fail("no saver's file");
        }
        {
            TFd probe{open(fileOf(cases[0]).c_str(), O_RDWR | O_CLOEXEC)};
            if (fallocate(probe.fd, FALLOC_FL_KEEP_SIZE, 0, 8192) == 0 || errno != EOPNOTSUPP)
                fail("the file system reserves room");
            // Root fills the disk.
            TFd filler{open((disk + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)};
            const std::string block(4096, 'f');
            while (write(filler.fd, block.data(), block.size()) > 0) {
            }
        }
        const struct {
            const char* what;
            std::string ident, value, refused;
        } saves[] = {
            {"past its last block", "IsDebug", "1", "No space left on device"},
            {"within its last block", "A", "1", ""},
            {"shorter", "Note", "short", ""},
        };
        for (const auto& c : cases) {
            const std::string file = fileOf(c), in = std::string(c.what) + ": ";
            if (!BecomeSaver()) fail(in + "not the saver");
            std::string now = before;
            for (const auto& save : saves) {
                const std::string expected = save.refused.empty() ? Saved(now, save.ident, save.value) : now;
                if (const std::string why = SaveRefused(file, save.ident, save.value);
                    why != (save.refused.empty() ? "" : "Cannot write " + file + ": " + save.refused))
                    fail(in + "a save " + save.what + " gave \"" + why + "\"");
                now = support::ReadFile(file);
                if (now != expected)
                    fail(in + "after a save " + save.what + " the file holds " + std::to_string(now.size()) +
                         " bytes ending " + now.substr(now.size() - std::min<size_t>(now.size(), 20)));
            }
            if (!BecomeRoot()) fail(in + "not root again");
        }
    });
    if (played.skipped) GTEST_SKIP() << "no mount namespace or loop device here: " << played.failed;
    EXPECT_EQ(played.failed, "");
}

// Clients (threads of one process, each with a file of its own open) that save into a missing file at once,
// each its own entry: each save is written, whichever of them made the file, and reads the file as the
// others' saves left it, so the file holds every entry.
TEST(Ini, ClientsCreatingTheFileAtOnceAreAllSaved) {
    support::TempDir dir;
    const std::string file = dir.Path() + "/WmsLinkSF.ini";
    constexpr int kClients = 6;
    int refused = 0;
    std::string why;
    for (int round = 0; round < 60; ++round) {
        std::filesystem::remove(file);
        std::barrier start(kClients);
        std::vector<std::thread> clients;
        std::mutex lock;
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back([&, i] {
                start.arrive_and_wait();
                if (const std::string refusal = SaveRefused(file, "Client" + std::to_string(i), "1");
                    !refusal.empty()) {
                    std::lock_guard<std::mutex> guard(lock);
                    ++refused;
                    why = refusal;
                }
            });
        for (auto& client : clients) client.join();
        const std::string written = support::ReadFile(file);
        EXPECT_EQ(written.size(),
                  std::string("[Default]\r\n").size() + kClients * std::string("Client0=1\r\n").size())
            << written;
        for (int i = 0; i < kClients; ++i)
            EXPECT_NE(written.find("\r\nClient" + std::to_string(i) + "=1\r\n"), std::string::npos)
                << written;
    }
    EXPECT_EQ(refused, 0) << why;
}

// A save that needs a larger file than the process may make (the limit a service manager or a shell sets) is
// refused with its box before anything is written, wherever it would write: the client lives on (the kernel
// ends a process at its first byte past the limit), the file as it was and nothing beside it.
TEST(Ini, ASaveBeyondTheFileSizeLimitIsRefusedBeforeAnythingIsWritten) {
    support::TempDir dir;
    const struct {
        const char* what;
        bool exists, secondName;
    } cases[] = {
        {"a missing file, made", false, false},
        {"a file of one name, written beside", true, false},
        {"a file of two names, written in place", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = dir.Path() + "/" + std::to_string(&c - cases),
                          file = folder + "/WmsLinkSF.ini";
        std::filesystem::create_directory(folder);
        if (c.exists) support::WriteFile(file, kSwitchOn);
        if (c.secondName) {
            ASSERT_EQ(link(file.c_str(), (folder + "/second.ini").c_str()), 0);
        }
        const std::string names = Names(folder);
        const TPlayed played = PlayedInChild([&](const TFail& fail) {
            signal(SIGXFSZ, SIG_DFL);
            struct rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 100;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) fail("no limit");
            if (const std::string why = SaveRefused(file, "Note", std::string(200, 'y'));
                why != "Cannot write " + file + ": File too large")
                fail("the save gave \"" + why + "\"");
        });
        EXPECT_EQ(played.failed, "");
        EXPECT_EQ(support::ReadFile(file), c.exists ? kSwitchOn : "");
        EXPECT_EQ(Names(folder), names);
    }
}

// Plays the body in a child process traced from its start and killed at its stop-th stop at a system call,
// counting its stops at each call's entry (the call not yet made) and exit (made); false where the body
// ended before that stop.
bool KilledAtStop(const std::function<void()>& body, int stop) {
    const pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        try {
            body();
        } catch (const std::exception&) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return false;
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int pending = 0;  // a signal the child was stopped by, delivered as it goes on
    for (int stops = 0;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, pending);
        if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return false;
        pending = 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pending = WSTOPSIG(status);
        } else if (stops++ == stop) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return true;
        }
    }
}

// Saves killed between their steps in a folder of their own below this one (made anew for each kill),
// each stopped at one of its system calls (before the call or after it) and killed there, call after call
// until one ends whole: what a kill left that reads as neither the old file nor the new one, "" where every
// kill left one of them. In place (a file of two names) and beside, shorter and longer, in UTF-16, and a
// missing file made.
std::string MixedByAKill(const std::string& parent) {
    const std::string longName = "[Default]\r\nName=" + std::string(40, 'x') + "\r\nOther=keep\r\n",
                      shortName = "[Default]\r\nName=y\r\nOther=keep\r\n";
    const struct {
        const char* what;
        std::string before;
        bool secondName;
        std::string value;
    } cases[] = {
        {"in place, shorter", longName, true, "y"},
        {"in place, longer", shortName, true, std::string(40, 'x')},
        {"in place, shorter, in UTF-16",
         Utf16(u"[Default]\r\nName=xxxxxxxxxxxxxxxxxxxx\r\nOther=keep\r\n", true), true, "y"},
        {"beside, shorter", longName, false, "y"},
        {"a missing file, made", "", false, "y"},
    };
    const std::string folder = parent + "/killed", file = folder + "/WmsLinkSF.ini",
                      second = folder + "/second.ini";
    std::string mixed;
    for (const auto& c : cases) {
        const std::string old = Visible(c.before), now = Visible(Saved(c.before, "Name", c.value));
        for (int stop = 0;; ++stop) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directory(folder);
            if (!c.before.empty()) support::WriteFile(file, c.before);
            if (c.secondName && link(file.c_str(), second.c_str()) != 0) return "no second name";
            const bool killed =
                KilledAtStop([&] { ini::TIniFile(file).WriteString("Default", "Name", c.value); }, stop);
            const std::string left = Visible(support::ReadFile(file));
            if (left != old && left != now) {
                mixed += std::string(c.what) + ", killed at its system call stop " + std::to_string(stop) +
                         ": the file reads\n" + left;
                break;
            }
            if (!killed) {
                if (left != now) mixed += std::string(c.what) + ": the save was not written\n";
                break;
            }
        }
    }
    return mixed;
}

// A save killed at any moment but during its one write leaves a file that reads as the old one or as the new
// one, nothing of one behind the other, wherever it writes: in place, a shorter save leaves no tail of the
// old file and a longer one no blanks before the new one, also on a disk whose file system reserves no room
// (ext2, where the file is grown with blanks first).
TEST(Ini, ASaveKilledBetweenItsStepsLeavesTheOldFileOrTheNew) {
    support::TempDir dir;
    EXPECT_EQ(MixedByAKill(dir.Path()), "");
    if (geteuid() != 0) GTEST_SKIP() << "a file system of its own needs root";
    const TPlayed played = PlayedInChild([&](const TFail& fail) {
        const std::string disk = DiskThatReservesNothingOrSkip(dir.Path(), fail);
        if (const std::string mixed = MixedByAKill(disk); !mixed.empty()) fail(mixed);
    });
    if (played.skipped) GTEST_SKIP() << "no mount namespace or loop device here: " << played.failed;
    EXPECT_EQ(played.failed, "");
}

// Two clients that save the same file at once, each its own entry 200 times, long and short in turn: every
// save reads the file as the other's last save left it, so after each one its own entry and every other
// stand whole, no NUL byte among them, whether the file is written in place (a file of two names, another
// user's file the clients, as the user nobody, may write in a shared folder) or beside.
TEST(Ini, TwoClientsSavingAtOnceNeverMixTheFile) {
    support::TempDir dir;
    const struct {
        const char* what;
        bool secondName, anotherUsers;
    } cases[] = {{"a file of two names, written in place", true, false},
                 {"a file of one name, written beside", false, false},
                 {"another user's 0666 file in a sticky folder, written in place", false, true}};
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.anotherUsers && geteuid() != 0) continue;
        const std::string folder = dir.Path() + "/" + std::to_string(&c - cases),
                          file = folder + "/WmsLinkSF.ini";
        std::filesystem::create_directory(folder);
        support::WriteFile(file, kSwitchOn);
        if (c.secondName) {
            ASSERT_EQ(link(file.c_str(), (folder + "/second.ini").c_str()), 0);
        }
        if (c.anotherUsers) {
            ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
            ASSERT_EQ(chown(file.c_str(), kOther, kOther), 0);
            ASSERT_EQ(chmod(file.c_str(), 0666), 0);
        }
        const auto value = [](char client, int save) {
            return std::string(save % 2 == 0 ? 200 : 3, client) + std::to_string(save);
        };
        std::vector<TChild> clients;
        for (const char client : {'A', 'B'})
            clients.push_back(StartChild([&, client](const TFail& fail) {
                if (c.anotherUsers && !BecomeSaver()) return fail("not the saver");
                const ini::TIniFile ini(file);
                const std::string ident(1, client);
                for (int save = 0; save < 200; ++save) {
                    if (const std::string why = SaveRefused(file, ident, value(client, save)); !why.empty())
                        return fail(why);
                    if (ini.ReadString("Default", ident, "") != value(client, save) ||
                        ini.ReadString("Default", "IsDebug", "") != "1" ||
                        ini.ReadString("Other", "Keep", "") != "yes")
                        return fail("after save " + std::to_string(save) + " the file holds " +
                                    support::ReadFile(file));
                }
            }));
        for (const TChild& client : clients) EXPECT_EQ(Finished(client).failed, "");
        const std::string a = "A=" + value('A', 199) + "\r\n", b = "B=" + value('B', 199) + "\r\n",
                          head = "[Default]\r\nIsDebug=1\r\n", tail = "[Other]\r\nKeep=yes\r\n",
                          saved = support::ReadFile(file);
        EXPECT_TRUE(saved == head + a + b + tail || saved == head + b + a + tail) << saved;
    }
}

// Another client's save holds the file: a read and a save wait for it to let go and find its save whole.
// One that holds it longer than a few seconds gets the save refused with its box, the file untouched, and
// the read reads the file as it stands.
TEST(Ini, AReadAndASaveWaitForAnotherSaveToLetGo) {
    support::TempDir dir;
    const std::string file = dir.Path() + "/WmsLinkSF.ini";
    support::WriteFile(file, kSwitchOn);
    int held = open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // Half of a save in place.
    ASSERT_EQ(ftruncate(held, 0), 0);
    ASSERT_EQ(pwrite(held, "[Default]\r\nIsDeb", 17, 0), 17);
    const ini::TIniFile ini(file);
    auto read = std::async(std::launch::async, [&] { return ini.ReadString("Default", "IsDebug", "none"); });
    auto save = std::async(std::launch::async, [&] { return SaveRefused(file, "Name", "y"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(pwrite(held, kSwitchOff.data(), kSwitchOff.size(), 0), static_cast<ssize_t>(kSwitchOff.size()));
    ASSERT_EQ(flock(held, LOCK_UN), 0);
    EXPECT_EQ(read.get(), "0");
    EXPECT_EQ(save.get(), "");
    EXPECT_EQ(support::ReadFile(file), "[Default]\r\nIsDebug=0\r\nName=y\r\n[Other]\r\nKeep=yes\r\n");

    // The save put a new file in the old one's place.
    close(held);
    held = open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const std::string before = support::ReadFile(file);
    EXPECT_EQ(SaveRefused(file, "Name", "z"), "Cannot write " + file + ": another program is saving it");
    EXPECT_EQ(support::ReadFile(file), before);
    EXPECT_EQ(ini.ReadString("Default", "Name", ""), "y");
    close(held);
}

}  // namespace
