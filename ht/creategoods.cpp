/*
 * Shows one goods record in a form, checks it and sends it to the warehouse service as XML, either
 * as a new upload or as a change to a stored row. IsModify picks the mode: FormShow fills the form
 * from the row whose skuCode is EditSku, while for new goods LoadGoodsByBarcode fills it from the
 * client's goods view. Both leave GoodsID, SpecID and EditSku behind for the later steps, so one
 * of them has to succeed before a submit. IsModify and EditSku must be set before FormShow runs,
 * and Link before a submit.
 */
#include "ht/creategoods.h"

#include <QFrame>
#include <QVBoxLayout>
#include <utility>

#include "core/debuglog.h"
#include "core/prompt.h"
#include "core/query.h"
#include "core/settingswindow.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace ht {
namespace {

// Shared by the lookup that fills the form and the barcode check in ValidateGoods, so both judge a
// barcode against the same set of goods.
constexpr const char* kGoodsView = "V_WMS_HTGoodsBarCode";

}  // namespace

// Builds the controls only; data arrives later through FormShow or LoadGoodsByBarcode.
// setWindowFlags replaces the whole set of flags, so the title bar, system menu and close button
// are each named here, and Qt::Dialog keeps the form a window of its own when it has an owner.
TForm_CreateGoods::TForm_CreateGoods(QWidget* owner) : core::TGoodsDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(568, 287);
    QFont font(QStringLiteral("Tahoma"));
    // A size in pixels does not grow with the screen's DPI, which keeps the text in step with the
    // fixed form size.
    font.setPixelSize(12);
    setFont(font);
    SetCaption("百世仓上传商品");

    // One panel with a bevel frame fills the form and holds everything.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    outer->addWidget(panel);
    core::TFieldGrid grid(panel);
    grid.Place(edtBarcode, "edtBarcode", "*商品条码：");
    grid.PlaceNote(core::NewGreenLabel(panel, "Zembrin系统唯一标识"));
    edtskuCode = grid.AddEdit("edtskuCode", "*商品编码：");
    // The code is never typed: it is put together from the goods and variant ids, or read from the
    // stored row.
    edtskuCode->setReadOnly(true);
    edtGoodsname = grid.AddEdit("edtGoodsname", "*商品名称：");
    edtenglishName = grid.AddEdit("edtenglishName", "英文名称：");
    edtserialNo = grid.AddEdit("edtserialNo", "串号：");
    edtFreightClass = grid.AddEdit("edtFreightClass", "商品类型：");
    edtUnit = grid.AddEdit("edtUnit", "商品单位：");
    edtProperty = grid.AddEdit("edtProperty", "商品属性：");
    edtpackageSpec = grid.AddEdit("edtpackageSpec", "商品包装规格：");
    edtpackCode = grid.AddEdit("edtpackCode", "包装代码：");
    edtweight = grid.AddEdit("edtweight", "商品重量(kg)：");
    edtlotCode = grid.AddEdit("edtlotCode", "批次代码：");
    edtPRICE = grid.AddEdit("edtPRICE", "商品价格：");
    // ValidateGoods refuses empty sizes and an empty volume, so these four start at 1; a lookup or
    // a stored row puts its own figures over them.
    edtSKULENGTH = grid.AddEdit("edtSKULENGTH", "*长度(cm)：", "1");
    edtSKUWIDTH = grid.AddEdit("edtSKUWIDTH", "*宽度(cm)：", "1");
    edtSKUHIGH = grid.AddEdit("edtSKUHIGH", "*高度(cm)：", "1");
    edtvolume = grid.AddEdit("edtvolume", "*体积：", "1");

    // Has to come before the next two statements, which use btnSubmit and btnClose.
    MakeSubmitAndClose();
    grid.AddButtonRow({btnSubmit, btnClose});
    // The click carries mrNone because btnSubmitClick decides the result itself, after the send.
    forms::OnClick(btnSubmit, this, forms::mrNone, [this] { btnSubmitClick(); });
}

// Does nothing for new goods. For a change it locks the code and the barcode, which identify the
// row, and loads the rest.
void TForm_CreateGoods::FormShow() {
    if (!IsModify) return;
    SetCaption("百世仓商品修改");
    btnSubmit->setText(forms::ToQString("修改"));
    edtskuCode->setEnabled(false);
    edtBarcode->setEnabled(false);
    core::TQuery query("select * from G_Wms_HT_GoodsInfo where skuCode=" + core::QuotedStr(EditSku));
    const TDataSet& ds = query.DataSet();
    // With no such row the fields, GoodsID and SpecID stay as they were, though the caption and
    // button already say modify.
    if (ds.IsEmpty()) return;
    auto field = [&](const char* name) { return core::GoodsFieldText(ds, name); };
    GoodsID = field("GoodsID");
    SpecID = field("SpecID");
    forms::SetEditText(edtBarcode, field("barCode"));
    // Takes the text back from the edit, trimmed as it is in LoadGoodsByBarcode and ValidateGoods,
    // so that comparisons use the same form of the barcode.
    LoadedBarcode(forms::TrimmedText(edtBarcode));
    EditSku = field("skuCode");
    // These are columns of the stored table; the view read in LoadGoodsByBarcode names the same
    // data differently, such as GoodsHeight for height.
    const std::pair<QLineEdit*, const char*> fields[] = {
        {edtskuCode, "skuCode"},   {edtGoodsname, "name"},          {edtenglishName, "englishName"},
        {edtserialNo, "serialNo"}, {edtFreightClass, "category"},   {edtUnit, "unit"},
        {edtProperty, "Property"}, {edtpackageSpec, "packageSpec"}, {edtpackCode, "packCode"},
        {edtweight, "weight"},     {edtlotCode, "lotCode"},         {edtPRICE, "unitPrice"},
        {edtSKULENGTH, "length"},  {edtSKUWIDTH, "width"},          {edtSKUHIGH, "height"},
        {edtvolume, "volume"},
    };
    for (const auto& [edit, column] : fields) forms::SetEditText(edit, field(column));
}

// Passes LookupGoods a callback that copies the found goods into the form, and returns its result.
// GoodsID 12 and SpecID 3 give the code 123.
bool TForm_CreateGoods::LoadGoodsByBarcode() {
    return core::LookupGoods(kGoodsView, forms::TrimmedText(edtBarcode), [this](const TDataSet& ds) {
        auto field = [&](const char* name) { return core::GoodsFieldText(ds, name); };
        GoodsID = field("GoodsID");
        SpecID = field("SpecID");
        // The client's goods and variant ids make the code the dialog shows and sends as the message id.
        EditSku = GoodsID + SpecID;
        forms::SetEditText(edtskuCode, EditSku);
        // Serial number, property, package spec, pack code and lot code are not filled from the
        // view, so what the user typed there survives a lookup.
        const std::pair<QLineEdit*, const char*> fields[] = {
            {edtGoodsname, "GoodsName"}, {edtenglishName, "GoodsName2"}, {edtFreightClass, "ClassName"},
            {edtUnit, "Unit"},           {edtweight, "Weight"},          {edtPRICE, "Price_Detail"},
            {edtSKULENGTH, "GoodsLen"},  {edtSKUWIDTH, "GoodsWidth"},    {edtSKUHIGH, "GoodsHeight"},
            {edtvolume, "Volume"},
        };
        for (const auto& [edit, column] : fields) forms::SetEditText(edit, field(column));
    });
}

// Checks what is on the form before querying the database, and stops at the first failure.
bool TForm_CreateGoods::ValidateGoods() {
    auto refuse = [](QWidget* control, const char* message) {
        core::ShowPrompt(message);
        forms::FocusIfCan(control);
        return false;
    };
    if (!core::CheckRequired({{edtBarcode, "商品条码不能为空！"},
                              {edtskuCode, "商品编码不能为空！"},
                              {edtGoodsname, "商品名称不能为空！"},
                              {edtSKULENGTH, "长度不能为空！"},
                              {edtSKUWIDTH, "宽度不能为空！"},
                              {edtSKUHIGH, "高度不能为空！"},
                              {edtvolume, "体积不能为空！"}}))
        return false;
    // These are stored in numeric columns once the service has taken them: refuse what is no number now.
    if (!core::CheckNumbers({{edtweight, "商品重量必须是数字！"},
                             {edtPRICE, "商品价格必须是数字！"},
                             {edtSKULENGTH, "长度必须是数字！"},
                             {edtSKUWIDTH, "宽度必须是数字！"},
                             {edtSKUHIGH, "高度必须是数字！"},
                             {edtvolume, "体积必须是数字！"}}))
        return false;
    const std::string barcode = forms::TrimmedText(edtBarcode);
    if (!BarcodeInGoods(kGoodsView)) return false;
    // A stored row would match its own barcode and ids below, so a change must leave before the
    // duplicate checks.
    if (IsModify) return true;
    core::TQuery byBarcode("select * from G_Wms_HT_GoodsInfo where barCode=" + core::QuotedStr(barcode));
    if (!byBarcode.DataSet().IsEmpty()) return refuse(edtBarcode, "已存在该条码的商品,不能重复添加！");
    // A second row for the same goods would double every bill line that joins the goods table.
    core::TQuery byGoods("select * from G_Wms_HT_GoodsInfo where GoodsID=" + core::QuotedStr(GoodsID) +
                         " and SpecID=" + core::QuotedStr(SpecID));
    if (!byGoods.DataSet().IsEmpty()) return refuse(edtBarcode, "已存在该商品的记录,不能重复添加！");
    return true;
}

// Designated initializers must follow the order in which TGoodsRecord declares its fields.
TGoodsRecord TForm_CreateGoods::GoodsRecord() const {
    auto t = [](const QLineEdit* edit) { return forms::TrimmedText(edit); };
    return {.customerCode = Link->Settings().WMSHTCUSTOMERID,
            .skuCode = IsModify ? t(edtskuCode) : t(edtBarcode),
            .name = t(edtGoodsname),
            .englishName = t(edtenglishName),
            .category = t(edtFreightClass),
            .barCode = t(edtBarcode),
            .serialNo = t(edtserialNo),
            .Property = t(edtProperty),
            .volume = t(edtvolume),
            .length = t(edtSKULENGTH),
            .width = t(edtSKUWIDTH),
            .height = t(edtSKUHIGH),
            .weight = t(edtweight),
            .unit = t(edtUnit),
            .packageSpec = t(edtpackageSpec),
            .unitPrice = t(edtPRICE),
            .lotCode = t(edtlotCode),
            .packCode = t(edtpackCode),
            .GoodsID = text::Trim(GoodsID),
            .SpecID = text::Trim(SpecID)};
}

// Writes a single product below the customer code, reading the edits directly.
std::string TForm_CreateGoods::BuildProductInfoXml() {
    xml::Document doc("SyncProductInfo");
    xml::Element root = doc.Root();
    root.AddChild("customerCode", Link->Settings().WMSHTCUSTOMERID);
    xml::Element product = root.AddChild("products").AddChild("product");
    const std::string barcode = forms::TrimmedText(edtBarcode);
    // The service knows the goods by the client's barcode.
    if (!forms::TrimmedText(edtskuCode).empty()) product.AddChild("skuCode", barcode);
    // Sent for new goods and changes alike; IsModify plays no part in the document.
    product.AddChild("actionType", "ADD-OW");
    const std::pair<const char*, QLineEdit*> elements[] = {
        {"name", edtGoodsname},          {"englishName", edtenglishName}, {"category", edtFreightClass},
        {"barCode", edtBarcode},         {"serialNo", edtserialNo},       {"Property", edtProperty},
        {"volume", edtvolume},           {"length", edtSKULENGTH},        {"width", edtSKUWIDTH},
        {"height", edtSKUHIGH},          {"weight", edtweight},           {"unit", edtUnit},
        {"packageSpec", edtpackageSpec}, {"unitPrice", edtPRICE},         {"lotCode", edtlotCode},
        {"packCode", edtpackCode},
    };
    for (const auto& [name, edit] : elements) {
        // A field that is empty or only blanks gets no element at all, rather than an empty one.
        const std::string value = forms::TrimmedText(edit);
        if (!value.empty()) product.AddChild(name, value);
    }
    return core::LoggedDocument(doc, IsDebug, "商品信息同步接口请求xml:");
}

// EditSku goes along as the message id and can differ from the skuCode inside the document, which
// is the barcode.
bool TForm_CreateGoods::SendProductInfo() {
    return Link->Send(request::UploadGoods, {BuildProductInfoXml(), EditSku}, IsDebug);
}

// The barcode step runs first, ahead of the checks that read the fields and ids. A refused check
// or failed send sets no modal result, so the entries remain for another try.
void TForm_CreateGoods::btnSubmitClick() {
    BarcodeLookedUp();
    if (!ValidateGoods()) return;
    if (SendProductInfo()) SetModalResult(forms::mrOk);
}

}  // namespace ht
