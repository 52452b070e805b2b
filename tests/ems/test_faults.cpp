// Every statement of the EMS submits, cancels and batch query failing in turn (tests/support/fault_loop.h).

#include <gtest/gtest.h>

#include "ems_fixture.h"
#include "tests/support/fault_loop.h"

namespace emstest {
namespace {

using support::TFault;

class EmsFaults : public EmsClient {
protected:
    // The seeded bills; for the batch also order 2, which has no pushed state, while order 1 has shipped
    // with carrier SF and a package.
    void Seed(bool shipped) {
        ReseedBills(h);
        h.Exec("delete from G_Wms_EMS_OrderConfirm; delete from G_Wms_EMS_OrderConfirm_Package");
        if (shipped)
            h.Exec(
                "insert into G_Trade_TradeList(TradeID, TradeNo) values(2, 'T1002');"
                "insert into G_Wms_EMS_OrderConfirm(order_id, status, operate_time, LogisticProviderId)"
                " values('T1001', 'SHIP', '2026-12-15 11:00:00', 'SF');"
                "insert into G_Wms_EMS_OrderConfirm_Package(order_id, mailno) values('T1001', 'EMS001')");
    }
};

TEST_F(EmsFaults, EveryFailingStatementReachesTheUserAsTheOperationPromises) {
    auto seed = [this] { Seed(false); };
    const std::vector<support::TFaultOperation> operations = {
        {"SubmitTrade", seed, [this] { return h->SubmitTrade(1); }, {}},
        {"CancelTrade", seed, [this] { return h->CancelTrade(1); }, {}},
        {"SubmitStockIn", seed, [this] { return h->SubmitStockIn(1); }, {}},
        {"CancelStockIn", seed, [this] { return h->CancelStockIn(1); }, {}},
        {"SubmitStockOut", seed, [this] { return h->SubmitStockOut(1); }, {}},
        {"CancelStockOut", seed, [this] { return h->CancelStockOut(1); }, {}},
        // The carrier look-up and the update of one order are dropped; the batch goes on.
        {"QueryTradeStatus",
         [this] { Seed(true); },
         [this] { return h->QueryTradeStatus("1,2"), true; },
         {{"from G_Wms_EMS_LogisticInfo", TFault::Dropped}, {"Update G_Trade_TradeList", TFault::Dropped}}},
    };
    support::RunFaultLoop({h, [this] { return service.Count(); }, "EMSLog"}, operations);
}

}  // namespace
}  // namespace emstest
