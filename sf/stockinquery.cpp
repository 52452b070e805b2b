// Stock-in bills: state and lines at the SF warehouse, and the receipt check of the client's audit.

#include "core/prompt.h"
#include "core/stockindetail.h"
#include "platform/text/text.h"
#include "sf/protocol.h"
#include "sf/wmsimpl.h"

namespace sf {
namespace {

std::string StockInBillSql(std::int32_t stockInId) {
    return "select a.theCause, a.BillID, a.WareHouseID, b.WMSWarehouseCode from G_Stock_StockIN a "
           "left outer join G_Wms_SF_WareHouseList b on a.WareHouseID = b.WarehouseID where a.StockINID=" +
           text::IntToStr(stockInId);
}

const char* StockInStateWord(const std::string& status) {
    if (status == "00") return "未收货";
    if (status == "10") return "已收货";
    return "已取消";
}

std::string BuildStockInQueryXml(const TWMSImpl& impl, const TDataSet& bill) {
    TRequestDocument doc("queryData", "ordernos");
    doc.AddIfSet("ORDERNO", core::FieldText(bill, "BillID"));
    doc.Add("WAREHOUSEID", core::FieldText(bill, "WMSWarehouseCode"));
    doc.Add("CUSTOMERID", impl.WMSSFCUSTID);
    return doc.Text(impl, "入库单状态查询请求xml: ");
}

// Fills the stock-in result from an accepted reply. An item without goods code, description or expected
// quantity ends the whole walk: what was read before it stays.
void ReadStockInResult(TWMSImpl& impl, const pugi::xml_document& reply) {
    for (pugi::xml_node info : OrderNosChildren(reply)) {
        if (!NodeNameIs(info, "orderinfo")) continue;
        ChildValue(info, "ORDERNO", impl.StockInORDERNO);
        ChildValue(info, "STATUS", impl.StockInSTATUS);
        ChildValue(info, "WMSNO", impl.StockInWMSNO);
        for (pugi::xml_node item : FirstChild(info, "items").children()) {
            if (item.type() != pugi::node_element || !NodeNameIs(item, "item")) continue;
            core::TStockInDetails line;
            if (!ChildValue(item, "SKU", line.SKU) || !ChildValue(item, "DESCR_C", line.DESCR_C) ||
                !ChildValue(item, "EXPECTEDQTY_EACH", line.EXPECTEDQTY_EACH))
                return;
            if (!ChildValue(item, "RECEIVEDQTY_EACH", line.RECEIVEDQTY_EACH)) line.RECEIVEDQTY_EACH = "0";
            impl.StockInDetails.push_back(std::move(line));
        }
    }
}

bool SendStockInQuery(TWMSImpl& impl, const TDataSet& bill, const std::string& type) {
    std::string posted = PostRequest(impl, QueryStockInMessage(type), BuildStockInQueryXml(impl, bill));
    bool accepted = false;
    try {
        TReply reply;
        if (!ReadReply(impl, posted, "入库单查询响应xml: ", reply) ||
            !CheckReply(reply, "入库单查询失败, 错误码: "))
            return false;
        accepted = true;
        impl.ClearStockInDetails();
        ReadStockInResult(impl, reply.Document);
    } catch (...) {
        // An unreadable reply fails silently; once accepted, what was read is shown.
    }
    return accepted;
}

bool IsStockInReceived(const TWMSImpl& impl, const TDataSet& bill, const std::string& type) {
    std::string posted = PostRequest(impl, QueryStockInMessage(type), BuildStockInQueryXml(impl, bill));
    try {
        TReply reply;
        if (!ReadReply(impl, posted, "入库单状态查询响应xml: ", reply) || ShowTransportFailure(reply))
            return false;
        // A refusal is no answer to the audit: the caller says the bill is not received.
        return reply.Contains("<returnFlag>1</returnFlag>") && reply.Contains("<STATUS>10</STATUS>");
    } catch (...) {
        return false;
    }
}

}  // namespace

bool TWMSImpl::WarehouseMapped(const TDataSet& bill) {
    if (!core::FieldText(bill, "WMSWarehouseCode").empty()) return true;
    core::ShowPrompt("Zembrin仓库编码: " + core::FieldText(bill, "WareHouseID") + "\r\n" +
                     "未设置对应的顺丰WMS仓库代码,请在“设置-仓储接口-仓库列表中设置匹配。“");
    return false;
}

void TWMSImpl::QueryStockInStatus(std::int32_t stockInId) {
    EnsureDebugFlag();
    // Nothing of an earlier bill may show in this bill's dialog.
    StockInORDERNO.clear();
    StockInWMSNO.clear();
    StockInSTATUS.clear();
    ClearStockInDetails();

    core::TQuery billQuery(StockInBillSql(stockInId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty() || !WarehouseMapped(bill)) return;
    const std::string theCause = core::FieldText(bill, "theCause");
    if (!SendStockInQuery(*this, bill, StockInType(theCause))) return;

    const core::TResultLayout& layout = core::SFStockInLayout();
    core::ShowStockInDetail(layout,
                            {.caption = layout.CaptionFor(theCause),
                             .values = {StockInWMSNO, StockInORDERNO, StockInStateWord(StockInSTATUS)},
                             .lines = core::StockInLines(StockInDetails)});
}

bool TWMSImpl::CheckStockInAudit(std::int32_t stockInId) {
    EnsureDebugFlag();
    core::TQuery billQuery(StockInBillSql(stockInId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    const std::string theCause = core::FieldText(bill, "theCause");
    // A stock count is the client's own business: the warehouse is not asked.
    if (theCause == "库存盘点") return true;
    if (!WarehouseMapped(bill)) return false;
    if (!IsStockInReceived(*this, bill, StockInType(theCause))) {
        core::ShowPrompt("顺丰WMS系统中入库单还未收货");
        return false;
    }
    return true;
}

}  // namespace sf
