#pragma once
// The SF goods upload dialog: one goods record entered or changed, then uploaded ("上传") or only kept
// ("保存"). It writes nothing itself: the goods page stores what it closes with.

#include <QPushButton>
#include <cstdint>
#include <string>

#include "core/goodsdialog.h"

namespace sf {

class TServiceLink;
enum class TUploadReply;

// One record of G_Wms_SF_Bas_SKU, a member for each column, as the goods dialog closed with it.
struct TGoodsRecord {
    std::string SKU, CustomerID, Descr_C, Descr_E, GrossWeight, NetWeight, Tare, Cube, price, SKULength,
        SKUWidth, SKUHigh, Alternate_SKU1, Alternate_SKU2, SKU_Group1, SKU_Group2, SKU_Group3, SKU_Group4,
        NOTES, FreightClass, ShelfLife, ACTIVE_FLAG, GoodsID, SpecID, bGift, Alternate_SKU4;
};

class TForm_CreateGoods final : public core::TGoodsDialog {
    Q_OBJECT
public:
    explicit TForm_CreateGoods(QWidget* owner = nullptr);

    void FormShow() override;
    void btnSubmitClick();
    void btnSaveClick();

    bool ValidateGoods();
    // The record as the edits hold it (trimmed texts); the dialog shows no tare and no notes ("0" and empty),
    // and the record is active.
    TGoodsRecord GoodsRecord() const;
    // The putSKUData document of GoodsRecord(): an empty field is left out.
    std::string BuildSkuXml();
    // Uploads the goods (putSKUData) and reads the reply.
    TUploadReply SendSku();

    // The plug-in object's link, never freed here: the upload goes through it; a new record's owner is its
    // WMSSFCUSTID.
    TServiceLink* Link = nullptr;
    std::string EditSku;
    bool IsDebug = false;
    std::int32_t SyncResult = 0;  // 1 accepted, -1 refused, 0 kept without upload
    std::string GoodsID = "0";
    std::string SpecID = "0";

    // The fields besides the barcode: the goods' codes and names, its groups, its weights, price and sizes,
    // and its shelf life and gift flag.
    QLineEdit *edtSkuid = nullptr, *edtALTERNATE_SKU4 = nullptr, *edtDescr_C = nullptr, *edtDescr_E = nullptr,
              *edtCustomerID = nullptr;
    QLineEdit *edtFreightClass = nullptr, *edtSKU_GROUP4 = nullptr, *edtSKU_GROUP1 = nullptr,
              *edtALTERNATE_SKU2 = nullptr, *edtSKU_GROUP2 = nullptr, *edtSKU_GROUP3 = nullptr;
    QLineEdit *edtGROSSWEIGHT = nullptr, *edtNETWEIGHT = nullptr, *edtPRICE = nullptr,
              *edtSKULENGTH = nullptr, *edtSKUWIDTH = nullptr, *edtSKUHIGH = nullptr, *edtCUBE = nullptr;
    QLineEdit *edtShelfLife = nullptr, *edtbGift = nullptr;
    QPushButton* btnSave = nullptr;

protected:
    bool LoadGoodsByBarcode() override;
};

}  // namespace sf
