// The HT settings window through the real plug-in, shown offscreen and driven as a user would: the loading of
// the settings and the served warehouse, the save, the carrier mapping and the debug switch.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <string>
#include <vector>

#include "tests/ht/ht_settings_fixture.h"

namespace {

using httest::HtSettingsTest;
using support::SetText;
using support::Text;

// Opens the settings window on seeded tables, works its controls as a user would and checks the
// database, the ini file, the boxes and the focus. The tests seed first and then call Open,
// because the window reads its values while loading. Mark taken before an action and Writes after
// it separate the statements of that action from the seeding. A test that opens the window twice
// resets it in between.
class HtWmsInfo : public HtSettingsTest {
protected:
    // Warehouses 3 and 4 are offered; 5 is blocked, 6 is of another type.
    void SeedWarehouses(const std::string& stored, int enabled) {
        // The stored text is put between quotes without escaping, so it must not contain a quote
        // itself.
        h.Exec(
            "delete from G_Cfg_WareHouseList; delete from G_Cfg_DodUve;"
            "insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp, WarehouseType) values"
            " (3, '厦门仓', 0, 1), (4, '泉州仓', 0, 1), (5, '停用仓', 1, 1), (6, '门店', 0, 2);"
            "insert into G_Cfg_DodUve(DLLName, WarehouseList, bEnable) values('WmsLinkHT.dll', '" +
            stored + "', " + std::to_string(enabled) + ")");
    }
    // Looks the box up anew on each call, so it also works after the window was closed and opened
    // again.
    QComboBox& Warehouses() { return *Find<QComboBox>("cbbWareHouse"); }
    std::string Chosen() { return forms::FromQString(Warehouses().currentText()); }
    // Joins the stored list and the switch: "4/1" is warehouse 4 enabled, "/0" an empty list
    // switched off.
    std::string Served() {
        return h.Scalar(
            "select WarehouseList || '/' || bEnable from G_Cfg_DodUve where DLLName='WmsLinkHT.dll'");
    }
};

TEST_F(HtWmsInfo, LoadingShowsTheStoredSettingsAndInsertsMissingKeysOnce) {
    // Takes away two keys so that loading has to add them, and stores a partner id with a quote
    // and outer blanks.
    h.Exec(
        "delete from G_Cfg_Sys where CfgKey in ('WMSHTWAREHOUSEID', 'WMSHTCUSTOMERID');"
        "update G_Cfg_Sys set CfgValue=' P''100 ' where CfgKey='WMSHTPartnerId'");
    SeedWarehouses("4", 1);
    h.WriteIni("[Default]\r\nIsDebug=1\r\n");
    // Set before Open, so the writes made by the loading itself are counted.
    const size_t mark = Mark();
    Open();
    // Just the two missing keys are written. Loading must not update the keys that exist.
    EXPECT_EQ(Writes(mark), (std::vector<std::string>{
                                "insert into G_Cfg_Sys(CfgValue,CfgKey) values ('','WMSHTWAREHOUSEID')",
                                "insert into G_Cfg_Sys(CfgValue,CfgKey) values ('','WMSHTCUSTOMERID')"}));
    EXPECT_EQ(window->Caption(), "汇通仓储接口配置");
    std::vector<std::string> tabs;
    for (int i = 0; i < Pages().count(); ++i) tabs.push_back(forms::FromQString(Pages().tabText(i)));
    EXPECT_EQ(tabs, (std::vector<std::string>{"基础配置", "承运商列表", "商品列表"}));
    EXPECT_EQ(Pages().currentWidget()->objectName(), "ts4");

    // Loading keeps the blanks; they go when the settings are saved.
    EXPECT_EQ(Text(Find("edtUserName")), " P'100 ") << "shown as stored";
    EXPECT_EQ(Text(Find("edtPassword")), httest::kPartnerKey);
    EXPECT_EQ(Find("edtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Text(Find("edtWarehouseID")), "");
    EXPECT_EQ(h.Count("select * from G_Cfg_Sys where CfgKey in ('WMSHTWAREHOUSEID', 'WMSHTCUSTOMERID') and "
                      "CfgValue=''"),
              2);
    EXPECT_TRUE(Find<QCheckBox>("chkIsDebug")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("chkEnable")->isChecked());
    // Only unblocked warehouses of type 1, each with its id.
    ASSERT_EQ(Warehouses().count(), 2);
    EXPECT_EQ(forms::FromQString(Warehouses().itemText(0)), "厦门仓");
    // The item's data holds the warehouse id, here 4 for the second entry, and the preselection
    // follows from it.
    EXPECT_EQ(Warehouses().itemData(1).toInt(), 4);
    EXPECT_EQ(Chosen(), "泉州仓");

    // The second opening finds the keys present. Inserting again would make seven rows out of
    // five.
    window.reset();
    Open();
    EXPECT_EQ(h.Count("select * from G_Cfg_Sys where CfgKey like 'WMSHT%'"), 5) << "inserted once";
}

// The stored text has to be one whole number that is on offer. "3,7" selects nothing although 3 is
// offered, "4x" is not read as 4, and 99999999999 does not fit a 32-bit integer and must not wrap
// into some other id.
TEST_F(HtWmsInfo, AStoredListThatNamesNoOfferedWarehouseSelectsNone) {
    // A list, damaged text, a blocked and a vanished warehouse: none is selected and the window opens.
    for (const char* stored : {"3,7", "abc", "4x", "5", "9", "", "99999999999"}) {
        SCOPED_TRACE(stored);
        SeedWarehouses(stored, 1);
        Open();
        // Qt reports -1 when no entry is selected. The enable switch is shown from its own column
        // and does not depend on the warehouse being found.
        EXPECT_EQ(Warehouses().currentIndex(), -1);
        EXPECT_TRUE(Find<QCheckBox>("chkEnable")->isChecked());
        window.reset();
    }
    // With no row for the plug-in the window still opens, and the switch is then off.
    h.Exec("delete from G_Cfg_DodUve");
    Open();
    EXPECT_FALSE(Find<QCheckBox>("chkEnable")->isChecked());
    EXPECT_EQ(Warehouses().currentIndex(), -1);
}

TEST_F(HtWmsInfo, SaveRefusesEachEmptyFieldWithItsMessageAndFocus) {
    SeedWarehouses("", 0);
    Open();
    const struct {
        const char* edit;
        const char* message;
    } cases[] = {
        {"edtURL", "请输入百世平台URL地址!"},     {"edtUserName", "请输入合作伙伴ID!"},
        {"edtPassword", "请输入合作伙伴验证码!"}, {"edtWarehouseID", "请输入仓库代码!"},
        {"edtCustomerid", "请输入客户代码!"},
    };
    // The other fields are filled and one is left with blanks, so the message must come from that
    // field. Two blanks count as empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        for (const auto& other : cases) SetText(Find(other.edit), "x");
        SetText(Find(c.edit), "  ");
        h.App().boxes.clear();
        const size_t mark = Mark();
        Click("btnSave");
        EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box(c.message)});
        // The focus moves to the refused field, so the user can type at once.
        EXPECT_EQ(FocusName(), c.edit);
        EXPECT_TRUE(Writes(mark).empty());
    }
    // With the texts complete and the switch on, the missing warehouse is the one reason left to
    // refuse.
    for (const auto& c : cases) SetText(Find(c.edit), "x");
    Find<QCheckBox>("chkEnable")->setChecked(true);
    h.App().boxes.clear();
    Click("btnSave");
    EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box("请选择仓库!")});
    EXPECT_EQ(FocusName(), "cbbWareHouse");
    // The field held "x" at the last click, so the old address still being stored shows that a
    // refused save wrote nothing of it.
    EXPECT_EQ(Cfg("WMSHTURL"), service.Url());
}

TEST_F(HtWmsInfo, SaveStoresTheTrimmedTextsTheChosenWarehouseAndTheSwitch) {
    SeedWarehouses("", 0);
    Open();
    // Each text has outer blanks that must go and quotes that must survive the SQL.
    SetText(Find("edtURL"), " http://ht.example/api?a='1' ");
    SetText(Find("edtUserName"), " P'9 ");
    SetText(Find("edtPassword"), " k'ey ");
    SetText(Find("edtWarehouseID"), " EC'XM ");
    SetText(Find("edtCustomerid"), " 850'1 ");
    Find<QCheckBox>("chkEnable")->setChecked(true);
    // The second entry is warehouse 4, hence "4/1" below.
    Warehouses().setCurrentIndex(1);
    Find<QCheckBox>("chkIsDebug")->setChecked(true);
    const size_t mark = Mark();
    Click("btnSave");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Cfg("WMSHTURL"), "http://ht.example/api?a='1'");
    EXPECT_EQ(Cfg("WMSHTPartnerId"), "P'9");
    EXPECT_EQ(Cfg("WMSHTPartnerKey"), "k'ey");
    EXPECT_EQ(Cfg("WMSHTWAREHOUSEID"), "EC'XM");
    EXPECT_EQ(Cfg("WMSHTCUSTOMERID"), "850'1");
    EXPECT_EQ(Served(), "4/1");
    EXPECT_NE(Ini().find("IsDebug=1"), std::string::npos);
    const std::vector<std::string> writes = Writes(mark);
    // Five settings and the row of the served warehouse make six writes; the debug switch goes to
    // the ini file instead.
    ASSERT_EQ(writes.size(), 6u);
    // Outer blanks are gone, and each quote within the value is doubled.
    EXPECT_EQ(writes[0],
              "update G_Cfg_Sys set CfgValue = 'http://ht.example/api?a=''1''' where CfgKey='WMSHTURL'");
    // The key goes as a parameter, never into the statement.
    EXPECT_EQ(writes[2], "update G_Cfg_Sys set CfgValue=:CfgValue where CfgKey='WMSHTPartnerKey'");
    EXPECT_EQ(writes[5],
              "update G_Cfg_DodUve set WarehouseList ='4', bEnable=1 where DLLName='WmsLinkHT.dll'");
    // Looks through all six writes, so the key may not slip into another statement either.
    for (const std::string& write : writes) EXPECT_EQ(write.find("k'ey"), std::string::npos);

    // Not enabled: no warehouse, whatever the box shows.
    Find<QCheckBox>("chkEnable")->setChecked(false);
    Find<QCheckBox>("chkIsDebug")->setChecked(false);
    const size_t again = Mark();
    Click("btnSave");
    // The box still shows the warehouse, but its id is not stored once the switch is off.
    EXPECT_EQ(Served(), "/0");
    // The text is compared exactly, tabs included, so a change in the statement's spacing fails
    // here.
    EXPECT_EQ(
        Writes(again).back(),
        "update G_Cfg_DodUve set WarehouseList ='', \t\t\t\t\t bEnable=0 where DLLName='WmsLinkHT.dll'");
    EXPECT_NE(Ini().find("IsDebug=0"), std::string::npos);
}

// Warehouses 3 and 8 share one name, so finding the id again by the shown name could store 3
// instead of 8. Loading and saving must both go by the item's data.
TEST_F(HtWmsInfo, TheServedWarehouseIsTheChosenItemItself) {
    h.Exec(
        "insert into G_Cfg_WareHouseList(WarehouseID, WarehouseName, bBlockUp, WarehouseType) values"
        " (3, '同名仓', 0, 1), (8, '同名仓', 0, 1), (0, '无编号仓', 0, 1);"
        "insert into G_Cfg_DodUve(DLLName, WarehouseList, bEnable) values('WmsLinkHT.dll', '8', 1)");
    Open();
    EXPECT_EQ(Warehouses().currentIndex(), Warehouses().findData(8));
    Click("btnSave");
    EXPECT_EQ(Served(), "8/1") << "two warehouses of one name are still two";
    // A warehouse whose id is 0 cannot be served.
    Warehouses().setCurrentIndex(Warehouses().findData(0));
    const size_t mark = Mark();
    Click("btnSave");
    ASSERT_EQ(h.App().boxes.size(), 1u);
    EXPECT_EQ(h.App().boxes[0].text, "仓库无效！");
    EXPECT_EQ(h.App().boxes[0].kind, "message");
    EXPECT_EQ(FocusName(), "cbbWareHouse");
    // The refusal comes before the first write, so the text settings are not saved either.
    EXPECT_TRUE(Writes(mark).empty());
}

TEST_F(HtWmsInfo, TheCarrierPageMapsTheSelectedCarrier) {
    h.Exec(
        "insert into G_Cfg_LogisticList(LogisticID, name) values(5, '顺丰速运'), (6, '圆通速递');"
        "insert into G_Wms_HT_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(5, 'SFEXPRESS')");
    Open();
    ChoosePage(1);
    // The carrier without a mapping row is listed too, with an empty code; otherwise it could
    // never be chosen for mapping.
    EXPECT_EQ(support::TreeRows(List("lvLogistic")),
              (support::Rows{{"5", "顺丰速运", "SFEXPRESS"}, {"6", "圆通速递", ""}}));
    // With no row selected the button answers with a box instead of the dialog.
    Click("SpeedButton2");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"[] 请选择一条记录!"});
    Click("SpeedButton3");
    EXPECT_EQ(h.App().modalRuns, 0) << "the export does nothing";

    Select("lvLogistic", 1);
    // The handler must be in place before the click below, because a modal dialog holds up the
    // click until it closes. It fills in the code with blanks around it and presses OK.
    OnDialog([](forms::TForm& dialog) {
        EXPECT_EQ(dialog.Caption(), "承运商设置");
        EXPECT_EQ(Text(support::Child<QLineEdit>(dialog, "edtLogistic")), "圆通速递");
        SetText(support::Child<QLineEdit>(dialog, "edtWMSlogisticsCode"), " YTO ");
        support::Child<QPushButton>(dialog, "btnOk")->click();
    });
    Click("SpeedButton2");
    // Carrier 6 had no mapping row before, so OK has to create one, and the code is stored
    // trimmed.
    EXPECT_EQ(h.Scalar("select WMSlogisticsProviderCode from G_Wms_HT_LogisticInfo where LogisticID=6"),
              "YTO");
    // The list shows the new code without the window being opened again.
    EXPECT_EQ(support::TreeRows(List("lvLogistic"))[1], (std::vector<std::string>{"6", "圆通速递", "YTO"}));
}

TEST_F(HtWmsInfo, WithoutWindowsTheClientPrintsEachPageAndThePagedRead) {
    SeedWarehouses("4", 1);
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) values"
        " ('85000310', '690173', '龙井', '690173')");
    // Starts the client as a separate process on the test's own database, so what was seeded above
    // must show up in its output.
    const support::TCommandResult run =
        support::RunCommand(support::BinPath("wmshost") + " --db " + h.Dir() + "/shop.db --dir " + h.Dir() +
                            " WmsLinkHT ShowSettings 2>/dev/null");
    EXPECT_EQ(run.status, 0);
    // The expected texts are turned into UTF-8 to match the program's output. The host command in
    // the list shows that the goods page is read through the client's paging call, and the single
    // seeded row gives the total of one.
    for (const char* line :
         {"window: 汇通仓储接口配置", "    选择仓库： [泉州仓]", "    合作伙伴验证码： [*******]",
          "page: 商品列表", "  match type [左模糊]\n  (查询)\n  (批量上传)\n  (新建)",
          "  690173 | 龙井 |  | 690173", "  总记录：1条",
          "host command: Fun(GetPageData,G_Wms_HT_GoodsInfo,skuCode,skuCode[_DH_]name[_DH_]"
          "englishName[_DH_]barCode,100,1,,,skuCode desc)"})
        EXPECT_NE(run.out.find(text::ToUtf8(line)), std::string::npos) << line << "\n" << run.out;
    EXPECT_EQ(run.out.find(httest::kPartnerKey), std::string::npos) << "the key is shown masked only";
}

}  // namespace
