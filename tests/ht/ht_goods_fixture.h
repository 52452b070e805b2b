#pragma once
// The HT goods page opened in the settings window through the real plug-in: the list it shows, its search,
// and the goods rows stored in the client's table.

#include <QComboBox>
#include <QLabel>
#include <string>
#include <vector>

#include "tests/ht/ht_settings_fixture.h"

namespace httest {

// The settings window whose goods page the tests open, read and search.
class HtGoods : public HtSettingsTest {
protected:
    void OpenGoods() {
        Open();
        ChoosePage(2);
    }
    std::vector<std::string> PageCommands() {
        std::vector<std::string> texts;
        for (const auto& command : h.Db().HostCommands().Commands())
            if (command.Name == "GetPageData") texts.push_back(command.Text);
        return texts;
    }
    void Search(int column, int type, const std::string& keyword) {
        Find<QComboBox>("ComboBox1")->setCurrentIndex(column);
        Find<QComboBox>("cbbType")->setCurrentIndex(type);
        SetText(Find("edtSkuCode"), keyword);
        Click("btnSearch");
    }
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (const auto& row : support::TreeRows(List("lvGoods"))) captions.push_back(row.at(0));
        return captions;
    }
    std::string Status() { return forms::FromQString(Find<QLabel>("StatusBar1")->text()); }
    std::string Row(const std::string& columns, const std::string& skuCode) {
        return h.Scalar("select " + columns + " from G_Wms_HT_GoodsInfo where skuCode='" + skuCode + "'");
    }
};

}  // namespace httest
