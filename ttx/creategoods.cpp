/*
 * Lets the user add a goods record or modify an existing one, and sends it as an XML item request
 * over the link. FormShow prepares either mode: adding starts almost blank, modifying loads the
 * stored row. On submit the barcode lookup is settled first, then ValidateGoods checks the fields,
 * and only then is the XML built from the widgets and sent. GoodsRecord is the one place where the
 * widgets become values. The goods and spec ids have no widget; they live in members filled from a
 * database row and are used by the duplicate check and the record.
 */
#include "ttx/creategoods.h"

#include <cfloat>
#include <optional>

#include "core/debuglog.h"
#include "core/prompt.h"
#include "core/query.h"
#include "core/settingswindow.h"
#include "platform/text/text.h"

namespace ttx {
namespace {

// Shared by the lookup that fills the fields and the check before upload, so both consult the same
// view.
constexpr const char* kGoodsView = "V_WMS_EMS_TTX_GoodsBarCode";

std::string ComboText(const QComboBox* combo) { return text::Trim(forms::FromQString(combo->currentText())); }

}  // namespace

// Builds the fixed-size dialog. Fields made by AddEdit are created and placed in one step, while
// the combo boxes and the item code are created here and then placed. The order of the calls on
// the grid is the order of the fields.
TForm_CreateGoods::TForm_CreateGoods(QWidget* owner) : core::TGoodsDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(568, 277);
    SetCaption("商品上传添加");

    core::TFieldGrid grid(this);
    // The barcode edit is not created here, unlike the item code below; it must already exist when
    // this constructor body runs.
    grid.Place(edtBarcode, "edtBarcode", "*货品条码：")->setObjectName("lblBarcode");
    grid.PlaceNote(core::NewGreenLabel(this, "Zembrin系统唯一标识"));
    edtItemCode = new QLineEdit(this);
    grid.Place(edtItemCode, "edtItemCode", "*货品编码：")->setObjectName("lblSkuid");
    core::Grey(edtItemCode);
    edtItemName = grid.AddEdit("edtItemName", "*货品名称：");
    cbbWareHouseID = new QComboBox(this);
    cbbWareHouseID->setEditable(true);
    grid.Place(cbbWareHouseID, "cbbWareHouseID", "*仓库编码：");
    edtCompanyID = grid.AddEdit("edtCompanyID", "*货主编码：");
    core::Grey(edtCompanyID);
    edtGoodSpec = grid.AddEdit("edtGoodSpec", "货品规格：");
    edtBrand = grid.AddEdit("edtBrand", "货品品牌：");
    edtColor = grid.AddEdit("edtColor", "货品颜色：");
    edtUnit = grid.AddEdit("edtUnit", "货品单位：");
    edtSprice = grid.AddEdit("edtSprice", "货品价格：");
    edtweight = grid.AddEdit("edtweight", "货品重量(kg)：");
    cbbControlId = new QComboBox(this);
    cbbControlId->setEditable(true);
    cbbControlId->addItem(forms::ToQString("是"));
    cbbControlId->addItem(forms::ToQString("否"));
    // Index 1 is "否", so batch control is off unless the user or a loaded row turns it on.
    // FormShow relies on the same order of the two items.
    cbbControlId->setCurrentIndex(1);
    grid.Place(cbbControlId, "cbbControlId", "是否批次控制：");
    edtSKULENGTH = grid.AddEdit("edtSKULENGTH", "*长度(cm)：", "0");
    edtSKUWIDTH = grid.AddEdit("edtSKUWIDTH", "*宽度(cm)：", "0");
    edtSKUHIGH = grid.AddEdit("edtSKUHIGH", "*高度(cm)：", "0");

    // Must come before the button row and the click handler, which both use the buttons.
    MakeSubmitAndClose();
    grid.AddButtonRow({btnSubmit, btnClose});
    // The click itself carries mrNone, so the dialog closes with mrOk only when btnSubmitClick
    // sets it after a successful send.
    forms::OnClick(btnSubmit, this, forms::mrNone, [this] { btnSubmitClick(); });
}

// Refills the warehouse list from the rows that have a WMS code. Clearing first keeps the codes
// from doubling when the form is shown again.
void TForm_CreateGoods::LoadWmsWarehouseCodes() {
    cbbWareHouseID->clear();
    core::TQuery query("select * from G_Wms_TTX_WareHouseList where WMSWarehouseCode <> ''");
    TDataSet& ds = query.DataSet();
    for (ds.First(); !ds.Eof(); ds.Next())
        cbbWareHouseID->addItem(forms::ToQString(core::FieldText(ds, "WMSWarehouseCode")));
    // A single code is chosen for the user. With several, -1 is needed because Qt selects the
    // first item added to an empty combo box, and the user could then submit a warehouse never
    // picked.
    cbbWareHouseID->setCurrentIndex(cbbWareHouseID->count() == 1 ? 0 : -1);
}

// Runs in both modes. For modifying, IsModify, sBarCode, sCompanyID and sWareHouseID must be set
// before the form is shown, since they select the row to load.
void TForm_CreateGoods::FormShow() {
    LoadWmsWarehouseCodes();
    if (!IsModify) {
        // The owner code comes from the link's settings; the rest is left for the barcode lookup
        // or the user.
        forms::SetEditText(edtCompanyID, Link->Settings().sOwnerCode);
        return;
    }
    SetCaption("商品上传修改");
    btnSubmit->setText(forms::ToQString("修改"));
    core::Grey(edtItemCode);
    core::Grey(edtBarcode);
    core::Grey(edtCompanyID);
    // These fields identify the row, so they are locked while modifying. A disabled combo box
    // still returns its text, so validation and the record read it as usual.
    cbbWareHouseID->setEnabled(false);
    core::TQuery query("select * from G_Wms_TTX_GoodsInfo where BarCode=" + core::QuotedStr(sBarCode) +
                       " and CompanyID=" + core::QuotedStr(sCompanyID) +
                       " and WareHouseID=" + core::QuotedStr(sWareHouseID));
    const TDataSet& ds = query.DataSet();
    if (ds.IsEmpty()) return;
    auto field = [&](const char* name) { return core::GoodsFieldText(ds, name); };
    // From here on the members hold the row's own values, replacing the ones used to find it.
    sGoodsID = field("GoodsID");
    sSpecID = field("SpecID");
    sCompanyID = field("CompanyID");
    sWareHouseID = field("WareHouseID");
    sBarCode = field("BarCode");
    forms::SetEditText(edtCompanyID, sCompanyID);
    // Sets the text instead of picking an item, so a stored code that is no longer in the list is
    // still shown. It also replaces whatever LoadWmsWarehouseCodes selected.
    cbbWareHouseID->setEditText(forms::ToQString(sWareHouseID));
    forms::SetEditText(edtBarcode, sBarCode);
    // Passes the barcode as the edit now holds it, so it has to follow the line that fills the
    // edit.
    LoadedBarcode(forms::TrimmedText(edtBarcode));
    const std::pair<QLineEdit*, const char*> fields[] = {
        {edtItemCode, "ItemCode"}, {edtItemName, "ItemName"}, {edtGoodSpec, "GoodSpec"},
        {edtBrand, "Brand"},       {edtColor, "Color"},       {edtUnit, "Unit"},
        {edtSprice, "Sprice"},     {edtweight, "Weight"},     {edtSKULENGTH, "Length"},
        {edtSKUWIDTH, "Width"},    {edtSKUHIGH, "Height"},
    };
    for (const auto& [edit, column] : fields) forms::SetEditText(edit, field(column));
    // Anything but "Y", an empty value included, shows as "否"; GoodsRecord turns the choice back
    // into "Y" or "N".
    cbbControlId->setCurrentIndex(field("ControlId") == "Y" ? 0 : 1);
}

// Fills the dialog from the goods view by the trimmed barcode and returns the lookup's result.
// Unit and weight are handled apart from the plain copies, because they need a default and a
// conversion. Warehouse, owner and batch control are not touched.
bool TForm_CreateGoods::FillGoodsFromBarcode() {
    return core::LookupGoods(kGoodsView, forms::TrimmedText(edtBarcode), [this](const TDataSet& ds) {
        auto field = [&](const char* name) { return core::GoodsFieldText(ds, name); };
        sGoodsID = field("GoodsID");
        sSpecID = field("SpecID");
        sBarCode = field("barcode");
        const std::pair<QLineEdit*, const char*> fields[] = {
            {edtItemCode, "GoodsNo"},   {edtItemName, "GoodsName"},  {edtGoodSpec, "SpecName"},
            {edtBrand, "Brand"},        {edtColor, "SpecName1"},     {edtSprice, "Price_Detail"},
            {edtSKULENGTH, "GoodsLen"}, {edtSKUWIDTH, "GoodsWidth"}, {edtSKUHIGH, "GoodsHeight"},
        };
        for (const auto& [edit, column] : fields) forms::SetEditText(edit, field(column));
        const std::string unit = field("Unit");
        forms::SetEditText(edtUnit, unit.empty() ? std::string("EA") : unit);
        // The view holds grams, the dialog kilograms. The weight is shown as the number it is, its sign
        // included, and a text that is no number as it stands, for the upload's check to refuse.
        const std::string weight = text::Trim(field("Weight"));
        // The bounds admit every finite double, so the range itself turns no ordinary number away,
        // negative ones included.
        const std::optional<double> grams = text::ReadDecimal(weight, -DBL_MAX, DBL_MAX);
        forms::SetEditText(edtweight, grams ? text::PlainDecimal(*grams, 3) : weight);
    });
}

// Checks in stages and stops at the first failure: required fields, numbers, the barcode in the
// goods view, then duplicates. The local checks come first, so the duplicate queries run only for
// complete input.
bool TForm_CreateGoods::ValidateGoods() {
    auto refuse = [](QWidget* control, const std::string& message) {
        core::ShowPrompt(message);
        forms::FocusIfCan(control);
        return false;
    };
    if (!core::CheckRequired({{edtBarcode, "货品条码不能为空！"},
                              {edtItemCode, "货品编码不能为空！"},
                              {edtItemName, "货品名称不能为空！"}}))
        return false;
    // The warehouse is a combo box and not a line edit, so it is checked on its own, between the
    // two lists, to keep the messages in field order.
    if (ComboText(cbbWareHouseID).empty()) return refuse(cbbWareHouseID, "仓库编码不能为空,请选择仓库编码！");
    if (!core::CheckRequired({{edtCompanyID, "货主编码不能为空！"},
                              {edtSKULENGTH, "长度不能为空！"},
                              {edtSKUWIDTH, "宽度不能为空！"},
                              {edtSKUHIGH, "高度不能为空！"}}))
        return false;
    // These go into numeric columns: a text that is none is refused here, before the service takes it.
    if (!core::CheckNumbers({{edtSprice, "货品价格必须是数字！"},
                             {edtweight, "货品重量必须是数字！"},
                             {edtSKULENGTH, "长度必须是数字！"},
                             {edtSKUWIDTH, "宽度必须是数字！"},
                             {edtSKUHIGH, "高度必须是数字！"}}))
        return false;
    const std::string barcode = forms::TrimmedText(edtBarcode);
    if (!BarcodeInGoods(kGoodsView)) return false;
    // Only for adding: when modifying, the row being edited would be found as its own duplicate.
    if (!IsModify) {
        // Limits both queries to one owner and warehouse. A barcode stored for warehouse A can
        // therefore still be added for warehouse B.
        const std::string owner = " and CompanyID=" + core::QuotedStr(forms::TrimmedText(edtCompanyID)) +
                                  " and WareHouseID=" + core::QuotedStr(ComboText(cbbWareHouseID));
        core::TQuery byBarcode("select * from G_Wms_TTX_GoodsInfo where barCode=" + core::QuotedStr(barcode) +
                               owner);
        if (!byBarcode.DataSet().IsEmpty()) return refuse(edtBarcode, "已存在该条码的商品,不能重复添加！");
        // A second row for the same goods would multiply the bill lines that join the goods table.
        core::TQuery byGoods("select * from G_Wms_TTX_GoodsInfo where GoodsID=" + core::QuotedStr(sGoodsID) +
                             " and SpecID=" + core::QuotedStr(sSpecID) + owner);
        if (!byGoods.DataSet().IsEmpty()) return refuse(edtBarcode, "已存在该商品的记录,不能重复添加！");
    }
    return true;
}

// Takes a trimmed snapshot of the widgets plus the ids held in members. The designated
// initializers must stay in the order in which TGoodsRecord declares its members. The batch
// control box is editable, so any text other than "是" counts as "N".
TGoodsRecord TForm_CreateGoods::GoodsRecord() const {
    auto t = [](const QLineEdit* edit) { return forms::TrimmedText(edit); };
    return {.CompanyID = t(edtCompanyID),
            .WareHouseID = ComboText(cbbWareHouseID),
            .ItemCode = t(edtItemCode),
            .Brand = t(edtBrand),
            .ItemName = t(edtItemName),
            .BarCode = t(edtBarcode),
            .GoodSpec = t(edtGoodSpec),
            .Color = t(edtColor),
            .Length = t(edtSKULENGTH),
            .Width = t(edtSKUWIDTH),
            .Height = t(edtSKUHIGH),
            .Weight = t(edtweight),
            .Unit = t(edtUnit),
            .Sprice = t(edtSprice),
            .ControlId = ComboText(cbbControlId) == "是" ? "Y" : "N",
            .GoodsID = sGoodsID,
            .SpecID = sSpecID,
            .bFit = "0"};
}

// Company, warehouse, unit and batch control are added unconditionally; the other values go
// through AddIfAny. GoodsID, SpecID and bFit are part of the record but are not sent.
std::string TForm_CreateGoods::BuildItemXml() {
    const TGoodsRecord record = GoodsRecord();
    xml::Document doc("ItemRequest");
    xml::Element root = doc.Root();
    root.AddChild("Company", record.CompanyID);
    root.AddChild("WareHouse", record.WareHouseID);
    xml::Element items = root.AddChild("Items");
    xml::AddIfAny(items, "Item", record.ItemCode);
    xml::AddIfAny(items, "Brand", record.Brand);
    xml::AddIfAny(items, "Name", record.ItemName);
    xml::AddIfAny(items, "BarCode", record.BarCode);
    xml::AddIfAny(items, "GoodSpec", record.GoodSpec);
    xml::AddIfAny(items, "Color", record.Color);
    xml::AddIfAny(items, "Length", record.Length);
    xml::AddIfAny(items, "Width", record.Width);
    xml::AddIfAny(items, "Height", record.Height);
    xml::AddIfAny(items, "Weight", record.Weight);
    // The lookup already defaults an empty unit to EA; this covers a unit the user cleared or a
    // stored row without one. The record itself keeps the empty text.
    items.AddChild("Unit", record.Unit.empty() ? std::string("EA") : record.Unit);
    xml::AddIfAny(items, "Sprice", record.Sprice);
    items.AddChild("ControlId", record.ControlId);
    return core::LoggedDocument(doc, bIsDebug, "商品信息同步接口请求xml:");
}

bool TForm_CreateGoods::PostItemXml() { return Link->Send(request::Item, BuildItemXml(), bIsDebug); }

// A refused check or a failed send leaves the dialog open with its input, so the user can correct
// it and submit again.
void TForm_CreateGoods::btnSubmitClick() {
    // Has to precede validation, whose duplicate check uses the goods and spec ids belonging to
    // the barcode.
    BarcodeLookedUp();
    if (!ValidateGoods()) return;
    if (PostItemXml()) SetModalResult(forms::mrOk);
}

}  // namespace ttx
