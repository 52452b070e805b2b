// Stock-out bills: the WmsStockOutNotice that submits a bill and the WmsOrderCancelNotice that cancels it.
// Sales stock-outs belong to their sales order and are never sent from here.

#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "ems/protocol.h"
#include "ems/wmsimpl.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace ems {
// One query is enough here, unlike for stock-in, because the join on the purchase return tests the
// cause inside the SQL. The checks on existence, posted mark and warehouse come before the goods
// are queried, and a refusal leaves the bill unmarked.
bool TWMSImpl::SubmitStockOut(std::int32_t stockOutId) {
    EnsureDebugFlag();
    const std::string id = text::IntToStr(stockOutId);
    // Receiver and carrier are those of the purchase return the bill goes out for; other bills have none.
    core::TQuery billQuery(
        "select a.theCause, a.bWmsPost, f.WMSWarehouseCode, a.StockOutID, a.BillID, b.LogisticID, "
        "a.WareHouseID, d.WMSlogisticsProviderCode, c.name as LogisticName, e.ProviderID, e.ProviderName, "
        "e.LinkMan, e.zip, e.tel, e.adr from G_Stock_StockOut a "
        "left outer join G_Purchase_Return b on a.OperationID = b.OrderID and a.theCause = " +
        core::QuotedStr(core::kPurchaseReturn) +
        " left outer join G_Cfg_LogisticList c on b.LogisticID = c.LogisticID "
        "left outer join G_Wms_EMS_LogisticInfo d on b.LogisticID = d.LogisticID "
        "left outer join G_Cfg_ProviderList e on b.ProviderID = e.ProviderID "
        "left outer join G_Wms_EMS_WareHouseList f on a.WareHouseID = f.WareHouseID where a.StockOutID=" +
        id);
    TDataSet& bill = billQuery.DataSet();
    if (core::RefuseIfMissing(bill, "出库单")) return false;
    if (core::RefuseIfPosted(bill, "出库单号: ", "BillID")) return false;
    if (core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return false;

    // As with stock-in, the BillID of the detail table holds the header's numeric id, here
    // StockOutID.
    core::TQuery linesQuery(
        "select a.GoodsID, a.GoodsCount, b.sku_Code, b.GoodsName from G_Stock_StockOutDetail a "
        "left outer join V_WMS_EMSGoodsBarCode b on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID "
        "where a.BillID=" +
        core::FieldText(bill, "StockOutID"));
    const core::TBillCause cause = core::StockOutCause(bill);
    // A sales stock-out ends with false and without a message from here; CancelStockOut answers
    // true for the same cause.
    if (cause == core::TBillCause::SalesStockOut) return false;
    // The lambda refers to this function's locals, so it may run only before the function returns.
    // The mark is keyed by the numeric id, while the BillID text is passed along beside it.
    return core::SendAndMark([&] { return PostStockOut(bill, linesQuery.DataSet(), cause); },
                             core::kStockOuts, stockOutId, core::kPosted, core::FieldText(bill, "BillID"));
}

bool TWMSImpl::CancelStockOut(std::int32_t stockOutId) {
    EnsureDebugFlag();
    core::TQuery billQuery(
        "select a.CurStatus, a.theCause, a.BillID, a.WareHouseID, b.WMSWarehouseCode from G_Stock_StockOut a "
        "left outer join G_Wms_EMS_WareHouseList b on a.WareHouseID = b.WareHouseID where a.StockOutID=" +
        text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    // A missing bill returns quietly here, whereas SubmitStockOut goes through RefuseIfMissing.
    if (bill.IsEmpty()) return false;
    if (core::RefuseCancelIfDone(bill, core::kShippedRefusal)) return false;
    if (core::RefuseIfUnmapped(bill, kUnmappedWarehouse)) return false;
    // Nothing is posted for a sales stock-out, yet the answer is true, so a caller cannot take
    // true as proof that the service received a cancel.
    if (core::StockOutCause(bill) == core::TBillCause::SalesStockOut) return true;
    // An accepted cancel leaves bWmsPost as it is.
    return PostStockOutCancel(bill);
}

bool TWMSImpl::PostStockOut(TDataSet& bill, TDataSet& lines, const core::TBillCause& cause) {
    return Link.Send(request::StockOut, BuildStockOutXml(bill, lines, cause), IsDebug);
}

bool TWMSImpl::PostStockOutCancel(TDataSet& bill) {
    return Link.Send(request::StockOutCancel, BuildStockOutCancelXml(bill), IsDebug);
}

// Builds the order document from the joined bill row and its goods lines. The bill must stand on
// its row throughout, since each head field is read from it at the moment it is added.
std::string TWMSImpl::BuildStockOutXml(TDataSet& bill, TDataSet& lines, const core::TBillCause& cause) {
    auto field = [&bill](const char* name) { return core::FieldText(bill, name); };
    // Every cause but a purchase return goes out under the second word. The same word serves for
    // the code lookup and as the name sent, unlike in BuildStockInXml.
    const char* typeName = cause == core::TBillCause::PurchaseReturn ? "退供应商出库" : "其它出库";
    xml::Document doc("RequestOrder");
    xml::Element root = doc.Root();
    root.AddChild("warehouse_code", field("WMSWarehouseCode"));
    root.AddChild("owner_code", Link.Settings().WMSEMSOwnerCode);
    root.AddChild("order_id", field("BillID"));
    root.AddChild("order_type_code", GetOrderTypeCode(typeName, "3"));
    root.AddChild("order_type_name", typeName);
    // Only a purchase return fills these columns; for other bills the joins find nothing and the
    // elements are left out. The carrier's code and name come from different tables, so one can be
    // present without the other.
    AddIfAny(root, bill,
             {{"LogisticProviderId", "WMSlogisticsProviderCode"},
              {"LogisticProviderName", "LogisticName"},
              {"receiver_code", "ProviderID"},
              {"receiver_name", "ProviderName"},
              {"consignee", "LinkMan"},
              {"post_Code", "zip"},
              {"phone", "tel"},
              {"address", "adr"}});
    // A bill with two lines of 3 and 5 pieces gives a count of 8 and a sku_count of 2, as lines
    // are counted and not distinct goods.
    AddCounts(root,
              "select sum(GoodsCount) as totalcount, count(RecID) as skucount from G_Stock_StockOutDetail "
              "where BillID=" +
                  field("StockOutID"));

    if (!lines.IsEmpty()) {
        xml::Element details = root.AddChild("details");
        for (lines.First(); !lines.Eof(); lines.Next()) {
            xml::Element detail = details.AddChild("detail");
            detail.AddChild("sku_code", core::FieldText(lines, "sku_code"));
            detail.AddChild("count", core::FieldText(lines, "GoodsCount"));
            // The whole quantity goes out under count, so the defective quantity is fixed at zero.
            detail.AddChild("junk_count", "0");
        }
    }

    return LoggedDocument(doc, "出库单申请请求xml: ");
}

std::string TWMSImpl::BuildStockOutCancelXml(TDataSet& bill) {
    // The order_id is the same BillID that BuildStockOutXml sent, so the cancel refers to that
    // notice.
    return BuildCancelXml(core::FieldText(bill, "WMSWarehouseCode"), "order_id",
                          core::FieldText(bill, "BillID"), "出库单取消请求xml: ");
}

}  // namespace ems
