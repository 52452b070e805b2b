// wms_fakes, the fake services as one program, run as a user starts it: in the background, under nohup or
// from a service manager, where its standard input is closed or /dev/null.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/sqlitedatabase.h"
#include "tests/support/plugin_host.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// wms_fakes started by a shell line (its input and arguments), its output in a file.
class Fakes {
public:
    Fakes(const std::string& dir, const std::string& args, const std::string& input) : out_(dir + "/out") {
        const std::string line =
            "exec " + support::BinPath("wms_fakes") + " " + args + " " + input + " >'" + out_ + "' 2>&1";
        pid_ = fork();
        if (pid_ == 0) {
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Fakes() {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Fakes(const Fakes&) = delete;
    Fakes& operator=(const Fakes&) = delete;

    // The four addresses, once printed ("SF http://...", ...), or what it printed until it stopped.
    std::vector<std::string> Addresses() {
        for (int i = 0; i < 400; ++i) {
            std::vector<std::string> lines = Lines(support::ReadFile(out_));
            if (lines.size() >= 4 || !Running()) return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return Lines(support::ReadFile(out_));
    }
    bool Running() { return waitpid(pid_, &status_, WNOHANG) == 0; }
    // Sends the signal and waits for the end: the exit status, or -1 when it did not exit by itself.
    int Stop(int signal) {
        if (Running()) {
            kill(pid_, signal);
            waitpid(pid_, &status_, 0);
        }
        pid_ = -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    std::string out_;
    pid_t pid_ = -1;
    int status_ = 0;
};

// Every service answers over HTTP at its address, and a path it does not serve as a service would: 404.
void ExpectAnswers(const std::vector<std::string>& addresses) {
    for (const std::string& line : addresses) {
        SCOPED_TRACE(line);
        const size_t scheme = line.find(" http://");
        ASSERT_NE(scheme, std::string::npos);
        const std::string url = line.substr(scheme + 1);
        const size_t path = url.find('/', 7);
        httplib::Client client(url.substr(0, path));
        auto answer = client.Post(url.substr(path), "<x/>", "text/xml");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        for (const std::string& other : {std::string("/"), url.substr(path) + "/x"}) {
            auto refused = client.Post(other, "<x/>", "text/xml");
            ASSERT_TRUE(refused) << other;
            EXPECT_EQ(refused->status, 404) << other;
        }
    }
}

TEST(WmsFakes, ServesUntilASignalWhateverItsInputAndEndsCleanly) {
    const struct {
        const char* what;
        const char* input;  // EMPTY: an empty file
        int signal;
    } cases[] = {
        {"input closed, SIGTERM", "<&-", SIGTERM},
        {"input /dev/null, SIGINT", "</dev/null", SIGINT},
        {"input /dev/null, SIGTERM", "</dev/null", SIGTERM},
        {"input an empty file, SIGINT", "EMPTY", SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::TempDir dir;
        std::string input = c.input;
        if (input == "EMPTY") {
            support::WriteFile(dir.Path() + "/empty", "");
            input = "<'" + dir.Path() + "/empty'";
        }
        Fakes fakes(dir.Path(), "", input);
        const std::vector<std::string> addresses = fakes.Addresses();
        ASSERT_EQ(addresses.size(), 4u) << support::ReadFile(dir.Path() + "/out");
        ExpectAnswers(addresses);
        EXPECT_TRUE(fakes.Running()) << "it stopped on its own";
        EXPECT_EQ(fakes.Stop(c.signal), 0);
    }
}

TEST(WmsFakes, TakesItsDatabaseAfterAnEqualsSignAndTellsItsVersion) {
    support::TempDir dir;
    const std::string db = dir.Path() + "/shop.db";
    { host::TSqliteDatabase(db).CreateSchema(); }
    Fakes fakes(dir.Path(), "--db=" + db, "</dev/null");
    const std::vector<std::string> addresses = fakes.Addresses();
    ASSERT_GE(addresses.size(), 4u) << support::ReadFile(dir.Path() + "/out");
    const std::string sf = addresses[0].substr(addresses[0].find(' ') + 1);
    EXPECT_EQ(
        support::RunCommand("sqlite3 " + db + " \"select CfgValue from G_Cfg_Sys where CfgKey='WMSSFURL'\"")
            .out,
        sf + "\n");
    EXPECT_EQ(fakes.Stop(SIGTERM), 0);

    const support::TCommandResult version = support::RunCommand(support::BinPath("wms_fakes") + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("wms_fakes ", 0), 0u) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1) << version.out;
    // A usage error: what is wrong, then the usage, on standard error; nothing served.
    const struct {
        std::string args, line;
    } mistakes[] = {
        {"--db", "--db needs a file"},
        {"--db=", "--db needs a file"},
        {"--db --version", "--db needs a file"},
        {"--version extra", "--version takes no other argument"},
        {"--help extra", "--help takes no other argument"},
        {"--db=" + db + " --version", "--version takes no other argument"},
    };
    for (const auto& m : mistakes) {
        SCOPED_TRACE(m.args);
        const std::string err = dir.Path() + "/err";
        const support::TCommandResult run =
            support::RunCommand(support::BinPath("wms_fakes") + " " + m.args + " 2>" + err + " </dev/null");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(support::ReadFile(err).rfind("wms_fakes: " + m.line + "\nusage: wms_fakes", 0), 0u)
            << support::ReadFile(err);
    }
}

}  // namespace
