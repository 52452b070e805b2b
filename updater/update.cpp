// Update MainExeName UpdateDirName: brings the folder of this program up to date from its update folder while
// the main program is stopped, then starts the main program again.

#include <QApplication>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/os/os.h"
#include "updater/job.h"
#include "updater/main.h"
#include "updater/system.h"

int main(int argc, char** argv) {
    // The two names are all the command line holds; Qt is given none of it to interpret.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);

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
