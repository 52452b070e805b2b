// Which of Qt's messages wmshost and Update keep off the terminal as remarks on its platform.

#include <gtest/gtest.h>

#include <QString>

#include "platform/forms/qtmessages.h"

namespace {

// Neither the category nor the text decides alone. A warning in qt.qpa.xcb is noise but a critical
// message there is not, and the same holds for the QStandardPaths prefix. In the default category
// noise and real faults arrive side by side, so there the wording has to tell propagateSizeHints()
// from a layout set twice.
TEST(QtMessages, OnlyQtsPlatformRemarksAreNoise) {
    const struct {
        QtMsgType type;
        // Null in the last row: a message without a category has to be handled and still count as
        // worth showing.
        const char* category;
        const char* message;
        bool noise;
    } cases[] = {
        {QtWarningMsg, "default", "This plugin does not support propagateSizeHints()", true},
        {QtWarningMsg, "default", "This plugin does not support raise()", true},
        {QtWarningMsg, "default",
         "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", true},
        {QtWarningMsg, "default",
         "QStandardPaths: wrong permissions on runtime directory /run/user/0, 0755 instead of 0700", true},
        {QtWarningMsg, "qt.qpa.xcb", "XKeyboard extension not present on the X server", true},
        {QtInfoMsg, "qt.qpa.fonts", "Populating font family aliases took 120 ms", true},
        {QtWarningMsg, "default",
         "QWidget::setLayout: Attempting to set QLayout \"\" on QDialog \"\", which already has a layout",
         false},
        {QtWarningMsg, "qt.text.font.db", "OpenType support missing for \"WenQuanYi Micro Hei\", script 11",
         false},
        {QtCriticalMsg, "qt.qpa.xcb", "could not connect to display :0", false},
        {QtCriticalMsg, "default", "QStandardPaths: runtime directory is not owned by UID 0", false},
        {QtWarningMsg, nullptr, "QObject::connect: No such signal QTimer::fired()", false},
    };
    for (const auto& c : cases) {
        // Names the row in a failure, since EXPECT_EQ lets the loop run on to the next one.
        SCOPED_TRACE(c.message);
        EXPECT_EQ(forms::IsQtPlatformNoise(c.type, c.category, QString::fromUtf8(c.message)), c.noise);
    }
}

}  // namespace
