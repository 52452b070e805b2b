// The GUI client's boxes, shown for real (offscreen): buttons in Chinese as on the client's own desktop,
// whatever translation Qt has, and a box wide enough for its caption. Pictures go to <build>/screenshots/.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/forms/forms.h"
#include "platform/forms/listview.h"
#include "tests/support/plugin_host.h"
#include "tests/support/screens.h"

namespace {

struct ShownBox {
    QString title;
    std::map<QMessageBox::StandardButton, QString> buttons;
    int width = 0;
    QFont font;
};

// Runs show(), which opens one box, reads the box while it is up, saves its picture when a file is named, and
// presses its button press.
ShownBox ReadBox(const std::function<void()>& show, QMessageBox::StandardButton press,
                 const std::string& picture = "") {
    ShownBox shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        shown.title = box->windowTitle();
        for (QAbstractButton* button : box->buttons())
            shown.buttons[box->standardButton(button)] = button->text();
        shown.width = box->width();
        shown.font = box->font();
        if (!picture.empty()) {
            const QString path = QString::fromStdString(support::ScreenshotPath(picture));
            EXPECT_TRUE(box->grab().save(path, "PNG")) << path.toStdString();
            std::printf("screenshot: %s\n", path.toStdString().c_str());
        }
        if (QAbstractButton* button = box->button(press)) button->click();
    });
    poll.start(10);
    show();
    return shown;
}

QString Zh(const char* text) { return forms::ToQString(text); }

TEST(Forms, StandardButtonsSpeakChineseAndAnswerAsPressed) {
    forms::TGuiApplication app("/opt/client/Zembrin");
    using B = QMessageBox::StandardButton;
    const struct {
        int flags;
        std::map<B, QString> buttons;
        B press;
        int answer;
        const char* picture;
    } cases[] = {
        {forms::MB_OK | forms::MB_ICONINFORMATION, {{B::Ok, Zh("确定")}}, B::Ok, forms::IDOK, "box_ok.png"},
        {forms::MB_OKCANCEL | forms::MB_ICONWARNING,
         {{B::Ok, Zh("确定")}, {B::Cancel, Zh("取消")}},
         B::Cancel,
         forms::IDCANCEL,
         "box_okcancel.png"},
        {forms::MB_YESNO | forms::MB_ICONQUESTION,
         {{B::Yes, Zh("是")}, {B::No, Zh("否")}},
         B::No,
         forms::IDNO,
         "box_yesno.png"},
        {forms::MB_YESNOCANCEL | forms::MB_ICONQUESTION,
         {{B::Yes, Zh("是")}, {B::No, Zh("否")}, {B::Cancel, Zh("取消")}},
         B::Yes,
         forms::IDYES,
         "box_yesnocancel.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        int answer = 0;
        ShownBox box = ReadBox([&] { answer = app.MessageBox("确认取消该订单吗？", "提示", c.flags); },
                               c.press, c.picture);
        EXPECT_EQ(box.title, Zh("提示"));
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(answer, c.answer);
    }

    // The message and the error the client shows under its program's name.
    const std::map<B, QString> ok = {{B::Ok, Zh("确定")}};
    ShownBox message = ReadBox([&] { app.ShowMessage("保存成功"); }, B::Ok);
    EXPECT_EQ(message.title, "Zembrin");
    EXPECT_EQ(message.buttons, ok);
    ShownBox error =
        ReadBox([&] { app.ShowException(std::runtime_error("磁盘已满")); }, B::Ok, "box_error.png");
    EXPECT_EQ(error.title, "Zembrin");
    EXPECT_EQ(error.buttons, ok);
}

// A short text under a long caption: the box is as wide as the caption in a frame's bold title font and the
// frame's icon and buttons beside it, so the title is not cut to "…".
TEST(Forms, ABoxIsWideEnoughForItsCaption) {
    forms::TGuiApplication app("/opt/client/Zembrin");
    for (const char* caption :
         {"顺丰仓储接口 - 提交销售订单到仓库的结果", "Zembrin shop client: stock-in bill"}) {
        SCOPED_TRACE(forms::ToQString(caption).toStdString());
        ShownBox box = ReadBox([&] { app.MessageBox("成功", caption, forms::MB_OK); }, QMessageBox::Ok);
        QFont bold = box.font;
        bold.setBold(true);
        EXPECT_GE(box.width, QFontMetrics(bold).horizontalAdvance(box.title) + forms::kBoxTitleRoom);
    }
}

// A list whose rows need more than the screen's width, filled once its form is shown: the form grows as far
// as the screen's free area goes from where it stands, about its centre where Qt centred it, to the right
// where the program placed it; a wider row added later leaves it as it stands.
TEST(Forms, AFormGrowsForItsListNoFurtherThanTheScreensFreeArea) {
    QScreen* screen = support::ScreenOfSize({1024, 768});
    ASSERT_NE(screen, nullptr);
    const QRect free = screen->availableGeometry();
    const struct {
        const char* how;
        bool centred;
        QPoint at;  // where the program puts the form when not centred
    } cases[] = {{"centred", true, {}}, {"placed", false, free.topLeft() + QPoint(300, 100)}};
    const std::string name = "华南茶业进出口贸易有限公司深圳南山分公司";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        support::PointerOn pointer(*screen);
        forms::TForm form;
        form.resize(640, 446);
        auto* list = new forms::TListView(&form);
        list->header()->setStretchLastSection(false);
        (new QVBoxLayout(&form))->addWidget(list);
        for (int column = 0; column < 6; ++column) list->AddColumn("列" + std::to_string(column), 60);
        if (!c.centred) form.move(c.at);
        form.show();
        support::SettleLayouts(form);
        const QRect opened = form.frameGeometry();
        EXPECT_EQ(form.size(), QSize(640, 446));

        list->AddItem(name, {name, name, name, name, name});
        support::SettleLayouts(form);
        const QRect filled = form.frameGeometry();
        EXPECT_TRUE(free.contains(filled)) << support::Describe(filled);
        EXPECT_EQ(filled.height(), opened.height());
        if (c.centred) {
            EXPECT_EQ(filled.width(), free.width());
        } else {
            EXPECT_EQ(filled.topLeft(), opened.topLeft());
            EXPECT_EQ(filled.right(), free.right());
        }

        list->AddItem(name + name, {name + name});
        support::SettleLayouts(form);
        EXPECT_EQ(form.frameGeometry(), filled);
    }
}

}  // namespace
