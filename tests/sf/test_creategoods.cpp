// The SF goods dialog: its look-up, its checks, the upload document and the replies, opened from the goods
// page of the settings window against the fake SF service.

#include <QKeyEvent>

#include "sf_goods_fixture.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/text_fit.h"

namespace sftest {
namespace {

using Names = std::vector<std::string>;

class SfCreateGoods : public SfGoods {};

// A goods of real length looked up by its barcode: every edit the look-up fills shows the start of its text.
TEST_F(SfCreateGoods, TheLookedUpGoodsShowsFromTheStartOfEachText) {
    h.Exec(
        "insert into V_WMS_SFGoodsBarCode(BarCode, GoodsID, SpecID, GoodsName, GoodsName2, ClassName, Brand,"
        " SpecName, GoodsLen, GoodsWidth, GoodsHeight, Volume, bGift) values('690199', 19, 0, '西湖龙井茶 "
        "明前特级 250克礼盒装 杭州原产地直供 狮峰山茶园',"
        " 'West Lake Longjing, Special Grade, Gift Box', '绿茶 明前特级 杭州原产地', '狮峰山茶园 西湖龙井茶',"
        " '250克礼盒装 明前特级 杭州原产地直供', 1, 1, 1, 1, 0)");
    Dialog("btnAddGoods", [](forms::TForm& d) {
        Scan(d, "690199");
        EXPECT_EQ(Text(Edit(d, "edtDescr_C")), "西湖龙井茶 明前特级 250克礼盒装 杭州原产地直供 狮峰山茶园");
        EXPECT_EQ(support::EditsNotShowingTheirStart(d), std::vector<std::string>{});
    });
}

TEST_F(SfCreateGoods, EveryFilledFieldGoesInItsPlace) {
    Dialog("btnAddGoods", [](forms::TForm& d) {
        Scan(d, "690001");
        const std::pair<const char*, const char*> typed[] = {{"edtALTERNATE_SKU4", "6901234567890"},
                                                             {"edtSKU_GROUP2", "红色"},
                                                             {"edtSKU_GROUP3", "XL"},
                                                             {"edtNETWEIGHT", "0.25"}};
        for (const auto& [edit, value] : typed) SetText(Edit(d, edit), value);
        Press(d, "btnSubmit");
    });
    EXPECT_EQ(sf.Last().HeaderFields(), (fake::Fields{{"CUSTOMERID", "OWNER1"},
                                                      {"SKU", "173"},
                                                      {"ACTIVE_FLAG", "Y"},
                                                      {"DESCR_C", "红茶"},
                                                      {"DESCR_E", "茶"},
                                                      {"GROSSWEIGHT", "0.3"},
                                                      {"NETWEIGHT", "0.25"},
                                                      {"CUBE", "480"},
                                                      {"PRICE", "12.5"},
                                                      {"ALTERNATE_SKU1", "690001"},
                                                      {"ALTERNATE_SKU4", "6901234567890"},
                                                      {"ALTERNATE_SKU2", "250克"},
                                                      {"SKU_GROUP1", "湖山"},
                                                      {"SKU_GROUP2", "红色"},
                                                      {"SKU_GROUP4", "XL"},
                                                      {"ALTERNATE_SKU5", "盒"},
                                                      {"FREIGHTCLASS", "饮品"},
                                                      {"SKULENGTH", "10"},
                                                      {"SKUWIDTH", "8"},
                                                      {"SKUHIGH", "6"},
                                                      {"RESERVEDFIELD07", "1"}}));
    EXPECT_EQ(Row("SKU_Group3 || '/' || SKU_Group4 || '/' || bGift", "173"), "XL/盒/1");
}

TEST_F(SfCreateGoods, RepliesDecideStatusAndWhetherTheDialogCloses) {
    struct Case {
        fake::Answer answer;
        int result;
        const char* box;     // nullptr: none
        const char* status;  // the list's status column; nullptr: no row
    };
    std::vector<Case> cases = {
        {fake::SfRefusal("E01", "商品重复"), forms::mrOk, "上传商品资料失败, 错误码: E01 错误描述: 商品重复",
         "同步失败"},
        {fake::SfRefusalWithoutTexts(), forms::mrOk, "上传商品资料失败, 错误码:  错误描述: ", "同步失败"},
        {fake::SfXml("<returnFlag>1</returnFlag><returnFlag>0</returnFlag><returnCode>E02</returnCode>"),
         forms::mrOk, "上传商品资料失败, 错误码: E02 错误描述: ", "同步失败"},
        {fake::HtmlPage(), forms::mrNone, nullptr, nullptr},
        // The transport's failure marker from the service is a reply that cannot be read, not a failure.
        {fake::Answer(200, support::kMarkerBeforeWords), forms::mrNone, nullptr, nullptr},
        // A redirect is no answer, whatever its body says.
        {support::Redirect(fake::SfSuccess().body), forms::mrNone, "获取接口发生异常: HTTP/1.1 302 Found",
         nullptr},
    };
    // Under whatever root, a reply is judged by its words; an HTML page is one that cannot be read, however
    // it is worded.
    for (const support::TReplyBody& form : support::UnderOtherRoots("<returnFlag>1</returnFlag>"))
        cases.push_back({fake::Answer(200, form.body), forms::mrOk, nullptr, "同步成功"});
    for (const support::TReplyBody& form :
         support::UnderOtherRoots("<returnFlag>0</returnFlag><returnCode>E03</returnCode>"))
        cases.push_back({fake::Answer(200, form.body), forms::mrOk,
                         "上传商品资料失败, 错误码: E03 错误描述: ", "同步失败"});
    for (const support::TReplyBody& page : support::HtmlPages("<returnFlag>1</returnFlag>"))
        cases.push_back({fake::Answer(200, page.body), forms::mrNone, nullptr, nullptr});
    for (auto& c : cases) {
        SCOPED_TRACE(c.box ? c.box : c.answer.body);
        h.Exec("delete from G_Wms_SF_Bas_SKU");
        LoadSkuListByPage();
        h.App().boxes.clear();
        sf.Push(c.answer);
        EXPECT_EQ(Dialog("btnAddGoods",
                         [](forms::TForm& d) {
                             Scan(d, "690002");
                             Press(d, "btnSubmit");
                         }),
                  c.result);
        EXPECT_EQ(Boxes(), c.box ? Names{std::string("[提示] ") + c.box} : Names{});
        if (c.status) {
            EXPECT_EQ(TreeRows(List("lvGoods")).at(0).at(5), c.status);
            EXPECT_EQ(Row("Status", "180"), std::string(c.status) == "同步成功" ? "1" : "-1");
        } else {
            EXPECT_EQ(List("lvGoods").topLevelItemCount(), 0);
        }
    }
}

TEST_F(SfCreateGoods, TransportFailureKeepsTheDialogOpenAndSaveSendsNothing) {
    window.reset();
    h.SetCfg("WMSSFURL", fake::ClosedUrl());
    h.Reload();
    h.Init();
    Open();
    ChoosePage(4);
    EXPECT_EQ(Dialog("btnAddGoods",
                     [this](forms::TForm& d) {
                         Scan(d, "690002");
                         Press(d, "btnSubmit");
                         EXPECT_EQ(d.ModalResult(), forms::mrNone);
                         ASSERT_EQ(h.App().boxes.size(), 1u);
                         EXPECT_EQ(h.App().boxes[0].caption, "提示");
                         Press(d, "btnSave");
                     }),
              forms::mrOk);
    EXPECT_EQ(TreeRows(List("lvGoods")), (Rows{{"180", "绿茶", "", "690002", "", ""}}));
    EXPECT_EQ(Row("Status", "180"), "0");
}

TEST_F(SfCreateGoods, RefusalsBeforeAnyRequest) {
    h.Exec("insert into G_Wms_SF_Bas_SKU(SKU, Alternate_SKU1, Descr_C) values('173', 'OLD-BARCODE', '红茶')");
    h.Exec(
        "insert into V_WMS_SFGoodsBarCode(BarCode, GoodsID, SpecID, GoodsName, GoodsLen, GoodsWidth, "
        "GoodsHeight, "
        "Volume) values('OLD-BARCODE', 17, 3, 'x', 1, 1, 1, 1)");
    struct Case {
        const char* barcode;
        const char* edit;  // typed into after the scan
        const char* value;
        const char* box;
        const char* focus;
    } cases[] = {
        {"690002", "edtDescr_C", " ", "商品名称不能为空！", "edtDescr_C"},
        {"690002", "edtShelfLife", "", "保质期天数不能为空！", "edtShelfLife"},
        {"690002", "edtGROSSWEIGHT", "3kg", "商品毛重必须是数字！", "edtGROSSWEIGHT"},
        {"690002", "edtShelfLife", "1.5", "保质期天数必须是整数！", "edtShelfLife"},
        {"OLD-BARCODE", "edtPRICE", "", "已存在该条码的商品,不能重复添加！", "edtBarcode"},
        // Another barcode of goods 17/3, which already has its record.
        {"690001", "edtPRICE", "", "已存在该商品的记录,不能重复添加！", "edtBarcode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        h.App().boxes.clear();
        std::string focus;
        EXPECT_EQ(Dialog("btnAddGoods",
                         [&](forms::TForm& d) {
                             Scan(d, c.barcode);
                             SetText(Edit(d, c.edit), c.value);
                             Press(d, "btnSubmit");
                             focus = d.focusWidget() ? d.focusWidget()->objectName().toStdString() : "";
                         }),
                  forms::mrNone);
        EXPECT_EQ(Boxes(), Names{std::string("[提示] ") + c.box});
        EXPECT_EQ(focus, c.focus);
    }
    EXPECT_EQ(sf.Count(), 0u);
}

// The number fields take plain decimal numbers without a sign, the shelf life a whole one, each within what
// its column holds.
TEST_F(SfCreateGoods, ANumberFieldTakesOnlyADecimalNumber) {
    const std::string weight = "[提示] 商品毛重必须是数字！", days = "[提示] 保质期天数必须是整数！";
    const struct {
        const char* edit;
        std::string value;
        bool taken;
    } cases[] = {
        {"edtGROSSWEIGHT", "12", true},
        {"edtGROSSWEIGHT", "1.5", true},
        {"edtGROSSWEIGHT", ".5", true},
        {"edtGROSSWEIGHT", " 12", true},  // the field is read trimmed
        {"edtGROSSWEIGHT", "12 ", true},
        {"edtGROSSWEIGHT", "0x1A", false},
        {"edtGROSSWEIGHT", "nan", false},
        {"edtGROSSWEIGHT", "inf", false},
        {"edtGROSSWEIGHT", "1e3", false},
        {"edtGROSSWEIGHT", "1e30", false},
        {"edtGROSSWEIGHT", "1000000000000000000000000000000", false},
        {"edtGROSSWEIGHT", std::string(400, '9'), false},
        {"edtGROSSWEIGHT", "+1", false},
        {"edtGROSSWEIGHT", "-1", false},
        {"edtGROSSWEIGHT", "1.2.3", false},
        {"edtGROSSWEIGHT", ".", false},
        {"edtShelfLife", "30", true},
        {"edtShelfLife", "0x1A", false},
        {"edtShelfLife", "-1", false},
        {"edtShelfLife", "+1", false},
        {"edtShelfLife", "1e3", false},
        {"edtShelfLife", "99999999999", false},
        {"edtShelfLife", std::string(400, '9'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.value);
        h.Exec("delete from G_Wms_SF_Bas_SKU");
        h.App().boxes.clear();
        Dialog("btnAddGoods", [&](forms::TForm& d) {
            Scan(d, "690002");
            SetText(Edit(d, c.edit), c.value);
            Press(d, "btnSubmit");
        });
        const Names boxes = Boxes();
        const std::string& refusal = std::string(c.edit) == "edtShelfLife" ? days : weight;
        EXPECT_EQ(std::find(boxes.begin(), boxes.end(), refusal) == boxes.end(), c.taken);
    }
}

// The weight, sizes and volume the dialog fills from the goods view, or loads from the stored record, are the
// numbers they are in plain decimal notation: the upload sends what the dialog shows, or its number check
// refuses what it shows.
TEST_F(SfCreateGoods, TheNumbersItFillsAreShownPlainAndCheckedAsShown) {
    const char* const elements[] = {"GROSSWEIGHT", "SKULENGTH", "SKUWIDTH", "SKUHIGH", "CUBE"};
    support::ExpectFilledNumbersShownAndChecked(
        h,
        {.store =
             [this](const std::string& v, bool modify) {
                 h.Exec("delete from G_Wms_SF_Bas_SKU");
                 h.Exec("update V_WMS_SFGoodsBarCode set Weight=" + v + ", GoodsLen=" + v + ", GoodsWidth=" +
                        v + ", GoodsHeight=" + v + ", Volume=" + v + " where BarCode='690002'");
                 if (modify)
                     h.Exec(
                         "insert into G_Wms_SF_Bas_SKU(SKU, Alternate_SKU1, Descr_C, CustomerID, GoodsID, "
                         "SpecID, ShelfLife, GrossWeight, SKULength, SKUWidth, SKUHigh, Cube) values('180', "
                         "'690002', '绿茶', 'OWNER1', 18, 0, 30, " +
                         v + ", " + v + ", " + v + ", " + v + ", " + v + ")");
                 LoadSkuListByPage();
                 if (modify) Select("lvGoods", 0);
             },
         .opener = [this](bool modify) -> QPushButton& {
             return *Find<QPushButton>(modify ? "btnModGoods" : "btnAddGoods");
         },
         .scan = [](forms::TForm& d) { Scan(d, "690002"); },
         .edits = {"edtGROSSWEIGHT", "edtSKULENGTH", "edtSKUWIDTH", "edtSKUHIGH", "edtCUBE"},
         .refusal = "[提示] 商品毛重必须是数字！",
         .requests = [this] { return sf.Count(); },
         .sent =
             [this, &elements] {
                 Names values;
                 for (const char* element : elements)
                     values.push_back(fake::ChildText(sf.Last().Header(), element));
                 return values;
             }});
}

TEST_F(SfCreateGoods, ABarcodeChangedAfterItsLookUpIsLookedUpAgainBeforeTheUpload) {
    Dialog("btnAddGoods", [](forms::TForm& d) {
        Scan(d, "690001");
        SetText(Edit(d, "edtBarcode"), "690002");  // typed over, the box not left
        Press(d, "btnSubmit");
    });
    EXPECT_EQ(fake::ChildText(sf.Last().Header(), "SKU"), "180");
    EXPECT_EQ(fake::ChildText(sf.Last().Header(), "ALTERNATE_SKU1"), "690002");
}

// A barcode typed without Enter, then a button pressed with the mouse: the press leaves the barcode box, and
// the click shows the barcode's box once, then runs the checks in order, each with its focus. The next click
// looks the same barcode up no more.
TEST_F(SfCreateGoods, AClickShowsTheBarcodesBoxOnceThenTheChecksInOrder) {
    const std::string miss = "[提示] Zembrin中找不到这个商品条码, 请输入正确的条码！";
    const std::string noCode = "[提示] 商品编码不能为空！";
    const struct {
        const char* scanned;  // looked up with Enter before the barcode is typed over
        const char* button;
        Names first, second;  // the boxes of each click
        const char* focus;    // after each click
    } cases[] = {
        {"", "btnSubmit", {miss, noCode}, {noCode}, "edtSkuid"},
        {"", "btnSave", {miss, noCode}, {noCode}, "edtSkuid"},
        // The fields hold other goods: the barcode's own check finds it missing, said once.
        {"690001", "btnSubmit", {miss}, {miss}, "edtBarcode"},
        {"690001", "btnSave", {miss}, {miss}, "edtBarcode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " after '" + c.scanned + "'");
        std::vector<support::TClickSeen> seen;
        EXPECT_EQ(Dialog("btnAddGoods",
                         [&](forms::TForm& d) {
                             if (*c.scanned) Scan(d, c.scanned);
                             seen = support::TypedBarcodeThenTwoClicks(h, d, *Child<QPushButton>(d, c.button),
                                                                       [this] { return Boxes(); });
                         }),
                  forms::mrNone);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].boxes, c.first);
        EXPECT_EQ(seen[1].boxes, c.second);
        EXPECT_EQ(seen[0].focus, c.focus);
        EXPECT_EQ(seen[1].focus, c.focus);
    }
    // Left with Tab, the barcode is looked up as it is left; the click that follows only checks.
    Names left, clicked;
    Dialog("btnAddGoods", [&](forms::TForm& d) {
        SetText(Edit(d, "edtBarcode"), "999");
        d.activateWindow();
        Edit(d, "edtBarcode")->setFocus();
        h.App().boxes.clear();
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(Edit(d, "edtBarcode"), &tab);
        left = Boxes();
        h.App().boxes.clear();
        support::MouseClick(d, *Child<QPushButton>(d, "btnSubmit"));
        clicked = Boxes();
    });
    EXPECT_EQ(left, Names{miss});
    EXPECT_EQ(clicked, Names{noCode});
    EXPECT_EQ(sf.Count(), 0u);
}

TEST_F(SfCreateGoods, EveryFieldTheUploadRequiresCarriesTheStar) {
    // Stored already: with every required field filled the upload stops at the duplicate, sending nothing.
    h.Exec("insert into G_Wms_SF_Bas_SKU(SKU, Alternate_SKU1) values('999', '690002')");
    std::vector<std::string> unstarred;
    Dialog("btnAddGoods", [&](forms::TForm& d) {
        Scan(d, "690002");
        unstarred = support::RequiredWithoutStar(
            d, [this] { return h.App().boxes.size(); }, [this] { return h.App().boxes.back().text; });
    });
    EXPECT_EQ(unstarred, Names{});
    EXPECT_EQ(sf.Count(), 0u);
}

TEST_F(SfCreateGoods, TabGoesUploadSaveCancel) {
    Dialog("btnAddGoods", [](forms::TForm& d) {
        EXPECT_EQ(support::TabOrderFrom(*Child<QPushButton>(d, "btnSubmit"), 2),
                  (Names{"btnSave", "btnClose"}));
    });
}

}  // namespace
}  // namespace sftest
