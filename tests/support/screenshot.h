#pragma once
// Pictures of windows for a reviewer: a widget as drawn now, saved into the build's screenshots folder; a
// window pictured shows each of its texts whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <string>

#include "tests/support/plugin_host.h"
#include "tests/support/text_fit.h"

namespace support {

// Grabs the widget into <build>/screenshots/<file> and prints the path; fails the test when the picture
// cannot be written or is not of the size expected, and for each text the window cuts.
inline void SaveScreenshot(QWidget& widget, const std::string& file, QSize size) {
    SettleLayouts(widget);
    const QPixmap shot = widget.grab();
    const QString path = QString::fromStdString(ScreenshotPath(file));
    ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    EXPECT_EQ(shot.size(), size) << file;
    std::printf("screenshot: %s\n", path.toStdString().c_str());
    for (const std::string& cut : CutTexts(widget)) ADD_FAILURE() << file << ": " << cut;
}

}  // namespace support
