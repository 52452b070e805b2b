// wmshost, the console client, prints a result dialog that the plug-in shows: caption, value rows, list rows.

#include <gtest/gtest.h>

#include <cstdio>

#include "sf_fixture.h"
#include "tests/support/fake_sf_query.h"

namespace sftest {
namespace {

class SfWmshostQuery : public SfTest {};

TEST_F(SfWmshostQuery, WmshostPrintsTheStockInDialog) {
    h.Exec(
        "insert into G_Stock_StockIN(StockINID, BillID, theCause, WareHouseID) values(1, 'RK-1', '采购入库', "
        "3)");
    h.Exec("insert into G_Wms_SF_WareHouseList(WarehouseID, WMSWarehouseCode) values(3, 'WH01')");
    sf.SetHandler([](const fake::SfRequest&) {
        return fake::SfStatus(
            {fake::StockOrderInfo("RK-1", "10", "WMS-9", {fake::StockInItem("110", "红茶", "6", "5")})});
    });

    support::TCommandResult run =
        support::RunCommand(support::BinPath("wmshost") + " --db " + h.Dir() + "/shop.db --dir " + h.Dir() +
                            " WmsLinkSF QueryStockInStatus 1 2>&1");
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string& out = run.out;

    // UTF-8 as the terminal shows it.
    for (const char* expected : {"dialog: ", "WMS-9", "RK-1", "110 | ", "红茶"})
        EXPECT_NE(out.find(text::ToUtf8(expected)), std::string::npos) << expected << "\n" << out;
}

}  // namespace
}  // namespace sftest
