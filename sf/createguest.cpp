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
    btnSelGuest->setAutoDefault(false);
    top->addWidget(btnSelGuest, 0, 2);
    edtShortName = edit(this, top, 0, 3, "edtShortName", "英文简称：", 60);
    edtAddress = edit(this, top, 1, 0, "edtAddress", "地址：", 100);
    edtProvince = edit(this, top, 1, 3, "edtProvince", "省份：", 50);
    edtCity = edit(this, top, 2, 0, "edtCity", "城市：", 20);
    edtZIP = edit(this, top, 2, 3, "edtZIP", "邮政编码：", 10);
    page->addLayout(top);

    btnSubmit = new QPushButton(forms::ToQString("上传"), this);
    btnSubmit->setObjectName("btnSubmit");
    btnClose = new QPushButton(forms::ToQString("取消"), this);
    btnClose->setObjectName("btnClose");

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
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));

    forms::OnClick(btnSelGuest, this, forms::mrNone, [this] { btnSelGuestClick(); });
    forms::OnClick(btnSubmit, this, forms::mrNone, [this] { btnSubmitClick(); });
    forms::OnClick(btnClose, this, forms::mrNone, [this] { btnCloseClick(); });
}

void TForm_CreateGuest::btnSelGuestClick() {
    TfrmSelBasicInfo pick;
    pick.ShowModal();
    if (!pick.Chosen) return;
    core::TQuery query(
        "select ProviderID, ProviderName, LinkMan, Adr, Email, Province, City, Zip, Fax, Tel from "
        "G_Cfg_ProviderList where ProviderID=" +
        text::IntToStr(text::ReadWhole(pick.ChosenId, INT64_MIN, INT64_MAX).value_or(0)));
    const TDataSet& ds = query.DataSet();
    if (ds.IsEmpty()) return;
    auto f = [&](const char* name) { return core::FieldText(ds, name); };
    CustomerID = f("ProviderID");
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

std::string TForm_CreateGuest::BuildCustXml() {
    TRequestDocument doc("putCustData", "wmsCustHeader");
    auto add = [&](const char* name, QLineEdit* edit) { doc.AddIfSet(name, forms::TrimmedText(edit)); };
    doc.Add("CUSTOMERID", CustomerID);
    doc.Add("CUSTOMER_TYPE", "VE");
    doc.Add("ACTIVE_FLAG", "Y");
    add("DESCR_C", edtCustomerName);
    add("DESCR_E", edtShortName);
    add("ADDRESS1", edtAddress);
    add("CITY", edtCity);
    add("PROVINCE", edtProvince);
    add("ZIP", edtZIP);
    doc.Add("COUNTRY", "中国");
    add("CONTACT1", edtCONTACT1);
    add("CONTACT1_TEL1", edtCONTACT1_TEL1);
    add("CONTACT1_TEL2", edtCONTACT1_TEL2);
    add("CONTACT1_FAX", edtCONTACT1_FAX);
    add("CONTACT1_EMAIL", edtCONTACT1_EMAIL);
    add("CONTACT2", edtCONTACT2);
    add("CONTACT2_TEL1", edtCONTACT2_TEL1);
    add("CONTACT2_TEL2", edtCONTACT2_TEL2);
    add("CONTACT2_FAX", edtCONTACT2_FAX);
    add("CCONTACT2_EMAIL", edtCONTACT2_EMAIL);  // the service's own spelling
    return doc.Text(IsDebug, "上传供应商资料请求xml:");
}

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
        core::TQuery existing("select * from G_Wms_SF_Bas_Customer where CustomerID=" + CustomerID +
                              " and Customer_Type='VE'");
        if (existing->RecordCount() > 0) {
            core::ShowPrompt("已存在该记录,不能重复上传！");
            return;
        }
    }
    // An unreadable reply or a refusal leaves the dialog open.
    if (SendCust() == TUploadReply::Accepted) SetModalResult(forms::mrOk);
}

TUploadReply TForm_CreateGuest::SendCust() {
    return Link->Upload(request::UploadSupplier, BuildCustXml(), IsDebug);
}

void TForm_CreateGuest::btnCloseClick() { SetModalResult(forms::mrCancel); }

}  // namespace sf
