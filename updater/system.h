#pragma once
// The machine as the updater sees it: /proc, signals, programs started in their own session, and the Qt
// event loop for the window's pending messages.

#include "updater/job.h"

namespace updater {

class TLinuxSystem final : public TSystem {
public:
    pid_t OwnPid() override;
    std::vector<os::Process> Processes() override;
    void Terminate(const os::Process& process) override;
    void Kill(const os::Process& process) override;
    // An executable file is started itself; anything else goes to the desktop's opener, as a shell would.
    void StartProgram(const std::string& path) override;
    void OpenDocument(const std::string& path) override;
    void ProcessMessages() override;
    void Sleep(std::chrono::milliseconds time) override;
    Clock::time_point Now() override;
};

}  // namespace updater
