// A stand-in for the main program the updater restarts: it appends "start <pid>" to "<its program>.log",
// answers SIGUSR1 with "ping <pid>" there (so a test sees it still works after its file was replaced), and
// waits until it is ended.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {

volatile sig_atomic_t pinged = 0;

void OnPing(int) { pinged = 1; }

void Append(const std::string& log, const char* what) {
    std::string line = std::string(what) + " " + std::to_string(getpid()) + "\n";
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    ssize_t written = write(fd, line.data(), line.size());
    (void)written;
    close(fd);
}

}  // namespace

int main() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return 1;
    std::string log = std::string(exe, static_cast<size_t>(n)) + ".log";

    sigset_t usr1, waiting;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigprocmask(SIG_BLOCK, &usr1, &waiting);
    struct sigaction action = {};
    action.sa_handler = OnPing;
    sigaction(SIGUSR1, &action, nullptr);

    Append(log, "start");
    for (;;) {
        sigsuspend(&waiting);
        if (pinged) {
            pinged = 0;
            Append(log, "ping");
        }
    }
}
