// Sales orders after their submit, from the states the service pushed into the client's tables: carrier and
// waybill of shipped orders written back, and the delivery check of one order. None of them asks the service
// or reads the debug switch.

#include <exception>
#include <string>

#include "core/bills.h"
#include "core/debuglog.h"
#include "core/prompt.h"
#include "ht/wmsimpl.h"
#include "platform/text/text.h"

namespace ht {

void TWMSImpl::QueryTradeStatus(std::string tradeIds) {
    // The pushed state comes with its order (orderCode is the state table's key, so one row at most): one
    // statement for the batch rather than one per order.
    core::TCarrierCodes carriers("G_Wms_HT_LogisticInfo");
    core::ForEachListedBill(
        "select a.TradeID, a.TradeNo, b.orderCode, b.orderStatus, b.logisticsProviderCode, b.shippingOrderNo "
        "from G_Trade_TradeList a left outer join G_Wms_HT_SalesOrder b on a.TradeNo = b.orderCode Where ",
        "a.TradeID", tradeIds, [this, &carriers](TDataSet& order) { ApplyTradeDelivery(order, carriers); });
}

void TWMSImpl::ApplyTradeDelivery(TDataSet& state, core::TCarrierCodes& carriers) {
    const std::string tradeNo = core::FieldText(state, "TradeNo");
    if (state.FieldByName("orderCode").IsNull()) {
        core::ShowPrompt("订单号:" + tradeNo + "暂无WMS发货状态记录,需要百世WMS系统推送数据");
        return;
    }
    if (core::FieldText(state, "orderStatus") != "DELIVERED") return;

    // An unmapped carrier code keeps the order's carrier, and an empty waybill number keeps the stored one.
    std::string sql;
    try {
        const std::string& logisticId = carriers.Of(core::FieldText(state, "logisticsProviderCode"));
        const std::string waybill = core::FieldText(state, "shippingOrderNo");
        std::string assignments;
        if (!logisticId.empty() && logisticId != "0") assignments = "LogisticID = " + logisticId;
        if (!waybill.empty())
            assignments += (assignments.empty() ? "PostID= " : ", PostID= ") + core::QuotedStr(waybill);
        if (assignments.empty()) return;
        sql = "Update G_Trade_TradeList set " + assignments +
              " where TradeID=" + core::FieldText(state, "TradeID");
        core::ExecSql(sql);
    } catch (const std::exception& e) {
        // One order's failed write does not stop the batch; the log keeps what went wrong.
        core::WriteDebugLog(std::string("数据库操作异常：") + e.what() + " SQL=" + sql);
    }
}

bool TWMSImpl::DeliverTrade(std::int32_t tradeId) {
    const std::string id = text::IntToStr(tradeId);
    core::TQuery orderQuery(
        "select a.PostID, a.TradeID, a.TradeNo, b.shippingOrderNo, b.orderStatus from G_Trade_TradeList a "
        "left outer join G_Wms_HT_SalesOrder b on a.TradeNo = b.orderCode where a.TradeID=" +
        id);
    TDataSet& order = orderQuery.DataSet();
    if (order.IsEmpty()) {
        // The order's number is not at hand without its row; its id names it.
        core::ShowPrompt("订单号:" + id + "不存在, 发货失败");
        return false;
    }
    if (order.FieldByName("orderStatus").IsNull() || order.FieldByName("shippingOrderNo").IsNull()) {
        core::ShowPrompt("订单号:" + core::FieldText(order, "TradeNo") +
                         "暂无WMS发货状态记录,需百世WMS系统推送数据, 发货失败");
        return false;
    }
    if (core::FieldText(order, "orderStatus") != "DELIVERED") return false;
    // The client books the shipped order itself.
    return core::RunHostCommand("WMSTradeOutCancel", core::FieldText(order, "TradeID"));
}

void TWMSImpl::TrackTradeStatus(std::int32_t) {}

}  // namespace ht
