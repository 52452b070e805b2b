// The goods dialogs' barcode box: when the look-up runs, and the look-up itself on a goods view.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/goodsdialog.h"
#include "core/hostlink.h"
#include "core/query.h"
#include "host/sqlitedatabase.h"
#include "tests/support/plugin_host.h"

namespace {

class TTestGoodsDialog final : public core::TGoodsDialog {
public:
    TTestGoodsDialog() : core::TGoodsDialog(nullptr) {}
    using core::TGoodsDialog::BarcodeInGoods;
    using core::TGoodsDialog::LoadedBarcode;
    void MakeButtons() { MakeSubmitAndClose(); }

    void FormShow() override { ++shows; }

    std::vector<std::string> lookedUp;  // the barcodes looked up, found or not
    std::string name;                   // filled by a look-up
    int shows = 0;                      // FormShow runs

protected:
    bool LoadGoodsByBarcode() override {
        lookedUp.push_back(forms::TrimmedText(edtBarcode));
        return core::LookupGoods(
            "V_WMS_SFGoodsBarCode", forms::EditText(edtBarcode),
            [this](const data::TDataSet& ds) { name = core::FieldText(ds, "GoodsName"); });
    }
};

class GoodsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        db.CreateSchema();
        db.Execute(
            "insert into V_WMS_SFGoodsBarCode(BarCode, GoodsID, SpecID, GoodsName) values('690001', 1, 2, "
            "'红茶'), "
            "('6900''02', 3, 4, '绿茶')");
        core::BindClient(&app, &db, 0, &session, nullptr);
    }
    void TearDown() override {
        core::HostLink()->Database = nullptr;
        forms::SetApplication(nullptr);
        EXPECT_EQ(db.OpenHandles(), 0);
    }

    void Type(const std::string& barcode) { dialog.edtBarcode->setText(forms::ToQString(barcode)); }
    void Enter() {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(dialog.edtBarcode, &enter);
    }
    void Leave() {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(dialog.edtBarcode, &out);
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& box : app.boxes) out.push_back(box.text);
        return out;
    }

    support::TempDir dir;
    host::TSqliteDatabase db{dir.Path() + "/shop.db"};
    forms::TRecordingApplication app{dir.Path() + "/Zembrin"};
    HostSession session;
    TTestGoodsDialog dialog;
};

using Barcodes = std::vector<std::string>;

TEST_F(GoodsDialog, EnterThenLeavingLooksUpOnceAndAChangedBarcodeAgain) {
    Leave();  // an empty box
    Type(" 690001 ");
    Enter();
    Leave();
    EXPECT_EQ(dialog.lookedUp, Barcodes{"690001"});
    EXPECT_TRUE(dialog.BarcodeEntered);
    EXPECT_EQ(dialog.name, "红茶");

    // Changed after its look-up: leaving the box looks the new one up (and once only, found or not).
    Type("6900'02");
    Leave();
    Leave();
    Type("999");
    Leave();
    Leave();
    EXPECT_EQ(dialog.lookedUp, (Barcodes{"690001", "6900'02", "999"}));
    EXPECT_EQ(dialog.name, "绿茶");  // the unknown barcode left the fields alone
    EXPECT_EQ(Boxes(), Barcodes{"Zembrin中找不到这个商品条码, 请输入正确的条码！"});
    EXPECT_EQ(app.boxes[0].caption, "提示");

    // Enter always looks up, also the same barcode.
    Enter();
    EXPECT_EQ(dialog.lookedUp.size(), 4u);
}

TEST_F(GoodsDialog, BeforeTheChecksABarcodeIsLookedUpOnceAndItsBoxShownOnce) {
    const std::string miss = "Zembrin中找不到这个商品条码, 请输入正确的条码！";
    Type("690001");
    Enter();
    dialog.BarcodeLookedUp();
    EXPECT_EQ(dialog.lookedUp.size(), 1u);
    EXPECT_TRUE(dialog.BarcodeInGoods("V_WMS_SFGoodsBarCode"));

    // Typed over without leaving the box: looked up in the click; unknown, its box comes once in it.
    Type("999");
    dialog.BarcodeLookedUp();
    EXPECT_FALSE(dialog.BarcodeInGoods("V_WMS_SFGoodsBarCode"));
    EXPECT_EQ(Boxes(), Barcodes{miss});
    // The next click looks it up no more, and its check says so.
    dialog.BarcodeLookedUp();
    EXPECT_FALSE(dialog.BarcodeInGoods("V_WMS_SFGoodsBarCode"));
    EXPECT_EQ(Boxes(), (Barcodes{miss, miss}));

    Type("6900'02");
    dialog.BarcodeLookedUp();
    EXPECT_EQ(dialog.name, "绿茶");
    Type("");  // the checks name the empty box
    dialog.BarcodeLookedUp();
    EXPECT_EQ(dialog.lookedUp, (Barcodes{"690001", "999", "6900'02"}));
}

// Left for a button that checks, the box does not look up: that button's click does, so one click shows the
// barcode's box once. Left for "取消" or another control, it looks up as it is left.
TEST_F(GoodsDialog, LeavingForACheckingButtonLeavesTheLookUpToItsClick) {
    auto* other = new QLineEdit(&dialog);
    dialog.MakeButtons();
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &dialog);
    const struct {
        const char* barcode;
        QWidget* next;
        bool looksUp;
    } cases[] = {{"991", dialog.btnSubmit, false}, {"992", dialog.btnClose, true}, {"993", other, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.barcode);
        dialog.lookedUp.clear();
        Type(c.barcode);
        dialog.edtBarcode->setFocus(Qt::OtherFocusReason);
        c.next->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(dialog.lookedUp.size(), c.looksUp ? 1u : 0u);
    }
    dialog.hide();
}

TEST_F(GoodsDialog, TheStoredBarcodeOfAModifiedRecordCountsAsLookedUp) {
    dialog.IsModify = true;
    Type("690001");
    dialog.LoadedBarcode(" 690001 ");
    EXPECT_EQ(dialog.OldBarcode, "690001");
    Leave();
    dialog.BarcodeLookedUp();
    EXPECT_TRUE(dialog.lookedUp.empty());
}

// The form is filled as the program shows it, each time, before any key reaches it.
TEST_F(GoodsDialog, EveryShowFillsTheFormOnce) {
    EXPECT_EQ(dialog.shows, 0);
    dialog.show();
    EXPECT_EQ(dialog.shows, 1);
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.shows, 2);
    dialog.hide();
}

TEST_F(GoodsDialog, LookupRefusesAnEmptyBarcodeAndCancelCloses) {
    Type("  ");
    Enter();
    EXPECT_EQ(Boxes(), Barcodes{"条码不能为空！"});
    dialog.btnCloseClick();
    EXPECT_EQ(dialog.ModalResult(), forms::mrCancel);
}

}  // namespace
