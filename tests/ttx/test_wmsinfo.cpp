// The TTX settings window through the real plug-in, shown offscreen and driven as a user would: the base
// settings and the debug switch, the warehouse mapping with the served warehouses, and its lists' clicks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "tests/support/plugin_host.h"
#include "tests/support/settings_fixture.h"
#include "tests/support/shown_dialog.h"
#include "tests/ttx/ttx_settings_fixture.h"

namespace {

using support::Child;
using support::SetText;
using support::Text;
using ttxtest::TtxSettings;

// Opens the settings window, works its controls by their object names and checks what reaches the
// configuration table, the ini file and the mapping tables. The window reads its data when it
// opens, so rows and settings must be in place before Open. Modal dialogs are answered by the
// handler in onModal, which has to be set before the click that brings one up. Typed texts are
// stored when the save or OK button is clicked.
class TtxWmsInfo : public TtxSettings {};

TEST_F(TtxWmsInfo, ThePagesAndTheLoadingOfTheSettings) {
    Open();
    EXPECT_EQ(window->Caption(), "浙江EMS仓储(通天晓)接口配置");
    auto* pages = Find<QTabWidget>("pgcMain");
    std::vector<std::string> tabs;
    for (int i = 0; i < pages->count(); ++i) tabs.push_back(forms::FromQString(pages->tabText(i)));
    EXPECT_EQ(tabs, (std::vector<std::string>{"基础配置", "仓库列表", "承运商列表", "商品列表"}));
    EXPECT_EQ(pages->currentWidget()->objectName(), "ts4");
    // The list pages tell how to map a row.
    EXPECT_EQ(support::LabelTexts(*pages->widget(1)),
              std::vector<std::string>{"注：列表中选择一条记录点[仓库匹配]按钮或双击匹配WMS仓库"});
    EXPECT_EQ(support::LabelTexts(*pages->widget(2)),
              std::vector<std::string>{"注：列表中选择一条记录点[承运商匹配]按钮或双击匹配WMS承运商"});
    // The missing keys are inserted once, empty.
    EXPECT_EQ(
        h.Count("select * from G_Cfg_Sys where CfgKey in ('TTXWMSURL', 'TTXWMSOwnerCode') and CfgValue=''"),
        2);
    // The first window is closed before the settings change, so that the second one has to load
    // them anew.
    window.reset();
    h.SetCfg("TTXWMSOwnerCode", "O'K");
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    Open();
    // Still two rows, so opening again does not insert the keys a second time. The value is no
    // longer part of the query because the owner code is now filled.
    EXPECT_EQ(h.Count("select * from G_Cfg_Sys where CfgKey in ('TTXWMSURL', 'TTXWMSOwnerCode')"), 2);
    EXPECT_EQ(Text(Find("edtOwnerCode")), "O'K");
    // The debug switch comes from the ini file, unlike the owner code, which is read from the
    // table.
    EXPECT_TRUE(Find<QCheckBox>("chkIsDebug")->isChecked());
}

TEST_F(TtxWmsInfo, SaveRefusesBlanksWithFocusAndStoresTrimmedTexts) {
    Open();
    // A text of spaces counts as blank. Each row leaves one field blank and names the box and the
    // field that must then have the focus.
    const struct {
        const char* url;
        const char* owner;
        const char* message;
        const char* focus;
    } cases[] = {
        {"  ", "O1", "[提示] 请输入WMS平台地址!", "edtURL"},
        {"http://x", " ", "[提示] 请输入货主编码!", "edtOwnerCode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        h.App().boxes.clear();
        SetText(Find("edtURL"), c.url);
        SetText(Find("edtOwnerCode"), c.owner);
        Find<QPushButton>("btnSave")->click();
        EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(FocusName(), c.focus);
        // In the second row the address itself is acceptable, yet it is not stored: both fields
        // are checked before either is written.
        EXPECT_EQ(Cfg("TTXWMSURL"), "");
    }
    h.App().boxes.clear();
    // The spaces around both texts must be gone when stored, while the quote in the owner code
    // must survive the SQL.
    SetText(Find("edtURL"), " http://wms.example/ttx ");
    SetText(Find("edtOwnerCode"), " O'K ");
    Find<QCheckBox>("chkIsDebug")->setChecked(true);
    Find<QPushButton>("btnSave")->click();
    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(Cfg("TTXWMSURL"), "http://wms.example/ttx");
    EXPECT_EQ(Cfg("TTXWMSOwnerCode"), "O'K");
    // The switch is saved in the plug-in's ini file, the place it is loaded from.
    EXPECT_NE(support::ReadFile(h.Dir() + "/WmsLinkTTX.ini").find("IsDebug=1"), std::string::npos);
}

TEST_F(TtxWmsInfo, AWarehouseMappingRewritesTheServedWarehouses) {
    // Warehouse 5 is blocked and must not be listed. Warehouse 4 has no code yet and shows a blank
    // one. The plug-in's own row starts disabled with an empty warehouse list, so both changes
    // made by the mapping can be seen.
    h.Exec(
        "insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp) values(3, '杭州仓', 0),"
        " (4, '宁波仓', 0), (5, '停用仓', 1);"
        "insert into G_Wms_TTX_WareHouseList(WarehouseID, WMSWarehouseCode) values(3, 'HZ01');"
        "insert into G_Cfg_DodUve(DLLName, WarehouseList, bEnable) values('WmsLinkTTX.dll', '', 0);");
    Open();
    auto* list = Find<QTreeWidget>("lvWareHouseList");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(support::TreeRows(*list), (support::Rows{{"3", "杭州仓", "HZ01"}, {"4", "宁波仓", ""}}));

    // Without a selected row: the plain message.
    Find<QPushButton>("SpeedButton3")->click();
    ASSERT_EQ(h.App().boxes.size(), 1u);
    EXPECT_EQ(h.App().boxes[0].text, "请选择一条记录!");

    list->setCurrentItem(list->topLevelItem(1));
    // Plays the user inside the modal dialog: it enters a code with spaces around it, clicks OK
    // and hands back the dialog's result.
    h.App().onModal = [](forms::TForm& dialog) {
        EXPECT_EQ(dialog.Caption(), "仓库设置");
        SetText(Child<QLineEdit>(dialog, "edtWMSWareHouseListCode"), " NB01 ");
        Child<QPushButton>(dialog, "btnOk")->click();
        return dialog.ModalResult();
    };
    Find<QPushButton>("SpeedButton3")->click();
    EXPECT_EQ(h.Scalar("select WMSWarehouseCode from G_Wms_TTX_WareHouseList where WarehouseID=4"), "NB01");
    // Mapping warehouse 4 rebuilds the list from both mapped warehouses, 3 and 4, and turns
    // bEnable from 0 to 1.
    EXPECT_EQ(
        h.Scalar("select WarehouseList || '/' || bEnable from G_Cfg_DodUve where DLLName='WmsLinkTTX.dll'"),
        "3,4/1");
}

TEST_F(TtxWmsInfo, ADoubleClickBesideTheRowsWithNoneSelectedActsOnNoRow) {
    // Each list gets one row, so there is something a stray double click could wrongly act on.
    h.Exec(
        "insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp) values(3, '杭州仓', 0);"
        "insert into G_Cfg_LogisticList(LogisticID, name) values(1, '顺丰速运');"
        "insert into G_Wms_TTX_GoodsInfo(CompanyID, WareHouseID, ItemCode, ItemName, BarCode) values"
        " ('O1', 'HZ01', 'A-1', '龙井', 'B1')");
    Open();
    const struct {
        int page;
        const char* list;
    } lists[] = {{1, "lvWareHouseList"}, {2, "lvLogistic"}, {3, "lvGoods"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        h.App().boxes.clear();
        // The list's page is brought to the front before the click, as a user would have to do.
        ChoosePage(l.page);
        support::DoubleClickBelowTheRows(List(l.list));
        EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{"[] 请选择一条记录!"});
    }
    // No mapping dialog was started by any of the three double clicks.
    EXPECT_EQ(h.App().modalRuns, 0);
}

}  // namespace
