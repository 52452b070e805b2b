// The real Update program in a temporary program folder: a stand-in main program runs there and in another
// folder, a second program of the folder runs while its file is replaced, and a stand-in opener is on PATH.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/os/os.h"
#include "tests/support/plugin_host.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

pid_t Launch(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<char*> args, vars;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& v : env) vars.push_back(const_cast<char*>(v.c_str()));
    args.push_back(nullptr);
    vars.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, args.data(), vars.data()) == 0 ? pid : -1;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (done()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

// The pids a stand-in wrote after the word ("start" or "ping") into its log.
std::vector<pid_t> Logged(const std::string& program, const std::string& word) {
    std::istringstream in(support::ReadFile(program + ".log"));
    std::vector<pid_t> pids;
    std::string what;
    pid_t pid;
    while (in >> what >> pid)
        if (what == word) pids.push_back(pid);
    return pids;
}

bool Running(pid_t pid) {
    return kill(pid, 0) == 0 && !os::RealPath("/proc/" + std::to_string(pid) + "/exe").empty();
}

// Ends whatever the test started, also when it fails half-way.
struct Processes {
    std::vector<pid_t> children, others;
    ~Processes() {
        for (pid_t pid : others) kill(pid, SIGKILL);
        for (pid_t pid : children) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST(UpdaterUpdate, ReplacesTheFolderAndRestartsOnlyItsMainProgram) {
    support::TempDir dir;
    std::string base = os::RealPath(dir.Path());
    std::string prog = base + "/prog", other = base + "/other", bin = base + "/bin";
    for (const auto& folder : {prog + "/upd/lib", other, bin}) fs::create_directories(folder);
    fs::copy_file(UPDATE_EXE, prog + "/Update");
    for (const auto& copy : {prog + "/Zembrin", other + "/Zembrin", prog + "/helper"})
        fs::copy_file(STANDIN_EXE, copy);
    // The new versions: the same program with a mark after its end, which the loader never reads.
    std::string newVersion = support::ReadFile(STANDIN_EXE) + "version 2";
    for (const auto& name : {"Zembrin", "helper"}) {
        support::WriteFile(prog + "/upd/" + name, newVersion);
        fs::permissions(prog + "/upd/" + name, fs::perms(0755));
    }
    support::WriteFile(prog + "/upd/whatsnew.txt", "news");
    support::WriteFile(prog + "/upd/lib/new.so", "library");
    support::WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> " + base + "/opened\n");
    fs::permissions(bin + "/xdg-open", fs::perms(0755));

    std::vector<std::string> env;
    for (char** var = environ; *var; ++var)
        if (!std::string_view(*var).starts_with("PATH=")) env.push_back(*var);
    env.push_back("PATH=" + bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));

    Processes started;
    pid_t main = Launch({prog + "/Zembrin"}, env), twin = Launch({other + "/Zembrin"}, env),
          helper = Launch({prog + "/helper"}, env);
    started.children = {main, twin, helper};
    ASSERT_TRUE(WaitFor([&] {
        return Logged(prog + "/Zembrin", "start").size() == 1 &&
               Logged(other + "/Zembrin", "start").size() == 1 &&
               Logged(prog + "/helper", "start").size() == 1;
    }));

    pid_t update = Launch({prog + "/Update", "Zembrin", "upd"}, env);
    ASSERT_GT(update, 0);
    int status = 0;
    bool ended = WaitFor([&] { return waitpid(update, &status, WNOHANG) == update; }, 30s);
    if (!ended) {
        kill(update, SIGKILL);
        waitpid(update, nullptr, 0);
    }
    ASSERT_TRUE(ended) << "Update did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The main program of the folder was asked to end and was started again from its new file.
    waitpid(main, &status, 0);
    started.children.erase(started.children.begin());
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    ASSERT_TRUE(WaitFor([&] { return Logged(prog + "/Zembrin", "start").size() == 2; }));
    pid_t restarted = Logged(prog + "/Zembrin", "start")[1];
    started.others.push_back(restarted);
    EXPECT_TRUE(Running(restarted));
    EXPECT_EQ(support::ReadFile(prog + "/Zembrin"), newVersion);

    // The same program in another folder was left alone.
    EXPECT_EQ(waitpid(twin, nullptr, WNOHANG), 0);
    EXPECT_TRUE(Running(twin));

    // A program running from a replaced file keeps working on its old one.
    EXPECT_EQ(support::ReadFile(prog + "/helper"), newVersion);
    ASSERT_EQ(kill(helper, SIGUSR1), 0);
    EXPECT_TRUE(WaitFor([&] { return Logged(prog + "/helper", "ping").size() == 1; }));

    EXPECT_EQ(support::ReadFile(prog + "/lib/new.so"), "library");
    EXPECT_TRUE(WaitFor([&] { return support::ReadFile(base + "/opened") == prog + "/whatsnew.txt\n"; }));
}

// Qt's remarks on its platform (the runtime folder it picks without XDG_RUNTIME_DIR, a window feature the
// platform lacks) stay off standard error: an update that goes well prints nothing there.
TEST(UpdaterUpdate, QtsPlatformNoiseStaysOffStandardError) {
    support::TempDir dir;
    const std::string prog = os::RealPath(dir.Path());
    fs::copy_file(UPDATE_EXE, prog + "/Update");
    support::WriteFile(prog + "/Zembrin", "#!/bin/sh\n");
    fs::permissions(prog + "/Zembrin", fs::perms(0755));
    fs::create_directories(prog + "/upd");
    support::WriteFile(prog + "/upd/a.txt", "new");
    const support::TCommandResult run = support::RunCommand(
        "env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" + prog +
        "/Update' Zembrin upd 2>&1 >/dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(support::ReadFile(prog + "/a.txt"), "new");
}

// Without a display the program cannot show its window: one line on standard error says so and the exit
// status is not zero, instead of Qt's abort and its advice to reinstall.
TEST(UpdaterUpdate, WithoutADisplayItSaysSoInOneLine) {
    support::TempDir dir;
    const std::string prog = os::RealPath(dir.Path());
    fs::copy_file(UPDATE_EXE, prog + "/Update");
    support::WriteFile(prog + "/Zembrin", "main");
    fs::create_directories(prog + "/upd");
    support::WriteFile(prog + "/upd/a.txt", "new");
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
                            "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4093",
                            "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb"}) {
        SCOPED_TRACE(env);
        const support::TCommandResult run =
            support::RunCommand(std::string(env) + " '" + prog + "/Update' Zembrin upd 2>&1 >/dev/null");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_EQ(run.out.rfind("Update: cannot show its window: ", 0), 0u) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_FALSE(fs::exists(prog + "/a.txt"));
    }
}

}  // namespace
