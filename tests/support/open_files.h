#pragma once
// The files this process holds open, read from /proc: a test sees what an operation leaves open.

#include <filesystem>
#include <string>
#include <system_error>

namespace support {

// The descriptors of this process open on a file whose path ends so.
inline int OpenFilesEndingWith(const std::string& end) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
        if (!ec && target.size() >= end.size() &&
            target.compare(target.size() - end.size(), end.size(), end) == 0)
            ++n;
    }
    return n;
}

}  // namespace support
