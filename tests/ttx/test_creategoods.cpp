// The TTX goods upload dialog, opened from the settings window's goods page against the fake TTX service: its
// lookup, its checks, the request it sends and what it does with a refusal.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "tests/support/fake_ttx.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/settings_fixture.h"
#include "tests/support/test_document.h"
#include "tests/support/text_fit.h"
#include "tests/ttx/ttx_fixture.h"
#include "tests/ttx/ttx_goods_fixture.h"

namespace {

using ttxtest::Find;
using ttxtest::Press;
using ttxtest::Scan;
using ttxtest::SetText;
using ttxtest::TtxGoods;

class TtxCreateGoods : public TtxGoods {};

// A goods of real length looked up by its barcode: every edit the look-up fills shows the start of its text.
TEST_F(TtxCreateGoods, TheLookedUpGoodsShowsFromTheStartOfEachText) {
    h.Exec(
        "insert into V_WMS_EMS_TTX_GoodsBarCode(GoodsID, SpecID, GoodsNo, BarCode, GoodsName, SpecName,"
        " SpecName1, Brand, Unit, Weight, GoodsLen, GoodsWidth, GoodsHeight) values(21, 0,"
        " 'LJ-2024-MQ-250-GIFT-BOX-HANGZHOU', '690199', '西湖龙井茶 明前特级 250克礼盒装 杭州原产地直供 "
        "狮峰山茶园', '250克礼盒装 明前特级', '翠绿 嫩芽 一芽一叶',"
        " '狮峰山茶园 西湖龙井茶', '盒', 300, 1, 1, 1)");
    EXPECT_EQ(Dialog("btnAddGoods",
                     [](forms::TForm& d) {
                         Scan(d, "690199");
                         EXPECT_EQ(forms::FromQString(Find(d, "edtItemName")->text()),
                                   "西湖龙井茶 明前特级 250克礼盒装 杭州原产地直供 狮峰山茶园");
                         EXPECT_EQ(support::EditsNotShowingTheirStart(d), std::vector<std::string>{});
                     }),
              forms::mrNone);
}

TEST_F(TtxCreateGoods, ARefusalKeepsTheDialogOpenAndStoresNothing) {
    service.Push(fake::TtxRefusal("E1", "货品已存在"));
    EXPECT_EQ(Dialog("btnAddGoods",
                     [](forms::TForm& d) {
                         Scan(d, "690112");
                         Press(d, "btnSubmit");
                         EXPECT_FALSE(d.isHidden());
                     }),
              forms::mrNone);
    EXPECT_EQ(h.BoxTexts(),
              (std::vector<std::string>{"[提示] 商品信息同步接口失败, 错误码: E1错误信息: 货品已存在"}));
    EXPECT_EQ(h.Count("select * from G_Wms_TTX_GoodsInfo"), 0);
    // Empty optional fields are left out; the unit is sent as EA; the empty weight is stored as NULL.
    support::TDocument doc(service.Requests().at(0).document);
    EXPECT_EQ(support::TDocument::ChildNames(doc.Root().child("Items")),
              (std::vector<std::string>{"Item", "Name", "BarCode", "Length", "Width", "Height", "Unit",
                                        "ControlId"}));
    EXPECT_EQ(doc.Value("Items/Unit"), "EA");
    EXPECT_EQ(doc.Value("Items/ControlId"), "N");

    // A redirect is no answer, whatever its body says.
    h.App().boxes.clear();
    service.Push(support::Redirect(fake::TtxSuccess()));
    EXPECT_EQ(Dialog("btnAddGoods",
                     [](forms::TForm& d) {
                         Scan(d, "690112");
                         Press(d, "btnSubmit");
                     }),
              forms::mrNone);
    EXPECT_EQ(h.BoxTexts(), (std::vector<std::string>{"[提示] 接口发生异常：HTTP/1.1 302 Found"}));
    EXPECT_EQ(h.Count("select * from G_Wms_TTX_GoodsInfo"), 0);
}

TEST_F(TtxCreateGoods, AnUploadIsRefusedByAFalseSuccessAnywhereInTheReply) {
    std::vector<support::TReplyCase> cases =
        ttxtest::SuccessReplies("[提示] 商品信息同步接口失败, 错误码: E9错误信息: 拒绝");
    // Under whatever root, a reply is judged by its words; an HTML page is one that cannot be read, however
    // it is worded.
    for (const support::TReplyBody& form : support::UnderOtherRoots("<Success>true</Success>"))
        cases.push_back({form.name, form.body, true, {}});
    for (const support::TReplyBody& form :
         support::UnderOtherRoots("<Success>false</Success><Code>E9</Code><Description>" +
                                  text::ToUtf8("拒绝") + "</Description>"))
        cases.push_back(
            {form.name, form.body, false, {"[提示] 商品信息同步接口失败, 错误码: E9错误信息: 拒绝"}});
    for (const support::TReplyBody& page : support::HtmlPages("<Success>true</Success>"))
        cases.push_back({page.name, page.body, false, {ttxtest::kNotTheService}});
    for (const support::TReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        h.Exec("delete from G_Wms_TTX_GoodsInfo");
        h.App().boxes.clear();
        service.Push(c.reply);
        EXPECT_EQ(Dialog("btnAddGoods",
                         [](forms::TForm& d) {
                             Scan(d, "690112");
                             Press(d, "btnSubmit");
                         }),
                  c.accepted ? forms::mrOk : forms::mrNone);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
        EXPECT_EQ(h.Count("select * from G_Wms_TTX_GoodsInfo where BarCode='690112'"), c.accepted ? 1 : 0);
    }
}

TEST_F(TtxCreateGoods, TheChecksComeBeforeAnyRequest) {
    h.Exec(
        "insert into G_Wms_TTX_GoodsInfo(CompanyID, WareHouseID, ItemCode, BarCode, GoodsID, SpecID) values"
        " ('ZMBN01', 'HZ01', 'G-11', '690111', 11, 0), ('ZMBN01', 'HZ01', 'G-12', 'OLD-12', 12, 0)");
    const struct {
        const char* name;
        std::function<void(forms::TForm&)> fill;
        std::string box;
    } cases[] = {
        {"no barcode", [](forms::TForm&) {}, "货品条码不能为空！"},
        {"no length",
         [](forms::TForm& d) {
             Scan(d, "690113");
             SetText(Find(d, "edtSKULENGTH"), " ");
         },
         "长度不能为空！"},
        {"price no number",
         [](forms::TForm& d) {
             Scan(d, "690113");
             SetText(Find(d, "edtSprice"), "12元");
         },
         "货品价格必须是数字！"},
        {"duplicate barcode", [](forms::TForm& d) { Scan(d, "690111"); },
         "已存在该条码的商品,不能重复添加！"},
        {"duplicate goods", [](forms::TForm& d) { Scan(d, "690112"); }, "已存在该商品的记录,不能重复添加！"},
        {"unknown barcode",
         [](forms::TForm& d) {
             Scan(d, "690113");
             SetText(Find(d, "edtBarcode"), "999");
         },
         "Zembrin中找不到这个商品条码, 请输入正确的条码！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.App().boxes.clear();
        Dialog("btnAddGoods", [&](forms::TForm& d) {
            c.fill(d);
            Press(d, "btnSubmit");
        });
        ASSERT_FALSE(h.App().boxes.empty());
        EXPECT_EQ(h.App().boxes.back().text, c.box);
        EXPECT_TRUE(service.Requests().empty());
    }
}

// The price, weight and sizes take plain decimal numbers without a sign, within what a currency column holds.
TEST_F(TtxCreateGoods, ANumberFieldTakesOnlyADecimalNumber) {
    const std::string refusal = "货品价格必须是数字！";
    const struct {
        std::string value;
        bool taken;
    } cases[] = {
        {"12", true},
        {"12.5", true},
        {" 12", true},
        {"12 ", true},
        {"0x1A", false},
        {"nan", false},
        {"inf", false},
        {"1e3", false},
        {"1e30", false},
        {"1000000000000000000000000000000", false},
        {std::string(400, '9'), false},
        {"+1", false},
        {"-1", false},
        {"1.2.3", false},
        {".", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        h.App().boxes.clear();
        Dialog("btnAddGoods", [&](forms::TForm& d) {
            Scan(d, "690113");
            SetText(Find(d, "edtSprice"), c.value);
            Press(d, "btnSubmit");
        });
        bool refused = false;
        for (const auto& box : h.App().boxes) refused = refused || box.text == refusal;
        EXPECT_EQ(refused, !c.taken);
    }
}

// The weight and sizes the dialog fills from the goods view (its weight in grams shown in kilograms), or
// loads from the stored row, are the numbers they are in plain decimal notation, a sign included: the upload
// sends what the dialog shows, or its number check refuses what it shows.
TEST_F(TtxCreateGoods, TheNumbersItFillsAreShownPlainAndCheckedAsShown) {
    const char* const elements[] = {"Weight", "Length", "Width", "Height"};
    support::ExpectFilledNumbersShownAndChecked(
        h,
        {.store =
             [this](const std::string& v, bool modify) {
                 h.Exec("delete from G_Wms_TTX_GoodsInfo");
                 h.Exec("update V_WMS_EMS_TTX_GoodsBarCode set Weight=" + v + ", GoodsLen=" + v +
                        ", GoodsWidth=" + v + ", GoodsHeight=" + v + " where BarCode='690113'");
                 if (modify)
                     h.Exec(
                         "insert into G_Wms_TTX_GoodsInfo(CompanyID, WareHouseID, ItemCode, ItemName, "
                         "BarCode, GoodsID, SpecID, Weight, Length, Width, Height) values('ZMBN01', 'HZ01', "
                         "'G-12B', '安吉白茶礼盒', '690113', 12, 1, " +
                         v + ", " + v + ", " + v + ", " + v + ")");
                 Find<QPushButton>(*window, "btnSearch")->click();
                 auto* list = Find<QTreeWidget>(*window, "lvGoods");
                 if (modify) list->setCurrentItem(list->topLevelItem(0));
             },
         .opener = [this](bool modify) -> QPushButton& {
             return *Find<QPushButton>(*window, modify ? "btnModGoods" : "btnAddGoods");
         },
         .scan = [](forms::TForm& d) { Scan(d, "690113"); },
         .edits = {"edtweight", "edtSKULENGTH", "edtSKUWIDTH", "edtSKUHIGH"},
         .weightInGrams = true,
         .refusal = "[提示] 货品重量必须是数字！",
         .requests = [this] { return service.Requests().size(); },
         .sent =
             [this, &elements] {
                 const support::TDocument doc(service.Requests().back().document);
                 std::vector<std::string> values;
                 for (const char* element : elements)
                     values.push_back(doc.Value(std::string("Items/") + element).value_or(""));
                 return values;
             }});
}

// A barcode typed without Enter, then "上传" pressed with the mouse: the barcode's box once, then the checks
// in order with their focus; the next click looks the same barcode up no more.
TEST_F(TtxCreateGoods, AClickShowsTheBarcodesBoxOnceThenTheChecksInOrder) {
    const std::string miss = "Zembrin中找不到这个商品条码, 请输入正确的条码！";
    using Names = std::vector<std::string>;
    const struct {
        const char* scanned;
        Names first, second;
        const char* focus;
    } cases[] = {
        {"", {miss, "货品编码不能为空！"}, {"货品编码不能为空！"}, "edtItemCode"},
        {"690113", {miss}, {miss}, "edtBarcode"},  // the fields hold other goods
    };
    auto boxes = [this] {
        Names texts;
        for (const auto& box : h.App().boxes) texts.push_back(box.text);
        return texts;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scanned);
        std::vector<support::TClickSeen> seen;
        Dialog("btnAddGoods", [&](forms::TForm& d) {
            if (*c.scanned) Scan(d, c.scanned);
            seen = support::TypedBarcodeThenTwoClicks(h, d, *Find<QPushButton>(d, "btnSubmit"), boxes);
        });
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].boxes, c.first);
        EXPECT_EQ(seen[1].boxes, c.second);
        EXPECT_EQ(seen[0].focus, c.focus);
        EXPECT_EQ(seen[1].focus, c.focus);
    }
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(TtxCreateGoods, EveryFieldTheUploadRequiresCarriesTheStar) {
    // Stored already: with every required field filled the upload stops at the duplicate, sending nothing.
    h.Exec(
        "insert into G_Wms_TTX_GoodsInfo(CompanyID, WareHouseID, ItemCode, BarCode, GoodsID, SpecID) values"
        " ('ZMBN01', 'HZ01', 'G-11', '690111', 11, 0)");
    std::vector<std::string> unstarred;
    Dialog("btnAddGoods", [&](forms::TForm& d) {
        Scan(d, "690111");
        unstarred = support::RequiredWithoutStar(
            d, [this] { return h.App().boxes.size(); }, [this] { return h.App().boxes.back().text; });
    });
    EXPECT_EQ(unstarred, std::vector<std::string>{});
    EXPECT_TRUE(service.Requests().empty());
}

}  // namespace
