#pragma once
// Replies of the fake SF service to the status and track queries: "ordernos" holding "orderinfo" elements
// (stock bills with their "items", sales orders with carrier and waybill), and the route steps of an order.
// Texts given are system texts; an element left out of a field list is missing from the reply.

#include <optional>
#include <string>
#include <vector>

#include "tests/support/fake_sf.h"

namespace fake {

// "<name>text</name>" for each field, in order; markup characters in the texts are escaped.
std::string XmlElements(const Fields& fields);

// One "orderinfo": its fields in order, then, when items is set, "items" with one "item" per entry.
struct OrderInfo {
    Fields fields;
    std::optional<std::vector<Fields>> items;
};
std::string OrderInfoXml(const OrderInfo& info);

// A stock bill's orderinfo: ORDERNO, STATUS, WMSNO, then its items.
OrderInfo StockOrderInfo(const std::string& orderNo, const std::string& status, const std::string& wmsNo,
                         std::vector<Fields> items = {});
// SKU, DESCR_C, EXPECTEDQTY_EACH, RECEIVEDQTY_EACH.
Fields StockInItem(const std::string& sku, const std::string& descr, const std::string& expected,
                   const std::string& received);
// SKU, DESCR_C, QTYORDERED_EACH, QTYSHIPPED_EACH.
Fields StockOutItem(const std::string& sku, const std::string& descr, const std::string& ordered,
                    const std::string& shipped);
// A sales order's orderinfo: ORDERNO, STATUS, CARRIERID, DELIVERYNO.
OrderInfo TradeOrderInfo(const std::string& orderNo, const std::string& status, const std::string& carrierId,
                         const std::string& deliveryNo);

// "<ordernos>" around the orderinfo elements.
std::string OrderNosXml(const std::vector<OrderInfo>& infos);
// A status reply: "<returnFlag>flag</returnFlag>" (left out when flag is empty), then one "ordernos".
Answer SfStatus(const std::vector<OrderInfo>& infos, const std::string& flag = "1");

// A route step: acceptTime, acceptAddress, status, remark.
Fields TrackStep(const std::string& acceptTime, const std::string& acceptAddress, const std::string& status,
                 const std::string& remark);
// "<ordernos>" with order_id, waybill_no and, when steps is set, "steps" with one "step" per entry.
std::string TrackXml(const std::string& orderId, const std::string& waybillNo,
                     const std::optional<std::vector<Fields>>& steps);
// A track reply: "<returnFlag>1</returnFlag>", then the track's ordernos.
Answer SfTrack(const std::string& orderId, const std::string& waybillNo,
               const std::optional<std::vector<Fields>>& steps);

}  // namespace fake
