// The updater's window: its layout (rendered to <build>/screenshots/update.png for a reviewer) and the one
// run of the update after it is shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPixmap>

#include "platform/forms/forms.h"
#include "updater/main.h"

namespace {

// The step is written after show(), because showing the window empties that line, as the next test
// checks.
TEST(UpdaterMain, ShowsItsTextsAndRunsTheUpdateOnceAfterItIsShown) {
    // The window's texts are Chinese; without a font for them the screenshot would show no
    // readable characters.
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
    int runs = 0;
    updater::TfrmMain frmMain([&](updater::TfrmMain&) { ++runs; });
    frmMain.show();
    frmMain.ShowStep("正在复制WmsLinkSF.so");
    QApplication::processEvents();

    EXPECT_TRUE(frmMain.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frmMain.size(), QSize(300, 100));
    EXPECT_EQ(frmMain.lblInfo->pos(), QPoint(60, 42));
    EXPECT_EQ(frmMain.lblInfo->text(), forms::ToQString("正在升级，请稍候......"));
    EXPECT_EQ(frmMain.lblUpdateInfo->pos(), QPoint(12, 76));
    EXPECT_EQ(frmMain.lblUpdateInfo->font().pixelSize(), 12);
    // The whole step is readable, not cut by the label's size.
    EXPECT_GE(frmMain.lblUpdateInfo->width(),
              frmMain.lblUpdateInfo->fontMetrics().horizontalAdvance(frmMain.lblUpdateInfo->text()));

    QDir shots(QStringLiteral(WMS_BIN_DIR));
    shots.cdUp();
    shots.mkpath("screenshots");
    QString path = shots.filePath("screenshots/update.png");
    ASSERT_TRUE(frmMain.grab().save(path, "PNG")) << path.toStdString();
    std::printf("screenshot: %s\n", path.toStdString().c_str());

    // Events have been processed by now, but the 200 ms timer has not yet fired, so the update
    // must not have started.
    EXPECT_EQ(runs, 0);
    QElapsedTimer waited;
    // The timer fires only while events are processed, hence the loop. 600 ms spans three
    // intervals of 200 ms, so a timer that kept repeating would push the count past 1.
    waited.start();
    while (waited.elapsed() < 600) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(frmMain.tmr1->isActive());
}

TEST(UpdaterMain, ShowingEmptiesTheStepLine) {
    updater::TfrmMain frmMain([](updater::TfrmMain&) {});
    // Written before show(), so that there is a text for it to empty.
    frmMain.ShowStep("left from before");
    frmMain.show();
    EXPECT_TRUE(frmMain.lblUpdateInfo->text().isEmpty());
    EXPECT_TRUE(frmMain.tmr1->isActive());
    EXPECT_EQ(frmMain.tmr1->interval(), 200);
}

}  // namespace
