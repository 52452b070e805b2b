#pragma once
// The update itself: wait for the main program to end, mirror the update folder into the program folder,
// report what could not be copied, open the news and start the main program again. What it needs of the
// machine beyond the files comes through TSystem, so the rules run in tests without real processes.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/os.h"

namespace updater {

class TSystem {
public:
    using Clock = std::chrono::steady_clock;

    virtual pid_t OwnPid() = 0;
    virtual std::vector<os::Process> Processes() = 0;
    // Asks the process to end, and ends it without asking.
    virtual void Terminate(const os::Process& process) = 0;
    virtual void Kill(const os::Process& process) = 0;
    // Starts a program, or hands a document to the desktop's opener; neither is waited for.
    virtual void StartProgram(const std::string& path) = 0;
    virtual void OpenDocument(const std::string& path) = 0;
    // Lets the window handle what is pending, so it stays responsive during the wait and the copy.
    virtual void ProcessMessages() = 0;
    virtual void Sleep(std::chrono::milliseconds time) = 0;
    virtual Clock::time_point Now() = 0;

protected:
    ~TSystem() = default;
};

// The program's two names, relative to the program folder. Paths are file-system bytes; texts shown to the
// user are system texts.
struct TParameters {
    std::string MainExeName;
    std::string UpdateDirName;
};

// True when both names are non-empty relative names without ".." that stay inside the program folder, the
// first names a file and the second a folder other than the program folder itself.
bool ParametersValid(const std::string& programFolder, const TParameters& params);

class TUpdateJob {
public:
    // A main program still running this long after it was asked to end is killed.
    static constexpr std::chrono::seconds kGracePeriod{5};

    // programFolder: the folder of the updater's program, as the kernel names it (links resolved).
    TUpdateJob(std::string programFolder, TParameters params, TSystem& system,
               std::function<void(const std::string&)> showStep);

    // The whole update, in order.
    void Run();

    void WaitForMainProgram();
    bool IsMainProgramRunning(const std::string& name);
    void KillMainProgram(const std::string& name);
    void CopyUpdateFiles();
    void ShowWhatsNew();
    void RestartMainProgram();

private:
    // The main programs running from the program folder; with unseen, also the processes that may be one.
    std::vector<os::Process> MainPrograms(const std::string& name, bool unseen);
    static bool MayBeMainProgram(const os::Process& process, const std::string& name);
    void CopyFolder(const std::string& relative);
    void CopyFile(const std::string& relative, const std::string& name);
    void AddCopyError(const std::string& name, int error);

    std::string programFolder_;
    TParameters params_;
    TSystem& system_;
    std::function<void(const std::string&)> showStep_;
    // One entry per failed copy, as the report shows it.
    std::vector<std::string> slCopyErrors;
    // When each main program (pid, start time) was asked to end.
    std::map<std::pair<pid_t, std::uint64_t>, TSystem::Clock::time_point> asked_;
    // Entries of the update folder a stopped copy did not reach.
    std::vector<std::string> undone_;
};

// Starts the updater with its command-line parameters: "参数无效" and nothing else when they are not usable,
// otherwise the job is handed to the window that runs it. The exit status is 0 on every path.
int Start(const std::vector<std::string>& args, const std::string& programFolder,
          const std::function<void(const TParameters&)>& runWindow);

}  // namespace updater
