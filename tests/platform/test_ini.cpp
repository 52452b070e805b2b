#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <stdexcept>
#include <string>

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

// A file of 4,090 bytes whose last section follows the one a save changes.
std::string FullFile() {
    const std::string head = "[Default]\r\nNote=", tail = "\r\n[Other]\r\nKeep=yes\r\n";
    return head + std::string(4090 - head.size() - tail.size(), 'x') + tail;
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

// A save the disk refuses halfway (a file may grow no further than 4,096 bytes) says why and leaves the file
// as it was, its other entries kept, and nothing of its making beside it. One the disk takes keeps the file's
// mode, and through a link writes the file the link names, the link kept; a link to no file yet makes it.
TEST(Ini, ASaveTheDiskRefusesLeavesTheFileAsItWas) {
    support::TempDir dir;
    const std::string file = dir.Path() + "/WmsLinkSF.ini";
    support::WriteFile(file, FullFile());
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ini::TIniFile ini(file);
    {
        support::TFileSizeLimit full(4096);
        try {
            ini.WriteString("Default", "IsDebug", "1");
            ADD_FAILURE() << "the save passed";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write " + file + ": File too large");
        }
    }
    EXPECT_EQ(support::ReadFile(file), FullFile());
    EXPECT_EQ(Names(dir.Path()), "WmsLinkSF.ini ");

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

// On a disk that fills (a file system of 64 KB of its own), a save that needs more room than is left is
// refused before anything is cut, the file left as it was and nothing beside it; one that fits is written.
// Both where the folder takes a new file and where it takes none (the user may write the file, not the
// folder: the save is written in place), played as the user nobody in a mount namespace of its own, for
// which the test runs as root.
TEST(Ini, ASaveOnAFullDiskIsRefusedWholeWhereverTheFileStands) {
    if (geteuid() != 0) GTEST_SKIP() << "a file system of its own and another user need root";
    support::TempDir dir;
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        const auto fail = [&](const std::string& what) {
            const std::string line = what + "\n";
            (void)!write(report[1], line.data(), line.size());
        };
        const std::string disk = dir.Path() + "/disk";
        if (chmod(dir.Path().c_str(), 0755) != 0 || mkdir(disk.c_str(), 0755) != 0 ||
            unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            _exit(77);
        const struct {
            const char* what;
            uid_t writer;
        } cases[] = {{"a folder that takes a new file", 0}, {"a folder that takes none", 65534}};
        for (const auto& c : cases) {
            const std::string folder = disk + "/" + std::to_string(c.writer),
                              file = folder + "/WmsLinkSF.ini", filler = disk + "/filler",
                              in = std::string(c.what) + ": ";
            mkdir(folder.c_str(), 0755);
            support::WriteFile(file, FullFile());
            if (chown(file.c_str(), c.writer, c.writer) != 0 || setegid(c.writer) != 0 ||
                seteuid(c.writer) != 0)
                fail(in + "not the writer");
            ini::TIniFile ini(file);
            try {
                ini.WriteString("Default", "IsDebug", "1");
            } catch (const std::exception& e) {
                fail(in + "a save that fits: " + e.what());
            }
            if (ini.ReadString("Default", "IsDebug", "") != "1" ||
                ini.ReadString("Other", "Keep", "") != "yes")
                fail(in + "a save that fits lost an entry");
            const std::string saved = support::ReadFile(file);
            // Root fills the disk.
            if (seteuid(0) != 0 || setegid(0) != 0) fail(in + "not root again");
            support::WriteFile(filler, std::string(64 * 1024, 'f'));
            if (setegid(c.writer) != 0 || seteuid(c.writer) != 0) fail(in + "not the writer");
            try {
                ini.WriteString("Default", "Note2", std::string(5000, 'y'));
                fail(in + "a save on a full disk passed");
            } catch (const std::exception& e) {
                if (std::string(e.what()) != "Cannot write " + file + ": No space left on device")
                    fail(in + e.what());
            }
            if (const std::string now = support::ReadFile(file); now != saved)
                fail(in + "the file changed from " + std::to_string(saved.size()) + " bytes to " +
                     std::to_string(now.size()));
            if (Names(folder) != "WmsLinkSF.ini ") fail(in + "beside the file: " + Names(folder));
            if (seteuid(0) != 0 || setegid(0) != 0) fail(in + "not root again");
            std::filesystem::remove(filler);
        }
        _exit(0);
    }
    close(report[1]);
    std::string reported;
    char block[512];
    for (ssize_t n; (n = read(report[0], block, sizeof block)) > 0;)
        reported.append(block, static_cast<size_t>(n));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace or file system of its own here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(reported, "");
}

}  // namespace
