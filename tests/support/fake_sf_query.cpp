/*
 * Builds the status and track replies from the inside out: field lists become elements, elements
 * are wrapped in their lists, and SfXml adds the root and converts the whole to UTF-8. Values are
 * escaped in XmlElements alone; the layers above join finished markup and must not escape it
 * again. An optional list keeps two cases apart: unset leaves the element out, while set but empty
 * sends it with nothing inside.
 */
#include "tests/support/fake_sf_query.h"

#include "tests/support/fake_service.h"

namespace fake {
namespace {

std::string Wrapped(const std::string& name, const std::vector<Fields>& entries, const char* entryName) {
    std::string out = "<" + name + ">";
    for (const Fields& entry : entries)
        out += std::string("<") + entryName + ">" + XmlElements(entry) + "</" + entryName + ">";
    return out + "</" + name + ">";
}

std::string Flag(const std::string& flag) {
    // An empty flag drops the element itself, so a test can send a reply that has no returnFlag.
    return flag.empty() ? std::string() : "<returnFlag>" + flag + "</returnFlag>";
}

}  // namespace

std::string XmlElements(const Fields& fields) {
    std::string out;
    // The value is escaped, but the name goes in as given. An empty value still sends its element.
    for (const auto& [name, value] : fields) out += "<" + name + ">" + XmlText(value) + "</" + name + ">";
    return out;
}

std::string OrderInfoXml(const OrderInfo& info) {
    std::string out = "<orderinfo>" + XmlElements(info.fields);
    if (info.items) out += Wrapped("items", *info.items, "item");
    return out + "</orderinfo>";
}

OrderInfo StockOrderInfo(const std::string& orderNo, const std::string& status, const std::string& wmsNo,
                         std::vector<Fields> items) {
    // The optional is set even for an empty vector, so a bill without items still sends an empty
    // items element.
    return {{{"ORDERNO", orderNo}, {"STATUS", status}, {"WMSNO", wmsNo}}, std::move(items)};
}

Fields StockInItem(const std::string& sku, const std::string& descr, const std::string& expected,
                   const std::string& received) {
    return {{"SKU", sku}, {"DESCR_C", descr}, {"EXPECTEDQTY_EACH", expected}, {"RECEIVEDQTY_EACH", received}};
}

Fields StockOutItem(const std::string& sku, const std::string& descr, const std::string& ordered,
                    const std::string& shipped) {
    return {{"SKU", sku}, {"DESCR_C", descr}, {"QTYORDERED_EACH", ordered}, {"QTYSHIPPED_EACH", shipped}};
}

OrderInfo TradeOrderInfo(const std::string& orderNo, const std::string& status, const std::string& carrierId,
                         const std::string& deliveryNo) {
    // Leaving items unset keeps the items element out, unlike a stock bill with no items.
    return {{{"ORDERNO", orderNo}, {"STATUS", status}, {"CARRIERID", carrierId}, {"DELIVERYNO", deliveryNo}},
            std::nullopt};
}

std::string OrderNosXml(const std::vector<OrderInfo>& infos) {
    std::string out = "<ordernos>";
    for (const OrderInfo& info : infos) out += OrderInfoXml(info);
    return out + "</ordernos>";
}

Answer SfStatus(const std::vector<OrderInfo>& infos, const std::string& flag) {
    // With no infos the reply still holds one empty ordernos after the flag.
    return SfXml(Flag(flag) + OrderNosXml(infos));
}

Fields TrackStep(const std::string& acceptTime, const std::string& acceptAddress, const std::string& status,
                 const std::string& remark) {
    return {
        {"acceptTime", acceptTime}, {"acceptAddress", acceptAddress}, {"status", status}, {"remark", remark}};
}

std::string TrackXml(const std::string& orderId, const std::string& waybillNo,
                     const std::optional<std::vector<Fields>>& steps) {
    std::string out = "<ordernos>" + XmlElements({{"order_id", orderId}, {"waybill_no", waybillNo}});
    if (steps) out += Wrapped("steps", *steps, "step");
    return out + "</ordernos>";
}

Answer SfTrack(const std::string& orderId, const std::string& waybillNo,
               const std::optional<std::vector<Fields>>& steps) {
    return SfXml(Flag("1") + TrackXml(orderId, waybillNo, steps));
}

}  // namespace fake
