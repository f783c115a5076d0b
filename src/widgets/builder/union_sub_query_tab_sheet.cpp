/*
 * Shows one union part of a sub-query as a page, with its design pane in the upper panel and room
 * for the columns grid in the lower one. UpdateFromOwner applies the component's look and options,
 * and brings the page to the front when its part is the active one. The sheet then places the
 * navigation bar, reading GetVisibleDesignRect back from the page. The scrolling methods work on
 * the pane's scroll bars and do nothing useful unless the pane is a scroll area.
 */
#include "widgets/builder/union_sub_query_tab_sheet.h"

#include "model/datasource.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "widgets/builder/query_tab_sheet.h"
#include "widgets/design/design_pane_factory.h"
#include "widgets/options/design_pane_options.h"
#include "widgets/options/tree_options.h"
#include "widgets/query_builder_site.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// True while the bar shows and the pane's client area already leaves it out.
bool IsBarShown(const QScrollBar* ABar, const QWidget* AArea) {
    // isVisibleTo asks about the bar relative to its area, so the answer does not depend on the
    // page itself being on screen.
    return ABar->isVisibleTo(AArea) && ABar->maximum() > ABar->minimum();
}

// How far to scroll along one axis so that [AStart, AEnd) shows in a view of ASize
// pixels with AMargin around it: the start when it lies before the view, else the end
// (or as much as fits from the start) when it lies beyond.
int ScrollDelta(int AStart, int AEnd, int ASize, int AMargin) {
    // A start at -30 with a margin of 10 gives -40, which leaves the start 10 pixels inside the
    // view.
    if (AStart < 0)
        return AStart - AMargin;
    if (AEnd <= ASize)
        return 0;
    if (AEnd - AStart > ASize)
        AEnd = AStart + ASize;
    // An item from 350 to 450 in a view of 400 with a margin of 10 gives 60; its end then lies at
    // 390.
    return AEnd - ASize + AMargin;
}

} // namespace

TqvUnionSubQueryTabSheet::TqvUnionSubQueryTabSheet(TqvUnionSubQuery* AOwner,
                                                   IqvQueryBuilderSite& AQueryBuilder,
                                                   QWidget* AParentControl)
    : TqvSplitPanel(AParentControl)
    , fUnionSubQuery(AOwner)
    , fQueryBuilder(AQueryBuilder)
    , fWorkArea(qvCreateDesignPane(AOwner, TopPanel())) {
    SetBorderWidth(0);
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    TopPanel()->AddControl(fWorkArea, alClient);
    const TqvUnionPagesLook& pages = AQueryBuilder.Look().UnionPages;
    // This call does the sizing when the columns pane is wanted: the base class starts with the
    // pane wanted, so SetShowBottomPanel(true) returns at once.
    TqvSplitPanel::SetRatio(pages.DefColumnsPaneRatio);
    SetShowBottomPanel(pages.ColumnsPaneVisible);
    // The page stays out of sight until UpdateFromOwner finds its part active.
    hide();
}

int TqvUnionSubQueryTabSheet::ColumnsPaneHeight() const {
    return BottomPanel()->height();
}

void TqvUnionSubQueryTabSheet::SetColumnsPaneHeight(int AValue) {
    if (AValue != 0) {
        Splitter()->OpenSplitter();
        BottomPanel()->resize(BottomPanel()->width(), AValue);
    } else {
        Splitter()->CloseSplitter();
    }
    // The height is turned into a share, so that later resizes keep it: 150 of 600 pixels is
    // stored as 0.25. StoreRatio skips this while the window is hidden, and the next ApplyRatio
    // then sizes the pane by the old share.
    StoreRatio();
}

void TqvUnionSubQueryTabSheet::UpdateFromOwner(TqvQueryBuilderControlOwner* AOwner) {
    const TqvQueryBuilderLook& look = fQueryBuilder.Look();
    // The host's wish, not the active page's share: a page whose grid the user dragged
    // closed keeps its splitter, so that the grid can be dragged open again.
    const bool columnsPaneVisible = look.UnionPages.ColumnsPaneVisible;
    BottomPanel()->setVisible(columnsPaneVisible);
    Splitter()->setVisible(columnsPaneVisible);
    // A grid dragged down to height 0 has stored the ratio 0, so reapplying it computes no height
    // and the splitter stays closed.
    SetShowBottomPanel(columnsPaneVisible);

    // A side has its gap only while the tree of the matching options is hidden.
    SetLeftBorder(!fQueryBuilder.TreeOptions()->TreeVisible());
    SetRightBorder(!fQueryBuilder.TreeOptionsMetadata()->TreeVisible());
    SetBorderWidth(look.SidePanels.BorderWidth);
    TopPanel()->SetBevelOuter(bvNone);
    BottomPanel()->SetBevelOuter(bvNone);
    Splitter()->SetSplitterSize(
        std::max({look.UnionPages.SplitterHeight, look.SidePanels.BorderWidth, 1}));
    Splitter()->SetResizeUpdate(fQueryBuilder.OptionsView()->SplitterResizeUpdate());
    for (TqvPanel* part : {TopPanel(), BottomPanel()})
        part->ApplyBorderStyle(look.SidePanels.BorderStyle, look.SidePanels.BorderColor);
    Realign();

    auto* part = dynamic_cast<TqvUnionSubQuery*>(AOwner);
    TqvSubQuery* root = part ? part->RootQuery() : nullptr;
    // An owner that is not a union part leaves root null, so only the look is applied. Pages of
    // inactive parts are not hidden here; raising the active one covers them.
    if (root && root->ActiveUnionSubquery() == part) {
        show();
        raise();
        // This must follow raise(), which puts the page above the navigation bar; placing the bar
        // brings it to the front again.
        if (auto* sheet = qobject_cast<TqvQueryTabSheet*>(root->QueryPage()))
            sheet->PlaceUnionNavBar();
    }
    fWorkArea->update();
}

void TqvUnionSubQueryTabSheet::showEvent(QShowEvent* AEvent) {
    TqvSplitPanel::showEvent(AEvent);
    // The sheet places the bar by the sub-query's active part, which need not be the page being
    // shown.
    if (auto* sheet = qobject_cast<TqvQueryTabSheet*>(parentWidget()))
        sheet->PlaceUnionNavBar();
}

QAbstractScrollArea* TqvUnionSubQueryTabSheet::ScrollArea() const {
    return qobject_cast<QAbstractScrollArea*>(fWorkArea);
}

QWidget* TqvUnionSubQueryTabSheet::DesignClient() const {
    QAbstractScrollArea* area = ScrollArea();
    return area ? area->viewport() : fWorkArea;
}

QRect TqvUnionSubQueryTabSheet::GetVisibleDesignRect() const {
    QWidget* client = DesignClient();
    QRect rect = client->rect();
    const int barExtent = fWorkArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QAbstractScrollArea* area = ScrollArea();
    // Room for a scroll bar that is not showing is left out too, so the area stays the same when
    // the bar appears. With an extent of 16, a client 800 wide counts as 784.
    if (!area || !IsBarShown(area->verticalScrollBar(), area))
        rect.setRight(rect.right() - barExtent);
    if (!area || !IsBarShown(area->horizontalScrollBar(), area))
        rect.setBottom(rect.bottom() - barExtent);
    // The result is in page coordinates; the sheet adds the page's position itself.
    return rect.translated(client->mapTo(this, QPoint(0, 0)));
}

void TqvUnionSubQueryTabSheet::ScrollControlIntoView(QObject* AControl) {
    auto* control = qobject_cast<QWidget*>(AControl);
    QAbstractScrollArea* area = ScrollArea();
    if (!control || !area)
        return;
    QWidget* client = area->viewport();
    // The position is relative to the viewport, so it is negative for a control scrolled off to
    // the left or top. mapTo requires the control to lie inside the viewport's widget tree.
    const QRect bounds(control->mapTo(client, QPoint(0, 0)), control->size());
    const TqvDesignPaneOptions* options = fQueryBuilder.DesignPaneOptions();
    QScrollBar* horz = area->horizontalScrollBar();
    QScrollBar* vert = area->verticalScrollBar();
    horz->setValue(horz->value() + ScrollDelta(bounds.left(), bounds.left() + bounds.width(),
                                               client->width(), options->LayoutHorzMargin()));
    // The bounds taken before the horizontal scroll still hold here, since that scroll moves the
    // control only sideways. setValue keeps both values within the bars' ranges.
    vert->setValue(vert->value() + ScrollDelta(bounds.top(), bounds.top() + bounds.height(),
                                               client->height(), options->LayoutVertMargin()));
}

QPoint TqvUnionSubQueryTabSheet::GetScrollPosition() {
    QAbstractScrollArea* area = ScrollArea();
    // Without a scroll area the result is (0, 0), the same as for bars standing at 0.
    if (!area)
        return QPoint();
    return QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
}

TqvUnionSubQueryTabSheet* qvCreateUnionSubQueryTabSheet(IqvQueryBuilderSite& AQueryBuilder,
                                                        TqvUnionSubQuery* AUnionSubQuery) {
    TqvSubQuery* root = AUnionSubQuery ? AUnionSubQuery->RootQuery() : nullptr;
    auto* sheet = root ? qobject_cast<TqvQueryTabSheet*>(root->QueryPage()) : nullptr;
    // The sub-query's sheet must exist before its union pages; without a part, a root query or a
    // sheet nothing is created. The sheet becomes the page's parent and so owns it.
    if (!sheet)
        return nullptr;
    auto* page = new TqvUnionSubQueryTabSheet(AUnionSubQuery, AQueryBuilder, sheet);
    sheet->AddUnionPage(page);
    return page;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_union_sub_query_tab_sheet.cpp"
