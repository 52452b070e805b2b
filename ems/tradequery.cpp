// Sales-order states: the status steps the EMS service pushes into the client's tables, taken into the
// orders, checked before the client delivers an order and shown as the order's history.

#include <string>

#include "core/global.h"
#include "core/hosthelpers.h"
#include "core/prompt.h"
#include "core/waybillnodetail.h"
#include "ems/protocol.h"
#include "ems/wmsimpl.h"
#include "platform/text/text.h"

namespace ems {
namespace {

// Decimal ids separated by single commas: the only list that may go into the statement.
bool IsIdList(const std::string& list) {
    bool digitBefore = false;
    for (char c : list) {
        if (c >= '0' && c <= '9')
            digitBefore = true;
        else if (c == ',' && digitBefore)
            digitBefore = false;
        else
            return false;
    }
    return digitBefore;
}

}  // namespace

// The order state operations do not read the debug switch.

void TWMSImpl::QueryTradeStatus(std::string tradeIds) {
    if (!IsIdList(tradeIds)) return;
    core::TQuery orderQuery("select a.TradeID, a.TradeNo from G_Trade_TradeList a Where a.TradeID in ( " +
                            tradeIds + ")");
    TDataSet& orders = orderQuery.DataSet();
    if (orders.RecordCount() == 0) return;
    for (orders.First(); !orders.Eof(); orders.Next()) ApplyTradeDelivery(orders);
}

void TWMSImpl::ApplyTradeDelivery(TDataSet& order) {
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
        std::string carrierId;
        {
            core::TQuery carrier(
                "select LogisticID from G_Wms_EMS_LogisticInfo where WMSlogisticsProviderCode=" +
                core::QuotedStr(core::FieldText(latest, "LogisticProviderId")));
            if (!carrier->IsEmpty())
                carrierId = text::IntToStr(carrier->FieldByName("LogisticID").AsInteger());
        }
        const std::string waybill = core::FieldText(latest, "mailno");
        // A carrier code without a mapping keeps the order's carrier; an empty waybill keeps the stored one.
        if (carrierId.empty() && waybill.empty()) return;
        std::string sets;
        if (!carrierId.empty()) sets = "LogisticID = " + carrierId;
        if (!waybill.empty())
            sets += (sets.empty() ? "" : ", ") + std::string("PostID= ") + core::QuotedStr(waybill);
        Database->ExecSQL("Update G_Trade_TradeList set " + sets + " where TradeID=" + tradeId, nullptr, 0);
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
    const std::string reply =
        core::CallHostCommand("WMSEMSTradeOutCancel", core::FieldText(order, "TradeID"));
    if (reply == "1") return true;
    core::ShowPrompt(reply);
    return false;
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
    core::ShowWayBillNoDetail(core::EMSWayBillNoLayout(), content);
}

}  // namespace ems
