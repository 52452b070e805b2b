// Times SubmitTrade of a 300-line order through each real plug-in against its fake service, beside that
// plug-in's floor: the same statements read through the same accessor, one libcurl post of the same body
// bytes (and headers, where the plug-in sends its own) answered by the same service, and the same write of
// the flag. Prints the medians and one ratio per plug-in.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/http.h"
#include "tests/support/fake_ems.h"
#include "tests/support/fake_ht.h"
#include "tests/support/fake_sf.h"
#include "tests/support/fake_ttx.h"
#include "tests/support/plugin_host.h"

namespace {

constexpr int kLines = 300;
constexpr int kRounds = 41;

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A fake provider service, whatever its kind.
class TService {
public:
    virtual ~TService() = default;
    virtual std::string Url() const = 0;
    virtual fake::HttpService& Http() = 0;
};

template <class TFake>
class TServiceOf final : public TService {
public:
    template <class... Args>
    explicit TServiceOf(Args&&... args) : fake_(std::forward<Args>(args)...) {}
    std::string Url() const override { return fake_.Url(); }
    fake::HttpService& Http() override { return fake_.Http(); }

private:
    TFake fake_;
};

// Runs the statements of a seed's line loop inside one transaction.
void InsertLines(support::PluginHost& h, const std::function<void(const std::string& n)>& insertLine) {
    h.Exec("begin");
    for (int i = 1; i <= kLines; ++i) insertLine(text::IntToStr(i));
    h.Exec("commit");
}

void SeedSf(support::PluginHost& h, const std::string& url) {
    h.SetCfg("WMSSFURL", url);
    h.SetCfg("WMSSFUSERNAME", "顺丰仓");
    h.SetCfg("WMSSFPASSWORD", "secret");
    h.SetCfg("WMSSFWAREHOUSEID", "WH01");
    h.SetCfg("WMSSFCUSTOMERID", "WMSQT");
    h.SetCfg("WMSSFCUSTID", "OWNER1");
    h.Exec("insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, 'SF')");
    InsertLines(h, [&h](const std::string& n) {
        h.Exec("insert into G_Wms_SF_Bas_SKU(SKU, CustomerID, Descr_C, GoodsID, SpecID) values('" + n +
               "1', 'OWNER1', '商品" + n + "', " + n + ", 1)");
    });
}

constexpr const char* kHtKey = "BENCH-HT-KEY";

void SeedHt(support::PluginHost& h, const std::string& url) {
    h.SetCfg("WMSHTURL", url);
    h.SetCfg("WMSHTPartnerId", "P-1");
    h.SetCfg("WMSHTPartnerKey", kHtKey);
    h.SetCfg("WMSHTWAREHOUSEID", "WH01");
    h.SetCfg("WMSHTCUSTOMERID", "C01");
    h.Exec("insert into G_Wms_HT_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, 'SFEXPRESS')");
    InsertLines(h, [&h](const std::string& n) {
        h.Exec(
            "insert into G_Wms_HT_GoodsInfo(customerCode, skuCode, name, barCode, GoodsID, SpecID) "
            "values('C01', '" +
            n + "1', '商品" + n + "', '690" + n + "', " + n + ", 1)");
    });
}

constexpr const char* kEmsKey = "BENCH-EMS-KEY";

void SeedEms(support::PluginHost& h, const std::string& url) {
    h.SetCfg("WMSEMSURL", url);
    h.SetCfg("WMSEMSAppKey", "APP-1");
    h.SetCfg("WMSEMSkeyValue", kEmsKey);
    h.SetCfg("WMSEMSOwnerCode", "OWNER1");
    h.Exec(
        "insert into G_Wms_EMS_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, 'SF');"
        "insert into G_Wms_EMS_WareHouseList(WarehouseID, WMSWarehouseCode) values(1, 'EMS-WH1');"
        "insert into G_Wms_EMS_OrderType(order_type, order_type_name, order_type_code) values('2', 'B2C', "
        "'B2C')");
    InsertLines(h, [&h](const std::string& n) {
        h.Exec("insert into V_WMS_EMSGoodsBarCode(GoodsID, SpecID, sku_code, GoodsName, barcode) values(" +
               n + ", 1, 'EMS" + n + "', '商品" + n + "', '690" + n + "')");
    });
}

void SeedTtx(support::PluginHost& h, const std::string& url) {
    h.SetCfg("TTXWMSURL", url);
    h.SetCfg("TTXWMSOwnerCode", "OWNER1");
    h.Exec(
        "insert into G_Wms_TTX_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, 'SF');"
        "insert into G_Wms_TTX_WareHouseList(WarehouseID, WMSWarehouseCode) values(1, 'TTX-WH1')");
    InsertLines(h, [&h](const std::string& n) {
        h.Exec(
            "insert into G_Wms_TTX_GoodsInfo(CompanyID, WareHouseID, ItemCode, ItemName, BarCode, GoodsID, "
            "SpecID) values('OWNER1', 'TTX-WH1', 'TTX" +
            n + "', '商品" + n + "', '690" + n + "', " + n + ", 1)");
        h.Exec("insert into V_WMS_EMS_TTX_GoodsBarCode(GoodsID, SpecID, GoodsNo, BarCode) values(" + n +
               ", 1, 'G" + n + "', '690" + n + "')");
    });
}

// The floor's post of the TTX order: its message headers and charsets.
http::Options TtxFloor() {
    http::Options options;
    options.accept = "application/xml; charset=utf-8;";
    options.contentType = "application/x-www-form-urlencoded;charset=utf-8";
    options.extraHeaders = {"Message-From:ZMBN", "Subject:ShipmentRequest"};
    return options;
}

// The same order for every plug-in: 300 lines, shop 1, carrier 3, warehouse 1.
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
    InsertLines(h, [&h](const std::string& n) {
        h.Exec(
            "insert into G_Trade_GoodsList(TradeID, RecID, RecNO, GoodsID, SpecID, SellCount, SellPrice, "
            "TradeGoodsNo) values(1, " +
            n + ", " + n + ", " + n + ", 1, 2, 50.25, 'G" + n + "')");
    });
}

struct TPluginBench {
    const char* plugin;
    std::function<std::unique_ptr<TService>()> startService;
    void (*seed)(support::PluginHost&, const std::string& url);
    const char* accepted;  // what the service's reply to an accepted order holds
    http::Options (*floor)() = [] { return http::Options{}; };  // how the floor posts the body
};

const TPluginBench kBenches[] = {
    {"WmsLinkSF", [] { return std::make_unique<TServiceOf<fake::SfService>>(); }, SeedSf,
     "<returnFlag>1</returnFlag>"},
    {"WmsLinkHT", [] { return std::make_unique<TServiceOf<fake::HtService>>(kHtKey); }, SeedHt,
     "<flag>SUCCESS</flag>"},
    {"WmsLinkEMS", [] { return std::make_unique<TServiceOf<fake::EmsService>>(kEmsKey); }, SeedEms,
     "<success>T</success>"},
    {"WmsLinkTTX", [] { return std::make_unique<TServiceOf<fake::TtxService>>(); }, SeedTtx,
     "<Success>true</Success>", TtxFloor},
};

// The floor's reads: every statement the plug-in ran, each result set read field by field.
void ReadLikeThePlugin(host::TSqliteDatabase& db, const std::vector<std::string>& selects) {
    for (const auto& sql : selects) {
        THandle handle = db.OpenQuery(sql, 0, 0);
        TDataSet* ds = db.GetDataSet(handle);
        for (ds->First(); !ds->Eof(); ds->Next())
            for (int c = 0; c < ds->FieldCount(); ++c) (void)ds->Fields(c).AsString();
        db.CloseQuery(handle);
    }
}

// False when the plug-in or the floor failed.
bool Run(const TPluginBench& bench) {
    std::unique_ptr<TService> service = bench.startService();
    support::PluginHost h(bench.plugin);
    bench.seed(h, service->Url());
    SeedOrder(h);
    h.Init();

    // One run to learn the statements and the body, and to check the road works.
    const size_t before = h.Db().Statements().size();
    if (!h->SubmitTrade(1)) {
        std::fprintf(stderr, "%s: SubmitTrade failed\n", bench.plugin);
        return false;
    }
    std::vector<std::string> selects;
    for (size_t i = before; i < h.Db().Statements().size(); ++i) {
        const std::string& sql = h.Db().Statements()[i];
        if (text::SameText(sql.substr(0, 6), "select")) selects.push_back(sql);
    }
    const std::string body = service->Http().Requests().back().body;

    std::vector<double> plugin, floor;
    for (int round = 0; round < kRounds; ++round) {
        h.Exec("update G_Trade_TradeList set bWmsPost = 0 where TradeID = 1");
        auto t0 = Clock::now();
        const bool ok = h->SubmitTrade(1);
        auto t1 = Clock::now();
        if (!ok) {
            std::fprintf(stderr, "%s: SubmitTrade failed in round %d\n", bench.plugin, round);
            return false;
        }

        h.Exec("update G_Trade_TradeList set bWmsPost = 0 where TradeID = 1");
        auto t2 = Clock::now();
        ReadLikeThePlugin(h.Db(), selects);
        http::Client client{bench.floor()};
        if (client.Post(service->Url(), body).find(bench.accepted) == std::string::npos) {
            std::fprintf(stderr, "%s: the floor's post was not accepted\n", bench.plugin);
            return false;
        }
        h.Db().ExecSQL("Update G_Trade_TradeList set bWmsPost = 1 Where TradeID=1", nullptr, 0);
        auto t3 = Clock::now();
        service->Http().ClearRequests();

        plugin.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        floor.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    }

    const double p = Median(plugin), f = Median(floor);
    std::printf("%-11s SubmitTrade, %d lines, %d rounds: plug-in %.2f ms, floor %.2f ms, ratio %.2f\n",
                bench.plugin, kLines, kRounds, p, f, p / f);
    std::printf("%-11s body: %zu bytes, %zu statements read\n", bench.plugin, body.size(), selects.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    bool ok = true;
    for (const TPluginBench& bench : kBenches) ok = Run(bench) && ok;
    std::printf("(aim: each ratio at most 2.0)\n");
    return ok ? 0 : 1;
}
