#include "updater/job.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <optional>

#include "platform/forms/forms.h"
#include "platform/text/text.h"

namespace updater {

namespace {

// A copy that cannot go on; what it did not reach is recorded by then.
struct CopyStopped {
    std::string message;
};

// The text of a caught exception; a thrown object that is no std::exception has none.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "";
    }
}

bool NameStaysInside(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    for (size_t start = 0; start <= name.size();) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        if (std::string_view(name).substr(start, slash - start) == "..") return false;
        start = slash + 1;
    }
    return true;
}

bool StrictlyInside(const std::string& folder, const std::string& path) {
    std::string real = os::RealPath(path);
    return !real.empty() && real.size() > folder.size() + 1 && real.starts_with(folder + "/");
}

// Folders named by a number above zero or ending in "_" hold old or private versions and are not copied.
bool SkippedFolder(const std::string& name) {
    if (name.ends_with('_')) return true;
    std::string_view digits = name;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() && value > 0;
}

// The updater itself and the shop's local database are never replaced.
bool SkippedFile(const std::string& name) {
    return text::SameText(name, "update.exe") || text::SameText(name, "local.mdb");
}

// A report template is the shop's own once it exists; copies of one ("复件") are always replaced.
bool KeptWhenPresent(const std::string& shownName) {
    return shownName.ends_with(".fr3") && text::FindText(shownName, "复件") == std::string::npos;
}

}  // namespace

bool ParametersValid(const std::string& programFolder, const TParameters& params) {
    std::string folder = os::RealPath(programFolder);
    if (folder.empty() || !NameStaysInside(params.MainExeName) || !NameStaysInside(params.UpdateDirName))
        return false;
    std::string main = folder + "/" + params.MainExeName;
    std::string update = folder + "/" + params.UpdateDirName;
    return os::FileExists(main) && StrictlyInside(folder, main) && os::DirectoryExists(update) &&
           StrictlyInside(folder, update);
}

TUpdateJob::TUpdateJob(std::string programFolder, TParameters params, TSystem& system,
                       std::function<void(const std::string&)> showStep)
    : programFolder_(std::move(programFolder)),
      params_(std::move(params)),
      system_(system),
      showStep_(std::move(showStep)) {}

void TUpdateJob::Run() {
    WaitForMainProgram();
    CopyUpdateFiles();
    ShowWhatsNew();
    RestartMainProgram();
}

std::vector<os::Process> TUpdateJob::MainPrograms(const std::string& name, bool unseen) {
    std::vector<os::Process> found;
    pid_t own = system_.OwnPid();
    for (const auto& process : system_.Processes()) {
        if (process.pid == own) continue;
        if (process.exe.empty()) {
            if (unseen && MayBeMainProgram(process, name)) found.push_back(process);
            continue;
        }
        if (!text::SameText(os::NameOf(process.exe), name) && !text::SameText(process.exe, name)) continue;
        if (text::SameText(os::FolderOf(process.exe), programFolder_)) found.push_back(process);
    }
    return found;
}

// A process whose program may not be read (another user's) is known by its name alone: one named as the main
// program may be the client running from this folder, and it is waited for, as copying under it would break
// it. Its folder unknown, it is never ended. A name with a folder in it is no name of a process of the
// program folder.
bool TUpdateJob::MayBeMainProgram(const os::Process& process, const std::string& name) {
    if (name.find('/') != std::string::npos) return false;
    return text::SameText(process.name, std::string_view(name).substr(0, os::kProcessNameLength));
}

bool TUpdateJob::IsMainProgramRunning(const std::string& name) { return !MainPrograms(name, true).empty(); }

// Asked first, so the client can close its database; killed only when it is still there after the grace.
void TUpdateJob::KillMainProgram(const std::string& name) {
    auto now = system_.Now();
    for (const auto& process : MainPrograms(name, false)) {
        auto [asked, first] = asked_.try_emplace({process.pid, process.started}, now);
        if (first) {
            system_.Terminate(process);
        } else if (now - asked->second >= kGracePeriod) {
            system_.Kill(process);
        }
    }
}

void TUpdateJob::WaitForMainProgram() {
    while (IsMainProgramRunning(params_.MainExeName)) {
        showStep_("等待主程序关闭 ......");
        for (int i = 0; i < 10; ++i) {
            system_.ProcessMessages();
            system_.Sleep(std::chrono::milliseconds(100));
        }
        KillMainProgram(params_.MainExeName);
    }
}

void TUpdateJob::CopyUpdateFiles() {
    slCopyErrors.clear();
    undone_.clear();
    std::optional<std::string> stopped;
    try {
        CopyFolder("");
    } catch (const CopyStopped& error) {
        stopped = error.message;
    } catch (...) {
        // The update folder itself could not be walked.
        stopped = MessageOf(std::current_exception());
        undone_.push_back(params_.UpdateDirName + "/");
    }
    if (stopped) {
        std::string entry = "复制中断:" + text::FromUtf8(*stopped) + "\r\n未复制:";
        for (const auto& path : undone_) entry += "\r\n" + text::FromUtf8(path);
        slCopyErrors.push_back(entry);
    }
    if (slCopyErrors.empty()) return;
    std::string report;
    // One entry after the other, as they were collected: each names its file and says why in the system's
    // words.
    for (const auto& entry : slCopyErrors) report += (report.empty() ? "" : "\n") + entry;
    forms::Application()->MessageBox(report, "复制文件时出错", forms::MB_OK | forms::MB_ICONERROR);
}

// relative: "" for the update folder itself, else the sub-folder's path with a trailing "/".
void TUpdateJob::CopyFolder(const std::string& relative) {
    std::vector<os::Entry> entries;
    std::string source = programFolder_ + "/" + params_.UpdateDirName + "/" + relative;
    if (int error = os::ListFolder(source, entries)) {
        std::string name = relative.empty() ? params_.UpdateDirName : relative.substr(0, relative.size() - 1);
        AddCopyError(text::FromUtf8(os::NameOf(name)), error);
        return;
    }
    auto remains = [&](size_t from) {
        for (size_t i = from; i < entries.size(); ++i) {
            const auto& entry = entries[i];
            if (entry.folder ? SkippedFolder(entry.name) : SkippedFile(entry.name)) continue;
            undone_.push_back(relative + entry.name + (entry.folder ? "/" : ""));
        }
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        bool reached = false;
        try {
            if (entry.folder) {
                if (!SkippedFolder(entry.name)) CopyFolder(relative + entry.name + "/");
                reached = true;
            } else if (!SkippedFile(entry.name)) {
                CopyFile(relative, entry.name);
                reached = true;
                system_.ProcessMessages();
            }
        } catch (const CopyStopped&) {
            remains(i + 1);
            throw;
        } catch (...) {
            remains(reached ? i + 1 : i);
            throw CopyStopped{MessageOf(std::current_exception())};
        }
    }
}

void TUpdateJob::CopyFile(const std::string& relative, const std::string& name) {
    std::string source = programFolder_ + "/" + params_.UpdateDirName + "/" + relative + name;
    std::string target = programFolder_ + "/" + relative + name;
    std::string shown = text::FromUtf8(name);
    if (KeptWhenPresent(shown) && os::FileExists(target)) return;
    if (os::SameFile(source, target)) return;
    showStep_("正在复制" + shown);
    int error = os::MakeFolders(os::FolderOf(target));
    if (!error) error = os::ReplaceFile(source, target);
    if (error) AddCopyError(shown, error);
}

void TUpdateJob::AddCopyError(const std::string& shownName, int error) {
    slCopyErrors.push_back("无法复制:" + shownName + "\r\n" + os::ErrorText(error));
}

void TUpdateJob::ShowWhatsNew() {
    std::string news = programFolder_ + "/whatsnew.txt";
    if (os::FileExists(news)) system_.OpenDocument(news);
}

void TUpdateJob::RestartMainProgram() { system_.StartProgram(programFolder_ + "/" + params_.MainExeName); }

int Start(const std::vector<std::string>& args, const std::string& programFolder,
          const std::function<void(const TParameters&)>& runWindow) {
    TParameters params{args.size() > 0 ? args[0] : "", args.size() > 1 ? args[1] : ""};
    if (!ParametersValid(programFolder, params)) {
        forms::Application()->ShowMessage("参数无效");
        return 0;
    }
    runWindow(params);
    return 0;
}

}  // namespace updater
