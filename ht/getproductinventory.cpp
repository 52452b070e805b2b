/*
 * Builds a dialog whose whole area is one list with three columns: goods code, good quantity and
 * damaged quantity. A caller adds rows in that order, the code as the caption and the two
 * quantities as subitems.
 */
#include "ht/getproductinventory.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace ht {

TForm_GetProductInventory::TForm_GetProductInventory(QWidget* owner) : forms::TForm(owner) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(480, 247);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    setFont(font);
    SetCaption("商品库存信息");

    ListView1 = new forms::TListView(this);
    ListView1->setObjectName("ListView1");
    ListView1->SetCheckBoxes(true);
    ListView1->SetMultiSelect(true);
    ListView1->SetGridLines(true);
    // Otherwise the last column would stretch to the window's edge and lose its 100 pixels.
    ListView1->header()->setStretchLastSection(false);
    ListView1->AddColumn("商品SKU", 100);
    ListView1->AddColumn("良品数量", 150);
    ListView1->AddColumn("不良品数量", 100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListView1);
}

}  // namespace ht
