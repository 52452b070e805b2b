#include "ht/creategoods.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <utility>

#include "core/global.h"
#include "core/prompt.h"
#include "core/settingswindow.h"
#include "core/signing.h"
#include "ht/protocol.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace ht {
namespace {

constexpr const char* kGoodsView = "V_WMS_HTGoodsBarCode";

QLabel* GreenLabel(QWidget* parent, const char* text) {
    QLabel* label = forms::NewLabel(parent, text);
    QPalette green = label->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    label->setPalette(green);
    return label;
}

}  // namespace

TForm_CreateGoods::TForm_CreateGoods(QWidget* owner) : core::TGoodsDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(568, 287);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    setFont(font);
    SetCaption("百世仓上传商品");

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    outer->addWidget(panel, 1);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    int slot = 0;  // two edits a row, in tab order
    auto place = [&](QLineEdit* edit, const char* name, const char* label, const char* initial = "") {
        edit->setObjectName(name);
        forms::SetEditText(edit, initial);
        const int row = slot / 2, column = (slot % 2) * 2;
        grid->addWidget(forms::NewLabel(panel, label, edit), row, column, Qt::AlignRight);
        grid->addWidget(edit, row, column + 1);
        ++slot;
        return edit;
    };
    auto edit = [&](const char* name, const char* label, const char* initial = "") {
        return place(new QLineEdit(panel), name, label, initial);
    };
    place(edtBarcode, "edtBarcode", "*商品条码：");
    grid->addWidget(GreenLabel(panel, "Zembrin系统唯一标识"), 0, 2, 1, 2);
    ++slot;
    edtskuCode = edit("edtskuCode", "*商品编码：");
    edtskuCode->setReadOnly(true);
    edtGoodsname = edit("edtGoodsname", "*商品名称：");
    edtenglishName = edit("edtenglishName", "英文名称：");
    edtserialNo = edit("edtserialNo", "串号：");
    edtFreightClass = edit("edtFreightClass", "商品类型：");
    edtUnit = edit("edtUnit", "商品单位：");
    edtProperty = edit("edtProperty", "商品属性：");
    edtpackageSpec = edit("edtpackageSpec", "商品包装规格：");
    edtpackCode = edit("edtpackCode", "包装代码：");
    edtweight = edit("edtweight", "商品重量(kg)：");
    edtlotCode = edit("edtlotCode", "批次代码：");
    edtPRICE = edit("edtPRICE", "商品价格：");
    edtSKULENGTH = edit("edtSKULENGTH", "长度(cm)：", "1");
    edtSKUWIDTH = edit("edtSKUWIDTH", "宽度(cm)：", "1");
    edtSKUHIGH = edit("edtSKUHIGH", "高度(cm)：", "1");
    edtvolume = edit("edtvolume", "体积：", "1");

    btnSubmit = new QPushButton(forms::ToQString("上传"), this);
    btnSubmit->setObjectName("btnSubmit");
    btnClose = new QPushButton(forms::ToQString("取消"), this);
    btnClose->setObjectName("btnClose");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(GreenLabel(this, "#带星号选项为必填项"));
    buttons->addStretch(1);
    for (QPushButton* button : {btnSubmit, btnClose}) {
        button->setAutoDefault(false);  // Enter in the barcode box is the look-up
        buttons->addWidget(button);
    }
    outer->addLayout(buttons);
    forms::OnClick(btnSubmit, this, forms::mrNone, [this] { btnSubmitClick(); });
    forms::OnClick(btnClose, this, forms::mrNone, [this] { btnCloseClick(); });
}

void TForm_CreateGoods::showEvent(QShowEvent* event) {
    core::TGoodsDialog::showEvent(event);
    if (!event->spontaneous()) forms::RunHandler([this] { FormShow(); });
}

void TForm_CreateGoods::FormShow() {
    if (!IsModify) return;
    SetCaption("百世仓商品修改");
    btnSubmit->setText(forms::ToQString("修改"));
    edtskuCode->setEnabled(false);
    edtBarcode->setEnabled(false);
    core::TQuery query("select * from G_Wms_HT_GoodsInfo where skuCode=" + core::QuotedStr(EditSku));
    const TDataSet& ds = query.DataSet();
    if (ds.IsEmpty()) return;
    auto field = [&](const char* name) { return core::FieldText(ds, name); };
    GoodsID = field("GoodsID");
    SpecID = field("SpecID");
    forms::SetEditText(edtBarcode, field("barCode"));
    LoadedBarcode(forms::TrimmedText(edtBarcode));
    EditSku = field("skuCode");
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

bool TForm_CreateGoods::LoadGoodsByBarcode() {
    return core::LookupGoods(kGoodsView, forms::TrimmedText(edtBarcode), [this](const TDataSet& ds) {
        auto field = [&](const char* name) { return core::FieldText(ds, name); };
        GoodsID = field("GoodsID");
        SpecID = field("SpecID");
        // The client's goods and variant ids make the code the dialog shows and sends as the message id.
        EditSku = GoodsID + SpecID;
        forms::SetEditText(edtskuCode, EditSku);
        const std::pair<QLineEdit*, const char*> fields[] = {
            {edtGoodsname, "GoodsName"}, {edtenglishName, "GoodsName2"}, {edtFreightClass, "ClassName"},
            {edtUnit, "Unit"},           {edtweight, "Weight"},          {edtPRICE, "Price_Detail"},
            {edtSKULENGTH, "GoodsLen"},  {edtSKUWIDTH, "GoodsWidth"},    {edtSKUHIGH, "GoodsHeight"},
            {edtvolume, "Volume"},
        };
        for (const auto& [edit, column] : fields) forms::SetEditText(edit, field(column));
    });
}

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
    if (!core::BarcodeInView(kGoodsView, barcode))
        return refuse(edtBarcode, "Zembrin中找不到这个商品条码, 请输入正确的条码！");
    if (IsModify) return true;
    core::TQuery byBarcode("select * from G_Wms_HT_GoodsInfo where barCode=" + core::QuotedStr(barcode));
    if (byBarcode->RecordCount() > 0) return refuse(edtBarcode, "已存在该条码的商品,不能重复添加！");
    // A second row for the same goods would double every bill line that joins the goods table.
    core::TQuery byGoods("select * from G_Wms_HT_GoodsInfo where GoodsID=" + core::QuotedStr(GoodsID) +
                         " and SpecID=" + core::QuotedStr(SpecID));
    if (byGoods->RecordCount() > 0) return refuse(edtBarcode, "已存在该商品的记录,不能重复添加！");
    return true;
}

std::string TForm_CreateGoods::BuildProductInfoXml() {
    xml::Document doc("SyncProductInfo");
    xml::Element root = doc.Root();
    root.AddChild("customerCode", sCustomerCode);
    xml::Element product = root.AddChild("products").AddChild("product");
    const std::string barcode = forms::TrimmedText(edtBarcode);
    // The service knows the goods by the client's barcode.
    if (!forms::TrimmedText(edtskuCode).empty()) product.AddChild("skuCode", barcode);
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
        const std::string value = forms::TrimmedText(edit);
        if (!value.empty()) product.AddChild(name, value);
    }
    const std::string document = doc.Text();
    if (IsDebug) core::WriteDebugLog("商品信息同步接口请求xml:" + text::FromUtf8(document));
    return document;
}

std::string TForm_CreateGoods::SendProductInfo() {
    const std::string body = core::BuildSignedRequest(sPartnerId, sPartnerKey, BuildProductInfoXml(),
                                                      "SyncProductInfo", "sync", EditSku, "1.0", "");
    return pWmsApi->Post(sServiceUrl, body);
}

void TForm_CreateGoods::btnSubmitClick() {
    if (!BarcodeLookedUp() || !ValidateGoods()) return;
    if (CheckReply(SendProductInfo(), {"商品信息同步接口响应xml:", "商品信息同步接口"}, IsDebug))
        SetModalResult(forms::mrOk);
}

}  // namespace ht
