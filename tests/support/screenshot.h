#pragma once
// Pictures of windows for a reviewer: a widget as drawn now, saved into the build's screenshots folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <string>

#include "tests/support/plugin_host.h"

namespace support {

// Grabs the widget into <build>/screenshots/<file> and prints the path; fails the test when the picture
// cannot be written or is not of the size expected.
inline void SaveScreenshot(QWidget& widget, const std::string& file, QSize size) {
    QApplication::processEvents();
    const QPixmap shot = widget.grab();
    const QString path = QString::fromStdString(ScreenshotPath(file));
    ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    EXPECT_EQ(shot.size(), size) << file;
    std::printf("screenshot: %s\n", path.toStdString().c_str());
}

}  // namespace support
