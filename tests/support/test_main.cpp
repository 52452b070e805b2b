// The tests' main: a Qt application on the offscreen platform, so forms can be created without a display. Its
// first screen is a desktop's of 1366 x 768 (offscreen_screen.json), where windows are placed as on a user's;
// screens of other sizes stand beside it for the tests that open a window on each (tests/support/screens.h).

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" WMS_OFFSCREEN_SCREEN, 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
