#pragma once
// The HT goods upload dialog: one goods record looked up by the client's barcode, completed and uploaded with
// SyncProductInfo, as a new record or a change of an uploaded one. It writes nothing itself: the goods page
// stores what it closes with.

#include <QLineEdit>
#include <string>

#include "core/goodsdialog.h"
#include "ht/servicelink.h"

namespace ht {

// One record of G_Wms_HT_GoodsInfo, a member for each column, as the goods dialog closed with it.
struct TGoodsRecord {
    std::string customerCode, skuCode, name, englishName, category, barCode, serialNo, Property, volume,
        length, width, height, weight, unit, packageSpec, unitPrice, lotCode, packCode, GoodsID, SpecID;
};

class TForm_CreateGoods final : public core::TGoodsDialog {
    Q_OBJECT
public:
    explicit TForm_CreateGoods(QWidget* owner = nullptr);

    void FormShow() override;
    void btnSubmitClick();
    // The record the edits hold (trimmed texts), under the link's customer code. A new record's skuCode is
    // the barcode: the service knows the goods by it, and so do the bills that name them; a changed record
    // keeps the code it is stored under (the barcode, for every record the goods page wrote).
    TGoodsRecord GoodsRecord() const;
    std::string BuildProductInfoXml();
    // True when the service took the goods record.
    bool SendProductInfo();

    // The goods code: the stored skuCode of the record being changed, or the code a look-up found; the
    // request's message id.
    std::string EditSku;
    TServiceLink* Link = nullptr;  // the plug-in object's link; never freed here
    bool IsDebug = false;
    std::string GoodsID = "0";
    std::string SpecID = "0";

    QLineEdit* edtskuCode = nullptr;
    QLineEdit* edtGoodsname = nullptr;
    QLineEdit* edtenglishName = nullptr;
    QLineEdit* edtserialNo = nullptr;
    QLineEdit* edtFreightClass = nullptr;
    QLineEdit* edtUnit = nullptr;
    QLineEdit* edtProperty = nullptr;
    QLineEdit* edtpackageSpec = nullptr;
    QLineEdit* edtpackCode = nullptr;
    QLineEdit* edtweight = nullptr;
    QLineEdit* edtlotCode = nullptr;
    QLineEdit* edtPRICE = nullptr;
    QLineEdit* edtSKULENGTH = nullptr;
    QLineEdit* edtSKUWIDTH = nullptr;
    QLineEdit* edtSKUHIGH = nullptr;
    QLineEdit* edtvolume = nullptr;

protected:
    bool LoadGoodsByBarcode() override;

private:
    // The required fields, the numbers, the barcode in the goods view and, when adding, the goods not yet
    // registered; each refusal is shown with the focus on its field.
    bool ValidateGoods();
};

}  // namespace ht
