// Times SubmitTrade of a 300-line order through the real SF plug-in against the fake SF service, beside the
// floor of the same work: the same statements read through the same accessor, and one libcurl post of the
// same body bytes answered with the same reply. Prints the medians and their ratio.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/http/http.h"
#include "tests/support/fake_sf.h"
#include "tests/support/plugin_host.h"

namespace {

constexpr int kLines = 300;
constexpr int kRounds = 41;

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Seed(support::PluginHost& h, const std::string& url) {
    h.SetCfg("WMSSFURL", url);
    h.SetCfg("WMSSFUSERNAME", "顺丰仓");
    h.SetCfg("WMSSFPASSWORD", "secret");
    h.SetCfg("WMSSFWAREHOUSEID", "WH01");
    h.SetCfg("WMSSFCUSTOMERID", "WMSQT");
    h.SetCfg("WMSSFCUSTID", "OWNER1");
    h.Exec("insert into G_Cfg_ShopList(ShopID, ShopName) values(1, '旗舰店')");
    h.Exec("insert into G_Cfg_LogisticList(LogisticID, name) values(3, '顺丰速运')");
    h.Exec("insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(3, 'SF')");
    h.Exec(
        "insert into G_Trade_TradeList(TradeID, TradeNO, TradeNick, RegTime, CustomerRemark, WareHouseID, "
        "SndTo, "
        "LogisticID, CustomerID, Alltotal, FavourableTotal, GoodsTotal, ShopID, City, Province, Adr, Zip, "
        "Tel, "
        "Town, ChargeType, bWmsPost) values(1, 'T20261216001', '买家昵称', '2026-12-16 09:30:00', "
        "'请尽快发货', 1, "
        "'王五', 3, 7, 30120.5, 20, 30140.5, 1, '深圳', '广东', '南山区科技园1号', '518000', '13800000000', "
        "'南山', '款到发货', 0)");
    h.Exec("begin");
    for (int i = 1; i <= kLines; ++i) {
        std::string n = text::IntToStr(i);
        h.Exec(
            "insert into G_Trade_GoodsList(TradeID, RecID, RecNO, GoodsID, SpecID, SellCount, SellPrice, "
            "TradeGoodsNo) values(1, " +
            n + ", " + n + ", " + n + ", 1, 2, 50.25, 'G" + n + "')");
        h.Exec("insert into G_Wms_SF_Bas_SKU(SKU, CustomerID, Descr_C, GoodsID, SpecID) values('" + n +
               "1', 'OWNER1', '商品" + n + "', " + n + ", 1)");
    }
    h.Exec("commit");
}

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

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);

    fake::SfService sf;
    support::PluginHost h("WmsLinkSF");
    Seed(h, sf.Url());
    h.Init();

    // One run to learn the statements and the body, and to check the road works.
    size_t before = h.Db().Statements().size();
    if (!h->SubmitTrade(1)) {
        std::fprintf(stderr, "SubmitTrade failed\n");
        return 1;
    }
    std::vector<std::string> selects;
    for (size_t i = before; i < h.Db().Statements().size(); ++i) {
        const std::string& sql = h.Db().Statements()[i];
        if (text::SameText(sql.substr(0, 6), "select")) selects.push_back(sql);
    }
    const std::string body = sf.Last().http.body;

    std::vector<double> plugin, floor;
    for (int round = 0; round < kRounds; ++round) {
        h.Exec("update G_Trade_TradeList set bWmsPost = 0 where TradeID = 1");
        auto t0 = Clock::now();
        bool ok = h->SubmitTrade(1);
        auto t1 = Clock::now();
        if (!ok) {
            std::fprintf(stderr, "SubmitTrade failed in round %d\n", round);
            return 1;
        }

        // The floor writes the same change of the flag as the plug-in.
        h.Exec("update G_Trade_TradeList set bWmsPost = 0 where TradeID = 1");
        auto t2 = Clock::now();
        ReadLikeThePlugin(h.Db(), selects);
        http::Client client{http::Options{}};
        if (client.Post(sf.Url(), body).find("<returnFlag>1</returnFlag>") == std::string::npos) {
            std::fprintf(stderr, "the floor's post was not accepted\n");
            return 1;
        }
        h.Db().ExecSQL("Update G_Trade_TradeList set bWmsPost = 1 Where TradeID=1", nullptr, 0);
        auto t3 = Clock::now();

        plugin.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        floor.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    }

    double p = Median(plugin), f = Median(floor);
    std::printf(
        "SubmitTrade, %d lines, %d rounds: plug-in %.2f ms, floor %.2f ms, ratio %.2f (aim: at most 2.0)\n",
        kLines, kRounds, p, f, p / f);
    std::printf("body: %zu bytes, %zu statements read\n", body.size(), selects.size());
    return 0;
}
