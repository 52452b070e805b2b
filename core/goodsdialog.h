#pragma once
// What the goods upload dialogs of all plug-ins share: the client's barcode box with its look-up, and the
// cancel button. A plug-in's dialog derives from TGoodsDialog, places edtBarcode in its layout, fills the
// form as it is shown in FormShow and its own fields in LoadGoodsByBarcode, usually through LookupGoods on
// its provider's goods view.

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/data/data.h"
#include "platform/forms/controls.h"
#include "platform/forms/forms.h"

namespace core {

// The first row of the goods view whose BarCode is the trimmed barcode, handed to fill. An empty barcode
// gives the box "条码不能为空！", an unknown one "Zembrin中找不到这个商品条码, 请输入正确的条码！"; both
// return false and leave the fields as they are.
bool LookupGoods(const std::string& view, const std::string& barcode,
                 const std::function<void(const data::TDataSet&)>& fill);
// True when the goods view holds the barcode.
bool BarcodeInView(const std::string& view, const std::string& barcode);
// A field of the goods view or of a stored goods row as a goods dialog shows it: its text, a real number in
// plain decimal notation ("0.000005", never "5e-06"), so that a number the dialog fills passes its own
// number check as it stands.
std::string GoodsFieldText(const data::TDataSet& ds, const char* name);

// A goods dialog's size, weight or price: plain decimal digits with at most one point, no sign, within what a
// currency column holds (no blanks, exponent, hexadecimal, "inf" or "nan").
bool IsGoodsNumber(const std::string& text);

// An edit that goes into a numeric column: empty, or a number; and the message when it is neither.
struct TNumberEdit {
    QLineEdit* edit;
    const char* message;
};
// The first edit whose trimmed text is neither empty nor a number by isNumber: its message in a "提示" box,
// the focus on it, false. True when every one is empty or a number.
bool CheckNumbers(const std::vector<TNumberEdit>& edits,
                  bool (*isNumber)(const std::string&) = IsGoodsNumber);

class TGoodsDialog : public forms::TForm {
    Q_OBJECT
public:
    // Enter in the barcode box looks the barcode up.
    void edtBarcodeKeyPress(char& key);
    // Leaving the barcode box looks up a barcode that is not empty and was not looked up last (in modify mode
    // the stored one counts as looked up). Left for a button of the dialog other than "取消", the look-up is
    // that button's click's: a click shows the barcode's box once.
    void edtBarcodeExit();
    void btnCloseClick();
    // Fills the form as it is shown: a new record's defaults, or the stored record in modify mode.
    virtual void FormShow() = 0;

    // First in an upload or a save: a barcode not looked up since it was typed is looked up now, so the
    // fields never belong to other goods than the barcode. The checks run after it, found or not.
    void BarcodeLookedUp();

    forms::TEdit* edtBarcode = nullptr;
    bool IsModify = false;
    bool BarcodeEntered = false;  // set by Enter in the barcode box
    std::string OldBarcode;       // the trimmed barcode as loaded in modify mode
    // Made by MakeSubmitAndClose; null until then.
    QPushButton* btnSubmit = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    explicit TGoodsDialog(QWidget* owner);
    // A show by the program, not one the window system restores, runs FormShow as an event handler.
    void showEvent(QShowEvent* event) override;
    // Fills the fields from the provider's goods view by the trimmed barcode; false when nothing was found.
    virtual bool LoadGoodsByBarcode() = 0;
    // The modify load found the stored barcode: its fields are those of that barcode.
    void LoadedBarcode(const std::string& barcode);
    // The checks' test of the barcode against the goods view: false, with the focus on the barcode box, when
    // the view does not hold it; the box "Zembrin中找不到这个商品条码, 请输入正确的条码！" unless the look-up
    // of this click has just shown it.
    bool BarcodeInGoods(const std::string& view);
    // btnSubmit "上传" and btnClose "取消", the latter running btnCloseClick; the dialog places them and
    // connects btnSubmit.
    void MakeSubmitAndClose();

private:
    void LookUp();

    std::string attempted_;   // the barcode last looked up, found or not
    std::string found_;       // the barcode whose goods the fields hold
    bool missShown_ = false;  // the click's own look-up found nothing and said so
};

// The form of a goods dialog: its controls two a row, each behind its label, in tab order, and the row of
// buttons below them.
class TFieldGrid {
public:
    explicit TFieldGrid(QWidget* form);
    // The control, named name, with its label in the next place; returns the label.
    QLabel* Place(QWidget* control, const char* name, const std::string& label);
    // A new edit, holding initial, in the next place.
    QLineEdit* AddEdit(const char* name, const std::string& label, const std::string& initial = "");
    // A note over the next place's label and control columns.
    void PlaceNote(QWidget* note);
    // Leaves the next place empty.
    void SkipPlace();
    // Below the last row: the green note "#带星号选项为必填项" on the left, the buttons on the right. None is
    // a default button: Enter in the barcode box is its look-up.
    void AddButtonRow(const std::vector<QPushButton*>& buttons);

private:
    QWidget* form_;
    QGridLayout* grid_;
    int place_ = 0;
};

// Makes the edit read-only and draws it in the colour of the form.
void Grey(QLineEdit* edit);
// A label in the green of the goods dialogs' notes.
QLabel* NewGreenLabel(QWidget* parent, const std::string& text);
// A button of the dialog: caption and object name.
QPushButton* NewButton(QWidget* parent, const char* name, const std::string& caption);

}  // namespace core
