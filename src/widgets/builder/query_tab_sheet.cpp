#include "widgets/builder/query_tab_sheet.h"

#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/base/align_layout.h"
#include "widgets/builder/control_state.h"
#include "widgets/builder/page_control.h"
#include "widgets/builder/union_sub_query_tab_sheet.h"
#include "widgets/design/design_pane.h"
#include "widgets/query_builder_site.h"
#include "widgets/unions/union_nav_bar.h"

#include <QStackedWidget>

TqvQueryTabSheet::TqvQueryTabSheet(TqvSubQuery* AOwner, IqvQueryBuilderSite& AQueryBuilder)
    : fQuery(AOwner)
    , fQueryBuilder(AQueryBuilder)
    , fLayout(new TqvAlignLayout(this)) {}

TqvQueryBuilderPageControl* TqvQueryTabSheet::PageControl() const {
    // A page lives in the stack of its tab widget.
    QWidget* stack = parentWidget();
    return stack ? qobject_cast<TqvQueryBuilderPageControl*>(stack->parentWidget()) : nullptr;
}

void TqvQueryTabSheet::AddUnionPage(QWidget* APage) {
    fLayout->AddWidget(APage, alClient);
}

void TqvQueryTabSheet::SetUnionNavBar(QWidget* AUnionNavBar) {
    fUnionNavBar = AUnionNavBar;
    if (AUnionNavBar) {
        AUnionNavBar->setParent(this);
        AUnionNavBar->setVisible(fQueryBuilder.UnionNavBarVisible());
    }
    PlaceUnionNavBar();
}

void TqvQueryTabSheet::PlaceUnionNavBar() {
    if (!fUnionNavBar || qvIsControlDestroying(this))
        return;
    fLayout->Realign();
    const QSize size = fUnionNavBar->sizeHint();
    const TqvUnionNavBarPosition corner = fQueryBuilder.Look().Tabs.UnionNavBarPosition;
    const bool right = corner == unbTopRight || corner == unbBottomRight;
    const bool top = corner == unbTopRight || corner == unbTopLeft;
    // At the top the bar gets a strip of its own above the boxes; at the bottom it keeps
    // to the room a horizontal scroll bar would take.
    ReserveBarStrips(top && !fUnionNavBar->isHidden() ? size.height() : 0);
    QRect area = rect();
    TqvUnionSubQuery* part = fQuery->ActiveUnionSubquery();
    auto* page = part ? qobject_cast<TqvUnionSubQueryTabSheet*>(part->UnionPage()) : nullptr;
    const bool onPage = page && !qvIsControlDestroying(page);
    if (onPage)
        area = page->GetVisibleDesignRect().translated(page->pos());
    const int x = right ? area.left() + area.width() - size.width() : area.left();
    int y = top ? area.top() : area.top() + area.height() - size.height();
    // The bar sits in the strip its pane keeps free, so that it covers no box.
    const QRect strip = onPage ? BarStripOf(page) : QRect();
    if (!strip.isEmpty())
        y = strip.top();
    fUnionNavBar->setGeometry(x, y, size.width(), size.height());
    // The row may change without the bar's size changing.
    if (auto* bar = qobject_cast<TqvUnionNavBar*>(fUnionNavBar.data()))
        bar->AlignRow();
    if (!fUnionNavBar->isHidden())
        fUnionNavBar->raise();
}

void TqvQueryTabSheet::ReserveBarStrips(int AHeight) {
    for (auto* page :
         findChildren<TqvUnionSubQueryTabSheet*>(QString(), Qt::FindDirectChildrenOnly))
        if (auto* pane = qobject_cast<TqvQueryBuilderWorkArea*>(page->WorkArea()))
            pane->ReserveBarStrip(AHeight);
}

QRect TqvQueryTabSheet::BarStripOf(TqvUnionSubQueryTabSheet* APage) const {
    auto* pane = qobject_cast<TqvQueryBuilderWorkArea*>(APage->WorkArea());
    if (!pane)
        return QRect();
    const QRect strip = pane->BarStrip();
    return strip.isEmpty() ? strip : strip.translated(pane->mapTo(this, QPoint(0, 0)));
}

void TqvQueryTabSheet::UpdateFromOwner(TqvQueryBuilderControlOwner* AOwner) {
    auto* subQuery = dynamic_cast<TqvSubQuery*>(AOwner);
    QV_ASSERT_MSG(subQuery != nullptr, "A sub-query's page shows a sub-query");
    SetCaption(subQuery->Caption());
    PlaceUnionNavBar();
}

IqvUnionNavBar* TqvQueryTabSheet::GetUnionNavBar() {
    return dynamic_cast<IqvUnionNavBar*>(fUnionNavBar.data());
}

void TqvQueryTabSheet::ActivatePage() {
    if (TqvQueryBuilderPageControl* pages = PageControl())
        pages->ActivateSheet(this);
}

void TqvQueryTabSheet::SetCaption(const QString& ACaption) {
    TqvQueryBuilderPageControl* pages = PageControl();
    if (!pages)
        return;
    // The caption is set again after every edit of the query; the tab bar lays all its
    // tabs out anew on each setting, so only a new text is handed on.
    const int index = pages->indexOf(this);
    if (pages->tabText(index) != ACaption)
        pages->setTabText(index, ACaption);
}

void TqvQueryTabSheet::resizeEvent(QResizeEvent* AEvent) {
    TqvPanelBase::resizeEvent(AEvent);
    PlaceUnionNavBar();
}

TqvQueryTabSheet* qvCreateQueryTabSheet(IqvQueryBuilderSite& AQueryBuilder, TqvSubQuery* ASubQuery,
                                        TqvQueryBuilderPageControl* APages) {
    if (!ASubQuery || !APages)
        return nullptr;
    auto* sheet = new TqvQueryTabSheet(ASubQuery, AQueryBuilder);
    APages->AddSheet(sheet);
    sheet->SetUnionNavBar(new TqvUnionNavBar(sheet));
    return sheet;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_query_tab_sheet.cpp"
