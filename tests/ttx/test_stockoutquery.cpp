// The stock-out query through the real plug-in: the status dialog, asked by the bill's number or by the
// sales order's, and the audit check that stores the shipment.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ttx/ttx_fixture.h"

namespace {

using support::Rows;
using ttxtest::Answer;
using ttxtest::Elements;
using ttxtest::ItemXml;
using ttxtest::kWarehouseMessage;
using ttxtest::TtxClient;

// Plants shipment answers in a fake service, calls the plug-in and checks what comes out: the
// dialogs, the message boxes and the stored rows. The status query shows what it finds, while the
// audit check returns a verdict and, for a shipped bill, writes confirmation rows. Within a test
// the database, the planted answers and the recorded boxes are shared, so a change made for one
// case stays in force for the next and the order of the cases matters.
class TtxStockOutQuery : public TtxClient {};

TEST_F(TtxStockOutQuery, StockOutStatusAsksByBillOrByTheOrdersNumber) {
    service.SetQueryAnswer("GetShipments", "CK-001",
                           Answer("<SHIPMENT>" +
                                  Elements({{"Company", "ZMBN01"},
                                            {"WareHouse", "HZ01"},
                                            {"ShipmentId", "CK-001"},
                                            {"Carrier", "ZTO"},
                                            {"TrackingNumber", "ZT1"},
                                            {"ShipmentDate", "2026-03-07"}}) +
                                  "<Items>" + ItemXml("A-11", "西湖龙井", "4", "3") + "</Items></SHIPMENT>"));
    // The cause decides both the number asked for and the caption. Bill 3 as 销售出库 is asked as
    // T-001, the sales order's number; the others go by the bill's own number. Bill 2 appears
    // twice to show that 报损出库, unlike 调拨出库, falls under the general caption 其它出库查询. CK-001 alone
    // has a planted shipment, so the other rows end in 未出库 with carrier, waybill and date blank.
    const struct {
        int id;
        const char* cause;
        const char* asked;
        const char* caption;
        std::vector<std::string> values;
    } cases[] = {
        {1,
         "采购退货",
         "CK-001",
         "采购退货出库查询",
         {"ZMBN01", "HZ01", "CK-001", "ZTO", "ZT1", "2026-03-07", "已出库"}},
        {3, "销售出库", "T-001", "销售出库查询", {"ZMBN01", "HZ01", "T-001", "", "", "", "未出库"}},
        {2, "调拨出库", "CK-002", "调拨出库查询", {"ZMBN01", "HZ01", "CK-002", "", "", "", "未出库"}},
        {2, "报损出库", "CK-002", "其它出库查询", {"ZMBN01", "HZ01", "CK-002", "", "", "", "未出库"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        h.Exec("update G_Stock_StockOut set theCause='" + std::string(c.cause) +
               "' where StockOutID=" + std::to_string(c.id));
        // Both records are emptied so that the counts of one below speak for this case alone.
        service.Http().ClearRequests();
        dialogs.clear();
        h->QueryStockOutStatus(c.id);
        ASSERT_EQ(service.Requests().size(), 1u);
        EXPECT_EQ(service.Requests()[0].raw.Header("ID"), c.asked);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].caption, c.caption);
        EXPECT_EQ(support::Values(dialogs[0]), c.values);
    }
    // Bill 1 still has the cause 采购退货 from the first case, so it is asked as CK-001 again and
    // finds the planted shipment. The item's status "3" shows as 不可用.
    h->QueryStockOutStatus(1);
    EXPECT_EQ(dialogs.back().rows, (Rows{{"A-11", "西湖龙井", "4", "不可用"}}));

    h.App().boxes.clear();
    dialogs.clear();
    // A bill that does not exist ends without dialog or box, so the single box expected below
    // belongs to bill 1, which stops at its unmapped warehouse 4.
    h->QueryStockOutStatus(9);
    h.Exec("update G_Stock_StockOut set WareHouseID=4 where StockOutID=1");
    h->QueryStockOutStatus(1);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{kWarehouseMessage});
}

TEST_F(TtxStockOutQuery, StockOutAuditCheckStoresTheShipment) {
    service.SetQueryAnswer("GetShipments", "CK-001",
                           Answer("<SHIPMENT>" +
                                  Elements({{"Company", "ZMBN01"},
                                            {"WareHouse", "HZ01"},
                                            {"ShipmentId", "CK-001"},
                                            {"Carrier", "ZTO"},
                                            {"TrackingNumber", "ZT1"}}) +
                                  "<Items>" + ItemXml("A-11", "西湖龙井", "4", "1") + "</Items></SHIPMENT>"));
    EXPECT_TRUE(h->CheckStockOutAudit(1));
    EXPECT_EQ(h.Scalar("select OrderId || '/' || TrackingNumber from G_Wms_TTX_OrderConfirm"), "CK-001/ZT1");
    // The count was sent as "4" and reads back as 4.0, because it is stored as a real number.
    EXPECT_EQ(h.Scalar("select ItemCode || '/' || ItemCount from G_Wms_TTX_OrderConfirm_Detail"), "A-11/4.0");
    EXPECT_TRUE(h.App().boxes.empty());

    // The rows build on each other. Bill 3 passes at warehouse 4 without a box, though the same
    // warehouse stops bill 2 in the next row. The last row sets bill 2 to warehouse 3, so the
    // check gets as far as asking the service and finds no shipment.
    const struct {
        const char* name;
        const char* change;
        int id;
        bool result;
        std::vector<std::string> boxes;
    } cases[] = {
        {"no bill", "", 9, false, {}},
        {"sales delivery", "update G_Stock_StockOut set WareHouseID=4 where StockOutID=3", 3, true, {}},
        {"warehouse",
         "update G_Stock_StockOut set WareHouseID=4 where StockOutID=2",
         2,
         false,
         {kWarehouseMessage}},
        {"not shipped",
         "update G_Stock_StockOut set WareHouseID=3 where StockOutID=2",
         2,
         false,
         {"[提示] 该出库单在WMS系统中还未出库,出库审核失败"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.change) h.Exec(c.change);
        h.App().boxes.clear();
        EXPECT_EQ(h->CheckStockOutAudit(c.id), c.result);
        EXPECT_EQ(h.BoxTexts(), c.boxes);
    }
    // The one row is from the audit of bill 1 above: none of the cases added another, not even the
    // one that returned true.
    EXPECT_EQ(h.Count("select * from G_Wms_TTX_OrderConfirm"), 1);
}

}  // namespace
