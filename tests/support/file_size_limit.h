#pragma once
// A disk that fills: while one lives, no file of this process grows past the given size. A write that would
// cross it writes what fits and says how much; the next one fails (EFBIG), as on a full disk. Both the limit
// and the signal the kernel sends with such a failure are put back as they were when it ends.

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace support {

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(std::size_t bytes) {
        sigaction(SIGXFSZ, nullptr, &signal_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, nullptr);
        getrlimit(RLIMIT_FSIZE, &limit_);
        struct rlimit filled = limit_;
        filled.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &filled);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &limit_);
        sigaction(SIGXFSZ, &signal_, nullptr);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    struct rlimit limit_ {};
    struct sigaction signal_ {};
};

}  // namespace support
