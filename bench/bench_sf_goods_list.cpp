// Times the SF settings window's goods page filling its list from 100,000 stored goods records (LoadSkuList,
// run as the page is chosen), offscreen, beside its floor: the same rows read through the same accessor and
// put into a plain list widget in one batch with updates held. Prints the medians and their ratio.

#include <QApplication>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/qtmessages.h"
#include "platform/text/text.h"
#include "tests/support/plugin_host.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kRounds = 7;

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Seed(support::PluginHost& h) {
    h.Exec("begin");
    for (int i = 1; i <= kRecords; ++i) {
        std::string n = text::IntToStr(i);
        h.Exec(
            "insert into G_Wms_SF_Bas_SKU(SKU, Descr_C, Descr_E, Alternate_SKU1, Alternate_SKU4, Status) "
            "values('" +
            n + "1', '商品名称" + n + "', '简称" + n + "', '69" + n + "', '690" + n + "', " +
            text::IntToStr(i % 3 - 1) + ")");
    }
    h.Exec("commit");
}

QString Cell(const TDataSet& ds, const char* name) {
    return QString::fromStdString(text::ToUtf8(ds.FieldByName(name).AsString()));
}

// The floor: the statement through the accessor, each row's cells as the list shows them, one batch.
void FillFloor(host::TSqliteDatabase& db, QTreeWidget& list) {
    THandle handle = db.OpenQuery("select * from G_Wms_SF_Bas_SKU", 0, 0);
    TDataSet& ds = *db.GetDataSet(handle);
    static const QString accepted = forms::ToQString("同步成功"), refused = forms::ToQString("同步失败");
    QList<QTreeWidgetItem*> rows;
    rows.reserve(ds.RecordCount());
    for (ds.First(); !ds.Eof(); ds.Next()) {
        auto* row = new QTreeWidgetItem;
        row->setText(0, Cell(ds, "SKU"));
        row->setText(1, Cell(ds, "Descr_C"));
        row->setText(2, Cell(ds, "Descr_E"));
        row->setText(3, Cell(ds, "Alternate_SKU1"));
        row->setText(4, Cell(ds, "Alternate_SKU4"));
        const std::string status = ds.FieldByName("Status").AsString();
        row->setText(5, status == "1" ? accepted : status == "-1" ? refused : QString());
        rows.append(row);
    }
    db.CloseQuery(handle);
    list.setUpdatesEnabled(false);
    list.clear();
    list.addTopLevelItems(rows);
    list.setUpdatesEnabled(true);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    forms::DropQtPlatformNoise();
    QApplication app(argc, argv);
    support::PluginHost h("WmsLinkSF");
    h.Init();
    Seed(h);

    std::unique_ptr<forms::TForm> window(h->ShowSettings());
    window->show();
    auto* pages = window->findChild<QTabWidget*>("pgcMain");
    auto* goods = window->findChild<QTreeWidget*>("lvGoods");
    QTreeWidget floor;
    floor.setColumnCount(6);
    floor.show();

    std::vector<double> plugin, direct;
    for (int round = 0; round < kRounds; ++round) {
        pages->setCurrentIndex(0);
        QApplication::processEvents();
        auto start = Clock::now();
        pages->setCurrentIndex(4);  // the page chosen: its list is loaded
        QApplication::processEvents();
        plugin.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());

        start = Clock::now();
        FillFloor(h.Db(), floor);
        QApplication::processEvents();
        direct.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (goods->topLevelItemCount() != kRecords || floor.topLevelItemCount() != kRecords) {
        std::fprintf(stderr, "bench_sf_goods_list: the lists hold %d and %d rows, not %d\n",
                     goods->topLevelItemCount(), floor.topLevelItemCount(), kRecords);
        return 1;
    }
    const double p = Median(plugin), d = Median(direct);
    std::printf("LoadSkuList of %d records: %.1f ms (floor %.1f ms), ratio %.2f\n", kRecords, p, d, p / d);
    window.reset();
    return 0;
}
