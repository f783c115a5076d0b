// The datasource box's size and place: its frame, automatic sizing, the snapping setter
// every move and resize goes through, the layout state it keeps in its datasource and the
// settings it re-reads.

#include "widgets/design/datasource_box.h"

#include "model/datasource.h"
#include "model/query_base.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/base/align_layout.h"
#include "widgets/base/panel_base.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/base/standard_colors.h"
#include "widgets/design/design_pane.h"
#include "widgets/design/design_pane_factory.h"
#include "widgets/design/fields_list.h"
#include "widgets/options/design_pane_options.h"
#include "widgets/options/fields_list_options.h"
#include "widgets/options/option_types.h"
#include "widgets/query_builder_site.h"

#include <QToolButton>

#include <algorithm>
#include <climits>

namespace {

// Frame sizes at 96 dots per inch: the sizing border and the small caption.
constexpr int kFrameWidth = 3;
constexpr int kCaptionHeight = 18;
// A box keeps this much of the pane's height free, and gets at least the minimum.
constexpr int kPaneHeightReserve = 20;
// This wins on a low pane: a viewport 70 high would leave 50 after the reserve, and the box may
// still take 60.
constexpr int kMinHeightLimit = 60;
// The linked-objects toolbar overlaps the box's right edge by this much.
constexpr int kToolbarOverlap = 3;

} // namespace

// ---- frame ----

int TqvQueryBuilderDataSourceControl::CaptionHeight() const {
    return ScaleByScreenDPI(kCaptionHeight);
}

int TqvQueryBuilderDataSourceControl::FrameWidth() const {
    return ScaleByScreenDPI(kFrameWidth);
}

// Takes the frame off all four sides and the caption off the top. At 96 dots per inch a box of 200
// by 150 has its client at (3, 21), sized 194 by 126. A box smaller than its frame gets a client
// of size zero, not a negative one.
QRect TqvQueryBuilderDataSourceControl::ClientRect() const {
    const int frame = FrameWidth();
    return QRect(frame, frame + CaptionHeight(), std::max(0, width() - 2 * frame),
                 std::max(0, height() - 2 * frame - CaptionHeight()));
}

int TqvQueryBuilderDataSourceControl::NonClientHeight() const {
    return 2 * FrameWidth() + CaptionHeight();
}

QSize TqvQueryBuilderDataSourceControl::ClientSize() const {
    return ClientRect().size();
}

void TqvQueryBuilderDataSourceControl::SetClientWidth(int AWidth) {
    QRect bounds = geometry();
    // The reverse of ClientRect: a client width of 194 with a frame of 3 makes the box 200 wide.
    // SetBounds may still raise the result to the minimum size.
    bounds.setWidth(AWidth + 2 * FrameWidth());
    SetBounds(bounds);
}

void TqvQueryBuilderDataSourceControl::SetClientHeight(int AHeight) {
    QRect bounds = geometry();
    bounds.setHeight(AHeight + NonClientHeight());
    SetBounds(bounds);
}

void TqvQueryBuilderDataSourceControl::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    // The client widget takes its new rectangle first, since the layout then arranges the children
    // inside it.
    fClient->setGeometry(ClientRect());
    fClientLayout->Realign();
}

void TqvQueryBuilderDataSourceControl::changeEvent(QEvent* AEvent) {
    QWidget::changeEvent(AEvent);
    if (AEvent->type() != QEvent::StyleChange || !fFieldsListOptions)
        return;
    // A box standing at its minimum height, as a collapsed one does, should stay there when the
    // style changes the heights of its parts. Qt enlarges a widget by itself when its minimum
    // grows; the call below handles a minimum that shrinks.
    const int oldMinimum = minimumHeight();
    UpdateMinHeight();
    if (height() == oldMinimum)
        SetBounds(QRect(pos(), QSize(width(), minimumHeight())));
}

// ---- automatic sizing ----

void TqvQueryBuilderDataSourceControl::UpdateMinHeight() {
    // The minimum leaves room for one row: the collapse button if the options show it, otherwise a
    // single list item. The filter button, the filter panel unless hidden, and the frame with
    // caption are added to it.
    int height = fFieldsListOptions && fFieldsListOptions->ShowCollapseExpandButton()
                     ? fCollapseExpandButton->height()
                     : fFieldsList->ItemHeight();
    height += fCollapseFilterButton->height();
    if (!fFilterPanel->isHidden())
        height += fFilterPanel->height();
    setMinimumHeight(height + NonClientHeight());
}

void TqvQueryBuilderDataSourceControl::TuneHeight() {
    // A collapsed box takes its minimum height, whatever its fields list would need.
    if (fCollapsed) {
        QRect bounds = geometry();
        bounds.setHeight(minimumHeight());
        SetBounds(bounds);
        return;
    }
    int wanted = fFieldsList->CalcOptimalHeight();
    // The list counts with the height it wants, the other direct children with the height they
    // have. Hidden children take no room.
    for (QWidget* child : fClient->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != fFieldsList && !child->isHidden())
            wanted += child->height();
    int limit = INT_MAX;
    TqvSubQuery* active = fSite->ActiveSubQuery();
    // Without an active sub-query or a pane for it, the limit stays at INT_MAX and the content
    // alone decides.
    if (TqvQueryBuilderWorkArea* pane =
            active ? qvDesignPaneOf(active->ActiveUnionSubquery()) : nullptr)
        limit = std::max(pane->viewport()->height() - kPaneHeightReserve, kMinHeightLimit);
    const int maxTableHeight = fSite->DatasourceOptions()->MaxTableHeight();
    // Zero or less means no maximum; a positive value can only lower the limit set by the pane.
    if (maxTableHeight > 0 && maxTableHeight < limit)
        limit = maxTableHeight;
    // The limit is for the whole box while the wanted height is for its client, so frame and
    // caption come off first. With a viewport 600 high the limit is 580, which leaves 556 for the
    // client at 96 dots per inch.
    SetClientHeight(std::min<qint64>(wanted, qint64(limit) - NonClientHeight()));
}

int TqvQueryBuilderDataSourceControl::WidthByMode() {
    const TqvDatasourceOptions* options = fSite->DatasourceOptions();
    switch (options->TableWidthMode()) {
    case twmAutosizeByContent:
        return fFieldsList->CalcOptimalWidth(true);
    case twmAutosizeByFieldName:
        return fFieldsList->CalcOptimalWidth(false);
    case twmFixed:
        break;
    }
    // Fixed mode, and any value the switch does not name, ends here with the default width scaled
    // to the screen.
    return ScaleByScreenDPI(options->DefaultTableWidth());
}

void TqvQueryBuilderDataSourceControl::TuneSize() {
    // A box the user has resized keeps its size.
    if (ClientSize() != QSize(fTunedWidth, fTunedHeight))
        return;
    TuneHeight();
    SetClientWidth(WidthByMode());
    // The size is read back instead of taken from the values asked for, because SetBounds may have
    // enlarged it. Otherwise the next call would take the difference for a resize by the user.
    fTunedWidth = ClientSize().width();
    fTunedHeight = ClientSize().height();
}

// ---- the snapping setter ----

int TqvQueryBuilderDataSourceControl::GridStep() const {
    if (!fSite)
        return 5;
    const TqvDesignPaneLook& look = fSite->Look().DesignPane;
    // Zero turns snapping off; SetBounds tests for it before dividing by the step.
    return look.SnapToGrid ? look.GridSize : 0;
}

QPoint TqvQueryBuilderDataSourceControl::PaneScrollPosition() const {
    const TqvQueryBuilderWorkArea* pane = Pane();
    return pane ? QPoint(pane->HorzPosition(), pane->VertPosition()) : QPoint();
}

// Corrects the requested bounds in order: snap to the grid, keep within the area's left and top
// edges, grow to the minimum size. Only then are they compared and applied. A box being destroyed
// skips the first two steps, and AfterBoundsChanged does nothing for it.
void TqvQueryBuilderDataSourceControl::SetBounds(const QRect& ABounds) {
    QRect bounds = ABounds;
    if (!IsDestroying()) {
        const int grid = GridStep();
        const QPoint scroll = PaneScrollPosition();
        if (grid > 0) {
            // Positions snap in the scrolled area; a resize from the left or top edge
            // keeps the opposite edge where it is.
            const int dx = (bounds.left() + scroll.x()) % grid;
            const int dy = (bounds.top() + scroll.y()) % grid;
            const QSize size = bounds.size();
            bounds.moveTo(bounds.left() - dx, bounds.top() - dy);
            // With no scroll, a box from 20 to 120 whose left edge is pulled to 13 asks for width
            // 107. It snaps to left 10 and gets the 3 back as width 110, so its right edge stays
            // at 120. In a plain move the width is unchanged and nothing is added.
            bounds.setSize(QSize(size.width() + (size.width() != width() ? dx : 0),
                                 size.height() + (size.height() != height() ? dy : 0)));
        }
        // Position 0 of the area lies at minus the scroll offset in the viewport, so this keeps
        // the box from going left of or above the area's origin.
        if (Pane())
            bounds.moveTo(std::max(bounds.left(), -scroll.x()),
                          std::max(bounds.top(), -scroll.y()));
    }
    bounds.setSize(bounds.size().expandedTo(minimumSize()));
    // The comparison must come before setGeometry, after which the two would be equal and the
    // links would not follow.
    const bool changed = bounds != geometry();
    setGeometry(bounds);
    AfterBoundsChanged(changed);
}

void TqvQueryBuilderDataSourceControl::AfterBoundsChanged(bool AChanged) {
    if (IsDestroying() || !AChanged)
        return;
    // During a group move the pane ignores this call and realigns once at the end, while links are
    // still updated for each box.
    if (TqvQueryBuilderWorkArea* pane = Pane())
        pane->RealignControls();
    fDataSource->RealignLinks();
    if (TqvUnionSubQuery* part = fDataSource->ParentUnionSubQuery())
        part->UpdateLinks();
    PlaceLinkedObjectsToolbar();
}

void TqvQueryBuilderDataSourceControl::PlaceLinkedObjectsToolbar() {
    // A box at x 100 and 200 wide puts its toolbar at 297. Hidden toolbars are not kept in place,
    // so showing one must be followed by this call.
    if (fLinkedObjectsToolbar && !fLinkedObjectsToolbar->isHidden())
        fLinkedObjectsToolbar->move(x() + width() - kToolbarOverlap, y());
}

// ---- layout state ----

void TqvQueryBuilderDataSourceControl::SaveState(TqvQueryBuilderControlOwner*) {
    // The datasource reads its box's bounds itself whenever it is asked for them.
}

// Rebuilds the box from its datasource. Stored positions count from the origin of the scrolled
// area, hence the scroll offset taken off. A stored width of zero means automatic size, a stored
// height of zero means automatic height only, and a geometry of all zeros also lets the part find
// a free position.
void TqvQueryBuilderDataSourceControl::RestoreState(TqvQueryBuilderControlOwner* AOwner) {
    auto* datasource = dynamic_cast<TqvDatasource*>(AOwner);
    QV_ASSERT(datasource != nullptr && datasource == fDataSource);
    if (datasource->FromSource()) {
        LoadFields(datasource->SQLContext(), datasource->Fields());
        datasource->UpdateCaption();
    }
    // The look sets the list's font, so it has to be in place before any size is worked out from
    // the rows.
    ApplyLook();
    const QRect stored = datasource->StoredGeometry();
    const QPoint scroll = PaneScrollPosition();
    if (stored.left() != 0 || stored.top() != 0 || stored.width() != 0 || stored.height() != 0) {
        // Moves the box with its present size; the branches below then settle the size from the
        // new position.
        SetBounds(QRect(stored.topLeft() - scroll, size()));
        if (stored.width() == 0) {
            TuneSize();
        } else if (stored.height() != 0) {
            SetBounds(QRect(geometry().topLeft(), stored.size()));
        } else {
            SetBounds(QRect(geometry().topLeft(), QSize(stored.width(), height())));
            TuneHeight();
        }
    } else {
        TuneSize();
        SetBounds(QRect(datasource->ParentUnionSubQuery()->FindPos(datasource) - scroll, size()));
    }
    // Whatever size was restored now counts as the tuned one, so a later TuneSize may fit the box
    // again until the user resizes it.
    fTunedWidth = ClientSize().width();
    fTunedHeight = ClientSize().height();
    datasource->UpdateChecks();
}

// ---- settings ----

void TqvQueryBuilderDataSourceControl::ApplyLook() {
    const TqvDatasourceBoxLook& look = fSite->Look().DatasourceBoxes;
    QPalette palette = fFieldsList->palette();
    QColor background = look.TableColor;
    // An invalid color, or one equal to the window color, gives way to the editor background. If
    // that is invalid too, the list keeps the base color it has.
    if (!background.isValid() || background == qvWindowColor())
        background = TqvStandardColors::EditorBackgroundColor();
    if (background.isValid())
        palette.setColor(QPalette::Base, background);
    if (const QColor text = TqvStandardColors::EditorTextColor(); text.isValid())
        palette.setColor(QPalette::Text, text);
    fFieldsList->setPalette(palette);
    fFieldsList->setFont(look.TableFont);
}

void TqvQueryBuilderDataSourceControl::ApplyCollapseExpandButtonOptions() {
    if (!fFieldsListOptions)
        return;
    fCollapseExpandButton->setVisible(fFieldsListOptions->ShowCollapseExpandButton());
    fClientLayout->SetAlign(fCollapseExpandButton,
                            fFieldsListOptions->CollapseExpandButtonLocation());
}

void TqvQueryBuilderDataSourceControl::UpdateFromOwner(TqvQueryBuilderControlOwner*) {
    if (!fDataSource)
        return;
    // This has to be worked out before the look and the width change, as both can affect the sizes
    // it compares.
    const bool userSized = ClientSize() != QSize(fTunedWidth, fTunedHeight);
    ApplyLook();
    // A box that still has the size it was given fits its rows again in the new font and
    // settings (its list would scroll otherwise); over a user's resize only the width
    // follows the mode.
    if (userSized)
        SetClientWidth(WidthByMode());
    else
        TuneSize();
    // The old index is tested as well, so that an icon the datasource no longer has is updated
    // away.
    if (fIconIndex >= 0 || fDataSource->IconIndex() >= 0)
        fDataSource->UpdateControlIcon();
    fDataSource->UpdateCaption();
    update();
    UpdateMinHeight();
    ApplyCollapseExpandButtonOptions();
}

void TqvQueryBuilderDataSourceControl::SetIconIndex(int AIndex) {
    if (fIconIndex == AIndex)
        return;
    fIconIndex = AIndex;
    update();
}

void TqvQueryBuilderDataSourceControl::SetCaption(const QString& ACaption) {
    if (fCaption == ACaption)
        return;
    fCaption = ACaption;
    setWindowTitle(ACaption);
    update();
}

// Gives the field's rectangle in client coordinates, by a linear search of the rows. For a null
// field, or one not in the list, it gives the caption strip just above the client: with a caption
// of 18, from y -18 to -1.
QRect TqvQueryBuilderDataSourceControl::GetFieldRect(TqvMetadataField* AField) {
    const int row = AField ? [&] {
        for (int i = 0; i < fFieldsList->count(); ++i)
            if (fFieldsList->FieldAt(i) == AField)
                return i;
        return -1;
    }()
                           : -1;
    const QRect client = ClientRect();
    if (row < 0)
        return QRect(QPoint(0, -CaptionHeight()), QPoint(client.width() - 1, -1));
    QRect rect = fFieldsList->visualItemRect(fFieldsList->item(row));
    const QRect visible = fFieldsList->viewport()->rect();
    // Rows scrolled out of view stick to the list's top or bottom edge.
    rect.moveTop(std::clamp(rect.top(), visible.top(), visible.bottom()));
    rect.setBottom(std::clamp(rect.bottom(), visible.top(), visible.bottom()));
    const QPoint offset = fFieldsList->viewport()->mapTo(fClient, QPoint(0, 0));
    return rect.translated(offset);
}
