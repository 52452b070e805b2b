// Update MainExeName UpdateDirName: brings the folder of this program up to date from its update folder while
// the main program is stopped, then starts the main program again.

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/qtmessages.h"
#include "platform/os/os.h"
#include "updater/job.h"
#include "updater/main.h"
#include "updater/system.h"

namespace {

// Set while the QApplication is made: Qt ends the process when its platform cannot start (no display, or one
// that does not answer), which the user is told in one line instead of Qt's abort and its advice.
bool startingQt = false;
QString platformProblem;

[[noreturn]] void CannotShowWindow(const std::string& why) {
    std::cerr << "Update: cannot show its window: " << why << "\n";
    std::_Exit(1);
}

void QtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (startingQt && type == QtFatalMsg)
        CannotShowWindow(
            (platformProblem.isEmpty() ? message.section('\n', 0, 0) : platformProblem).toStdString());
    // Qt's remarks while its platform starts are kept for that one line, the first being the reason.
    if (startingQt && context.category && std::strncmp(context.category, "qt.qpa.", 7) == 0) {
        if (platformProblem.isEmpty() && type != QtDebugMsg && type != QtInfoMsg) platformProblem = message;
        return;
    }
    if (forms::IsQtPlatformNoise(type, context.category, message)) return;
    std::cerr << qFormatLogMessage(type, context, message).toStdString() << "\n";
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // The two names are all the command line holds; Qt is given none of it to interpret.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    if (!HasDisplay()) CannotShowWindow("neither DISPLAY nor WAYLAND_DISPLAY is set");
    qInstallMessageHandler(QtMessage);
    startingQt = true;
    QApplication app(qtArgc, qtArgv);
    startingQt = false;

    std::string programFolder = os::FolderOf(os::ProgramPath());
    updater::TLinuxSystem system;
    try {
        updater::Start(args, programFolder, [&](const updater::TParameters& params) {
            updater::TfrmMain frmMain([&](updater::TfrmMain& form) {
                updater::TUpdateJob job(programFolder, params, system,
                                        [&form](const std::string& step) { form.ShowStep(step); });
                job.Run();
            });
            frmMain.show();
            QApplication::exec();
        });
    } catch (const std::exception& error) {
        forms::Application()->ShowException(error);
    } catch (...) {
        forms::Application()->ShowException(std::runtime_error(""));
    }
    return 0;
}
