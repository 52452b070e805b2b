// Sales-order states: the status steps the EMS service pushes into the client's tables, taken into the
// orders, checked before the client delivers an order and shown as the order's history.

#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "core/query.h"
#include "core/waybillnodetail.h"
#include "ems/layouts.h"
#include "ems/protocol.h"
#include "ems/wmsimpl.h"
#include "platform/text/text.h"

namespace ems {

// The order state operations do not read the debug switch.

void TWMSImpl::QueryTradeStatus(std::string tradeIds) {
    // Only a list of decimal ids goes into the statement; any other list reads nothing.
    core::TCarrierCodes carriers("G_Wms_EMS_LogisticInfo");
    core::ForEachListedBill("select a.TradeID, a.TradeNo from G_Trade_TradeList a Where ", "a.TradeID",
                            tradeIds,
                            [this, &carriers](TDataSet& order) { ApplyTradeDelivery(order, carriers); });
}

void TWMSImpl::ApplyTradeDelivery(TDataSet& order, core::TCarrierCodes& carriers) {
    const std::string tradeNo = core::FieldText(order, "TradeNo");
    const std::string tradeId = core::FieldText(order, "TradeID");
    core::TQuery latestQuery(
        "select a.status, a.LogisticProviderId, b.mailno from G_Wms_EMS_OrderConfirm a "
        "left outer join G_Wms_EMS_OrderConfirm_Package b on a.order_id = b.order_id where a.order_id=" +
        core::QuotedStr(tradeNo) + " order by a.operate_time desc limit 1");
    TDataSet& latest = latestQuery.DataSet();
    if (latest.IsEmpty()) {
        core::ShowPrompt("订单号: " + tradeNo + "暂无WMS订单状态回传记录,需要WMS系统推送数据");
        return;
    }
    if (core::FieldText(latest, "status") != "SHIP") return;
    try {
        const std::string& carrierId = carriers.Of(core::FieldText(latest, "LogisticProviderId"));
        const std::string waybill = core::FieldText(latest, "mailno");
        // A carrier code without a mapping keeps the order's carrier; an empty waybill keeps the stored one.
        if (carrierId.empty() && waybill.empty()) return;
        std::string sets;
        if (!carrierId.empty()) sets = "LogisticID = " + carrierId;
        if (!waybill.empty())
            sets += (sets.empty() ? "" : ", ") + std::string("PostID= ") + core::QuotedStr(waybill);
        core::ExecSql("Update G_Trade_TradeList set " + sets + " where TradeID=" + tradeId);
    } catch (const std::exception&) {
        // One order that cannot be updated does not stop the others.
    }
}

bool TWMSImpl::DeliverTrade(std::int32_t tradeId) {
    const std::string id = text::IntToStr(tradeId);
    core::TQuery orderQuery(
        "select a.TradeID, a.TradeNo, b.status from G_Trade_TradeList a "
        "left outer join G_Wms_EMS_OrderConfirm b on a.TradeNo = b.order_id where a.TradeID=" +
        id + " order by b.operate_time desc limit 1");
    TDataSet& order = orderQuery.DataSet();
    if (order.IsEmpty()) {
        core::ShowPrompt("订单号: " + id + "不存在, 发货失败");
        return false;
    }
    if (order.FieldByName("status").IsNull()) {
        core::ShowPrompt("订单号: " + core::FieldText(order, "TradeNo") +
                         "暂无WMS订单状态回传记录,需WMS系统推送数据, 发货失败");
        return false;
    }
    if (core::FieldText(order, "status") != "SHIP") return false;
    return core::RunHostCommand("WMSEMSTradeOutCancel", core::FieldText(order, "TradeID"));
}

void TWMSImpl::TrackTradeStatus(std::int32_t tradeId) {
    core::TQuery stepsQuery(
        "select a.* from G_Wms_EMS_OrderConfirm a left outer join G_Trade_TradeList b on a.order_id = "
        "b.TradeNo "
        "where b.TradeID=" +
        text::IntToStr(tradeId) + " order by a.operate_time");
    TDataSet& steps = stepsQuery.DataSet();
    if (steps.RecordCount() == 0) return;
    core::TResultContent content;
    content.caption = "订单状态跟踪";
    for (; !steps.Eof(); steps.Next())
        content.lines.push_back({core::FieldText(steps, "operate_time"),
                                 StatusWord(core::FieldText(steps, "status"), "取消发货"),
                                 core::FieldText(steps, "remark")});
    core::ShowWayBillNoDetail(WayBillNoLayout(), content);
}

}  // namespace ems
