// The SF goods page: an uploaded record stored and listed, the account it goes with, the modify and the
// search, driven through the settings window against the fake SF service.

#include <QComboBox>

#include "sf_goods_fixture.h"
#include "tests/support/screens.h"

namespace sftest {
namespace {

using Names = std::vector<std::string>;

class SfGoodsPage : public SfGoods {};

TEST_F(SfGoodsPage, AnAcceptedUploadOfTheLookedUpGoodsIsStoredAndListed) {
    // Dialog clicks the button, runs the function on the dialog that opens and returns how that
    // dialog ended. The edits are therefore checked inside the function, the request and the
    // stored row after it.
    EXPECT_EQ(Dialog("btnAddGoods",
                     [](forms::TForm& d) {
                         EXPECT_EQ(forms::FromQString(d.windowTitle()), "顺丰仓上传商品");
                         EXPECT_EQ(Text(Edit(d, "edtCustomerID")), "OWNER1");
                         Scan(d, "690002");
                         // The SKU reads as the goods id followed by the spec id: the row stored
                         // below has GoodsID 18 and SpecID 0, which gives 180.
                         EXPECT_EQ(Text(Edit(d, "edtSkuid")), "180");
                         EXPECT_EQ(Text(Edit(d, "edtbGift")), "否");
                         Press(d, "btnSubmit");
                     }),
              forms::mrOk);

    fake::SfRequest r = sf.Last();
    EXPECT_EQ(r.method, "putSKUData");
    EXPECT_EQ(r.messageId, "102");
    EXPECT_EQ(r.stdNo, "SKU");
    // name() is a C string, so the text is compared with STREQ; EXPECT_EQ would compare pointers.
    EXPECT_STREQ(r.Root().name(), "putSKUData");
    EXPECT_STREQ(r.Header().name(), "wmsSkuHeaders");
    // Only the filled fields go, the two default weights among them; the shelf life never does.
    EXPECT_EQ(r.HeaderFields(), (fake::Fields{{"CUSTOMERID", "OWNER1"},
                                              {"SKU", "180"},
                                              {"ACTIVE_FLAG", "Y"},
                                              {"DESCR_C", "绿茶"},
                                              {"NETWEIGHT", "2"},
                                              {"CUBE", "1"},
                                              {"ALTERNATE_SKU1", "690002"},
                                              {"SKULENGTH", "1"},
                                              {"SKUWIDTH", "1"},
                                              {"SKUHIGH", "1"},
                                              {"RESERVEDFIELD07", "0"}}));
    EXPECT_EQ(TreeRows(List("lvGoods")), (Rows{{"180", "绿茶", "", "690002", "", "同步成功"}}));
    // The empty place between 0.0 and 0 is NOTES, stored as an empty text: a null there would turn
    // the whole || chain null. GrossWeight is null and so can only be seen through typeof. The
    // shelf life of 30 is stored although it was not sent.
    EXPECT_EQ(Row("Status || '/' || ACTIVE_FLAG || '/' || Tare || '/' || NOTES || '/' || bGift || '/' || "
                  "GoodsID || '/' || SpecID || '/' || ShelfLife || '/' || typeof(GrossWeight)",
                  "180"),
              "1/Y/0.0//0/18/0/30/null");
    EXPECT_TRUE(h.App().boxes.empty());
}

TEST_F(SfGoodsPage, TheUploadGoesWithTheSettingsInitReadNotThoseSavedSince) {
    // The new account is saved without another Init, so the plug-in keeps working with the one it
    // read first, both in the dialog's owner field and in the request.
    SaveAnotherAccount();
    ChoosePage(4);
    EXPECT_EQ(Dialog("btnAddGoods",
                     [](forms::TForm& d) {
                         EXPECT_EQ(Text(Edit(d, "edtCustomerID")), "OWNER1");
                         Scan(d, "690002");
                         Press(d, "btnSubmit");
                     }),
              forms::mrOk);
    ASSERT_EQ(sf.Requests().size(), 1u);
    EXPECT_EQ(AccountOf(sf.Last()), (Names{"user", "pw", "WH01", "WMSQT"}));
    EXPECT_EQ(fake::ChildText(sf.Last().Header(), "CUSTOMERID"), "OWNER1");
    EXPECT_TRUE(h.App().boxes.empty());
}

TEST_F(SfGoodsPage, ModifyKeepsFlagsAndRewritesTheSelectedRow) {
    h.Exec(
        "insert into G_Wms_SF_Bas_SKU(SKU, Alternate_SKU1, Descr_C, CustomerID, ACTIVE_FLAG, bGift, Status, "
        "GoodsID, SpecID, ShelfLife, SKULength, SKUWidth, SKUHigh, Cube) values('173', '690001', '红茶', "
        "'OWNER1', "
        "'N', 1, 1, 17, 3, 30, 1, 1, 1, 1)");
    // The row was written straight into the table, so the list has to be read again before it can
    // be selected.
    LoadSkuListByPage();
    h.App().boxes.clear();
    Click("btnModGoods");
    // With no row selected the click ends in this box and no dialog opens.
    EXPECT_EQ(Boxes(), Names{"[] 请选择一条记录!"});

    Select("lvGoods", 0);
    EXPECT_EQ(Dialog("btnModGoods",
                     [](forms::TForm& d) {
                         EXPECT_EQ(forms::FromQString(d.windowTitle()), "顺丰仓商品修改");
                         EXPECT_TRUE(Edit(d, "edtBarcode")->isReadOnly());
                         EXPECT_EQ(Text(Edit(d, "edtbGift")), "是");
                         SetText(Edit(d, "edtDescr_C"), "红茶（新）");
                         Press(d, "btnSave");
                     }),
              forms::mrOk);
    EXPECT_EQ(TreeRows(List("lvGoods")), (Rows{{"173", "红茶（新）", "", "690001", "", ""}}));
    // The row started as N, gift 1 and Status 1. The flag and the gift mark survive the save,
    // while Status falls back to 0, which the list above shows as an empty cell instead of 同步成功.
    EXPECT_EQ(Row("Descr_C || '/' || ACTIVE_FLAG || '/' || bGift || '/' || Status", "173"),
              "红茶（新）/N/1/0");
    // Saving a change is local; nothing goes to the service.
    EXPECT_EQ(sf.Count(), 0u);
}

TEST_F(SfGoodsPage, ARecordTheDatabaseRefusesIsShownAndNotListed) {
    // Makes the statement that stores the uploaded goods fail, so the dialog still ends with mrOk
    // but the goods is neither saved nor listed.
    h.Db().FailOn = "insert into G_Wms_SF_Bas_SKU";
    EXPECT_EQ(Dialog("btnAddGoods",
                     [](forms::TForm& d) {
                         Scan(d, "690002");
                         Press(d, "btnSubmit");
                     }),
              forms::mrOk);
    ASSERT_EQ(h.App().boxes.size(), 1u);
    // rfind from position 0 tests for a prefix, which leaves the text after it open.
    EXPECT_EQ(h.App().boxes[0].text.rfind("保存失败：", 0), 0u);
    EXPECT_EQ(List("lvGoods").topLevelItemCount(), 0);
}

TEST_F(SfGoodsPage, SearchModes) {
    // The codes are crossed on purpose: B9 is Alternate_SKU1 of 102 but Alternate_SKU4 of 101, so
    // the search for B9 in mode 2 must find 102 alone. The doubled quote in the first name is
    // SQL's way of writing a single one.
    h.Exec(
        "insert into G_Wms_SF_Bas_SKU(SKU, Descr_C, Alternate_SKU1, Alternate_SKU4, Status) values "
        "('101', '茶''叶', 'A1', 'B9', 1), ('102', '咖啡', 'B9', 'A1', -1), ('201', '可可', 'C3', '', 0)");
    // Mode 0 goes by the SKU, where 10 finds 101 and 102, mode 1 by the name and mode 2 by
    // Alternate_SKU1. A blank text in mode 2 lists everything, and so does mode 3 whatever is
    // typed. A quote in the text is searched for like any other character.
    struct Case {
        int mode;
        const char* text;
        Names skus;
    } cases[] = {
        {0, "10", {"101", "102"}},
        {1, "茶'叶", {"101"}},
        {2, "B9", {"102"}},
        {2, " ", {"101", "102", "201"}},
        {3, "zzz", {"101", "102", "201"}},
        {1, "'", {"101"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Find<QComboBox>("ComboBox1")->setCurrentIndex(c.mode);
        SetText(Find("edtSkuCode"), c.text);
        Click("btnSearch");
        Names skus;
        for (const auto& row : TreeRows(List("lvGoods"))) skus.push_back(row[0]);
        EXPECT_EQ(skus, c.skus);
    }
    // The last search left only 101 in the list, whose Status is 1.
    EXPECT_EQ(TreeRows(List("lvGoods")).at(0).at(5), "同步成功");
}

class SfGoodsPageScreens : public SfGoods, public ::testing::WithParamInterface<QSize> {};

// Names of real length on every page: the window may grow as the goods page first fills, about its centre
// and within the screen, and then keeps its size and place whatever the user does on it; the goods uploaded
// has a longer name than any listed.
TEST_P(SfGoodsPageScreens, TheWindowStaysOnItsScreenAndKeepsItsPlaceOnceThePagesFilled) {
    QScreen* screen = support::ScreenOfSize(GetParam());
    ASSERT_NE(screen, nullptr);
    h.Exec(
        "insert into G_Cfg_LogisticList(LogisticID, name) values(1, '某某速运(集团)有限公司华南分公司'),"
        " (2, '圆通速递(上海)有限公司')");
    // Twenty goods, 1710 to 1729. The two-digit counter gives every barcode the same 13 digits,
    // and none of them equals the 6901234567890 scanned later.
    for (int i = 10; i < 30; ++i) {
        const std::string n = std::to_string(i);
        h.Exec(
            "insert into G_Wms_SF_Bas_SKU(SKU, Descr_C, Descr_E, Alternate_SKU1, Alternate_SKU4, Status) "
            "values('17" +
            n +
            "', '西湖龙井茶 明前特级 250克礼盒装 杭州原产地直供', 'West Lake Longjing, 250 g Gift Box', "
            "'69012345678" +
            n + "', '69098765432" + n + "', 1)");
    }
    h.Exec(
        "insert into V_WMS_SFGoodsBarCode(BarCode, GoodsID, SpecID, GoodsName, GoodsName2, GoodsLen, "
        "GoodsWidth,"
        " GoodsHeight, Volume, bGift) values('6901234567890', 19, 0, "
        "'西湖龙井茶 明前特级 250克礼盒装 杭州原产地直供 狮峰山茶园', 'West Lake Longjing, Special Grade, "
        "Gift Box',"
        " 1, 1, 1, 1, 0)");
    // The steps run in this order on one window and build on each other: the search finds the
    // goods uploaded in the step before it.
    support::GoThrough(*screen, QSize(640, 446), [this]() -> QWidget& { return Open(); },
                       {{"the goods page chosen", [this] { ChoosePage(4); }, true},
                        {"a goods uploaded",
                         [this] {
                             EXPECT_EQ(Dialog("btnAddGoods",
                                              [](forms::TForm& d) {
                                                  Scan(d, "6901234567890");
                                                  Press(d, "btnSubmit");
                                              }),
                                       forms::mrOk);
                             // The twenty seeded goods and the one just uploaded.
                             EXPECT_EQ(List("lvGoods").topLevelItemCount(), 21);
                         }},
                        {"a search",
                         [this] {
                             Find<QComboBox>("ComboBox1")->setCurrentIndex(1);
                             SetText(Find("edtSkuCode"), "狮峰");
                             Click("btnSearch");
                             // 狮峰 occurs only in the name of the uploaded goods, so the search by
                             // name leaves one row.
                             EXPECT_EQ(List("lvGoods").topLevelItemCount(), 1);
                         }},
                        {"the goods page read again", [this] { LoadSkuListByPage(); }},
                        {"the carrier page read again", [this] { ChoosePage(1); }},
                        {"the supplier page chosen", [this] { ChoosePage(3); }, true}});
}

// Runs the walk once for each screen size, with ScreenName naming each run.
INSTANTIATE_TEST_SUITE_P(Screens, SfGoodsPageScreens, ::testing::ValuesIn(support::kScreenSizes),
                         support::ScreenName);

}  // namespace
}  // namespace sftest
