/*
 * Runs the scrolling surface on which one union sub-query's datasource boxes and links lie as
 * children of the viewport. Mouse and key events either go to the link under the pointer or act on
 * the sub-query's selection, which the sub-query itself holds and the boxes are then repainted to
 * show. A left press on empty ground starts a rubber band that reselects on each mouse move until
 * it is stopped. Boxes report changes in their bounds through RealignControls, which works out the
 * scroll range again; group moves hold that back until their last EndGroupMove. The sub-query can
 * be destroyed before the pane, which then keeps a null pointer to it.
 */
#include "widgets/design/design_pane.h"

#include "core/foundation/events.h"
#include "model/datasource.h"
#include "model/union_sub_query.h"
#include "widgets/base/drawing.h"
#include "widgets/base/standard_colors.h"
#include "widgets/design/builder_focus.h"
#include "widgets/design/datasource_box.h"
#include "widgets/design/link_traces.h"
#include "widgets/design/selection_band.h"
#include "widgets/links/link_control.h"
#include "widgets/options/design_pane_options.h"
#include "widgets/options/option_types.h"
#include "widgets/query_builder_site.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The narrowest a pane gets, unscaled.
constexpr int kMinPaneWidth = 150;
// The rubber band's tint: red 230, green 230, blue 250.
const QColor kSelectionBandColor(230, 230, 250);
// Milliseconds between two moves of the rubber band at most.
constexpr int kSelectionBandInterval = 5;

} // namespace

// The site is found through the sub-query and is null when there is no sub-query or its query
// builder is no such site; painting and layout then do without it. The handler added here is
// removed by the destructor. RealignControls comes last, as it reads the site and the boxes.
TqvQueryBuilderWorkArea::TqvQueryBuilderWorkArea(TqvUnionSubQuery* AUnionSubQuery, QWidget* AParent)
    : TqvDesignAreaBase(AParent)
    , fUnionSubQuery(AUnionSubQuery)
    , fQueryBuilder(AUnionSubQuery
                        ? dynamic_cast<IqvQueryBuilderSite*>(AUnionSubQuery->QueryBuilder())
                        : nullptr) {
    setMinimumWidth(kMinPaneWidth);
    setFocusPolicy(Qt::ClickFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAcceptDrops(true);
    fLinkTraces = new TqvLinkTraces(this);
    if (fUnionSubQuery)
        fUnionSubQuery->OnDestroyEvent().AddHandler(
            TNotifyEvent(this, &TqvQueryBuilderWorkArea::UnionSubQueryDestroying));
    RealignControls();
}

TqvQueryBuilderWorkArea::~TqvQueryBuilderWorkArea() {
    StopCapturing();
    // The pointer is null if the sub-query went first. Otherwise the handler must go now, or the
    // sub-query would later call a destroyed pane.
    if (fUnionSubQuery)
        fUnionSubQuery->OnDestroyEvent().RemoveHandler(
            TNotifyEvent(this, &TqvQueryBuilderWorkArea::UnionSubQueryDestroying));
}

void TqvQueryBuilderWorkArea::UnionSubQueryDestroying(TqvObject*) {
    // Ending the band first matters: mouse moves during a capture reach SelectByBand, which uses
    // the sub-query without testing it.
    StopCapturing();
    fUnionSubQuery = nullptr;
}

QList<TqvQueryBuilderDataSourceControl*> TqvQueryBuilderWorkArea::Boxes() const {
    // The list is read from the widget tree at each call, so there is no second record of the
    // boxes to keep in step.
    return viewport()->findChildren<TqvQueryBuilderDataSourceControl*>(QString(),
                                                                       Qt::FindDirectChildrenOnly);
}

QList<TqvQueryBuilderLinkControl*> TqvQueryBuilderWorkArea::Links() const {
    return viewport()->findChildren<TqvQueryBuilderLinkControl*>(QString(),
                                                                 Qt::FindDirectChildrenOnly);
}

TqvQueryBuilderLinkControl* TqvQueryBuilderWorkArea::LinkAt(const QPoint& APoint) const {
    // Children are listed bottom first; the topmost line wins.
    const QList<TqvQueryBuilderLinkControl*> links = Links();
    for (auto it = links.crbegin(); it != links.crend(); ++it)
        if ((*it)->HitsLine(APoint))
            return *it;
    return nullptr;
}

// ---- scroll range ----

void TqvQueryBuilderWorkArea::RealignControls() {
    // In a group move each box would otherwise cause a full recount. EndGroupMove makes up for the
    // skipped calls with one.
    if (fGroupMoveDepth > 0)
        return;
    int right = 0;
    int bottom = 0;
    for (TqvQueryBuilderDataSourceControl* box : Boxes()) {
        // isHidden is true only for boxes hidden themselves, so boxes still count while the pane
        // as a whole is not on screen.
        if (box->isHidden())
            continue;
        // Box positions are relative to the viewport, and adding the scroll offset gives the place
        // in the area. Scrolled by 200, a box at x -50 and 180 wide reaches 330; a margin of 20
        // makes the range 350.
        right = std::max(right, HorzPosition() + box->x() + box->width());
        bottom = std::max(bottom, VertPosition() + box->y() + box->height());
    }
    const TqvDesignPaneOptions* options =
        fQueryBuilder ? fQueryBuilder->DesignPaneOptions() : nullptr;
    if (options) {
        right += options->LayoutHorzMargin();
        bottom += options->LayoutVertMargin();
    }
    SetScrollRange(QSize(right, bottom));
    viewport()->update();
}

void TqvQueryBuilderWorkArea::BeginGroupMove() {
    // Calls may nest: only the outermost one turns painting off, and only its matching
    // EndGroupMove turns it on again. Each begin needs exactly one end.
    if (fGroupMoveDepth++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void TqvQueryBuilderWorkArea::EndGroupMove() {
    if (--fGroupMoveDepth > 0)
        return;
    viewport()->setUpdatesEnabled(true);
    RealignControls();
}

void TqvQueryBuilderWorkArea::UpdateSelectionMarks() {
    if (!fUnionSubQuery)
        return;
    // The sub-query updates its own selection display, then the boxes are repainted, since they
    // read their selected state from it.
    fUnionSubQuery->UpdateDataSourcesSelectionUI();
    for (TqvQueryBuilderDataSourceControl* box : Boxes())
        box->update();
}

// ---- the union bar's strip ----

void TqvQueryBuilderWorkArea::ReserveBarStrip(int AHeight) {
    AHeight = std::max(0, AHeight);
    if (fBarStripHeight == AHeight)
        return;
    fBarStripHeight = AHeight;
    // The top margin pushes the viewport down, so the strip belongs to the pane itself and
    // scrolled content does not enter it.
    setViewportMargins(0, AHeight, 0, 0);
    update();
}

QRect TqvQueryBuilderWorkArea::BarStrip() const {
    if (fBarStripHeight == 0)
        return QRect();
    // In the pane's coordinates, directly above the viewport: a strip of 24 over a viewport that
    // starts at 24 begins at 0.
    return QRect(0, viewport()->geometry().top() - fBarStripHeight, width(), fBarStripHeight);
}

bool TqvQueryBuilderWorkArea::event(QEvent* AEvent) {
    // A scroll area's paintEvent serves its viewport, so the strip outside it is painted when the
    // pane's own paint event arrives here. The painter is closed at the end of the block, before
    // the base class handles the same event.
    if (AEvent->type() == QEvent::Paint && fBarStripHeight > 0) {
        QPainter painter(this);
        painter.fillRect(BarStrip(), BackgroundColor());
    }
    return TqvDesignAreaBase::event(AEvent);
}

// ---- painting ----

QColor TqvQueryBuilderWorkArea::BackgroundColor() const {
    QColor color = fQueryBuilder ? fQueryBuilder->Look().DesignPane.BkColor : QColor();
    // An unset color, or one equal to the window color, is replaced by the standard content color,
    // and if that is invalid by the palette's base color.
    if (!color.isValid() || color == qvWindowColor())
        color = TqvStandardColors::ContentColor();
    return color.isValid() ? color : palette().color(QPalette::Base);
}

void TqvQueryBuilderWorkArea::PaintArea(QPainter& APainter) {
    const QRect client = viewport()->rect();
    APainter.fillRect(client, BackgroundColor());
    if (!fQueryBuilder)
        return;
    const TqvDesignPaneLook& look = fQueryBuilder->Look().DesignPane;
    const QImage& image = look.BkImage;
    if (image.isNull())
        return;
    // The origin moves against the scroll offset, so the picture scrolls along with the boxes.
    const QPoint origin(-HorzPosition(), -VertPosition());
    if (look.BkImagePos == bkipTopLeft) {
        APainter.drawImage(origin, image);
        return;
    }
    // An empty picture is drawn nowhere rather than forever.
    if (image.width() <= 0 || image.height() <= 0)
        return;
    // Tiles start at the area's origin, even when that is out of view. Scrolled by 250 with a
    // picture 100 wide, they are drawn at -250, -150, -50, 50 and so on to the right edge.
    for (int y = origin.y(); y < client.height(); y += image.height())
        for (int x = origin.x(); x < client.width(); x += image.width())
            APainter.drawImage(QPoint(x, y), image);
}

// ---- mouse ----

void TqvQueryBuilderWorkArea::mousePressEvent(QMouseEvent* AEvent) {
    // Links are tested before anything else. A press on a line goes to its link, and the pane
    // neither clears the selection nor starts a band.
    if (TqvQueryBuilderLinkControl* link = LinkAt(AEvent->position().toPoint())) {
        StopCapturing();
        link->PressedByPane();
        return;
    }
    if (!fUnionSubQuery || !qvTakeFocusForPress(fQueryBuilder, this))
        return;
    if (AEvent->button() == Qt::LeftButton) {
        fUnionSubQuery->ClearDataSourcesSelection();
        UpdateSelectionMarks();
        // The band starts from an empty selection. A click without a move thus simply deselects
        // everything.
        StartCapturing(AEvent->position().toPoint());
    } else {
        StopCapturing();
    }
}

void TqvQueryBuilderWorkArea::mouseMoveEvent(QMouseEvent* AEvent) {
    if (!fCapturing)
        return;
    const QPoint point = AEvent->position().toPoint();
    fSelectionControl->SetEndPlace(point);
    // Both corners are in viewport coordinates, as are the box geometries the band is compared
    // with.
    SelectByBand(RectFromCorners(fSelectionControl->StartPlace(), point));
}

void TqvQueryBuilderWorkArea::mouseReleaseEvent(QMouseEvent*) {
    StopCapturing();
}

void TqvQueryBuilderWorkArea::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    // The press that came before the double click may have started a band, which must not outlive
    // it.
    StopCapturing();
    if (AEvent->button() != Qt::LeftButton)
        return;
    if (TqvQueryBuilderLinkControl* link = LinkAt(AEvent->position().toPoint())) {
        link->DoubleClickedByPane();
        return;
    }
    if (fUnionSubQuery)
        fUnionSubQuery->EditPropsHandler(nullptr);
}

void TqvQueryBuilderWorkArea::StartCapturing(const QPoint& APoint) {
    // Removes a band left over from an earlier press, whose pointer would otherwise be overwritten
    // and lost.
    StopCapturing();
    fCapturing = true;
    fSelectionControl =
        new TqvSelectionControl(viewport(), kSelectionBandColor, kSelectionBandInterval);
    fSelectionControl->SetStartPlace(APoint);
}

void TqvQueryBuilderWorkArea::StopCapturing() {
    fCapturing = false;
    // The member is null before the band is deleted. With no band this deletes null, which does
    // nothing, so the call can be repeated freely.
    delete std::exchange(fSelectionControl, nullptr);
}

void TqvQueryBuilderWorkArea::SelectByBand(const QRect& ABand) {
    // The selection is built anew on each move, so boxes the band has drawn back from drop out
    // again.
    fUnionSubQuery->ClearDataSourcesSelection();
    for (TqvDatasource* datasource : fUnionSubQuery->GetChildrenRecursive<TqvDatasource>(false)) {
        auto* box = qobject_cast<TqvQueryBuilderDataSourceControl*>(datasource->DSControl());
        if (!box)
            continue;
        // A partial overlap is enough. A band from (0, 0) to (50, 50) selects a box whose corner
        // is at (40, 40).
        if (ABand.intersects(box->geometry()))
            fUnionSubQuery->SelectDataSource(datasource);
        box->update();
    }
}

void TqvQueryBuilderWorkArea::wheelEvent(QWheelEvent* AEvent) {
    const QPoint delta = AEvent->angleDelta();
    // A wheel that reports only sideways movement is used too, whichever bar the modifiers choose.
    const int notches = delta.y() != 0 ? delta.y() : delta.x();
    QScrollBar* bar = nullptr;
    if (AEvent->modifiers() == Qt::NoModifier)
        bar = verticalScrollBar();
    else if (AEvent->modifiers() == Qt::ShiftModifier)
        bar = horizontalScrollBar();
    // The range, not the bar's visibility: a bar shows only once the event loop has
    // seen its range grow, and a wheel turned before that still has room to scroll.
    if (!bar || bar->maximum() == bar->minimum()) {
        // Ignoring the event lets Qt offer it to the parent widget. This also covers modifiers
        // other than Shift alone.
        AEvent->ignore();
        return;
    }
    // The angle is used directly as the scroll distance: a usual step of 120 towards the user
    // changes 300 to 420. The bar itself keeps the value within its range.
    bar->setValue(bar->value() - notches);
    AEvent->accept();
}

void TqvQueryBuilderWorkArea::contextMenuEvent(QContextMenuEvent* AEvent) {
    if (TqvQueryBuilderLinkControl* link = LinkAt(AEvent->pos())) {
        if (auto* menu = qobject_cast<QMenu*>(link->BuildPopupMenu()))
            menu->popup(AEvent->globalPos());
        // A link under the pointer ends the search even when it has no menu, so the pane's own
        // menu does not open over a line.
        return;
    }
    if (!fUnionSubQuery)
        return;
    if (auto* menu = qobject_cast<QMenu*>(fUnionSubQuery->GetPopupMenuWA(this)))
        menu->popup(AEvent->globalPos());
}

// ---- keyboard ----

void TqvQueryBuilderWorkArea::keyPressEvent(QKeyEvent* AEvent) {
    // The conditions match those of a box with the focus, but here just the selection can be
    // deleted, as no single box is meant. Other keys, and Delete with a modifier or a mouse button
    // held, go to the base class.
    if (fUnionSubQuery && AEvent->key() == Qt::Key_Delete &&
        AEvent->modifiers() == Qt::NoModifier && QApplication::mouseButtons() == Qt::NoButton) {
        fUnionSubQuery->DeleteSelectionDataSources();
        return;
    }
    TqvDesignAreaBase::keyPressEvent(AEvent);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_design_pane.cpp"
