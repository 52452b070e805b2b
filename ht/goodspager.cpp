// The paging bar of the HT goods page: the list read a page at a time through the client's paged read.

#include <QHBoxLayout>
#include <utility>
#include <vector>

#include "core/columns.h"
#include "core/goodsdialog.h"
#include "core/hostcommand.h"
#include "core/query.h"
#include "ht/wmsinfo.h"
#include "platform/text/text.h"

namespace ht {

// Fills the form's button fields and Label5. It must run before the first LoadGoodsPage, which
// writes to Label5.
void TfrmWMSHTInfo::BuildGoodsPager(QWidget* bottom, QHBoxLayout* status) {
    // The paging bar is hidden: the page shows the first page of the list only.
    Panel4 = new QWidget(bottom);
    Panel4->setObjectName("Panel4");
    auto* paging = new QHBoxLayout(Panel4);
    paging->setContentsMargins(0, 0, 0, 0);
    const std::pair<QPushButton**, core::TButtonName> buttons[] = {
        {&SpeedButton15, {"SpeedButton15", "首页"}},   {&SpeedButton16, {"SpeedButton16", "上一页"}},
        {&SpeedButton20, {"SpeedButton20", "下一页"}}, {&SpeedButton21, {"SpeedButton21", "尾页"}},
        {&SpeedButton22, {"SpeedButton22", "全部"}},
    };
    // Each pair holds the address of a form field, so the assignment through member sets the field
    // itself. The buttons are hidden one by one and Panel4 is not, so showing the bar means
    // showing each button and Label5.
    for (const auto& [member, names] : buttons) {
        *member = core::NewButton(Panel4, names.name, names.caption);
        (*member)->setAutoDefault(false);
        (*member)->setFlat(true);
        (*member)->setStyleSheet("color: blue");
        (*member)->setVisible(false);
        paging->addWidget(*member);
    }
    Label5 = forms::NewLabel(Panel4, "总0页，当前第0页");
    Label5->setObjectName("Label5");
    Label5->setVisible(false);
    paging->addWidget(Label5);
    status->addWidget(Panel4);
    // Connected after the loop, because the fields get their buttons there.
    forms::OnClick(SpeedButton15, this, forms::mrNone, [this] { SpeedButton15Click(); });
    forms::OnClick(SpeedButton16, this, forms::mrNone, [this] { SpeedButton16Click(); });
    forms::OnClick(SpeedButton20, this, forms::mrNone, [this] { SpeedButton20Click(); });
    forms::OnClick(SpeedButton21, this, forms::mrNone, [this] { SpeedButton21Click(); });
    forms::OnClick(SpeedButton22, this, forms::mrNone, [this] { SpeedButton22Click(); });
}

// The command takes the size before the page, the reverse of the parameters here: page 2 of size
// 20 gives "20,2". An empty argument stands between the filter and the order. The filter is
// escaped because a keyword may hold a comma, which separates the arguments.
std::string TfrmWMSHTInfo::PageCommand(std::int32_t page, std::int32_t size, const char* order) const {
    return "Fun(GetPageData,G_Wms_HT_GoodsInfo,skuCode," + core::EscapeFunArg(sGoodsColumns) + "," +
           text::IntToStr(size) + "," + text::IntToStr(page) + "," + core::EscapeFunArg(sGoodsFilter) + ",," +
           order + ")";
}

// Shows what sPageCommand asks for, so callers set it and iCurrentPage first. The rows are read
// completely before the list is cleared; a read that raises leaves the old rows standing.
void TfrmWMSHTInfo::LoadGoodsPage() {
    {
        core::TQuery page(core::TPagedRead{}, sPageCommand);
        std::vector<forms::TListItem> rows =
            core::ListItems(page.DataSet(), "skuCode", {"name", "englishName", "barCode"});
        lvGoods->Clear();
        lvGoods->AddItems(std::move(rows));
    }
    Label5->setText(forms::ToQString("总" + text::IntToStr(iPageCount) + "页，当前第" +
                                     text::IntToStr(iCurrentPage) + "页"));
}

void TfrmWMSHTInfo::SpeedButton15Click() {
    iCurrentPage = 1;
    SpeedButton15->setEnabled(false);
    SpeedButton16->setEnabled(false);
    // With a single page there is nothing ahead, and the forward buttons stay as they are.
    if (iCurrentPage < iPageCount) {
        SpeedButton20->setEnabled(true);
        SpeedButton21->setEnabled(true);
    }
    sPageCommand = PageCommand(1, iPageSize, "skuCode Desc");
    LoadGoodsPage();
}

// From page 2 of 3 this loads page 1 and turns the button off. On page 1 the number drops to 0, is
// put back to 1, and nothing is read.
void TfrmWMSHTInfo::SpeedButton16Click() {
    --iCurrentPage;
    if (iCurrentPage <= 1) SpeedButton16->setEnabled(false);
    if (iCurrentPage < 1) {
        iCurrentPage = 1;
        return;
    }
    if (iCurrentPage < iPageCount) {
        SpeedButton20->setEnabled(true);
        SpeedButton21->setEnabled(true);
    }
    sPageCommand = PageCommand(iCurrentPage, iPageSize);
    LoadGoodsPage();
}

// From page 2 of 3 this loads page 3 and turns the button off. On page 3 the number reaches 4, is
// put back to 3, and nothing is read.
void TfrmWMSHTInfo::SpeedButton20Click() {
    ++iCurrentPage;
    if (iCurrentPage >= iPageCount) SpeedButton20->setEnabled(false);
    if (iCurrentPage > iPageCount) {
        iCurrentPage = iPageCount;
        return;
    }
    if (iCurrentPage > 1) {
        SpeedButton15->setEnabled(true);
        SpeedButton16->setEnabled(true);
    }
    sPageCommand = PageCommand(iCurrentPage, iPageSize);
    LoadGoodsPage();
}

void TfrmWMSHTInfo::SpeedButton21Click() {
    iCurrentPage = iPageCount;
    SpeedButton20->setEnabled(false);
    SpeedButton21->setEnabled(false);
    if (iCurrentPage > 1) {
        SpeedButton15->setEnabled(true);
        SpeedButton16->setEnabled(true);
    }
    // An empty list has 0 pages, so there is no last page to ask for.
    if (iCurrentPage == 0) return;
    sPageCommand = PageCommand(iCurrentPage, iPageSize);
    LoadGoodsPage();
}

void TfrmWMSHTInfo::SpeedButton22Click() {
    // One page as large as all pages together holds every counted record: 3 pages of 20 ask for 60
    // rows, enough for 45.
    sPageCommand = PageCommand(1, iPageCount * iPageSize);
    LoadGoodsPage();
    iCurrentPage = 1;
}

}  // namespace ht
