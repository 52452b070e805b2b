#pragma once
// The SF supplier upload dialog: a supplier picked from the client's suppliers, completed and uploaded. It
// stores nothing itself: the supplier page stores what the service accepted.

#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "platform/forms/forms.h"

namespace sf {

class TServiceLink;
enum class TUploadReply;

// One record of G_Wms_SF_Bas_Customer, a member for each column, as the supplier dialog closed with it.
struct TSupplierRecord {
    std::string CustomerID, Active_Flag, Customer_Type, Descr_C, Descr_E, Address1, City, Province, Zip,
        Contact1, Contact1_Tel1, Contact1_Tel2, Contact1_Email, Contact1_Fax, Contact2, Contact2_Tel1,
        Contact2_Tel2, Contact2_Email, Contact2_Fax;
};

class TForm_CreateGuest final : public forms::TForm {
    Q_OBJECT
public:
    explicit TForm_CreateGuest(QWidget* owner = nullptr);

    void btnSelGuestClick();
    void btnSubmitClick();
    void btnCloseClick();
    // The record the edits hold (trimmed texts) under the picked supplier's id: an active supplier ("Y",
    // "VE").
    TSupplierRecord SupplierRecord() const;
    // The putCustData document of SupplierRecord(): an empty field is left out.
    std::string BuildCustXml();
    // Uploads the supplier (putCustData) and reads the reply.
    TUploadReply SendCust();

    TServiceLink* Link = nullptr;  // the plug-in object's link, never freed here: the upload goes through it
    std::string CustomerID;        // the picked supplier's ProviderID; empty until one is picked
    bool IsDebug = false;

    QLineEdit *edtCustomerName = nullptr, *edtShortName = nullptr, *edtAddress = nullptr,
              *edtProvince = nullptr, *edtCity = nullptr, *edtZIP = nullptr;
    QLineEdit *edtCONTACT1 = nullptr, *edtCONTACT1_TEL1 = nullptr, *edtCONTACT1_TEL2 = nullptr,
              *edtCONTACT1_FAX = nullptr, *edtCONTACT1_EMAIL = nullptr;
    QLineEdit *edtCONTACT2 = nullptr, *edtCONTACT2_TEL1 = nullptr, *edtCONTACT2_TEL2 = nullptr,
              *edtCONTACT2_FAX = nullptr, *edtCONTACT2_EMAIL = nullptr;
    QPushButton *btnSelGuest = nullptr, *btnSubmit = nullptr, *btnClose = nullptr;
};

}  // namespace sf
