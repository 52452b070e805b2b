#pragma once
// The updater's window: a small borderless panel that says an update runs and shows its current step. The
// update starts from the window's timer once it is shown, so the window is painted before the work begins.

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

namespace updater {

class TfrmMain final : public QWidget {
    Q_OBJECT
public:
    // update runs the whole job once, inside the timer event; the application ends after it.
    explicit TfrmMain(std::function<void(TfrmMain&)> update);

    // The current step in lblUpdateInfo; a system text.
    void ShowStep(const std::string& step);

    QLabel* lblInfo;
    QLabel* lblUpdateInfo;
    QTimer* tmr1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void tmr1Timer();

    std::function<void(TfrmMain&)> update_;
};

}  // namespace updater
