/*
 * Builds the two dialogs that tie one client carrier or warehouse to the provider's code, and
 * stores the pair in a mapping table. The shared base lays out the widgets, and each subclass
 * hands it the captions and keeps the table name. The opener sets the record's id before the user
 * presses OK, because the click handler reads it at that moment. The handler clears the modal
 * result and passes both SQL texts to StoreMapping, which looks for the row, updates or inserts
 * it, and sets the OK result only after the statement has run.
 */
#include "core/mappingdialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

#include "core/bills.h"
#include "core/hostlink.h"
#include "core/prompt.h"
#include "core/query.h"
#include "platform/forms/controls.h"

namespace core {

TCodeMappingForm::TCodeMappingForm(const std::string& caption, const std::string& nameLabel,
                                   const std::string& codeLabel, const std::string& note,
                                   const char* nameEditName, const char* codeEditName, QWidget* owner)
    : forms::TForm(owner) {
    // These flags replace the default ones, so the title bar offers closing but no minimize or
    // maximize button, which suits the fixed size set at the end.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
    SetCaption(caption);

    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(nameEditName);
    nameEdit_->setReadOnly(true);
    QPalette grey = nameEdit_->palette();
    // The field's background takes the button colour, so it looks locked as well as being
    // read-only.
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    nameEdit_->setPalette(grey);
    // Tab skips the name, while a mouse click can still focus it to select and copy the text.
    nameEdit_->setFocusPolicy(Qt::ClickFocus);
    codeEdit_ = new QLineEdit(this);
    codeEdit_->setObjectName(codeEditName);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 10);
    grid->setVerticalSpacing(8);
    grid->addWidget(forms::NewLabel(this, nameLabel, nameEdit_), 0, 0, Qt::AlignRight);
    grid->addWidget(nameEdit_, 0, 1);
    grid->addWidget(forms::NewLabel(this, codeLabel, codeEdit_), 1, 0, Qt::AlignRight);
    grid->addWidget(codeEdit_, 1, 1);
    if (!note.empty()) {
        // On one line: the dialog grows to hold it rather than wrap one character onto a line of its own.
        grid->addWidget(forms::NewLabel(this, note, nullptr, true), 2, 0, 1, 2);
    }
    // Row 3 holds nothing and takes all spare height, which keeps the fields together at the top
    // and the buttons at the bottom.
    grid->setRowStretch(3, 1);

    btnOk = new QPushButton(forms::ToQString("确定"), this);
    btnOk->setObjectName("btnOk");
    btnCancel = new QPushButton(forms::ToQString("取消"), this);
    btnCancel->setObjectName("btnCancel");
    // Enter in the code edit presses "确定", as the form's default button.
    btnOk->setDefault(true);
    // In a Qt dialog an auto-default button becomes the default while it has the focus; turning
    // this off leaves that role with OK.
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    grid->addLayout(buttons, 4, 0, 1, 2);
    forms::SetButtonModalResult(btnCancel, this, forms::mrCancel);
    // Has to come after the layout is filled, since sizeHint() measures its contents. 267 by 163
    // is the least size: a hint of 320 by 150 gives 320 by 163.
    setFixedSize(QSize(267, 163).expandedTo(sizeHint()));
}

void TCodeMappingForm::showEvent(QShowEvent* event) {
    forms::TForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Skipping them leaves the focus where the user had it.
    if (!event->spontaneous()) forms::RunHandler([this] { FormShow(); });
}

void TCodeMappingForm::FormShow() { forms::FocusIfCan(codeEdit_); }

// Table and column go into the SQL text as they stand, because a parameter can replace a value but
// not a name. Id 7 with column LogisticID ends the statement in "where LogisticID=7".
bool TCodeMappingForm::MappingExists(const std::string& table, const char* column, std::int32_t id) {
    TQuery query("select * from " + table + " where " + column + "=" + text::IntToStr(id));
    return !query.DataSet().IsEmpty();
}

void TCodeMappingForm::StoreMapping(const std::function<bool()>& exists, const std::string& updateSql,
                                    const std::string& insertSql, const char* idParam, std::int32_t id,
                                    const char* codeParam) {
    // The lookup made by exists() is inside the try too, so a failing select is reported just like
    // a failing update or insert. Both statements must contain both parameter names, since binding
    // an absent one raises.
    try {
        TStatement(exists() ? updateSql : insertSql)
            .Integer(idParam, id)
            .String(codeParam, forms::TrimmedText(codeEdit_))
            .Exec();
    } catch (const std::exception& error) {
        // Not stored: the user sees why, and the dialog stays open to try again or cancel.
        ShowPrompt(std::string("保存失败：") + error.what());
        // Leaves before the OK result is set, so the mrNone set by the click handler still stands.
        return;
    }
    SetModalResult(forms::mrOk);
}

TForm_LogisticConfig::TForm_LogisticConfig(std::string table, const std::string& note, QWidget* owner)
    : TCodeMappingForm("承运商设置", "Zembrin承运商：", "WMS承运商代码：", note, "edtLogistic",
                       "edtWMSlogisticsCode", owner),
      table_(std::move(table)) {
    // These public names point to the same widgets as the base's nameEdit_ and codeEdit_, so text
    // set through either is what StoreMapping reads.
    edtLogistic = nameEdit_;
    edtWMSlogisticsCode = codeEdit_;
    forms::OnClick(btnOk, this, forms::mrOk, [this] { btnOkClick(); });
}

void TForm_LogisticConfig::btnOkClick() {
    // Cleared first so that the early return below and a failed store both leave the dialog open.
    SetModalResult(forms::mrNone);
    // The text is trimmed before the test, so a code made of blanks alone is refused like an empty
    // one.
    if (forms::TrimmedText(edtWMSlogisticsCode).empty()) {
        forms::FocusIfCan(edtWMSlogisticsCode);
        forms::Application()->ShowMessage("请输入WMS承运商代码!");
        return;
    }
    // The id's parameter is "LogisticsID" in both statements.
    StoreMapping([this] { return LogisticMappingExists(LogisticID); },
                 "update " + table_ +
                     " set WMSlogisticsProviderCode=:WMSlogisticsProviderCode where LogisticID=:LogisticsID",
                 "insert into " + table_ +
                     "(LogisticID, WMSlogisticsProviderCode) values(:LogisticsID, :WMSlogisticsProviderCode)",
                 "LogisticsID", LogisticID, "WMSlogisticsProviderCode");
}

bool TForm_LogisticConfig::LogisticMappingExists(std::int32_t logisticId) {
    return MappingExists(table_, "LogisticID", logisticId);
}

TForm_WareHouseListConfig::TForm_WareHouseListConfig(std::string table, const std::string& note,
                                                     QWidget* owner)
    : TCodeMappingForm("仓库设置", "Zembrin仓库：", "WMS仓库代码：", note, "edtWareHouseID",
                       "edtWMSWareHouseListCode", owner),
      table_(std::move(table)) {
    edtWareHouseID = nameEdit_;
    edtWMSWareHouseListCode = codeEdit_;
    forms::OnClick(btnOk, this, forms::mrOk, [this] { btnOkClick(); });
}

void TForm_WareHouseListConfig::btnOkClick() {
    // An empty warehouse code is stored: it takes the warehouse out of the served ones.
    SetModalResult(forms::mrNone);
    // No check for an empty code comes before this call, unlike in the carrier dialog: a blank
    // edit updates or inserts the row with an empty text.
    StoreMapping(
        [this] { return WarehouseMappingExists(WarehouseID); },
        "update " + table_ + " set WMSWarehouseCode=:WMSWarehouseCode where WarehouseID=:WarehouseID",
        "insert into " + table_ + "(WarehouseID, WMSWarehouseCode) values(:WarehouseID, :WMSWarehouseCode)",
        "WarehouseID", WarehouseID, "WMSWarehouseCode");
}

bool TForm_WareHouseListConfig::WarehouseMappingExists(std::int32_t warehouseId) {
    return MappingExists(table_, "WarehouseID", warehouseId);
}

}  // namespace core
