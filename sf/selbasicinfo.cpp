/*
 * Shows the rows of G_Cfg_ProviderList in a list and keeps the ProviderID of the one the user
 * picks. The constructor makes the list without columns or rows; showing the dialog adds the
 * columns once and loads the rows afresh. A double click goes through Button1Click, which leaves
 * the result in Chosen and ChosenId and ends the dialog with mrOk.
 */
#include "sf/selbasicinfo.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/query.h"
#include "core/settingswindow.h"
#include "platform/forms/controls.h"

namespace sf {

TfrmSelBasicInfo::TfrmSelBasicInfo(QWidget* owner) : forms::TForm(owner) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
    resize(700, 360);
    SetCaption("选择匹配信息");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListView1 = new forms::TListView(this);
    ListView1->setObjectName("ListView1");
    ListView1->SetGridLines(true);
    // Keeps the last column at the width showEvent gives it.
    ListView1->header()->setStretchLastSection(false);
    layout->addWidget(ListView1);
    ListView1->OnDblClick = [this] { ListView1DblClick(); };
}

void TfrmSelBasicInfo::showEvent(QShowEvent* event) {
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // reloading then would drop the user's selection.
    if (!event->spontaneous()) {
        forms::RunHandler([this] {
            // Without this test a second showing would append the seven columns again.
            if (ListView1->ColumnCount() == 0)
                for (const auto& [caption, width] :
                     std::initializer_list<std::pair<const char*, int>>{{"ID", 100},
                                                                        {"名称", 150},
                                                                        {"联系人", 80},
                                                                        {"联系电话", 150},
                                                                        {"EMail", 150},
                                                                        {"所在地", 150},
                                                                        {"通讯地址", 150}})
                    ListView1->AddColumn(caption, width);
            LoadProviders();
        });
    }
    // Placed centred, then as wide as the list's columns ask.
    forms::TForm::showEvent(event);
}

void TfrmSelBasicInfo::LoadProviders() {
    core::TQuery query(
        "select ProviderID, ProviderName, LinkMan, Tel, Email, City, Adr from G_Cfg_ProviderList");
    // ProviderID becomes the row's caption, which Button1Click hands back. The other six fields
    // must keep the order of the headings in showEvent.
    std::vector<forms::TListItem> rows = core::ListItems(
        query.DataSet(), "ProviderID", {"ProviderName", "LinkMan", "Tel", "Email", "City", "Adr"});
    ListView1->Clear();
    ListView1->AddItems(std::move(rows));
}

void TfrmSelBasicInfo::ListView1DblClick() { Button1Click(); }

void TfrmSelBasicInfo::Button1Click() {
    int row = ListView1->ItemIndex();
    // No row is selected: the dialog stays open and Chosen is left as it was.
    if (row < 0) {
        forms::Application()->MessageBox("请选择匹配数据！", "提示信息", forms::MB_OK);
        return;
    }
    Chosen = true;
    ChosenId = ListView1->Item(row).Caption;
    SetModalResult(forms::mrOk);
}

}  // namespace sf
