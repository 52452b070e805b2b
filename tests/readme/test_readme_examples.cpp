// The README's examples, run as a newcomer runs them: the demo first, then every command line of the README
// that starts with "$ ", in order, each printing what the README shows below it. The examples are run twice,
// the services started afresh for the second round, as someone who keeps trying by hand does.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/text.h"
#include "tests/support/plugin_host.h"

namespace {

// The command that brings the fake services back for the demo's database: it serves until stopped.
constexpr const char* kServices = "build/bin/wms_fakes --db demo/shop.db";

// A command line of the README and the lines it shows below it.
struct Example {
    int line = 0;  // in the README, from 1
    std::string command;
    std::vector<std::string> shown;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A code line is indented by four blanks; an example's command starts with "$ ", the lines it shows follow
// it up to the next blank line or command.
std::vector<Example> ReadExamples(const std::string& readme) {
    const std::string indent = "    ";
    std::vector<Example> examples;
    bool inExample = false;
    int number = 0;
    for (const std::string& line : Lines(readme)) {
        ++number;
        const bool code = line.rfind(indent, 0) == 0 && line.size() > indent.size();
        if (code && line.compare(indent.size(), 2, "$ ") == 0) {
            examples.push_back({number, line.substr(indent.size() + 2), {}});
            inExample = true;
        } else if (code && inExample) {
            examples.back().shown.push_back(line.substr(indent.size()));
        } else {
            inExample = false;
        }
    }
    return examples;
}

// A shown line matches a printed one; "..." in it stands for any text.
bool LineMatches(const std::string& printed, const std::string& shown) {
    std::vector<std::string> pieces;
    for (size_t from = 0;;) {
        const size_t dots = shown.find("...", from);
        pieces.push_back(shown.substr(from, dots == std::string::npos ? std::string::npos : dots - from));
        if (dots == std::string::npos) break;
        from = dots + 3;
    }
    if (pieces.size() == 1) return printed == shown;
    if (printed.rfind(pieces.front(), 0) != 0) return false;
    size_t at = pieces.front().size();
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        at = printed.find(pieces[i], at);
        if (at == std::string::npos) return false;
        at += pieces[i].size();
    }
    const std::string& last = pieces.back();
    return printed.size() >= at + last.size() &&
           printed.compare(printed.size() - last.size(), last.size(), last) == 0;
}

// The printed lines are the shown ones; a shown line "..." stands for any number of printed lines.
bool Shows(const std::vector<std::string>& printed, size_t i, const std::vector<std::string>& shown,
           size_t j) {
    if (j == shown.size()) return i == printed.size();
    if (shown[j] == "...") {
        for (size_t k = i; k <= printed.size(); ++k)
            if (Shows(printed, k, shown, j + 1)) return true;
        return false;
    }
    return i < printed.size() && LineMatches(printed[i], shown[j]) && Shows(printed, i + 1, shown, j + 1);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "    " + line + "\n";
    return text;
}

// A folder laid out as a fresh clone after its build: build/bin is the build under test, scripts/ holds the
// demo and its data, and a build step with nothing left to do.
class Clone {
public:
    Clone() {
        namespace fs = std::filesystem;
        fs::create_directories(Root() + "/build");
        fs::create_symlink(WMS_BIN_DIR, Root() + "/build/bin");
        fs::create_directories(Root() + "/scripts");
        for (const char* file : {"demo.sh", "demo-data.sql", "read-log.py"})
            fs::create_symlink(std::string(WMS_SOURCE_DIR) + "/scripts/" + file, Root() + "/scripts/" + file);
        support::WriteFile(Root() + "/scripts/build.sh", "#!/bin/sh\n");
        chmod((Root() + "/scripts/build.sh").c_str(), 0755);
    }
    const std::string& Root() const { return dir_.Path(); }

    // The command line run in the clone's folder, standard error kept apart.
    support::TCommandResult Run(const std::string& command) const {
        return support::RunCommand("cd '" + Root() + "' && " + command + " 2>>'" + Root() + "/stderr'");
    }
    std::string TakeStderr() const {
        const std::string text = support::ReadFile(Root() + "/stderr");
        std::remove((Root() + "/stderr").c_str());
        return text;
    }

private:
    support::TempDir dir_;
};

// The fake services started by a command of the README, as a user starts them; they serve until a signal,
// so they are stopped by Ctrl-C's SIGINT when this goes.
class Services {
public:
    Services(const Clone& clone, const std::string& command, size_t lines)
        : out_(clone.Root() + "/services.out") {
        std::remove(out_.c_str());
        const std::string line = "cd '" + clone.Root() + "' && exec " + command + " >'" + out_ + "' 2>&1";
        pid_ = fork();
        if (pid_ == 0) {
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 200 && Printed().size() < lines; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~Services() {
        if (pid_ <= 0) return;
        kill(pid_, SIGINT);
        int status = 0;
        waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the services did not end cleanly";
    }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    std::vector<std::string> Printed() const { return Lines(support::ReadFile(out_)); }

private:
    std::string out_;
    pid_t pid_ = -1;
};

TEST(ReadmeExamples, RunAgainstTheDemoDatabaseAndShowWhatTheReadmeShows) {
    const std::vector<Example> examples =
        ReadExamples(support::ReadFile(std::string(WMS_SOURCE_DIR) + "/README.md"));
    ASSERT_FALSE(examples.empty());
    ASSERT_EQ(examples.front().command, kServices) << "the examples start with the services for the demo";

    Clone clone;
    const support::TCommandResult demo = clone.Run("./scripts/demo.sh");
    ASSERT_EQ(demo.status, 0) << demo.out << clone.TakeStderr();
    const std::vector<std::string> demoLines = Lines(demo.out);
    ASSERT_FALSE(demoLines.empty());
    EXPECT_EQ(demoLines.back(), std::string("    ") + kServices) << "the demo ends by printing the command";
    clone.TakeStderr();
    // The reader the demo names shows its log right: the captions in the code page, the replies in UTF-8.
    const std::string hint = "read it with: ";
    const auto named = std::find_if(demoLines.begin(), demoLines.end(),
                                    [&](const std::string& line) { return line.starts_with(hint); });
    ASSERT_NE(named, demoLines.end()) << demo.out;
    const std::string log = "demo/WMSLog/SFLog/" + text::FormatDateTime("yyyy-mm-dd", text::Now()) + ".Log";
    const support::TCommandResult read = clone.Run(text::ReplaceAll(named->substr(hint.size()), "FILE", log));
    EXPECT_EQ(read.status, 0) << clone.TakeStderr();
    const std::vector<std::string> readLines = Lines(read.out);
    EXPECT_TRUE(std::any_of(readLines.begin(), readLines.end(),
                            [](const std::string& line) {
                                return line.find(text::ToUtf8("返回信息：")) != std::string::npos &&
                                       line.find(text::ToUtf8("厦门思明营业部")) != std::string::npos;
                            }))
        << "no reply line holds the tracking reply's step:\n"
        << read.out;

    for (int round = 1; round <= 2; ++round) {
        std::unique_ptr<Services> services;
        for (const Example& example : examples) {
            SCOPED_TRACE("round " + std::to_string(round) + ", README.md:" + std::to_string(example.line) +
                         ": " + example.command);
            std::vector<std::string> printed;
            if (example.command == kServices) {
                services.reset();
                services = std::make_unique<Services>(clone, example.command, example.shown.size());
                printed = services->Printed();
            } else {
                const support::TCommandResult run = clone.Run(example.command);
                EXPECT_EQ(run.status, 0) << run.out;
                printed = Lines(run.out);
            }
            EXPECT_TRUE(Shows(printed, 0, example.shown, 0)) << "README.md shows:\n"
                                                             << Joined(example.shown) << "printed:\n"
                                                             << Joined(printed) << "standard error:\n"
                                                             << clone.TakeStderr();
            clone.TakeStderr();
        }
    }
}

}  // namespace
