/*
 * Shows a query's select list as a grid: one row per select item under a header row, one column
 * per kind of property, and a run of criteria columns at the end. RebuildColumns maps kinds to
 * column numbers, and the cell methods go through ColumnKind and ItemOfRow to turn a cell back
 * into a property of an item. Text is read from the model by GetCellText and written back by
 * SetCellText, which lets the site refuse the change first. The column numbers hold only until the
 * next rebuild, so code that needs one should ask ColumnNum again.
 */
#include "widgets/grid/select_list_grid.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "model/select_list_datasources.h"
#include "model/sub_query_proxy.h"
#include "model/union_sub_query.h"
#include "widgets/base/check_box_glyph.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/base/standard_colors.h"
#include "widgets/builder/panel.h"
#include "widgets/builder/union_sub_query_tab_sheet.h"
#include "widgets/grid/select_list_inplace_edit.h"
#include "widgets/grid/select_list_toolbar.h"
#include "widgets/options/select_list_options.h"
#include "widgets/query_builder_site.h"

#include <cmath>

namespace {

// These two texts are shown in the cell, offered in the pick list and recognised again by
// SetConditionsTypeText, so the three places have to use the same messages.
inline constexpr TqvAstMessage kqvQBConditionsTypeWhere{"qvQBConditionsTypeWhere", "For values"};
inline constexpr TqvAstMessage kqvQBConditionsTypeHaving{"qvQBConditionsTypeHaving", "For groups"};

constexpr int kSelectListMinConditionColumns = 4;
// Room above and below the font in a row.
constexpr int kSelectListRowPadding = 7;
// Column 0 is this share of the font height wide.
constexpr double kSelectListIndicatorWidthFactor = 0.73;
// Marks a kind that has no column now; the tests for ">= 0" in this code rely on its being
// negative.
constexpr int kSelectListNoColumn = -1;

// The option width of each general kind, in kind order.
TqvQueryBuilderSelectListControl::TWidths
SelectListOptionWidths(const TqvSelectListOptions& AOptions) {
    // The values are indexed by kind, so they have to follow the enum and not the order on screen.
    // The criteria width is left out, as RebuildColumns reads it separately.
    return {AOptions.SelectColumnWidth(),        AOptions.ExpressionColumnWidth(),
            AOptions.AggregateColumnWidth(),     AOptions.AliasColumnWidth(),
            AOptions.SortTypeColumnWidth(),      AOptions.SortOrderColumnWidth(),
            AOptions.GroupingColumnWidth(),      AOptions.GroupingTypeColumnWidth(),
            AOptions.ConditionsTypeColumnWidth()};
}

} // namespace

TqvQueryBuilderSelectListControl::TqvQueryBuilderSelectListControl(TqvSelectList* ASelectList,
                                                                   IqvQueryBuilderSite& ASite,
                                                                   QWidget* AParent)
    : TqvDrawGridBase(AParent)
    , fSelectList(ASelectList)
    , fSite(ASite) {
    // No kind has a column until ApplyColumnOrder has run.
    fColumnNums.fill(kSelectListNoColumn);
    setFrameShape(QFrame::NoFrame);
    SetEditing(true);
    SetRowMoving(true);
    SetColSizing(true);
    setAcceptDrops(true);
    const int fontHeight = fontMetrics().height();
    SetDefaultRowHeight(fontHeight + kSelectListRowPadding);
    // Provisional counts: RebuildColumns replaces them with ones taken from the select list and
    // the options.
    SetColCount(3);
    SetRowCount(2);
    SetFixedCols(1);
    // A font height of 20 gives floor(14.6), a column 14 pixels wide.
    SetColWidths(0, int(std::floor(fontHeight * kSelectListIndicatorWidthFactor)));
    fToolbar = std::make_unique<TqvSelectListToolbar>(this);
    if (auto* panel = qobject_cast<TqvPanel*>(AParent))
        panel->AddControl(this, alClient);
}

// The in-place editor is created with a pointer to this grid, so it is put away while the grid's
// members still exist.
TqvQueryBuilderSelectListControl::~TqvQueryBuilderSelectListControl() {
    HideEditor(true);
}

TqvSelectListOptions& TqvQueryBuilderSelectListControl::Options() const {
    return *fSite.GetSelectListOptions();
}

// Gives the first criteria column for slcConditions and a negative number for a general kind that
// is hidden. The criteria case has to come first, because fColumnNums is kept for the general
// kinds only.
int TqvQueryBuilderSelectListControl::ColumnNum(
    TqvQueryBuilderSelectListControlColumn AKind) const {
    if (AKind == slcConditions)
        return fFirstConditionColumnNum;
    return fColumnNums[AKind];
}

// The reverse of ColumnNum. It returns false and leaves AKind unset for a column that shows no
// kind, such as column 0, so callers must test the result before they use AKind.
bool TqvQueryBuilderSelectListControl::ColumnKind(
    int ACol, TqvQueryBuilderSelectListControlColumn& AKind) const {
    if (ACol >= fFirstConditionColumnNum && ACol <= fLastConditionColumnNum &&
        fFirstConditionColumnNum >= 0) {
        AKind = slcConditions;
        return true;
    }
    // Hidden kinds hold -1 in fColumnNums; the test of ACol keeps a column number of -1 from
    // matching one of them.
    for (int kind = 0; kind < kqvGeneralColumnCount; ++kind)
        if (fColumnNums[kind] == ACol && ACol >= 0) {
            AKind = TqvQueryBuilderSelectListControlColumn(kind);
            return true;
        }
    return false;
}

// With one fixed row, row 1 is item 0. The header and rows past the end of the list give nullptr,
// which the cell methods take as "nothing here".
TqvSelectItem* TqvQueryBuilderSelectListControl::ItemOfRow(int ARow) const {
    if (ARow < FixedRows() || ARow - FixedRows() >= fSelectList->Count())
        return nullptr;
    return fSelectList->GetItems(ARow - FixedRows());
}

int TqvQueryBuilderSelectListControl::RowOfItem(const TqvSelectItem* AItem) const {
    const int index = fSelectList->IndexOf(AItem);
    // A missing item must not become a row: -1 plus the fixed rows would point at the header.
    return index < 0 ? -1 : index + FixedRows();
}

bool TqvQueryBuilderSelectListControl::QueryGroups() const {
    return fSelectList->IsQueryWithGrouping() || fSelectList->IsQueryWithAggregates();
}

// ---- settings and columns ----

void TqvQueryBuilderSelectListControl::UpdateFromOwner(TqvQueryBuilderControlOwner*) {
    // While the columns pane is hidden nothing is updated, neither columns nor colours; a later
    // call with the pane visible does it all.
    if (!fSite.Look().UnionPages.ColumnsPaneVisible)
        return;
    RebuildColumns();
    const TqvSelectListGridLook& look = fSite.Look().Grid;
    QFont font = look.GridFont;
    setFont(font);
    QPalette colors = palette();
    colors.setColor(QPalette::Text, TqvStandardColors::ContentTextColor());
    // An invalid colour means that none was set, and the standard content colour takes its place.
    const QColor base =
        look.GridColor.isValid() ? look.GridColor : TqvStandardColors::ContentColor();
    colors.setColor(QPalette::Base, base);
    setPalette(colors);
    SetDefaultRowHeight(fontMetrics().height() + ScaleByScreenDPI(kSelectListRowPadding));
    SetAlternateRowColor(look.GridAlternateRowColor);
    fToolbar->Layout();
}

void TqvQueryBuilderSelectListControl::SetAlternateRowColor(const QColor& AValue) {
    if (fAlternateRowColor == AValue)
        return;
    fAlternateRowColor = AValue;
    viewport()->update();
}

// Leaves at least one free criteria column after the conditions of each item, so there is room to
// type another. Items with at most 3 conditions give the minimum of 4 columns; one with 4
// conditions gives 5.
int TqvQueryBuilderSelectListControl::CountConditionColumns() const {
    int count = kSelectListMinConditionColumns;
    for (int i = 0; i < fSelectList->Count(); ++i) {
        const int itemCount = fSelectList->GetItems(i)->ConditionsCount();
        if (itemCount >= count)
            count = itemCount + 1;
    }
    return count;
}

// Lays the grid out again from the select list and the options, keeping column widths, the focused
// cell and the selection where they still apply. The order of steps matters: old widths are read
// through the old column numbers, then the numbers change, then the widths are set through the new
// ones.
void TqvQueryBuilderSelectListControl::RebuildColumns() {
    // The editor shows the model's text again after the rebuild; what it holds now was
    // committed already or is dropped with the cell it belonged to.
    const bool editorShown = EditorMode();
    HideEditor(true);
    // Remembered now, since the changes to the counts below can move the focus.
    const int col = Col();
    const int row = Row();
    const TqvSelectListOptions& options = Options();
    TWidths widths = SelectListOptionWidths(options);
    // Has to be read before ApplyColumnOrder moves the criteria columns.
    QList<int> conditionWidths = GetConditionsColumnsWidth();
    // A visible column keeps its present width, which the user may have dragged. A hidden one gets
    // the option width, widened if its header would not fit, ready for the case that it appears
    // now.
    for (int kind = 0; kind < kqvGeneralColumnCount; ++kind)
        widths[kind] =
            fColumnNums[kind] >= 0
                ? ColWidths(fColumnNums[kind])
                : std::max(widths[kind], HeaderWidth(TqvQueryBuilderSelectListControlColumn(kind)));

    SetRowCount(fSelectList->Count() + FixedRows());
    // ApplyColumnOrder reads this count, so it has to be set before that call.
    fConditionColumnsCount = CountConditionColumns();
    fColumnsOrder = qvSelectListColumnsOrder(options.UseMSStyleGrouping(), QueryGroups());

    const int oldFixed = FixedCols();
    const int fixed = fToolbar->IsColumnShown() ? 2 : 1;
    ApplyColumnOrder(fColumnsOrder);
    SetFixedCols(fixed);
    // fColumnNums now holds the new numbers, so a kind that moved takes its width along.
    for (int kind = 0; kind < kqvGeneralColumnCount; ++kind)
        if (fColumnNums[kind] >= 0)
            SetColWidths(fColumnNums[kind], widths[kind]);
    // Criteria columns that were there before keep their widths by position. When 4 columns become
    // 5, the fifth starts at the option width.
    for (int i = 0; i < fConditionColumnsCount; ++i)
        SetColWidths(fFirstConditionColumnNum + i, i < conditionWidths.size()
                                                       ? conditionWidths[i]
                                                       : options.ConditionsColumnWidth());
    fToolbar->SizeColumn();
    // The toolbar's column shifts the rest: when the fixed columns go from 1 to 2, a focus on
    // column 3 moves to column 4 and so stays on the same place among the scrolling columns.
    const int newCol = col + (fixed - oldFixed);
    // If the focused row or column no longer exists, the focus stays where the grid has put it.
    if (newCol < ColCount() && row < RowCount())
        FocusCell(std::max(newCol, fixed), row);
    // Rows that left the list leave the selection (their pointers are compared only).
    fSelectedItems.removeIf(
        [this](TqvSelectItem* AItem) { return fSelectList->IndexOf(AItem) < 0; });
    // Keeps the focused item part of the selection; SelectOnly runs only if it is not, so a
    // selection of several rows survives the rebuild.
    if (TqvSelectItem* item = ItemOfRow(Row()); item != nullptr && !IsSelected(item))
        SelectOnly(item);
    viewport()->update();
    fToolbar->Layout();
    if (editorShown)
        ShowEditor();
}

// The width at which a column's header can be read in full, used as a lower limit for columns that
// were hidden until now.
int TqvQueryBuilderSelectListControl::HeaderWidth(
    TqvQueryBuilderSelectListControlColumn AKind) const {
    int textWidth = fontMetrics().horizontalAdvance(qvSelectListColumnCaption(AKind, true));
    // The sort words are the only fixed texts longer than their column's caption.
    if (AKind == slcSortType) {
        for (TqvQueryBuilderItemSortType sortType : {stAsc, stDesc})
            textWidth =
                std::max(textWidth,
                         fontMetrics().horizontalAdvance(TqvSelectItem::GetSortTypeText(sortType)));
    }
    int width = textWidth + 2 * kTextMargin + 1;
    // The Grouping header also holds a check box, which needs room beside the caption.
    if (AKind == slcGrouping)
        width += CheckBoxGlyphSize().width() + kHeaderBoxExtra;
    return width;
}

// Numbers the columns from the first one after the fixed columns. With 1 fixed column, 8 kinds and
// 4 criteria columns, the general kinds take columns 1 to 7 and the criteria 8 to 11, and the
// column count is 1 + 8 + 4 - 1 = 12.
void TqvQueryBuilderSelectListControl::ApplyColumnOrder(
    const TqvQueryBuilderSelectListControlColumnArray& AOrder) {
    // Kinds that AOrder lacks stay at this value and so count as hidden.
    fColumnNums.fill(kSelectListNoColumn);
    const int fixed = fToolbar->IsColumnShown() ? 2 : 1;
    int col = fixed;
    for (TqvQueryBuilderSelectListControlColumn kind : AOrder) {
        if (kind == slcConditions)
            fFirstConditionColumnNum = col;
        else
            fColumnNums[kind] = col;
        // slcConditions also advances by just one, although it covers several columns; this works
        // because it is the last kind in the order.
        ++col;
    }
    fLastConditionColumnNum = fFirstConditionColumnNum + fConditionColumnsCount - 1;
    // Widths of columns that exist before and after keep their place; the counts first.
    SetColCount(fixed + int(AOrder.size()) + fConditionColumnsCount - 1);
}

TqvQueryBuilderSelectListControl::TWidths
TqvQueryBuilderSelectListControl::GetGeneralColumnsWidth() const {
    TWidths widths{};
    // A hidden kind is reported as 0, which means "no column" here and not a width to be restored.
    for (int kind = 0; kind < kqvGeneralColumnCount; ++kind)
        widths[kind] = fColumnNums[kind] >= 0 ? ColWidths(fColumnNums[kind]) : 0;
    return widths;
}

void TqvQueryBuilderSelectListControl::SetGeneralColumnsWidth(const TWidths& AWidths) {
    // Widths given for hidden kinds are ignored.
    for (int kind = 0; kind < kqvGeneralColumnCount; ++kind)
        if (fColumnNums[kind] >= 0)
            SetColWidths(fColumnNums[kind], AWidths[kind]);
}

QList<int> TqvQueryBuilderSelectListControl::GetConditionsColumnsWidth() const {
    QList<int> widths;
    // Without criteria columns the list is empty, and RebuildColumns then falls back to the option
    // width for them.
    if (fFirstConditionColumnNum < 0)
        return widths;
    for (int col = fFirstConditionColumnNum; col <= fLastConditionColumnNum && col < ColCount();
         ++col)
        widths.append(ColWidths(col));
    return widths;
}

void TqvQueryBuilderSelectListControl::SetConditionsColumnsWidth(const QList<int>& AWidths) {
    // Surplus widths are dropped, and columns beyond the end of AWidths keep the width they have.
    for (int i = 0; i < AWidths.size() && fFirstConditionColumnNum + i <= fLastConditionColumnNum;
         ++i)
        SetColWidths(fFirstConditionColumnNum + i, AWidths[i]);
}

// ---- cells ----

QString TqvQueryBuilderSelectListControl::ConditionsTypeText(const TqvSelectItem* AItem) const {
    if (!AItem->IsSupportConditions())
        return QString();
    switch (AItem->ConditionsType()) {
    case ctWhere:
        return qvAstMessage(kqvQBConditionsTypeWhere);
    case ctHaving:
        return qvAstMessage(kqvQBConditionsTypeHaving);
    case ctNone:
        break;
    }
    return QString();
}

// The text comes from the model on each call and is not cached. SetCellText also uses it to learn
// the old value before a change.
QString TqvQueryBuilderSelectListControl::GetCellText(int ACol, int ARow) {
    TqvQueryBuilderSelectListControlColumn kind;
    if (!ColumnKind(ACol, kind))
        return QString();
    // Only the first criteria column is headed "Criteria"; the others read "Or...".
    if (ARow == 0)
        return qvSelectListColumnCaption(kind, ACol == fFirstConditionColumnNum);
    const TqvSelectItem* item = ItemOfRow(ARow);
    if (item == nullptr)
        return QString();
    switch (kind) {
    // These kinds are check boxes and have no text.
    case slcSelect:
    case slcGrouping:
        return QString();
    case slcExpression:
        return item->ExpressionString();
    case slcAggregate:
        return item->AggregateString();
    case slcAlias:
        return item->AliasString();
    case slcSortType:
        return item->SortTypeString();
    case slcSortOrder:
        return item->SortOrderString();
    case slcGroupingType:
        return item->GroupingTypeString();
    case slcConditionsType:
        return ConditionsTypeText(item);
    case slcConditions:
        // Conditions count from 0 at the first criteria column: if that is column 8, column 10
        // shows condition 2.
        return item->GetConditionString(ACol - fFirstConditionColumnNum);
    }
    return QString();
}

// Tells whether a cell takes a text editor. Check-box kinds answer false because they have no text
// to edit, not because their value is fixed.
bool TqvQueryBuilderSelectListControl::IsCellEditable(int ACol, int ARow) const {
    const TqvSelectItem* item = ItemOfRow(ARow);
    TqvQueryBuilderSelectListControlColumn kind;
    if (item == nullptr || !ColumnKind(ACol, kind))
        return false;
    const bool hasExpression = item->Expression() != nullptr;
    switch (kind) {
    case slcSelect:
    case slcGrouping:
        return false;
    case slcExpression:
        // Needs no expression yet, unlike the grouping, aggregate and criteria cells below, which
        // stay closed until the item has one.
        return true;
    case slcAlias:
        return item->IsSupportsAlias();
    case slcSortType:
    case slcSortOrder:
        return item->IsCanSort();
    case slcGroupingType:
        return hasExpression;
    case slcAggregate:
        // An expression that is aggregated by itself takes no further aggregate, but one set on
        // the item stays editable so that it can be changed or removed.
        return hasExpression && (item->Aggregate() != nullptr || !item->IsAggregatedExpression());
    case slcConditionsType:
    case slcConditions:
        return hasExpression && item->IsSupportConditions();
    }
    return false;
}

bool TqvQueryBuilderSelectListControl::CanEditShow() {
    return TqvDrawGridBase::CanEditShow() && IsCellEditable(Col(), Row());
}

bool TqvQueryBuilderSelectListControl::IsLogicalExpressionRow(const TqvSelectItem* AItem) const {
    // The cast gives nullptr for an item without an expression as well as for other kinds of node,
    // and both count as not logical.
    const auto* expression = dynamic_cast<const TSQLExpressionItem*>(AItem->Expression());
    return expression != nullptr && expression->IsLogical();
}

// Has to agree with GetPickList: a cell that shows the button here should find entries there.
bool TqvQueryBuilderSelectListControl::GetDisplayCombobox(int ACol, int ARow) const {
    const TqvSelectItem* item = ItemOfRow(ARow);
    TqvQueryBuilderSelectListControlColumn kind;
    if (item == nullptr || !ColumnKind(ACol, kind))
        return false;
    switch (kind) {
    case slcSelect:
    case slcAlias:
    case slcGrouping:
        return false;
    case slcExpression:
        return Options().DropdownInExpressionColumn;
    case slcAggregate:
    case slcSortType:
    case slcSortOrder:
    case slcGroupingType:
    case slcConditionsType:
        return true;
    case slcConditions:
        // Only a logical expression has a fixed set of criteria to offer, "= True" and "= False".
        return IsLogicalExpressionRow(item);
    }
    return false;
}

bool TqvQueryBuilderSelectListControl::GetDisplayElipsis(int ACol, int ARow) const {
    TqvSelectItem* item = ItemOfRow(ARow);
    TqvQueryBuilderSelectListControlColumn kind;
    if (item == nullptr || !ColumnKind(ACol, kind))
        return false;
    // Such a cell has the drop-down button instead.
    if (kind == slcConditions && IsLogicalExpressionRow(item))
        return false;
    if (kind != slcExpression && kind != slcConditions)
        return false;
    if (IsExpressionBuilderOffered(ACol))
        return true;
    // Without an expression builder the button still appears when the cell's expression contains a
    // sub-query.
    TastNode* node = CellNode(item, ACol);
    return node != nullptr && TqvQueryBuilderControlOwner::GetSubQueryProxiesCount(node) > 0;
}

// ---- pick lists ----

QStringList TqvQueryBuilderSelectListControl::CellPickList(int ACol, int ARow) {
    QStringList items;
    GetPickList(ACol, ARow, items);
    return items;
}

// Offers the fields of each datasource in the form "name.field", with "name.*" ahead of them where
// the site shows the asterisk item.
void TqvQueryBuilderSelectListControl::FillExpressionPickList(QStringList& AItems) const {
    for (TqvDatasource* datasource : qvUnionSubQueryDatasources(fSelectList->UnionSubQuery())) {
        const QString name = datasource->NameInQuery();
        if (fSite.IsAsteriskItemVisible())
            AItems.append(name + QStringLiteral(".*"));
        TqvMetadataFieldsList* fields = datasource->Fields();
        // A datasource without a field list still keeps its asterisk entry.
        if (fields == nullptr)
            continue;
        const bool altNames = fSite.GetUseAltNames();
        for (int i = 0; i < fields->Count(); ++i) {
            const TqvMetadataField* field = fields->GetItems(i);
            // A field with an empty alternative name is listed under its plain name even when
            // alternative names are on.
            const QString text =
                altNames && !field->AltName().isEmpty() ? field->AltName() : field->NameStr();
            AItems.append(name + QLatin1Char('.') + text);
        }
    }
}

void TqvQueryBuilderSelectListControl::FillSortTypePickList(QStringList& AItems) const {
    const QString ascending = TqvSelectItem::GetSortTypeText(stAsc);
    const QString descending = TqvSelectItem::GetSortTypeText(stDesc);
    // The empty entry comes first and stands for no sorting.
    AItems << QString() << ascending << descending;
    TqvBaseSQLContext* context = fSite.SQLContext();
    const bool nullOrdering = context != nullptr && context->SyntaxProvider() != nullptr &&
                              context->SyntaxProvider()->IsSupportNullOrdering();
    // The null-ordering entries need both the dialect's support and the option; without a context
    // or syntax provider, support counts as missing.
    if (!nullOrdering || !Options().ShowNullOrderingInSortTypeColumn())
        return;
    const QString first = QStringLiteral(" Nulls First");
    const QString last = QStringLiteral(" Nulls Last");
    AItems << ascending + first << ascending + last << descending + first << descending + last;
}

void TqvQueryBuilderSelectListControl::FillSortOrderPickList(const TqvSelectItem* AItem,
                                                             QStringList& AItems) const {
    int count = fSelectList->OrderByItemsCount();
    // An item that is not sorted yet would add a place to the ORDER BY list. With 2 sorted items
    // it is offered 1 to 3, while a sorted item is offered 1 and 2.
    if (AItem->SortType() == stNone)
        ++count;
    for (int i = 1; i <= count; ++i)
        AItems.append(QString::number(i));
}

void TqvQueryBuilderSelectListControl::GetPickList(int ACol, int ARow, QStringList& AItems) {
    // Cleared before the checks, so a cell without a list hands back an empty one and no
    // leftovers.
    AItems.clear();
    const TqvSelectItem* item = ItemOfRow(ARow);
    TqvQueryBuilderSelectListControlColumn kind;
    if (item == nullptr || !ColumnKind(ACol, kind))
        return;
    switch (kind) {
    case slcExpression:
        FillExpressionPickList(AItems);
        return;
    case slcSortType:
        FillSortTypePickList(AItems);
        return;
    case slcSortOrder:
        FillSortOrderPickList(item, AItems);
        return;
    case slcGroupingType:
        item->GetGroupingTypeStringList(AItems);
        return;
    case slcConditionsType:
        AItems << qvAstMessage(kqvQBConditionsTypeWhere) << qvAstMessage(kqvQBConditionsTypeHaving);
        return;
    case slcAggregate:
        item->GetAggregateStringList(AItems);
        return;
    case slcConditions:
        // Asks the same test as the button, so an ordinary criteria cell gets no entries.
        if (GetDisplayCombobox(ACol, ARow))
            AItems << QStringLiteral("= True") << QStringLiteral("= False");
        return;
    case slcSelect:
    case slcAlias:
    case slcGrouping:
        return;
    }
}

// ---- commit ----

void TqvQueryBuilderSelectListControl::SetConditionsTypeText(TqvSelectItem* AItem,
                                                             const QString& AText) {
    // Empty text leaves the present type as it is.
    const QString text = AText.trimmed().toUpper();
    if (text.isEmpty())
        return;
    // Both the SQL word and the localised caption are accepted, in either case: "having" and "For
    // groups" give ctHaving. Other text counts as ctWhere.
    const bool having =
        text == QStringLiteral("HAVING") ||
        text.compare(qvAstMessage(kqvQBConditionsTypeHaving), Qt::CaseInsensitive) == 0;
    AItem->SetConditionsTypeUI(having ? ctHaving : ctWhere);
}

// Passes the text to the item's setter for that kind. It raises no cell events itself; SetCellText
// does that around the call.
void TqvQueryBuilderSelectListControl::WriteCellText(TqvQueryBuilderSelectListControlColumn AKind,
                                                     int ACol, TqvSelectItem* AItem,
                                                     const QString& AText) {
    switch (AKind) {
    case slcExpression:
        AItem->SetExpressionStringUI(AText);
        return;
    case slcAggregate:
        AItem->SetAggregateStringUI(AText);
        return;
    case slcAlias:
        AItem->SetAliasStringUI(AText);
        return;
    case slcSortType:
        AItem->SetSortTypeString(AText);
        return;
    case slcSortOrder:
        AItem->SetSortOrderString(AText);
        return;
    case slcConditionsType:
        SetConditionsTypeText(AItem, AText);
        return;
    case slcGroupingType:
        AItem->SetGroupingTypeString(AText);
        return;
    case slcConditions:
        AItem->SetConditionString(ACol - fFirstConditionColumnNum, AText);
        return;
    case slcSelect:
    case slcGrouping:
        return;
    }
}

// The way an edited text enters the model: the site is asked first, then the item is written, then
// the site is told. A refused or unchanged text ends the call without a write and without the
// second event.
void TqvQueryBuilderSelectListControl::SetCellText(int ACol, int ARow, const QString& AText) {
    TqvSelectItem* item = ItemOfRow(ARow);
    TqvQueryBuilderSelectListControlColumn kind;
    if (item == nullptr || !ColumnKind(ACol, kind))
        return;
    // Read before the write, because both events report it.
    const QString oldText = GetCellText(ACol, ARow);
    QString newText = AText;
    // Lives until the method returns, so the events and the write fall within one update of the
    // select list.
    TqvModelUpdateScope update(fSelectList, QStringLiteral("SetCellText"));
    if (!fSite.DoGridCellChanging(item, this, ACol, ARow, oldText, newText) || newText == oldText)
        return;
    WriteCellText(kind, ACol, item, newText);
    fSite.DoGridCellChanged(item, this, ACol, ARow, oldText, newText);
}

TqvGridInplaceEditor* TqvQueryBuilderSelectListControl::CreateEditor(TqvEditStyle,
                                                                     QWidget* AParent) {
    // The edit style is ignored, since one editor class serves the different kinds of cell.
    return new TqvQueryBuilderSelectListInplaceEdit(this, AParent);
}

// ---- the factory ----

TqvQueryBuilderSelectListControl* qvCreateSelectListGrid(IqvQueryBuilderSite& ASite,
                                                         TqvSelectList* ASelectList) {
    // The grid needs a tab sheet to live on: if the union part has no page, or a page of another
    // class, the result is nullptr and callers have to expect that.
    auto* page = qobject_cast<TqvUnionSubQueryTabSheet*>(ASelectList->UnionSubQuery()->UnionPage());
    if (page == nullptr)
        return nullptr;
    // The page's columns panel becomes the parent, and the constructor places the grid in it.
    return new TqvQueryBuilderSelectListControl(ASelectList, ASite, page->GetColumnsPanel());
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_select_list_grid.cpp"
