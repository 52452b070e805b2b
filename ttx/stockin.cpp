// Stock-in bills: the ReceiptRequest that announces a bill to the warehouse and the ReceiptCancelRequest that
// withdraws it.

#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "platform/text/text.h"
#include "ttx/wmsimpl.h"

namespace ttx {

// Reads the bill twice: a small query settles whether it may be submitted at all, and a wider one
// fetches what the document needs. SendStockIn runs only after the posting, warehouse and goods
// checks have passed. A false return means nothing was sent or the send failed; true can also mean
// a stock count, for which nothing is sent.
bool TWMSImpl::SubmitStockIn(std::int32_t stockInId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(stockInId);
    core::TQuery billQuery(
        "select bWmsPost, BillID, StockINID, theCause, OperationID from G_Stock_StockIN "
        "where StockINID=" +
        id);
    TDataSet& bill = billQuery.DataSet();
    // This has to come before the field reads below, which need a row.
    if (core::RefuseIfMissing(bill, "入库单")) return false;
    const std::string billNo = core::FieldText(bill, "BillID");
    const core::TBillCause cause = core::StockInCause(bill);
    // Tested before the posted flag, so a stock count gets the same prompt and the same true
    // whatever its bWmsPost holds.
    if (cause == core::TBillCause::StockCount) {
        core::ShowPrompt("入库单号: " + billNo + "为盘点单据,暂不涉及WMS提交业务,不能提交。");
        return true;
    }
    if (core::RefuseIfPosted(bill, "入库单号: ", "BillID")) return false;

    // Only a purchase receipt's OperationID names a purchase order; for other kinds it names another record.
    core::TQuery headerQuery(
        "select b.WMSWarehouseCode, a.BillID, a.StockINID, a.WareHouseID, a.regDate, e.RcvDate "
        "from G_Stock_StockIN a left outer join G_Wms_TTX_WareHouseList b on a.WareHouseID = b.WareHouseID "
        "left outer join G_Purchase_Order e on a.OperationID = e.OrderID and a.theCause = " +
        core::QuotedStr(core::kPurchaseReceipt) + " where a.StockINID=" + id);
    // The cause test sits in the join condition rather than in the where clause. A bill of another
    // kind therefore keeps its row and merely has a null RcvDate.
    TDataSet& header = headerQuery.DataSet();
    // The left joins return a row even for an unmapped warehouse, so an empty result means the
    // bill itself is gone; the missing mapping is caught by the next check.
    if (header.IsEmpty()) return false;
    if (core::RefuseIfUnmapped(header, kUnmappedReceiptWarehouse)) return false;
    const std::string wareHouse = core::FieldText(header, "WMSWarehouseCode");

    core::TQuery goods(GoodsLinesSql(kStockInLines, Link.Settings().sOwnerCode, wareHouse, id));
    if (RefuseMissingGoods(goods.DataSet())) return false;

    // The lambda borrows header, goods and cause by reference, so it may only run while this
    // method is active.
    return core::SendAndMark([&] { return SendStockIn(header, goods.DataSet(), cause); }, core::kStockIns,
                             stockInId, core::kPosted, billNo);
}

// Unlike the submit, this calls SendStockInCancel directly and leaves the bill's row as it was.
// True therefore means either that the send succeeded or that there was nothing to withdraw.
bool TWMSImpl::CancelStockIn(std::int32_t stockInId) {
    EnsureDebugFlag();
    core::TQuery bill(
        "select a.CurStatus, a.theCause, a.BillID, a.StockINID, a.WareHouseID, b.WMSWarehouseCode "
        "from G_Stock_StockIN a left outer join G_Wms_TTX_WareHouseList b on a.WareHouseID = b.WareHouseID "
        "where a.StockINID=" +
        text::IntToStr(stockInId));
    TDataSet& row = bill.DataSet();
    if (row.IsEmpty()) return false;
    const core::TBillCause cause = core::StockInCause(row);
    // Reversals and stock counts were never announced.
    if (cause.IsReversal() || cause == core::TBillCause::StockCount) return true;
    // Needs CurStatus in the select above. It follows the cause test, so reversals and stock
    // counts never reach this refusal.
    if (core::RefuseCancelIfDone(row, core::kReceivedRefusal)) return false;
    if (core::RefuseIfUnmapped(row, kUnmappedWarehouse)) return false;
    // bWmsPost is neither read nor written: a bill never announced is cancelled at the service all the same.
    return SendStockInCancel(row);
}

bool TWMSImpl::SendStockIn(TDataSet& header, TDataSet& lines, const core::TBillCause& cause) {
    return Link.Send(request::StockIn, BuildReceiptXml(header, lines, cause), IsDebug);
}

bool TWMSImpl::SendStockInCancel(TDataSet& bill) {
    return Link.Send(request::StockInCancel, BuildReceiptCancelXml(bill), IsDebug);
}

// The header row must carry WMSWarehouseCode, StockINID, BillID and RcvDate, as the second query
// of SubmitStockIn selects them.
std::string TWMSImpl::BuildReceiptXml(TDataSet& header, TDataSet& lines, const core::TBillCause& cause) {
    xml::Document doc("ReceiptRequest");
    xml::Element root = doc.Root();
    // The detail table's BillID column is matched with the numeric StockINID, not with the bill
    // number that the header calls BillID. Two lines with GoodsCount 3 and 5 give a quantity of 8
    // and a line count of 2. The two aliases are passed again as arguments and must stay the same
    // as in the statement.
    AddDocumentHead(root, Link.Settings().sOwnerCode, core::FieldText(header, "WMSWarehouseCode"),
                    "select sum(GoodsCount) as InStockTotalQty, count(RecID) as InStockTotalLines "
                    "from G_Stock_StockINDetail where BillID=" +
                        core::FieldText(header, "StockINID"),
                    "InStockTotalQty", "InStockTotalLines");
    root.AddChild("ReceiptId", core::FieldText(header, "BillID"));
    root.AddChild("ReceiptType", core::ReceiptWord(cause));
    // A purchase order without a receive date holds a 1900 date.
    const std::string rcvDate = core::FieldText(header, "RcvDate");
    // The test works on the field's text, so the date is converted only once it is known to be
    // present. Without a usable date the OrderDate element is left out altogether.
    if (!rcvDate.empty() && rcvDate.find("1900") == std::string::npos)
        root.AddChild("OrderDate",
                      text::FormatDateTime("yyyy-mm-dd", header.FieldByName("RcvDate").AsDateTime()));
    AddItems(root, lines);
    return LoggedDocument(doc, "入库单同步接口请求xml:");
}

// The warehouse is told the bill number, the same value that BuildReceiptXml wrote as ReceiptId,
// so the cancel names the receipt announced earlier.
std::string TWMSImpl::BuildReceiptCancelXml(TDataSet& bill) {
    return BuildCancelXml("ReceiptCancelRequest", "ReceiptId", core::FieldText(bill, "BillID"),
                          core::FieldText(bill, "WMSWarehouseCode"), "入库单取消请求xml: ");
}

}  // namespace ttx
