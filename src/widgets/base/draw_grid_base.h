#pragma once

#include "widgets/base/grid_inplace_editor.h"

#include <QAbstractScrollArea>
#include <QFlags>
#include <QList>
#include <QPointer>
#include <QStringList>

// What a cell is when it is drawn.
enum TqvGridDrawStateFlag { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
Q_DECLARE_FLAGS(TqvGridDrawState, TqvGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TqvGridDrawState)

// A grid of cells that descendants draw and edit. The first FixedCols columns and
// FixedRows rows stay in place (row and column headers, frozen columns); the others
// scroll a whole column or row at a time. One cell is current (Col, Row); clicks and the
// arrow keys move it to cells outside the fixed ones that SelectCell allows.
//
// Editing (SetEditing): F2, Enter, a typed character or a click on the current cell
// opens an in-place editor in the style GetEditStyle gives, filled from GetCellText and,
// for a pick list, GetPickList. Enter or leaving the editor writes a changed text back
// through SetCellText; Escape drops it. With SetRowMoving a row dragged by its fixed
// cell is moved (RowMoved tells the descendant).
class TqvDrawGridBase : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TqvDrawGridBase(QWidget* AParent = nullptr);
    ~TqvDrawGridBase() override;

    int ColCount() const { return int(fColWidths.size()); }
    void SetColCount(int AValue);
    int RowCount() const { return int(fRowHeights.size()); }
    void SetRowCount(int AValue);
    int FixedCols() const { return fFixedCols; }
    void SetFixedCols(int AValue);
    int FixedRows() const { return fFixedRows; }
    void SetFixedRows(int AValue);
    int DefaultColWidth() const { return fDefaultColWidth; }
    // Gives every column that width.
    void SetDefaultColWidth(int AValue);
    int DefaultRowHeight() const { return fDefaultRowHeight; }
    // Gives every row that height.
    void SetDefaultRowHeight(int AValue);
    int ColWidths(int ACol) const { return fColWidths.value(ACol); }
    void SetColWidths(int ACol, int AValue);
    int RowHeights(int ARow) const { return fRowHeights.value(ARow); }
    void SetRowHeights(int ARow, int AValue);

    // The current cell.
    int Col() const { return fCol; }
    int Row() const { return fRow; }
    // Makes the cell current when SelectCell allows it, scrolling it into view.
    void FocusCell(int ACol, int ARow);
    // The first scrolled column and row shown.
    int LeftCol() const;
    int TopRow() const;
    void SetLeftCol(int AValue);
    void SetTopRow(int AValue);

    // A cell's rectangle in viewport coordinates; empty when the cell is not shown. Right
    // to left the columns run from the viewport's right edge.
    QRect CellRect(int ACol, int ARow) const;
    // The cell at a viewport point as (column, row), or (-1, -1).
    QPoint MouseCoord(const QPoint& AViewPoint) const;

    bool Editing() const { return fEditingAllowed; }
    void SetEditing(bool AValue) { fEditingAllowed = AValue; }
    // Columns are sized by dragging their right border in the header rows.
    bool ColSizing() const { return fColSizing; }
    void SetColSizing(bool AValue) { fColSizing = AValue; }
    // The column whose right border in the header rows is at the viewport point, or -1.
    int SizingColumnAt(const QPoint& AViewPoint) const;
    bool RowMoving() const { return fRowMoving; }
    void SetRowMoving(bool AValue) { fRowMoving = AValue; }
    // True while the in-place editor is open.
    bool EditorMode() const { return fEditor != nullptr; }
    void ShowEditor();
    // Closes the editor, writing a changed text back unless ADiscard.
    void HideEditor(bool ADiscard = false);
    // The open editor, or null.
    TqvGridInplaceEditor* InplaceEditor() const { return fEditor; }

    // Moves row AFrom to AIndex (both outside the fixed rows) and calls RowMoved.
    void MoveRow(int AFrom, int ATo);

protected:
    // The text the editor starts with; empty here.
    virtual QString GetCellText(int ACol, int ARow);
    // Takes the text the editor ends with; nothing here.
    virtual void SetCellText(int ACol, int ARow, const QString& AText);
    // Fills the choices of a pick-list cell; here the list is only cleared.
    virtual void GetPickList(int ACol, int ARow, QStringList& AItems);

    // Draws a cell's content over its background; nothing here.
    virtual void DrawCell(QPainter& APainter, int ACol, int ARow, const QRect& ARect,
                          TqvGridDrawState AState);
    // Whether the cell may become current; True here.
    virtual bool SelectCell(int ACol, int ARow);
    // Whether the current cell may be edited now; True here.
    virtual bool CanEditShow();
    // The editor style of a cell; esSimple here.
    virtual TqvEditStyle GetEditStyle(int ACol, int ARow);
    // The ellipsis button of the editor was clicked; nothing here.
    virtual void EditButtonClick();
    // A new in-place editor of that style over the viewport AParent; the plain one here.
    virtual TqvGridInplaceEditor* CreateEditor(TqvEditStyle AStyle, QWidget* AParent);
    // Row AFrom was moved to ATo; nothing here.
    virtual void RowMoved(int AFrom, int ATo);
    // The user changed a column's width; nothing here.
    virtual void ColWidthsChanged();
    // The first scrolled column or row shown changed; nothing here.
    virtual void TopLeftChanged();

    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // The viewport x of something AWidth wide at grid x AX (the distance from the edge where
    // the columns start), and the grid point of a viewport point.
    int ViewX(int AX, int AWidth) const;
    QPoint GridPoint(const QPoint& AViewPoint) const;
    int FixedWidth() const;
    int FixedHeight() const;
    // The first scrolled index that still shows the last one completely.
    static int LastScrollStart(const QList<int>& ASizes, int AFixed, int ARoom);
    void UpdateScrollBars();
    void ScrollIntoView(int ACol, int ARow);
    void PlaceEditor();
    void MoveCurrent(int ADCol, int ADRow);
    void DrawGridLines(QPainter& APainter);

    QList<int> fColWidths;
    QList<int> fRowHeights;
    int fFixedCols = 1;
    int fFixedRows = 1;
    int fDefaultColWidth;
    int fDefaultRowHeight;
    int fCol = 1;
    int fRow = 1;
    bool fEditingAllowed = false;
    bool fRowMoving = false;
    bool fColSizing = false;
    // The column being sized, the press's x and the width it started from.
    int fSizedCol = -1;
    int fSizingStartX = 0;
    int fSizingStartWidth = 0;
    // The row dragged by its fixed cell, or -1.
    int fDraggedRow = -1;
    QPointer<TqvGridInplaceEditor> fEditor;
    // The text the editor was opened with.
    QString fEditorStartText;
    bool fHidingEditor = false;
};
