// The datasource box on its pane: caption clicks that select boxes, the group move that
// follows a caption drag, the box's menus and linked-objects toolbar, and removing its
// datasource by the Delete key or the close button.

#include "widgets/design/datasource_box.h"

#include "core/foundation/log_helper.h"
#include "model/component_update_scope.h"
#include "model/datasource.h"
#include "model/union_sub_query.h"
#include "widgets/base/panel_base.h"
#include "widgets/design/box_link_path.h"
#include "widgets/design/builder_focus.h"
#include "widgets/design/design_pane.h"
#include "widgets/design/fields_list.h"
#include "widgets/options/design_pane_options.h"
#include "widgets/query_builder_site.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// The linked-objects button's place on its toolbar and the toolbar's margins around it.
constexpr int kLinkButtonLeft = 5;
constexpr int kLinkButtonTop = 2;
constexpr int kToolbarExtraWidth = 8;
constexpr int kToolbarExtraHeight = 5;
// The menu opens this far left of the button's left edge.
constexpr int kLinkMenuOffset = 2;

// The match is exact: Ctrl+Shift, or a second button held down, is no control click. On a press,
// buttons() already includes the button that went down.
bool IsControlClick(const QMouseEvent* AEvent) {
    return AEvent->modifiers() == Qt::ControlModifier && AEvent->buttons() == Qt::LeftButton;
}

bool IsShiftClick(const QMouseEvent* AEvent) {
    return AEvent->modifiers() == Qt::ShiftModifier && AEvent->buttons() == Qt::LeftButton;
}

} // namespace

// The selection is kept by the union sub-query, not by the box, so the answer is looked up each
// time. A box without a datasource, or whose datasource has no parent part, counts as not
// selected.
bool TqvQueryBuilderDataSourceControl::IsSelected() const {
    if (!fDataSource)
        return false;
    const TqvUnionSubQuery* part = fDataSource->ParentUnionSubQuery();
    return part && part->IsDataSourceSelected(fDataSource);
}

void TqvQueryBuilderDataSourceControl::BringToFrontAndFocus() {
    // The toolbar goes up before the box, so the box ends on top and covers the strip where the
    // two overlap.
    if (fLinkedObjectsToolbar)
        fLinkedObjectsToolbar->raise();
    raise();
    if (fFieldsList->isVisible() && fFieldsList->isEnabled())
        fFieldsList->setFocus(Qt::MouseFocusReason);
}

// ---- caption presses ----

void TqvQueryBuilderDataSourceControl::mousePressEvent(QMouseEvent* AEvent) {
    // The press goes no further when the focus call returns false.
    if (IsDestroying() || !qvTakeFocusForPress(fSite, nullptr))
        return;
    const THitTest hit = HitTest(AEvent->position().toPoint());
    // Inside the client area a press only raises the box; selecting and dragging start from the
    // frame and caption.
    if (hit == htClient) {
        raise();
        return;
    }
    if (AEvent->button() == Qt::RightButton) {
        BringToFrontAndFocus();
        return;
    }
    if (AEvent->button() != Qt::LeftButton)
        return;
    if (hit == htClose) {
        // The press only records the hit. Nothing is removed at this point.
        fDragHit = htClose;
        return;
    }
    CaptionPress(AEvent, hit);
}

// Ctrl toggles this box, Shift adds the path to it, and a plain press prepares a drag. The first
// two return before any drag state is set, so FinishCaptionDrag later finds fNCLButtonDown unset
// and leaves the selection alone.
void TqvQueryBuilderDataSourceControl::CaptionPress(QMouseEvent* AEvent, THitTest AHit) {
    TqvQueryBuilderWorkArea* pane = Pane();
    if (IsControlClick(AEvent)) {
        ToggleSelection();
        return;
    }
    if (IsShiftClick(AEvent)) {
        SelectLinkedPath();
        return;
    }
    // A box that is already selected keeps the whole selection, because the press may begin a
    // group move. If the box does not move, FinishCaptionDrag narrows the selection to it.
    if (!IsSelected())
        SelectOnly();
    // FinishCaptionDrag measures the group's offset from this position, so it has to be stored
    // before the box starts to move.
    fOldLeft = x();
    fOldTop = y();
    fNCLButtonDown = true;
    BringToFrontAndFocus();
    fDragHit = AHit;
    fDragStartGlobal = AEvent->globalPosition().toPoint();
    fDragStartGeometry = geometry();
    if (pane)
        pane->UpdateSelectionMarks();
}

void TqvQueryBuilderDataSourceControl::ToggleSelection() {
    TqvUnionSubQuery* part = fDataSource->ParentUnionSubQuery();
    if (IsSelected())
        part->DeselectDataSource(fDataSource);
    else
        part->SelectDataSource(fDataSource);
    if (TqvQueryBuilderWorkArea* pane = Pane())
        pane->UpdateSelectionMarks();
}

// Adds to the selection without clearing it first. The path may pass through datasources of
// another union part; those are left out, since each part keeps its own selection.
void TqvQueryBuilderDataSourceControl::SelectLinkedPath() {
    TqvUnionSubQuery* part = fDataSource->ParentUnionSubQuery();
    const QList<TqvDatasource*> path = qvLinkedPathToSelection(part, fDataSource);
    for (TqvDatasource* datasource : path)
        if (datasource->ParentUnionSubQuery() == part)
            part->SelectDataSource(datasource);
    if (TqvQueryBuilderWorkArea* pane = Pane())
        pane->UpdateSelectionMarks();
}

void TqvQueryBuilderDataSourceControl::SelectOnly() {
    TqvUnionSubQuery* part = fDataSource->ParentUnionSubQuery();
    part->ClearDataSourcesSelection();
    part->SelectDataSource(fDataSource);
    if (TqvQueryBuilderWorkArea* pane = Pane())
        pane->UpdateSelectionMarks();
}

void TqvQueryBuilderDataSourceControl::FinishCaptionDrag() {
    if (!fNCLButtonDown || IsDestroying())
        return;
    // Clearing the flag makes the rest run once per press, even if this is called again.
    fNCLButtonDown = false;
    // A box pressed at (40, 30) and now at (60, 25) gives the offset (20, -5), which the other
    // selected boxes then follow. The offset comes from where the box really ended, after
    // snapping, and not from the mouse.
    const QPoint offset(x() - fOldLeft, y() - fOldTop);
    if (offset.isNull()) {
        // A plain click on one box of a selection leaves that box selected alone.
        SelectOnly();
        return;
    }
    if (IsSelected())
        MoveOtherSelectedBoxes(offset);
}

// Moves the other selected boxes by the offset this box has already travelled. Each goes through
// its own SetBounds, so it snaps to the grid and stops at the area's left and top edges by itself;
// distances between boxes can therefore change slightly.
void TqvQueryBuilderDataSourceControl::MoveOtherSelectedBoxes(const QPoint& AOffset) {
    TqvQueryBuilderWorkArea* pane = Pane();
    if (!pane)
        return;
    const QList<TqvDatasource*> selection =
        fDataSource->ParentUnionSubQuery()->DataSourcesSelection();
    pane->BeginGroupMove();
    // The guard ends the group move on every way out, an exception included. Without it the pane
    // would stay with updates off and its scroll range frozen.
    const auto endGroupMove = qScopeGuard([pane] { pane->EndGroupMove(); });
    for (TqvDatasource* datasource : selection) {
        auto* box = qobject_cast<TqvQueryBuilderDataSourceControl*>(datasource->DSControl());
        // A datasource whose control is missing or of another type gives null and is skipped. This
        // box is skipped because the drag has already moved it.
        if (box && box != this)
            box->SetBounds(box->geometry().translated(AOffset));
    }
}

void TqvQueryBuilderDataSourceControl::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    if (IsDestroying())
        return;
    // Qt delivers the second press of a quick pair as a double click instead of a press. Toggling
    // here makes two fast Ctrl clicks count as two toggles.
    if (IsControlClick(AEvent)) {
        ToggleSelection();
        return;
    }
    if (AEvent->button() == Qt::LeftButton && HitTest(AEvent->position().toPoint()) == htCaption)
        fDataSource->EditProps(poMainFormCenter);
}

void TqvQueryBuilderDataSourceControl::ShowPopupMenu(const QPoint& AGlobalPos) {
    if (IsDestroying())
        return;
    if (auto* menu = qobject_cast<QMenu*>(fDataSource->GetPopupMenu(this)))
        menu->popup(AGlobalPos);
}

// ---- removal ----

void TqvQueryBuilderDataSourceControl::keyPressEvent(QKeyEvent* AEvent) {
    // While a mouse button is held, as during a drag, the key passes to the base class and deletes
    // nothing.
    if (AEvent->key() == Qt::Key_Delete && AEvent->modifiers() == Qt::NoModifier &&
        QApplication::mouseButtons() == Qt::NoButton) {
        DeleteByKey();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

// On a selected box the key removes the whole selection; on an unselected one it removes just this
// box's datasource and leaves the selection as it is.
void TqvQueryBuilderDataSourceControl::DeleteByKey() {
    if (IsDestroying())
        return;
    if (IsSelected())
        fDataSource->ParentUnionSubQuery()->DeleteSelectionDataSources();
    else
        Release();
}

void TqvQueryBuilderDataSourceControl::Release() {
    // Queuing lets the current event handler of the box return before its datasource is freed.
    // With the box as context object, Qt drops the call if the box is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { RemoveDatasource(); }, Qt::QueuedConnection);
}

void TqvQueryBuilderDataSourceControl::RemoveDatasource() {
    TqvDatasource* datasource = fDataSource;
    // The call comes from the event queue, so the datasource may have gone or begun its
    // destruction since Release was called.
    if (!datasource || datasource->IsDestroying())
        return;
    TqvLogHelper& log = datasource->Log();
    if (log.IsActive())
        log.Debug(QStringLiteral("TqvDatasource(%p).Removing: Datasource = \"%s\""),
                  {static_cast<const void*>(datasource), datasource->NameInQuery()});
    // The datasource can refuse its removal here. The update scope opens only after that, so a
    // refusal starts no update.
    if (!datasource->DoBeforeDelete())
        return;
    TqvComponentUpdateScope update(fSite);
    datasource->Free();
}

// ---- linked-objects toolbar ----

void TqvQueryBuilderDataSourceControl::enterEvent(QEnterEvent* AEvent) {
    QWidget::enterEvent(AEvent);
    ShowLinkedObjectsToolbar();
}

void TqvQueryBuilderDataSourceControl::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    // The pane's scroll range counts only boxes that are not hidden, so showing or hiding one
    // changes it.
    if (TqvQueryBuilderWorkArea* pane = Pane())
        pane->RealignControls();
}

void TqvQueryBuilderDataSourceControl::hideEvent(QHideEvent* AEvent) {
    QWidget::hideEvent(AEvent);
    // The toolbar lies beside the box and is not part of it, so it has to be hidden separately.
    HideLinkedObjectsToolbar();
    if (TqvQueryBuilderWorkArea* pane = Pane())
        pane->RealignControls();
}

// Focus moving to the box or into it shows the toolbar, and focus moving into the toolbar leaves
// it as it is, so that its button can be used. Focus going anywhere else, or nowhere, hides it.
void TqvQueryBuilderDataSourceControl::FocusChanged(QWidget*, QWidget* ANew) {
    if (IsDestroying())
        return;
    if (ANew && (ANew == this || isAncestorOf(ANew)))
        ShowLinkedObjectsToolbar();
    else if (!ANew || !(fLinkedObjectsToolbar && fLinkedObjectsToolbar->isAncestorOf(ANew)))
        HideLinkedObjectsToolbar();
}

void TqvQueryBuilderDataSourceControl::ShowLinkedObjectsToolbar() {
    if (IsDestroying() || !fLinkedObjectsToolbar)
        return;
    // Hiding the toolbars of the other boxes first leaves at most one showing on the pane.
    if (TqvQueryBuilderWorkArea* pane = Pane())
        for (TqvQueryBuilderDataSourceControl* box : pane->Boxes())
            if (box != this)
                box->HideLinkedObjectsToolbar();
    const int side = fLinkedObjectsButton->sizeHint().height();
    fLinkedObjectsButton->setGeometry(kLinkButtonLeft, kLinkButtonTop, side, side);
    // With a button side of 20 the toolbar becomes 28 by 25: 5 free on the left and 3 on the
    // right, 2 above and 3 below.
    fLinkedObjectsToolbar->resize(side + kToolbarExtraWidth, side + kToolbarExtraHeight);
    const bool visible = isVisible() && fSite->DatasourceOptions()->ShowLinkedObjectsButton() &&
                         fDataSource->MetadataObject() != nullptr;
    // Visibility has to be set before placing, because PlaceLinkedObjectsToolbar skips a hidden
    // toolbar.
    fLinkedObjectsToolbar->setVisible(visible);
    PlaceLinkedObjectsToolbar();
    if (visible) {
        fLinkedObjectsToolbar->raise();
        raise();
    }
}

void TqvQueryBuilderDataSourceControl::HideLinkedObjectsToolbar() {
    if (fLinkedObjectsToolbar)
        fLinkedObjectsToolbar->hide();
}

void TqvQueryBuilderDataSourceControl::ShowLinkedObjectsMenu() {
    if (IsDestroying())
        return;
    // The site's popup menu is shared, so it is emptied before being filled. Validation comes
    // after filling and before the menu is fetched, so it sees the new items and what it leaves is
    // what opens.
    fSite->ClearPopupMenu();
    fDataSource->FillLinkedObjectsPopupMenu(nullptr);
    fSite->DoValidatePopupMenu(fDataSource, fLinkedObjectsButton);
    if (auto* menu = qobject_cast<QMenu*>(fSite->PopupMenu()))
        menu->popup(fLinkedObjectsToolbar->mapToGlobal(
            QPoint(fLinkedObjectsButton->x() - kLinkMenuOffset,
                   fLinkedObjectsButton->y() + fLinkedObjectsButton->height())));
}
