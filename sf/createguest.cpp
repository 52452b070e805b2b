/*
 * Lays out the supplier dialog, fills it from a row of G_Cfg_ProviderList and uploads it through
 * Link as a putCustData document. The pick sets CustomerID, which no edit shows; a submit demands
 * it, looks for it in G_Wms_SF_Bas_Customer and only then sends. SupplierRecord reads the edits
 * anew at each call, so the document sent and the record a caller takes after mrOk come from the
 * same edits. Link must be set before a submit, because SendCust calls straight through it.
 */
#include "sf/createguest.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdint>

#include "core/prompt.h"
#include "core/query.h"
#include "platform/forms/controls.h"
#include "platform/text/text.h"
#include "sf/protocol.h"
#include "sf/selbasicinfo.h"
#include "sf/servicelink.h"

namespace sf {

TForm_CreateGuest::TForm_CreateGuest(QWidget* owner) : forms::TForm(owner) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
    SetCaption("顺丰上传供应商资料");

    auto* page = new QVBoxLayout(this);
    // The sizes are those of the supplier table's columns.
    auto edit = [](QWidget* parent, QGridLayout* grid, int row, int column, const char* name,
                   const char* label, int maxLength) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        // A label and its edit take two neighbouring grid columns: a pair at column 0 fills 0 and
        // 1, btnSelGuest stands in 2, and the right-hand pairs start at 3.
        grid->addWidget(forms::NewLabel(parent, label, e), row, column, Qt::AlignRight);
        grid->addWidget(e, row, column + 1);
        return e;
    };
    auto* top = new QGridLayout;
    edtCustomerName = edit(this, top, 0, 0, "edtCustomerName", "*中文名称：", 100);
    btnSelGuest = new QPushButton("...", this);
    btnSelGuest->setObjectName("btnSelGuest");
    btnSelGuest->setFlat(true);
    btnSelGuest->setFocusPolicy(Qt::NoFocus);  // a speed button: clicked, never tabbed to
    btnSelGuest->setFixedWidth(28);
    // In a Qt dialog Enter can press an auto-default button, and this is the first button created;
    // without this line Enter in an edit could open the supplier pick.
    btnSelGuest->setAutoDefault(false);
    top->addWidget(btnSelGuest, 0, 2);
    edtShortName = edit(this, top, 0, 3, "edtShortName", "英文简称：", 60);
    edtAddress = edit(this, top, 1, 0, "edtAddress", "地址：", 100);
    edtProvince = edit(this, top, 1, 3, "edtProvince", "省份：", 50);
    edtCity = edit(this, top, 2, 0, "edtCity", "城市：", 20);
    edtZIP = edit(this, top, 2, 3, "edtZIP", "邮政编码：", 10);
    page->addLayout(top);

    // Qt's default tab order is the order of creation, so these two follow edtZIP and come before
    // the contact edits, although the layout puts them at the bottom.
    btnSubmit = new QPushButton(forms::ToQString("上传"), this);
    btnSubmit->setObjectName("btnSubmit");
    btnClose = new QPushButton(forms::ToQString("取消"), this);
    btnClose->setObjectName("btnClose");

    // Makes one contact box and hands its five edits back through the reference parameters, which
    // are the form's members. The prefix names the contact edit itself and, with a suffix, the
    // others: "edtCONTACT1" gives "edtCONTACT1_TEL1", the same as the member's name.
    auto group = [&](const char* title, const char* prefix, QLineEdit*& contact, QLineEdit*& tel1,
                     QLineEdit*& tel2, QLineEdit*& fax, QLineEdit*& email, const char* contactLabel) {
        auto* box = new QGroupBox(forms::ToQString(title), this);
        auto* grid = new QGridLayout(box);
        const std::string p = prefix;
        contact = edit(box, grid, 0, 0, p.c_str(), contactLabel, 40);
        tel1 = edit(box, grid, 0, 2, (p + "_TEL1").c_str(), "电话1：", 20);
        tel2 = edit(box, grid, 1, 0, (p + "_TEL2").c_str(), "电话2：", 20);
        fax = edit(box, grid, 1, 2, (p + "_FAX").c_str(), "传真：", 20);
        email = edit(box, grid, 2, 0, (p + "_EMAIL").c_str(), "邮件：", 40);
        page->addWidget(box);
    };
    group("联系人信息1", "edtCONTACT1", edtCONTACT1, edtCONTACT1_TEL1, edtCONTACT1_TEL2, edtCONTACT1_FAX,
          edtCONTACT1_EMAIL, "联系人1：");
    group("联系人信息2", "edtCONTACT2", edtCONTACT2, edtCONTACT2_TEL1, edtCONTACT2_TEL2, edtCONTACT2_FAX,
          edtCONTACT2_EMAIL, "联系人2：");

    auto* bottom = new QHBoxLayout;
    auto* note = forms::NewLabel(this, "#带星号选项为必填项");
    QPalette green = note->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    note->setPalette(green);
    bottom->addWidget(note);
    bottom->addStretch(1);
    bottom->addWidget(btnSubmit);
    bottom->addWidget(btnClose);
    page->addLayout(bottom);
    // Taken last, when the layout holds every widget. The width is at least 560 and the height is
    // the hint's: a hint of 500 x 400 gives 560 x 400, one of 640 x 400 stays.
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));

    // None of the buttons brings a result of its own (mrNone). The handlers set it, so a submit
    // that fails a check keeps the dialog and its texts.
    forms::OnClick(btnSelGuest, this, forms::mrNone, [this] { btnSelGuestClick(); });
    forms::OnClick(btnSubmit, this, forms::mrNone, [this] { btnSubmitClick(); });
    forms::OnClick(btnClose, this, forms::mrNone, [this] { btnCloseClick(); });
}

// Closing the pick without a choice, or choosing an id that has no row, leaves CustomerID and the
// edits as they were.
void TForm_CreateGuest::btnSelGuestClick() {
    TfrmSelBasicInfo pick;
    pick.ShowModal();
    if (!pick.Chosen) return;
    // The chosen id goes through a number, so only an integer can reach the statement: "17" asks
    // for ProviderID=17, and a text that gives no number asks for 0.
    core::TQuery query(
        "select ProviderID, ProviderName, LinkMan, Adr, Email, Province, City, Zip, Fax, Tel from "
        "G_Cfg_ProviderList where ProviderID=" +
        text::IntToStr(text::ReadWhole(pick.ChosenId, INT64_MIN, INT64_MAX).value_or(0)));
    const TDataSet& ds = query.DataSet();
    if (ds.IsEmpty()) return;
    auto f = [&](const char* name) { return core::FieldText(ds, name); };
    CustomerID = f("ProviderID");
    // Only these nine edits are overwritten. The short name, the first contact's second telephone
    // and the whole second contact have no column in the query and keep their text after another
    // pick.
    const std::pair<QLineEdit*, const char*> copied[] = {
        {edtCustomerName, "ProviderName"},
        {edtAddress, "Adr"},
        {edtProvince, "Province"},
        {edtCity, "City"},
        {edtZIP, "Zip"},
        {edtCONTACT1, "LinkMan"},
        {edtCONTACT1_TEL1, "Tel"},
        {edtCONTACT1_FAX, "Fax"},
        {edtCONTACT1_EMAIL, "Email"},
    };
    for (const auto& [edit, column] : copied) forms::SetEditText(edit, f(column));
}

// The designated initialisers must follow the order in which TSupplierRecord declares its members,
// or this does not compile; a new member goes to the same place in both.
TSupplierRecord TForm_CreateGuest::SupplierRecord() const {
    auto t = [](const QLineEdit* edit) { return forms::TrimmedText(edit); };
    return {.CustomerID = CustomerID,
            .Active_Flag = "Y",
            .Customer_Type = "VE",
            .Descr_C = t(edtCustomerName),
            .Descr_E = t(edtShortName),
            .Address1 = t(edtAddress),
            .City = t(edtCity),
            .Province = t(edtProvince),
            .Zip = t(edtZIP),
            .Contact1 = t(edtCONTACT1),
            .Contact1_Tel1 = t(edtCONTACT1_TEL1),
            .Contact1_Tel2 = t(edtCONTACT1_TEL2),
            .Contact1_Email = t(edtCONTACT1_EMAIL),
            .Contact1_Fax = t(edtCONTACT1_FAX),
            .Contact2 = t(edtCONTACT2),
            .Contact2_Tel1 = t(edtCONTACT2_TEL1),
            .Contact2_Tel2 = t(edtCONTACT2_TEL2),
            .Contact2_Email = t(edtCONTACT2_EMAIL),
            .Contact2_Fax = t(edtCONTACT2_FAX)};
}

std::string TForm_CreateGuest::BuildCustXml() {
    const TSupplierRecord record = SupplierRecord();
    TRequestDocument doc("putCustData", "wmsCustHeader");
    // These three are added without a test for empty: btnSubmitClick has refused an empty
    // CustomerID, and the type and flag are constants of SupplierRecord.
    doc.Add("CUSTOMERID", record.CustomerID);
    doc.Add("CUSTOMER_TYPE", record.Customer_Type);
    doc.Add("ACTIVE_FLAG", record.Active_Flag);
    doc.AddIfSet("DESCR_C", record.Descr_C);
    doc.AddIfSet("DESCR_E", record.Descr_E);
    doc.AddIfSet("ADDRESS1", record.Address1);
    doc.AddIfSet("CITY", record.City);
    doc.AddIfSet("PROVINCE", record.Province);
    doc.AddIfSet("ZIP", record.Zip);
    // A constant of the document, with neither an edit nor a record member behind it.
    doc.Add("COUNTRY", "中国");
    doc.AddIfSet("CONTACT1", record.Contact1);
    doc.AddIfSet("CONTACT1_TEL1", record.Contact1_Tel1);
    doc.AddIfSet("CONTACT1_TEL2", record.Contact1_Tel2);
    doc.AddIfSet("CONTACT1_FAX", record.Contact1_Fax);
    doc.AddIfSet("CONTACT1_EMAIL", record.Contact1_Email);
    doc.AddIfSet("CONTACT2", record.Contact2);
    doc.AddIfSet("CONTACT2_TEL1", record.Contact2_Tel1);
    doc.AddIfSet("CONTACT2_TEL2", record.Contact2_Tel2);
    doc.AddIfSet("CONTACT2_FAX", record.Contact2_Fax);
    doc.AddIfSet("CCONTACT2_EMAIL", record.Contact2_Email);  // the service's own spelling
    return doc.Text(IsDebug, "上传供应商资料请求xml:");
}

// The checks run from the cheapest to the upload: the name, the picked id, the stored record. Each
// failure returns before anything is sent.
void TForm_CreateGuest::btnSubmitClick() {
    if (forms::TrimmedText(edtCustomerName).empty()) {
        core::ShowPrompt("中文名称不能为空！");
        forms::FocusIfCan(edtCustomerName);
        return;
    }
    // Without a picked supplier there is no id to register or store.
    if (CustomerID.empty()) {
        core::ShowPrompt("请先点击“...”选择一个供应商！");
        forms::FocusIfCan(btnSelGuest);
        return;
    }
    {
        // CustomerID stands unquoted and so has to be a number; an empty one would leave
        // "CustomerID= and", which is no valid SQL, hence the test above. 'VE' is the type
        // SupplierRecord writes. The block ends the query before the upload begins.
        core::TQuery existing("select * from G_Wms_SF_Bas_Customer where CustomerID=" + CustomerID +
                              " and Customer_Type='VE'");
        if (!existing.DataSet().IsEmpty()) {
            core::ShowPrompt("已存在该记录,不能重复上传！");
            return;
        }
    }
    // An unreadable reply or a refusal leaves the dialog open.
    if (SendCust() == TUploadReply::Accepted) SetModalResult(forms::mrOk);
}

// The document is built from the edits at the moment of the call. The reply is only passed on;
// btnSubmitClick decides from it whether the dialog closes.
TUploadReply TForm_CreateGuest::SendCust() {
    return Link->Upload(request::UploadSupplier, BuildCustXml(), IsDebug);
}

void TForm_CreateGuest::btnCloseClick() { SetModalResult(forms::mrCancel); }

}  // namespace sf
