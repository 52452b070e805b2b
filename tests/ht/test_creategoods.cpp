// The HT goods dialog opened from the goods page: the barcode looked up in the client's goods, the checks
// before any request, the upload to the fake HT service and the goods row stored on its acceptance.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/ht/ht_goods_fixture.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/test_document.h"
#include "tests/support/text_fit.h"

namespace {

using httest::HtGoods;
using support::SetText;

// Drives the add and change dialogs of the goods page and judges a run by its modal result, the
// message boxes shown, the requests the fake service counted and the rows left in
// G_Wms_HT_GoodsInfo. OpenGoods has to come before GoodsDialog, whose lambda scans, edits and
// presses while the dialog is up; mrOk goes with a stored upload, mrNone with a dialog that no
// press closed. The barcodes 690173, 690180, 690181 and 69'01 come from SeedGoodsView. Boxes and
// requests pile up within a test, so a case that compares boxes exactly clears them first, and
// request counts cover the whole test so far.
class HtCreateGoods : public HtGoods {};

// A goods of real length looked up by its barcode: every edit the look-up fills shows the start of its text.
TEST_F(HtCreateGoods, TheLookedUpGoodsShowsFromTheStartOfEachText) {
    // QLineEdit::setText leaves the cursor behind the last character, so a text wider than its
    // edit would show its tail unless the dialog moves the cursor back. The name, English name and
    // class are made long for that reason.
    h.Exec(
        "insert into V_WMS_HTGoodsBarCode(BarCode, GoodsID, SpecID, GoodsName, GoodsName2, ClassName, Unit,"
        " GoodsLen, GoodsWidth, GoodsHeight, Volume) values('690199', 21, 0, '西湖龙井茶 明前特级 "
        "250克礼盒装 杭州原产地直供 狮峰山茶园',"
        " 'West Lake Longjing, Special Grade, Gift Box', '绿茶 明前特级 杭州原产地直供', '盒', 1, 1, 1, 1)");
    OpenGoods();
    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              Scan(d, "690199");
                              // Proves the look-up filled the edit, so the check below does not
                              // pass merely because the edits are empty.
                              EXPECT_EQ(Edit(d, "edtGoodsname"),
                                        "西湖龙井茶 明前特级 250克礼盒装 杭州原产地直供 狮峰山茶园");
                              EXPECT_EQ(support::EditsNotShowingTheirStart(d), std::vector<std::string>{});
                          }),
              forms::mrNone);
}

TEST_F(HtCreateGoods, AnAcceptedUploadIsStoredUnderTheBarcodeAndListed) {
    // A second stored goods gives the search one row to match, while the goods uploaded later
    // falls outside that filter.
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) values"
        " ('85000310', '690180', '白茶', '690180')");
    OpenGoods();
    Search(0, 3, "690180");
    ASSERT_EQ(Captions().size(), 1u);
    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              EXPECT_EQ(d.Caption(), "百世仓上传商品");
                              // Before any look-up a size edit already holds 1; the scan then
                              // replaces it with the goods' own length, 10, as the stored row
                              // shows.
                              EXPECT_EQ(Edit(d, "edtSKULENGTH"), "1");
                              // The spaces around the barcode must be dropped before the look-up,
                              // as the view holds a bare 690173.
                              Scan(d, " 690173 ");
                              EXPECT_FALSE(d.isHidden()) << "Enter looks up and presses no button";
                              // The code shown for new goods is GoodsID followed by SpecID: goods
                              // 17, variant 3 give 173. It travels as msgId, whereas the product's
                              // skuCode in the document and in the stored row is the barcode.
                              EXPECT_EQ(Edit(d, "edtskuCode"), "173");
                              EXPECT_EQ(Edit(d, "edtGoodsname"), "西湖龙井");
                              EXPECT_EQ(Edit(d, "edtenglishName"), "Longjing");
                              EXPECT_EQ(Edit(d, "edtweight"), "0.25");
                              EXPECT_EQ(Edit(d, "edtvolume"), "480");
                              // A blank price counts as empty, not as a bad number: the upload
                              // passes, the document has no price element, and unitPrice is stored
                              // as null.
                              SetText(support::Child<QLineEdit>(d, "edtPRICE"), " ");
                              SetText(support::Child<QLineEdit>(d, "edtpackCode"), " PK-1 ");
                              Press(d, "btnSubmit");
                          }),
              forms::mrOk);
    const fake::HtRequest request = service.Last();
    // The fake service is built with the same key that SetService writes into the settings, so the
    // signature can be verified on its side.
    EXPECT_TRUE(request.signOk);
    EXPECT_EQ(request.Field("serviceType"), "SyncProductInfo");
    EXPECT_EQ(request.Field("msgType"), "sync");
    EXPECT_EQ(request.Field("msgId"), "173");
    support::TDocument doc(request.bizData);
    EXPECT_STREQ(doc.Root().name(), "SyncProductInfo");
    EXPECT_EQ(doc.Value("customerCode"), "85000310");
    // Comparing the whole list pins the order of the elements as well as their presence.
    EXPECT_EQ(
        support::TDocument::ChildNames(doc.Root().child("products").child("product")),
        (std::vector<std::string>{"skuCode", "actionType", "name", "englishName", "category", "barCode",
                                  "volume", "length", "width", "height", "weight", "unit", "packCode"}));
    EXPECT_EQ(doc.Value("products/product/skuCode"), "690173");
    EXPECT_EQ(doc.Value("products/product/barCode"), "690173");
    EXPECT_EQ(doc.Value("products/product/actionType"), "ADD-OW");

    // In SQL a null operand turns the entire concatenation null, so this match also proves that
    // serialNo was stored as empty text. The price is read through typeof for the same reason.
    // PK-1 shows that the pack code was trimmed.
    EXPECT_EQ(
        Row("customerCode || '/' || name || '/' || englishName || '/' || category || '/' || barCode || '/' ||"
            " volume || '/' || length || '/' || width || '/' || height || '/' || weight || '/' || unit || '/'"
            " || packCode || '/' || GoodsID || '/' || SpecID || '/' || serialNo || '/' || typeof(unitPrice)",
            "690173"),
        "85000310/西湖龙井/Longjing/绿茶/690173/480.0/10.0/8.0/6.0/0.25/盒/PK-1/17/3//null");
    // The new row is appended, filter or not, and names the goods by the code a refresh shows.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"690180", "690173"}));
    // The total still comes from the search, which found one row; appending the new row to the
    // list does not recount it.
    EXPECT_EQ(Status(), "总记录：1条");
}

TEST_F(HtCreateGoods, AGoodsNameWithANulIsRefusedUnsent) {
    // char(0) puts a NUL in the middle of the name, a character XML 1.0 cannot carry even as a
    // reference.
    h.Exec("update V_WMS_HTGoodsBarCode set GoodsName='西湖' || char(0) || '龙井' where BarCode='690173'");
    OpenGoods();
    h.App().boxes.clear();
    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              Scan(d, "690173");
                              Press(d, "btnSubmit");
                          }),
              forms::mrNone);
    // The box names the field by its path below the document's root, so the refusal concerns the
    // built document and not an edit of the dialog.
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{httest::Box("字段[products/product/name]含有控制字符,不能发送。")});
    EXPECT_EQ(service.Count(), 0u);
    EXPECT_EQ(h.Count("select * from G_Wms_HT_GoodsInfo"), 0);
}

TEST_F(HtCreateGoods, AChangeUploadsUnderTheStoredCodeAndRewritesTheRow) {
    // The stored code is the barcode 690173, unlike the 173 a new look-up of the same goods would
    // show, so the msgId checked below tells which of the two a change uses.
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, englishName, barCode, volume, length,"
        " width, height, unitPrice, GoodsID, SpecID) values"
        " ('85000310', '690173', '龙井', 'LJ', '690173', 480, 10, 8, 6, 99.5, 17, 3)");
    OpenGoods();
    Click("btnModGoods");
    // Without a selected row the button only shows this box, whose title is empty; that is why
    // httest::Box does not fit here.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"[] 请选择一条记录!"});
    Select("lvGoods", 0);
    EXPECT_EQ(GoodsDialog("btnModGoods",
                          [](forms::TForm& d) {
                              EXPECT_EQ(d.Caption(), "百世仓商品修改");
                              EXPECT_EQ(
                                  forms::FromQString(support::Child<QPushButton>(d, "btnSubmit")->text()),
                                  "修改");
                              // With the barcode locked, a change cannot move the row to other
                              // goods.
                              EXPECT_FALSE(support::Child<QLineEdit>(d, "edtBarcode")->isEnabled());
                              EXPECT_EQ(Edit(d, "edtskuCode"), "690173");
                              EXPECT_EQ(Edit(d, "edtPRICE"), "99.5");
                              SetText(support::Child<QLineEdit>(d, "edtGoodsname"), " 明前龙井 ");
                              Press(d, "btnSubmit");
                          }),
              forms::mrOk);
    EXPECT_EQ(service.Last().Field("msgId"), "690173");
    // Still one row: the change updates the stored row instead of adding a second one.
    EXPECT_EQ(h.Count("select * from G_Wms_HT_GoodsInfo"), 1);
    // The price nobody touched survives the rewrite, and the trailing 173 is GoodsID 17 joined to
    // SpecID 3.
    EXPECT_EQ(Row("name || '/' || unitPrice || '/' || GoodsID || SpecID", "690173"), "明前龙井/99.5/173");
    // The list entry is rewritten in place, without a new search: code, trimmed name, English
    // name, barcode.
    EXPECT_EQ(support::TreeRows(List("lvGoods"))[0],
              (std::vector<std::string>{"690173", "明前龙井", "LJ", "690173"}));

    // "修改" on a stored row without a code still changes that row.
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode) values"
        " ('85000310', '', '白茶', '690180')");
    // The row was inserted behind the window's back; leaving the page and returning reloads the
    // list, so that index 1 exists to be selected.
    ChoosePage(0);
    ChoosePage(2);
    Select("lvGoods", 1);
    GoodsDialog("btnModGoods", [](forms::TForm& d) {
        EXPECT_EQ(d.Caption(), "百世仓商品修改");
        EXPECT_EQ(Edit(d, "edtBarcode"), "690180");
        Press(d, "btnClose");
    });
}

TEST_F(HtCreateGoods, TheDialogRefusesBeforeAnyRequest) {
    // One row serves both duplicate cases. Barcode 690180 is found by its barcode; 690181 is not
    // stored, but the view maps it to the same goods 18, variant 0, and that pair is found.
    h.Exec(
        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode, GoodsID, SpecID) values"
        " ('85000310', '690180', '白茶', '690180', 18, 0)");
    OpenGoods();
    const struct {
        const char* barcode;
        const char* edit;  // emptied, or given "abc" when number is set
        bool number;
        const char* message;
        const char* focus;
    } cases[] = {
        {"690173", "edtGoodsname", false, "商品名称不能为空！", "edtGoodsname"},
        {"690173", "edtSKUWIDTH", false, "宽度不能为空！", "edtSKUWIDTH"},
        {"690173", "edtvolume", false, "体积不能为空！", "edtvolume"},
        {"690173", "edtPRICE", true, "商品价格必须是数字！", "edtPRICE"},
        {"690173", "edtweight", true, "商品重量必须是数字！", "edtweight"},
        {"690173", "edtSKUHIGH", true, "高度必须是数字！", "edtSKUHIGH"},
        {"690180", nullptr, false, "已存在该条码的商品,不能重复添加！", "edtBarcode"},
        // Another barcode of goods already registered.
        {"690181", nullptr, false, "已存在该商品的记录,不能重复添加！", "edtBarcode"},
    };
    // A fresh dialog is opened for each case, so an edit spoiled in one does not reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        h.App().boxes.clear();
        EXPECT_EQ(GoodsDialog("btnAddGoods",
                              [&](forms::TForm& d) {
                                  Scan(d, c.barcode);
                                  // Cases without an edit submit the looked-up goods unchanged, to
                                  // get as far as the duplicate checks. A flagged edit receives
                                  // 1,5, where the comma is no decimal point, and the others a
                                  // single space, which must count as empty.
                                  if (c.edit)
                                      SetText(support::Child<QLineEdit>(d, c.edit), c.number ? "1,5" : " ");
                                  Press(d, "btnSubmit");
                                  // Read while the dialog is still up. A dialog without a focused
                                  // widget compares as an empty name and fails the case instead of
                                  // crashing it.
                                  QWidget* focus = d.focusWidget();
                                  EXPECT_EQ(focus ? focus->objectName().toStdString() : "", c.focus);
                              }),
                  forms::mrNone);
        // Exactly one box: the first failed check ends the submit.
        EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box(c.message)});
    }
    h.App().boxes.clear();
    // Submitting an untouched dialog stops at the missing barcode.
    EXPECT_EQ(GoodsDialog("btnAddGoods", [](forms::TForm& d) { Press(d, "btnSubmit"); }), forms::mrNone);
    EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box("商品条码不能为空！")});
    EXPECT_EQ(service.Count(), 0u);
    // The one row is the seeded one; no refused case added another.
    EXPECT_EQ(h.Count("select * from G_Wms_HT_GoodsInfo"), 1);
}

// The sizes, weight and price take plain decimal numbers without a sign, as in the other goods dialogs.
TEST_F(HtCreateGoods, ANumberFieldTakesOnlyADecimalNumber) {
    OpenGoods();
    const std::string refusal = httest::Box("商品价格必须是数字！");
    // Hexadecimal, nan, inf, an exponent and a sign are forms that strtod accepts, so a check
    // resting on it alone would let them through. The last value consists of plain digits and is
    // still refused, so size matters as well as notation. A leading space does no harm.
    const struct {
        std::string value;
        bool taken;
    } cases[] = {
        {"12", true},   {"12.5", true},   {" 12", true},  {"0x1A", false},
        {"nan", false}, {"inf", false},   {"1e3", false}, {"+1", false},
        {"-1", false},  {"1.2.3", false}, {".", false},   {"1000000000000000000000000000000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        h.App().boxes.clear();
        GoodsDialog("btnAddGoods", [&](forms::TForm& d) {
            Scan(d, "690173");
            SetText(support::Child<QLineEdit>(d, "edtPRICE"), c.value);
            Press(d, "btnSubmit");
        });
        const std::vector<std::string> boxes = Boxes();
        // Only the presence of the price refusal is compared, so other boxes do not disturb the
        // case.
        EXPECT_EQ(std::find(boxes.begin(), boxes.end(), refusal) == boxes.end(), c.taken);
        // A taken value has stored 690173; left there, the next round would meet a duplicate.
        h.Exec("delete from G_Wms_HT_GoodsInfo");
    }
}

// The weight, sizes and volume the dialog fills from the goods view, or loads from the stored row, are the
// numbers they are in plain decimal notation: the upload sends what the dialog shows, or its number check
// refuses what it shows.
TEST_F(HtCreateGoods, TheNumbersItFillsAreShownPlainAndCheckedAsShown) {
    OpenGoods();
    // Kept in the order of the edits listed below (weight, length, width, height, volume), so that
    // a sent value lines up with the edit it came from.
    const char* const elements[] = {"weight", "length", "width", "height", "volume"};
    support::ExpectFilledNumbersShownAndChecked(
        h, {.store =
                [this](const std::string& v, bool modify) {
                    // Without this an add would run into the row left by an earlier change.
                    h.Exec("delete from G_Wms_HT_GoodsInfo");
                    // The value is pasted as SQL text, so v must be a valid literal. All five
                    // columns get the same one, while the refusal passed below is the weight's.
                    h.Exec("update V_WMS_HTGoodsBarCode set Weight=" + v + ", GoodsLen=" + v +
                           ", GoodsWidth=" + v + ", GoodsHeight=" + v + ", Volume=" + v +
                           " where BarCode='690173'");
                    // A change loads its numbers from the stored row and not from the view, so the
                    // value has to be there too.
                    if (modify)
                        h.Exec(
                            "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode, GoodsID, "
                            "SpecID, weight, length, width, height, volume) values('85000310', '690173', "
                            "'西湖龙井', '690173', 17, 3, " +
                            v + ", " + v + ", " + v + ", " + v + ", " + v + ")");
                    // Reloads the list from the table just rewritten; the selection after it needs
                    // the new row at index 0.
                    ChoosePage(0);
                    ChoosePage(2);
                    if (modify) Select("lvGoods", 0);
                },
            .opener = [this](bool modify) -> QPushButton& {
                return *Find<QPushButton>(modify ? "btnModGoods" : "btnAddGoods");
            },
            .scan = [](forms::TForm& d) { Scan(d, "690173"); },
            .edits = {"edtweight", "edtSKULENGTH", "edtSKUWIDTH", "edtSKUHIGH", "edtvolume"},
            .refusal = httest::Box("商品重量必须是数字！"),
            .requests = [this] { return service.Count(); },
            .sent =
                [this, &elements] {
                    const support::TDocument doc(service.Last().bizData);
                    std::vector<std::string> values;
                    // An element left out of the document becomes an empty string, which keeps the
                    // result at five entries in their places.
                    for (const char* element : elements)
                        values.push_back(doc.Value(std::string("products/product/") + element).value_or(""));
                    return values;
                }});
}

TEST_F(HtCreateGoods, ABarcodeChangedAfterItsLookUpIsLookedUpAgainBeforeTheUpload) {
    OpenGoods();
    // Enter fills the dialog; typing another barcode and pressing "上传" must not send the first goods'
    // fields under the second barcode.
    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              Scan(d, "690173");
                              SetText(support::Child<QLineEdit>(d, "edtBarcode"), "69'01");
                              Press(d, "btnSubmit");
                          }),
              forms::mrOk);
    // 191 is goods 19, variant 1, the owner of the second barcode; the first goods would have
    // given 173. The quote in 69'01 also has to survive the look-up and the insert.
    EXPECT_EQ(service.Last().Field("msgId"), "191");
    // Goods with only the required fields: no element for an empty one.
    support::TDocument doc(service.Last().bizData);
    EXPECT_EQ(support::TDocument::ChildNames(doc.Root().child("products").child("product")),
              (std::vector<std::string>{"skuCode", "actionType", "name", "barCode", "volume", "length",
                                        "width", "height"}));
    // Row pastes the code into a quoted SQL literal, hence the doubled quote; the stored code
    // holds one.
    EXPECT_EQ(Row("name || '/' || GoodsID || SpecID || '/' || volume", "69''01"), "红茶/191/8.0");

    h.App().boxes.clear();
    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              // The same order of steps with a barcode that no goods has: the
                              // fields of 690180 are still filled, yet nothing may go out under
                              // 000.
                              Scan(d, "690180");
                              SetText(support::Child<QLineEdit>(d, "edtBarcode"), "000");
                              Press(d, "btnSubmit");
                          }),
              forms::mrNone);
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{httest::Box("Zembrin中找不到这个商品条码, 请输入正确的条码！")});
    // The one request is the accepted upload from the first half.
    EXPECT_EQ(service.Count(), 1u);
}

// A barcode typed without Enter, then "上传" pressed with the mouse: the barcode's box once, then the checks
// in order with their focus; the next click looks the same barcode up no more.
TEST_F(HtCreateGoods, AClickShowsTheBarcodesBoxOnceThenTheChecksInOrder) {
    OpenGoods();
    const std::string miss = httest::Box("Zembrin中找不到这个商品条码, 请输入正确的条码！");
    const std::string noCode = httest::Box("商品编码不能为空！");
    using Names = std::vector<std::string>;
    // With nothing scanned the first click reports the unknown barcode and goes on to the empty
    // code, and the second repeats only the latter. After a scan of 690173 the fields belong to
    // other goods, so the miss blocks both clicks and the focus stays on the barcode.
    const struct {
        const char* scanned;
        Names first, second;
        const char* focus;
    } cases[] = {
        {"", {miss, noCode}, {noCode}, "edtskuCode"},
        {"690173", {miss}, {miss}, "edtBarcode"},  // the fields hold other goods
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scanned);
        std::vector<support::TClickSeen> seen;
        GoodsDialog("btnAddGoods", [&](forms::TForm& d) {
            if (*c.scanned) Scan(d, c.scanned);
            seen = support::TypedBarcodeThenTwoClicks(h, d, *support::Child<QPushButton>(d, "btnSubmit"),
                                                      [this] { return Boxes(); });
        });
        // Asserted, since both entries are indexed below; had the dialog not opened, the list
        // would be empty.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].boxes, c.first);
        EXPECT_EQ(seen[1].boxes, c.second);
        EXPECT_EQ(seen[0].focus, c.focus);
        EXPECT_EQ(seen[1].focus, c.focus);
    }
    EXPECT_EQ(service.Count(), 0u);
}

TEST_F(HtCreateGoods, EveryFieldTheUploadRequiresCarriesTheStar) {
    OpenGoods();
    // Stored already: with every required field filled the upload stops at the duplicate, sending nothing.
    h.Exec("insert into G_Wms_HT_GoodsInfo(skuCode, barCode) values('999', '690173')");
    std::vector<std::string> unstarred;
    // The helper learns of a refusal from the number of boxes and the text of the latest. The
    // second callback calls back(), so it may run only once a box exists.
    GoodsDialog("btnAddGoods", [&](forms::TForm& d) {
        Scan(d, "690173");
        unstarred = support::RequiredWithoutStar(
            d, [this] { return h.App().boxes.size(); }, [this] { return h.App().boxes.back().text; });
    });
    EXPECT_EQ(unstarred, std::vector<std::string>{});
    EXPECT_EQ(service.Count(), 0u);
}

TEST_F(HtCreateGoods, ARefusedOrFailedUploadKeepsTheDialogOpenAndStoresNothing) {
    OpenGoods();
    struct Case {
        std::string reply;
        std::string box;
    };
    // A plain failure shows just the error code, while the encoded business failure shows code and
    // message. In the third reply a FAILURE flag following a SUCCESS one still makes the upload
    // fail.
    std::vector<Case> cases = {
        {fake::HtReply(fake::HtAnswer::Failure, "E01", "条码重复"), "商品信息同步接口失败, 错误信息: E01"},
        {fake::HtReply(fake::HtAnswer::BizFailureEncoded, "E02", "条码重复"),
         "商品信息同步接口失败, 错误码: E02错误信息: 条码重复"},
        {"<response><flag>SUCCESS</flag><flag>FAILURE</flag><errorCode>E03</errorCode></response>",
         "商品信息同步接口失败, 错误信息: E03"},
    };
    // Under whatever root.
    for (const support::TReplyBody& form :
         support::UnderOtherRoots("<flag>FAILURE</flag><errorCode>E04</errorCode>"))
        cases.push_back({form.body, "商品信息同步接口失败, 错误信息: E04"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        h.App().boxes.clear();
        // The reply is queued before the dialog submits, to be the answer to that one request.
        service.PushBody(c.reply);
        EXPECT_EQ(GoodsDialog("btnAddGoods",
                              [](forms::TForm& d) {
                                  Scan(d, "690173");
                                  Press(d, "btnSubmit");
                              }),
                  forms::mrNone);
        EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box(c.box)});
    }
    // An HTML page is no reply of the service, however it is worded: no box.
    for (const support::TReplyBody& page : support::HtmlPages("<flag>SUCCESS</flag>")) {
        // These pages contain a SUCCESS flag, so a search of the raw text for it would wrongly
        // store the goods.
        SCOPED_TRACE(page.name);
        h.App().boxes.clear();
        service.PushBody(page.body);
        EXPECT_EQ(GoodsDialog("btnAddGoods",
                              [](forms::TForm& d) {
                                  Scan(d, "690173");
                                  Press(d, "btnSubmit");
                              }),
                  forms::mrNone);
        EXPECT_TRUE(Boxes().empty());
    }
    // A redirect is no answer, whatever its body says.
    h.App().boxes.clear();
    // The body alone would be an acceptance, so the status has to be judged first. Unlike an HTML
    // page, this failure does show a box.
    service.Push(support::Redirect(fake::HtReply(fake::HtAnswer::Success)));
    EXPECT_EQ(GoodsDialog("btnAddGoods",
                          [](forms::TForm& d) {
                              Scan(d, "690173");
                              Press(d, "btnSubmit");
                          }),
              forms::mrNone);
    EXPECT_EQ(Boxes(), std::vector<std::string>{httest::Box("获取接口发生异常！")});
    // Checked once for all the replies above. It is also what lets every round scan 690173 again
    // without meeting the duplicate check.
    EXPECT_EQ(h.Count("select * from G_Wms_HT_GoodsInfo"), 0);
    EXPECT_TRUE(Captions().empty());
}

}  // namespace
