#pragma once
// The TTX goods upload dialog: one goods record entered or changed and uploaded with ItemRequest. It writes
// nothing itself: the goods page stores what it closes with.

#include <QComboBox>
#include <QPushButton>
#include <string>

#include "core/goodsdialog.h"
#include "ttx/servicelink.h"

namespace ttx {

// One record of G_Wms_TTX_GoodsInfo, a member for each column, as the goods dialog closed with it.
struct TGoodsRecord {
    std::string CompanyID, WareHouseID, ItemCode, Brand, ItemName, BarCode, GoodSpec, Color, Length, Width,
        Height, Weight, Unit, Sprice, ControlId, GoodsID, SpecID, bFit;
};

class TForm_CreateGoods final : public core::TGoodsDialog {
    Q_OBJECT
public:
    explicit TForm_CreateGoods(QWidget* owner = nullptr);

    void FormShow() override;
    void LoadWmsWarehouseCodes();
    void btnSubmitClick();
    // The record the edits and boxes hold (trimmed texts): ControlId "Y" for batch control, else "N"; bFit
    // "0".
    TGoodsRecord GoodsRecord() const;
    // The ItemRequest of GoodsRecord(): an empty goods field is left out, an empty unit goes as "EA".
    std::string BuildItemXml();
    // Uploads the goods (ItemRequest); true when the service took them.
    bool PostItemXml();
    // Fills the fields from the goods view by the trimmed barcode; false when nothing was found.
    bool FillGoodsFromBarcode();

    // The record a modify loads; a new record is the link's owner's.
    std::string sBarCode;
    std::string sCompanyID;
    std::string sWareHouseID;
    TServiceLink* Link = nullptr;  // the plug-in object's link; never freed here
    bool bIsDebug = false;
    std::string sGoodsID = "0";
    std::string sSpecID = "0";

    // The fields besides the barcode: the goods' identity, its description, its price and measures, and the
    // two choices.
    QLineEdit *edtItemCode = nullptr, *edtItemName = nullptr, *edtCompanyID = nullptr;
    QLineEdit *edtGoodSpec = nullptr, *edtBrand = nullptr, *edtColor = nullptr, *edtUnit = nullptr;
    QLineEdit *edtSprice = nullptr, *edtweight = nullptr, *edtSKULENGTH = nullptr, *edtSKUWIDTH = nullptr,
              *edtSKUHIGH = nullptr;
    QComboBox *cbbWareHouseID = nullptr, *cbbControlId = nullptr;

protected:
    // The shared dialog's IsModify, BarcodeEntered and OldBarcode are this dialog's bModify, bBarcodeEntered
    // and sLoadedBarCode; its barcode look-up is FillGoodsFromBarcode.
    bool LoadGoodsByBarcode() override { return FillGoodsFromBarcode(); }

private:
    // The required and numeric fields, the barcode in the goods view and, when adding, the goods not yet
    // registered; each refusal is shown with the focus on its field.
    bool ValidateGoods();
};

}  // namespace ttx
