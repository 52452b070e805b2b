// The SF supplier dialog: the fields a picked supplier fills, its checks, the upload document and the
// replies, opened from the supplier page of the settings window against the fake SF service.

#include "sf_supplier_fixture.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/text_fit.h"

namespace sftest {
namespace {

using Names = std::vector<std::string>;

// The inherited pick and upload hold what a test does inside the supplier choice and the upload
// dialog. They run while btnAddProvider is being clicked, so a test sets them before its Click.
class SfCreateGuest : public SfSupplier {};

// Four edits are typed into before the pick. Only the name is replaced by the supplier's; the
// short name, the first contact's second telephone and the second contact must still read "typed".
TEST_F(SfCreateGuest, ThePickOverwritesItsTenFieldsOnly) {
    std::vector<std::string> boxes;
    pick = [&](forms::TForm& p) {
        // The list has no province, postcode or fax column, yet the pick fills 广东, 518000 and
        // 0755-9 into the dialog below, so those three cannot come from the texts shown here. The
        // second supplier shows that missing details read as empty cells.
        EXPECT_EQ(TreeRows(*Child<QTreeWidget>(p, "ListView1")),
                  (Rows{{"312", "华南茶业", "李四", "0755-1234", "li@example.com", "深圳", "南山区1号"},
                        {"1205", "空白供应商", "", "", "", "", ""}}));
        PickRow(p, -1);  // no row: asked to choose, still open
        EXPECT_EQ(p.ModalResult(), forms::mrNone);
        PickRow(p, 0);
    };
    upload = [&](forms::TForm& d) {
        const char* typed[] = {"edtCustomerName", "edtShortName", "edtCONTACT1_TEL2", "edtCONTACT2"};
        for (const char* name : typed) SetText(Edit(d, name), "typed");
        Press(d, "btnSelGuest");
        std::vector<std::string> values;
        for (const char* name : {"edtCustomerName", "edtShortName", "edtAddress", "edtProvince", "edtCity",
                                 "edtZIP", "edtCONTACT1", "edtCONTACT1_TEL1", "edtCONTACT1_TEL2",
                                 "edtCONTACT1_FAX", "edtCONTACT1_EMAIL", "edtCONTACT2"})
            values.push_back(Text(Edit(d, name)));
        EXPECT_EQ(values, (Names{"华南茶业", "typed", "南山区1号", "广东", "深圳", "518000", "李四",
                                 "0755-1234", "typed", "0755-9", "li@example.com", "typed"}));
    };
    Click("btnAddProvider");
    // The one box is the refusal of the pick without a row; the valid pick after it adds none.
    ASSERT_EQ(h.App().boxes.size(), 1u);
    EXPECT_EQ(h.App().boxes[0].caption, "提示信息");
    EXPECT_EQ(h.App().boxes[0].text, "请选择匹配数据！");
}

// The flat "..." beside the name is clicked, never tabbed to: Tab goes from the name to the short name.
// A supplier of real length picked: every edit the pick fills shows the start of its text.
TEST_F(SfCreateGuest, ThePickedSupplierShowsFromTheStartOfEachText) {
    // Supplier 312 is the first row of the choice, the one PickRow(p, 0) takes.
    h.Exec(
        "update G_Cfg_ProviderList set ProviderName = '华南茶业进出口贸易有限公司深圳南山分公司', "
        "Adr = '广东省深圳市南山区科技园南区高新南一道1号', Email = "
        "'purchasing.department@huanan-tea.example.com'"
        " where ProviderID = 312");
    pick = [](forms::TForm& p) { PickRow(p, 0); };
    upload = [](forms::TForm& d) {
        Press(d, "btnSelGuest");
        EXPECT_EQ(Text(Edit(d, "edtCustomerName")), "华南茶业进出口贸易有限公司深圳南山分公司");
        // A Qt line edit leaves its cursor at the end of a text set from code, so an overlong text
        // would show its tail unless the cursor is put back to the start. The call returns the
        // edits that fail this, and an empty list means none does.
        EXPECT_EQ(support::EditsNotShowingTheirStart(d), std::vector<std::string>{});
    };
    Click("btnAddProvider");
    EXPECT_EQ(uploadResult, forms::mrNone);
}

TEST_F(SfCreateGuest, TheSpeedButtonIsNoTabStop) {
    Names order;
    // One step of Tab from the name, noted while the dialog is open and compared after it has
    // closed. Were the button a tab stop, it would stand here in place of the short name.
    upload = [&](forms::TForm& d) { order = support::TabOrderFrom(*Edit(d, "edtCustomerName"), 1); };
    Click("btnAddProvider");
    EXPECT_EQ(order, Names{"edtShortName"});
}

// The pick fills the first contact and the test types the rest. The contact values all differ, so
// two swapped fields show up in the stored row.
TEST_F(SfCreateGuest, EveryContactFieldGoesUnderItsOwnName) {
    pick = [](forms::TForm& p) { PickRow(p, 0); };
    upload = [](forms::TForm& d) {
        Press(d, "btnSelGuest");
        SetText(Edit(d, "edtShortName"), "HN Tea");
        SetText(Edit(d, "edtCONTACT1_TEL2"), "139");
        SetText(Edit(d, "edtCONTACT2"), "王五");
        SetText(Edit(d, "edtCONTACT2_TEL1"), "021-1");
        SetText(Edit(d, "edtCONTACT2_TEL2"), "138");
        SetText(Edit(d, "edtCONTACT2_FAX"), "021-9");
        SetText(Edit(d, "edtCONTACT2_EMAIL"), "wang@example.com");
        Press(d, "btnSubmit");
    };
    Click("btnAddProvider");
    Names names;
    for (const auto& [name, value] : sf.Last().HeaderFields()) names.push_back(name);
    // The lists are compared whole, so the order of the elements counts as well as their names.
    EXPECT_EQ(names,
              (Names{"CUSTOMERID", "CUSTOMER_TYPE", "ACTIVE_FLAG",   "DESCR_C",      "DESCR_E",
                     "ADDRESS1",   "CITY",          "PROVINCE",      "ZIP",          "COUNTRY",
                     "CONTACT1",   "CONTACT1_TEL1", "CONTACT1_TEL2", "CONTACT1_FAX", "CONTACT1_EMAIL",
                     "CONTACT2",   "CONTACT2_TEL1", "CONTACT2_TEL2", "CONTACT2_FAX", "CCONTACT2_EMAIL"}));
    // In SQL a null operand makes the whole || chain null, so this also fails if one of the four
    // columns is left null.
    EXPECT_EQ(h.Scalar("select Contact1_Fax || '/' || Contact1_Email || '/' || Contact2_Fax || '/' || "
                       "Contact2_Email from G_Wms_SF_Bas_Customer"),
              "0755-9/li@example.com/021-9/wang@example.com");
    // Every column of the stored row holds its own field, the list row the shown ones.
    EXPECT_EQ(
        h.Scalar("select CustomerID || '|' || Customer_Type || '|' || Active_Flag || '|' || Descr_C || "
                 "'|' || Descr_E || '|' || Address1 || '|' || City || '|' || Province || '|' || Zip || "
                 "'|' || Contact1 || '|' || Contact1_Tel1 || '|' || Contact1_Tel2 || '|' || Contact2 || "
                 "'|' || Contact2_Tel1 || '|' || Contact2_Tel2 from G_Wms_SF_Bas_Customer"),
        "312|VE|Y|华南茶业|HN Tea|南山区1号|深圳|广东|518000|李四|0755-1234|139|王五|021-1|138");
    EXPECT_EQ(TreeRows(List("lvProvider")), (Rows{{"华南茶业", "0755-1234", "广东", "深圳", "518000"}}));
}

TEST_F(SfCreateGuest, RefusalsKeepTheDialogOpen) {
    // Supplier 312 is stored already, which the third case needs. The second case picks the same
    // supplier and still gets the box about the name, so the name is checked before the duplicate.
    h.Exec(
        "insert into G_Wms_SF_Bas_Customer(CustomerID, Customer_Type, Descr_C) values(312, 'VE', "
        "'华南茶业')");
    struct Case {
        bool picked;
        const char* name;
        fake::Answer answer;
        const char* box;
    } cases[] = {
        {false, "供应商", fake::SfSuccess(), "请先点击“...”选择一个供应商！"},
        {true, "  ", fake::SfSuccess(), "中文名称不能为空！"},
        {true, "华南茶业", fake::SfSuccess(), "已存在该记录,不能重复上传！"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.box);
        h.App().boxes.clear();
        pick = [](forms::TForm& p) { PickRow(p, 0); };
        upload = [&](forms::TForm& d) {
            if (c.picked) Press(d, "btnSelGuest");
            // Set after the pick, which would otherwise overwrite the name under test.
            SetText(Edit(d, "edtCustomerName"), c.name);
            Press(d, "btnSubmit");
        };
        Click("btnAddProvider");
        EXPECT_EQ(uploadResult, forms::mrNone);
        ASSERT_EQ(h.App().boxes.size(), 1u);
        EXPECT_EQ(h.App().boxes[0].text, c.box);
    }
    EXPECT_EQ(sf.Count(), 0u);

    // The service's refusal, also by a later flag.
    upload = [](forms::TForm& d) {
        // Only upload is replaced; pick still holds the function of the last case, which takes the
        // first supplier.
        Press(d, "btnSelGuest");
        Press(d, "btnSubmit");
    };
    std::vector<fake::Answer> refusals = {
        fake::SfRefusal("E9", "无效"),
        fake::SfXml("<returnFlag>1</returnFlag><returnFlag>0</returnFlag><returnCode>E9</returnCode>"
                    "<returnDesc>无效</returnDesc>")};
    // Under whatever root.
    for (const support::TReplyBody& form :
         support::UnderOtherRoots("<returnFlag>0</returnFlag><returnCode>E9</returnCode><returnDesc>" +
                                  text::ToUtf8("无效") + "</returnDesc>"))
        refusals.push_back(fake::Answer(200, form.body));
    for (const fake::Answer& refusal : refusals) {
        // The row of supplier 312 has to go, or the duplicate check would stop the upload before
        // the service is asked. The later passes start from an empty table anyway, as no refusal
        // stores a row.
        h.Exec("delete from G_Wms_SF_Bas_Customer");
        h.App().boxes.clear();
        sf.Push(refusal);
        Click("btnAddProvider");
        EXPECT_EQ(uploadResult, forms::mrNone);
        EXPECT_EQ(h.BoxTexts(), Names{"[提示] 上传供应商资料失败, 错误码: E9 错误描述: 无效"});
        EXPECT_EQ(h.Count("select * from G_Wms_SF_Bas_Customer"), 0);
    }
    // An HTML page is no reply of the service, however it is worded: no box, the dialog stays open.
    for (const support::TReplyBody& page : support::HtmlPages("<returnFlag>1</returnFlag>")) {
        SCOPED_TRACE(page.name);
        h.App().boxes.clear();
        sf.Push(fake::Answer(200, page.body));
        Click("btnAddProvider");
        EXPECT_EQ(uploadResult, forms::mrNone);
        EXPECT_EQ(h.BoxTexts(), Names{});
        EXPECT_EQ(h.Count("select * from G_Wms_SF_Bas_Customer"), 0);
    }
    // A redirect is no answer, whatever its body says.
    h.App().boxes.clear();
    // The body is that of a success, so taking it at its word would store a row. The HTTP status
    // decides instead, and the box quotes the status line.
    sf.Push(support::Redirect(fake::SfSuccess().body));
    Click("btnAddProvider");
    EXPECT_EQ(uploadResult, forms::mrNone);
    EXPECT_EQ(h.BoxTexts(), Names{"[提示] 获取接口发生异常: HTTP/1.1 302 Found"});
    EXPECT_EQ(h.Count("select * from G_Wms_SF_Bas_Customer"), 0);
}

}  // namespace
}  // namespace sftest
