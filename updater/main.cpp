/*
 * Shows the updater's panel and runs the update from it once. Showing the window starts a 200 ms
 * timer, whose first tick calls the stored update function and then ends the event loop. The
 * update occupies the window's own thread, so the labels repaint only when it lets pending events
 * through.
 */
#include "updater/main.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <exception>
#include <stdexcept>

#include "platform/forms/forms.h"

namespace updater {

namespace {

QFont FontOfHeight(int pixels) {
    QFont font("MS Sans Serif");
    // Pixels, not points, keep the text in proportion to the fixed 300 x 100 panel at any screen
    // resolution setting.
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

TfrmMain::TfrmMain(std::function<void(TfrmMain&)> update)
    : QWidget(nullptr, Qt::FramelessWindowHint), update_(std::move(update)) {
    setObjectName("frmMain");
    setWindowTitle("frmMain");
    setFixedSize(300, 100);
    setFont(FontOfHeight(16));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    lblInfo = new QLabel(forms::ToQString("正在升级，请稍候......"), this);
    lblInfo->move(60, 42);
    lblInfo->adjustSize();

    lblUpdateInfo = new QLabel(this);
    lblUpdateInfo->setFont(FontOfHeight(12));
    lblUpdateInfo->move(12, 76);

    tmr1 = new QTimer(this);
    tmr1->setInterval(200);
    connect(tmr1, &QTimer::timeout, this, &TfrmMain::tmr1Timer);

    // On a 1920 x 1080 screen at the origin the centre is (959, 539), which puts the corner at
    // (809, 489).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

void TfrmMain::ShowStep(const std::string& step) {
    lblUpdateInfo->setText(forms::ToQString(step));
    // No layout resizes this label, so a longer step would be cut off without this.
    lblUpdateInfo->adjustSize();
}

void TfrmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window given back by the window manager is not shown anew.
    if (!event->spontaneous()) FormShow();
}

void TfrmMain::FormShow() {
    ShowStep("");
    tmr1->start();
}

void TfrmMain::tmr1Timer() {
    // A QTimer repeats by default; stopping it makes this a single run.
    tmr1->stop();
    // Exceptions must not pass through Qt's event loop, so both kinds end here and a failed update
    // still reaches quit.
    try {
        update_(*this);
    } catch (const std::exception& error) {
        forms::Application()->ShowException(error);
    } catch (...) {
        forms::Application()->ShowException(std::runtime_error(""));
    }
    QCoreApplication::quit();
}

}  // namespace updater
