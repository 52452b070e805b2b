// The tests' main: a Qt application on the offscreen platform, so forms can be created without a display. Its
// first screen is a desktop's of 1366 x 768 (offscreen_screen.json), where windows are placed as on a user's;
// screens of other sizes stand beside it for the tests that open a window on each (tests/support/screens.h).

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/forms/qtmessages.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" WMS_OFFSCREEN_SCREEN, 1);
    // Qt's remarks on its platform are dropped as the programs drop them: the build lists every test
    // program's tests, and the remark of a runtime folder the machine never set would be printed once for
    // each.
    forms::DropQtPlatformNoise();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
