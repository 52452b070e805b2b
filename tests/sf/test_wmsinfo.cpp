// The SF settings window: loading and saving the base settings and the debug switch, the carrier and
// warehouse mapping with their dialogs and the served warehouses, and the page events.

#include <sys/stat.h>

#include <QMouseEvent>

#include "sf_settings_fixture.h"
#include "tests/support/text_fit.h"

namespace sftest {
namespace {

// The base page's edits in the order the save checks them, with their keys and refusals.
struct Setting {
    // Object name that Find looks the edit up by; the save test also expects the focus on this
    // name.
    const char* edit;
    const char* key;
    // The box text without its caption, compared in full, so it must match the shown message to
    // the last character.
    const char* message;
};
// The order matters beyond this table: the refusal test fills the edits one by one in it, and the
// save test expects the i-th write to name the i-th key.
const Setting kSettings[] = {
    {"edtURL", "WMSSFURL", "请输入平台地址!"},       {"edtUserName", "WMSSFUSERNAME", "请输入用户名!"},
    {"edtPassword", "WMSSFPASSWORD", "请输入密码!"}, {"edtWarehouseID", "WMSSFWAREHOUSEID", "请输入仓库ID!"},
    {"edtCustID", "WMSSFCUSTID", "请输入货主ID!"},   {"edtCustomerid", "WMSSFCUSTOMERID", "请输入客户ID!"},
};

// Tests on this fixture call Open themselves, so they can store settings or an ini file before the
// window reads them.
class SfWmsInfoSettings : public SfSettingsTest {
protected:
    // Gives each setting a text of its own, such as "v-WMSSFURL", so a save passes the empty
    // checks and a value stored under the wrong key would show. The default telephone is left
    // alone, since it may stay empty.
    void FillAll() {
        for (const auto& s : kSettings) SetText(Find(s.edit), std::string("v-") + s.key);
    }
};

TEST_F(SfWmsInfoSettings, LoadingAddsTheMissingKeysOnceAndShowsTheStoredTexts) {
    Open();
    // Seven keys: the six of kSettings and the default telephone's.
    EXPECT_EQ(h.Count("select * from G_Cfg_Sys where CfgValue=''"), 7);
    for (const auto& s : kSettings) EXPECT_EQ(Text(Find(s.edit)), "") << s.edit;
    // A second window on the same database must find the keys in place; a write after the mark
    // would mean that loading adds them again.
    window.reset();
    size_t mark = Mark();
    Open();
    EXPECT_TRUE(Writes(mark).empty());

    // Stored texts come back as stored, blanks and quotes included; the password is masked.
    h.SetCfg("WMSSFURL", " http://wms.example/o'k ");
    h.SetCfg("WMSSFPASSWORD", "pa'ss");
    h.SetCfg("WMSSFCUSTID", "货主1");
    // The debug switch is kept in the ini file and not in G_Cfg_Sys, so it is prepared separately.
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    Open();
    EXPECT_EQ(Text(Find("edtURL")), " http://wms.example/o'k ");
    EXPECT_EQ(Text(Find("edtPassword")), "pa'ss");
    EXPECT_EQ(Find("edtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Text(Find("edtCustID")), "货主1");
    EXPECT_TRUE(Find<QCheckBox>("chkIsDebug")->isChecked());
    EXPECT_EQ(Pages().currentWidget()->objectName(), "ts4");
}

TEST_F(SfWmsInfoSettings, SaveRefusesEachEmptySettingInTurn) {
    Open();
    // Blanks alone must count as empty, so the check has to work on the trimmed text.
    for (const auto& s : kSettings) SetText(Find(s.edit), "  ");
    size_t mark = Mark();
    // Each round expects the refusal of the first edit that is still blank, then fills it so that
    // the next click gets one edit further. No click follows the sixth fill, so a save never
    // completes and neither the database nor the ini file is written.
    for (const auto& s : kSettings) {
        SCOPED_TRACE(s.edit);
        h.App().boxes.clear();
        Click("btnSave");
        EXPECT_EQ(Boxes(), (std::vector<std::string>{std::string("[提示] ") + s.message}));
        EXPECT_EQ(FocusName(), s.edit);
        SetText(Find(s.edit), "x");
    }
    EXPECT_TRUE(Writes(mark).empty());
    EXPECT_EQ(Ini(), "");
}

TEST_F(SfWmsInfoSettings, SaveStoresTrimmedTextsThePasswordAsParameterAndTheSwitch) {
    Open();
    FillAll();
    // Only the outer blanks may go; the quotes inside these values must reach the database
    // unchanged.
    SetText(Find("edtURL"), "  http://wms.example/a'b?c=1  ");
    SetText(Find("edtPassword"), " se'cret ");
    SetText(Find("edtCustID"), "货主'甲");
    Find<QCheckBox>("chkIsDebug")->setChecked(true);
    // Taken after Open, so that the missing keys it adds are not counted among the writes of the
    // save.
    size_t mark = Mark();
    Click("btnSave");

    EXPECT_TRUE(h.App().boxes.empty());
    EXPECT_EQ(Cfg("WMSSFURL"), "http://wms.example/a'b?c=1");
    EXPECT_EQ(Cfg("WMSSFPASSWORD"), "se'cret");
    EXPECT_EQ(Cfg("WMSSFCUSTID"), "货主'甲");
    EXPECT_EQ(Cfg("WMSSFCUSTOMERID"), "v-WMSSFCUSTOMERID");
    std::vector<std::string> writes = Writes(mark);
    // Stops the test on a wrong count, because the lines below index into the vector. The loop
    // matches the first six writes with the table; the seventh is only counted.
    ASSERT_EQ(writes.size(), 7u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NE(writes[i].find(kSettings[i].key), std::string::npos) << writes[i];
    // The statement names a parameter where the value would stand, so the password does not appear
    // in the recorded SQL. Index 2 is its place in kSettings.
    EXPECT_EQ(writes[2], "update G_Cfg_Sys set CfgValue=:CfgValue where CfgKey='WMSSFPASSWORD'");
    EXPECT_EQ(Ini(), "[Default]\r\nIsDebug=1\r\n");

    // The second save must replace the value of the existing ini key, not add another line.
    Find<QCheckBox>("chkIsDebug")->setChecked(false);
    Click("btnSave");
    EXPECT_EQ(Ini(), "[Default]\r\nIsDebug=0\r\n");
}

// "1391234567" is one digit short. The last two texts do have eleven characters, but not eleven
// digits, so a check of the length alone would let them through.
TEST_F(SfWmsInfoSettings, DefaultTelephoneIsElevenDigitsOrEmpty) {
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: refused
    } cases[] = {
        {"", ""},
        {" 13912345678 ", "13912345678"},
        {"1391234567", nullptr},
        {"1391234567x", nullptr},
        {"139-1234-56", nullptr},
    };
    Open();
    FillAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A known old value makes both outcomes visible: an accepted text has to replace it, even
        // with an empty one.
        h.SetCfg("WMSSFDEFAULTTEL", "old");
        h.App().boxes.clear();
        SetText(Find("edtDefaultTel"), c.typed);
        size_t mark = Mark();
        Click("btnSave");
        // The empty text is a non-null pointer and therefore an accepted case; nullptr alone
        // stands for a refusal.
        if (c.stored) {
            EXPECT_TRUE(h.App().boxes.empty());
            EXPECT_EQ(Cfg("WMSSFDEFAULTTEL"), c.stored);
        } else {
            EXPECT_EQ(Boxes(), (std::vector<std::string>{"[提示] 默认收件电话须为11位手机号码!"}));
            EXPECT_EQ(FocusName(), "edtDefaultTel");
            EXPECT_TRUE(Writes(mark).empty());
        }
    }
}

TEST_F(SfWmsInfoSettings, AFailingSaveIsShownAndStopsThere) {
    Open();
    FillAll();
    // Breaks the fourth write. The three settings before it stay stored, as the save does not roll
    // back, and the later settings and the ini file are not reached.
    h.Db().FailOn = "WMSSFWAREHOUSEID";
    Click("btnSave");
    ASSERT_EQ(h.App().boxes.size(), 1u);
    EXPECT_EQ(h.App().boxes[0].caption, "提示");
    // With start position 0, rfind can match only at the beginning, so this tests the prefix and
    // leaves the failure's own text open.
    EXPECT_EQ(h.App().boxes[0].text.rfind("保存失败：", 0), 0u) << h.App().boxes[0].text;
    EXPECT_EQ(Cfg("WMSSFPASSWORD"), "v-WMSSFPASSWORD");  // written before the failure
    EXPECT_EQ(Cfg("WMSSFCUSTID"), "");                   // not after it
    EXPECT_EQ(Ini(), "");

    // An ini file that cannot be written.
    h.Db().FailOn.clear();
    h.App().boxes.clear();
    // A directory under the ini file's name blocks the write even for a user whom file permissions
    // do not stop. It can be made here because the failed save above left no ini file.
    ASSERT_EQ(mkdir((h.Dir() + "/WmsLinkSF.ini").c_str(), 0700), 0);
    Click("btnSave");
    ASSERT_EQ(h.App().boxes.size(), 1u);
    EXPECT_EQ(h.App().boxes[0].text.rfind("保存失败：", 0), 0u) << h.App().boxes[0].text;
}

// Opens the window on two carriers, the first with a code, and four warehouses. Warehouse 5 is out
// of use and not listed, so rows 0, 1 and 2 of the warehouse list are the ids 3, 7 and 9, the last
// two with the same name.
class SfWmsInfo : public SfWmsInfoSettings {
protected:
    void SetUp() override {
        SfWmsInfoSettings::SetUp();
        h.Exec("insert into G_Cfg_LogisticList(LogisticID, name) values(1, '顺丰速运'), (2, '圆通快递')");
        h.Exec("insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(1, 'SF')");
        h.Exec(
            "insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp) values(3, '深圳仓', 0), "
            "(5, '停用仓', 1), (7, '上海仓', 0), (9, '上海仓', 0)");
        // The warehouse out of use has a code as well, which lets a test show that such a code is
        // neither served nor removed.
        h.Exec("insert into G_Wms_SF_WareHouseList(WarehouseID, WMSWarehouseCode) values(5, 'OLD')");
        // Served starts as "5/1" and keeps that value until a warehouse mapping is saved and the
        // list is worked out anew.
        h.Exec("insert into G_Cfg_DodUve(DLLName, WarehouseList, bEnable) values('WmsLinkSF.dll', '5', 1)");
        // Has to come last, because the warehouse list is read on opening and not again when its
        // page is shown.
        Open();
    }

    // Opens the carrier dialog on a row and types the code; then OK, and Cancel when OK kept it open. The
    // result is the dialog's right after OK: mrNone when it stayed open.
    int MapCarrier(int row, const std::string& code) {
        // Stays -1 if no dialog runs, so the caller's comparison fails instead of passing by
        // chance.
        int result = -1;
        // Registered before the click, since the dialog runs inside it; by the time Click returns,
        // the handler has filled the result.
        OnDialog([&](forms::TForm& dialog) {
            SetText(Child<QLineEdit>(dialog, "edtWMSlogisticsCode"), code);
            Child<QPushButton>(dialog, "btnOk")->click();
            result = dialog.ModalResult();
            if (result == forms::mrNone) Child<QPushButton>(dialog, "btnCancel")->click();
        });
        Select("lvLogistic", row);
        Click("btnLogisAdd");
        return result;
    }
    // Works like MapCarrier, but presses one button only, so it suits codes that the dialog
    // accepts. An empty code and "0" are among them here, while the carrier dialog refuses an
    // empty one.
    int MapWarehouse(int row, const std::string& code, bool ok = true) {
        int result = -1;
        OnDialog([&](forms::TForm& dialog) {
            SetText(Child<QLineEdit>(dialog, "edtWMSWareHouseListCode"), code);
            Child<QPushButton>(dialog, ok ? "btnOk" : "btnCancel")->click();
            result = dialog.ModalResult();
        });
        Select("lvWareHouseList", row);
        Click("SpeedButton3");
        return result;
    }
    // Joins the list and the flag into one text: "3,9/1" means warehouses 3 and 9 with the plug-in
    // enabled, "/0" means no warehouse and disabled.
    std::string Served() {
        return h.Scalar(
            "select WarehouseList || '/' || bEnable from G_Cfg_DodUve where DLLName='WmsLinkSF.dll'");
    }
    std::string CarrierCode(int id) {
        return h.Scalar("select WMSlogisticsProviderCode from G_Wms_SF_LogisticInfo where LogisticID=" +
                        text::IntToStr(id));
    }
};

// A carrier without a mapping still gets a row, with an empty code. Warehouse 5 is left out
// although it has a code, because bBlockUp is set.
TEST_F(SfWmsInfo, ListsShowEveryCarrierAndTheWarehousesInUse) {
    EXPECT_EQ(TreeRows(List("lvLogistic")), (Rows{{"1", "顺丰速运", "SF"}, {"2", "圆通快递", ""}}));
    EXPECT_EQ(TreeRows(List("lvWareHouseList")),
              (Rows{{"3", "深圳仓", ""}, {"7", "上海仓", ""}, {"9", "上海仓", ""}}));
}

TEST_F(SfWmsInfo, CarrierDialogInsertsThenUpdates) {
    // Filled inside the dialog and compared after it, so a dialog that never opened shows up as an
    // empty vector.
    std::vector<std::string> seen;
    OnDialog([&](forms::TForm& dialog) {
        seen = {forms::FromQString(dialog.windowTitle()), Text(Child<QLineEdit>(dialog, "edtLogistic")),
                Text(Child<QLineEdit>(dialog, "edtWMSlogisticsCode"))};
        EXPECT_TRUE(Child<QLineEdit>(dialog, "edtLogistic")->isReadOnly());
    });
    Select("lvLogistic", 0);
    Click("btnLogisAdd");
    EXPECT_EQ(seen, (std::vector<std::string>{"承运商设置", "顺丰速运", "SF"}));

    size_t mark = Mark();
    // Carrier 2 has no mapping row yet, so this call inserts one and the next updates it. The
    // count of two rows below, one for each carrier, shows that no second row was added.
    EXPECT_EQ(MapCarrier(1, "  YT'01 "), forms::mrOk);
    EXPECT_EQ(CarrierCode(2), "YT'01");
    EXPECT_EQ(MapCarrier(1, "YT02"), forms::mrOk);
    EXPECT_EQ(CarrierCode(2), "YT02");
    EXPECT_EQ(h.Count("select * from G_Wms_SF_LogisticInfo"), 2);
    EXPECT_EQ(Writes(mark), (std::vector<std::string>{
                                "insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) "
                                "values(:LogisticsID, :WMSlogisticsProviderCode)",
                                "update G_Wms_SF_LogisticInfo set "
                                "WMSlogisticsProviderCode=:WMSlogisticsProviderCode where "
                                "LogisticID=:LogisticsID"}));
    // The row shows the stored code; carriers leave the served warehouses alone.
    EXPECT_EQ(TreeRows(List("lvLogistic"))[1], (std::vector<std::string>{"2", "圆通快递", "YT02"}));
    EXPECT_EQ(Served(), "5/1");
    EXPECT_TRUE(h.App().boxes.empty());
}

// A name longer than the dialog's name edit shows from its start, as the client's own edits show it.
TEST_F(SfWmsInfo, TheMappingDialogsShowTheStartOfALongName) {
    h.Exec("update G_Cfg_LogisticList set name = '某某速运(集团)有限公司华南分公司' where LogisticID = 1");
    h.Exec(
        "update G_Cfg_WareHouseList set WarehouseName = '某某速运(集团)有限公司华南分公司深圳仓' where "
        "WarehouseID = 3");
    // The fixture has already opened the window with the short names; opening it again loads the
    // changed ones.
    Open();
    const struct {
        const char* list;
        const char* button;
        const char* edit;
        const char* name;
    } dialogs[] = {
        {"lvLogistic", "btnLogisAdd", "edtLogistic", "某某速运(集团)有限公司华南分公司"},
        {"lvWareHouseList", "SpeedButton3", "edtWareHouseID", "某某速运(集团)有限公司华南分公司深圳仓"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.edit);
        // Without this flag a click that opens no dialog would skip the checks in the handler and
        // still pass.
        bool shown = false;
        Select(d.list, 0);
        support::RunShownDialog(h, *Find<QPushButton>(d.button), [&](forms::TForm& dialog) {
            shown = true;
            QLineEdit* name = Child<QLineEdit>(dialog, d.edit);
            EXPECT_EQ(Text(name), d.name);
            // Makes sure the name really is wider than the edit; for a name that fits, the cursor
            // check would prove nothing.
            EXPECT_LT(name->width(), name->fontMetrics().horizontalAdvance(name->text()));
            // QLineEdit::setText leaves the cursor at the end, which scrolls a long text to its
            // last part, so the dialog has to move it back to the start.
            EXPECT_EQ(name->cursorPosition(), 0);
            EXPECT_EQ(support::EditsNotShowingTheirStart(dialog), std::vector<std::string>{});
        });
        EXPECT_TRUE(shown);
    }
}

TEST_F(SfWmsInfo, CarrierDialogRefusalsKeepItOpenAndWriteNothing) {
    EXPECT_EQ(MapCarrier(1, "   "), forms::mrNone);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"[] 请输入WMS承运商代码!"}));
    EXPECT_EQ(h.App().boxes[0].kind, "message");

    // Cancel.
    OnDialog([](forms::TForm& dialog) {
        SetText(Child<QLineEdit>(dialog, "edtWMSlogisticsCode"), "YT");
        Child<QPushButton>(dialog, "btnCancel")->click();
    });
    Select("lvLogistic", 1);
    Click("btnLogisAdd");

    // A mapping the database refuses is shown, and the dialog stays open.
    h.App().boxes.clear();
    // Carrier 2 is still unmapped, so the dialog takes the insert path and meets this failure; a
    // mapped carrier would run the update instead.
    h.Db().FailOn = "insert into G_Wms_SF_LogisticInfo";
    EXPECT_EQ(MapCarrier(1, "YT"), forms::mrNone);
    ASSERT_EQ(h.App().boxes.size(), 1u);
    EXPECT_EQ(h.App().boxes[0].caption, "提示");
    EXPECT_EQ(h.App().boxes[0].text.rfind("保存失败：", 0), 0u);
    // The one row is carrier 1's, so this covers the cancelled dialog as well as the failed
    // insert.
    EXPECT_EQ(h.Count("select * from G_Wms_SF_LogisticInfo"), 1);
    EXPECT_EQ(TreeRows(List("lvLogistic"))[1][2], "");
}

// No row is selected after opening, so each button has to stop at its message before a dialog is
// run.
TEST_F(SfWmsInfo, WithoutASelectedRowNoDialogOpens) {
    for (const char* button : {"btnLogisAdd", "SpeedButton3"}) {
        h.App().boxes.clear();
        Click(button);
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"[] 请选择一条记录!"})) << button;
    }
    EXPECT_EQ(h.App().modalRuns, 0);
}

TEST_F(SfWmsInfo, WarehouseCodesDecideTheServedWarehouses) {
    // The steps build on each other. Served are the warehouses in use whose code is neither empty
    // nor "0": SZ01 brings in 3 and drops the blocked 5, "0" adds nothing for 7, SH02 adds 9 and
    // clearing it takes 9 out again. "0" on 3 then leaves none, which also turns bEnable off.
    struct Step {
        int row;
        const char* code;
        const char* served;  // WarehouseList/bEnable afterwards
    } steps[] = {
        {0, " SZ01 ", "3/1"}, {1, "0", "3/1"}, {2, "SH02", "3,9/1"}, {2, "", "3/1"}, {0, "0", "/0"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.code) + " on row " + text::IntToStr(s.row));
        EXPECT_EQ(MapWarehouse(s.row, s.code), forms::mrOk);
        EXPECT_EQ(Served(), s.served);
        // The row shows the trimmed code at once, also one such as "0" that keeps its warehouse
        // from being served.
        EXPECT_EQ(TreeRows(List("lvWareHouseList"))[s.row][2], text::Trim(s.code));
    }
    // An unserved warehouse keeps its mapping row with the last code typed, and OLD of warehouse 5
    // is untouched. The inner select fixes the order, as group_concat takes the rows as they come.
    EXPECT_EQ(h.Scalar("select group_concat(WarehouseID || '=' || WMSWarehouseCode, ';') from (select * from "
                       "G_Wms_SF_WareHouseList order by WarehouseID)"),
              "3=0;5=OLD;7=0;9=");
    // The two warehouses of one name are told apart by their row: the second one's id was stored.
    EXPECT_TRUE(h.App().boxes.empty());
}

TEST_F(SfWmsInfo, CancellingTheWarehouseDialogWritesNothing) {
    size_t mark = Mark();
    EXPECT_EQ(MapWarehouse(0, "SZ01", false), forms::mrCancel);
    EXPECT_TRUE(Writes(mark).empty());
    EXPECT_EQ(Served(), "5/1");
    EXPECT_EQ(TreeRows(List("lvWareHouseList"))[0][2], "");
}

TEST_F(SfWmsInfo, ADoubleClickOnAListOpensItsDialog) {
    OnDialog([](forms::TForm& dialog) { EXPECT_EQ(forms::FromQString(dialog.windowTitle()), "仓库设置"); });
    ChoosePage(2);
    QTreeWidget& list = List("lvWareHouseList");
    // Made current by hand, because the event sent below is a lone double click with no mouse
    // press before it that would select the row.
    list.setCurrentItem(list.topLevelItem(1));
    QPoint at = list.visualItemRect(list.topLevelItem(1)).center();
    // An item view gets its mouse events on the viewport, so both the target and the position are
    // the viewport's.
    QMouseEvent click(QEvent::MouseButtonDblClick, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &click);
    // Needed besides the title check, which sits in the handler and would be skipped if no dialog
    // ran.
    EXPECT_EQ(h.App().modalRuns, 1);
}

TEST_F(SfWmsInfo, ADoubleClickBesideTheRowsActsOnTheSelectedRowOnly) {
    h.Exec(
        "insert into G_Wms_SF_Bas_Customer(CustomerID, Customer_Type, Descr_C) values(7, 'VE', '老供应商')");
    h.Exec("insert into G_Wms_SF_Bas_SKU(SKU, Alternate_SKU1, Descr_C) values('173', '690001', '红茶')");
    // The supplier list's double click changes nothing on a row, so only its message tells what it took.
    const struct {
        int page;
        const char* list;
    } lists[] = {{1, "lvLogistic"}, {2, "lvWareHouseList"}, {3, "lvProvider"}, {4, "lvGoods"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        h.App().boxes.clear();
        ChoosePage(l.page);
        support::DoubleClickBelowTheRows(List(l.list));
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"[] 请选择一条记录!"}));
    }
    EXPECT_EQ(h.App().modalRuns, 0);

    // With the second row selected, the first still current, the selected one is mapped.
    std::string shown;
    OnDialog([&](forms::TForm& dialog) { shown = Text(Child<QLineEdit>(dialog, "edtLogistic")); });
    ChoosePage(1);
    support::DoubleClickBelowTheRows(List("lvLogistic"), 1);
    // A handler that went by the current row would show 顺丰速运 here.
    EXPECT_EQ(shown, "圆通快递");
}

TEST_F(SfWmsInfo, TheCarrierListIsReadAgainWhenItsPageIsShown) {
    h.Exec("insert into G_Cfg_LogisticList(LogisticID, name) values(8, '中通')");
    h.Exec("update G_Wms_SF_LogisticInfo set WMSlogisticsProviderCode='SF2' where LogisticID=1");
    // Both changes were made directly in the database while the window was open; showing the page
    // has to pick up the new carrier as well as the changed code.
    ChoosePage(1);
    EXPECT_EQ(TreeRows(List("lvLogistic")),
              (Rows{{"1", "顺丰速运", "SF2"}, {"2", "圆通快递", ""}, {"8", "中通", ""}}));
    // The warehouse list is not read again.
    h.Exec("insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp) values(11, '新仓', 0)");
    ChoosePage(2);
    // Still the three rows read on opening; warehouse 11 is in use but not among them.
    EXPECT_EQ(List("lvWareHouseList").topLevelItemCount(), 3);

    // Shown again, the window opens on its base page.
    window->hide();
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(Pages().currentWidget()->objectName(), "ts4");
}

// Runs wmshost as a process of its own on the test's database file, so the rows and settings must
// be stored before the command starts, and no window is opened in this process.
TEST_F(SfWmsInfoSettings, WmshostPrintsEveryPage) {
    h.Exec("insert into G_Cfg_LogisticList(LogisticID, name) values(1, '顺丰速运')");
    h.Exec("insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp) values(3, '深圳仓', 0)");
    h.SetCfg("WMSSFURL", "http://127.0.0.1:1/wms");
    h.SetCfg("WMSSFPASSWORD", "secret");
    support::TCommandResult run =
        support::RunCommand(support::BinPath("wmshost") + " --db " + h.Dir() + "/shop.db --dir " + h.Dir() +
                            " WmsLinkSF ShowSettings 2>/dev/null");
    EXPECT_EQ(run.status, 0) << run.out;
    // The program prints UTF-8 while the expected texts are system texts, so the output is
    // converted once for the searches and back for the failure message.
    const std::string out = text::FromUtf8(run.out);

    // Each search starts at the previous match, so the texts must come in this order, page by
    // page. A missing text leaves the position where it was, and the later ones are still looked
    // for.
    size_t at = 0;
    for (const char* expected :
         {"window: 顺丰仓储接口配置", "page: 系统基础配置", "平台地址： [http://127.0.0.1:1/wms]",
          "密码： [******]", "[ ] 记录日志", "(保存)", "page: 承运商列表", "1 | 顺丰速运 | ",
          "page: 仓库列表", "3 | 深圳仓 | ", "page: 供应商列表", "page: 商品列表"}) {
        size_t found = out.find(expected, at);
        EXPECT_NE(found, std::string::npos) << expected << "\n" << text::ToUtf8(out);
        if (found != std::string::npos) at = found;
    }
    // The masked field alone does not rule out that the password is printed elsewhere, so the
    // whole output is searched.
    EXPECT_EQ(out.find("secret"), std::string::npos);
}

}  // namespace
}  // namespace sftest
