// The select-list grid and its user: row selection, check boxes, the Alt row commands,
// typed characters and rows moved by their indicator.

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/ast_messages.h"
#include "model/datasource.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "platform/runtime/exceptions.h"
#include "widgets/base/check_box_glyph.h"
#include "widgets/builder/control_state.h"
#include "widgets/design/fields_list.h"
#include "widgets/dialogs/dialog_service.h"
#include "widgets/grid/select_list_grid.h"
#include "widgets/grid/select_list_inplace_edit.h"
#include "widgets/grid/select_list_toolbar.h"
#include "widgets/options/select_list_options.h"
#include "widgets/query_builder_site.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Turns mouse, keyboard and drag input into a row selection and into changes of the select list.
// The selection is a list of item pointers plus an anchor row for Shift ranges, so it stays with
// its items when they change place. Row commands read it through SelectedDataItems, which restores
// list order and leaves out the trailing empty item. Changes that touch several items run inside
// one TqvModelUpdateScope, and code that needs the resulting rows waits until that scope has
// closed.
inline constexpr TqvAstMessage kqvQBDeleteSelectedItems{"qvQBDeleteSelectedItems",
                                                        "Delete selected items?"};

} // namespace

// ---- selection ----

void TqvQueryBuilderSelectListControl::SelectOnly(TqvSelectItem* AItem) {
    if (fSelectedItems.size() == 1 && fSelectedItems.first() == AItem)
        return;
    fSelectedItems = {AItem};
    // An item outside the list gives an anchor of -1, which fails the test for a Shift range until
    // another row is selected alone.
    fSelectionBase = RowOfItem(AItem);
    viewport()->update();
}

void TqvQueryBuilderSelectListControl::SetSelection(const QList<TqvSelectItem*>& AItems) {
    // The anchor is left as it is, so successive Shift moves grow or shrink the range from the
    // same row.
    fSelectedItems = AItems;
    viewport()->update();
}

void TqvQueryBuilderSelectListControl::UpdateSelectionForMove(int ARow) {
    TqvSelectItem* item = ItemOfRow(ARow);
    // With one fixed row and four items, the trailing item is in row 4, as 4 - 1 equals 4 - 1, and
    // the move leaves the selection unchanged.
    if (item == nullptr || ARow - FixedRows() == fSelectList->Count() - 1)
        return; // the trailing empty row never joins the selection by a cell move
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    if (modifiers.testFlag(Qt::ShiftModifier) && fSelectionBase >= FixedRows()) {
        QList<TqvSelectItem*> range;
        // The range runs either way from the anchor: anchor 5 and target 2 select rows 2 to 5. It
        // replaces the former selection instead of adding to it.
        const int first = std::min(fSelectionBase, ARow);
        const int last = std::max(fSelectionBase, ARow);
        for (int row = first; row <= last; ++row)
            if (TqvSelectItem* rowItem = ItemOfRow(row))
                range.append(rowItem);
        SetSelection(range);
    } else if (modifiers.testFlag(Qt::ControlModifier)) {
        // Ctrl flips this one row and keeps the others, without moving the anchor.
        if (IsSelected(item))
            fSelectedItems.removeOne(item);
        else
            fSelectedItems.append(item);
        viewport()->update();
    } else if (!IsSelected(item)) {
        // A plain move onto a row that is already selected does not get here, so a multiple
        // selection survives the press that begins a drag in RowMoved.
        SelectOnly(item);
    }
}

// Accepts each move and ignores the column; its work is to let the row selection follow the
// current cell.
bool TqvQueryBuilderSelectListControl::SelectCell(int, int ARow) {
    UpdateSelectionForMove(ARow);
    return true;
}

QList<TqvSelectItem*> TqvQueryBuilderSelectListControl::SelectedDataItems() const {
    QList<TqvSelectItem*> items;
    // Walking the list rather than fSelectedItems gives list order whatever the order of clicks,
    // and skips selected pointers that are no longer in the list. The bound leaves out the
    // trailing empty item and yields nothing for an empty list.
    for (int i = 0; i < fSelectList->Count() - 1; ++i)
        if (IsSelected(fSelectList->GetItems(i)))
            items.append(fSelectList->GetItems(i));
    return items;
}

// ---- check boxes ----

QRect TqvQueryBuilderSelectListControl::HeaderBoxRect(const QRect& ACell) const {
    const int width = CheckBoxGlyphSize().width() + kHeaderBoxExtra;
    // QRect::right() is the last pixel inside, hence the + 1. Right to left, a cell over pixels
    // 100 to 179 with a 13-pixel glyph gets a box of width 17 starting at 163 and ending at 179.
    const int left = isRightToLeft() ? ACell.right() + 1 - width : ACell.left();
    return QRect(left, ACell.top(), width, ACell.height());
}

QRect TqvQueryBuilderSelectListControl::CheckBoxRect(const QRect& ACell) const {
    const QSize glyph = CheckBoxGlyphSize();
    // Centres the glyph: a 60-pixel cell and a 13-pixel glyph leave 23 pixels on the left. The
    // rectangle is one pixel larger than the glyph in both directions.
    return QRect(ACell.left() + (ACell.width() - glyph.width()) / 2,
                 ACell.top() + (ACell.height() - glyph.height()) / 2, glyph.width() + 1,
                 glyph.height() + 1);
}

void TqvQueryBuilderSelectListControl::ToggleCheckBox(TqvQueryBuilderSelectListControlColumn AKind,
                                                      TqvSelectItem* AItem) {
    const bool output = AKind == slcSelect;
    if (output ? !AItem->IsCanSelect() : !AItem->IsCanGrouping())
        return;
    const bool checked = output ? AItem->Select() : AItem->Grouping();
    const QString oldText = checked ? QStringLiteral("1") : QStringLiteral("0");
    QString newText = checked ? QStringLiteral("0") : QStringLiteral("1");
    if (!fSite.DoGridCellChanging(AItem, this, Col(), Row(), oldText, newText))
        return;
    // The value is taken from newText after the host has been asked, not from the old state; a
    // text other than "1" clears the flag.
    const bool value = newText == QStringLiteral("1");
    if (output)
        AItem->SetSelectUI(value);
    else
        AItem->SetGroupingUI(value);
    fSite.DoGridCellChanged(AItem, this, Col(), Row(), oldText, newText);
}

void TqvQueryBuilderSelectListControl::ToggleHeaderGrouping() {
    TqvModelUpdateScope update(fSelectList, QStringLiteral("ToggleHeaderGrouping"));
    // Turning grouping off resets aggregates and criteria types too, since without groups neither
    // an aggregate nor a filter on groups should remain.
    if (fSelectList->IsQueryWithGrouping()) {
        for (int i = 0; i < fSelectList->Count(); ++i) {
            TqvSelectItem* item = fSelectList->GetItems(i);
            item->SetGrouping(false);
            item->SetAggregateString(QString());
            item->SetConditionsType(ctWhere);
        }
        return;
    }
    // The first pass groups just the columns that are output or sorted. Aggregated expressions are
    // left out in both passes, because SQL computes them per group and they cannot be grouping
    // keys.
    for (int i = 0; i < fSelectList->Count(); ++i) {
        TqvSelectItem* item = fSelectList->GetItems(i);
        if (item->IsCanGrouping() && (item->Select() || item->SortType() != stNone) &&
            !item->IsAggregatedExpression())
            item->SetGroupingUI(true);
    }
    // The second pass is a fallback. If A is output and B only carries a criterion, A alone is
    // grouped; if neither is output or sorted, both are tried.
    if (fSelectList->IsQueryWithGrouping())
        return;
    for (int i = 0; i < fSelectList->Count(); ++i) {
        TqvSelectItem* item = fSelectList->GetItems(i);
        if (item->IsCanGrouping() && !item->IsAggregatedExpression())
            item->SetGroupingUI(true);
    }
}

// ---- row commands ----

void TqvQueryBuilderSelectListControl::MoveSelectedItems(bool AUp) {
    QList<TqvSelectItem*> moved = SelectedDataItems();
    if (moved.isEmpty())
        return;
    // The item nearest the target must go first. Moving B and C down in A B C D, C then B gives A
    // D B C; B then C would swap them twice and end where it began.
    if (!AUp)
        std::reverse(moved.begin(), moved.end());
    // The leading item decides for the block: when it cannot move, nothing does, so the rows
    // behind it are not pushed past it.
    const bool canMove =
        AUp ? moved.first()->CanAcceptMoveUpEvent() : moved.first()->CanAcceptMoveDownEvent();
    if (!canMove)
        return;
    {
        // The inner block closes the update before the focus is set, so the cell is focused in the
        // rebuilt grid.
        TqvModelUpdateScope update(fSelectList, QStringLiteral("MoveSelectedItems"));
        for (TqvSelectItem* item : moved) {
            if (AUp && item->CanAcceptMoveUpEvent())
                item->MoveUpHandler(nullptr);
            else if (!AUp && item->CanAcceptMoveDownEvent())
                item->MoveDownHandler(nullptr);
        }
    }
    FocusCell(Col(), RowOfItem(moved.first()));
    // The selection is set after the focus move, which can itself change the selection through
    // SelectCell. For a move down the list is turned back into list order.
    SetSelection(AUp ? moved : QList<TqvSelectItem*>(moved.rbegin(), moved.rend()));
}

void TqvQueryBuilderSelectListControl::DeleteSelectedItems() {
    const QList<TqvSelectItem*> victims = SelectedDataItems();
    if (victims.isEmpty())
        return;
    // One row is deleted without a question; only two or more ask for confirmation.
    if (victims.size() > 1 && !qvDialogService().Confirm(this, QApplication::applicationName(),
                                                         qvAstMessage(kqvQBDeleteSelectedItems)))
        return;
    // The selection is emptied before the removals, so it cannot hold pointers to items that are
    // gone.
    fSelectedItems.clear();
    TqvModelUpdateScope update(fSelectList, QStringLiteral("DeleteSelectedItems"));
    for (TqvSelectItem* item : victims)
        if (item->CanAcceptRemoveEvent())
            item->RemoveHandler(nullptr);
}

bool TqvQueryBuilderSelectListControl::HandleRowCommand(QKeyEvent* AEvent) {
    TqvSelectItem* item = ItemOfRow(Row());
    if (item == nullptr)
        return false;
    // Qt can set the keypad flag on arrow keys, on macOS for one, and the exact comparison with
    // Alt below would then fail.
    const Qt::KeyboardModifiers modifiers = AEvent->modifiers() & ~Qt::KeypadModifier;
    TqvQueryBuilderSelectListControlColumn kind;
    if (AEvent->key() == Qt::Key_Space && ColumnKind(Col(), kind) &&
        (kind == slcSelect || kind == slcGrouping)) {
        // A refused toggle still takes the key.
        ToggleCheckBox(kind, item);
        return true;
    }
    // The commands need Alt alone; Ctrl+Alt or Shift+Alt leaves the key to the caller.
    if (modifiers != Qt::AltModifier)
        return false;
    switch (AEvent->key()) {
    case Qt::Key_Up:
        MoveSelectedItems(true);
        return true;
    case Qt::Key_Down:
        MoveSelectedItems(false);
        return true;
    case Qt::Key_Insert:
        // Insertion may be refused by the item, yet the key counts as handled and goes no further.
        if (item->CanAcceptInsertEvent())
            item->InsertEmptyItemHandler(nullptr);
        return true;
    case Qt::Key_Delete:
        DeleteSelectedItems();
        return true;
    default:
        return false;
    }
}

// ---- keys and the mouse ----

void TqvQueryBuilderSelectListControl::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Tab || AEvent->key() == Qt::Key_Backtab) {
        // Tab commits the editor and, when the options accept tabs, moves between cells.
        HideEditor();
        // When tabs are not accepted, the key passes on through the tests below to the base class,
        // with the editor already hidden.
        if (Options().AcceptTabs()) {
            FocusCell(Col() + (AEvent->key() == Qt::Key_Tab ? 1 : -1), Row());
            return;
        }
    }
    // Row commands come before typed characters; otherwise Space on a check box column would count
    // as a printable character.
    if (HandleRowCommand(AEvent))
        return;
    const QString text = AEvent->text();
    // Shift and the keypad flag still allow typing; with Ctrl, Alt or Meta the key goes to the
    // base class as a possible shortcut.
    const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                           (AEvent->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    if (!printable) {
        TqvDrawGridBase::keyPressEvent(AEvent);
        return;
    }
    // A character opens the editor of an editable cell and goes on to it, where it may
    // complete from the pick list; on any other cell it is dropped.
    if (!IsCellEditable(Col(), Row()))
        return;
    ShowEditor();
    if (auto* editor = qobject_cast<TqvQueryBuilderSelectListInplaceEdit*>(InplaceEditor())) {
        // Selecting the whole text makes the typed character replace it. The key was delivered to
        // the grid, so a copy is sent on to the line edit.
        editor->LineEdit()->selectAll();
        QKeyEvent copy(AEvent->type(), AEvent->key(), AEvent->modifiers(), text);
        QApplication::sendEvent(editor->LineEdit(), &copy);
    }
}

void TqvQueryBuilderSelectListControl::mousePressEvent(QMouseEvent* AEvent) {
    const QPoint point = AEvent->position().toPoint();
    // The cell is determined before the base class handles the press, so it is the one that was
    // under the pointer even if the press scrolls the grid.
    const QPoint cell = MouseCoord(point);
    TqvDrawGridBase::mousePressEvent(AEvent);
    if (RowCount() > 1)
        fSite.UpdateStructureTreePosition(ItemOfRow(Row()));
    // Clicks with Shift or Ctrl only change the selection and never toggle a box.
    if (AEvent->button() != Qt::LeftButton || AEvent->modifiers() != Qt::NoModifier || cell.x() < 0)
        return;
    TqvQueryBuilderSelectListControlColumn kind;
    if (!ColumnKind(cell.x(), kind))
        return;
    const QRect rect = CellRect(cell.x(), cell.y());
    if (cell.y() == 0) {
        const QRect box = HeaderBoxRect(rect).adjusted(kHeaderBoxMargin, 0, 0, 0);
        // A list with just the trailing empty item has nothing to group. With the cell at 100 and
        // a 13-pixel glyph, left to right, points from 102 to 117 count as hits.
        if (kind == slcGrouping && fSelectList->Count() > 1 && point.x() >= box.left() &&
            point.x() <= box.right() + 1)
            ToggleHeaderGrouping();
        return;
    }
    TqvSelectItem* item = ItemOfRow(cell.y());
    if (item != nullptr && (kind == slcSelect || kind == slcGrouping) &&
        CheckBoxRect(rect).contains(point))
        ToggleCheckBox(kind, item);
}

bool TqvQueryBuilderSelectListControl::focusNextPrevChild(bool ANext) {
    // Returning false keeps Qt from moving the focus, and the Tab key then reaches keyPressEvent.
    return !Options().AcceptTabs() && TqvDrawGridBase::focusNextPrevChild(ANext);
}

// The row's menu over the indicator and toolbar columns of a data row; none elsewhere.
void TqvQueryBuilderSelectListControl::mouseReleaseEvent(QMouseEvent* AEvent) {
    TqvDrawGridBase::mouseReleaseEvent(AEvent);
    if (AEvent->button() != Qt::RightButton)
        return;
    const QPoint point = AEvent->position().toPoint();
    const QPoint cell = MouseCoord(point);
    TqvSelectItem* item = ItemOfRow(cell.y());
    // The item is asked for its menu only after the position has passed, and the menu opens only
    // if it agrees.
    if (item != nullptr && cell.x() >= 0 && cell.x() < FixedCols() && item->GetPopupMenu(this))
        fSite.PopupMenuAt(viewport()->mapToGlobal(point));
}

bool TqvQueryBuilderSelectListControl::AcceptsTextDrop(const QDropEvent* AEvent) const {
    return Options().OLEDragAndDrop() && AEvent->mimeData() != nullptr &&
           AEvent->mimeData()->hasText();
}

TqvQueryBuilderDatasourceFieldsList*
TqvQueryBuilderSelectListControl::DraggedFieldsList(const QDropEvent* AEvent) const {
    // A drag from another program never carries this class, so the cast tells the application's
    // own field drags from plain text.
    auto* data = qobject_cast<const TqvFieldDragData*>(AEvent->mimeData());
    TqvQueryBuilderDatasourceFieldsList* list = data != nullptr ? data->Source() : nullptr;
    TqvDatasource* datasource = list != nullptr ? list->Datasource() : nullptr;
    // A field of another union part's box has no place in this part's select list.
    if (datasource == nullptr || datasource->ParentUnionSubQuery() != fSelectList->UnionSubQuery())
        return nullptr;
    return list;
}

bool TqvQueryBuilderSelectListControl::AcceptsDrop(const QDropEvent* AEvent) const {
    // A field drag is judged as a field alone: one from another union part is refused and does not
    // fall back to its text.
    if (qobject_cast<const TqvFieldDragData*>(AEvent->mimeData()) != nullptr)
        return DraggedFieldsList(AEvent) != nullptr;
    return AcceptsTextDrop(AEvent);
}

void TqvQueryBuilderSelectListControl::dragEnterEvent(QDragEnterEvent* AEvent) {
    if (AcceptsDrop(AEvent))
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TqvQueryBuilderSelectListControl::dragMoveEvent(QDragMoveEvent* AEvent) {
    if (AcceptsDrop(AEvent))
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TqvQueryBuilderSelectListControl::DragFromEditor(QDropEvent* AEvent) {
    switch (AEvent->type()) {
    case QEvent::DragEnter:
        // The event type settles the class in Qt, which is what makes these downcasts valid.
        dragEnterEvent(static_cast<QDragEnterEvent*>(AEvent));
        break;
    case QEvent::DragMove:
        dragMoveEvent(static_cast<QDragMoveEvent*>(AEvent));
        break;
    case QEvent::Drop:
        dropEvent(AEvent);
        break;
    default:
        break;
    }
}

void TqvQueryBuilderSelectListControl::dropEvent(QDropEvent* AEvent) {
    if (!AcceptsDrop(AEvent)) {
        AEvent->ignore();
        return;
    }
    AEvent->acceptProposedAction();
    // AcceptsDrop has already passed, so a missing field list here means a text drop.
    if (TqvQueryBuilderDatasourceFieldsList* list = DraggedFieldsList(AEvent))
        DropField(list, AEvent->position().toPoint());
    else
        fSelectList->AddExpression(AEvent->mimeData()->text());
}

// The list's current field goes before the row under the pointer, or before the trailing
// empty row when the pointer is on the header or below the rows.
void TqvQueryBuilderSelectListControl::DropField(TqvQueryBuilderDatasourceFieldsList* AList,
                                                 const QPoint& APoint) {
    TqvDatasource* datasource = AList->Datasource();
    // With no current row the field stays null, and the host handlers and InsertField receive that
    // null.
    TqvMetadataField* field =
        AList->currentRow() >= 0 ? AList->FieldAt(AList->currentRow()) : nullptr;
    const int row = MouseCoord(APoint).y();
    const int count = fSelectList->Count();
    // With one fixed row and four items, a drop on row 3 gives index 2, while the header or the
    // space below gives 3, the place of the trailing item.
    int index = count - 1;
    if (count == 0 || row == FixedRows())
        index = 0;
    else if (row > FixedRows() && row - FixedRows() < count)
        index = row - FixedRows();
    // The host is asked before anything is inserted, so a refusal leaves the select list
    // unchanged.
    if (!fSite.DoDatasourceFieldAdding(datasource, field))
        return;
    TqvSelectItem* item =
        fSelectList->InsertField(std::max(index, 0), datasource, field ? field->Name() : nullptr);
    item->SetSelectUI(true);
    fSite.DoDatasourceFieldAdded(datasource, field, item);
}

void TqvQueryBuilderSelectListControl::ColWidthsChanged() {
    fSite.DoSelectListColumnWidthsChanged(this);
}

int TqvQueryBuilderSelectListControl::AutoFitWidth(int ACol) {
    TqvQueryBuilderSelectListControlColumn kind;
    if (!ColumnKind(ACol, kind))
        return 0;
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    // Row 0 is included, so the header caption counts as one of the texts.
    for (int row = 0; row < RowCount(); ++row)
        width = std::max(width, metrics.horizontalAdvance(GetCellText(ACol, row)));
    if (width <= 0)
        return 0;
    const int letter = metrics.horizontalAdvance(QLatin1Char('w'));
    // One letter of padding is always added. With a widest text of 80 and a letter of 9, a plain
    // column gets 89, Grouping with a 13-pixel glyph 102, and Expression 107.
    width += letter;
    if (kind == slcGrouping)
        width += CheckBoxGlyphSize().width();
    else if (kind == slcExpression || kind == slcAggregate || kind == slcSortType ||
             kind == slcConditions)
        width += 2 * letter; // room for the editor's buttons
    return width;
}

void TqvQueryBuilderSelectListControl::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    const int col = SizingColumnAt(AEvent->position().toPoint());
    if (col < 0)
        return;
    // The user asked for the new width as much as by dragging the border.
    if (const int width = AutoFitWidth(col); width > 0 && width != ColWidths(col)) {
        SetColWidths(col, width);
        // Setting a width from code is not reported, so the host is told explicitly.
        ColWidthsChanged();
    }
}

void TqvQueryBuilderSelectListControl::resizeEvent(QResizeEvent* AEvent) {
    TqvDrawGridBase::resizeEvent(AEvent);
    // The toolbar is laid out after the base class has taken the new size.
    fToolbar->Layout();
}

void TqvQueryBuilderSelectListControl::changeEvent(QEvent* AEvent) {
    TqvDrawGridBase::changeEvent(AEvent);
    // A grid waiting for its deferred destruction has no select list left to show.
    if (AEvent->type() == QEvent::LayoutDirectionChange && !qvIsControlDestroying(this))
        RebuildColumns();
}

void TqvQueryBuilderSelectListControl::TopLeftChanged() {
    // Scrolling shifts the visible rows, and the row buttons have to follow them.
    fToolbar->Layout();
}

// A dragged row takes the whole selection along as one block, in list order.
void TqvQueryBuilderSelectListControl::RowMoved(int AFrom, int ATo) {
    TqvSelectItem* dragged = ItemOfRow(AFrom);
    if (dragged == nullptr || ATo - FixedRows() >= fSelectList->Count())
        return;
    // Dragging an unselected row drops the old selection, so the block is then that row alone.
    if (!IsSelected(dragged))
        SelectOnly(dragged);
    const int target = ATo - FixedRows();
    QList<TqvSelectItem*> before;
    QList<TqvSelectItem*> block;
    QList<TqvSelectItem*> after;
    // Dragging down, the target row's own item must end above the block, hence the + 1. In A B C
    // D, A dragged from row 1 to row 3 gives split 3 and B C A D; D dragged from row 4 to row 2
    // gives split 1 and A D B C.
    const int split = ATo < AFrom ? target : target + 1;
    for (int i = 0; i < fSelectList->Count(); ++i) {
        TqvSelectItem* item = fSelectList->GetItems(i);
        if (IsSelected(item))
            block.append(item);
        else
            (i < split ? before : after).append(item);
    }
    const QList<TqvSelectItem*> order = before + block + after;
    QV_ASSERT(order.size() == fSelectList->Count());
    {
        TqvModelUpdateScope update(fSelectList, QStringLiteral("RowMoved"));
        // Positions below i are already final, so each item is found at i or later and its move
        // disturbs none of them. The index is looked up anew because earlier moves shift the
        // remaining items.
        for (int i = 0; i < order.size(); ++i)
            fSelectList->Move(fSelectList->IndexOf(order[i]), i);
    }
    fToolbar->Layout();
}
