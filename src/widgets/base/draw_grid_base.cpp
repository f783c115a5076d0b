/*
 * Draws and edits a grid whose leading fixed columns and rows stay in place while the others
 * scroll by whole cells. The scroll bars hold the scroll position, counted in columns and rows.
 * Positions are worked out from left to right and mirrored for right-to-left layouts by ViewX and
 * GridPoint. Changes of counts or sizes end in UpdateScrollBars, which also places the editor
 * again and repaints. At most one editor is open, over the current cell; closing it writes changed
 * text to the cell that fCol and fRow name at that moment.
 */
#include "widgets/base/draw_grid_base.h"

#include "widgets/base/scroll_bar_style.h"
#include "widgets/base/standard_colors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cstdlib>

namespace {

// The line to the right of and below each cell. It counts in the positions of the cells that
// follow but is not part of a cell's own rectangle.
constexpr int kGridLineWidth = 1;
constexpr int kInitialColWidth = 64;
constexpr int kInitialRowHeight = 24;
constexpr int kInitialCount = 5;
// How far from a column border a press in the header still grabs it.
constexpr int kSizingReach = 2;

// Position of index AIndex of a fixed part followed by a scrolled part starting at
// AFirstScrolled, or -1 when the index is scrolled out of view.
int Offset(const QList<int>& ASizes, int AFixed, int AFirstScrolled, int AIndex) {
    if (AIndex >= AFixed && AIndex < AFirstScrolled)
        return -1;
    // Sizes of 64 with one fixed index and AFirstScrolled 2 put index 3 at 130: indexes 0 and 2
    // count 65 each, and index 1 is scrolled away.
    int offset = 0;
    for (int i = 0; i < AIndex; ++i)
        if (i < AFixed || i >= AFirstScrolled)
            offset += ASizes[i] + kGridLineWidth;
    return offset;
}

// The index at position APos, or -1.
int IndexAt(const QList<int>& ASizes, int AFixed, int AFirstScrolled, int APos) {
    int offset = 0;
    for (int i = 0; i < ASizes.size(); ++i) {
        if (i >= AFixed && i < AFirstScrolled)
            continue;
        // The grid line belongs to the cell before it, so there are no gaps between indexes: with
        // a size of 64, positions 0 to 64 give index 0 and 65 gives the next one.
        const int end = offset + ASizes[i] + kGridLineWidth;
        if (APos >= offset && APos < end)
            return i;
        offset = end;
    }
    return -1;
}

// The indexes shown along one axis with their positions: the fixed ones, then the
// scrolled ones from AFirstScrolled on, up to the end of ARoom.
QList<QPair<int, int>> VisibleIndexes(const QList<int>& ASizes, int AFixed, int AFirstScrolled,
                                      int ARoom) {
    QList<QPair<int, int>> result;
    int offset = 0;
    // The last index may be only partly in view: sizes of 64 in a room of 100 give positions 0 and
    // 65, and the walk stops at 130.
    for (int i = 0; i < ASizes.size() && offset < ARoom; ++i) {
        if (i >= AFixed && i < AFirstScrolled)
            continue;
        result.append({i, offset});
        offset += ASizes[i] + kGridLineWidth;
    }
    return result;
}

} // namespace

TqvDrawGridBase::TqvDrawGridBase(QWidget* AParent)
    : QAbstractScrollArea(AParent)
    , fColWidths(kInitialCount, kInitialColWidth)
    , fRowHeights(kInitialCount, kInitialRowHeight)
    , fDefaultColWidth(kInitialColWidth)
    , fDefaultRowHeight(kInitialRowHeight) {
    setFocusPolicy(Qt::StrongFocus);
    qvUseScrollBarStyle(this);
    // One step is one whole column or row, as the bars do not count pixels.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    UpdateScrollBars();
}

TqvDrawGridBase::~TqvDrawGridBase() = default;

void TqvDrawGridBase::SetColCount(int AValue) {
    // Closes the editor while its cell still exists, because closing may write the text back.
    HideEditor();
    fColWidths.resize(std::max(AValue, 0), fDefaultColWidth);
    // The lower bound is capped at the last column so that std::clamp gets its bounds in order.
    // Five columns with one fixed allow 1 to 4; two columns, both fixed, allow just 1.
    fCol = std::clamp(fCol, std::min(fFixedCols, ColCount() - 1), std::max(ColCount() - 1, 0));
    UpdateScrollBars();
}

void TqvDrawGridBase::SetRowCount(int AValue) {
    HideEditor();
    fRowHeights.resize(std::max(AValue, 0), fDefaultRowHeight);
    fRow = std::clamp(fRow, std::min(fFixedRows, RowCount() - 1), std::max(RowCount() - 1, 0));
    UpdateScrollBars();
}

void TqvDrawGridBase::SetFixedCols(int AValue) {
    fFixedCols = std::clamp(AValue, 0, ColCount());
    fCol = std::max(fCol, fFixedCols);
    UpdateScrollBars();
}

void TqvDrawGridBase::SetFixedRows(int AValue) {
    fFixedRows = std::clamp(AValue, 0, RowCount());
    fRow = std::max(fRow, fFixedRows);
    UpdateScrollBars();
}

void TqvDrawGridBase::SetDefaultColWidth(int AValue) {
    fDefaultColWidth = AValue;
    // Replaces widths set one by one as well; columns added later start with this width too.
    std::fill(fColWidths.begin(), fColWidths.end(), AValue);
    UpdateScrollBars();
}

void TqvDrawGridBase::SetDefaultRowHeight(int AValue) {
    fDefaultRowHeight = AValue;
    std::fill(fRowHeights.begin(), fRowHeights.end(), AValue);
    UpdateScrollBars();
}

void TqvDrawGridBase::SetColWidths(int ACol, int AValue) {
    if (ACol < 0 || ACol >= ColCount())
        return;
    // A column drag can ask for a negative width, which ends up as 0 here.
    fColWidths[ACol] = std::max(AValue, 0);
    UpdateScrollBars();
}

void TqvDrawGridBase::SetRowHeights(int ARow, int AValue) {
    if (ARow < 0 || ARow >= RowCount())
        return;
    fRowHeights[ARow] = std::max(AValue, 0);
    UpdateScrollBars();
}

int TqvDrawGridBase::LeftCol() const {
    // The bar value is the number of scrolled columns hidden on the leading side: with one fixed
    // column and a value of 3, column 4 comes right after the fixed one.
    return fFixedCols + horizontalScrollBar()->value();
}

int TqvDrawGridBase::TopRow() const {
    return fFixedRows + verticalScrollBar()->value();
}

void TqvDrawGridBase::SetLeftCol(int AValue) {
    // The bar clamps the value, so a column beyond its range scrolls only as far as the range
    // allows; ScrollIntoView depends on this to notice the end.
    horizontalScrollBar()->setValue(AValue - fFixedCols);
}

void TqvDrawGridBase::SetTopRow(int AValue) {
    verticalScrollBar()->setValue(AValue - fFixedRows);
}

int TqvDrawGridBase::FixedWidth() const {
    int width = 0;
    for (int i = 0; i < fFixedCols; ++i)
        width += fColWidths[i] + kGridLineWidth;
    return width;
}

int TqvDrawGridBase::FixedHeight() const {
    int height = 0;
    for (int i = 0; i < fFixedRows; ++i)
        height += fRowHeights[i] + kGridLineWidth;
    return height;
}

int TqvDrawGridBase::LastScrollStart(const QList<int>& ASizes, int AFixed, int ARoom) {
    // Walks back from the end while the lines still fit. Ten rows of 24 with one fixed and a room
    // of 100 take 25 each, so four fit and the result is 6.
    int start = int(ASizes.size());
    int used = 0;
    while (start > AFixed && used + ASizes[start - 1] + kGridLineWidth <= ARoom) {
        --start;
        used += ASizes[start] + kGridLineWidth;
    }
    // When not even the last line fits, the result is still that line, so that it can be scrolled
    // to.
    return std::min(start, std::max(int(ASizes.size()) - 1, AFixed));
}

void TqvDrawGridBase::UpdateScrollBars() {
    const QSize view = viewport()->size();
    const int lastLeft = LastScrollStart(fColWidths, fFixedCols, view.width() - FixedWidth());
    const int lastTop = LastScrollStart(fRowHeights, fFixedRows, view.height() - FixedHeight());
    horizontalScrollBar()->setRange(0, std::max(0, lastLeft - fFixedCols));
    // The page step is the number of lines on the last page, at least 1; keyPressEvent uses the
    // vertical one for Page Up and Page Down.
    horizontalScrollBar()->setPageStep(std::max(1, ColCount() - lastLeft));
    verticalScrollBar()->setRange(0, std::max(0, lastTop - fFixedRows));
    verticalScrollBar()->setPageStep(std::max(1, RowCount() - lastTop));
    // Needed even when no bar value changes, since new sizes can move the current cell without any
    // scrolling.
    PlaceEditor();
    viewport()->update();
}

QRect TqvDrawGridBase::CellRect(int ACol, int ARow) const {
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount())
        return QRect();
    const int x = Offset(fColWidths, fFixedCols, LeftCol(), ACol);
    const int y = Offset(fRowHeights, fFixedRows, TopRow(), ARow);
    // A cell wholly out of view gets an empty rectangle, while one cut by the edge keeps its full
    // size. PlaceEditor and ScrollIntoView tell the two apart this way.
    if (x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height())
        return QRect();
    return QRect(ViewX(x, fColWidths[ACol]), y, fColWidths[ACol], fRowHeights[ARow]);
}

int TqvDrawGridBase::ViewX(int AX, int AWidth) const {
    // In a right-to-left view 300 wide, a cell at 65 that is 64 wide starts at 171 and covers 171
    // to 234.
    return isRightToLeft() ? viewport()->width() - AX - AWidth : AX;
}

QPoint TqvDrawGridBase::GridPoint(const QPoint& APoint) const {
    // The reverse of ViewX for a single pixel, hence the extra 1: in a view 300 wide, 234 maps
    // back to 65.
    return isRightToLeft() ? QPoint(viewport()->width() - 1 - APoint.x(), APoint.y()) : APoint;
}

QPoint TqvDrawGridBase::MouseCoord(const QPoint& AViewPoint) const {
    const QPoint point = GridPoint(AViewPoint);
    const int col = IndexAt(fColWidths, fFixedCols, LeftCol(), point.x());
    const int row = IndexAt(fRowHeights, fFixedRows, TopRow(), point.y());
    // A miss on one axis makes both coordinates -1, so callers need to check only one of them.
    if (col < 0 || row < 0)
        return QPoint(-1, -1);
    return QPoint(col, row);
}

void TqvDrawGridBase::FocusCell(int ACol, int ARow) {
    if (ACol < fFixedCols || ACol >= ColCount() || ARow < fFixedRows || ARow >= RowCount())
        return;
    if (ACol == fCol && ARow == fRow)
        return;
    // The descendant can refuse here, before anything has changed.
    if (!SelectCell(ACol, ARow))
        return;
    // Must come before fCol and fRow change, or the edited text would be written to the new cell.
    HideEditor();
    fCol = ACol;
    fRow = ARow;
    ScrollIntoView(ACol, ARow);
    viewport()->update();
}

void TqvDrawGridBase::ScrollIntoView(int ACol, int ARow) {
    if (ACol < LeftCol())
        SetLeftCol(ACol);
    // Scrolls one column at a time until the cell's right edge is in view. At the end of the bar's
    // range LeftCol stops changing, and the break keeps the loop from running forever.
    while (ACol > LeftCol() && CellRect(ACol, ARow).right() >= viewport()->width()) {
        const int left = LeftCol();
        SetLeftCol(left + 1);
        if (LeftCol() == left)
            break;
    }
    if (ARow < TopRow())
        SetTopRow(ARow);
    while (ARow > TopRow() && CellRect(ACol, ARow).bottom() >= viewport()->height()) {
        const int top = TopRow();
        SetTopRow(top + 1);
        if (TopRow() == top)
            break;
    }
    // A cell wholly out of view has an empty rectangle whose right() and bottom() are -1, so the
    // loops above pass it by. It becomes the first scrolled cell, as far as the bars allow.
    if (CellRect(ACol, ARow).isEmpty()) {
        SetLeftCol(ACol);
        SetTopRow(ARow);
    }
}

void TqvDrawGridBase::MoveRow(int AFrom, int ATo) {
    if (AFrom < fFixedRows || ATo < fFixedRows || AFrom >= RowCount() || ATo >= RowCount() ||
        AFrom == ATo)
        return;
    // Closed first so that the text still goes to the row's old index, before RowMoved lets the
    // descendant reorder its data. fRow is not changed here: the current cell keeps its place and
    // does not follow the moved row.
    HideEditor();
    fRowHeights.move(AFrom, ATo);
    RowMoved(AFrom, ATo);
    UpdateScrollBars();
}

QString TqvDrawGridBase::GetCellText(int, int) {
    return QString();
}

void TqvDrawGridBase::SetCellText(int, int, const QString&) {}

void TqvDrawGridBase::GetPickList(int, int, QStringList& AItems) {
    AItems.clear();
}

void TqvDrawGridBase::DrawCell(QPainter&, int, int, const QRect&, TqvGridDrawState) {}

bool TqvDrawGridBase::SelectCell(int, int) {
    return true;
}

bool TqvDrawGridBase::CanEditShow() {
    // ShowEditor checks fEditingAllowed itself too, so an override can forbid editing of a cell
    // but not allow it in a grid that has it turned off.
    return fEditingAllowed;
}

TqvEditStyle TqvDrawGridBase::GetEditStyle(int, int) {
    return esSimple;
}

void TqvDrawGridBase::EditButtonClick() {}

TqvGridInplaceEditor* TqvDrawGridBase::CreateEditor(TqvEditStyle AStyle, QWidget* AParent) {
    // ShowEditor uses the result without a null check, so an override must return an editor.
    // HideEditor later deletes it with deleteLater, so it must be created with new.
    return new TqvGridInplaceEditor(AStyle, AParent);
}

void TqvDrawGridBase::RowMoved(int, int) {}

void TqvDrawGridBase::ColWidthsChanged() {}

int TqvDrawGridBase::SizingColumnAt(const QPoint& AViewPoint) const {
    const QPoint point = GridPoint(AViewPoint);
    if (!fColSizing || point.y() < 0 || point.y() >= FixedHeight())
        return -1;
    for (const auto& [col, x] :
         VisibleIndexes(fColWidths, fFixedCols, LeftCol(), viewport()->width())) {
        // The border is the column's grid line. A first column 64 wide has it at 64 and can be
        // grabbed from 62 to 66; where two reaches overlap, the earlier column wins.
        const int border = x + fColWidths[col];
        if (std::abs(point.x() - border) <= kSizingReach)
            return col;
    }
    return -1;
}

void TqvDrawGridBase::TopLeftChanged() {}

// ---- editing ----

void TqvDrawGridBase::ShowEditor() {
    if (fEditor != nullptr || !fEditingAllowed || !CanEditShow())
        return;
    if (fCol < fFixedCols || fRow < fFixedRows || fCol >= ColCount() || fRow >= RowCount())
        return;
    const TqvEditStyle style = GetEditStyle(fCol, fRow);
    fEditor = CreateEditor(style, viewport());
    if (style == esPickList) {
        QStringList items;
        GetPickList(fCol, fRow, items);
        fEditor->SetPickList(items);
    }
    connect(fEditor, &TqvGridInplaceEditor::ButtonClicked, this, [this] { EditButtonClick(); });
    // Kept so that HideEditor can tell whether the text was changed and leave an untouched cell
    // alone.
    fEditorStartText = GetCellText(fCol, fRow);
    fEditor->SetText(fEditorStartText);
    fEditor->FocusWidget()->installEventFilter(this);
    // The editor is measured again at each change of its text, as its width depends on that text.
    if (auto* edit = fEditor->findChild<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, [this] { PlaceEditor(); });
    PlaceEditor();
    fEditor->show();
    fEditor->setFocus();
}

void TqvDrawGridBase::HideEditor(bool ADiscard) {
    // Hiding the editor and moving the focus can lead back here; the flag stops that second call.
    if (fEditor == nullptr || fHidingEditor)
        return;
    fHidingEditor = true;
    const QString text = fEditor->Text();
    // Removed before hide(), so that the focus lost by hiding does not queue another close.
    fEditor->FocusWidget()->removeEventFilter(this);
    const bool hadFocus = fEditor->isAncestorOf(QApplication::focusWidget());
    // The editor may be inside one of its own event handlers: it goes when they are done.
    fEditor->hide();
    fEditor->deleteLater();
    // Cleared before the focus moves and SetCellText runs, so code called from there finds no open
    // editor and may change the grid's counts.
    fEditor = nullptr;
    // The focus returns to the grid only if the editor had it; when the user has gone to another
    // widget, it stays there.
    if (hadFocus)
        setFocus();
    fHidingEditor = false;
    if (!ADiscard && text != fEditorStartText)
        SetCellText(fCol, fRow, text);
    viewport()->update();
}

void TqvDrawGridBase::PlaceEditor() {
    if (fEditor == nullptr)
        return;
    const QRect cell = CellRect(fCol, fRow);
    if (cell.isEmpty()) {
        // Only hidden, not closed: if the cell comes back into view while the editor is still
        // open, show() below brings it back.
        fEditor->hide();
        return;
    }
    // A narrow column's editor grows to the right, as far as the view goes, so that its
    // text does not scroll out of sight.
    QRect bounds = cell;
    // A cell 64 wide at 200 in a view of 300 leaves a room of 100, so text needing 150 gets 100
    // and text needing 30 gets 64. The room is never less than the cell's width, which keeps the
    // clamp's bounds in order.
    const int room = std::max(cell.width(), viewport()->width() - cell.left());
    bounds.setWidth(std::clamp(fEditor->WidthToFit(), cell.width(), room));
    fEditor->setGeometry(bounds);
    fEditor->raise();
    fEditor->show();
}

bool TqvDrawGridBase::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (fEditor == nullptr || AWatched != fEditor->FocusWidget())
        return QAbstractScrollArea::eventFilter(AWatched, AEvent);
    if (AEvent->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(AEvent);
        const int key = keyEvent->key();
        // Ctrl+Enter is left to the editor (a descendant's editor may act on it).
        const bool control = keyEvent->modifiers().testFlag(Qt::ControlModifier);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !control) {
            HideEditor();
            // The key is used up here, so neither the editor nor a surrounding dialog acts on it.
            return true;
        }
        if (key == Qt::Key_Escape) {
            HideEditor(true);
            return true;
        }
    } else if (AEvent->type() == QEvent::FocusOut) {
        // Leaving for a part of the editor itself (its list or button) keeps it open.
        const QWidget* focus = QApplication::focusWidget();
        // The close is queued so that the focus change finishes first; HideEditor does nothing if
        // the editor is gone by then.
        if (focus == nullptr || !fEditor->isAncestorOf(focus))
            QMetaObject::invokeMethod(
                this, [this] { HideEditor(); }, Qt::QueuedConnection);
    }
    return QAbstractScrollArea::eventFilter(AWatched, AEvent);
}

// ---- painting ----

void TqvDrawGridBase::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QColor fixedColor = TqvStandardColors::ContainerColor();
    const QColor contentColor = TqvStandardColors::ContentColor();
    // Only the cells in view are visited, each line's position found once: a long grid
    // paints as fast at its end as at its start.
    const QList<QPair<int, int>> cols =
        VisibleIndexes(fColWidths, fFixedCols, LeftCol(), viewport()->width());
    const QList<QPair<int, int>> rows =
        VisibleIndexes(fRowHeights, fFixedRows, TopRow(), viewport()->height());
    for (const auto& [row, y] : rows) {
        for (const auto& [col, x] : cols) {
            const QRect cell(ViewX(x, fColWidths[col]), y, fColWidths[col], fRowHeights[row]);
            TqvGridDrawState state;
            // A cell is fixed when either its column or its row is, so the header corner counts as
            // well.
            const bool fixed = col < fFixedCols || row < fFixedRows;
            if (fixed)
                state |= gdFixed;
            if (col == fCol && row == fRow) {
                state |= gdSelected;
                if (hasFocus())
                    state |= gdFocused;
            }
            painter.fillRect(cell, fixed ? fixedColor : contentColor);
            painter.save();
            // Keeps long content from running into the neighbouring cells; the restore also drops
            // whatever DrawCell changed in the painter.
            painter.setClipRect(cell);
            DrawCell(painter, col, row, cell, state);
            painter.restore();
            if (state.testFlag(gdFocused) && !EditorMode()) {
                QStyleOptionFocusRect option;
                option.initFrom(this);
                option.rect = cell;
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
            }
        }
    }
    DrawGridLines(painter);
}

void TqvDrawGridBase::DrawGridLines(QPainter& APainter) {
    const QColor lineColor = palette().color(QPalette::Mid);
    int x = 0;
    for (int col = 0; col < ColCount() && x < viewport()->width(); ++col) {
        if (col >= fFixedCols && col < LeftCol())
            continue;
        // Follows the same positions as VisibleIndexes: a first column 64 wide has its line at 64
        // and the next column starts at 65. The lines cross the whole view, even past the last
        // cell.
        x += fColWidths[col];
        APainter.fillRect(ViewX(x, kGridLineWidth), 0, kGridLineWidth, viewport()->height(),
                          lineColor);
        x += kGridLineWidth;
    }
    int y = 0;
    for (int row = 0; row < RowCount() && y < viewport()->height(); ++row) {
        if (row >= fFixedRows && row < TopRow())
            continue;
        y += fRowHeights[row];
        APainter.fillRect(0, y, viewport()->width(), kGridLineWidth, lineColor);
        y += kGridLineWidth;
    }
}

void TqvDrawGridBase::resizeEvent(QResizeEvent* AEvent) {
    QAbstractScrollArea::resizeEvent(AEvent);
    UpdateScrollBars();
}

void TqvDrawGridBase::scrollContentsBy(int, int) {
    // The scroll deltas count columns and rows and the fixed cells do not move, so the pixels are
    // not shifted: the editor is placed again and the whole view repainted.
    PlaceEditor();
    viewport()->update();
    TopLeftChanged();
}

// ---- mouse and keys ----

void TqvDrawGridBase::mousePressEvent(QMouseEvent* AEvent) {
    QAbstractScrollArea::mousePressEvent(AEvent);
    if (AEvent->button() != Qt::LeftButton)
        return;
    setFocus();
    const QPoint point = AEvent->position().toPoint();
    // Tested before the cells, because a column border lies inside the header cells and would
    // otherwise count as a press on one of them.
    if (const int sized = SizingColumnAt(point); sized >= 0) {
        fSizedCol = sized;
        fSizingStartX = GridPoint(point).x();
        fSizingStartWidth = fColWidths[sized];
        return;
    }
    const QPoint cell = MouseCoord(point);
    if (cell.x() < 0)
        return;
    if (fRowMoving && cell.x() < fFixedCols && cell.y() >= fFixedRows) {
        fDraggedRow = cell.y();
        return;
    }
    // The first click on a cell makes it current, and a further click on it opens the editor.
    if (cell.x() == fCol && cell.y() == fRow) {
        ShowEditor();
        return;
    }
    FocusCell(cell.x(), cell.y());
}

void TqvDrawGridBase::mouseMoveEvent(QMouseEvent* AEvent) {
    QAbstractScrollArea::mouseMoveEvent(AEvent);
    if (fSizedCol < 0)
        return;
    const int x = GridPoint(AEvent->position().toPoint()).x();
    // Worked out from the values at the press, so rounding or a stop at 0 does not add up over the
    // drag: a start width of 64, pressed at 65 and now at 80, gives 79.
    SetColWidths(fSizedCol, fSizingStartWidth + x - fSizingStartX);
    ColWidthsChanged();
}

void TqvDrawGridBase::mouseReleaseEvent(QMouseEvent* AEvent) {
    QAbstractScrollArea::mouseReleaseEvent(AEvent);
    if (fSizedCol >= 0 && AEvent->button() == Qt::LeftButton) {
        fSizedCol = -1;
        return;
    }
    if (fDraggedRow < 0 || AEvent->button() != Qt::LeftButton)
        return;
    const int from = fDraggedRow;
    fDraggedRow = -1;
    // A release outside the cells gives -1 and one on a header row an index below fFixedRows; both
    // cancel the move.
    const int to = MouseCoord(AEvent->position().toPoint()).y();
    if (to >= fFixedRows)
        MoveRow(from, to);
}

void TqvDrawGridBase::MoveCurrent(int ADCol, int ADRow) {
    // At an edge the clamped target is the current cell, and FocusCell then does nothing. From row
    // 8 of ten, a page of 4 ends at row 9.
    FocusCell(std::clamp(fCol + ADCol, fFixedCols, ColCount() - 1),
              std::clamp(fRow + ADRow, fFixedRows, RowCount() - 1));
}

void TqvDrawGridBase::keyPressEvent(QKeyEvent* AEvent) {
    const int page = verticalScrollBar()->pageStep();
    switch (AEvent->key()) {
    case Qt::Key_Left:
        MoveCurrent(-1, 0);
        return;
    case Qt::Key_Right:
        MoveCurrent(1, 0);
        return;
    case Qt::Key_Up:
        MoveCurrent(0, -1);
        return;
    case Qt::Key_Down:
        MoveCurrent(0, 1);
        return;
    case Qt::Key_PageUp:
        MoveCurrent(0, -page);
        return;
    case Qt::Key_PageDown:
        MoveCurrent(0, page);
        return;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ShowEditor();
        return;
    default:
        break;
    }
    const QString text = AEvent->text();
    // Control characters, such as the text of Ctrl+C, are not printable and go on to the base
    // class.
    if (!text.isEmpty() && text.at(0).isPrint() && fEditingAllowed) {
        ShowEditor();
        if (fEditor != nullptr) {
            // Replaces the cell's text but not fEditorStartText, so the typed text counts as a
            // change when the editor closes.
            fEditor->SetText(text);
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(AEvent);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_draw_grid_base.cpp"
