// How the select-list grid draws its cells: captions and the grouping box in the header,
// the row indicator, check boxes, cell texts, selection and alternate rows.

#include "model/select_item.h"
#include "model/select_list.h"
#include "widgets/base/check_box_glyph.h"
#include "widgets/base/drawing.h"
#include "widgets/base/standard_colors.h"
#include "widgets/grid/select_list_grid.h"
#include "widgets/options/select_list_options.h"

#include <QPainter>
#include <QPolygon>

namespace {

// The text starts AIndent from the cell's leading edge: the right one, reading right to
// left.
void DrawSelectListCellText(QPainter& APainter, const QRect& ARect, int AIndent,
                            const QString& AText, bool ARightToLeft) {
    // Both directions share the top edge, and only the start of the text differs. QRect::right()
    // is the last pixel inside the cell, so the mirrored case adds 1: in a cell from 0 to 99 with
    // indent 2 and a text 30 wide, the text starts at 100 - 2 - 30 = 68.
    const int top = ARect.top() + TqvQueryBuilderSelectListControl::kTextMargin;
    if (!ARightToLeft) {
        WideCanvasTextRect(APainter, ARect, ARect.left() + AIndent, top, AText, {});
        return;
    }
    const int width = WideCanvasTextExtent(APainter, AText).width();
    WideCanvasTextRect(APainter, ARect, ARect.right() + 1 - AIndent - width, top, AText,
                       tfRtlReading);
}

} // namespace

void TqvQueryBuilderSelectListControl::DrawCell(QPainter& APainter, int ACol, int ARow,
                                                const QRect& ARect, TqvGridDrawState) {
    // Row 0 is tested first, so the cells where the header crosses the fixed columns go to
    // DrawHeaderCell. DrawDataCell therefore gets only rows from 1 and columns from FixedCols().
    if (ARow == 0)
        DrawHeaderCell(APainter, ACol, ARect);
    else if (ACol < FixedCols())
        DrawFixedCell(APainter, ACol, ARow, ARect);
    else
        DrawDataCell(APainter, ACol, ARow, ARect);
}

void TqvQueryBuilderSelectListControl::DrawHeaderCell(QPainter& APainter, int ACol,
                                                      const QRect& ARect) {
    APainter.setPen(TqvStandardColors::HeaderTextColor());
    TqvQueryBuilderSelectListControlColumn kind;
    // kind has no start value and may be read only after ColumnKind has returned true. A column
    // without a kind gets no caption.
    if (!ColumnKind(ACol, kind))
        return;
    const QString caption = GetCellText(ACol, 0);
    if (kind != slcGrouping) {
        DrawSelectListCellText(APainter, ARect, kTextMargin, caption, isRightToLeft());
        return;
    }
    // The caption's indent grows by the box width, so the text clears the box. The box shows the
    // state of the whole query and is enabled only when the list holds more than one item.
    const int glyph = CheckBoxGlyphSize().width();
    DrawCheckBoxGlyph(APainter, HeaderBoxRect(ARect),
                      fSelectList->IsQueryWithGrouping() ? cbsChecked : cbsUnchecked,
                      fSelectList->Count() > 1);
    DrawSelectListCellText(APainter, ARect, glyph + kHeaderBoxExtra + kTextMargin, caption,
                           isRightToLeft());
}

void TqvQueryBuilderSelectListControl::DrawFixedCell(QPainter& APainter, int ACol, int ARow,
                                                     const QRect& ARect) {
    if (ACol == 0 && ItemOfRow(ARow) != nullptr)
        DrawRowIndicator(APainter, ARow, ARect);
}

// A triangle on the current row, a dot on the other selected rows, grip dots elsewhere.
void TqvQueryBuilderSelectListControl::DrawRowIndicator(QPainter& APainter, int ARow,
                                                        const QRect& ARect) {
    const TqvSelectItem* item = ItemOfRow(ARow);
    const int width = ARect.width();
    const int height = ARect.height();
    // The pen, brush and render hint set below belong to the caller's painter. restore() at the
    // end undoes them, so every branch has to run through to it.
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink = palette().color(QPalette::WindowText);
    APainter.setPen(QPen(ink, 1));
    APainter.setBrush(ink);
    if (ARow == Row()) {
        // An even h makes h / 2 exact, so the triangle is symmetrical about ym. A cell 12 wide and
        // 22 high gives 22 / 3 = 7, lowered to 6, and w = 3: the corners are (4, 8), (7, 11) and
        // (4, 14) from the cell's top left.
        int h = height / 3;
        if (h % 2 != 0)
            --h;
        const int w = h / 2;
        const int x0 = ARect.left() + width / 2 - w / 2 - 1;
        const int ym = ARect.top() + height / 2;
        const int y0 = ym - h / 2;
        APainter.drawPolygon(QPolygon({QPoint(x0, y0), QPoint(x0 + w, ym), QPoint(x0, y0 + h)}));
    } else if (IsSelected(item)) {
        // Both the size and the two offsets come from the width, which keeps the dot round in a
        // cell of any height.
        const int side = width / 2;
        APainter.drawEllipse(ARect.left() + width / 2 - width / 4,
                             ARect.top() + height / 2 - width / 4, side, side);
    } else {
        DrawGripDots(ARect, APainter);
    }
    APainter.restore();
}

void TqvQueryBuilderSelectListControl::DrawDataCell(QPainter& APainter, int ACol, int ARow,
                                                    const QRect& ARect) {
    const TqvSelectItem* item = ItemOfRow(ARow);
    const bool current = ACol == Col() && ARow == Row();
    const bool multiSelection = fSelectedItems.size() > 1;
    QColor background = palette().color(QPalette::Base);
    QColor text = palette().color(QPalette::Text);
    // With at most one selected item only the current cell is highlighted. With several, the cells
    // of the selected rows are, except the current cell, which stands out by keeping its ordinary
    // background.
    if ((current && !multiSelection) || (multiSelection && IsSelected(item) && !current)) {
        background = palette().color(QPalette::Highlight);
        text = palette().color(QPalette::HighlightedText);
    } else if (fAlternateRowColor.isValid() && ARow % 2 == 0) {
        background = fAlternateRowColor;
    }
    // The fill comes before the test for an item, so rows without one still get their background.
    APainter.fillRect(ARect, background);
    if (item == nullptr)
        return;
    TqvQueryBuilderSelectListControlColumn kind;
    if (!ColumnKind(ACol, kind))
        return;
    if (kind == slcSelect) {
        const bool canSelect = item->IsCanSelect();
        // An item that can't be selected shows an empty, disabled box whatever its Select() would
        // say. The grouping column differs: there the box is left out altogether.
        DrawCheckBoxGlyph(APainter, ARect, canSelect && item->Select() ? cbsChecked : cbsUnchecked,
                          canSelect);
        return;
    }
    if (kind == slcGrouping) {
        if (item->IsCanGrouping())
            DrawCheckBoxGlyph(APainter, ARect, item->Grouping() ? cbsChecked : cbsUnchecked, true);
        return;
    }
    APainter.setPen(text);
    DrawSelectListCellText(APainter, ARect, kTextMargin, GetCellText(ACol, ARow), isRightToLeft());
}

void TqvQueryBuilderSelectListControl::paintEvent(QPaintEvent* AEvent) {
    // The base class paints the cells first. The lines drawn afterwards would otherwise be covered
    // by the cell backgrounds.
    TqvDrawGridBase::paintEvent(AEvent);
    QColor lines = Options().GridLinesColor();
    if (!lines.isValid())
        lines = TqvStandardColors::GridLinesColor();
    if (!lines.isValid())
        return;
    QPainter painter(viewport());
    // Lines run one pixel beyond each cell's right edge and start below the header. A column with
    // an empty rectangle is skipped and the loop goes on, while the row loop below starts at
    // TopRow() and stops at the first empty one.
    for (int col = FixedCols(); col < ColCount(); ++col) {
        const QRect cell = CellRect(col, 0);
        if (!cell.isEmpty())
            painter.fillRect(cell.right() + 1, CellRect(0, 0).bottom() + 1, 1, viewport()->height(),
                             lines);
    }
    for (int row = TopRow(); row < RowCount(); ++row) {
        const QRect cell = CellRect(0, row);
        if (cell.isEmpty())
            break;
        painter.fillRect(CellRect(FixedCols() - 1, 0).right() + 1, cell.bottom() + 1,
                         viewport()->width(), 1, lines);
    }
}
