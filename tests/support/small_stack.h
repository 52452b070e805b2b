#pragma once
// Runs work on a thread of its own with a stack of the given size, as small as a client's on another system
// may be: what uses stack with the depth of its input overflows there long before it would on this
// machine's main thread.

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>

namespace support {

inline constexpr std::size_t kClientStack = 1024 * 1024;

// Returns when the work has; an exception it raised is raised again here.
inline void RunOnStack(std::size_t bytes, const std::function<void()>& work) {
    struct Job {
        const std::function<void()>& work;
        std::exception_ptr error;
    } job{work, nullptr};
    auto run = [](void* arg) -> void* {
        Job& j = *static_cast<Job*>(arg);
        try {
            j.work();
        } catch (...) {
            j.error = std::current_exception();
        }
        return nullptr;
    };
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    const int started = pthread_create(&thread, &attr, run, &job);
    pthread_attr_destroy(&attr);
    if (started != 0) throw std::runtime_error("no thread for the work");
    pthread_join(thread, nullptr);
    if (job.error) std::rethrow_exception(job.error);
}

}  // namespace support
