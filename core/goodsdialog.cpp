#include "core/goodsdialog.h"

#include "core/global.h"
#include "core/prompt.h"
#include "platform/text/text.h"

namespace core {

bool LookupGoods(const std::string& view, const std::string& barcode,
                 const std::function<void(const data::TDataSet&)>& fill) {
    const std::string code = text::Trim(barcode);
    if (code.empty()) {
        ShowPrompt("条码不能为空！");
        return false;
    }
    TQuery query("select * from " + view + " where BarCode=" + QuotedStr(code));
    TDataSet& ds = query.DataSet();
    if (ds.IsEmpty()) {
        ShowPrompt("Zembrin中找不到这个商品条码, 请输入正确的条码！");
        return false;
    }
    ds.First();
    fill(ds);
    return true;
}

bool BarcodeInView(const std::string& view, const std::string& barcode) {
    TQuery query("select * from " + view + " where BarCode=" + QuotedStr(text::Trim(barcode)));
    return query->RecordCount() > 0;
}

bool IsNumberText(const std::string& text) {
    size_t i = 0;
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t whole = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        whole += digits();
    }
    if (whole == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

bool CheckNumbers(const std::vector<TNumberEdit>& edits) {
    for (const auto& [edit, message] : edits) {
        const std::string number = forms::TrimmedText(edit);
        if (number.empty() || IsNumberText(number)) continue;
        ShowPrompt(message);
        forms::FocusIfCan(edit);
        return false;
    }
    return true;
}

TGoodsDialog::TGoodsDialog(QWidget* owner) : forms::TForm(owner) {
    edtBarcode = new forms::TEdit(this);
    edtBarcode->setObjectName("edtBarcode");
    edtBarcode->OnKeyPress = [this](char& key) { edtBarcodeKeyPress(key); };
    edtBarcode->OnExit = [this] { edtBarcodeExit(); };
}

void TGoodsDialog::edtBarcodeKeyPress(char& key) {
    if (key != 13) return;
    BarcodeEntered = true;
    LookUp();
}

void TGoodsDialog::edtBarcodeExit() {
    const std::string code = forms::TrimmedText(edtBarcode);
    // Enter then Tab looks up once; a barcode changed after its look-up is looked up again.
    if (code.empty() || code == attempted_) return;
    LookUp();
}

void TGoodsDialog::btnCloseClick() { SetModalResult(forms::mrCancel); }

bool TGoodsDialog::BarcodeLookedUp() {
    const std::string code = forms::TrimmedText(edtBarcode);
    if (code.empty() || code == found_) return true;  // an empty barcode is the validation's to refuse
    LookUp();
    return code == found_;
}

void TGoodsDialog::LoadedBarcode(const std::string& barcode) {
    OldBarcode = text::Trim(barcode);
    attempted_ = found_ = OldBarcode;
}

void TGoodsDialog::LookUp() {
    const std::string code = forms::TrimmedText(edtBarcode);
    attempted_ = code;
    if (LoadGoodsByBarcode()) found_ = code;
}

}  // namespace core
