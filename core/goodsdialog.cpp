/*
 * Runs the barcode look-up of a goods dialog and lays out its fields. Enter, leaving the box and
 * an upload or save click reach LookUp, which calls the derived dialog's LoadGoodsByBarcode. Two
 * strings carry the state between these events: attempted_ stops a repeated look-up on leaving or
 * clicking, found_ tells whose goods were loaded. BarcodeLookedUp has to run before
 * BarcodeInGoods, since it sets the missShown_ that the latter reads.
 */
#include "core/goodsdialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QShowEvent>

#include "core/prompt.h"
#include "core/query.h"
#include "platform/text/text.h"

namespace core {

bool LookupGoods(const std::string& view, const std::string& barcode,
                 const std::function<void(const data::TDataSet&)>& fill) {
    const std::string code = text::Trim(barcode);
    if (code.empty()) {
        ShowPrompt("条码不能为空！");
        return false;
    }
    // The view name goes into the statement unquoted, so it must be a fixed name and not typed
    // text; only the barcode is quoted.
    TQuery query("select * from " + view + " where BarCode=" + QuotedStr(code));
    TDataSet& ds = query.DataSet();
    if (ds.IsEmpty()) {
        ShowPrompt("Zembrin中找不到这个商品条码, 请输入正确的条码！");
        return false;
    }
    ds.First();
    // The result set closes when query leaves scope, so fill must copy what it wants to keep.
    fill(ds);
    return true;
}

bool BarcodeInView(const std::string& view, const std::string& barcode) {
    TQuery query("select * from " + view + " where BarCode=" + QuotedStr(text::Trim(barcode)));
    return !query.DataSet().IsEmpty();
}

std::string GoodsFieldText(const data::TDataSet& ds, const char* name) {
    return ds.FieldByName(name).AsPlainString();
}

bool IsGoodsNumber(const std::string& text) {
    return text::ReadDecimal(text, 0, text::kCurrencyMost).has_value();
}

bool CheckNumbers(const std::vector<TNumberEdit>& edits, bool (*isNumber)(const std::string&)) {
    for (const auto& [edit, message] : edits) {
        const std::string number = forms::TrimmedText(edit);
        // An empty edit passes, so a required field needs a check of its own.
        if (number.empty() || isNumber(number)) continue;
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

void TGoodsDialog::showEvent(QShowEvent* event) {
    forms::TForm::showEvent(event);
    if (!event->spontaneous()) forms::RunHandler([this] { FormShow(); });
}

void TGoodsDialog::edtBarcodeKeyPress(char& key) {
    if (key != 13) return;
    // Enter does not compare with attempted_, so it can repeat a look-up of the same barcode.
    BarcodeEntered = true;
    LookUp();
}

void TGoodsDialog::edtBarcodeExit() {
    const std::string code = forms::TrimmedText(edtBarcode);
    // Enter then Tab looks up once; a barcode changed after its look-up is looked up again.
    if (code.empty() || code == attempted_) return;
    // A press on "上传" or "保存" moves the focus before its click: the click looks up, so that its box and
    // the checks after it come in one order, and the box only once.
    QWidget* next = QApplication::focusWidget();
    if (next && next != btnClose && next->window() == this && next->inherits("QPushButton")) return;
    LookUp();
}

void TGoodsDialog::btnCloseClick() { SetModalResult(forms::mrCancel); }

void TGoodsDialog::BarcodeLookedUp() {
    // Reset on every click: when "A1" was already looked up and missed, this returns early with
    // missShown_ false, and BarcodeInGoods shows the box again.
    missShown_ = false;
    const std::string code = forms::TrimmedText(edtBarcode);
    // An empty barcode is the checks' to refuse; one looked up already has said what it had to.
    if (code.empty() || code == attempted_) return;
    LookUp();
    // After a miss found_ still holds an earlier barcode or nothing, so it differs from code.
    missShown_ = code != found_;
}

bool TGoodsDialog::BarcodeInGoods(const std::string& view) {
    if (BarcodeInView(view, forms::TrimmedText(edtBarcode))) return true;
    if (!missShown_) ShowPrompt("Zembrin中找不到这个商品条码, 请输入正确的条码！");
    forms::FocusIfCan(edtBarcode);
    return false;
}

void TGoodsDialog::LoadedBarcode(const std::string& barcode) {
    OldBarcode = text::Trim(barcode);
    // Both are set, so leaving the unchanged box or saving at once does not look up again and
    // overwrite the stored fields. The trimmed form is needed because the box's text is compared
    // trimmed.
    attempted_ = found_ = OldBarcode;
}

void TGoodsDialog::MakeSubmitAndClose() {
    btnSubmit = NewButton(this, "btnSubmit", "上传");
    btnClose = NewButton(this, "btnClose", "取消");
    forms::OnClick(btnClose, this, forms::mrNone, [this] { btnCloseClick(); });
}

void TGoodsDialog::LookUp() {
    const std::string code = forms::TrimmedText(edtBarcode);
    // Set before the call, so that a focus change while the look-up runs finds the barcode already
    // attempted and does not start a second one.
    attempted_ = code;
    if (LoadGoodsByBarcode()) found_ = code;
}

TFieldGrid::TFieldGrid(QWidget* form) : form_(form), grid_(new QGridLayout(form)) {
    grid_->setContentsMargins(10, 8, 10, 8);
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(3);
    // Columns 1 and 3 hold the controls and share the spare width; the label columns 0 and 2 keep
    // their natural size.
    grid_->setColumnStretch(1, 1);
    grid_->setColumnStretch(3, 1);
}

QLabel* TFieldGrid::Place(QWidget* control, const char* name, const std::string& label) {
    control->setObjectName(name);
    // Places count from 0, left to right: place 3 gives row 1 and column 2 for the label, and the
    // control goes into column 3.
    const int row = place_ / 2, column = (place_ % 2) * 2;
    QLabel* caption = forms::NewLabel(form_, label, control);
    grid_->addWidget(caption, row, column, Qt::AlignRight);
    grid_->addWidget(control, row, column + 1);
    ++place_;
    return caption;
}

QLineEdit* TFieldGrid::AddEdit(const char* name, const std::string& label, const std::string& initial) {
    // The form is the Qt parent and deletes the edit; callers only borrow the pointer.
    auto* edit = new QLineEdit(form_);
    forms::SetEditText(edit, initial);
    Place(edit, name, label);
    return edit;
}

void TFieldGrid::PlaceNote(QWidget* note) {
    grid_->addWidget(note, place_ / 2, (place_ % 2) * 2, 1, 2);
    ++place_;
}

void TFieldGrid::SkipPlace() { ++place_; }

void TFieldGrid::AddButtonRow(const std::vector<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout;
    row->addWidget(NewGreenLabel(form_, "#带星号选项为必填项"));
    row->addStretch(1);
    for (QPushButton* button : buttons) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    // Rounded up so that a half-filled row stays above the buttons: 5 places fill rows 0 to 2 and
    // give row 3, 4 places give row 2. Fields must therefore be placed before this call.
    grid_->addLayout(row, (place_ + 1) / 2, 0, 1, 4);
}

void Grey(QLineEdit* edit) {
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    // Base is the background of a line edit; the colour comes from the edit's own palette, so it
    // follows the current theme.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edit->setPalette(palette);
}

QLabel* NewGreenLabel(QWidget* parent, const std::string& text) {
    QLabel* label = forms::NewLabel(parent, text);
    QPalette green = label->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    label->setPalette(green);
    return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, const std::string& caption) {
    auto* button = new QPushButton(forms::ToQString(caption), parent);
    button->setObjectName(name);
    return button;
}

}  // namespace core
