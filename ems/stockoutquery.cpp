// Stock-out states: the stock-out confirmations and, for a sales stock-out, the order's status steps that the
// EMS service pushes into the client's tables, shown and checked before the client audits a bill.

#include <string>
#include <utility>
#include <vector>

#include "core/bills.h"
#include "core/prompt.h"
#include "core/query.h"
#include "core/stockoutdetail.h"
#include "ems/layouts.h"
#include "ems/protocol.h"
#include "ems/wmsimpl.h"
#include "platform/text/text.h"

namespace ems {
namespace {

// The lines of every row of the statement, each from the named columns (an empty name gives "0").
std::vector<core::TLine> Lines(const std::string& sql, const std::vector<const char*>& columns) {
    std::vector<core::TLine> lines;
    core::TQuery query(sql);
    TDataSet& ds = query.DataSet();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        core::TLine line;
        for (const char* column : columns) line.push_back(*column ? core::FieldText(ds, column) : "0");
        lines.push_back(std::move(line));
    }
    return lines;
}

// Where a stock-out's states are read from: a sales stock-out's through its sales order (OperationID is the
// order's id, written into the statements as a number), any other's through its bill number.
struct TStatesSource {
    std::string (*key)(TDataSet& bill);
    std::string statusSql;  // up to the key; statusOrder follows it
    std::string statusOrder;
    std::string (*state)(TDataSet& step);
    const char* timeColumn;
    std::string packagesSql;  // empty: no packages page
    std::string detailSql;
    std::vector<const char*> detailColumns;
};

std::string OrderKey(TDataSet& bill) {
    const std::string operationId = core::FieldText(bill, "OperationID");
    return text::IsDecimalNumber(operationId) ? operationId : std::string("NULL");
}

std::string BillKey(TDataSet& bill) { return core::QuotedStr(core::FieldText(bill, "BillID")); }

const TStatesSource kSalesStates{
    OrderKey,
    "select a.* from G_Wms_EMS_OrderConfirm a left outer join G_Trade_TradeList b "
    "on a.order_id = b.TradeNo where b.TradeID=",
    " order by a.operate_time",
    [](TDataSet& step) { return StatusWord(core::FieldText(step, "status"), "已取消发货"); },
    "operate_time",
    "select a.* from G_Wms_EMS_OrderConfirm_Package a left outer join G_Trade_TradeList b "
    "on a.order_id = b.TradeNo where b.TradeID=",
    "select a.*, b.GoodsName from G_Wms_EMS_OrderConfirm_Detail a "
    "left outer join V_WMS_EMSGoodsBarCode b on a.sku_code = b.sku_code "
    "left outer join G_Trade_TradeList c on a.order_id = c.TradeNo where c.TradeID=",
    {"sku_code", "GoodsName", "count", ""}};

const TStatesSource kOtherStates{
    BillKey,
    "select * from G_Wms_EMS_StockOutConfirm where order_id=",
    "",
    [](TDataSet&) { return std::string("已出库"); },
    "consign_time",
    "",
    "select a.*, b.GoodsName from G_Wms_EMS_StockOutConfirm_Detail a "
    "left outer join V_WMS_EMSGoodsBarCode b on a.sku_code = b.sku_code where a.order_id=",
    {"sku_code", "GoodsName", "count", "junk_count"}};

}  // namespace

// The state and audit operations do not read the debug switch.

void TWMSImpl::QueryStockOutStatus(std::int32_t stockOutId) {
    core::TQuery billQuery("select theCause, BillID, OperationID from G_Stock_StockOut where StockOutID=" +
                           text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return;
    const core::TBillCause cause = core::StockOutCause(bill);
    const TStatesSource& source = cause == core::TBillCause::SalesStockOut ? kSalesStates : kOtherStates;
    const std::string key = source.key(bill);

    core::TQuery statusQuery(source.statusSql + key + source.statusOrder);
    if (statusQuery.DataSet().IsEmpty()) {
        core::ShowPrompt("WMS系统没有推送给Zembrin出库单状态信息记录,请确认!");
        return;
    }

    const core::TResultLayout& layout = StockOutLayout();
    core::TResultContent content;
    content.caption = layout.CaptionFor(cause);
    core::TPageContent status, packages;
    TDataSet& steps = statusQuery.DataSet();
    for (steps.First(); !steps.Eof(); steps.Next())
        status.lines.push_back({core::FieldText(steps, "order_id"), source.state(steps),
                                core::FieldText(steps, source.timeColumn), core::FieldText(steps, "remark")});
    packages.visible = !source.packagesSql.empty();
    if (packages.visible)
        packages.lines =
            Lines(source.packagesSql + key, {"mailno", "length", "width", "height", "weight", "remark"});
    content.pages = {status, packages};
    content.lines = Lines(source.detailSql + key, source.detailColumns);
    core::ShowStockOutDetail(layout, content);
}

bool TWMSImpl::CheckStockOutAudit(std::int32_t stockOutId) {
    core::TQuery billQuery("select theCause, BillID, StockOutID from G_Stock_StockOut where StockOutID=" +
                           text::IntToStr(stockOutId));
    TDataSet& bill = billQuery.DataSet();
    if (bill.IsEmpty()) return false;
    if (core::StockOutCause(bill) == core::TBillCause::SalesStockOut) return true;
    const core::TAuditCheck check = IsStockOutDelivered(bill);
    if (check == core::TAuditCheck::NotYet) core::ShowPrompt("WMS系统中出库单可能还未出库,不能审核");
    return check == core::TAuditCheck::Passed;
}

core::TAuditCheck TWMSImpl::IsStockOutDelivered(TDataSet& bill) {
    const std::string billId = core::FieldText(bill, "BillID");
    core::TQuery confirm("select order_id from G_Wms_EMS_StockOutConfirm where order_id=" +
                         core::QuotedStr(billId));
    if (confirm.DataSet().IsEmpty()) {
        core::ShowPrompt("出库单号: " + billId + "暂无WMS出库单出库确认回传记录,需WMS系统推送数据");
        return core::TAuditCheck::NotYet;
    }
    // The client's refusal is the last word: the bill is confirmed shipped.
    return core::RunHostCommand("WMSEMSStockOutCancel", core::FieldText(bill, "StockOutID"))
               ? core::TAuditCheck::Passed
               : core::TAuditCheck::Failed;
}

}  // namespace ems
