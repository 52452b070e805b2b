// The real window: wmshost --gui shows the SF settings window on an X server of its own (Xvfb), the screen is
// photographed into <build>/screenshots/, and the window is closed with the Escape key as a user would.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <thread>

#include "sf_settings_fixture.h"

namespace sftest {
namespace {

class SfSettingsXvfb : public SfSettingsTest {};

// A child process started with extra environment, ended on destruction when still running.
class Child {
public:
    Child(std::vector<std::string> argv, std::vector<std::string> env = {}, int keepFd = -1) {
        pid_ = fork();
        if (pid_ != 0) return;
        for (const auto& e : env) putenv(const_cast<char*>(strdup(e.c_str())));
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, STDIN_FILENO);
        if (keepFd < 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // The exit status, or -1 when it did not end in time.
    int Wait(std::chrono::seconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// Runs a command line through the shell; its output without the last line break, its status in status.
std::string Shell(const std::string& command, int& status) {
    support::TCommandResult run = support::RunCommand(command + " 2>/dev/null");
    status = run.status;
    while (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
    return run.out;
}

// An X window dump (ZPixmap, 24 or 32 bits a pixel, 8 bits a colour) as an image.
QImage ReadXwd(const std::string& bytes) {
    auto word = [&](size_t i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    };
    if (bytes.size() < 100 || word(1) != 7 || word(2) != 2) return {};
    const std::uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7),
                        bitsPerPixel = word(11), bytesPerLine = word(12), colors = word(19);
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return {};
    const size_t step = bitsPerPixel / 8;
    const size_t pixels = headerSize + 12 * size_t(colors);
    if (bytes.size() < pixels + size_t(bytesPerLine) * height) return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* line =
            reinterpret_cast<const unsigned char*>(bytes.data()) + pixels + size_t(y) * bytesPerLine;
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = line + step * x;
            const unsigned char* last = p + step - 1;
            std::uint32_t v =
                byteOrder == 0 ? (p[0] | p[1] << 8 | p[2] << 16) : (last[0] | last[-1] << 8 | last[-2] << 16);
            image.setPixel(int(x), int(y), 0xFF000000u | v);
        }
    }
    return image;
}

TEST_F(SfSettingsXvfb, TheRealWindowOnAnXServer) {
    h.Exec("insert into G_Cfg_LogisticList(LogisticID, name) values(1, '顺丰速运')");
    h.SetCfg("WMSSFURL", "http://127.0.0.1:1/wms");

    // Xvfb tells the display it took on the pipe once it is ready for clients.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::unique_ptr<Child> xvfb =
        std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]),
                                                         "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                                std::vector<std::string>{}, ready[1]);
    close(ready[1]);
    std::string display;
    pollfd wait{ready[0], POLLIN, 0};
    char buf[32];
    if (poll(&wait, 1, 15000) == 1) {
        ssize_t n = read(ready[0], buf, sizeof buf - 1);
        if (n > 0)
            display = ":" + std::string(buf, size_t(n)).substr(0, std::string(buf, size_t(n)).find('\n'));
    }
    close(ready[0]);
    if (display.empty()) GTEST_SKIP() << "Xvfb could not start here: no X server for the real window";

    const std::string runtime = h.Dir() + "/runtime";
    mkdir(runtime.c_str(), 0700);
    Child wmshost({support::BinPath("wmshost"), "--gui", "--db", h.Dir() + "/shop.db", "--dir", h.Dir(),
                   "WmsLinkSF", "ShowSettings"},
                  {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtime});

    const std::string x = "DISPLAY=" + display + " ";
    int status = 0;
    std::string windowId = Shell(x + "timeout 20 xdotool search --sync --onlyvisible --name '^" +
                                     text::ToUtf8("顺丰仓储接口配置") + "$'",
                                 status);
    ASSERT_EQ(status, 0) << "the settings window did not appear";
    windowId = windowId.substr(0, windowId.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // painted

    const std::string dump = h.Dir() + "/screen.xwd";
    Shell(x + "xwd -root -silent > " + dump, status);
    ASSERT_EQ(status, 0);
    QImage screen = ReadXwd(support::ReadFile(dump));
    ASSERT_FALSE(screen.isNull()) << "unreadable screen dump";
    int lit = 0;
    for (int y = 0; y < screen.height(); y += 4)
        for (int x0 = 0; x0 < screen.width(); x0 += 4) lit += (screen.pixel(x0, y) & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 640 * 446 / 16 / 2) << "the screen shows no window";
    const QString path = QString::fromStdString(support::ScreenshotPath("sf-settings-xvfb.png"));
    EXPECT_TRUE(screen.save(path, "PNG"));
    std::printf("screenshot: %s\n", path.toStdString().c_str());

    // Escape closes the window, as it closes any dialog; wmshost then ends as the client would.
    Shell(x + "xdotool windowfocus --sync " + windowId + " key Escape", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(wmshost.Wait(std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace sftest
