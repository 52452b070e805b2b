// The update's rules in-process: processes, sleep and the clock are scripted, boxes recorded, the files real.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <set>
#include <stdexcept>

#include "platform/forms/forms.h"
#include "platform/os/os.h"
#include "platform/text/text.h"
#include "tests/support/plugin_host.h"
#include "updater/job.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FakeSystem final : public updater::TSystem {
public:
    struct Running {
        os::Process process;
        bool obeys = true;                     // ends when asked to
        std::chrono::milliseconds endsAt{-1};  // when it ends by itself, if it does
    };

    pid_t OwnPid() override { return own; }
    std::vector<os::Process> Processes() override {
        std::vector<os::Process> list;
        for (const auto& r : running)
            if (r.endsAt < 0ms || elapsed < r.endsAt) list.push_back(r.process);
        return list;
    }
    void Terminate(const os::Process& p) override {
        Record("term " + std::to_string(p.pid));
        std::erase_if(running, [&](const Running& r) { return r.process.pid == p.pid && r.obeys; });
    }
    void Kill(const os::Process& p) override {
        Record("kill " + std::to_string(p.pid));
        std::erase_if(running, [&](const Running& r) { return r.process.pid == p.pid; });
    }
    void StartProgram(const std::string& path) override { Record("start " + path); }
    void OpenDocument(const std::string& path) override { Record("open " + path); }
    void ProcessMessages() override {
        ++messages;
        if (onMessages) onMessages(messages);
    }
    void Sleep(std::chrono::milliseconds time) override {
        elapsed += time;
        if (elapsed > 10min) throw std::runtime_error("still waiting after ten minutes");
    }
    Clock::time_point Now() override { return Clock::time_point{} + elapsed; }

    void Record(const std::string& what) {
        events.push_back(what + " at " + std::to_string(elapsed.count()));
    }

    pid_t own = 4000;
    std::vector<Running> running;
    std::vector<std::string> events;
    std::chrono::milliseconds elapsed{0};
    int messages = 0;
    std::function<void(int)> onMessages;
};

void Put(const std::string& path, const std::string& bytes, fs::perms mode = fs::perms(0644)) {
    fs::create_directories(fs::path(path).parent_path());
    support::WriteFile(path, bytes);
    fs::permissions(path, mode);
}

// A program folder "prog" with the main program "Zembrin" and an empty update folder "upd".
class UpdaterJob : public ::testing::Test {
protected:
    void SetUp() override {
        prog = os::RealPath(dir.Path()) + "/prog";
        Put(prog + "/Zembrin", "main", fs::perms(0755));
        fs::create_directories(prog + "/upd");
        forms::SetApplication(&app);
    }
    void TearDown() override { forms::SetApplication(nullptr); }

    void Run(const std::string& mainExe = "Zembrin") {
        updater::TUpdateJob job(prog, {mainExe, "upd"}, system,
                                [this](const std::string& s) { steps.push_back(s); });
        job.Run();
    }
    std::string At(const std::string& relative) { return prog + "/" + relative; }
    std::string Upd(const std::string& relative) { return prog + "/upd/" + relative; }

    support::TempDir dir;
    std::string prog;
    FakeSystem system;
    forms::TRecordingApplication app{"Update"};
    std::vector<std::string> steps;
};

TEST_F(UpdaterJob, WaitsForTheMainProgramOfItsOwnFolderOnly) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, bool>> running;  // program path below the temp folder, obeys
        std::string mainExe;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"not running: the copy starts at once", {}, "Zembrin", {"start prog/Zembrin at 0"}},
        {"running here: asked to end after one second",
         {{"prog/Zembrin", true}},
         "Zembrin",
         {"term 100 at 1000", "start prog/Zembrin at 1000"}},
        {"the name in another letter case matches",
         {{"prog/ZEMBRIN", true}},
         "Zembrin",
         {"term 100 at 1000", "start prog/Zembrin at 1000"}},
        {"the same name in another folder is left alone",
         {{"other/Zembrin", true}, {"prog/sub/Zembrin", true}},
         "Zembrin",
         {"start prog/Zembrin at 0"}},
        {"a main program below a sub-folder never matches",
         {{"prog/sub/Zembrin", true}},
         "sub/Zembrin",
         {"start prog/sub/Zembrin at 0"}},
        {"every match is ended",
         {{"prog/Zembrin", true}, {"prog/Zembrin", true}},
         "Zembrin",
         {"term 100 at 1000", "term 101 at 1000", "start prog/Zembrin at 1000"}},
        {"one that stays is killed after the grace, not before",
         {{"prog/Zembrin", false}},
         "Zembrin",
         {"term 100 at 1000", "kill 100 at 6000", "start prog/Zembrin at 6000"}},
    };
    std::string base = os::RealPath(dir.Path()) + "/";
    fs::create_directories(base + "prog/sub");
    Put(base + "prog/sub/Zembrin", "main", fs::perms(0755));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        system = FakeSystem{};
        steps.clear();
        pid_t pid = 100;
        for (const auto& [path, obeys] : c.running)
            system.running.push_back({{pid++, base + path, 7, ""}, obeys});
        Run(c.mainExe);
        std::vector<std::string> events;
        for (auto e : system.events) {
            if (size_t at = e.find(base); at != std::string::npos) e.erase(at, base.size());
            events.push_back(e);
        }
        EXPECT_EQ(events, c.events);
        auto rounds = std::count(steps.begin(), steps.end(), std::string("等待主程序关闭 ......"));
        EXPECT_EQ(rounds, system.elapsed / 1000ms);
    }
}

// A process whose program may not be read (another user's) is known by its name only: one named as the main
// program is waited for until it ends, never ended, and nothing is copied under it.
TEST_F(UpdaterJob, WaitsForAMainProgramItCannotSeeWithoutEndingIt) {
    struct Case {
        const char* what;
        std::string name;     // the kernel's name of the unseen process
        std::string mainExe;  // the first parameter
        bool waited;
    };
    const std::string longName = "ZembrinShopClient";  // the kernel keeps its first 15 bytes
    Put(At(longName), "main", fs::perms(0755));
    Put(At("sub/Zembrin"), "main", fs::perms(0755));
    const std::vector<Case> cases = {
        {"its name", "Zembrin", "Zembrin", true},
        {"its name in another letter case", "zembrin", "Zembrin", true},
        {"a long name as the kernel cuts it", longName.substr(0, 15), longName, true},
        {"another name", "Zembri", "Zembrin", false},
        {"a main program below a sub-folder never matches", "Zembrin", "sub/Zembrin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        system = FakeSystem{};
        steps.clear();
        Put(Upd("a.txt"), "new");
        fs::remove(At("a.txt"));
        // It ends by itself after three seconds; the copy must not have started before.
        system.running.push_back({{200, "", 7, c.name}, false, 3000ms});
        bool copiedWhileRunning = false;
        os::AfterCopyForTest = [&](const std::string&) {
            copiedWhileRunning = copiedWhileRunning || system.elapsed < 3000ms;
        };
        Run(c.mainExe);
        os::AfterCopyForTest = nullptr;
        EXPECT_EQ(system.events,
                  std::vector<std::string>{"start " + At(c.mainExe) + " at " + (c.waited ? "3000" : "0")});
        EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string("等待主程序关闭 ......")),
                  c.waited ? 3 : 0);
        EXPECT_FALSE(c.waited && copiedWhileRunning);
        EXPECT_EQ(support::ReadFile(At("a.txt")), "new");
    }
}

TEST_F(UpdaterJob, NeverMatchesItsOwnProcess) {
    // Started as "Update Update upd", it would otherwise wait for itself for ever.
    system.running.push_back({{system.own, prog + "/Zembrin", 7, ""}, false});
    Run();
    EXPECT_EQ(system.events, std::vector<std::string>{"start " + prog + "/Zembrin at 0"});
}

TEST_F(UpdaterJob, MirrorsTheUpdateTreeWithItsSkipAndKeepRules) {
    std::string outside = os::RealPath(dir.Path()) + "/outside.txt";
    Put(outside, "outside");
    fs::create_symlink(outside, At("link.txt"));
    Put(Upd("same.txt"), "same");
    fs::create_hard_link(Upd("same.txt"), At("same.txt"));
    struct stat before;
    ASSERT_EQ(stat(At("same.txt").c_str(), &before), 0);

    struct Case {
        std::string path;     // below both folders; a system text, the file system's names are UTF-8
        const char* present;  // in the program folder before, or null
        const char* after;    // in the program folder after, or null for absent
    };
    const std::vector<Case> cases = {
        {"a.txt", "old", "new"},
        {".hidden", nullptr, "new"},
        {"new/deeper/f.txt", nullptr, "new"},
        {"update.exe", nullptr, nullptr},
        {"UpDate.EXE", nullptr, nullptr},
        {"local.mdb", "shop data", "shop data"},
        {"sub/Local.MDB", nullptr, nullptr},
        {"sub/deep/UPDATE.exe", nullptr, nullptr},
        {"2015/x.txt", nullptr, nullptr},
        {"7/x.txt", nullptr, nullptr},
        {"old_/x.txt", nullptr, nullptr},
        {"sub/2016/x.txt", nullptr, nullptr},
        {"0/x.txt", nullptr, "new"},
        {"-1/x.txt", nullptr, "new"},
        {"old/x.txt", nullptr, "new"},
        {"99999999999/x.txt", nullptr, "new"},
        {"2015a/x.txt", nullptr, "new"},
        {"report.fr3", "mine", "mine"},
        {"sub/inner.fr3", "mine", "mine"},
        {"new.fr3", nullptr, "new"},
        {"report复件.fr3", "mine", "new"},
        {"REPORT.FR3", "mine", "new"},
        {"report.fr3.bak", "mine", "new"},
    };
    for (const auto& c : cases) {
        Put(Upd(text::ToUtf8(c.path)), "new");
        if (c.present) Put(At(text::ToUtf8(c.path)), c.present);
    }
    Put(At("readonly.txt"), "old", fs::perms(0444));
    Put(Upd("readonly.txt"), "new");
    Put(Upd("tool.sh"), "new", fs::perms(0750));
    fs::last_write_time(Upd("tool.sh"), fs::file_time_type::clock::now() - 48h);
    Put(Upd("link.txt"), "new");

    Run();

    for (const auto& c : cases) {
        std::string path = At(text::ToUtf8(c.path));
        SCOPED_TRACE(path);
        EXPECT_EQ(fs::exists(path), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(support::ReadFile(path), c.after);
        }
    }
    EXPECT_EQ(support::ReadFile(At("readonly.txt")), "new");
    EXPECT_EQ(fs::status(At("tool.sh")).permissions(), fs::perms(0750));
    EXPECT_EQ(fs::last_write_time(At("tool.sh")), fs::last_write_time(Upd("tool.sh")));
    // The link is replaced; what it pointed to outside the folder is not written.
    EXPECT_EQ(support::ReadFile(outside), "outside");
    EXPECT_FALSE(fs::is_symlink(At("link.txt")));
    EXPECT_EQ(support::ReadFile(At("link.txt")), "new");
    struct stat after;
    ASSERT_EQ(stat(At("same.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "a file copied onto itself";
    EXPECT_TRUE(app.boxes.empty());
    EXPECT_EQ(system.events.back(), "start " + At("Zembrin") + " at 0");
}

TEST_F(UpdaterJob, ReportsEveryFailedCopyInOneBoxAndGoesOn) {
    // A folder where a file should go cannot be replaced by it.
    Put(At("bad1/keep"), "x");
    Put(At("sub/bad \"2\"/keep"), "x");
    Put(Upd("bad1"), "new");
    Put(Upd("good.txt"), "new");
    Put(Upd("sub/bad \"2\""), "new");
    Put(Upd("sub/z.txt"), "new");

    Run();

    // The reason in the system's words.
    const std::string reason = "这是一个文件夹";
    EXPECT_EQ(os::ErrorText(EISDIR), reason);
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].caption, "复制文件时出错");
    EXPECT_EQ(app.boxes[0].flags, forms::MB_OK | forms::MB_ICONERROR);
    EXPECT_EQ(app.boxes[0].text, "无法复制:bad1\r\n" + reason + "\n无法复制:bad \"2\"\r\n" + reason);
    EXPECT_EQ(support::ReadFile(At("good.txt")), "new");
    EXPECT_EQ(support::ReadFile(At("sub/z.txt")), "new");
    // Nothing is left of the failed copies but the folders that stood in their way.
    auto names = [](const std::string& folder) {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename());
        return found;
    };
    EXPECT_EQ(names(prog), (std::set<std::string>{"Zembrin", "bad1", "good.txt", "sub", "upd"}));
    EXPECT_EQ(names(At("sub")), (std::set<std::string>{"bad \"2\"", "z.txt"}));
    EXPECT_EQ(names(At("bad1")), std::set<std::string>{"keep"});
    EXPECT_EQ(system.events.back(), "start " + At("Zembrin") + " at 0");
}

TEST_F(UpdaterJob, AnEntryThatIsNeitherFolderNorFileIsReportedUnopened) {
    Put(Upd("a.txt"), "new");
    Put(Upd("z.txt"), "new");
    ASSERT_EQ(mkfifo(Upd("pipe").c_str(), 0644), 0);
    fs::create_symlink(Upd("pipe"), Upd("pipe-link"));
    fs::create_symlink("/dev/null", Upd("device-link"));
    // Links are followed: one to a file copies it, one to a folder is not entered.
    std::string outside = os::RealPath(dir.Path()) + "/outside";
    Put(outside + "/outside.txt", "outside");
    fs::create_symlink(outside + "/outside.txt", Upd("file-link"));
    fs::create_directory_symlink(outside, Upd("folder-link"));
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = Upd("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // Beside the test, so that a copy waiting on the pipe fails the test instead of hanging it: a writer
    // opened on the pipe lets a waiting reader through.
    auto run = std::async(std::launch::async, [this] { Run(); });
    bool blocked = run.wait_for(10s) != std::future_status::ready;
    while (run.wait_for(100ms) != std::future_status::ready) {
        int writer = open(Upd("pipe").c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
    }
    run.get();
    close(listener);
    ASSERT_FALSE(blocked) << "the copy waited on the pipe";

    const std::vector<std::pair<std::string, int>> failed = {{"device-link", EINVAL},
                                                             {"folder-link", EISDIR},
                                                             {"pipe", EINVAL},
                                                             {"pipe-link", EINVAL},
                                                             {"socket", EINVAL}};
    std::string report;
    for (const auto& [name, error] : failed) {
        report +=
            (report.empty() ? "" : "\n") + std::string("无法复制:") + name + "\r\n" + os::ErrorText(error);
        EXPECT_FALSE(fs::exists(fs::symlink_status(At(name)))) << name;
    }
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].text, report);
    EXPECT_EQ(support::ReadFile(At("a.txt")), "new");
    EXPECT_EQ(support::ReadFile(At("file-link")), "outside");
    EXPECT_FALSE(fs::is_symlink(At("file-link")));
    EXPECT_EQ(support::ReadFile(At("z.txt")), "new");
    EXPECT_EQ(system.events.back(), "start " + At("Zembrin") + " at 0");
}

TEST_F(UpdaterJob, ASourceChangedDuringItsCopyIsReportedAndItsTargetKept) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
    };
    const std::vector<Case> cases = {
        {"rewritten in place, longer",
         [](const std::string& p) { support::WriteFile(p, "newer and longer"); }},
        {"rewritten in place, same size, later time",
         [](const std::string& p) {
             support::WriteFile(p, "NEW");
             fs::last_write_time(p, fs::last_write_time(p) + 1s);
         }},
        {"replaced by another file",
         [](const std::string& p) {
             Put(p + ".next", "new");
             fs::rename(p + ".next", p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.boxes.clear();
        Put(At("lib.so"), "old");
        fs::remove(At("fresh.so"));
        for (const char* name : {"a.txt", "lib.so", "fresh.so", "z.txt"}) Put(Upd(name), "new");
        os::AfterCopyForTest = [&](const std::string& source) {
            if (source.ends_with("/lib.so") || source.ends_with("/fresh.so")) c.change(source);
        };
        Run();
        os::AfterCopyForTest = nullptr;

        std::string reason = os::ErrorText(EAGAIN);
        ASSERT_EQ(app.boxes.size(), 1u);
        EXPECT_EQ(app.boxes[0].text, "无法复制:fresh.so\r\n" + reason + "\n无法复制:lib.so\r\n" + reason);
        EXPECT_EQ(support::ReadFile(At("lib.so")), "old");
        EXPECT_FALSE(fs::exists(At("fresh.so")));
        EXPECT_EQ(support::ReadFile(At("a.txt")), "new");
        EXPECT_EQ(support::ReadFile(At("z.txt")), "new");
        // No dropped copy is left beside its target.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(prog)) names.insert(entry.path().filename());
        EXPECT_EQ(names, (std::set<std::string>{"Zembrin", "a.txt", "lib.so", "upd", "z.txt"}));
    }
}

// Sets a file's modification time, as a file system stamping it from a played clock would.
void Stamp(const std::string& path, std::chrono::nanoseconds time) {
    const struct timespec times[2] = {
        {0, UTIME_OMIT}, {static_cast<time_t>(time / 1s), static_cast<long>((time % 1s).count())}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << std::strerror(errno);
}

// Where a file system stamps its files from a coarse clock, a rewrite within the clock's tick leaves size,
// inode and modification time as they were, and that clock may lag the real time by more than its tick (on
// ramfs up to 5.6 ms with a 4 ms tick). Such a clock is played here: about two seconds behind the real time,
// its tick half a second, standing still until the file is rewritten during its first copy and a tick on
// after that. A copy that read the old file's first block and the new file's second is never put in place:
// the target is the old file or one whole version.
TEST_F(UpdaterJob, ARewriteOnACoarseClockBehindTheRealTimeIsNeverPublishedHalfOldHalfNew) {
    constexpr auto kTick = 500ms;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::chrono::nanoseconds clock = std::chrono::floor<std::chrono::seconds>(now) - 2s + 250ms;
    os::StampClockForTest = [&] { return clock; };
    const std::string first(100000, 'a'), second(100000, 'b');  // two blocks of the copy each
    Put(At("lib.so"), "old");
    Put(Upd("lib.so"), first);
    Stamp(Upd("lib.so"), clock);
    bool rewritten = false;
    os::AfterCopyForTest = [&](const std::string& source) {
        if (rewritten) return;
        rewritten = true;
        support::WriteFile(source, second);
        Stamp(source, clock);
        clock += kTick;
    };
    Run();
    os::AfterCopyForTest = nullptr;
    os::StampClockForTest = nullptr;

    const std::string target = support::ReadFile(At("lib.so"));
    EXPECT_TRUE(target == "old" || target == first || target == second)
        << "published " << std::count(target.begin(), target.end(), 'a') << " bytes of the first version and "
        << std::count(target.begin(), target.end(), 'b') << " of the second";
    EXPECT_TRUE(target == second)
        << "read again once the clock had passed its time, it is the second version";
    EXPECT_TRUE(app.boxes.empty());
}

// A file system cuts the stamp clock's time down to its granularity, so a rewrite in the same tick as the
// last write carries a stamp a little before the copy's start. Played at 100 ns (NTFS, CIFS), 1 us (UDF),
// 10 ms (exFAT) and granularities that are no power of ten (1024 ns, 3 ms, 5 ms, as a FUSE file system may
// declare), the kernel cutting the stamp's fraction of a second down to it: the clock stands at eight times
// of a second that are multiples of none of them, and both versions are stamped with it cut. A copy that
// mixes them is never put in place; a file last written well before the copy is copied once, whatever its
// stamp's granularity.
TEST_F(UpdaterJob, ARewriteStampedWithAFileSystemsGranularityIsNeverPublishedHalfOldHalfNew) {
    constexpr auto kTick = 500ms;
    const std::string first(100000, 'a'), second(100000, 'b');  // two blocks of the copy each
    const std::chrono::nanoseconds granularities[] = {100ns, 1us, 10ms, 1024ns, 3ms, 5ms};
    for (const std::chrono::nanoseconds granularity : granularities)
        for (int position = 0; position < 8; ++position) {
            const std::chrono::nanoseconds fraction = (123456789ns + position * 98765432ns) % 1s;
            SCOPED_TRACE(std::to_string(granularity.count()) + " ns, at " + std::to_string(fraction.count()));
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::chrono::nanoseconds clock = std::chrono::floor<std::chrono::seconds>(now) - 2s + fraction;
            const auto cut = [&](std::chrono::nanoseconds t) { return t - t % 1s % granularity; };
            os::StampClockForTest = [&] { return clock; };

            Put(At("lib.so"), "old");
            Put(Upd("lib.so"), first);
            Stamp(Upd("lib.so"), cut(clock));
            Put(Upd("old.so"), first);
            Stamp(Upd("old.so"), cut(clock - 1h));
            int oldCopied = 0;
            bool rewritten = false;
            os::AfterCopyForTest = [&](const std::string& source) {
                if (source.ends_with("/old.so")) ++oldCopied;
                if (!source.ends_with("/lib.so") || rewritten) return;
                rewritten = true;
                support::WriteFile(source, second);
                Stamp(source, cut(clock));
                clock += kTick;
            };
            Run();
            os::AfterCopyForTest = nullptr;
            os::StampClockForTest = nullptr;

            const std::string target = support::ReadFile(At("lib.so"));
            EXPECT_TRUE(target == second)
                << "published " << std::count(target.begin(), target.end(), 'a')
                << " bytes of the first version and " << std::count(target.begin(), target.end(), 'b')
                << " of the second";
            EXPECT_EQ(support::ReadFile(At("old.so")), first);
            EXPECT_EQ(oldCopied, 2) << "the old file's two blocks, read once";
            EXPECT_TRUE(app.boxes.empty());
            fs::remove(At("old.so"));
            fs::remove(Upd("old.so"));
        }
}

TEST_F(UpdaterJob, ACopyThatStopsReportsWhatItLeftUndone) {
    for (const char* path : {"a.txt", "b/c1.txt", "b/c2.txt", "b/2015/old.txt", "update.exe", "z.txt"})
        Put(Upd(path), "new");
    // The second file handled (b/c1.txt) is copied, then the window's event handling fails.
    system.onMessages = [](int call) {
        if (call == 2) throw std::runtime_error("out of memory");
    };

    Run();

    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].text, "复制中断:out of memory\r\n未复制:\r\nb/c2.txt\r\nz.txt");
    EXPECT_TRUE(fs::exists(At("b/c1.txt")));
    EXPECT_FALSE(fs::exists(At("b/c2.txt")));
    EXPECT_FALSE(fs::exists(At("z.txt")));
    EXPECT_EQ(system.events.back(), "start " + At("Zembrin") + " at 0");
}

TEST_F(UpdaterJob, OpensWhatsNewOfTheProgramFolderAfterTheCopy) {
    struct Case {
        const char* what;
        bool inUpdate, inProgram;
        bool opened;
    };
    for (const auto& c :
         {Case{"from the update", true, false, true}, Case{"already there", false, true, true},
          Case{"in neither folder", false, false, false}}) {
        SCOPED_TRACE(c.what);
        fs::remove(At("whatsnew.txt"));
        fs::remove(Upd("whatsnew.txt"));
        if (c.inUpdate) Put(Upd("whatsnew.txt"), "news");
        if (c.inProgram) Put(At("whatsnew.txt"), "old news");
        system.events.clear();
        Run();
        std::vector<std::string> expected = {"start " + At("Zembrin") + " at 0"};
        if (c.opened) expected.insert(expected.begin(), "open " + At("whatsnew.txt") + " at 0");
        EXPECT_EQ(system.events, expected);
    }
}

TEST_F(UpdaterJob, InvalidParametersShowOnlyTheBox) {
    std::string outside = os::RealPath(dir.Path()) + "/other";
    Put(outside + "/Zembrin", "main", fs::perms(0755));
    fs::create_symlink(outside, At("escape"));
    Put(At("sub/Zembrin"), "main", fs::perms(0755));
    Put(Upd("a.txt"), "new");

    const std::vector<std::vector<std::string>> invalid = {
        {},
        {"Zembrin"},
        {"missing", "upd"},
        {"Zembrin", "missing"},
        {"", "upd"},
        {"Zembrin", ""},
        {".", "upd"},
        {"Zembrin", "."},
        {"Zembrin", "./"},
        {"..", "upd"},
        {"Zembrin", ".."},
        {At("Zembrin"), "upd"},
        {"Zembrin", At("upd")},
        {"../prog/Zembrin", "upd"},
        {"Zembrin", "../other"},
        {"Zembrin", "upd/.."},
        {"upd", "upd"},
        {"Zembrin", "Zembrin"},
        {"escape/Zembrin", "upd"},
        {"Zembrin", "escape"},
    };
    for (const auto& args : invalid) {
        SCOPED_TRACE(::testing::PrintToString(args));
        app.boxes.clear();
        bool ran = false;
        EXPECT_EQ(updater::Start(args, prog, [&](const updater::TParameters&) { ran = true; }), 0);
        EXPECT_FALSE(ran);
        ASSERT_EQ(app.boxes.size(), 1u);
        EXPECT_EQ(app.boxes[0].text, "参数无效");
        EXPECT_EQ(app.boxes[0].kind, "message");
    }
    for (const auto& args : std::vector<std::vector<std::string>>{{"Zembrin", "upd"},
                                                                  {"sub/Zembrin", "upd"},
                                                                  {"Zembrin", "./upd/"},
                                                                  {"Zembrin", "upd", "extra"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        app.boxes.clear();
        updater::TParameters seen;
        updater::Start(args, prog, [&](const updater::TParameters& p) { seen = p; });
        EXPECT_TRUE(app.boxes.empty());
        EXPECT_EQ(seen.MainExeName, args[0]);
        EXPECT_EQ(seen.UpdateDirName, args[1]);
    }
    EXPECT_FALSE(fs::exists(At("a.txt")));
}

}  // namespace
