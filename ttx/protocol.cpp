/*
 * Supplies the wording of each TTX request and query, the XML parts that outgoing documents are
 * put together from, and the reading of replies. For a document, GoodsLinesSql yields the bill's
 * lines, RefuseMissingGoods stops those without a goods code, and the Add functions append head,
 * recipient and items to the root they are given, in the order they are called. For a reply, the
 * two Verdict overloads decide through IsRefusal and HoldsAnswer, and RefusalMessage words a
 * refusal. Nothing here posts anything, and the only lasting data are constants.
 */
#include "ttx/protocol.h"

#include <vector>

#include "core/bills.h"
#include "core/formcoding.h"
#include "core/prompt.h"
#include "core/query.h"
#include "platform/text/text.h"

namespace ttx {

namespace request {
const TRequestKind StockIn = {"ReceiptRequest",
                              "入库单同步接口响应xml:", "入库单同步接口失败,错误码: ", ",错误信息: "};
const TRequestKind StockInCancel = {"ReceiptCancelRequest",
                                    "入库单取消接口响应xml:", "入库单取消接口失败, 错误码: ", ", 错误信息: "};
const TRequestKind Trade = {"ShipmentRequest",
                            "订单同步接口响应xml:", "订单同步接口失败, 错误码: ", ", 错误信息: "};
const TRequestKind TradeCancel = {"ShipmentCancelRequest",
                                  "订单取消接口响应xml:", "订单取消接口失败, 错误码: ", ", 错误信息: "};
// Same subjects as the Trade kinds, so the service sees no difference in the header; only the
// captions and messages tell an order from a stock-out bill.
const TRequestKind StockOut = {"ShipmentRequest",
                               "出库单同步接口响应xml:", "出库单同步接口失败, 错误码: ", ", 错误信息: "};
const TRequestKind StockOutCancel = {
    "ShipmentCancelRequest", "出库单取消接口响应xml:", "出库单取消接口失败, 错误码: ", ", 错误信息: "};

const TRequestKind Item = {"ItemRequest",
                           "商品信息同步接口响应xml:", "商品信息同步接口失败, 错误码: ", "错误信息: "};

// The answer element is given without brackets, since HoldsAnswer adds them.
const TQueryKind Receipts = {"GetReceipts", "RECEIPT", "入库单查询接口响应xml:"};
const TQueryKind OrderShipments = {"GetShipments", "SHIPMENT", "订单查询接口响应xml:"};
const TQueryKind BillShipments = {"GetShipments", "SHIPMENT", "出库单查询接口响应xml:"};
}  // namespace request

const core::TPostPolicy& PostPolicy() {
    // Built on the first call, so it is ready whenever a TServiceLink is constructed. A post may
    // take 60000 ms, one minute, and the content type fits the percent-encoded body that
    // TServiceLink::Post sends.
    static const core::TPostPolicy policy{
        .TimeoutMs = 60000,
        .SentCaption = "发送信息：URL=",
        .ReplyCaption = "返回信息：",
        .ErrorCaption = "异常信息：",
        .FailureText = "接口发生异常：",
        .WithLibraryMessage = true,
        .ShowFailure = true,
        .Accept = "application/xml; charset=utf-8;",
        .ContentType = "application/x-www-form-urlencoded;charset=utf-8",
    };
    return policy;
}

// Looks at direct children only, and skips comments and text between them. The first match wins
// even when it is empty, so a caller cannot tell an empty element from an absent one.
std::string ChildText(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && xml::NodeNameIs(child, name)) return xml::AnsiText(child);
    return "";
}

// Works on the raw text, without the parsed tree. In <Code>12</Code> the open tag is 6 long, so
// from is 6, the close tag is found at 8 and the result is "12". An open tag with attributes is
// not matched, and entities are returned undecoded.
std::string ElementText(const std::string& replyText, const std::string& name) {
    const std::string open = "<" + name + ">";
    const size_t start = text::FindText(replyText, open);
    if (start == std::string::npos) return "";
    const size_t from = start + open.size();
    // Searching from the end of the open tag keeps end at or after from, so the length cannot wrap
    // around.
    const size_t end = text::FindText(replyText, "</" + name + ">", from);
    return end == std::string::npos ? std::string() : replyText.substr(from, end - from);
}

const core::TReplyForm& ReplyForm() {
    static const core::TReplyForm form{.TellUnreadable = true, .TransportTells = true};
    return form;
}

core::TVerdict Verdict(const core::TReply& reply, const TRequestKind& kind) {
    if (!IsRefusal(reply)) return {.Accepted = true};
    return {.Refusal = RefusalMessage(kind, reply.Text)};
}

core::TVerdict Verdict(const core::TReply& reply, const TQueryKind& kind) {
    return {.Accepted = HoldsAnswer(reply, kind.Answer)};
}

// Two tests, since each sees what the other misses: the text test also finds the words inside a
// CDATA section, while the tree test finds <Success> False </Success> or a Success element with
// attributes.
bool IsRefusal(const core::TReply& reply) {
    if (text::FindText(reply.Text, "<Success>false</Success>") != std::string::npos) return true;
    // find_node walks the tree in a loop.
    return reply.Document.find_node([](const pugi::xml_node& node) {
        return node.type() == pugi::node_element && xml::NodeNameIs(node, "Success") &&
               text::SameText(text::Trim(xml::AnsiText(node)), "false");
    });
}

bool HoldsAnswer(const core::TReply& reply, const char* element) {
    return text::FindText(reply.Text, std::string("<") + element + ">") != std::string::npos &&
           !IsRefusal(reply);
}

// For StockInCancel with code 12 and description x this gives 入库单取消接口失败, 错误码: 12, 错误信息: x. A
// missing element leaves its place blank.
std::string RefusalMessage(const TRequestKind& kind, const std::string& replyText) {
    return core::Screenful(kind.FailurePrefix + ElementText(replyText, "Code") + kind.Separator +
                           ElementText(replyText, "Description"));
}

// The owner and warehouse are filtered inside the joined subquery. In the outer where they would
// drop lines without a goods record, and RefuseMissingGoods could no longer find them. billId is
// appended without quotes, so it must be the text of a number: for trade 7 the statement ends in
// where a.TradeID=7.
std::string GoodsLinesSql(const TLineTable& lines, const std::string& owner, const std::string& wareHouse,
                          const std::string& billId) {
    return std::string("select b.ItemCode, b.ItemName, a.GoodsID, ") + lines.CountAndPrice +
           ", c.GoodsNo from " + lines.Table +
           " a left outer join (select * from G_Wms_TTX_GoodsInfo where CompanyID=" + core::QuotedStr(owner) +
           " and WareHouseID=" + core::QuotedStr(wareHouse) +
           ") b on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID "
           "left outer join V_WMS_EMS_TTX_GoodsBarCode c on a.GoodsID = c.GoodsID and a.SpecID = c.SpecID "
           "where a." +
           lines.BillColumn + "=" + billId;
}

bool RefuseMissingGoods(TDataSet& lines) {
    // A line of goods the client no longer holds would go out without an Item all the same.
    return core::RefuseMissingGoods(lines, {.Code = "ItemCode", .Number = "GoodsNo"}, "Zembrin以下商品编码: ",
                                    "未设置对应的WMS商品资料,请在“设置-仓储接口设置-商品列表中设置上传。“");
}

void AddDocumentHead(xml::Element root, const std::string& company, const std::string& wareHouse,
                     const std::string& totalsSql, const char* qtyColumn, const char* linesColumn) {
    root.AddChild("Company", company);
    root.AddChild("WareHouse", wareHouse);
    // The zeros stand only when the statement gives no row; a row replaces both, whatever its
    // fields hold.
    std::string qty = "0", count = "0";
    {
        core::TQuery query(totalsSql);
        const TDataSet& totals = query.DataSet();
        if (!totals.IsEmpty()) {
            qty = core::FieldText(totals, qtyColumn);
            count = core::FieldText(totals, linesColumn);
        }
    }
    root.AddChild("TotalQty", qty);
    root.AddChild("TotalLines", count);
}

// The one number in tel serves twice: Phone is left out when it is empty, while Mobile is sent
// regardless. The name is a parameter, so the caller chooses where it comes from.
void AddRecipient(xml::Element root, const std::string& name, TDataSet& row) {
    root.AddChild("Name", name);
    const std::string tel = core::FieldText(row, "tel");
    xml::AddIfAny(root, "PostCode", core::FieldText(row, "zip"));
    xml::AddIfAny(root, "Phone", tel);
    root.AddChild("Mobile", tel);
    root.AddChild("State", core::FieldText(row, "province"));
    root.AddChild("City", core::FieldText(row, "city"));
    root.AddChild("District", core::FieldText(row, "town"));
    root.AddChild("Address", core::FieldText(row, "adr"));
    root.AddChild("Invoice", "N");
}

void AddItems(xml::Element root, TDataSet& lines) {
    if (lines.IsEmpty()) return;
    xml::Element items = root.AddChild("Items");
    // Starts from the first line because an earlier walk, such as that of RefuseMissingGoods, may
    // have left the cursor at the end.
    for (lines.First(); !lines.Eof(); lines.Next()) {
        // The goods code travels in an element named Item inside the line's Item, as in the service's
        // answers.
        xml::Element item = items.AddChild("Item");
        item.AddChild("Item", core::FieldText(lines, "ItemCode"));
        item.AddChild("ItemName", core::FieldText(lines, "ItemName"));
        item.AddChild("ItemCount", core::FieldText(lines, "GoodsCount"));
        // A line without a price gets no Sprice at all, instead of an empty one.
        const std::string price = core::FieldText(lines, "Price");
        if (!price.empty()) item.AddChild("Sprice", price);
    }
}

}  // namespace ttx
