#pragma once
// The screens of the tests' offscreen desktop (offscreen_screen.json): the desktop of 1366 x 768 where
// windows open, and beside it screens of 1024 x 768, 1280 x 800 and 1920 x 1080. A window opens on one of
// them as on a user's desktop of several screens: a window without owner opens on the screen under the
// pointer. And the check that a window stays on its screen while a user goes through it.

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/text_fit.h"

namespace support {

// The sizes of the desktop's screens, smallest first.
inline const QSize kScreenSizes[] = {{1024, 768}, {1280, 800}, {1366, 768}, {1920, 1080}};

// "1024x768": a screen size as a test case's name.
inline std::string ScreenName(const ::testing::TestParamInfo<QSize>& info) {
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

// The desktop's screen of that size; the test fails without one.
inline QScreen* ScreenOfSize(QSize size) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().size() == size) return screen;
    ADD_FAILURE() << "the offscreen desktop has no screen of " << size.width() << "x" << size.height();
    return nullptr;
}

// The pointer in the middle of a screen while this lives, then back where it was.
class PointerOn {
public:
    explicit PointerOn(const QScreen& screen) : was_(QCursor::pos()) {
        QCursor::setPos(screen.geometry().center());
    }
    ~PointerOn() { QCursor::setPos(was_); }
    PointerOn(const PointerOn&) = delete;
    PointerOn& operator=(const PointerOn&) = delete;

private:
    QPoint was_;
};

inline std::string Describe(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) +
           "," + std::to_string(r.y());
}

// What a user does in a window, and whether it may be the first fill of a page, the one time after opening
// that the window may grow.
struct UserStep {
    const char* name;
    std::function<void()> act;
    bool firstFill = false;
};

// A window that open shows on the screen, then each step taken in turn: after opening and after each step
// the window's frame stands within the screen's free area and the window is at least its given size; the
// window opened and each first fill leave every text whole unless the window takes the whole free width;
// any other step leaves the window's frame as it was.
inline void GoThrough(const QScreen& screen, QSize given, const std::function<QWidget&()>& open,
                      const std::vector<UserStep>& steps) {
    const QRect free = screen.availableGeometry();
    QWidget* window = nullptr;
    {
        PointerOn pointer(screen);
        window = &open();
    }
    auto check = [&](const std::string& after, bool mayGrow, const QRect& before) {
        SettleLayouts(*window);
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(free.contains(frame)) << after << ": the window stands " << Describe(frame)
                                          << ", the screen's free area is " << Describe(free);
        EXPECT_GE(window->width(), given.width()) << after;
        EXPECT_GE(window->height(), given.height()) << after;
        if (!mayGrow) {
            EXPECT_EQ(frame, before) << after << ": the window went from " << Describe(before) << " to "
                                     << Describe(frame);
        } else if (frame.width() < free.width()) {
            EXPECT_EQ(CutTexts(*window), std::vector<std::string>{}) << after;
        }
    };
    check("opened", true, {});
    for (const UserStep& step : steps) {
        const QRect before = window->frameGeometry();
        step.act();
        check(step.name, step.firstFill, before);
    }
}

}  // namespace support
