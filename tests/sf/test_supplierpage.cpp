// The SF supplier page: an uploaded supplier stored and listed, the account it goes with and the search,
// driven through the settings window against the fake SF service.

#include <QComboBox>

#include "sf_supplier_fixture.h"

namespace sftest {
namespace {

using Names = std::vector<std::string>;

// Adds nothing to SfSupplier. A test assigns the pick and upload callbacks, clicks btnAddProvider,
// and afterwards reads uploadResult, the last request at sf, the rows of lvProvider and the stored
// table.
class SfSupplierPage : public SfSupplier {};

TEST_F(SfSupplierPage, AnAcceptedSupplierIsStoredAndListedLast) {
    h.Exec(
        "insert into G_Wms_SF_Bas_Customer(CustomerID, Customer_Type, Descr_C) values(7, 'VE', '老供应商')");
    ChoosePage(0);
    ChoosePage(3);
    // Both callbacks are set before the click, because the dialogs they act on run inside it:
    // uploadResult is read right after.
    pick = [](forms::TForm& p) { PickRow(p, 1); };
    upload = [](forms::TForm& d) {
        Press(d, "btnSelGuest");
        SetText(Edit(d, "edtCONTACT2_EMAIL"), "  ");  // blanks send nothing
        Press(d, "btnSubmit");
    };
    Click("btnAddProvider");
    EXPECT_EQ(uploadResult, forms::mrOk);
    fake::SfRequest r = sf.Last();
    EXPECT_EQ(r.method, "putCustData");
    EXPECT_EQ(r.messageId, "1011");
    EXPECT_EQ(r.stdNo, "Customer");
    EXPECT_STREQ(r.Header().name(), "wmsCustHeader");
    EXPECT_EQ(r.HeaderFields(), (fake::Fields{{"CUSTOMERID", "1205"},
                                              {"CUSTOMER_TYPE", "VE"},
                                              {"ACTIVE_FLAG", "Y"},
                                              {"DESCR_C", "空白供应商"},
                                              {"COUNTRY", "中国"}}));
    EXPECT_EQ(TreeRows(List("lvProvider")),
              (Rows{{"老供应商", "", "", "", ""}, {"空白供应商", "", "", "", ""}}));
    // The result ends in a bare slash, so the blank e-mail was stored as an empty string: a null
    // would make the whole concatenation null, and stored blanks would show behind the slash.
    EXPECT_EQ(
        h.Scalar("select CustomerID || '/' || Active_Flag || '/' || Customer_Type || '/' || Contact2_Email "
                 "from G_Wms_SF_Bas_Customer where Descr_C='空白供应商'"),
        "1205/Y/VE/");
}

TEST_F(SfSupplierPage, TheUploadGoesWithTheSettingsInitReadNotThoseSavedSince) {
    SaveAnotherAccount();
    ChoosePage(3);
    pick = [](forms::TForm& p) { PickRow(p, 1); };
    upload = [](forms::TForm& d) {
        Press(d, "btnSelGuest");
        Press(d, "btnSubmit");
    };
    Click("btnAddProvider");
    EXPECT_EQ(uploadResult, forms::mrOk);
    ASSERT_EQ(sf.Requests().size(), 1u);
    // The last request must still carry the account that was in force before SaveAnotherAccount
    // ran.
    EXPECT_EQ(AccountOf(sf.Last()), (Names{"user", "pw", "WH01", "WMSQT"}));
    EXPECT_TRUE(h.App().boxes.empty());
}

TEST_F(SfSupplierPage, SearchByIdOrName) {
    // The ids 312 and 1205 both contain 12, and 44 does not. The CU row has exactly the id 12, yet
    // its type must keep it out. The doubled quote stores the name 华'南.
    h.Exec(
        "insert into G_Wms_SF_Bas_Customer(CustomerID, Customer_Type, Descr_C) values(312, 'VE', '华''南'), "
        "(1205, 'VE', '华北'), (44, 'VE', '西部'), (12, 'CU', '客户')");
    // Mode 0 looks for the text inside the id, mode 1 inside the name. A blank in mode 1 and the
    // text 12 in mode 2 do not narrow the list.
    struct Case {
        int mode;
        const char* text;
        Names names;
    } cases[] = {
        {0, "12", {"华'南", "华北"}},
        {1, "'", {"华'南"}},
        {1, " ", {"华'南", "华北", "西部"}},
        {2, "12", {"华'南", "华北", "西部"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Find<QComboBox>("ComboBox3")->setCurrentIndex(c.mode);
        SetText(Find("edtProviderID"), c.text);
        Click("SpeedButton2");
        Names names;
        for (const auto& row : TreeRows(List("lvProvider"))) names.push_back(row[0]);
        EXPECT_EQ(names, c.names);
    }
    h.App().boxes.clear();
    // Without a current row the button must end in the one message compared below.
    List("lvProvider").setCurrentItem(nullptr);
    Click("btnModProvider");
    EXPECT_EQ(h.BoxTexts(), Names{"[] 请选择一条记录!"});
}

}  // namespace
}  // namespace sftest
