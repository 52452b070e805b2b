// The pick list of the client's suppliers, opened from the supplier dialog: where it opens and what it shows.

#include <QScreen>

#include "sf_supplier_fixture.h"
#include "tests/support/text_fit.h"

namespace sftest {
namespace {

class SfSelBasicInfo : public SfSupplier {};

// A supplier of real length widens the columns past the list's first size: the pick list opens wide enough
// for every column, centred on the screen at that size.
TEST_F(SfSelBasicInfo, ThePickListOpensCentredShowingEveryColumn) {
    h.Exec(
        "update G_Cfg_ProviderList set ProviderName = '华南茶业进出口贸易有限公司深圳南山分公司', "
        "Adr = '广东省深圳市南山区科技园南区高新南一道1号' where ProviderID = 312");
    bool shown = false;
    pick = [&](forms::TForm& p) {
        shown = true;
        EXPECT_EQ(support::CutTexts(p), std::vector<std::string>{});
        const QPoint centre = p.frameGeometry().center(), screen = p.screen()->availableGeometry().center();
        EXPECT_LE(std::abs(centre.x() - screen.x()), 1) << centre.x() << " against " << screen.x();
        EXPECT_LE(std::abs(centre.y() - screen.y()), 1) << centre.y() << " against " << screen.y();
        EXPECT_GT(p.width(), 700);
    };
    upload = [](forms::TForm& d) { Press(d, "btnSelGuest"); };
    Click("btnAddProvider");
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace sftest
