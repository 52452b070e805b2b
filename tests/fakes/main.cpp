// wms_fakes: the fake SF, HT, EMS and TTX warehouse services as one program on loopback, the peer of the
// demo. It prints the service addresses, one per line ("SF http://127.0.0.1:PORT/sfwms", "HT ...", "EMS ...",
// "TTX ..."), and serves until SIGTERM or SIGINT arrives, whatever its standard input (none, a closed one or
// /dev/null when started in the background, under nohup or by a service manager). Given --db FILE, it first
// points the four service addresses of that client database (G_Cfg_Sys) at itself, so a database keeps
// working across restarts although the ports change with each start.
//
// The SF service accepts every submit and cancel and remembers the lines of each bill it was sent, so a
// later status query answers with those lines: a stock-in bill fully received, a stock-out bill or a sales
// order fully shipped (carrier "SF" and a waybill number), a cancelled bill as cancelled. The HT service
// checks the sign with kHtPartnerKey and accepts every request; it remembers the goods it was sent with
// SyncProductInfo and answers a GetProductInventory of them with a stock of 100 good and 2 damaged pieces
// each, and of goods it was never sent with a refusal. The EMS service checks it with kEmsKeyValue
// and accepts every request. The TTX service accepts every document and answers its queries from what it was
// sent.

#include <pthread.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/text.h"
#include "tests/support/fake_ems.h"
#include "tests/support/fake_ht.h"
#include "tests/support/fake_sf.h"
#include "tests/support/fake_sf_query.h"
#include "tests/support/fake_ttx.h"

namespace {

// The demo's WMSHTPartnerKey (scripts/demo-data.sql) is the same text.
constexpr const char* kHtPartnerKey = "DEMO-HT-KEY";
// The demo's WMSEMSkeyValue, likewise.
constexpr const char* kEmsKeyValue = "DEMO-EMS-KEY";

// What the warehouse knows of the goods from their upload: SF goods code to name. Codes it does not know
// show as the code itself.
const std::map<std::string, std::string> kGoodsNames = {
    {"1001", "红茶礼盒"},
    {"1002", "绿茶罐装"},
    {"1003", "白瓷茶杯"},
};

std::string GoodsName(const std::string& sku) {
    auto found = kGoodsNames.find(sku);
    return found == kGoodsNames.end() ? sku : found->second;
}

// "yyyy-mm-dd hh:nn:ss" of now, less some hours.
std::string HoursAgo(int hours) {
    std::time_t t = std::time(nullptr) - static_cast<std::time_t>(hours) * 3600;
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

// A waybill number of the order: the same for every query of it.
std::string WaybillNo(const std::string& orderNo) {
    unsigned long long n = 5381;
    for (unsigned char c : orderNo) n = (n * 33 + c) % 10000000000ULL;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%010llu", n);
    return std::string("SF") + buf;
}

// A bill as the warehouse holds it: its lines as goods code and quantity.
struct Bill {
    std::vector<std::pair<std::string, std::string>> lines;
    bool cancelled = false;
};

class SfWarehouse {
public:
    fake::Answer Serve(const fake::SfRequest& r) {
        if (r.method == "putASNData") return Keep(r, "ASNREFERENCE1", "EXPECTEDQTY_EACH");
        if (r.method == "putSOData") return Keep(r, "SOREFERENCE1", "QTYORDERED_EACH");
        if (r.method == "processCancel") {
            std::lock_guard lock(mutex_);
            bills_[fake::ChildText(r.Header(), "ORDERNO")].cancelled = true;
            return fake::SfSuccess();
        }
        if (r.method == "queryStatus") return Query(r);
        return fake::SfSuccess();
    }

private:
    fake::Answer Keep(const fake::SfRequest& r, const char* numberField, const char* quantityField) {
        Bill bill;
        for (const fake::Fields& line : r.Lines()) {
            std::string sku, quantity;
            for (const auto& [name, value] : line) {
                if (name == "SKU") sku = value;
                if (name == quantityField) quantity = value;
            }
            bill.lines.emplace_back(sku, quantity);
        }
        std::lock_guard lock(mutex_);
        bills_[fake::ChildText(r.Header(), numberField)] = std::move(bill);
        return fake::SfSuccess();
    }

    fake::Answer Query(const fake::SfRequest& r) {
        const std::string& type = r.messageId;
        if (type == "106QSTATUS") {
            const std::string orderNo = fake::ChildText(r.Header(), "orderid");
            if (!Find(orderNo)) return fake::SfRefusal("E404", "无此订单");
            return fake::SfTrack(orderNo, WaybillNo(orderNo),
                                 std::vector<fake::Fields>{
                                     fake::TrackStep(HoursAgo(5), "深圳南山仓", "50", "顺丰速运 已收取快件"),
                                     fake::TrackStep(HoursAgo(3), "深圳转运中心", "30", "快件已发往 厦门"),
                                     fake::TrackStep(HoursAgo(1), "厦门思明营业部", "44", "正在派送途中"),
                                 });
        }
        const std::string orderNo = fake::ChildText(r.Header(), "ORDERNO");
        std::optional<Bill> bill = Find(orderNo);
        const std::string status = !bill ? "00" : bill->cancelled ? "90" : "10";
        if (type == "106Q")  // a sales order (also of a sales stock-out)
            return fake::SfStatus({fake::TradeOrderInfo(orderNo, status, status == "10" ? "SF" : "0",
                                                        status == "10" ? WaybillNo(orderNo) : "")});
        const bool stockIn = type == "104Q" || type == "106REQ" || type == "105QTQ";
        std::vector<fake::Fields> items;
        if (bill) {
            for (const auto& [sku, quantity] : bill->lines) {
                const std::string done = status == "10" ? quantity : "0";
                items.push_back(stockIn ? fake::StockInItem(sku, GoodsName(sku), quantity, done)
                                        : fake::StockOutItem(sku, GoodsName(sku), quantity, done));
            }
        }
        return fake::SfStatus({fake::StockOrderInfo(orderNo, status, "WMS-" + orderNo, std::move(items))});
    }

    std::optional<Bill> Find(const std::string& number) {
        std::lock_guard lock(mutex_);
        auto found = bills_.find(number);
        if (found == bills_.end()) return std::nullopt;
        return found->second;
    }

    std::mutex mutex_;
    std::map<std::string, Bill> bills_;  // by bill or order number
};

// The TTX warehouse keeps every receipt and shipment it is sent, so a query by its number answers with it: a
// receipt fully received, a shipment shipped with carrier and waybill. A cancel forgets the bill.
class TtxWarehouse {
public:
    std::string Serve(const fake::TtxRequest& r) {
        const std::string id = r.raw.Header("ID");
        if (r.subject == "GetReceipts") return Answer(Find(receipts_, id), "RECEIPT", r, "ReceiptId");
        if (r.subject == "GetShipments") return Answer(Find(shipments_, id), "SHIPMENT", r, "ShipmentId");
        pugi::xml_document doc;
        if (!doc.load_string(r.document.c_str())) return fake::TtxRefusal("400", "无法读取的请求");
        const pugi::xml_node root = doc.document_element();
        const std::string name = root.name();
        std::lock_guard lock(mutex_);
        if (name == "ReceiptRequest") receipts_[root.child_value("ReceiptId")] = Keep(root, "ReceiptType");
        if (name == "ReceiptCancelRequest") receipts_.erase(root.child_value("ReceiptId"));
        if (name == "ShipmentRequest") shipments_[root.child_value("ShipmentId")] = Keep(root, "Carrier");
        if (name == "ShipmentCancelRequest") shipments_.erase(root.child_value("ShipmentId"));
        return fake::TtxSuccess();
    }

private:
    // What an answer repeats of a document (UTF-8 as sent): its warehouse, its kind or carrier and its lines.
    struct Kept {
        std::string wareHouse;
        std::string kindOrCarrier;
        std::string items;
    };

    static Kept Keep(const pugi::xml_node& root, const char* kindOrCarrier) {
        Kept kept{root.child_value("WareHouse"), root.child_value(kindOrCarrier), ""};
        for (pugi::xml_node item : root.child("Items").children("Item"))
            kept.items += std::string("<Item><Item>") + item.child_value("Item") + "</Item><ItemName>" +
                          item.child_value("ItemName") + "</ItemName><ItemCount>" +
                          item.child_value("ItemCount") + "</ItemCount><ItemStatus>1</ItemStatus></Item>";
        return kept;
    }

    std::optional<Kept> Find(const std::map<std::string, Kept>& bills, const std::string& id) {
        std::lock_guard lock(mutex_);
        auto found = bills.find(id);
        if (found == bills.end()) return std::nullopt;
        return found->second;
    }

    static std::string Answer(const std::optional<Kept>& kept, const char* element, const fake::TtxRequest& r,
                              const char* idElement) {
        std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Response>";
        if (kept) {
            const std::string id = r.raw.Header("ID");
            const bool receipt = std::string(element) == "RECEIPT";
            body += std::string("<") + element + "><Company>" + r.raw.Header("CustomerID") +
                    "</Company><WareHouse>" + kept->wareHouse + "</WareHouse><" + idElement + ">" + id +
                    "</" + idElement + ">";
            if (receipt)
                body += "<ReceiptType>" + kept->kindOrCarrier + "</ReceiptType><ReceiptDate>" + HoursAgo(2) +
                        "</ReceiptDate>";
            else
                body += "<Carrier>" + kept->kindOrCarrier + "</Carrier><TrackingNumber>TTX" +
                        WaybillNo(id).substr(2) + "</TrackingNumber><ShipmentDate>" + HoursAgo(1) +
                        "</ShipmentDate>";
            body += "<Items>" + kept->items + "</Items></" + element + ">";
        }
        return body + "</Response>";
    }

    std::mutex mutex_;
    std::map<std::string, Kept> receipts_;   // by ReceiptId
    std::map<std::string, Kept> shipments_;  // by ShipmentId
};

// The HT warehouse: the goods uploaded to it, and their stock.
class HtWarehouse {
public:
    fake::Answer Serve(const fake::HtRequest& r) {
        const std::string type = r.Field("serviceType");
        const std::vector<std::string> skus = fake::HtProductSkus(r.bizData);
        std::lock_guard lock(mutex_);
        if (type == "SyncProductInfo") goods_.insert(goods_.end(), skus.begin(), skus.end());
        if (type != "GetProductInventory") return fake::Answer(200, fake::HtReply(fake::HtAnswer::Success));
        std::vector<fake::HtStock> stock;
        for (const std::string& sku : skus) {
            if (std::find(goods_.begin(), goods_.end(), sku) == goods_.end())
                return fake::Answer(
                    200, fake::HtReply(fake::HtAnswer::BizFailureEncoded, "SKU_NOT_EXIST", "商品不存在"));
            stock.push_back({text::FromUtf8(sku), "100", "2"});
        }
        return fake::Answer(200, fake::HtInventoryReply(stock));
    }

private:
    std::mutex mutex_;
    std::vector<std::string> goods_;  // skuCodes, UTF-8
};

const char* const kUsage =
    "usage: wms_fakes [--db FILE]\n"
    "       wms_fakes --help | --version\n"
    "Serves the fake SF, HT, EMS and TTX warehouse services on 127.0.0.1 and prints their addresses.\n"
    "--db FILE (or --db=FILE): first points the client database's WMSSFURL, WMSHTURL, WMSEMSURL and\n"
    "TTXWMSURL at them.\n"
    "Serves until Ctrl-C (SIGINT) or SIGTERM.\n";

// Writes each setting (key, UTF-8 value) into G_Cfg_Sys of an existing client database, in one transaction.
// Raises with SQLite's words when the file is no client database or cannot be written.
void PointSettings(const std::string& file,
                   const std::vector<std::pair<std::string, std::string>>& settings) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> owner(db, sqlite3_close);
    if (opened != SQLITE_OK) throw std::runtime_error(db ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
    sqlite3_busy_timeout(db, 5000);
    auto fail = [db] { throw std::runtime_error(sqlite3_errmsg(db)); };
    auto run = [&](const char* sql, const std::string& key, const std::string& value) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) fail();
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
        sqlite3_bind_text(raw, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(raw, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(raw) != SQLITE_DONE) fail();
    };
    if (sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr) != SQLITE_OK) fail();
    for (const auto& [key, value] : settings) {
        run("update G_Cfg_Sys set CfgValue=?2 where CfgKey=?1", key, value);
        if (sqlite3_changes(db) == 0)
            run("insert into G_Cfg_Sys(CfgKey, CfgValue) values (?1, ?2)", key, value);
    }
    if (sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK) fail();
}

}  // namespace

int main(int argc, char** argv) {
    std::string dbFile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string problem;
        if (a == "--help" || a == "-h" || a == "--version") {
            if (argc == 2) {
                std::cout << (a == "--version" ? "wms_fakes " WMS_VERSION "\n" : kUsage);
                return 0;
            }
            problem = a + " takes no other argument";
        } else if (a == "--db" || a.rfind("--db=", 0) == 0) {
            if (a != "--db") {
                dbFile = a.substr(5);
            } else if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
                dbFile = argv[++i];
            }
            if (dbFile.empty()) problem = "--db needs a file";
        } else {
            problem = "unknown argument " + a;
        }
        if (problem.empty()) continue;
        std::cerr << "wms_fakes: " << problem << "\n" << kUsage;
        return 2;
    }

    // The services' threads start with these blocked, so the signals wait for sigwait below.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    SfWarehouse warehouse;
    fake::SfService sf;
    sf.SetHandler([&warehouse](const fake::SfRequest& r) { return warehouse.Serve(r); });
    HtWarehouse htWarehouse;
    fake::HtService ht(kHtPartnerKey);
    ht.SetHandler([&htWarehouse](const fake::HtRequest& r) { return htWarehouse.Serve(r); });
    fake::EmsService ems(kEmsKeyValue);
    TtxWarehouse ttxWarehouse;
    fake::TtxService ttx;
    ttx.SetHandler([&ttxWarehouse](const fake::TtxRequest& r) { return ttxWarehouse.Serve(r); });

    if (!dbFile.empty()) {
        // A missing file is not made: an empty database would take the settings and hold nothing else.
        if (access(dbFile.c_str(), F_OK) != 0) {
            std::cerr << "wms_fakes: " << dbFile
                      << ": no such file (make it with wmshost --create, or run ./scripts/demo.sh)\n";
            return 1;
        }
        try {
            PointSettings(dbFile, {{"WMSSFURL", sf.Url()},
                                   {"WMSHTURL", ht.Url()},
                                   {"WMSEMSURL", ems.Url()},
                                   {"TTXWMSURL", ttx.Url()}});
        } catch (const std::exception& e) {
            std::cerr << "wms_fakes: " << dbFile << ": " << e.what() << "\n";
            return 1;
        }
    }

    std::cout << "SF " << sf.Url() << "\n"
              << "HT " << ht.Url() << "\n"
              << "EMS " << ems.Url() << "\n"
              << "TTX " << ttx.Url() << "\n"
              << std::flush;

    if (!dbFile.empty())
        std::cout << "the service addresses of " << dbFile << " point here; Ctrl-C stops\n" << std::flush;

    // Only a signal ends the services, and they end as the program does: their threads joined, their ports
    // closed.
    int received = 0;
    sigwait(&stop, &received);
    return 0;
}
