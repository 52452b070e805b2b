/*
 * Carries out the update job's requests through Linux and Qt calls, keeping no state between them.
 */
#include "updater/system.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <thread>

namespace updater {

pid_t TLinuxSystem::OwnPid() { return getpid(); }

std::vector<os::Process> TLinuxSystem::Processes() { return os::Processes(); }

void TLinuxSystem::Terminate(const os::Process& process) { os::SendSignal(process, SIGTERM); }

// SIGKILL cannot be caught, so the client gets no chance to close its database.
void TLinuxSystem::Kill(const os::Process& process) { os::SendSignal(process, SIGKILL); }

void TLinuxSystem::StartProgram(const std::string& path) {
    if (os::IsExecutableFile(path)) {
        os::Spawn(path, {});
    } else {
        OpenDocument(path);
    }
}

void TLinuxSystem::OpenDocument(const std::string& path) { os::Spawn("xdg-open", {path}); }

// Returns without waiting for new events, so a waiting loop needs Sleep beside it to avoid
// spinning.
void TLinuxSystem::ProcessMessages() { QCoreApplication::processEvents(); }

void TLinuxSystem::Sleep(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

// A steady clock keeps the grace period unaffected by changes to the system time.
TSystem::Clock::time_point TLinuxSystem::Now() { return Clock::now(); }

}  // namespace updater
