// Every statement of the TTX submits, cancels and batch query failing in turn (tests/support/fault_loop.h).

#include <gtest/gtest.h>

#include "tests/support/fault_loop.h"
#include "ttx_fixture.h"

namespace ttxtest {
namespace {

using support::TFault;

class TtxFaults : public TtxClient {
protected:
    // The seeded bills and, for the batch, order 2 of warehouse 3, not shipped yet, while order 1 (T-001)
    // has shipped with carrier ZTO.
    void Seed(bool shipped) {
        ttxtest::Seed(h);
        if (!shipped) return;
        h.Exec("insert into G_Trade_TradeList(TradeID, TradeNo, WarehouseID) values(2, 'T-002', 3)");
        service.SetQueryAnswer(
            "GetShipments", "T-001",
            Answer("<SHIPMENT>" +
                   Elements({{"ShipmentId", "T-001"}, {"Carrier", "ZTO"}, {"TrackingNumber", "ZT001"}}) +
                   "</SHIPMENT>"));
    }
};

TEST_F(TtxFaults, EveryFailingStatementReachesTheUserAsTheOperationPromises) {
    const auto operations = support::BillOperations(
        h, [this] { Seed(false); }, [this] { Seed(true); },
        {
            // A failed carrier look-up or update ends that order's step with its box; the batch goes on.
            {"QueryTradeStatus",
             {{"from G_Wms_TTX_LogisticInfo", TFault::Shown}, {"Update G_Trade_TradeList", TFault::Shown}}},
        });
    support::RunFaultLoop({h, [this] { return service.Count(); }, "TTXEMSLog"}, operations);
}

}  // namespace
}  // namespace ttxtest
