#include "bench/floors.h"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/http/http.h"
#include "platform/text/text.h"
#include "platform/xml/xml.h"

namespace floors {
namespace {

// One result set of the client's accessor, closed when it goes.
class TRows {
public:
    TRows(HostDatabase& db, const std::string& sql) : db_(db), handle_(db.OpenQuery(sql, 0, 0)) {
        rows_ = db.GetDataSet(handle_);
    }
    ~TRows() { db_.CloseQuery(handle_); }
    TRows(const TRows&) = delete;
    TRows& operator=(const TRows&) = delete;
    TDataSet& operator*() const { return *rows_; }
    TDataSet* operator->() const { return rows_; }

private:
    HostDatabase& db_;
    THandle handle_;
    TDataSet* rows_;
};

std::string Field(const TDataSet& rows, const char* name) { return rows.FieldByName(name).AsString(); }

std::string Scalar(HostDatabase& db, const std::string& sql, const char* name) {
    TRows rows(db, sql);
    return rows->Eof() ? std::string() : Field(*rows, name);
}

void Flag(HostDatabase& db, int tradeId) {
    db.ExecSQL("Update G_Trade_TradeList set bWmsPost = 1 Where TradeID=" + text::IntToStr(tradeId), nullptr,
               0);
}

void AddIfAny(xml::Element parent, const char* name, const std::string& value) {
    if (!value.empty()) parent.AddChild(name, value);
}

// The file of the day is opened, appended to and closed for every line, as the plug-ins' log writer does.
void Log(const TFloor& floor, const std::string& line) {
    std::filesystem::create_directories(floor.logFolder);
    const std::string day = text::FormatDateTime("yyyy-mm-dd", text::Now());
    std::ofstream file(floor.logFolder + day + ".Log", std::ios::binary | std::ios::app);
    file << text::FormatDateTime("hh:nn:ss:zzz", text::Now()) << ':' << line << "\r\n";
}

std::string Post(const std::string& url, const std::string& body, http::Options options = {}) {
    return http::Client(std::move(options)).Post(url, body);
}

// The reply as every provider's check must read it: loaded, written out again, in the system code page.
std::string ReplyText(const std::string& reply) {
    pugi::xml_document doc;
    if (!xml::LoadReply(reply, doc)) return "";
    return text::FromUtf8(xml::WriteRaw(doc));
}

bool IsLetterOrDigit(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char kHex[] = "0123456789ABCDEF";

// EMS's form encoding: only the blank is "+".
std::string FormEncode(const std::string& text) {
    std::string out(text.size() * 3, '\0');
    char* o = out.data();
    for (unsigned char c : text) {
        if (IsLetterOrDigit(c)) {
            *o++ = static_cast<char>(c);
        } else if (c == ' ') {
            *o++ = '+';
        } else {
            *o++ = '%';
            *o++ = kHex[c >> 4];
            *o++ = kHex[c & 0x0F];
        }
    }
    out.resize(o - out.data());
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

std::string UrlDecode(const std::string& text) {
    std::string out(text.size(), '\0');
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out[n++] = ' ';
        } else if (c == '%') {
            int value = 0;
            for (int k = 0; k < 2 && i + 1 < text.size(); ++k) value = value * 16 + HexValue(text[++i]);
            if (value != 0) out[n++] = static_cast<char>(value);
        } else {
            out[n++] = c;
        }
    }
    out.resize(n);
    return out;
}

// Every occurrence removed, also one that a removal makes, in one pass: the tail is checked whenever the
// last character of the search text is written.
std::string RemoveAll(const std::string& text, const std::string& search) {
    std::string out(text.size(), '\0');
    const size_t m = search.size();
    const char last = search.back();
    size_t n = 0;
    for (char c : text) {
        out[n++] = c;
        if (c == last && n >= m && out.compare(n - m, m, search) == 0) n -= m;
    }
    out.resize(n);
    return out;
}

std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 failed");
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

std::string Base64(const std::string& text) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 3 <= text.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(text[i]) << 16 |
                           static_cast<unsigned char>(text[i + 1]) << 8 |
                           static_cast<unsigned char>(text[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[v >> shift & 0x3F];
    }
    if (i < text.size()) {
        const bool two = i + 1 < text.size();
        const unsigned v = static_cast<unsigned char>(text[i]) << 16 |
                           (two ? static_cast<unsigned char>(text[i + 1]) << 8 : 0);
        out += kAlphabet[v >> 18 & 0x3F];
        out += kAlphabet[v >> 12 & 0x3F];
        out += two ? kAlphabet[v >> 6 & 0x3F] : '=';
        out += '=';
    }
    return out;
}

std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const size_t at = text.find(open);
    const size_t from = at == std::string::npos ? 0 : at + open.size();
    const size_t end = text.find(close);
    return end == std::string::npos || end <= from ? std::string() : text.substr(from, end - from);
}

std::string Amount(const TDataSet& rows, const char* name) {
    return text::FormatFixed(rows.FieldByName(name).AsFloat(), 2);
}

std::string NowText() { return text::FormatDateTime("yyyy-mm-dd hh:nn:ss", text::Now()); }

bool IsMobileNumber(const std::string& item) {
    if (!(item.size() == 11 || (item.size() == 12 && item[0] == '0'))) return false;
    return std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string PickMobileNumber(const std::string& tel, char delimiter) {
    size_t start = 0;
    for (size_t pos = 0;; pos += text::CharLength(tel, pos)) {
        if (pos >= tel.size() || tel[pos] == delimiter) {
            std::string item = tel.substr(start, pos - start);
            if (IsMobileNumber(item)) return item;
            if (pos >= tel.size()) return "";
            start = pos + 1;
        }
    }
}

std::string ShopSource(HostDatabase& db, const std::string& shopId,
                       std::initializer_list<std::pair<const char*, const char*>> sources) {
    TRows shop(db, "select ShopType from g_cfg_shoplist where shopid=" + shopId);
    if (shop->IsEmpty()) return "OTHER";
    const std::string type = Field(*shop, "ShopType");
    for (const auto& [shopType, code] : sources)
        if (type == shopType) return code;
    return "OTHER";
}

std::string WithoutLineBreaks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

}  // namespace

namespace {

// What each byte becomes: itself (letters and digits), "+" (white space) or "%XX".
struct TEncoding {
    char plain[256];  // the byte itself or '+'; 0 for "%XX"
    TEncoding() {
        for (int c = 0; c < 256; ++c)
            plain[c] = IsLetterOrDigit(c) ? static_cast<char>(c) : IsBlank(c) ? '+' : '\0';
    }
};
const TEncoding kEncoding;

}  // namespace

std::size_t UrlEncodedLength(const std::string& text) {
    std::size_t length = 0;
    for (unsigned char c : text) length += kEncoding.plain[c] ? 1 : 3;
    return length;
}

std::string UrlEncode(const std::string& text) {
    std::string out(UrlEncodedLength(text), '\0');
    char* o = out.data();
    for (unsigned char c : text) {
        if (const char plain = kEncoding.plain[c]) {
            *o++ = plain;
        } else {
            *o++ = '%';
            *o++ = kHex[c >> 4];
            *o++ = kHex[c & 0x0F];
        }
    }
    return out;
}

namespace {

std::string LimitedUrlEncode(const std::string& text) {
    if (UrlEncodedLength(text) > kEncodeLimit) throw std::length_error("encoded text over the limit");
    return UrlEncode(text);
}

}  // namespace

bool SubmitSf(const TFloor& floor, const TSfAccount& account, int tradeId) {
    const std::string id = text::IntToStr(tradeId);
    TRows order(floor.db,
                "select a.bWmsPost, a.RegTime, a.TradeNO, a.TradeNick, a.TradeID, a.CustomerRemark, "
                "a.WareHouseID, a.SndTo, a.LogisticID, a.CustomerID as CustID, a.Alltotal, "
                "a.FavourableTotal, a.GoodsTotal, c.ShopName, a.City, a.Province, a.Adr, a.Zip, a.Tel, "
                "a.Town, a.ChargeType, d.WMSlogisticsProviderCode from G_Trade_TradeList a "
                "left outer join G_cfg_ShopList c on a.ShopID = c.ShopID "
                "left outer join G_Wms_SF_LogisticInfo d on a.LogisticID = d.LogisticID "
                "where a.TradeID=" +
                    id);
    if (order->IsEmpty() || Field(*order, "bWmsPost") == "1") return false;
    TRows lines(floor.db,
                "select a.RecNO, a.GoodsID, a.SellCount as GoodsCount, a.SellPrice as Price, a.TradeGoodsNo, "
                "b.SKU, b.CustomerID, b.Descr_C from G_Trade_GoodsList a left outer join G_Wms_SF_Bas_SKU b "
                "on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID where a.TradeID=" +
                    id);
    std::vector<std::string> owners;
    for (lines->First(); !lines->Eof(); lines->Next()) {
        if (Field(*lines, "SKU").empty()) return false;
        const std::string owner = Field(*lines, "CustomerID");
        if (std::none_of(owners.begin(), owners.end(),
                         [&owner](const std::string& o) { return text::SameText(o, owner); }))
            owners.push_back(owner);
    }
    if (owners.size() > 1) return false;

    const TDataSet& o = *order;
    xml::Document doc("putSOData");
    xml::Element head = doc.Root().AddChild("data").AddChild("wmsSOHeaders");
    head.AddChild(
        "CUSTOMERID",
        Scalar(floor.db, "select CfgValue as value from G_Cfg_Sys where CfgKey='WMSSFCUSTID'", "value"));
    head.AddChild("ORDERTYPE", "SO");
    text::TDateTime time;
    try {
        time = o.FieldByName("RegTime").AsDateTime();
    } catch (const std::exception&) {
        time = text::Now();
    }
    head.AddChild("ORDERTIME", text::FormatDateTime("yyyy-mm-dd hh:nn:ss", time));
    head.AddChild("SOREFERENCE1", Field(o, "TradeNo"));
    head.AddChild("SOREFERENCE2", Field(o, "TradeID"));
    head.AddChild("SOREFERENCE3", Field(o, "ShopName"));
    AddIfAny(head, "NOTES", Field(o, "CustomerRemark"));
    head.AddChild("WAREHOUSEID", Field(o, "WareHouseID"));
    AddIfAny(head, "CONSIGNEEID", Field(o, "TradeNick"));
    AddIfAny(head, "CONSIGNEENAME", Field(o, "SndTo"));
    AddIfAny(head, "c_Address1", Field(o, "Adr"));
    AddIfAny(head, "c_TEL1", Field(o, "Tel"));
    AddIfAny(head, "CARRIERID", Field(o, "WMSlogisticsProviderCode"));
    AddIfAny(head, "c_CITY", Field(o, "City"));
    AddIfAny(head, "c_Contact", Field(o, "SndTo"));
    AddIfAny(head, "c_PROVINCE", Field(o, "Province"));
    head.AddChild("SUPPLIER_COUNTRY", "中国");
    AddIfAny(head, "c_ZIP", Field(o, "Zip"));
    AddIfAny(head, "c_TEL2", Field(o, "Tel"));
    head.AddChild("h_EDI_01", Field(o, "Alltotal"));
    head.AddChild("USERDEFINE1", Field(o, "FavourableTotal"));
    head.AddChild("USERDEFINE2", Field(o, "Alltotal"));
    head.AddChild("USERDEFINE3", Field(o, "GoodsTotal"));
    if (Field(o, "ChargeType") == "货到付款") head.AddChild("h_EDI_07", "Y");
    const std::string warehouse = Field(o, "WareHouseID");
    for (lines->First(); !lines->Eof(); lines->Next()) {
        xml::Element line = head.AddChild("detailsItem");
        line.AddChild("WAREHOUSEID", warehouse);
        line.AddChild("ORDERLINENO", Field(*lines, "RecNO"));
        line.AddChild("SKU", Field(*lines, "SKU"));
        line.AddChild("QTYORDERED_EACH", Field(*lines, "GoodsCount"));
        line.AddChild("d_EDI_01", Field(*lines, "Price"));
        line.AddChild("d_EDI_09", Field(*lines, "TradeGoodsNo"));
    }

    const std::string head1 =
        "mothed=putSOData&username=" + UrlEncode(text::ToUtf8(account.userName)) + "&password=";
    const std::string rest = "&warehouseid=" + UrlEncode(account.warehouseId) +
                             "&customerid=" + UrlEncode(account.customerId) +
                             "&messageid=106&stdno=SO&xml=" + LimitedUrlEncode(doc.Text());
    const std::string body = head1 + UrlEncode(account.password) + rest;
    // The request line shows the body decoded, its password as six asterisks.
    Log(floor, "发送信息：URL=" + floor.url + " Pr=" + text::FromUtf8(UrlDecode(head1 + "******" + rest)));
    http::Options options;
    options.connectTimeoutMs = options.readTimeoutMs = 60000;
    const std::string reply = Post(floor.url, body, options);
    Log(floor, "返回信息：" + reply);
    if (ReplyText(reply).find("<returnFlag>1</returnFlag>") == std::string::npos) return false;
    Flag(floor.db, tradeId);
    return true;
}

bool SubmitHt(const TFloor& floor, const THtAccount& account, int tradeId) {
    const std::string id = text::IntToStr(tradeId);
    TRows order(
        floor.db,
        "select a.bWmsPost, a.tradeno, a.tradeid, a.shopid, a.Regtime, a.chargetype, a.GoodsTotal, "
        "a.alltotal, a.FavourableTotal, a.tradeno2, a.remark, a.bInvoice, a.InvoiceTitle, a.LogisticID, "
        "a.PostID, b.name, b.remark as LogisticCode, a.sndto, a.zip, a.tel, a.province, a.city, a.town, "
        "a.adr, c.WMSlogisticsProviderCode from g_trade_tradelist a "
        "left outer join g_cfg_logisticlist b on a.LogisticID = b.LogisticID "
        "left outer join G_Wms_HT_LogisticInfo c on c.LogisticID = b.LogisticID where a.tradeid=" +
            id);
    const TDataSet& o = *order;
    if (o.IsEmpty() || Field(o, "bWmsPost") == "1" || Field(o, "WMSlogisticsProviderCode").empty())
        return false;
    TRows lines(
        floor.db,
        "select a.GoodsID, a.SellCount as GoodsCount, a.SellPrice as Price, b.skuCode, b.name, b.barCode "
        "from G_Trade_GoodsList a left outer join G_Wms_HT_GoodsInfo b "
        "on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID where a.TradeID=" +
            id);
    for (lines->First(); !lines->Eof(); lines->Next())
        if (Field(*lines, "skuCode").empty()) return false;

    xml::Document doc("SyncSalesOrderInfo");
    xml::Element root = doc.Root();
    root.AddChild("customerCode", account.customerId);
    root.AddChild("warehouseCode", account.warehouseId);
    root.AddChild("orderCode", text::Trim(Field(o, "tradeno")));
    root.AddChild("actionType", "ADD");
    root.AddChild("extTradeId", Field(o, "tradeid"));
    root.AddChild("orderType", "NORMAL");
    root.AddChild("extOrderType", Field(o, "chargetype") == "货到付款" ? "COD" : "NORMAL");
    const std::string shopId = Field(o, "shopid");
    root.AddChild("orderSource", ShopSource(floor.db, shopId,
                                            {{"京东商城", "360BUY"},
                                             {"淘宝网", "TAOBAO"},
                                             {"天猫商城", "TAOBAO"},
                                             {"拍拍网", "PAIPAI"},
                                             {"当当网", "DANGDANG"},
                                             {"Amazon", "AMAZON"},
                                             {"一号店", "YHD"},
                                             {"聚美优品", "JUMEI"},
                                             {"唯品会", "VIP"}}));
    text::TDateTime time = 0;
    if (!text::TryParseDateTime(Field(o, "Regtime"), time)) time = text::Now();
    root.AddChild("orderTime", text::FormatDateTime("yyyy-mm-dd hh:nn:ss", time));
    if (!Field(o, "GoodsTotal").empty()) root.AddChild("totalAmount", Amount(o, "GoodsTotal"));
    if (!Field(o, "FavourableTotal").empty()) root.AddChild("discountAmount", Amount(o, "FavourableTotal"));
    if (!Field(o, "alltotal").empty()) root.AddChild("actualAmount", Amount(o, "alltotal"));
    const std::string merged = Field(o, "tradeno2");
    root.AddChild("mergeOrderFlag", merged.find(',') != std::string::npos ? "true" : "false");
    AddIfAny(root, "mergeOrderCodes", text::Trim(merged));
    AddIfAny(root, "invoiceFlag", text::Trim(Field(o, "bInvoice")));
    AddIfAny(root, "invoiceTitle", text::Trim(Field(o, "InvoiceTitle")));
    AddIfAny(root, "note", WithoutLineBreaks(text::Trim(Field(o, "remark"))));
    root.AddChild(
        "sellerName",
        shopId + "-" +
            Scalar(floor.db, "SELECT ShopName as value FROM G_Cfg_ShopList WHERE ShopID=" + shopId, "value"));
    AddIfAny(root, "logisticsProviderCode", Field(o, "WMSlogisticsProviderCode"));
    xml::Element recipient = root.AddChild("recipient");
    const std::string tel = Field(o, "tel");
    std::string mobile = PickMobileNumber(tel, ' ');
    if (mobile.empty()) mobile = PickMobileNumber(tel, ',');
    AddIfAny(recipient, "name", text::Trim(Field(o, "sndto")));
    AddIfAny(recipient, "postalCode", text::Trim(Field(o, "zip")));
    AddIfAny(recipient, "phoneNumber", text::Trim(tel));
    AddIfAny(recipient, "mobileNumber", text::Trim(mobile));
    AddIfAny(recipient, "province", Field(o, "province"));
    AddIfAny(recipient, "city", Field(o, "city"));
    AddIfAny(recipient, "district", Field(o, "town"));
    AddIfAny(recipient, "shippingAddress", WithoutLineBreaks(text::Trim(Field(o, "adr"))));
    if (!lines->IsEmpty()) {
        xml::Element items = root.AddChild("items");
        for (lines->First(); !lines->Eof(); lines->Next()) {
            xml::Element item = items.AddChild("item");
            item.AddChild("itemSkuCode", text::Trim(Field(*lines, "barCode")));
            item.AddChild("itemName", text::Trim(Field(*lines, "name")));
            item.AddChild("itemQuantity", Field(*lines, "GoodsCount"));
            item.AddChild("itemUnitPrice", Amount(*lines, "Price"));
        }
    }

    const std::string bizData = RemoveAll(doc.Text(), "\r\n");
    const std::string msgId = Field(o, "tradeid");
    const std::string sign = text::LowerCase(Md5Hex("partnerId=" + account.partnerId + "&bizData=" + bizData +
                                                    "&partnerKey=" + account.partnerKey + "&msgId=" + msgId +
                                                    "&msgType=asyn&serviceType=SyncSalesOrderInfo"
                                                    "&serviceVersion=1.0&notifyUrl="));
    const std::string body = "bizData=" + LimitedUrlEncode(bizData) +
                             "&msgType=asyn&serviceType=SyncSalesOrderInfo&msgId=" + UrlEncode(msgId) +
                             "&notifyUrl=&serviceVersion=1%2E0&partnerId=" + UrlEncode(account.partnerId) +
                             "&sign=" + sign;
    http::Options options;
    options.connectTimeoutMs = options.readTimeoutMs = 20000;
    const std::string work = UrlDecode(ReplyText(Post(floor.url, body, options)));
    if (work.empty() || Between(work, "<flag>", "</flag>").find("FAILURE") != std::string::npos) return false;
    std::string biz = Between(work, "<bizData>", "</bizData>");
    if (text::IsValidUtf8(biz)) biz = text::FromUtf8(biz);
    if (biz.find("<flag>FAILURE</flag>") != std::string::npos) return false;
    Flag(floor.db, tradeId);
    return true;
}

bool SubmitEms(const TFloor& floor, const TEmsAccount& account, int tradeId) {
    const std::string id = text::IntToStr(tradeId);
    TRows order(
        floor.db,
        "select a.bWmsPost, a.tradeno, a.tradeid, a.shopid, e.shopname, a.Regtime, a.chargetype, "
        "a.GoodsTotal, a.alltotal, a.FavourableTotal, a.tradeno2, a.WareHouseID, a.remark, "
        "a.customerRemark, a.bInvoice, a.InvoiceTitle, a.LogisticID, a.PostID, b.name as LogisticName, "
        "a.customerid, a.tradenick, a.sndto, a.zip, a.tel, a.province, a.city, a.town, a.adr, "
        "c.WMSlogisticsProviderCode, d.WMSWarehouseCode from g_trade_tradelist a "
        "left outer join g_cfg_logisticlist b on a.LogisticID = b.LogisticID "
        "left outer join G_Wms_EMS_LogisticInfo c on c.LogisticID = b.LogisticID "
        "left outer join G_Wms_EMS_WareHouseList d on a.WareHouseID = d.WareHouseID "
        "left outer join g_cfg_shoplist e on a.shopid = e.shopid where a.tradeid=" +
            id);
    const TDataSet& o = *order;
    if (o.IsEmpty() || Field(o, "bWmsPost") == "1" || o.FieldByName("WMSlogisticsProviderCode").IsNull() ||
        o.FieldByName("WMSWarehouseCode").IsNull())
        return false;
    TRows lines(floor.db,
                "select a.GoodsID, a.SellCount as GoodsCount, a.SellPrice as Price, b.sku_Code, b.GoodsName "
                "from G_Trade_GoodsList a left outer join V_WMS_EMSGoodsBarCode b "
                "on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID where a.TradeID=" +
                    id);

    xml::Document doc("RequestOrder");
    xml::Element root = doc.Root();
    root.AddChild("warehouse_code", Field(o, "WMSWarehouseCode"));
    root.AddChild("owner_code", account.ownerCode);
    root.AddChild("order_id", Field(o, "TradeNo"));
    root.AddChild("order_type_code",
                  Scalar(floor.db,
                         "select order_type_code from G_Wms_EMS_OrderType where order_type='2' and "
                         "order_type_name='B2C'",
                         "order_type_code"));
    root.AddChild("order_type_name", "B2C");
    for (const auto& [name, column] : {std::pair{"LogisticProviderId", "WMSlogisticsProviderCode"},
                                       {"LogisticProviderName", "LogisticName"},
                                       {"receiver_code", "customerid"},
                                       {"receiver_name", "tradenick"},
                                       {"consignee", "sndto"},
                                       {"post_Code", "zip"},
                                       {"phone", "tel"},
                                       {"prov", "province"},
                                       {"city", "city"},
                                       {"district", "town"},
                                       {"address", "adr"}})
        AddIfAny(root, name, Field(o, column));
    {
        TRows counts(floor.db,
                     "select sum(SellCount) as totalcount, count(RecID) as skucount from g_trade_goodslist "
                     "where TradeID=" +
                         Field(o, "TradeID"));
        const std::string total = counts->IsEmpty() ? "0" : Field(*counts, "totalcount");
        const std::string skus = counts->IsEmpty() ? "0" : Field(*counts, "skucount");
        if (total != "0") root.AddChild("count", total);
        if (skus != "0") root.AddChild("sku_count", skus);
    }
    AddIfAny(root, "total_price", Field(o, "alltotal"));
    const bool cod = Field(o, "chargetype") == "货到付款";
    root.AddChild("iscod", cod ? "1" : "0");
    if (cod) root.AddChild("cod_amount", Field(o, "alltotal"));
    AddIfAny(root, "shop_name", Field(o, "shopname"));
    root.AddChild("order_source", ShopSource(floor.db, Field(o, "shopid"),
                                             {{"京东商城", "JD"},
                                              {"淘宝网", "TAOBAO"},
                                              {"天猫商城", "TAOBAO"},
                                              {"拍拍网", "PAIPAI"},
                                              {"当当网", "DANGDANG"},
                                              {"Amazon", "AMAZON"}}));
    AddIfAny(root, "ship_memo", Field(o, "customerRemark"));
    AddIfAny(root, "remark", Field(o, "remark"));
    if (lines->RecordCount() > 0) {
        xml::Element details = root.AddChild("details");
        for (lines->First(); !lines->Eof(); lines->Next()) {
            xml::Element detail = details.AddChild("detail");
            detail.AddChild("sku_code", Field(*lines, "sku_code"));
            detail.AddChild("count", Field(*lines, "GoodsCount"));
            detail.AddChild("junk_count", "0");
            AddIfAny(detail, "sale_price", Field(*lines, "Price"));
        }
    }

    const std::string content = text::FromUtf8(
        RemoveAll(RemoveAll(doc.Text(), "\r\n"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const std::string sign = Base64(text::LowerCase(Md5Hex(content + account.keyValue)));
    const std::string body = "appkey=" + account.appKey + "&notify_time=" + NowText() +
                             "&service=WmsOrderNotice&sign=" + sign +
                             "&content=" + FormEncode(text::ToUtf8(content));
    http::Options options;
    options.connectTimeoutMs = options.readTimeoutMs = 20000;
    if (ReplyText(Post(floor.url, body, options)).find("<success>T</success>") == std::string::npos)
        return false;
    Flag(floor.db, tradeId);
    return true;
}

bool SubmitTtx(const TFloor& floor, const std::string& ownerCode, int tradeId) {
    const std::string id = text::IntToStr(tradeId);
    TRows order(
        floor.db,
        "select a.bWmsPost, a.tradeno, a.tradeid, a.tradeno2, a.WarehouseID, b.WMSlogisticsProviderCode, "
        "a.sndto, a.zip, a.tel, a.province, a.city, a.town, a.adr, c.WMSWarehouseCode, d.ShopName, e.Name "
        "from G_Trade_TradeList a "
        "left outer join G_Wms_TTX_LogisticInfo b on a.LogisticID = b.LogisticID "
        "left outer join G_Wms_TTX_WareHouseList c on a.WarehouseID = c.WarehouseID "
        "left outer join G_Cfg_ShopList d on a.ShopID = d.ShopID "
        "left outer join G_Cfg_LogisticList e on a.LogisticID = e.LogisticID where a.tradeid=" +
            id);
    const TDataSet& o = *order;
    if (o.IsEmpty() || Field(o, "bWmsPost") == "1" || Field(o, "WMSlogisticsProviderCode").empty() ||
        Field(o, "WMSWarehouseCode").empty())
        return false;
    const std::string wareHouse = Field(o, "WMSWarehouseCode");
    auto quoted = [](const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    };
    TRows lines(
        floor.db,
        "select b.ItemCode, b.ItemName, a.GoodsID, a.SellCount as GoodsCount, c.GoodsNo, a.SellPrice as "
        "Price from G_Trade_GoodsList a left outer join (select * from G_Wms_TTX_GoodsInfo where "
        "CompanyID=" +
            quoted(ownerCode) + " and WareHouseID=" + quoted(wareHouse) +
            ") b on a.GoodsID = b.GoodsID and a.SpecID = b.SpecID "
            "left outer join V_WMS_EMS_TTX_GoodsBarCode c on a.GoodsID = c.GoodsID and a.SpecID = c.SpecID "
            "where a.TradeID=" +
            id);
    if (lines->RecordCount() <= 0) return false;
    for (lines->First(); !lines->Eof(); lines->Next())
        if (Field(*lines, "ItemCode").empty()) return false;

    xml::Document doc("ShipmentRequest");
    xml::Element root = doc.Root();
    root.AddChild("Company", ownerCode);
    root.AddChild("WareHouse", wareHouse);
    {
        TRows totals(floor.db,
                     "select sum(SellCount) as TotalQty, count(RecNO) as TotalLines from G_Trade_GoodsList "
                     "where TradeID=" +
                         Field(o, "tradeid"));
        root.AddChild("TotalQty", totals->IsEmpty() ? "0" : Field(*totals, "TotalQty"));
        root.AddChild("TotalLines", totals->IsEmpty() ? "0" : Field(*totals, "TotalLines"));
    }
    root.AddChild("ShipmentId", Field(o, "tradeno"));
    AddIfAny(root, "TorderCode", Field(o, "tradeno2"));
    root.AddChild("ShipmentType", "销售出库");
    root.AddChild("Carrier", Field(o, "WMSlogisticsProviderCode"));
    root.AddChild("Name", Field(o, "sndto"));
    const std::string tel = Field(o, "tel");
    AddIfAny(root, "PostCode", Field(o, "zip"));
    AddIfAny(root, "Phone", tel);
    root.AddChild("Mobile", tel);
    root.AddChild("State", Field(o, "province"));
    root.AddChild("City", Field(o, "city"));
    root.AddChild("District", Field(o, "town"));
    root.AddChild("Address", Field(o, "adr"));
    root.AddChild("Invoice", "N");
    AddIfAny(root, "ShopName", Field(o, "ShopName"));
    xml::Element items = root.AddChild("Items");
    for (lines->First(); !lines->Eof(); lines->Next()) {
        xml::Element item = items.AddChild("Item");
        item.AddChild("Item", Field(*lines, "ItemCode"));
        item.AddChild("ItemName", Field(*lines, "ItemName"));
        item.AddChild("ItemCount", Field(*lines, "GoodsCount"));
        AddIfAny(item, "Sprice", Field(*lines, "Price"));
    }

    const std::string document = doc.Text();
    Log(floor, "发送信息：URL=" + floor.url + " MessageFrom=ZMBN Subject=ShipmentRequest xml=" + document);
    http::Options options;
    options.accept = "application/xml; charset=utf-8;";
    options.contentType = "application/x-www-form-urlencoded;charset=utf-8";
    options.extraHeaders = {"Message-From:ZMBN", "Subject:ShipmentRequest"};
    const std::string reply = Post(floor.url, UrlEncode(document), options);
    Log(floor, "返回信息：" + reply);
    const std::string replyText = ReplyText(reply);
    if (replyText.empty() ||
        text::SameText(text::Trim(Between(replyText, "<Success>", "</Success>")), "false"))
        return false;
    Flag(floor.db, tradeId);
    return true;
}

}  // namespace floors
