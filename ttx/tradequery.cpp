// Sales orders after their submit: the shipment the warehouse holds for an order or a stock-out bill, the
// carrier and waybill written back for a batch of orders, the delivery check and the shipment dialog.

#include <exception>
#include <stdexcept>
#include <string>

#include "core/bills.h"
#include "core/prompt.h"
#include "core/stockoutdetail.h"
#include "platform/text/text.h"
#include "ttx/layouts.h"
#include "ttx/wmsimpl.h"

namespace ttx {
namespace {

std::string OrderSql(const std::string& condition) {
    return "select a.TradeID, a.TradeNo, a.WareHouseID, b.WMSWarehouseCode from G_Trade_TradeList a "
           "left outer join G_Wms_TTX_WareHouseList b on a.WareHouseID = b.WareHouseID where " +
           condition;
}

// The text of a required child of a shipped line; its absence ends the reading of the reply.
std::string RequiredText(const pugi::xml_node& item, const char* name) {
    for (pugi::xml_node child : item.children())
        if (xml::NodeNameIs(child, name)) return xml::AnsiText(child);
    throw std::runtime_error(std::string("出库货品缺少 ") + name + " 元素");
}

}  // namespace

TAnswer TWMSImpl::QueryShipments(TDataSet& row, TShipmentOf of) {
    const bool byOrder = of == TShipmentOf::Order;
    const TAnswer answer = Link.Query(
        byOrder ? request::OrderShipments : request::BillShipments, core::FieldText(row, "WMSWarehouseCode"),
        core::FieldText(row, byOrder ? "TradeNo" : "BillID"), IsDebug, [this](const core::TReply& reply) {
            // Nothing of an earlier order's shipment may be shown or stored with this one.
            sShipmentCompany.clear(), sShipmentWareHouse.clear(), sShipmentId.clear(),
                sShipmentCarrier.clear(), sTrackingNumber.clear(), sShipmentDate.clear();
            ClearStockOutDetails();
            for (pugi::xml_node shipment : reply.Document.document_element().children()) {
                if (!xml::NodeNameIs(shipment, "SHIPMENT")) continue;
                for (pugi::xml_node field : shipment.children()) {
                    if (xml::NodeNameIs(field, "Company")) sShipmentCompany = xml::AnsiText(field);
                    if (xml::NodeNameIs(field, "WareHouse")) sShipmentWareHouse = xml::AnsiText(field);
                    if (xml::NodeNameIs(field, "ShipmentId")) sShipmentId = xml::AnsiText(field);
                    if (xml::NodeNameIs(field, "Carrier")) sShipmentCarrier = xml::AnsiText(field);
                    if (xml::NodeNameIs(field, "TrackingNumber")) sTrackingNumber = xml::AnsiText(field);
                    if (xml::NodeNameIs(field, "ShipmentDate")) sShipmentDate = xml::AnsiText(field);
                }
                for (pugi::xml_node item : shipment.child("Items").children()) {
                    if (!xml::NodeNameIs(item, "Item")) continue;
                    TStockOutDetails line;
                    line.Item = RequiredText(item, "Item");
                    line.ItemName = RequiredText(item, "ItemName");
                    line.ItemCount = RequiredText(item, "ItemCount");
                    line.ItemStatus = ChildText(item, "ItemStatus");
                    lstStockOutDetails.push_back(std::move(line));
                }
            }
        });
    return answer == TAnswer::Empty ? TAnswer::Missing : answer;
}

void TWMSImpl::QueryTradeStatus(std::string tradeIds) {
    EnsureDebugFlag();
    // A refused query ends the batch: the orders after it are not asked for.
    bool refused = false;
    core::TCarrierCodes carriers("G_Wms_TTX_LogisticInfo");
    // Every post of the batch only asks, so one connection serves them all.
    const core::TWMSAPI::TKeptConnection kept = Link.KeepConnection();
    core::ForEachListedBill(OrderSql(""), "a.TradeID", tradeIds,
                            [this, &refused, &carriers](TDataSet& order) {
                                if (!refused) refused = !ApplyTradeDelivery(order, carriers);
                            });
}

bool TWMSImpl::ApplyTradeDelivery(TDataSet& order, core::TCarrierCodes& carriers) {
    const std::string tradeNo = core::FieldText(order, "TradeNo");
    // Asked by the order number, logged as a stock-out bill's shipment.
    const TAnswer answer = Link.Query(
        request::BillShipments, core::FieldText(order, "WMSWarehouseCode"), tradeNo, IsDebug,
        [&](const core::TReply& reply) {
            for (pugi::xml_node shipment : reply.Document.document_element().children()) {
                if (!xml::NodeNameIs(shipment, "SHIPMENT")) continue;
                std::string shipmentId = "0", carrier = "0", trackingNumber;
                for (pugi::xml_node field : shipment.children()) {
                    if (xml::NodeNameIs(field, "ShipmentId")) shipmentId = xml::AnsiText(field);
                    if (xml::NodeNameIs(field, "Carrier")) carrier = xml::AnsiText(field);
                    if (xml::NodeNameIs(field, "TrackingNumber")) trackingNumber = xml::AnsiText(field);
                }
                // An answer naming another order may answer an earlier question: the kept connection ends
                // with it.
                if (shipmentId != "0" && shipmentId != tradeNo) Link.EndKeptConnection();
                // Only the order asked for is written, and only with a waybill to write.
                if (shipmentId == "0" || shipmentId != tradeNo || carrier == "0" || trackingNumber.empty())
                    continue;
                const std::string& logisticId = carriers.Of(carrier);  // LookupLogisticID, once per code
                // A carrier code without a mapping keeps the order's carrier.
                const std::string carrierSet =
                    logisticId.empty() ? std::string() : "LogisticID = " + core::QuotedStr(logisticId) + ", ";
                core::ExecSql("Update G_Trade_TradeList set " + carrierSet +
                              "PostID= " + core::QuotedStr(trackingNumber) +
                              " where TradeID=" + core::FieldText(order, "TradeID"));
            }
        });
    if (answer == TAnswer::Missing)
        core::ShowPrompt("订单号[" + tradeNo + "]在WMS系统中还未发货,不能更新订单运单号");
    return answer != TAnswer::Refused;
}

bool TWMSImpl::DeliverTrade(std::int32_t tradeId) {
    EnsureDebugFlag();
    core::TQuery query(OrderSql("a.TradeID=" + text::IntToStr(tradeId)));
    TDataSet& order = query.DataSet();
    if (order.IsEmpty()) return false;
    if (core::RefuseIfUnmapped(order, kUnmappedWarehouse)) return false;
    if (QueryShipments(order, TShipmentOf::Order) != TAnswer::Found) return false;
    // The stored shipment is a record for the client; the delivery stands without it.
    try {
        StoreShipment();
    } catch (const std::exception&) {
    }
    return true;
}

void TWMSImpl::StoreShipment() {
    InsertOrderConfirm();
    for (const TStockOutDetails& line : lstStockOutDetails) InsertOrderConfirmDetail(line);
}

void TWMSImpl::TrackTradeStatus(std::int32_t tradeId) {
    EnsureDebugFlag();
    core::TQuery query(OrderSql("a.TradeID=" + text::IntToStr(tradeId)));
    TDataSet& order = query.DataSet();
    if (order.IsEmpty()) return;
    if (core::RefuseIfUnmapped(order, kUnmappedWarehouse)) return;
    const TAnswer answer = QueryShipments(order, TShipmentOf::Order);
    // After a failure its box is all there is to say: no state was read.
    if (answer == TAnswer::Refused || answer == TAnswer::Unread) return;
    ShowShipment("销售出库查询", answer == TAnswer::Found, order, core::FieldText(order, "TradeNo"));
}

void TWMSImpl::ShowShipment(const std::string& caption, bool found, TDataSet& row,
                            const std::string& number) {
    core::TResultContent content;
    content.caption = caption;
    if (found) {
        content.values = {sShipmentCompany, sShipmentWareHouse, sShipmentId, sShipmentCarrier,
                          sTrackingNumber,  sShipmentDate,      "已出库"};
        for (const TStockOutDetails& line : lstStockOutDetails)
            content.lines.push_back(
                {line.Item, line.ItemName, line.ItemCount, line.ItemStatus == "1" ? "可用" : "不可用"});
    } else {
        const std::string wareHouse = core::FieldText(row, "WMSWarehouseCode");
        content.values = {Link.Settings().sOwnerCode, wareHouse, number, "", "", "", "未出库"};
    }
    core::ShowStockOutDetail(StockOutLayout(), content);
}

void TWMSImpl::InsertOrderConfirm() {
    ExecWithTexts(
        "Insert into G_Wms_TTX_OrderConfirm (CompanyID, WareHouseID, OrderId, CarrierID, TrackingNumber, "
        "OperateDate) values (:CompanyID, :WareHouseID, :OrderId, :CarrierID, :TrackingNumber, :OperateDate)",
        {{"CompanyID", sShipmentCompany},
         {"WareHouseID", sShipmentWareHouse},
         {"OrderId", sShipmentId},
         {"CarrierID", sShipmentCarrier},
         {"TrackingNumber", sTrackingNumber},
         {"OperateDate", sShipmentDate}});
}

void TWMSImpl::InsertOrderConfirmDetail(const TStockOutDetails& line) {
    // This statement has a blank before its column list, the stock-in one none.
    InsertConfirmDetail("G_Wms_TTX_OrderConfirm_Detail ", "OrderId", sShipmentCompany, sShipmentWareHouse,
                        sShipmentId, line);
}

}  // namespace ttx
