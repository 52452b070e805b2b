#pragma once
// What the updater needs of the machine: the running processes and their programs, signals, starting a
// program without waiting for it, and files copied so that no reader ever sees a half-written one. Paths are
// the bytes the file system holds (UTF-8 here), not system texts.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace os {

struct Process {
    pid_t pid = 0;
    std::string exe;            // full path of the program it runs; "" when it may not be read
    std::uint64_t started = 0;  // start time in clock ticks since boot: a pid and this name one process
    std::string name;           // when exe is "": the kernel's name for it, its program's file name cut to
                                // 15 bytes
};

// Every process that runs a program: also those of other users, whose program may not be read (exe "", name
// set); zombies and kernel threads are left out. A program replaced while it runs is reported under its path,
// without the kernel's " (deleted)" mark.
std::vector<Process> Processes();

// The longest name the kernel keeps for a process.
constexpr std::size_t kProcessNameLength = 15;

// Sends the signal; false when the process is gone or may not be signalled.
bool SendSignal(const Process& process, int signal);

// Starts the program in its own session and returns at once; false when it could not be started. A program
// without a slash is looked up on PATH.
bool Spawn(const std::string& program, const std::vector<std::string>& args);

// The path of this process's program.
std::string ProgramPath();

// The folder part of a path (without trailing slash), or "" when it has none; and the part after it.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// The path with every link, "." and ".." resolved, or "" when it does not exist.
std::string RealPath(const std::string& path);

bool FileExists(const std::string& path);       // a regular file, links followed
bool DirectoryExists(const std::string& path);  // a folder, links followed
bool IsExecutableFile(const std::string& path);
// True when both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

struct Entry {
    std::string name;
    bool folder = false;  // a real folder; a link to one is not
};

// Every entry of a folder but "." and "..", hidden ones included, sorted by name; 0 or the error code.
int ListFolder(const std::string& path, std::vector<Entry>& entries);

// Creates the folder and every missing parent; 0 or the error code.
int MakeFolders(const std::string& path);

// Copies the file over the target through a temporary file beside it that is renamed over the target: a
// running program or a loaded library keeps its old file, and the target is never seen half-written. The
// source's mode and modification time are kept; a link at the target is replaced, never followed. A link
// as the source is followed. A source that is not a regular file is not opened: EISDIR for a folder, EINVAL
// for anything else (a pipe, a socket, a device). Neither the open nor a read waits. A source whose size,
// modification time or inode differs after the copy from before it was written meanwhile: its copy would be
// half old, half new, so it is dropped with EAGAIN. A file system may take its timestamps from a clock that
// moves in ticks and cut them to its granularity, so a rewrite within the tick of the last write leaves them
// as they were: the copy's start is read from that clock, and a source whose time is not older than the start
// less the file system's granularity (as its stamp shows it, and at least 10 ms) is copied again once the
// clock has passed it.
// Returns 0 or the error code; on failure the target is as it was.
int ReplaceFile(const std::string& source, const std::string& target);

// Called by ReplaceFile after each block of the contents it copied, with the source's path: a test changes
// the source there. Empty outside tests.
extern std::function<void(const std::string& source)> AfterCopyForTest;
// The clock file timestamps are taken from, as ReplaceFile reads it; empty outside tests, where it is the
// kernel's coarse real-time clock.
extern std::function<std::chrono::nanoseconds()> StampClockForTest;

// The system's text for an error code, in the system's language: a system text (Chinese).
std::string ErrorText(int error);

}  // namespace os
