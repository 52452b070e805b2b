#pragma once
// The two small dialogs that map one client carrier or warehouse to the provider's code. Every plug-in has
// them; only the mapping table and the note naming who hands out the codes differ, and those are given.

#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/data/data.h"
#include "platform/forms/forms.h"

namespace core {

// The frame both dialogs share: the client record's name (read-only, grey), the provider's code, the note,
// "确定" (OK) and "取消" (Cancel).
class TCodeMappingForm : public forms::TForm {
    Q_OBJECT
public:
    // Focuses the code edit when it can take the focus.
    void FormShow();

    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    TCodeMappingForm(const std::string& caption, const std::string& nameLabel, const std::string& codeLabel,
                     const std::string& note, const char* nameEditName, const char* codeEditName,
                     QWidget* owner);
    void showEvent(QShowEvent* event) override;

    // What "确定" does once its checks passed: the row of the id is updated when exists() says it is there,
    // inserted otherwise, with the id and the trimmed code as the named parameters; then the dialog closes
    // with OK. A statement that fails is shown and keeps the dialog open.
    void StoreMapping(const std::function<bool()>& exists, const std::string& updateSql,
                      const std::string& insertSql, const char* idParam, std::int32_t id,
                      const char* codeParam);
    // True when table has a row whose column equals id.
    static bool MappingExists(const std::string& table, const char* column, std::int32_t id);

    QLineEdit* nameEdit_ = nullptr;
    QLineEdit* codeEdit_ = nullptr;
};

class TForm_LogisticConfig final : public TCodeMappingForm {
    Q_OBJECT
public:
    // table: the carrier mapping table ("G_Wms_XX_LogisticInfo"); note: empty for none.
    TForm_LogisticConfig(std::string table, const std::string& note, QWidget* owner = nullptr);

    void btnOkClick();
    bool LogisticMappingExists(std::int32_t logisticId);

    std::int32_t LogisticID = 0;
    QLineEdit* edtLogistic = nullptr;
    QLineEdit* edtWMSlogisticsCode = nullptr;

private:
    std::string table_;
};

class TForm_WareHouseListConfig final : public TCodeMappingForm {
    Q_OBJECT
public:
    // table: the warehouse mapping table ("G_Wms_XX_WareHouseList"); note: empty for none.
    TForm_WareHouseListConfig(std::string table, const std::string& note, QWidget* owner = nullptr);

    void btnOkClick();
    bool WarehouseMappingExists(std::int32_t warehouseId);

    std::int32_t WarehouseID = 0;
    QLineEdit* edtWareHouseID = nullptr;  // shows the warehouse's name
    QLineEdit* edtWMSWareHouseListCode = nullptr;

private:
    std::string table_;
};

}  // namespace core
