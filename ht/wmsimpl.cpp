/*
 * Starts the HT plug-in and supplies the pieces its bill and order documents share. Init binds the
 * client and loads the settings into Link; the cancel notice takes its customer and warehouse
 * codes from there, so Init has to run first. The settings window works on the same Link. The free
 * functions turn result-set columns into document text and read the lines pushed for a bill.
 */
#include "ht/wmsimpl.h"

#include "core/bills.h"
#include "core/hostlink.h"
#include "core/prompt.h"
#include "core/settingswindow.h"
#include "ht/wmsinfo.h"
#include "platform/text/text.h"

namespace ht {

void TWMSImpl::Init(TApplication* application, HostDatabase* database, std::int32_t reserved,
                    HostSession* session, HostServices*) {
    core::BindClient(application, database, reserved, session, nullptr);
    Link.SetSettings(TSettings::Read());
}

forms::TForm* TWMSImpl::ShowSettings() {
    // The window keeps a pointer to this object's Link, so the object has to outlive the window.
    return core::CreateSettingsWindow<TfrmWMSHTInfo>([this](TfrmWMSHTInfo& form) { form.Link = &Link; });
}

std::string TWMSImpl::BuildCancelXml(const char* root, const char* codeElement, const std::string& code,
                                     const char* logCaption) {
    xml::Document doc(root);
    xml::Element top = doc.Root();
    top.AddChild("customerCode", Link.Settings().WMSHTCUSTOMERID);
    top.AddChild("warehouseCode", Link.Settings().WMSHTWAREHOUSEID);
    top.AddChild(codeElement, code);
    top.AddChild("actionType", "CANCEL");
    return LoggedDocument(doc, logCaption);
}

void TWMSImpl::AddItems(xml::Element root, TDataSet& lines, bool withPrice) {
    if (lines.IsEmpty()) return;
    xml::Element items = root.AddChild("items");
    for (lines.First(); !lines.Eof(); lines.Next()) {
        xml::Element item = items.AddChild("item");
        // The service knows the goods by their barcode.
        item.AddChild("itemSkuCode", text::Trim(core::FieldText(lines, "barCode")));
        item.AddChild("itemName", text::Trim(core::FieldText(lines, "name")));
        item.AddChild("itemQuantity", core::FieldText(lines, "GoodsCount"));
        if (withPrice) item.AddChild("itemUnitPrice", Amount(lines, "Price"));
    }
}

std::string DocumentTime(const std::string& value) {
    text::TDateTime time = 0;
    if (text::Trim(value).empty() || !text::TryParseDateTime(value, time)) time = text::Now();
    // In this format mm is the month and nn the minutes.
    return text::FormatDateTime("yyyy-mm-dd hh:nn:ss", time);
}

std::string Amount(const TDataSet& ds, const char* name) {
    // 12.5 becomes "12.50"; text that is not a number raises EDatabaseError in AsFloat.
    return text::FormatFixed(ds.FieldByName(name).AsFloat(), 2);
}

bool RefuseMissingGoods(TDataSet& lines) {
    return core::RefuseMissingGoods(
        lines, kGoodsCode, "Zembrin以下商品编码: ",
        "未设置对应的百世汇通WMS商品资料,请在“设置-仓储接口设置-百世汇通仓储设置-商品列表中设置上传。“");
}

std::vector<core::TLine> PushedLines(const char* table, const std::string& where) {
    // The outer join keeps a pushed line whose skuCode has no goods row; its name then reads as
    // "". The condition is inserted as it stands, so the caller quotes its values.
    core::TQuery query(std::string("select a.skuCode, b.name, a.normalQuantity, a.defectiveQuantity from ") +
                       table + " a left outer join G_Wms_HT_GoodsInfo b on a.skuCode = b.skuCode where " +
                       where);
    TDataSet& lines = query.DataSet();
    std::vector<core::TLine> rows;
    // The values are matched to the fields of TLine by position, so their order matters.
    for (lines.First(); !lines.Eof(); lines.Next())
        rows.push_back({core::FieldText(lines, "skuCode"), core::FieldText(lines, "name"),
                        core::FieldText(lines, "normalQuantity"),
                        core::FieldText(lines, "defectiveQuantity")});
    return rows;
}

}  // namespace ht
