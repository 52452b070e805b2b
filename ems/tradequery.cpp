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
    // One statement for the batch: each listed order with its latest step (a step no other step of the order
    // follows; a step without a time sorts last), with one of the step's parcels. Steps of the same time and
    // further parcels come as further rows of the order, of which the first counts, as the single order's
    // "order by operate_time desc limit 1" takes one of them. Only a list of decimal ids goes into the
    // statement; any other list reads nothing.
    core::TCarrierCodes carriers("G_Wms_EMS_LogisticInfo");
    std::string takenTradeId;
    core::ForEachListedBill(
        "select a.TradeID, a.TradeNo, b.order_id, b.status, b.LogisticProviderId, c.mailno "
        "from G_Trade_TradeList a "
        "left outer join G_Wms_EMS_OrderConfirm b on a.TradeNo = b.order_id and not exists (select 1 from "
        "G_Wms_EMS_OrderConfirm n where n.order_id = b.order_id and n.operate_time > b.operate_time) "
        "left outer join G_Wms_EMS_OrderConfirm_Package c on b.order_id = c.order_id Where ",
        "a.TradeID", tradeIds,
        [this, &carriers, &takenTradeId](TDataSet& latest) {
            const std::string tradeId = core::FieldText(latest, "TradeID");
            if (tradeId == takenTradeId) return;
            takenTradeId = tradeId;
            ApplyTradeDelivery(latest, carriers);
        },
        " order by a.TradeID, b.operate_time desc");
}

void TWMSImpl::ApplyTradeDelivery(TDataSet& latest, core::TCarrierCodes& carriers) {
    if (latest.FieldByName("order_id").IsNull()) {
        core::ShowPrompt("订单号: " + core::FieldText(latest, "TradeNo") +
                         "暂无WMS订单状态回传记录,需要WMS系统推送数据");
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
        core::ExecSql("Update G_Trade_TradeList set " + sets +
                      " where TradeID=" + core::FieldText(latest, "TradeID"));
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
    if (steps.IsEmpty()) return;
    core::TResultContent content;
    content.caption = "订单状态跟踪";
    for (; !steps.Eof(); steps.Next())
        content.lines.push_back({core::FieldText(steps, "operate_time"),
                                 StatusWord(core::FieldText(steps, "status"), "取消发货"),
                                 core::FieldText(steps, "remark")});
    core::ShowWayBillNoDetail(WayBillNoLayout(), content);
}

}  // namespace ems
