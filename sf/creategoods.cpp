/*
 * Runs the dialog for one goods record of the SF warehouse, either new or reopened for
 * modification. FormShow fills the edits from the stored record when IsModify is set, so IsModify
 * and EditSku must be set before it runs; for a new record LoadGoodsByBarcode fills them from the
 * goods view. Upload and save both pass ValidateGoods first, and upload then sends the XML that
 * BuildSkuXml makes from GoodsRecord. The outcome is left in SyncResult, and the class itself only
 * reads G_Wms_SF_Bas_SKU.
 */
#include "sf/creategoods.h"

#include <cstdint>

#include "core/prompt.h"
#include "core/query.h"
#include "core/settingswindow.h"
#include "platform/text/text.h"
#include "sf/protocol.h"
#include "sf/servicelink.h"

namespace sf {
namespace {

// Used both to look a barcode up and to check it in ValidateGoods, so the two steps judge it
// against the same goods.
constexpr const char* kGoodsView = "V_WMS_SFGoodsBarCode";

// A count of days: no sign, and what a whole column holds.
bool IsWholeNumber(const std::string& text) { return text::ReadWhole(text, 0, INT32_MAX).has_value(); }

}  // namespace

// Builds the edits in the order they are placed, and then the buttons. The initial texts given
// here stand until FormShow or a barcode lookup overwrites them.
TForm_CreateGoods::TForm_CreateGoods(QWidget* owner) : core::TGoodsDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font("Tahoma");
    // A size in pixels does not follow the screen's DPI as a point size would, so the text keeps
    // its proportion to the fixed window size below.
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(568, 350);
    SetCaption("顺丰仓上传商品");

    core::TFieldGrid grid(this);
    // With maxLength 0 the edit keeps Qt's own limit. The number fields use that, since
    // ValidateGoods checks their content instead.
    auto add = [&](const char* name, const char* label, int maxLength = 0, const char* initial = "") {
        QLineEdit* edit = grid.AddEdit(name, label, initial);
        if (maxLength > 0) edit->setMaxLength(maxLength);
        return edit;
    };
    // The sizes are those of the goods table's columns.
    grid.Place(edtBarcode, "edtBarcode", "*Zembrin条码：");
    edtBarcode->setMaxLength(100);
    grid.PlaceNote(forms::NewLabel(this, "Zembrin系统唯一标识", nullptr, true));
    edtSkuid = add("edtSkuid", "*商品编码：", 50);
    // Greyed because the code is derived: a lookup writes GoodsID followed by SpecID here, and a
    // modification loads the stored SKU.
    core::Grey(edtSkuid);
    edtALTERNATE_SKU4 = add("edtALTERNATE_SKU4", "商品条码：", 100);
    grid.SkipPlace();
    grid.PlaceNote(forms::NewLabel(this, "注:此条码为商品上的13位国际标准条码", nullptr, true));
    edtDescr_C = add("edtDescr_C", "*商品名称：", 200);
    edtDescr_E = add("edtDescr_E", "商品简称：", 200);
    edtCustomerID = add("edtCustomerID", "*货主ID：", 30);
    edtFreightClass = add("edtFreightClass", "分类名称：", 20);
    edtSKU_GROUP4 = add("edtSKU_GROUP4", "商品单位：", 100);
    edtSKU_GROUP1 = add("edtSKU_GROUP1", "商品品牌：", 100);
    edtALTERNATE_SKU2 = add("edtALTERNATE_SKU2", "商品规格：", 100);
    edtSKU_GROUP2 = add("edtSKU_GROUP2", "商品颜色：", 100);
    edtSKU_GROUP3 = add("edtSKU_GROUP3", "商品尺码：", 100);
    edtGROSSWEIGHT = add("edtGROSSWEIGHT", "商品毛重：", 0, "3");
    // The goods lookup has no column for the net weight, so this "2" stays for a new record unless
    // the user changes it. The same holds for the "30" days of shelf life below, while the "3" of
    // the gross weight is overwritten.
    edtNETWEIGHT = add("edtNETWEIGHT", "商品净重：", 0, "2");
    edtPRICE = add("edtPRICE", "商品价格：");
    edtSKULENGTH = add("edtSKULENGTH", "*长度：", 0, "1");
    edtSKUWIDTH = add("edtSKUWIDTH", "*宽度：", 0, "1");
    edtSKUHIGH = add("edtSKUHIGH", "*高度：", 0, "1");
    edtCUBE = add("edtCUBE", "*体积：", 0, "1");
    edtShelfLife = add("edtShelfLife", "*保质期天数：", 0, "30");
    edtbGift = add("edtbGift", "是否赠品：");
    core::Grey(edtbGift);

    // Has to come before the button row and the tab order, which use btnSubmit and btnClose.
    MakeSubmitAndClose();
    btnSave = core::NewButton(this, "btnSave", "保存");
    grid.AddButtonRow({btnSave, btnSubmit, btnClose});
    // Tab goes upload, save, cancel, whatever their places on screen.
    QWidget::setTabOrder(btnSubmit, btnSave);
    QWidget::setTabOrder(btnSave, btnClose);
    // The handlers close the dialog themselves through SetModalResult, so a failed check can leave
    // it open with the input intact.
    forms::OnClick(btnSubmit, this, forms::mrNone, [this] { btnSubmitClick(); });
    forms::OnClick(btnSave, this, forms::mrNone, [this] { btnSaveClick(); });
}

// A new record gets just the customer ID from the settings; a modification loads the whole stored
// row.
void TForm_CreateGoods::FormShow() {
    if (!IsModify) {
        forms::SetEditText(edtCustomerID, Link->Settings().WMSSFCUSTID);
        return;
    }
    SetCaption("顺丰仓商品修改");
    // SKU and barcode identify the stored record, so they are locked in a modification.
    // ValidateGoods relies on this when it skips the duplicate checks.
    core::Grey(edtSkuid);
    core::Grey(edtBarcode);
    core::TQuery query("select * from G_Wms_SF_Bas_SKU where SKU=" + core::QuotedStr(EditSku));
    const TDataSet& ds = query.DataSet();
    // With no stored row the edits keep the constructor's initial texts, although the caption and
    // the greyed edits already show a modification.
    if (ds.IsEmpty()) return;
    auto field = [&](const char* name) { return core::GoodsFieldText(ds, name); };
    GoodsID = field("GoodsID");
    SpecID = field("SpecID");
    forms::SetEditText(edtBarcode, field("Alternate_SKU1"));
    // Passes the text as the edit now holds it, not the raw column value, so it must follow the
    // line that fills the edit.
    LoadedBarcode(forms::EditText(edtBarcode));
    const std::pair<QLineEdit*, const char*> fields[] = {
        {edtSkuid, "SKU"},
        {edtDescr_C, "Descr_C"},
        {edtDescr_E, "Descr_E"},
        {edtCustomerID, "CustomerID"},
        {edtFreightClass, "FreightClass"},
        {edtSKU_GROUP4, "SKU_Group4"},
        {edtSKU_GROUP1, "SKU_Group1"},
        {edtALTERNATE_SKU2, "Alternate_SKU2"},
        {edtSKU_GROUP2, "SKU_Group2"},
        {edtSKU_GROUP3, "SKU_Group3"},
        {edtGROSSWEIGHT, "GrossWeight"},
        {edtNETWEIGHT, "NetWeight"},
        {edtPRICE, "price"},
        {edtSKULENGTH, "SKULength"},
        {edtSKUWIDTH, "SKUWidth"},
        {edtSKUHIGH, "SKUHigh"},
        {edtCUBE, "Cube"},
        {edtShelfLife, "ShelfLife"},
        {edtALTERNATE_SKU4, "Alternate_SKU4"},
    };
    for (const auto& [edit, column] : fields) forms::SetEditText(edit, field(column));
    // Anything but "1", an empty column included, shows as "否"; GoodsRecord turns the word back
    // into "1" or "0".
    forms::SetEditText(edtbGift, field("bGift") == "1" ? "是" : "否");
}

// Fills the form from the row found in the goods view. Customer ID, net weight, shelf life,
// colour, size and the international barcode are not among the columns copied, so those edits keep
// what they held, even when a second barcode is looked up.
bool TForm_CreateGoods::LoadGoodsByBarcode() {
    return core::LookupGoods(kGoodsView, forms::EditText(edtBarcode), [this](const TDataSet& ds) {
        auto field = [&](const char* name) { return core::GoodsFieldText(ds, name); };
        GoodsID = field("GoodsID");
        SpecID = field("SpecID");
        // The two IDs are joined without a separator: GoodsID "1001" and SpecID "7" give the SKU
        // "10017".
        forms::SetEditText(edtSkuid, GoodsID + SpecID);
        const std::pair<QLineEdit*, const char*> fields[] = {
            {edtDescr_C, "GoodsName"},   {edtDescr_E, "GoodsName2"},  {edtFreightClass, "ClassName"},
            {edtSKU_GROUP4, "Unit"},     {edtSKU_GROUP1, "Brand"},    {edtALTERNATE_SKU2, "SpecName"},
            {edtGROSSWEIGHT, "Weight"},  {edtPRICE, "Price_Detail"},  {edtSKULENGTH, "GoodsLen"},
            {edtSKUWIDTH, "GoodsWidth"}, {edtSKUHIGH, "GoodsHeight"}, {edtCUBE, "Volume"},
        };
        for (const auto& [edit, column] : fields) forms::SetEditText(edit, field(column));
        forms::SetEditText(edtbGift, field("bGift") == "1" ? "是" : "否");
    });
}

// Runs the checks that need only the edits first, and queries the database after they pass. The
// first failure ends the method with false.
bool TForm_CreateGoods::ValidateGoods() {
    // Returns false so that a check can report, move the focus and leave the method in one return
    // statement.
    auto refuse = [](QLineEdit* edit, const char* message) {
        core::ShowPrompt(message);
        forms::FocusIfCan(edit);
        return false;
    };
    // Gross weight, net weight and price are left out here: they are optional and appear only
    // among the number checks.
    if (!core::CheckRequired({{edtBarcode, "Zembrin条码不能为空！"},
                              {edtSkuid, "商品编码不能为空！"},
                              {edtDescr_C, "商品名称不能为空！"},
                              {edtCustomerID, "货主ID不能为空！"},
                              {edtSKULENGTH, "长度不能为空！"},
                              {edtSKUWIDTH, "宽度不能为空！"},
                              {edtSKUHIGH, "高度不能为空！"},
                              {edtCUBE, "体积不能为空！"},
                              {edtShelfLife, "保质期天数不能为空！"}}))
        return false;
    // The numbers go into numeric columns: a text that is none is refused here, not by the database after
    // the service has taken it.
    if (!core::CheckNumbers({{edtGROSSWEIGHT, "商品毛重必须是数字！"},
                             {edtNETWEIGHT, "商品净重必须是数字！"},
                             {edtPRICE, "商品价格必须是数字！"},
                             {edtSKULENGTH, "长度必须是数字！"},
                             {edtSKUWIDTH, "宽度必须是数字！"},
                             {edtSKUHIGH, "高度必须是数字！"},
                             {edtCUBE, "体积必须是数字！"}}))
        return false;
    // Required above, so never empty here.
    if (!core::CheckNumbers({{edtShelfLife, "保质期天数必须是整数！"}}, IsWholeNumber)) return false;

    // Trimmed just as GoodsRecord trims it, so the duplicate query compares the value that the
    // record will carry.
    const std::string barcode = forms::TrimmedText(edtBarcode);
    if (!BarcodeInGoods(kGoodsView)) return false;
    // Only for a new record: in a modification both queries would find the very record being
    // edited and refuse it.
    if (!IsModify) {
        core::TQuery byBarcode("select * from G_Wms_SF_Bas_SKU where Alternate_SKU1=" +
                               core::QuotedStr(barcode));
        if (!byBarcode.DataSet().IsEmpty()) return refuse(edtBarcode, "已存在该条码的商品,不能重复添加！");
        // One goods record per goods and variant, under any barcode.
        core::TQuery bySku("select * from G_Wms_SF_Bas_SKU where SKU=" +
                           core::QuotedStr(forms::TrimmedText(edtSkuid)));
        // The focus goes to the barcode although the SKU clashed, because the SKU edit is greyed
        // and changes only through another barcode.
        if (!bySku.DataSet().IsEmpty()) return refuse(edtBarcode, "已存在该商品的记录,不能重复添加！");
    }
    return true;
}

// Gathers the trimmed edits into the record that BuildSkuXml also sends. GoodsID and SpecID come
// from the members set by the last load or lookup, not from an edit. The designated initializers
// must keep the order in which TGoodsRecord declares its fields.
TGoodsRecord TForm_CreateGoods::GoodsRecord() const {
    auto t = [](const QLineEdit* edit) { return forms::TrimmedText(edit); };
    return {.SKU = t(edtSkuid),
            .CustomerID = t(edtCustomerID),
            .Descr_C = t(edtDescr_C),
            .Descr_E = t(edtDescr_E),
            .GrossWeight = t(edtGROSSWEIGHT),
            .NetWeight = t(edtNETWEIGHT),
            .Tare = "0",
            .Cube = t(edtCUBE),
            .price = t(edtPRICE),
            .SKULength = t(edtSKULENGTH),
            .SKUWidth = t(edtSKUWIDTH),
            .SKUHigh = t(edtSKUHIGH),
            .Alternate_SKU1 = t(edtBarcode),
            .Alternate_SKU2 = t(edtALTERNATE_SKU2),
            .SKU_Group1 = t(edtSKU_GROUP1),
            .SKU_Group2 = t(edtSKU_GROUP2),
            .SKU_Group3 = t(edtSKU_GROUP3),
            .SKU_Group4 = t(edtSKU_GROUP4),
            .NOTES = "",
            .FreightClass = t(edtFreightClass),
            .ShelfLife = t(edtShelfLife),
            .ACTIVE_FLAG = "Y",
            .GoodsID = GoodsID,
            .SpecID = SpecID,
            .bGift = t(edtbGift) == "是" ? "1" : "0",
            .Alternate_SKU4 = t(edtALTERNATE_SKU4)};
}

// Starts from GoodsRecord, so the request carries the same trimmed values as the record, the gift
// flag excepted. New and modified goods produce the same kind of request, as IsModify is not
// consulted.
std::string TForm_CreateGoods::BuildSkuXml() {
    const TGoodsRecord record = GoodsRecord();
    TRequestDocument doc("putSKUData", "wmsSkuHeaders");
    doc.AddIfSet("CUSTOMERID", record.CustomerID);
    doc.AddIfSet("SKU", record.SKU);
    doc.Add("ACTIVE_FLAG", record.ACTIVE_FLAG);
    doc.AddIfSet("DESCR_C", record.Descr_C);
    doc.AddIfSet("DESCR_E", record.Descr_E);
    doc.AddIfSet("GROSSWEIGHT", record.GrossWeight);
    doc.AddIfSet("NETWEIGHT", record.NetWeight);
    doc.AddIfSet("CUBE", record.Cube);
    doc.AddIfSet("PRICE", record.price);
    doc.AddIfSet("ALTERNATE_SKU1", record.Alternate_SKU1);
    doc.AddIfSet("ALTERNATE_SKU4", record.Alternate_SKU4);
    doc.AddIfSet("ALTERNATE_SKU2", record.Alternate_SKU2);
    doc.AddIfSet("SKU_GROUP1", record.SKU_Group1);
    doc.AddIfSet("SKU_GROUP2", record.SKU_Group2);
    // Element and field names part here: the size (SKU_Group3) travels as SKU_GROUP4, and the unit
    // (SKU_Group4) as ALTERNATE_SKU5.
    doc.AddIfSet("SKU_GROUP4", record.SKU_Group3);
    doc.AddIfSet("ALTERNATE_SKU5", record.SKU_Group4);
    doc.AddIfSet("FREIGHTCLASS", record.FreightClass);
    doc.AddIfSet("SKULENGTH", record.SKULength);
    doc.AddIfSet("SKUWIDTH", record.SKUWidth);
    doc.AddIfSet("SKUHIGH", record.SKUHigh);
    // The service takes the gift flag from the edit as typed, where the stored record trims it first.
    doc.Add("RESERVEDFIELD07", forms::EditText(edtbGift) == "是" ? "1" : "0");
    return doc.Text(IsDebug, "上传商品信息请求xml:");
}

TUploadReply TForm_CreateGoods::SendSku() {
    return Link->Upload(request::UploadGoods, BuildSkuXml(), IsDebug);
}

// A refusal closes the dialog with mrOk just as an acceptance does, so the caller has to read
// SyncResult: 1 for accepted, -1 for refused. After an unread reply SyncResult is untouched and
// the user can submit again.
void TForm_CreateGoods::btnSubmitClick() {
    BarcodeLookedUp();
    if (!ValidateGoods()) return;
    switch (SendSku()) {
        case TUploadReply::Unread:
            return;  // the dialog stays open
        case TUploadReply::Accepted:
            SyncResult = 1;
            break;
        case TUploadReply::Refused:
            SyncResult = -1;
            break;
    }
    SetModalResult(forms::mrOk);
}

// Applies the same checks as an upload but sends nothing; SyncResult 0 tells the caller that the
// service has not been asked.
void TForm_CreateGoods::btnSaveClick() {
    BarcodeLookedUp();
    if (!ValidateGoods()) return;
    SyncResult = 0;
    SetModalResult(forms::mrOk);
}

}  // namespace sf
