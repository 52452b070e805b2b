// Times each real plug-in against a service that answers at once, without checking anything:
// - SubmitTrade of a 300-line order and of the largest (10,000 lines; SF and HT the largest order their
//   encoder takes) beside its floor on the plain libraries (bench/floors.h), in interleaved rounds, as the
//   ratio of the medians;
// - the cost per line of SubmitTrade at 1, 100, 1,000 and 10,000 lines (SF and HT up to the largest order
//   their encoder takes: an encoded document of at most 99,999 characters), as the total over the lines and
//   as the marginal cost of a line;
// - for EMS, a 5,000-line submit with the debug switch on, its key one character and one starting with "<"
//   beside a long plain one;
// - QueryTradeStatus of a batch of 10,000 orders, every order shipped, beside its floor, each twice, on a
//   memory file system and on disk with the stand-in's journal and synchronous writes; for SF and TTX
//   against a service that keeps its connections and one that closes each, for HT and EMS (no posts) beside
//   as many single-row commits.
// One line per figure, so a script can read them:
//   SF  300 lines  ratio 1.14 against the floor
//   TTX  10,000 lines  ratio 1.04 against the floor
//   EMS  10,000 lines  4.2 us per line  marginal 3.9 us per line
//   HT  QueryTradeStatus  10,000 orders  memory (wal journal)  plug-in 0.31 s  floor 0.28 s  ratio 1.11
//   SF  QueryTradeStatus  10,000 orders  memory (wal journal)  service keeps connections  connections 1 / 1
//       plug-in 1.90 s  floor 1.70 s  ratio 1.12 (on one line)
// The submits' client database is a file with synchronous writes off (support::PluginHost). Wall time
// includes the allocator handing memory back to the system and taking it again; the README's Benchmark
// section gives the setting that keeps the heap, for the work alone.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/floors.h"
#include "platform/forms/qtmessages.h"
#include "platform/text/text.h"
#include "tests/support/fake_http.h"
#include "tests/support/plugin_host.h"

namespace {

constexpr int kRatioLines = 300;
constexpr int kRatioRounds = 41;
constexpr int kCallgrindRounds = 5;
constexpr int kMostLines = 10000;
constexpr int kQueryOrders = 10000;

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Seconds(const std::function<void()>& work) {
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// 10000 -> "10,000".
std::string Grouped(long long n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string N(int i) { return text::IntToStr(i); }

// Runs a seed's statements inside one transaction.
void InTransaction(support::PluginHost& h, const std::function<void()>& work) {
    h.Exec("begin");
    work();
    h.Exec("commit");
}

// What differs between the providers: settings, goods, the floor, the pushed state or answers of a query.
struct TProvider {
    const char* name;
    const char* plugin;
    const char* accepted;  // the service's answer to an accepted order
    bool encodingLimited;  // the document passes the 99,999-character encoder
    std::function<void(support::PluginHost&, const std::string& url)> settings;
    std::function<void(support::PluginHost&, int goods)> goods;
    std::function<bool(const floors::TFloor&, int tradeId)> floor;
    bool posts;  // the status batch posts once per order
    std::function<int(const floors::TFloor&, const std::string& ids)> batchFloor;
    // Makes orders 1..n shipped: pushed rows in the client's tables, or the service's answer to a query.
    std::function<void(support::PluginHost&, fake::HttpService&, int orders)> shipped;
};

// The order every plug-in submits: shop 1, carrier 3, warehouse 1, order 1 with `lines` lines (goods 1..n).
void SeedOrder(support::PluginHost& h) {
    h.Exec("insert into G_Cfg_ShopList(ShopID, ShopName, ShopType) values(1, '旗舰店', '天猫商城')");
    h.Exec("insert into G_Cfg_LogisticList(LogisticID, name) values(3, '顺丰速运')");
    h.Exec(
        "insert into G_Trade_TradeList(TradeID, TradeNO, TradeNick, RegTime, CustomerRemark, WareHouseID, "
        "SndTo, "
        "LogisticID, CustomerID, Alltotal, FavourableTotal, GoodsTotal, ShopID, City, Province, Adr, Zip, "
        "Tel, "
        "Town, ChargeType, bWmsPost) values(1, 'T20261216001', '买家昵称', '2026-12-16 09:30:00', "
        "'请尽快发货', 1, "
        "'王五', 3, 7, 30120.5, 20, 30140.5, 1, '深圳', '广东', '南山区科技园1号', '518000', '13800000000', "
        "'南山', '款到发货', 0)");
}

void SetLines(support::PluginHost& h, int lines) {
    InTransaction(h, [&] {
        h.Exec("delete from G_Trade_GoodsList");
        for (int i = 1; i <= lines; ++i)
            h.Exec(
                "insert into G_Trade_GoodsList(TradeID, RecID, RecNO, GoodsID, SpecID, SellCount, SellPrice, "
                "TradeGoodsNo) values(1, " +
                N(i) + ", " + N(i) + ", " + N(i) + ", 1, 2, 50.25, 'G" + N(i) + "')");
    });
}

// Orders 1..n, all submitted, for a status batch.
void SeedSubmittedOrders(support::PluginHost& h, int orders) {
    InTransaction(h, [&] {
        for (int i = 1; i <= orders; ++i)
            h.Exec(
                "insert into G_Trade_TradeList(TradeID, TradeNO, WareHouseID, LogisticID, bWmsPost) values(" +
                N(i) + ", 'T" + N(i) + "', 1, 3, 1)");
    });
}

// The text between the first `open` and the next `close` of a request body.
std::string Between(const std::string& body, const std::string& open, const std::string& close) {
    const size_t at = body.find(open);
    if (at == std::string::npos) return "";
    const size_t from = at + open.size();
    return body.substr(from, body.find(close, from) - from);
}

const TProvider kProviders[] = {
    {
        .name = "SF",
        .plugin = "WmsLinkSF",
        .accepted = "<Response><returnFlag>1</returnFlag></Response>",
        .encodingLimited = true,
        .settings =
            [](support::PluginHost& h, const std::string& url) {
                h.SetCfg("WMSSFURL", url);
                h.SetCfg("WMSSFUSERNAME", "顺丰仓");
                h.SetCfg("WMSSFPASSWORD", "secret");
                h.SetCfg("WMSSFWAREHOUSEID", "WH01");
                h.SetCfg("WMSSFCUSTOMERID", "WMSQT");
                h.SetCfg("WMSSFCUSTID", "OWNER1");
                h.Exec(
                    "insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, "
                    "'SF')");
                h.Exec(
                    "insert into G_Wms_SF_WareHouseList(WarehouseID, WMSWarehouseCode) values(1, 'SF-WH1')");
            },
        .goods =
            [](support::PluginHost& h, int goods) {
                for (int i = 1; i <= goods; ++i)
                    h.Exec(
                        "insert into G_Wms_SF_Bas_SKU(SKU, CustomerID, Descr_C, GoodsID, SpecID) values('" +
                        N(i) + "1', 'OWNER1', '商品" + N(i) + "', " + N(i) + ", 1)");
            },
        .floor =
            [](const floors::TFloor& f, int id) {
                return floors::SubmitSf(f, {"顺丰仓", "secret", "WH01", "WMSQT"}, id);
            },
        .posts = true,
        .batchFloor =
            [](const floors::TFloor& f, const std::string& ids) {
                return floors::QueryTradesSf(f, {"顺丰仓", "secret", "WH01", "WMSQT"}, "OWNER1", ids);
            },
        .shipped =
            [](support::PluginHost&, fake::HttpService& service, int) {
                service.SetHandler([](const fake::Request& request) {
                    const std::string orderNo = Between(request.body, "ORDERNO%3E", "%3C");
                    return fake::Answer(
                        200, "<Response><returnFlag>1</returnFlag><ordernos><orderinfo><ORDERNO>" + orderNo +
                                 "</ORDERNO><STATUS>10</STATUS><CARRIERID>SF</CARRIERID>"
                                 "<DELIVERYNO>SF" +
                                 orderNo.substr(1) + "</DELIVERYNO></orderinfo></ordernos></Response>");
                });
            },
    },
    {
        .name = "HT",
        .plugin = "WmsLinkHT",
        .accepted = "<response><flag>SUCCESS</flag></response>",
        .encodingLimited = true,
        .settings =
            [](support::PluginHost& h, const std::string& url) {
                h.SetCfg("WMSHTURL", url);
                h.SetCfg("WMSHTPartnerId", "P-1");
                h.SetCfg("WMSHTPartnerKey", "BENCH-HT-KEY");
                h.SetCfg("WMSHTWAREHOUSEID", "WH01");
                h.SetCfg("WMSHTCUSTOMERID", "C01");
                h.Exec(
                    "insert into G_Wms_HT_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, "
                    "'SFEXPRESS')");
            },
        .goods =
            [](support::PluginHost& h, int goods) {
                for (int i = 1; i <= goods; ++i)
                    h.Exec(
                        "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode, GoodsID, "
                        "SpecID) "
                        "values('C01', '" +
                        N(i) + "1', '商品" + N(i) + "', '690" + N(i) + "', " + N(i) + ", 1)");
            },
        .floor =
            [](const floors::TFloor& f, int id) {
                return floors::SubmitHt(f, {"P-1", "BENCH-HT-KEY", "WH01", "C01"}, id);
            },
        .posts = false,
        .batchFloor = floors::QueryTradesHt,
        .shipped =
            [](support::PluginHost& h, fake::HttpService&, int orders) {
                InTransaction(h, [&] {
                    for (int i = 1; i <= orders; ++i)
                        h.Exec(
                            "insert into G_Wms_HT_SalesOrder(orderCode, orderStatus, logisticsProviderCode, "
                            "shippingOrderNo) values('T" +
                            N(i) + "', 'DELIVERED', 'SFEXPRESS', 'SF" + N(i) + "')");
                });
            },
    },
    {
        .name = "EMS",
        .plugin = "WmsLinkEMS",
        .accepted = "<response><success>T</success></response>",
        .encodingLimited = false,
        .settings =
            [](support::PluginHost& h, const std::string& url) {
                h.SetCfg("WMSEMSURL", url);
                h.SetCfg("WMSEMSAppKey", "APP-1");
                h.SetCfg("WMSEMSkeyValue", "BENCH-EMS-KEY");
                h.SetCfg("WMSEMSOwnerCode", "OWNER1");
                h.Exec(
                    "insert into G_Wms_EMS_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, "
                    "'SF');"
                    "insert into G_Wms_EMS_WareHouseList(WarehouseID, WMSWarehouseCode) values(1, 'EMS-WH1');"
                    "insert into G_Wms_EMS_OrderType(order_type, order_type_name, order_type_code) "
                    "values('2', 'B2C', 'B2C')");
            },
        .goods =
            [](support::PluginHost& h, int goods) {
                for (int i = 1; i <= goods; ++i)
                    h.Exec(
                        "insert into V_WMS_EMSGoodsBarCode(GoodsID, SpecID, sku_code, GoodsName, barcode) "
                        "values(" +
                        N(i) + ", 1, 'EMS" + N(i) + "', '商品" + N(i) + "', '690" + N(i) + "')");
            },
        .floor =
            [](const floors::TFloor& f, int id) {
                return floors::SubmitEms(f, {"APP-1", "BENCH-EMS-KEY", "OWNER1"}, id);
            },
        .posts = false,
        .batchFloor = floors::QueryTradesEms,
        .shipped =
            [](support::PluginHost& h, fake::HttpService&, int orders) {
                InTransaction(h, [&] {
                    // Each order has gone through three steps; the latest says shipped.
                    for (int i = 1; i <= orders; ++i) {
                        for (const char* step :
                             {"RECVSUCCESS', '2026-12-16 10:00:00", "PACKAGE', '2026-12-16 11:00:00",
                              "SHIP', '2026-12-16 12:00:00"})
                            h.Exec(
                                "insert into G_Wms_EMS_OrderConfirm(order_id, status, operate_time, "
                                "LogisticProviderId) values('T" +
                                N(i) + "', '" + step + "', 'SF')");
                        h.Exec("insert into G_Wms_EMS_OrderConfirm_Package(order_id, mailno) values('T" +
                               N(i) + "', 'SF" + N(i) + "')");
                    }
                });
            },
    },
    {
        .name = "TTX",
        .plugin = "WmsLinkTTX",
        .accepted = "<Response><Success>true</Success></Response>",
        .encodingLimited = false,
        .settings =
            [](support::PluginHost& h, const std::string& url) {
                h.SetCfg("TTXWMSURL", url);
                h.SetCfg("TTXWMSOwnerCode", "OWNER1");
                h.Exec(
                    "insert into G_Wms_TTX_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, "
                    "'SF');"
                    "insert into G_Wms_TTX_WareHouseList(WarehouseID, WMSWarehouseCode) values(1, "
                    "'TTX-WH1')");
            },
        .goods =
            [](support::PluginHost& h, int goods) {
                for (int i = 1; i <= goods; ++i) {
                    h.Exec(
                        "insert into G_Wms_TTX_GoodsInfo(CompanyID, WareHouseID, ItemCode, ItemName, "
                        "BarCode, "
                        "GoodsID, SpecID) values('OWNER1', 'TTX-WH1', 'TTX" +
                        N(i) + "', '商品" + N(i) + "', '690" + N(i) + "', " + N(i) + ", 1)");
                    h.Exec(
                        "insert into V_WMS_EMS_TTX_GoodsBarCode(GoodsID, SpecID, GoodsNo, BarCode) values(" +
                        N(i) + ", 1, 'G" + N(i) + "', '690" + N(i) + "')");
                }
            },
        .floor = [](const floors::TFloor& f, int id) { return floors::SubmitTtx(f, "OWNER1", id); },
        .posts = true,
        .batchFloor = [](const floors::TFloor& f,
                         const std::string& ids) { return floors::QueryTradesTtx(f, "OWNER1", ids); },
        .shipped =
            [](support::PluginHost&, fake::HttpService& service, int) {
                service.SetHandler([](const fake::Request& request) {
                    const std::string orderNo = request.Header("ID");
                    return fake::Answer(200, "<Response><SHIPMENT><ShipmentId>" + orderNo +
                                                 "</ShipmentId><Carrier>SF</Carrier><TrackingNumber>SF" +
                                                 orderNo.substr(1) +
                                                 "</TrackingNumber></SHIPMENT></Response>");
                });
            },
    },
};

// One plug-in and its floor on one client database holding 10,000 goods, against one service.
class TBench {
public:
    // `setup` changes the client's settings before the plug-in reads them.
    explicit TBench(const TProvider& provider,
                    const std::function<void(support::PluginHost&)>& setup = nullptr)
        : p_(provider), h_(provider.plugin) {
        service_.SetDefault(fake::Answer(200, provider.accepted));
        p_.settings(h_, service_.Url());
        InTransaction(h_, [&] { p_.goods(h_, kMostLines); });
        SeedOrder(h_);
        if (setup) setup(h_);
        h_.Init();
    }

    // Runs one submit of order 1 and says how long it took; a refused or failed submit ends the benchmark.
    double Plugin() {
        Reset();
        double s = Seconds([&] { ok_ = h_->SubmitTrade(1); });
        Check("the plug-in");
        return s;
    }
    double Floor() {
        Reset();
        const floors::TFloor floor{h_.Db(), service_.Url(), h_.Dir() + "/WMSLog/Floor/"};
        double s = Seconds([&] { ok_ = p_.floor(floor, 1); });
        Check("the floor");
        return s;
    }

    // The last two posts (the plug-in's and the floor's) carry the same body, but for EMS's time field.
    void CheckSameBody() {
        const std::vector<fake::Request> requests = service_.Requests();
        const std::string& a = requests.at(requests.size() - 2).body;
        const std::string& b = requests.back().body;
        const bool same = std::string(p_.name) == "EMS" ? a.size() == b.size() : a == b;
        if (!same)
            throw std::runtime_error(std::string(p_.name) +
                                     ": the floor posts another body than the plug-in");
    }

    void SetLines(int lines) { ::SetLines(h_, lines); }
    const char* Name() const { return p_.name; }
    void ClearRequests() { service_.ClearRequests(); }

private:
    void Reset() { h_.Exec("update G_Trade_TradeList set bWmsPost = 0 where TradeID = 1"); }
    void Check(const char* who) {
        if (!ok_) throw std::runtime_error(std::string(p_.name) + ": " + who + " did not submit the order");
    }

    const TProvider& p_;
    fake::HttpService service_;
    support::PluginHost h_;
    bool ok_ = false;
};

// SubmitTrade of an order of `lines` lines through the plug-in over its floor, once the two are seen to post
// the same body: the medians of interleaved rounds, the order of the two sides swapped every round so neither
// always runs first. Never inlined: callgrind's options name it, to make each call a profile of its own (see
// the README).
[[gnu::noinline]] void SubmitRatio(TBench& bench, int lines, int rounds) {
    bench.SetLines(lines);
    bench.Plugin();
    bench.Floor();
    bench.CheckSameBody();
    bench.ClearRequests();
    std::vector<double> plugin, floor;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            plugin.push_back(bench.Plugin());
            floor.push_back(bench.Floor());
        } else {
            floor.push_back(bench.Floor());
            plugin.push_back(bench.Plugin());
        }
        bench.ClearRequests();
    }
    std::printf("%s  %s lines  plug-in %.2f ms  floor %.2f ms  (medians of %d interleaved rounds)\n",
                bench.Name(), Grouped(lines).c_str(), Median(plugin) * 1e3, Median(floor) * 1e3, rounds);
    std::printf("%s  %s lines  ratio %.2f against the floor\n", bench.Name(), Grouped(lines).c_str(),
                Median(plugin) / Median(floor));
    std::fflush(stdout);
}

// The largest order the encoder takes, found with the floor's document (it is the plug-in's); the plug-in is
// seen to refuse one line more.
int LargestOrder(TBench& bench) {
    int fits = 1, over = kMostLines + 1;
    while (over - fits > 1) {
        const int mid = (fits + over) / 2;
        bench.SetLines(mid);
        try {
            bench.Floor();
            fits = mid;
        } catch (const std::length_error&) {
            over = mid;
        }
    }
    bench.SetLines(fits + 1);
    bool refused = false;
    try {
        bench.Plugin();
    } catch (const std::exception&) {
        refused = true;
    }
    if (!refused)
        throw std::runtime_error(std::string(bench.Name()) +
                                 ": the plug-in takes a larger order than the floor");
    bench.ClearRequests();
    std::printf("%s  largest order  %s lines (encoded document at most %s characters)\n", bench.Name(),
                Grouped(fits).c_str(), Grouped(floors::kEncodeLimit).c_str());
    return fits;
}

void Submits(const TProvider& provider, bool ratioOnly) {
    TBench bench(provider);
    const int rounds = ratioOnly ? kCallgrindRounds : kRatioRounds;
    SubmitRatio(bench, kRatioLines, rounds);
    const int largest = provider.encodingLimited ? LargestOrder(bench) : kMostLines;
    SubmitRatio(bench, largest, rounds);
    if (ratioOnly) return;

    std::vector<int> sizes = {1, 100, 1000, kMostLines};
    std::erase_if(sizes, [largest](int n) { return n >= largest; });
    sizes.push_back(largest);
    // The total over the lines hides a rising cost per line behind the fixed cost of a submit; the marginal
    // cost, (time of N lines - time of 1) / (N - 1), shows it.
    double one = 0, firstMarginal = 0, lastMarginal = 0;
    int firstLines = 0;
    for (int lines : sizes) {
        bench.SetLines(lines);
        const int sizeRounds = lines <= 100 ? 21 : lines <= 1000 ? 7 : 3;
        std::vector<double> times;
        for (int i = 0; i < sizeRounds; ++i) times.push_back(bench.Plugin());
        bench.ClearRequests();
        const double median = Median(times);
        if (lines == 1) {
            one = median;
            std::printf("%s  1 line  %.1f us\n", provider.name, median * 1e6);
            continue;
        }
        lastMarginal = (median - one) * 1e6 / (lines - 1);
        // SF and HT are held against their 100-line figure, EMS and TTX against the 1,000-line one.
        if (firstLines == 0 || (!provider.encodingLimited && lines == 1000)) {
            firstLines = lines;
            firstMarginal = lastMarginal;
        }
        std::printf("%s  %s lines  %.1f us per line  marginal %.1f us per line\n", provider.name,
                    Grouped(lines).c_str(), median * 1e6 / lines, lastMarginal);
    }
    std::printf("%s  marginal cost per line  %s lines / %s lines  %.2f\n", provider.name,
                Grouped(sizes.back()).c_str(), Grouped(firstLines).c_str(), lastMarginal / firstMarginal);
}

// With the debug switch on, every line of the log is searched for the secret settings: a 5,000-line EMS
// submit with a key of one character, which stands all over the logged request, and with a key starting with
// "<", which every element of the request starts with, against the same with a key that stands nowhere in
// it. The masking costs one walk of a line per secret, however many candidates it holds.
void Masking(const TProvider& provider) {
    constexpr int kLines = 5000;
    constexpr int kRounds = 5;
    const char* const keys[] = {"1", "<k3y-7f1c9e", "k3y-7f1c9e"};
    double times[std::size(keys)] = {};
    for (size_t k = 0; k < std::size(keys); ++k) {
        TBench bench(provider, [&](support::PluginHost& h) {
            h.SetCfg("WMSEMSkeyValue", keys[k]);
            h.WriteIni("[Default]\r\nIsDebug=1\r\n");
        });
        bench.SetLines(kLines);
        std::vector<double> rounds;
        for (int i = 0; i < kRounds; ++i) rounds.push_back(bench.Plugin());
        times[k] = Median(rounds);
    }
    std::printf(
        "%s  %s lines, debug log on  key \"%s\" %.1f ms  key \"%s\" %.1f ms  key \"%s\" %.1f ms  "
        "ratios %.2f and %.2f (aim: at most 3 each)\n",
        provider.name, Grouped(kLines).c_str(), keys[0], times[0] * 1e3, keys[1], times[1] * 1e3, keys[2],
        times[2] * 1e3, times[0] / times[2], times[1] / times[2]);
    std::fflush(stdout);
}

// Where a batch's client database lives. The stand-in's own settings hold there (PluginHost turns synchronous
// writes off for the tests; the batch rows turn them on again), so a write-back costs what it costs a shop.
struct TStorage {
    const char* name;
    const char* folder;
};
const TStorage kStorages[] = {{"memory", "/dev/shm"}, {"disk", "/var/tmp"}};

// How the service treats a connection after its answer; a batch that posts runs against both.
struct TServiceKind {
    const char* name;
    bool closes;
};
const TServiceKind kKeeps{"keeps connections", false}, kCloses{"closes connections", true};

// The 10,000-order QueryTradeStatus of the plug-in beside its floor, on each storage; a batch that posts
// against a service that keeps its connections and one that closes each after its answer, with the
// connections each side opened.
void Batches(const TProvider& provider) {
    std::string ids;
    for (int i = 1; i <= kQueryOrders; ++i) ids += (i > 1 ? "," : "") + N(i);
    const char* const tmpdir = std::getenv("TMPDIR");
    const bool hadTmpdir = tmpdir != nullptr;
    const std::string given = hadTmpdir ? tmpdir : "";
    std::vector<TServiceKind> kinds = {kKeeps};
    if (provider.posts) kinds.push_back(kCloses);
    for (const TStorage& storage : kStorages) {
        setenv("TMPDIR", storage.folder, 1);
        fake::HttpService service;
        support::PluginHost h(provider.plugin);
        h.Exec("PRAGMA synchronous=FULL");
        provider.settings(h, service.Url());
        SeedSubmittedOrders(h, kQueryOrders);
        provider.shipped(h, service, kQueryOrders);
        // The seed's pages into the database file, so that the first side timed does not pay for them.
        h.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        h.Init();
        const floors::TFloor floor{h.Db(), service.Url(), h.Dir() + "/WMSLog/Floor/"};
        // Runs one side and checks that every order was written back; says how long it took and how many
        // connections it opened.
        const auto run = [&](const char* who, const std::function<void()>& batch) {
            h.Exec("update G_Trade_TradeList set PostID = null");
            const int connections = service.Connections();
            const double s = Seconds(batch);
            service.ClearRequests();
            const int written =
                h.Count("select TradeID from G_Trade_TradeList where PostID = 'SF' || substr(TradeNO, 2)");
            if (written != kQueryOrders)
                throw std::runtime_error(std::string(provider.name) + ": " + who + " wrote " + N(written) +
                                         " of " + N(kQueryOrders) + " orders");
            return std::make_pair(s, service.Connections() - connections);
        };
        // What the write-backs cost at least: the same rows written the same way, each its own commit in the
        // same journal mode, from the same state (no waybill yet), without reading anything.
        const auto commits = [&] {
            h.Exec("update G_Trade_TradeList set PostID = null");
            return Seconds([&] {
                for (int i = 1; i <= kQueryOrders; ++i)
                    h.Exec("update G_Trade_TradeList set LogisticID = 3, PostID = 'SF" + N(i) +
                           "' where TradeID = " + N(i));
            });
        };
        for (const TServiceKind& kind : kinds) {
            service.CloseAfterEachAnswer(kind.closes);
            // Each side twice, in the order plug-in, floor, (commits, commits,) floor, plug-in: a disk that
            // other work keeps busy for a while weighs on every side alike. The figures are the means.
            const auto pluginBatch = [&] {
                return run("the plug-in's QueryTradeStatus", [&] { h->QueryTradeStatus(ids); });
            };
            const auto floorBatch = [&] {
                return run("the floor's batch", [&] { provider.batchFloor(floor, ids); });
            };
            const auto [plugin1, pluginConnections] = pluginBatch();
            const auto [floor1, floorConnections] = floorBatch();
            const double commitTime = provider.posts ? 0 : (commits() + commits()) / 2;
            const double floorTime = (floor1 + floorBatch().first) / 2;
            const double plugin = (plugin1 + pluginBatch().first) / 2;
            std::printf("%s  QueryTradeStatus  %s orders  %s (%s journal)", provider.name,
                        Grouped(kQueryOrders).c_str(), storage.name, h.Scalar("PRAGMA journal_mode").c_str());
            if (provider.posts)
                std::printf("  service %s  connections %s / %s", kind.name,
                            Grouped(pluginConnections).c_str(), Grouped(floorConnections).c_str());
            std::printf("  plug-in %.3f s  floor %.3f s  ratio %.2f\n", plugin, floorTime,
                        plugin / floorTime);
            if (!provider.posts)
                std::printf("%s  %s single-row commits  %s  %.3f s  batch / commits %.2f\n", provider.name,
                            Grouped(kQueryOrders).c_str(), storage.name, commitTime, plugin / commitTime);
            std::fflush(stdout);
        }
    }
    if (hadTmpdir)
        setenv("TMPDIR", given.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

}  // namespace

constexpr const char* kUsage =
    "usage: bench_submit [--ratio] [SF|HT|EMS|TTX]...\n"
    "Times each plug-in (or those named) against a local service beside its floor;\n"
    "--ratio: only the submit ratios (300 lines and the largest submit), in a few rounds\n"
    "(short enough for callgrind).\n";

int main(int argc, char** argv) {
    // "bench_submit [--ratio] [SF|HT|EMS|TTX]...": only the submit ratios (a short run under callgrind),
    // only the providers named.
    bool ratioOnly = false;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const bool known = std::any_of(std::begin(kProviders), std::end(kProviders),
                                       [&arg](const TProvider& p) { return arg == p.name; });
        if (arg == "--ratio") {
            ratioOnly = true;
        } else if (known) {
            only.push_back(arg);
        } else {
            std::fprintf(stderr, "bench_submit: unknown argument \"%s\"\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    forms::DropQtPlatformNoise();
    QApplication qt(argc, argv);
    try {
        for (const TProvider& provider : kProviders) {
            if (!only.empty() && std::find(only.begin(), only.end(), provider.name) == only.end()) continue;
            Submits(provider, ratioOnly);
            if (!ratioOnly && std::string(provider.name) == "EMS") Masking(provider);
            if (!ratioOnly) Batches(provider);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_submit: %s\n", e.what());
        return 1;
    }
    return 0;
}
