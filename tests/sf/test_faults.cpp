// Every statement of the SF submits, cancels and batch query failing in turn (tests/support/fault_loop.h).

#include <gtest/gtest.h>

#include "platform/text/text.h"
#include "sf_fixture.h"
#include "tests/support/fake_sf_query.h"
#include "tests/support/fault_loop.h"

namespace sftest {
namespace {

using support::TFault;

class SfFaults : public SfTest {
protected:
    // Order 1 (T1) with one line, order 2 (T2) without; stock-in 1 a purchase receipt of one line; stock-outs
    // of one line: 1 a transfer, whose telephone is in transfer bill 70, and 2 of another kind, which goes
    // with the default telephone. Goods 11 is uploaded, carrier 4 is SF.
    void Seed() {
        h.Exec(
            "delete from G_Trade_TradeList; delete from G_Trade_GoodsList; delete from G_Stock_StockIN;"
            "delete from G_Stock_StockINDetail; delete from G_Stock_StockOut;"
            "delete from G_Stock_StockOutDetail; delete from G_Stock_StockDB; delete from G_Wms_SF_Bas_SKU;"
            "delete from G_Wms_SF_LogisticInfo;"
            "insert into G_Wms_SF_Bas_SKU(SKU, CustomerID, Descr_C, GoodsID, SpecID)"
            " values('110', 'A', '茶杯', 11, 0);"
            "insert into G_Wms_SF_LogisticInfo(LogisticID, WMSlogisticsProviderCode) values(4, 'SF');"
            "insert into G_Trade_TradeList(TradeID, TradeNo, RegTime, LogisticID, WareHouseID, SndTo) values"
            " (1, 'T1', '2026-03-05 14:07:09', 4, 3, '张三'), (2, 'T2', '2026-03-05 14:07:09', 4, 3, '李四');"
            "insert into G_Trade_GoodsList(TradeID, RecNO, GoodsID, SpecID, SellCount, SellPrice)"
            " values(1, 1, 11, 0, 2, 12.5);"
            "insert into G_Stock_StockIN(StockINID, BillID, theCause, OperationID, WareHouseID, regDate)"
            " values(1, 'R1', '采购入库', 900, 3, '2026-02-01 09:30:00');"
            "insert into G_Stock_StockINDetail(BillID, RecNo, GoodsID, SpecID, GoodsCount)"
            " values(1, 1, 11, 0, 4);"
            "insert into G_Stock_StockOut(StockOutID, BillID, theCause, OperationID, WareHouseID, sDate)"
            " values(1, 'C1', '调拨出库', 70, 3, '2026-04-02 11:00:00'),"
            " (2, 'C2', '其他出库', 0, 3, '2026-04-02 11:00:00');"
            "insert into G_Stock_StockOutDetail(BillID, RecID, GoodsID, SpecID, GoodsCount)"
            " values(1, 1, 11, 0, 6), (2, 2, 11, 0, 1);"
            "insert into G_Stock_StockDB(BillID, OutRemark) values(70, '13512345678');");
        sf.SetHandler(nullptr);
    }
};

TEST_F(SfFaults, EveryFailingStatementReachesTheUserAsTheOperationPromises) {
    auto seed = [this] { Seed(); };
    // Every order asked for has shipped with carrier SF.
    auto shipped = [this] {
        Seed();
        sf.SetHandler([](const fake::SfRequest& r) {
            const std::string orderNo = fake::ChildText(r.Header(), "ORDERNO");
            return fake::SfStatus({fake::TradeOrderInfo(orderNo, "10", "SF", "P-" + orderNo)});
        });
    };
    auto operations = support::BillOperations(
        h, seed, shipped,
        {
            // The cargo owner and the transfer's telephone and carrier are single values: a failed read is
            // empty.
            {"SubmitTrade", {{"CfgKey='WMSSFCUSTID'", TFault::Logged}}},
            {"SubmitStockOut",
             {{"from G_Stock_StockDB", TFault::Logged}, {"from G_Wms_SF_LogisticInfo", TFault::Logged}}},
            // Reading a reply's carrier and writing the waybill end that order's step quietly.
            {"QueryTradeStatus",
             {{"from G_Wms_SF_LogisticInfo", TFault::Dropped},
              {"update G_Trade_TradeList", TFault::Dropped}}},
        });
    operations.push_back(
        {"SubmitStockOut of another kind", seed, [this] { return h->SubmitStockOut(2); }, {}});
    support::RunFaultLoop({h, [this] { return sf.Count(); }, "SFLog"}, operations);
}

}  // namespace
}  // namespace sftest

namespace sftest {
namespace {

class SfFaultsWmshost : public SfTest {};

// Through the real stand-in: the flag write after the service took the order fails (a trigger stands for a
// write lock held past the busy time-out), and what the user reads names the order as accepted and not
// recorded, with the database's reason, instead of the reason alone.
TEST_F(SfFaultsWmshost, AnAcceptedOrderWhoseFlagCannotBeWrittenIsNamedAsAccepted) {
    SeedOrder(h);
    h.Exec(
        "create trigger refuse_flag before update of bWmsPost on G_Trade_TradeList "
        "begin select raise(abort, 'database is locked'); end");
    const support::TCommandResult run =
        support::RunCommand(support::BinPath("wmshost") + " --db " + h.Dir() + "/shop.db --dir " + h.Dir() +
                            " WmsLinkSF SubmitTrade 1 2>&1");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(sf.Count(), 1u) << "the order went to the service";
    EXPECT_NE(run.out.find(text::ToUtf8("wmshost: 订单号: T1已被WMS系统接受,但未能记入数据库,请勿重复发送: "
                                        "database is locked\n")),
              std::string::npos)
        << run.out;
    EXPECT_EQ(h.Scalar("select bWmsPost from G_Trade_TradeList where TradeID=1"), "0");
}

}  // namespace
}  // namespace sftest
