// Stock-out bills: outgoing order to and cancel at the SF warehouse service.

#include "core/bills.h"
#include "core/prompt.h"
#include "platform/text/text.h"
#include "sf/protocol.h"
#include "sf/wmsimpl.h"

namespace sf {
namespace {

// The consignee telephone of stock-outs that carry none of their own where the setting is missing or blank.
constexpr const char* kDefaultTel = "13800000000";

// Trimming serves only the blank test: a setting of two spaces gives the constant, and other
// values go out as stored.
std::string DefaultConsigneeTel() {
    std::string tel = core::GetCfgValue(kDefaultTelKey);
    return text::Trim(tel).empty() ? kDefaultTel : tel;
}

// A purchase return's goods go back to its supplier.
void AddConsignee(TRequestDocument& doc, const TDataSet& bill, const core::TBillCause& cause) {
    // This branch fills the consignee from the supplier columns that SubmitStockOut joins in. It
    // returns early so that the placeholders below do not add the same elements again.
    if (cause == core::TBillCause::PurchaseReturn) {
        if (bill.FieldByName("CustomerID").AsInteger() != 0)
            doc.Add("CONSIGNEEID", core::FieldText(bill, "CustomerID"));
        doc.AddIfSet("CONSIGNEENAME", core::FieldText(bill, "Descr_C"));
        doc.AddIfSet("c_Address1", core::FieldText(bill, "Address1"));
        doc.AddIfSet("c_TEL1", core::FieldText(bill, "Contact1_Tel1"));
        if (bill.FieldByName("LogisticID").AsInteger() != 0)
            doc.Add("CARRIERID", core::FieldText(bill, "LogisticID"));
        return;
    }
    // SubmitStockOut joins a supplier only to purchase returns, so other kinds have no consignee
    // data and send 无 (none) in these three elements.
    doc.Add("CONSIGNEEID", "无");
    doc.Add("CONSIGNEENAME", "无");
    doc.Add("c_Address1", "无");
    if (cause == core::TBillCause::TransferStockOut) {
        // A transfer names its telephone in the remark of its transfer bill.
        const std::string remarkSql = "select OutRemark as value from G_Stock_StockDB where BillID=" +
                                      core::QuotedStr(core::FieldText(bill, "OperationID"));
        const std::string carrierSql =
            "select WMSlogisticsProviderCode as value from G_Wms_SF_LogisticInfo where LogisticID=" +
            core::QuotedStr(core::FieldText(bill, "LogisticID"));
        // The remark is free text, so it is cut to 12 bytes: "13800000000 ring first" keeps the 11
        // digits and one space.
        doc.Add("c_TEL1", text::CutBytes(core::QueryScalar(remarkSql), 12));
        doc.Add("CARRIERID", core::QueryScalar(carrierSql));
    } else {
        doc.Add("c_TEL1", DefaultConsigneeTel());
        doc.Add("CARRIERID", "顺丰速运");
    }
}

}  // namespace

// Expects lines that RefuseLines has passed. That check leaves the cursor at the end, where the
// owner is read for the header; the loop then rewinds and adds one line element per row.
std::string TWMSImpl::BuildStockOutXml(const TDataSet& bill, TDataSet& lines, const core::TBillCause& cause) {
    TRequestDocument doc("putSOData", "wmsSOHeaders");
    // The owner of the last line: the lines were checked to have one owner.
    doc.AddIfSet("CUSTOMERID", core::FieldText(lines, "CustomerID"));
    doc.Add("ORDERTYPE", cause == core::TBillCause::PurchaseReturn ? "TR" : "OT");
    doc.Add("ORDERTIME", core::FieldText(bill, "sDate"));
    // The cancel and the status query send this same BillID as ORDERNO, so all three have to keep
    // using one field.
    doc.Add("SOREFERENCE1", core::FieldText(bill, "BillID"));
    doc.Add("SOREFERENCE2", core::FieldText(bill, "StockOutID"));
    doc.AddIfSet("NOTES", core::FieldText(bill, "Remark"));
    doc.Add("WAREHOUSEID", core::FieldText(bill, "WareHouseID"));
    AddConsignee(doc, bill, cause);
    // The supplier columns are empty for kinds other than a purchase return, and AddIfSet then
    // leaves their elements out.
    doc.AddIfSet("c_CITY", core::FieldText(bill, "City"));
    doc.AddIfSet("c_Contact", core::FieldText(bill, "Contact1"));
    doc.AddIfSet("c_PROVINCE", core::FieldText(bill, "Province"));
    doc.Add("SUPPLIER_COUNTRY", "中国");
    doc.AddIfSet("c_ZIP", core::FieldText(bill, "Zip"));
    doc.AddIfSet("c_TEL2", core::FieldText(bill, "Contact1_Tel2"));
    doc.Add("h_EDI_01", core::FieldText(bill, "GoodsTotal"));
    // First is needed because RefuseLines has already walked the rows to the end; without it no
    // line would be written. The warehouse comes from the bill and is repeated on each line.
    for (lines.First(); !lines.Eof(); lines.Next()) {
        xml::Element line = doc.AddLine();
        line.AddChild("WAREHOUSEID", core::FieldText(bill, "WareHouseID"));
        line.AddChild("ORDERLINENO", core::FieldText(lines, "RecID"));
        line.AddChild("SKU", core::FieldText(lines, "SKU"));
        line.AddChild("QTYORDERED_EACH", core::FieldText(lines, "GoodsCount"));
        line.AddChild("d_EDI_01", core::FieldText(lines, "Price"));
    }
    return doc.Text(IsDebug, "出库单申请请求xml: ");
}

// Writes number, warehouse and owner for each row of the bill. The owner is the configured one
// from Link, as the cancel reads no goods lines to take it from.
std::string TWMSImpl::BuildStockOutCancelXml(TDataSet& bill) {
    TRequestDocument doc("cancelData", "ordernos");
    for (bill.First(); !bill.Eof(); bill.Next()) {
        doc.Add("ORDERNO", core::FieldText(bill, "BillID"));
        doc.Add("WAREHOUSEID", core::FieldText(bill, "WareHouseID"));
        doc.Add("CUSTOMERID", Link.Settings().WMSSFCUSTID);
    }
    return doc.Text(IsDebug, "出库单取消请求xml: ");
}

// Each check ends the submit with false before anything is sent: no such bill, already posted,
// goods without a SKU or of several owners, or a sales stock-out.
bool TWMSImpl::SubmitStockOut(std::int32_t stockOutId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(stockOutId);
    // Only a purchase return's OperationID names a purchase return; for other kinds it names another record.
    core::TQuery billQuery(
        "select a.bWmsPost, a.BillID, a.theCause, a.sDate, a.StockOutID, a.OperationID, a.Remark, "
        "a.WareHouseID, a.GoodsTotal, b.CustomerID, b.Descr_C, b.City, b.Province, b.Address1, b.Zip, "
        "b.Contact1, b.Contact1_Tel1, b.Contact1_Tel2, c.LogisticID from G_Stock_StockOut a "
        "left outer join G_Purchase_Return c on a.OperationID = c.OrderID and a.theCause = " +
        core::QuotedStr(core::kPurchaseReturn) +
        " left outer join G_Wms_SF_Bas_Customer b on b.CustomerID = c.ProviderID and b.Customer_Type = 'VE' "
        "where a.StockOutID=" +
        id);
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty() || core::RefuseIfPosted(bill, "出库单号: ", "BillID")) return false;

    // The outer join keeps lines whose goods have no SKU, so that RefuseLines can refuse the bill;
    // an inner join would drop them and send the order short. The detail table's BillID is matched
    // with StockOutID, not with the header's BillID.
    core::TQuery linesQuery(
        "select a.RecID, a.GoodsID, a.GoodsCount, a.Price, b.SKU, b.CustomerID "
        "from G_Stock_StockOutDetail a left outer join G_Wms_SF_Bas_SKU b "
        "on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID where a.BillID=" +
        id);
    TDataSet& lines = linesQuery.DataSet();
    if (RefuseLines(lines, "Zembrin以下商品编码: ",
                    "Zembrin出库单编号: " + core::FieldText(bill, "BillID") +
                        "\r\n存在不同货主ID的商品, 同一个单据只能审请同个货主ID的商品。"))
        return false;

    // Sales stock-outs reach the warehouse as sales orders.
    const core::TBillCause cause = core::StockOutCause(bill);
    if (cause == core::TBillCause::SalesStockOut) return false;
    return core::SendAndMark(
        [&] {
            return Link.Send(request::SubmitStockOut(cause), BuildStockOutXml(bill, lines, cause), IsDebug);
        },
        core::kStockOuts, stockOutId, core::kPosted, core::FieldText(bill, "BillID"));
}

// Works without the posted flag: bWmsPost is not selected and the send does not go through
// SendAndMark, so the result is that of Link.Send alone.
bool TWMSImpl::CancelStockOut(std::int32_t stockOutId) {
    EnsureDebugFlag();
    core::TQuery billQuery("select theCause, BillID, WareHouseID from G_Stock_StockOut where StockOutID=" +
                           text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    const core::TBillCause cause = core::StockOutCause(bill);
    // Nothing is sent here for a sales stock-out, since its order is cancelled through
    // CancelTrade; true lets the caller carry on.
    if (cause == core::TBillCause::SalesStockOut) return true;
    return Link.Send(request::CancelStockOut(cause), BuildStockOutCancelXml(bill), IsDebug);
}

}  // namespace sf
