// Stock-out bills: state and lines at the SF warehouse, and the shipment check of the client's audit.

#include "core/prompt.h"
#include "core/stockoutdetail.h"
#include "platform/text/text.h"
#include "sf/protocol.h"
#include "sf/wmsimpl.h"

namespace sf {
namespace {

const char* StockOutStateWord(const std::string& status) {
    if (status == "00") return "未出库";
    if (status == "10") return "已出库";
    if (status == "88") return "已冻结";
    return "已取消";
}

std::string BuildStockOutQueryXml(const TWMSImpl& impl, const TDataSet& bill) {
    TRequestDocument doc("queryData", "ordernos");
    doc.Add("ORDERNO", core::FieldText(bill, "BillID"));
    doc.Add("WAREHOUSEID", core::FieldText(bill, "WMSWarehouseCode"));
    doc.Add("CUSTOMERID", impl.WMSSFCUSTID);
    return doc.Text(impl, "出库单状态查询请求xml: ");
}

// Fills the stock-out result from an accepted reply. An item without goods code, description or ordered
// quantity ends the whole walk: what was read before it stays.
void ReadStockOutResult(TWMSImpl& impl, const pugi::xml_document& reply) {
    for (pugi::xml_node info : OrderNosChildren(reply)) {
        if (!NodeNameIs(info, "orderinfo")) continue;
        ChildValue(info, "ORDERNO", impl.StockOutORDERNO);
        ChildValue(info, "STATUS", impl.StockOutSTATUS);
        ChildValue(info, "WMSNO", impl.StockOutWMSNO);
        for (pugi::xml_node item : FirstChild(info, "items").children()) {
            if (item.type() != pugi::node_element || !NodeNameIs(item, "item")) continue;
            core::TStockOutDetails line;
            if (!ChildValue(item, "SKU", line.SKU) || !ChildValue(item, "DESCR_C", line.DESCR_C) ||
                !ChildValue(item, "QTYORDERED_EACH", line.QTYORDERED_EACH))
                return;
            if (!ChildValue(item, "QTYSHIPPED_EACH", line.QTYSHIPPED_EACH)) line.QTYSHIPPED_EACH = "0";
            impl.StockOutDetails.push_back(std::move(line));
        }
    }
}

// Type "3", a sales stock-out, is asked for by its sales order.
bool SendStockOutQuery(TWMSImpl& impl, const TDataSet& bill, const std::string& type) {
    std::string document = type == "3" ? BuildTradeQueryXml(impl, bill) : BuildStockOutQueryXml(impl, bill);
    std::string posted = PostRequest(impl, QueryStockOutMessage(type), document);
    bool accepted = false;
    try {
        TReply reply;
        if (!ReadReply(impl, posted, "出库单查询响应xml: ", reply) ||
            !CheckReply(reply, "出库单查询失败, 错误码: "))
            return false;
        accepted = true;
        impl.ClearStockOutDetails();
        ReadStockOutResult(impl, reply.Document);
    } catch (...) {
        // An unreadable reply fails silently; once accepted, what was read is shown.
    }
    return accepted;
}

bool IsStockOutDelivered(const TWMSImpl& impl, const TDataSet& bill, const std::string& type) {
    std::string posted = PostRequest(impl, CheckStockOutMessage(type), BuildStockOutQueryXml(impl, bill));
    try {
        TReply reply;
        if (!ReadReply(impl, posted, "出库单状态查询响应xml: ", reply) || ShowTransportFailure(reply))
            return false;
        // A refusal is no answer to the audit: the caller says the bill is not shipped.
        return reply.Contains("<returnFlag>1</returnFlag>") && reply.Contains("<STATUS>10</STATUS>");
    } catch (...) {
        return false;
    }
}

}  // namespace

void TWMSImpl::QueryStockOutStatus(std::int32_t stockOutId) {
    EnsureDebugFlag();
    // Nothing of an earlier bill may show in this bill's dialog.
    StockOutORDERNO.clear();
    StockOutWMSNO.clear();
    StockOutSTATUS.clear();
    ClearStockOutDetails();

    core::TQuery billQuery(
        "select a.theCause, a.BillID, a.WareHouseID, a.operationid, b.WMSWarehouseCode, c.TradeNo "
        "from G_Stock_StockOut a left outer join G_Wms_SF_WareHouseList b on a.WareHouseID = b.WarehouseID "
        "left outer join G_Trade_TradeList c on a.operationid = c.tradeid where a.StockOutID=" +
        text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty() || !WarehouseMapped(bill)) return;
    const std::string theCause = core::FieldText(bill, "theCause");
    const char* type = theCause == "采购退货" ? "1" : theCause == "销售出库" ? "3" : "2";
    if (!SendStockOutQuery(*this, bill, type)) return;

    const core::TResultLayout& layout = core::SFStockOutLayout();
    core::ShowStockOutDetail(layout,
                             {.caption = layout.CaptionFor(theCause),
                              .values = {StockOutWMSNO, StockOutORDERNO, StockOutStateWord(StockOutSTATUS)},
                              .lines = core::StockOutLines(StockOutDetails)});
}

bool TWMSImpl::CheckStockOutAudit(std::int32_t stockOutId) {
    EnsureDebugFlag();
    core::TQuery billQuery(
        "select a.theCause, a.BillID, a.WareHouseID, b.WMSWarehouseCode from G_Stock_StockOut a "
        "left outer join G_Wms_SF_WareHouseList b on a.WareHouseID = b.WarehouseID where a.StockOutID=" +
        text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty() || !WarehouseMapped(bill)) return false;
    const std::string theCause = core::FieldText(bill, "theCause");
    // A sales stock-out ships as its sales order: the bill itself is not asked about.
    if (theCause == "销售出库") return true;
    if (!IsStockOutDelivered(*this, bill, theCause == "采购退货" ? "1" : "2")) {
        core::ShowPrompt("顺丰WMS系统中出库单还未出库");
        return false;
    }
    return true;
}

}  // namespace sf
