// Stock-in bills: state and lines at the SF warehouse, and the receipt check of the client's audit.

#include "core/prompt.h"
#include "core/stockindetail.h"
#include "platform/text/text.h"
#include "sf/layouts.h"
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

}  // namespace

std::string TWMSImpl::BuildStockInQueryXml(const TDataSet& bill) {
    TRequestDocument doc("queryData", "ordernos");
    doc.AddIfSet("ORDERNO", core::FieldText(bill, "BillID"));
    doc.Add("WAREHOUSEID", core::FieldText(bill, "WMSWarehouseCode"));
    doc.Add("CUSTOMERID", WMSSFCUSTID);
    return doc.Text(*this, "入库单状态查询请求xml: ");
}

// Fills the stock-in result from an accepted reply. An item without goods code, description or expected
// quantity ends the whole walk: what was read before it stays.
void TWMSImpl::ReadStockInResult(const pugi::xml_document& reply) {
    for (pugi::xml_node info : OrderNosChildren(reply)) {
        if (!NodeNameIs(info, "orderinfo")) continue;
        ChildValue(info, "ORDERNO", StockInORDERNO);
        ChildValue(info, "STATUS", StockInSTATUS);
        ChildValue(info, "WMSNO", StockInWMSNO);
        for (pugi::xml_node item : FirstChild(info, "items").children()) {
            if (item.type() != pugi::node_element || !NodeNameIs(item, "item")) continue;
            core::TStockInDetails line;
            if (!ChildValue(item, "SKU", line.SKU) || !ChildValue(item, "DESCR_C", line.DESCR_C) ||
                !ChildValue(item, "EXPECTEDQTY_EACH", line.EXPECTEDQTY_EACH))
                return;
            if (!ChildValue(item, "RECEIVEDQTY_EACH", line.RECEIVEDQTY_EACH)) line.RECEIVEDQTY_EACH = "0";
            StockInDetails.push_back(std::move(line));
        }
    }
}

bool TWMSImpl::SendStockInQuery(const TDataSet& bill, const std::string& type) {
    return Send(QueryStockInMessage(type), BuildStockInQueryXml(bill),
                Accepting("入库单查询响应xml: ", "入库单查询失败, 错误码: "),
                [this](const core::TReply& reply) {
                    ClearStockInDetails();
                    ReadStockInResult(reply.Document);
                });
}

bool TWMSImpl::IsStockInReceived(const TDataSet& bill, const std::string& type) {
    // A refusal is no answer to the audit: the caller says the bill is not received.
    bool received = false;
    return Send(QueryStockInMessage(type), BuildStockInQueryXml(bill), Quiet("入库单状态查询响应xml: "),
                [&received](const core::TReply& reply) {
                    received = reply.Contains("<STATUS>10</STATUS>");
                }) &&
           received;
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
    if (!SendStockInQuery(bill, StockInType(theCause))) return;

    const core::TResultLayout& layout = StockInLayout();
    core::ShowStockInDetail(layout,
                            {.caption = layout.CaptionFor(theCause),
                             .values = {StockInWMSNO, StockInORDERNO, StockInStateWord(StockInSTATUS)},
                             .lines = StockInLines(StockInDetails)});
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
    if (!IsStockInReceived(bill, StockInType(theCause))) {
        core::ShowPrompt("顺丰WMS系统中入库单还未收货");
        return false;
    }
    return true;
}

}  // namespace sf
