// The process list as the updater reads it from /proc, seen by a user who may not read another user's
// programs.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/os/os.h"
#include "tests/support/plugin_host.h"

namespace {

// What the list shows of this test's process to a process of another user: "exe|name", or "missing".
std::string SeenByAnotherUser() {
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t watched = getpid();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string seen = "no other user";
        if (setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0) {
            seen = "missing";
            for (const os::Process& process : os::Processes())
                if (process.pid == watched) seen = process.exe + "|" + process.name;
        }
        const ssize_t written = write(channel[1], seen.data(), seen.size());
        _exit(written == static_cast<ssize_t>(seen.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string seen;
    char buf[256];
    for (ssize_t n; (n = read(channel[0], buf, sizeof buf)) > 0;) seen.append(buf, static_cast<size_t>(n));
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return seen;
}

TEST(Os, AnotherUsersProgramIsListedUnderItsName) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    std::string name = support::ReadFile("/proc/self/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    ASSERT_FALSE(name.empty());
    EXPECT_LE(name.size(), os::kProcessNameLength);
    EXPECT_EQ(SeenByAnotherUser(), "|" + name);
}

TEST(Os, ReadableProgramsHaveTheirPathAndNoName) {
    const std::string self = os::ProgramPath();
    bool found = false;
    for (const os::Process& process : os::Processes()) {
        if (process.pid != getpid()) continue;
        found = true;
        EXPECT_EQ(process.exe, self);
        EXPECT_EQ(process.name, "");
        EXPECT_NE(process.started, 0u);
    }
    EXPECT_TRUE(found);
}

}  // namespace
