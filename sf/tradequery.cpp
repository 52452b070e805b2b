// Sales orders after their submit: states of a batch with carrier and waybill written back, the delivery
// check of one order, and its route steps.

#include <exception>

#include "core/bills.h"
#include "core/debuglog.h"
#include "core/hostlink.h"
#include "core/prompt.h"
#include "core/waybillnodetail.h"
#include "platform/text/text.h"
#include "sf/layouts.h"
#include "sf/protocol.h"
#include "sf/wmsimpl.h"

namespace sf {
namespace {

const char* const kOrderSql =
    "select a.TradeID, a.TradeNo, a.WareHouseID, b.WMSWarehouseCode from G_Trade_TradeList a "
    "left outer join G_Wms_SF_WareHouseList b on a.WareHouseID = b.WarehouseID where ";

// What a status reply tells of one order, with the defaults of a missing element.
struct TOrderState {
    std::string ORDERNO = "0";
    std::string STATUS;
    std::string CARRIERID = "0";
    std::string DELIVERYNO;

    bool Shipped() const {
        return STATUS == "10" && ORDERNO != "0" && CARRIERID != "0" && !DELIVERYNO.empty();
    }
};

// Writes carrier and waybill into the order the reply names. An unmapped carrier code leaves the order's
// carrier as it is. A failed write is logged and the batch goes on.
void WriteShipment(const TOrderState& state, core::TCarrierCodes& carriers) {
    const std::string& logisticId = carriers.Of(state.CARRIERID);  // LookupLogisticID, once per code
    std::string sql = "update G_Trade_TradeList set ";
    if (!logisticId.empty()) sql += "LogisticID=" + core::QuotedStr(logisticId) + ", ";
    sql += "PostID=" + core::QuotedStr(state.DELIVERYNO) + " where TradeNO=" + core::QuotedStr(state.ORDERNO);
    try {
        core::ExecSql(sql);
    } catch (const std::exception& e) {
        core::WriteDebugLog(std::string("数据库操作异常：") + e.what() + " SQL=" + sql);
    }
}

}  // namespace

void TWMSImpl::SendTradeStatusQuery(const TDataSet& order, core::TCarrierCodes& carriers) {
    // An unreadable reply or a failed carrier look-up ends this order's step; the batch goes on.
    const std::string tradeNo = core::FieldText(order, "TradeNo");
    Link.Send(request::QueryTrade, BuildTradeQueryXml(order), IsDebug,
              [this, &carriers, &tradeNo](const core::TReply& reply) {
                  for (pugi::xml_node info : OrderNosChildren(reply.Document)) {
                      if (!NodeNameIs(info, "orderinfo")) continue;
                      TOrderState state;
                      // An answer naming another order may answer an earlier question: the kept
                      // connection ends with it. Its shipment still goes to the order it names.
                      if (ChildValue(info, "ORDERNO", state.ORDERNO) && state.ORDERNO != tradeNo)
                          Link.EndKeptConnection();
                      ChildValue(info, "STATUS", state.STATUS);
                      ChildValue(info, "CARRIERID", state.CARRIERID);
                      ChildValue(info, "DELIVERYNO", state.DELIVERYNO);
                      if (state.Shipped()) WriteShipment(state, carriers);
                  }
              });
}

bool TWMSImpl::IsTradeShipped(const TDataSet& order) {
    bool shipped = false;
    return Link.Send(request::QueryTrade, BuildTradeQueryXml(order), IsDebug,
                     [&shipped](const core::TReply& reply) {
                         for (pugi::xml_node info : OrderNosChildren(reply.Document)) {
                             std::string status;
                             if (NodeNameIs(info, "orderinfo") && ChildValue(info, "STATUS", status) &&
                                 status == "10")
                                 shipped = true;
                         }
                     }) &&
           shipped;
}

std::string TWMSImpl::BuildTradeTrackXml(const TDataSet& order) {
    TRequestDocument doc("queryData", "ordernos");
    doc.Add("orderid", core::FieldText(order, "TradeNo"));
    doc.Add("company", Link.Settings().WMSSFCUSTID);
    return doc.Text(IsDebug, "订单状态跟踪请求xml: ");
}

bool TWMSImpl::SendTradeTrack(const TDataSet& order) {
    // Once accepted, what was read is shown.
    return Link.Send(request::TrackTrade, BuildTradeTrackXml(order), IsDebug,
                     [this](const core::TReply& reply) {
                         ClearWaybillSteps();
                         for (pugi::xml_node node : OrderNosChildren(reply.Document)) {
                             if (NodeNameIs(node, "order_id")) {
                                 order_id = xml::AnsiText(node);
                             } else if (NodeNameIs(node, "waybill_no")) {
                                 waybill_no = xml::AnsiText(node);
                             } else if (NodeNameIs(node, "steps")) {
                                 for (pugi::xml_node step : node.children()) {
                                     if (step.type() != pugi::node_element || !NodeNameIs(step, "step"))
                                         continue;
                                     TOrderWaybillNoDetails detail;
                                     ChildValue(step, "acceptTime", detail.acceptTime);
                                     ChildValue(step, "acceptAddress", detail.acceptAddress);
                                     ChildValue(step, "status", detail.status);
                                     ChildValue(step, "remark", detail.remark);
                                     WaybillSteps.push_back(std::move(detail));
                                 }
                             }
                         }
                     });
}

std::string TWMSImpl::BuildTradeQueryXml(const TDataSet& row) {
    return BuildOrderNoXml("queryData", core::FieldText(row, "TradeNo"), TOrderNo::Always,
                           core::FieldText(row, "WMSWarehouseCode"), "订单状态查询请求xml: ");
}

void TWMSImpl::QueryTradeStatus(std::string tradeIds) {
    EnsureDebugFlag();
    core::TCarrierCodes carriers("G_Wms_SF_LogisticInfo");
    // Every post of the batch only asks, so one connection serves them all.
    const core::TWMSAPI::TKeptConnection kept = Link.KeepConnection();
    core::ForEachListedBill(kOrderSql, "a.TradeID", tradeIds,
                            [this, &carriers](TDataSet& order) { SendTradeStatusQuery(order, carriers); });
}

bool TWMSImpl::DeliverTrade(std::int32_t tradeId) {
    EnsureDebugFlag();
    core::TQuery orderQuery(kOrderSql + ("a.TradeID=" + text::IntToStr(tradeId)));
    TDataSet& order = orderQuery.DataSet();
    return !order.IsEmpty() && IsTradeShipped(order);
}

void TWMSImpl::TrackTradeStatus(std::int32_t tradeId) {
    EnsureDebugFlag();
    // Nothing of an earlier order may show in this order's dialog.
    order_id.clear();
    waybill_no.clear();
    ClearWaybillSteps();

    core::TQuery orderQuery("select TradeID, TradeNo from G_Trade_TradeList where TradeID=" +
                            text::IntToStr(tradeId));
    TDataSet& order = orderQuery.DataSet();
    if (order.IsEmpty() || !SendTradeTrack(order)) return;
    core::ShowWayBillNoDetail(
        WayBillNoLayout(),
        {.caption = "订单状态跟踪", .values = {order_id, waybill_no}, .lines = WaybillLines(WaybillSteps)});
}

}  // namespace sf
