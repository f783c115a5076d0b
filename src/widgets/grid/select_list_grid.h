#pragma once

#include "model/control_interfaces.h"
#include "model/expression_builder_params.h"
#include "widgets/base/draw_grid_base.h"
#include "widgets/grid/select_list_columns.h"

#include <QColor>
#include <QList>

#include <array>
#include <memory>

class IqvMenuItem;
class IqvQueryBuilderSite;
class TastNode;
class TqvQueryBuilderDatasourceFieldsList;
class TqvSelectItem;
class TqvSelectList;
class TqvSelectListOptions;
class TqvSelectListToolbar;
class TqvUnionSubQuery;

// The select-list grid of one union part: a header row, then one row per select item in
// the select list's order; the last row is the list's trailing empty item, where typing
// an expression adds a column to the query. Column 0 shows the row indicator; with the
// row toolbar on, column 1 holds its buttons. The general columns follow in the order
// of the grouping style, then the criteria columns (always one empty one at the right).
//
// The grid never changes a row itself: every edit goes to the select item, whose update
// rebuilds the grid (RebuildColumns) and regenerates the SQL.
class TqvQueryBuilderSelectListControl : public TqvDrawGridBase,
                                         public IqvSelectListControl,
                                         public IqvSelectListEditing {
    Q_OBJECT

public:
    using TWidths = std::array<int, kqvGeneralColumnCount>;
    // The header's grouping check box starts this far from the cell's left edge and has
    // this much room after the glyph.
    static constexpr int kHeaderBoxMargin = 2;
    static constexpr int kHeaderBoxExtra = 4;
    // Texts start this far from the cell's top-left corner.
    static constexpr int kTextMargin = 2;

    // Fills the columns panel AParent; the select list owns the grid.
    TqvQueryBuilderSelectListControl(TqvSelectList* ASelectList, IqvQueryBuilderSite& ASite,
                                     QWidget* AParent);
    ~TqvQueryBuilderSelectListControl() override;

    TqvSelectList* SelectList() const { return fSelectList; }
    IqvQueryBuilderSite& Site() const { return fSite; }
    TqvSelectListOptions& Options() const;
    TqvSelectListToolbar& Toolbar() const { return *fToolbar; }

    // The grid column of a kind; -1 when the kind is hidden. For slcConditions the first
    // criteria column.
    int ColumnNum(TqvQueryBuilderSelectListControlColumn AKind) const;
    int FirstConditionColumnNum() const { return fFirstConditionColumnNum; }
    int LastConditionColumnNum() const { return fLastConditionColumnNum; }
    int ConditionColumnsCount() const { return fConditionColumnsCount; }
    // The kind of a grid column; slcConditions for every criteria column. False for the
    // fixed columns and columns past the end.
    bool ColumnKind(int ACol, TqvQueryBuilderSelectListControlColumn& AKind) const;

    // The item a row shows; null for the header and rows past the list.
    TqvSelectItem* ItemOfRow(int ARow) const;
    // The row of an item; -1 when it is not in the list.
    int RowOfItem(const TqvSelectItem* AItem) const;

    bool IsCellEditable(int ACol, int ARow) const;
    // Whether the in-place editor shows a drop-down or an ellipsis button in the cell.
    bool GetDisplayCombobox(int ACol, int ARow) const;
    bool GetDisplayElipsis(int ACol, int ARow) const;
    // What the cell shows and what its editor starts with.
    QString CellText(int ACol, int ARow) { return GetCellText(ACol, ARow); }
    // Writes an edited text into the model (see SetCellText).
    void CommitCellText(int ACol, int ARow, const QString& AText) {
        SetCellText(ACol, ARow, AText);
    }
    QStringList CellPickList(int ACol, int ARow);
    // The ellipsis button of the current cell. Without a sub-query in the cell's expression
    // or criterion, the custom expression builder runs where it is offered; the one
    // sub-query becomes active where it is not; otherwise a menu of the builder and the
    // sub-queries opens at AScreenPoint.
    void EllipsisAction(const QPoint& AScreenPoint);
    // The host's expression builder (its OnCustomExpressionBuilder handler, else its
    // ExpressionEditor) is offered in that column: the Expression or a criteria column that
    // the options' UseCustomExpressionBuilder lists, when the host has a builder.
    bool IsExpressionBuilderOffered(int ACol) const;
    // Commits the editor's text and hands the current cell to the host's expression
    // builder; what the builder writes back reaches the row through the parameters.
    void RunExpressionBuilder();

    // A drag that reached the in-place editor, at its point in the viewport: the grid takes
    // it as if it were over the cell below.
    void DragFromEditor(QDropEvent* AEvent);

    // Widths of the nine general columns in kind order, and of the criteria columns.
    TWidths GetGeneralColumnsWidth() const;
    void SetGeneralColumnsWidth(const TWidths& AWidths);
    QList<int> GetConditionsColumnsWidth() const;
    void SetConditionsColumnsWidth(const QList<int>& AWidths);

    // Background of the even data rows; invalid for none.
    QColor AlternateRowColor() const { return fAlternateRowColor; }
    void SetAlternateRowColor(const QColor& AValue);

    // ---- row selection ----

    const QList<TqvSelectItem*>& SelectedItems() const { return fSelectedItems; }
    bool IsSelected(const TqvSelectItem* AItem) const { return fSelectedItems.contains(AItem); }
    void SelectOnly(TqvSelectItem* AItem);
    void SetSelection(const QList<TqvSelectItem*>& AItems);

    // ---- IqvControl ----
    void UpdateFromOwner(TqvQueryBuilderControlOwner* AOwner) override;

    // ---- IqvSelectListControl ----
    int GetCurrentRowIndex() override { return Row() - FixedRows(); }
    void SetCurrentRowIndex(int AIndex) override { FocusCell(Col(), AIndex + FixedRows()); }
    void RebuildColumns() override;

    // ---- the items of the in-place editor's menu, acting on the open editor ----
    void BuildExpressionClick(IqvMenuItem* ASender);
    void InsertSubQueryClick(IqvMenuItem* ASender);
    void CutClick(IqvMenuItem* ASender);
    void CopyClick(IqvMenuItem* ASender);
    void PasteClick(IqvMenuItem* ASender);
    void SelectAllClick(IqvMenuItem* ASender);

    // ---- IqvSelectListEditing: what a new expression from the builder asks ----
    bool CanFocus() override;
    void SetFocus() override;
    bool IsEditorOpen() override;
    void ShowEditor() override;

protected:
    QString GetCellText(int ACol, int ARow) override;
    // Writes the text into the row's property of the column, inside one update of the
    // select list; a text equal to the cell's present one changes nothing.
    void SetCellText(int ACol, int ARow, const QString& AText) override;
    void GetPickList(int ACol, int ARow, QStringList& AItems) override;
    void DrawCell(QPainter& APainter, int ACol, int ARow, const QRect& ARect,
                  TqvGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    bool CanEditShow() override;
    TqvGridInplaceEditor* CreateEditor(TqvEditStyle AStyle, QWidget* AParent) override;
    void RowMoved(int AFrom, int ATo) override;
    // The user dragged a column border: the host hears of it (widths set by code are not
    // reported).
    void ColWidthsChanged() override;
    void TopLeftChanged() override;

    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    // Right to left the columns, the toolbar and the editor change sides.
    void changeEvent(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    // Text dragged from other programs becomes a new expression row, when the options
    // accept such drops.
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    // Tab stays in the grid when the options accept tabs.
    bool focusNextPrevChild(bool ANext) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    // On a column border in the header: the column takes the width its texts need.
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

private:
    bool QueryGroups() const;
    // A column that comes into view is at least as wide as its caption.
    int HeaderWidth(TqvQueryBuilderSelectListControlColumn AKind) const;
    void ApplyColumnOrder(const TqvQueryBuilderSelectListControlColumnArray& AOrder);
    int CountConditionColumns() const;
    QString ConditionsTypeText(const TqvSelectItem* AItem) const;
    void SetConditionsTypeText(TqvSelectItem* AItem, const QString& AText);
    void WriteCellText(TqvQueryBuilderSelectListControlColumn AKind, int ACol, TqvSelectItem* AItem,
                       const QString& AText);
    void FillExpressionPickList(QStringList& AItems) const;
    void FillSortTypePickList(QStringList& AItems) const;
    void FillSortOrderPickList(const TqvSelectItem* AItem, QStringList& AItems) const;
    bool IsLogicalExpressionRow(const TqvSelectItem* AItem) const;
    // The expression or criterion that a cell of the row edits; null for other columns.
    TastNode* CellNode(TqvSelectItem* AItem, int ACol) const;

    // Interaction (select_list_grid_input.cpp).
    QRect CheckBoxRect(const QRect& ACell) const;
    // The grouping check box of the header cell, at its leading edge.
    QRect HeaderBoxRect(const QRect& ACell) const;
    // Toggles the Output or Grouping flag of the row when the host allows it.
    void ToggleCheckBox(TqvQueryBuilderSelectListControlColumn AKind, TqvSelectItem* AItem);
    void ToggleHeaderGrouping();
    bool HandleRowCommand(QKeyEvent* AEvent);
    bool AcceptsTextDrop(const QDropEvent* AEvent) const;
    // The field list of a box of this grid's union part that the drag comes from, if any.
    TqvQueryBuilderDatasourceFieldsList* DraggedFieldsList(const QDropEvent* AEvent) const;
    bool AcceptsDrop(const QDropEvent* AEvent) const;
    void DropField(TqvQueryBuilderDatasourceFieldsList* AList, const QPoint& APoint);
    QList<TqvSelectItem*> SelectedDataItems() const;
    void MoveSelectedItems(bool AUp);
    void DeleteSelectedItems();
    void UpdateSelectionForMove(int ARow);
    // The width the column's texts need (0 when they are all empty).
    int AutoFitWidth(int ACol);

    // Painting (select_list_grid_painting.cpp).
    void DrawHeaderCell(QPainter& APainter, int ACol, const QRect& ARect);
    void DrawFixedCell(QPainter& APainter, int ACol, int ARow, const QRect& ARect);
    void DrawDataCell(QPainter& APainter, int ACol, int ARow, const QRect& ARect);
    void DrawRowIndicator(QPainter& APainter, int ARow, const QRect& ARect);

    TqvSelectList* fSelectList;
    IqvQueryBuilderSite& fSite;
    TqvQueryBuilderSelectListControlColumnArray fColumnsOrder;
    int fConditionColumnsCount = 0;
    std::array<int, kqvGeneralColumnCount> fColumnNums;
    int fFirstConditionColumnNum = -1;
    int fLastConditionColumnNum = -1;
    QColor fAlternateRowColor;
    QList<TqvSelectItem*> fSelectedItems;
    int fSelectionBase = -1;
    std::unique_ptr<TqvSelectListToolbar> fToolbar;
};

// "Build expression...", the item that runs the custom expression builder.
QString qvBuildExpressionCaption();

// The grid of a select list, in its union part's columns panel; null without the page.
TqvQueryBuilderSelectListControl* qvCreateSelectListGrid(IqvQueryBuilderSite& ASite,
                                                         TqvSelectList* ASelectList);
