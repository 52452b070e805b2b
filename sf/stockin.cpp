// Stock-in bills: advance shipping notice to and cancel at the SF warehouse service.

#include "core/bills.h"
#include "core/prompt.h"
#include "platform/text/text.h"
#include "sf/protocol.h"
#include "sf/wmsimpl.h"

namespace sf {
namespace {

// Splits the causes the same three ways as the message id of the submit, so a purchase receipt
// goes out as 104 with CM and a sales return as 106RE with RT.
const char* AsnType(const core::TBillCause& cause) {
    if (cause == core::TBillCause::PurchaseReceipt) return "CM";
    if (cause == core::TBillCause::ReturnReceipt) return "RT";
    return "QT";
}

// The purchase order's receive date when it holds a real one, otherwise the bill's date.
std::string ExpectedArrival(const TDataSet& bill) {
    // Null unless the bill is a purchase receipt with a matching order, because the query joins
    // the order for that cause only.
    data::TField rcvDate = bill.FieldByName("RcvDate");
    // The dates are compared as texts, which works only while AsString writes the year first.
    bool useRcvDate = !rcvDate.IsNull() && rcvDate.AsString() > "1900-01-01";
    text::TDateTime time = useRcvDate ? rcvDate.AsDateTime() : bill.FieldByName("regDate").AsDateTime();
    // Minutes are "nn" because "mm" is the month: five past two in the afternoon of 3 April 2024
    // gives "2024-04-03 14:05:00".
    return text::FormatDateTime("yyyy-mm-dd hh:nn:ss", time);
}

}  // namespace

// Writes the header fields first and then one "detailsItem" per line. It relies on SubmitStockIn
// having passed the lines through RefuseLines, and it moves the cursor of the lines.
std::string TWMSImpl::BuildAsnXml(const TDataSet& bill, TDataSet& lines, const core::TBillCause& cause) {
    TRequestDocument doc("putASNData", "wmsASNHeaders");
    doc.Add("ASNTYPE", AsnType(cause));
    // The owner of the last line: the lines were checked to have one owner.
    doc.AddIfSet("CUSTOMERID", core::FieldText(lines, "CustomerID"));
    doc.Add("WAREHOUSEID", core::FieldText(bill, "WareHouseID"));
    doc.Add("ASNCREATIONTIME", core::FieldText(bill, "regDate"));
    doc.Add("EXPECTEDARRIVETIME1", ExpectedArrival(bill));
    // The bill number sent here is also what the cancel and the status query name the bill by.
    doc.Add("ASNREFERENCE1", core::FieldText(bill, "BillID"));
    doc.Add("ASNREFERENCE2", core::FieldText(bill, "StockINID"));
    doc.Add("CARRIERID", core::FieldText(bill, "LogisticID"));
    doc.AddIfSet("NOTES", core::FieldText(bill, "Remark"));
    // This CustomerID is the supplier's, joined through the bill's ProviderID; the one in the
    // lines is the cargo owner from the SKU table. The two must not be swapped.
    doc.AddIfSet("SUPPLIERID", core::FieldText(bill, "CustomerID"));
    doc.AddIfSet("SUPPLIER_CITY", core::FieldText(bill, "City"));
    doc.AddIfSet("SUPPLIER_PROVINCE", core::FieldText(bill, "Province"));
    doc.Add("SUPPLIER_COUNTRY", "中国");
    doc.AddIfSet("SUPPLIER_ZIP", core::FieldText(bill, "Zip"));
    doc.Add("h_EDI_01", core::FieldText(bill, "GoodsTotal"));
    // The rewind is needed because the cursor stands on the last line at this point; without it
    // the earlier lines would be left out.
    for (lines.First(); !lines.Eof(); lines.Next()) {
        xml::Element line = doc.AddLine();
        line.AddChild("ASNLINENO", core::FieldText(lines, "RecNo"));
        line.AddChild("CUSTOMERID", core::FieldText(lines, "CustomerID"));
        line.AddChild("SKU", core::FieldText(lines, "SKU"));
        line.AddChild("EXPECTEDQTY_EACH", core::FieldText(lines, "GoodsCount"));
        line.AddChild("d_EDI_01", core::FieldText(lines, "Price"));
    }
    return doc.Text(IsDebug, "入库单申请请求xml:");
}

// Loads the bill, then its lines, and posts only when neither has been refused. False means that
// nothing was sent or that the sending did not succeed.
bool TWMSImpl::SubmitStockIn(std::int32_t stockInId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(stockInId);
    // Only a purchase receipt's OperationID names a purchase order; for other kinds it names another record.
    core::TQuery billQuery(
        "select a.bWmsPost, a.BillID, a.theCause, a.GoodsTotal, a.Remark, a.regDate, c.RcvDate, a.BillID, "
        "a.StockINID, a.LogisticID, a.WareHouseID, b.CustomerID, b.City, b.Province, a.ProviderID, b.Zip "
        "from G_Stock_StockIN a "
        "left outer join G_Wms_SF_Bas_Customer b on a.ProviderID = b.CustomerID and b.Customer_Type = 'VE' "
        "left outer join G_Purchase_Order c on a.OperationID = c.OrderID and a.theCause = " +
        core::QuotedStr(core::kPurchaseReceipt) + " where a.StockINID=" + id);
    TDataSet& bill = billQuery.DataSet();
    // An unknown id ends here before the lines are read, and so does a bill that was already
    // posted.
    if (bill.IsEmpty() || core::RefuseIfPosted(bill, "入库单号: ", "BillID")) return false;

    // The left join keeps a line whose goods and spec have no SKU row, so the check below can see
    // it. The detail table's BillID is matched with the StockINID, not with the bill number.
    core::TQuery linesQuery(
        "select a.RecNo, a.GoodsID, a.GoodsCount, a.Price, b.SKU, b.CustomerID, b.Descr_C "
        "from G_Stock_StockINDetail a left outer join G_Wms_SF_Bas_SKU b "
        "on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID where a.BillID=" +
        id);
    TDataSet& lines = linesQuery.DataSet();
    // The header names a single cargo owner for the whole document, so lines of different owners
    // cannot share one request.
    if (RefuseLines(lines, "Zembrin以下商品编码: ",
                    "Zembrin入库单编号: " + core::FieldText(bill, "BillID") +
                        "\r\n存在不同货主ID的商品, 同一个单据只能审请同个货主ID的商品。"))
        return false;

    const core::TBillCause cause = core::StockInCause(bill);
    // The document is composed inside the function handed over, together with the post, so neither
    // happens before SendAndMark calls it.
    return core::SendAndMark(
        [&] { return Link.Send(request::SubmitStockIn(cause), BuildAsnXml(bill, lines, cause), IsDebug); },
        core::kStockIns, stockInId, core::kPosted, core::FieldText(bill, "BillID"));
}

// Sends WareHouseID, as the submit does, whereas the status query sends the mapped
// WMSWarehouseCode.
std::string TWMSImpl::BuildAsnCancelXml(const TDataSet& bill) {
    return BuildOrderNoXml("cancelData", core::FieldText(bill, "BillID"), TOrderNo::IfSet,
                           core::FieldText(bill, "WareHouseID"), "入库单取消请求xml: ");
}

// The cause picks the message id: 104C for a purchase receipt, 106REC for a sales return, 105QTC
// for any other bill.
bool TWMSImpl::CancelStockIn(std::int32_t stockInId) {
    EnsureDebugFlag();
    core::TQuery billQuery(
        "select theCause, BillID, CurStatus, WareHouseID from G_Stock_StockIN where StockINID=" +
        text::IntToStr(stockInId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    // Tested before the post, so the service never hears of a cancel that is refused here.
    if (core::RefuseCancelIfDone(bill, core::kReceivedRefusal)) return false;
    // Nothing is written back: the bill keeps its flag whatever the service answers.
    return Link.Send(request::CancelStockIn(core::StockInCause(bill)), BuildAsnCancelXml(bill), IsDebug);
}

}  // namespace sf
