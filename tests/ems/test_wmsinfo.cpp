// The EMS settings window through the real plug-in: its settings and their save, the EMS mapping words, and
// the export of its lists through the client's support library.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/screens.h"
#include "tests/support/settings_fixture.h"
#include "tests/support/shown_dialog.h"

namespace {

using support::Child;
using support::Rows;
using support::SetText;
using support::Text;

// Opens the plug-in's settings window, works its controls and checks what ends up in the database,
// the ini file, the message boxes and the exported list. The table here ties each configuration
// key to its edit and to the message shown when it is empty, in the order in which a save checks
// and writes them, so tests may walk it by index. SeedLists has to run before Open, because the
// lists fill as the window opens. Mark and Writes bracket an action to show the statements it
// wrote. A last fixture repeats the mapping steps on several screen sizes.
const struct {
    const char* key;
    const char* edit;
    const char* message;
} kSettings[] = {
    {"WMSEMSURL", "edtURL", "请输入WMS平台地址!"},
    {"WMSEMSkeyValue", "edtKeyValue", "请输入EMS加密键值!"},
    {"WMSEMSAppKey", "edtAppKey", "请输入EMS仓库唯一标识!"},
    {"WMSEMSOwnerCode", "edtOwnerCode", "请输入EMS货主编码!"},
};

class EmsWmsInfo : public support::SettingsWindowTest {
protected:
    EmsWmsInfo() : SettingsWindowTest("WmsLinkEMS") {}

    // Leaves one mapped and one unmapped row in each list: carrier 1 and warehouse 7 have codes,
    // carrier 2 and warehouse 3 have none. Warehouse 5 is blocked and must not be listed. The
    // served list starts as '7', in step with the mapping.
    void SeedLists() {
        h.Exec(
            "insert into G_Cfg_LogisticList(LogisticID, name) values(1, '顺丰速运'), (2, '圆通快递');"
            "insert into G_Wms_EMS_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(1, 'SF');"
            "insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp) values"
            " (3, '厦门仓', 0), (5, '停用仓', 1), (7, '上海仓', 0);"
            "insert into G_Wms_EMS_WareHouseList(WarehouseID, WMSWarehouseCode) values(7, 'EMS-SH');"
            "insert into G_Cfg_DodUve(DLLName, WarehouseList, bEnable) values('WmsLinkEMS.dll', '7', 1)");
    }
};

TEST_F(EmsWmsInfo, TheWindowAndItsPages) {
    forms::TForm& form = Open();
    EXPECT_EQ(form.Caption(), "EMS仓储接口配置");
    EXPECT_EQ(window->size(), QSize(644, 446));  // the long notes wrap instead of widening it
    EXPECT_EQ(Pages().count(), 3);
    // The object names do not follow the tab order: ts4 is the page at index 0.
    const std::vector<std::pair<const char*, const char*>> pages = {
        {"ts4", "基础配置"}, {"ts1", "仓库列表"}, {"ts2", "承运商列表"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Pages().widget(i)->objectName().toStdString(), pages[i].first);
        EXPECT_EQ(forms::FromQString(Pages().tabText(i)), pages[i].second);
    }
    EXPECT_EQ(Pages().currentWidget()->objectName(), "ts4");
    EXPECT_EQ(Find("edtKeyValue")->echoMode(), QLineEdit::Password);
    // The list pages tell how to map a row.
    EXPECT_EQ(support::LabelTexts(*Pages().widget(1)),
              std::vector<std::string>{"注：列表中选择一条记录点[仓库匹配]按钮或双击匹配WMS仓库"});
    EXPECT_EQ(support::LabelTexts(*Pages().widget(2)),
              std::vector<std::string>{"注：列表中选择一条记录点[承运商匹配]按钮或双击匹配WMS承运商"});
}

TEST_F(EmsWmsInfo, LoadingAddsTheMissingKeysOnceAndShowsTheStoredTexts) {
    Open();
    for (const auto& s : kSettings) {
        // A count of exactly 1 shows both that the key was added with an empty value and that it
        // was not added twice.
        EXPECT_EQ(
            h.Count(std::string("select * from G_Cfg_Sys where CfgValue='' and CfgKey='") + s.key + "'"), 1);
        EXPECT_EQ(Text(Find(s.edit)), "") << s.edit;
    }
    // Closes the first window, so that the second Open has to load the stored values again.
    window.reset();
    const size_t mark = Mark();
    // The spaces and the quote must come back unchanged: loading does not trim, unlike saving.
    h.SetCfg("WMSEMSURL", " http://ems.example/o'k ");
    h.SetCfg("WMSEMSkeyValue", "ke'y");
    // The debug switch is kept in the ini file and not among the keys in G_Cfg_Sys.
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    Open();
    EXPECT_TRUE(Writes(mark).empty()) << "the keys are there now";
    EXPECT_EQ(Text(Find("edtURL")), " http://ems.example/o'k ");
    EXPECT_EQ(Text(Find("edtKeyValue")), "ke'y");
    EXPECT_TRUE(Find<QCheckBox>("chkIsDebug")->isChecked());
}

TEST_F(EmsWmsInfo, SaveRefusesEachEmptySettingInTurn) {
    Open();
    // Two spaces count as empty, so the check looks at the trimmed text.
    for (const auto& s : kSettings) SetText(Find(s.edit), "  ");
    const size_t mark = Mark();
    // Each pass meets the refusal of one edit and then fills it, so the next save stops at the
    // edit after it. The last edit is filled without another click, so no save in this test goes
    // through.
    for (const auto& s : kSettings) {
        SCOPED_TRACE(s.edit);
        h.App().boxes.clear();
        Click("btnSave");
        EXPECT_EQ(Boxes(), (std::vector<std::string>{std::string("[提示] ") + s.message}));
        EXPECT_EQ(FocusName(), s.edit);
        SetText(Find(s.edit), "x");
    }
    // By the fourth pass three settings were valid, yet none was written: all checks come before
    // the first write.
    EXPECT_TRUE(Writes(mark).empty());
    EXPECT_EQ(Ini(), "");
}

TEST_F(EmsWmsInfo, SaveStoresTrimmedTextsTheKeyAsParameterAndTheSwitch) {
    Open();
    // Spaces at both ends are to be trimmed, while the quote and the ?c=1 within must survive.
    SetText(Find("edtURL"), "  http://ems.example/a'b?c=1  ");
    SetText(Find("edtKeyValue"), " wob'zakuf ");
    SetText(Find("edtAppKey"), "仓库'甲");
    SetText(Find("edtOwnerCode"), "OWNER");
    Find<QCheckBox>("chkIsDebug")->setChecked(true);
    // Taken after Open, whose adding of the missing keys would otherwise count among the writes.
    const size_t mark = Mark();
    Click("btnSave");

    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(Cfg("WMSEMSURL"), "http://ems.example/a'b?c=1");
    EXPECT_EQ(Cfg("WMSEMSkeyValue"), "wob'zakuf");
    EXPECT_EQ(Cfg("WMSEMSAppKey"), "仓库'甲");
    EXPECT_EQ(Cfg("WMSEMSOwnerCode"), "OWNER");
    const std::vector<std::string> writes = Writes(mark);
    ASSERT_EQ(writes.size(), 4u);
    // One statement for each setting, in the order of the table.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(writes[i].find(kSettings[i].key), std::string::npos) << writes[i];
    // The key value is bound as :CfgValue, so it does not appear in the statement's text. Index 1
    // is its place in the table of settings.
    EXPECT_EQ(writes[1], "update G_Cfg_Sys set CfgValue=:CfgValue where CfgKey='WMSEMSkeyValue'");
    EXPECT_EQ(Ini(), "[Default]\r\nIsDebug=1\r\n");
    EXPECT_EQ(h.LogText("EMSLog"), "");
}

TEST_F(EmsWmsInfo, MappingWritesTheEmsTablesAndTheServedWarehouses) {
    SeedLists();
    Open();
    // Warehouse 5 is left out because it is blocked; warehouse 3 is listed with an empty code.
    EXPECT_EQ(support::TreeRows(List("lvWareHouseList")),
              (Rows{{"3", "厦门仓", ""}, {"7", "上海仓", "EMS-SH"}}));
    EXPECT_EQ(support::TreeRows(List("lvLogistic")), (Rows{{"1", "顺丰速运", "SF"}, {"2", "圆通快递", ""}}));

    std::string note;
    // Set before the click, which opens the dialog and comes back once it has closed. The note is
    // captured by reference, so it can still be checked when the dialog is gone.
    OnDialog([&](forms::TForm& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (forms::FromQString(label->text()).rfind("注", 0) == 0)
                note = forms::FromQString(label->text());
        // The spaces around the code are trimmed before it is stored, as the query below shows.
        SetText(Child<QLineEdit>(dialog, "edtWMSWareHouseListCode"), " EMS-XM ");
        Child<QPushButton>(dialog, "btnOk")->click();
    });
    Select("lvWareHouseList", 0);
    Click("SpeedButton3");
    EXPECT_EQ(note, "注:WMS仓库代码请联系EMS负责人提供分配");
    EXPECT_EQ(h.Scalar("select WMSWarehouseCode from G_Wms_EMS_WareHouseList where WarehouseID=3"), "EMS-XM");
    // Mapping warehouse 3 also extends the served list from '7' to '3,7'. Joining it with bEnable
    // checks both columns in one read.
    EXPECT_EQ(
        h.Scalar("select WarehouseList || '/' || bEnable from G_Cfg_DodUve where DLLName='WmsLinkEMS.dll'"),
        "3,7/1");

    OnDialog([&](forms::TForm& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (forms::FromQString(label->text()).rfind("注", 0) == 0)
                note = forms::FromQString(label->text());
        SetText(Child<QLineEdit>(dialog, "edtWMSlogisticsCode"), "YTO");
        Child<QPushButton>(dialog, "btnOk")->click();
    });
    // Row 1 is carrier 2, the one without a code.
    Select("lvLogistic", 1);
    Click("btnLogisAdd");
    EXPECT_EQ(note, "注:WMS承运商代码请联系EMS负责人提供分配");
    EXPECT_EQ(h.Scalar("select WMSlogisticsProviderCode from G_Wms_EMS_LogisticInfo where LogisticID=2"),
              "YTO");
    EXPECT_TRUE(h.App().boxes.empty());
}

// The last code cleared: no warehouse is served, and the row says so in the window's own statement.
TEST_F(EmsWmsInfo, ClearingTheLastCodeServesNoWarehouse) {
    SeedLists();
    Open();
    OnDialog([&](forms::TForm& dialog) {
        SetText(Child<QLineEdit>(dialog, "edtWMSWareHouseListCode"), "");
        Child<QPushButton>(dialog, "btnOk")->click();
    });
    // Row 1 is warehouse 7, the only one with a code, so clearing it leaves none mapped.
    Select("lvWareHouseList", 1);
    const size_t mark = Mark();
    Click("SpeedButton3");
    EXPECT_EQ(
        h.Scalar("select WarehouseList || '/' || bEnable from G_Cfg_DodUve where DLLName='WmsLinkEMS.dll'"),
        "/0");
    const std::vector<std::string> writes = Writes(mark);
    // Asserted, because back() on an empty vector is undefined.
    ASSERT_FALSE(writes.empty());
    // The served list is written last, after the mapping itself. The comparison is exact, tabs
    // included.
    EXPECT_EQ(
        writes.back(),
        "update G_Cfg_DodUve set WarehouseList ='', \t\t\t\t\t bEnable=0 where DLLName='WmsLinkEMS.dll'");
}

TEST_F(EmsWmsInfo, ADoubleClickBesideTheRowsWithNoneSelectedMapsNoRow) {
    SeedLists();
    Open();
    // The page goes with the list because a list has to be on the visible page to receive a double
    // click.
    const struct {
        int page;
        const char* list;
    } lists[] = {{1, "lvWareHouseList"}, {2, "lvLogistic"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        h.App().boxes.clear();
        ChoosePage(l.page);
        support::DoubleClickBelowTheRows(List(l.list));
        // This box has an empty caption, hence the empty brackets.
        EXPECT_EQ(Boxes(), std::vector<std::string>{"[] 请选择一条记录!"});
    }
    // The mapping dialog was not opened for either list.
    EXPECT_EQ(h.App().modalRuns, 0);
}

TEST_F(EmsWmsInfo, ExportHandsTheListToTheSupportLibrary) {
    SeedLists();
    Open();
    Click("SpeedButton4");
    ASSERT_EQ(h.Services().Support().Calls.size(), 1u);
    const host::TSupportLibrary::TCall call = h.Services().Support().Calls[0];
    EXPECT_EQ(h.Services().Loads, (std::vector<std::string>{"Vospelt.dll"}));
    EXPECT_EQ(call.Application, &h.App());
    // The library gets the list as a raw handle. It is turned back into the widget type first, and
    // then both sides are compared as QObject pointers.
    EXPECT_EQ(static_cast<QObject*>(reinterpret_cast<QTreeWidget*>(call.List)), &List("lvWareHouseList"));
    // The file starts with the UTF-8 byte order mark, then has a heading and one comma-separated
    // line for each row, ended by CR LF. An unmapped warehouse keeps its last comma, as in
    // "3,厦门仓,".
    EXPECT_EQ(support::ReadFile(call.File),
              std::string("\xEF\xBB\xBF") + text::ToUtf8("仓库代码,仓库名称,WMS仓库代码\r\n"
                                                         "3,厦门仓,\r\n7,上海仓,EMS-SH\r\n"));
    // The export is written to the test's own directory.
    EXPECT_EQ(std::filesystem::path(call.File).parent_path().string(), h.Dir());
    ASSERT_EQ(h.App().boxes.size(), 1u);
    EXPECT_EQ(h.App().boxes[0].text, "列表已导出到 " + text::FromUtf8(call.File));

    // The carrier list has its own button but takes the same way through the library, as the
    // second call.
    Click("btnLogisExport");
    ASSERT_EQ(h.Services().Support().Calls.size(), 2u);
    EXPECT_EQ(static_cast<QObject*>(reinterpret_cast<QTreeWidget*>(h.Services().Support().Calls[1].List)),
              &List("lvLogistic"));
}

TEST_F(EmsWmsInfo, ExportWithoutASupportLibraryOrServicesDoesNothing) {
    // The load is still tried by name, but with no library to be had no call follows.
    h.Services().HasSupport = false;
    Open();
    Click("SpeedButton4");
    EXPECT_EQ(h.Services().Loads, (std::vector<std::string>{"Vospelt.dll"}));
    EXPECT_TRUE(h.Services().Support().Calls.empty());

    // The window is closed before Init runs again, this time with a null pointer for the services.
    window.reset();
    h->Init(&h.App(), &h.Db(), 0, &h.Session(), nullptr);
    Open();
    Click("btnLogisExport");
    // Still the one load from the first half: without services no load is tried.
    EXPECT_EQ(h.Services().Loads.size(), 1u);
    EXPECT_TRUE(h.Services().Support().Calls.empty());
    EXPECT_TRUE(h.App().boxes.empty());
}

// The same window tests run once for each screen size given as the parameter.
class EmsWmsInfoScreens : public EmsWmsInfo, public ::testing::WithParamInterface<QSize> {
protected:
    // The selected row of a list mapped to the code through its page's button and dialog.
    void Map(const char* list, const char* button, const char* edit, const std::string& code) {
        // Edit name and code are captured by reference, which holds because the click below runs
        // the dialog to its end before Map returns.
        OnDialog([&](forms::TForm& dialog) {
            SetText(Child<QLineEdit>(dialog, edit), code);
            Child<QPushButton>(dialog, "btnOk")->click();
        });
        // The first row, the one row that each list has in this test.
        Select(list, 0);
        Click(button);
    }
};

// Names of real length in both lists, which fill as the window opens: mapping a row to a long code widens
// its list's code column, and the window keeps its size and place.
TEST_P(EmsWmsInfoScreens, TheWindowStaysOnItsScreenAndKeepsItsPlaceWhenARowIsMapped) {
    QScreen* screen = support::ScreenOfSize(GetParam());
    // Asserted, because the screen is dereferenced below.
    ASSERT_NE(screen, nullptr);
    h.Exec(
        "insert into G_Cfg_LogisticList(LogisticID, name) values(1, '某某速运(集团)有限公司华南分公司');"
        "insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp) values"
        " (3, '某某速运(集团)有限公司华南分公司深圳仓', 0)");
    // The steps build on each other: a page is chosen before a row on it is mapped. The return
    // type of the opening lambda is spelled out, since a deduced one would drop the reference and
    // try to copy the window.
    support::GoThrough(*screen, QSize(644, 446), [this]() -> QWidget& { return Open(); },
                       {{"the warehouse page chosen", [this] { ChoosePage(1); }},
                        {"a warehouse mapped",
                         [this] {
                             // A code far longer than the warehouse column's usual content, to
                             // force the column wider.
                             Map("lvWareHouseList", "SpeedButton3", "edtWMSWareHouseListCode",
                                 "EMS-GUANGDONG-SHENZHEN-BAOAN-XIXIANG-LOGISTICS-PARK-A01");
                         }},
                        {"the carrier page chosen", [this] { ChoosePage(2); }},
                        {"a carrier mapped", [this] {
                             // The same for the carrier list, through its own button and edit.
                             Map("lvLogistic", "btnLogisAdd", "edtWMSlogisticsCode",
                                 "ZTO-EXPRESS-GUANGDONG-SHENZHEN-BAOAN-XIXIANG-DEPOT-0001");
                         }}});
}

// Makes one test for each entry of kScreenSizes, with ScreenName supplying the suffix that tells
// them apart in the results.
INSTANTIATE_TEST_SUITE_P(Screens, EmsWmsInfoScreens, ::testing::ValuesIn(support::kScreenSizes),
                         support::ScreenName);

}  // namespace
