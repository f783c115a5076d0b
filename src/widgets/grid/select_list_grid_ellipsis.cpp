// The ellipsis button of the select-list grid's in-place editor: the sub-queries of the
// cell, and the host's custom expression builder.

#include "core/sql/ast/ast_messages.h"
#include "model/expression_builder_params.h"
#include "model/select_item.h"
#include "model/sub_query_proxy.h"
#include "widgets/grid/select_list_grid.h"
#include "widgets/grid/select_list_inplace_edit.h"
#include "widgets/options/select_list_options.h"
#include "widgets/query_builder_site.h"

#include <QLineEdit>

#include <memory>

namespace {

// Works out what pressing the ellipsis button does for the current cell: run the host's expression
// builder, activate a sub-query, or open a popup menu that offers both. EllipsisAction collects
// sub-queries from the node that CellNode returns and chooses by their number and by
// IsExpressionBuilderOffered. RunExpressionBuilder writes an open editor's text into the model
// before it reads the cell and calls the host, so the builder never sees stale text. The edit menu
// handlers act on the open in-place editor and do nothing without one.
inline constexpr TqvAstMessage kqvQBExpressionBuilder{"qvQBExpressionBuilder",
                                                      "Build expression..."};
// Criteria indexes start at 0, so -1 can stand for the Expression cell in the same integer
// parameter.
inline constexpr int kEllipsisExpressionCell = -1;

} // namespace

QString qvBuildExpressionCaption() {
    return qvAstMessage(kqvQBExpressionBuilder);
}

TastNode* TqvQueryBuilderSelectListControl::CellNode(TqvSelectItem* AItem, int ACol) const {
    TqvQueryBuilderSelectListControlColumn kind;
    if (AItem == nullptr || !ColumnKind(ACol, kind))
        return nullptr;
    if (kind == slcExpression)
        return AItem->Expression();
    // Criteria are numbered from the first criteria column: if that is column 9, column 11 edits
    // criterion 2.
    if (kind == slcConditions)
        return AItem->GetASTCondition(ACol - fFirstConditionColumnNum);
    return nullptr;
}

bool TqvQueryBuilderSelectListControl::IsExpressionBuilderOffered(int ACol) const {
    TqvQueryBuilderSelectListControlColumn kind;
    if (!ColumnKind(ACol, kind) || !fSite.IsCustomExpressionBuilderAvailable())
        return false;
    const TqvAffectedColumns columns = Options().UseCustomExpressionBuilder;
    return (kind == slcExpression && columns.testFlag(qvColumnExpressions)) ||
           (kind == slcConditions && columns.testFlag(qvColumnConditions));
}

void TqvQueryBuilderSelectListControl::EllipsisAction(const QPoint& AScreenPoint) {
    TqvSelectItem* item = ItemOfRow(Row());
    TqvQueryBuilderSelectListControlColumn kind;
    if (item == nullptr || !ColumnKind(Col(), kind) ||
        (kind != slcExpression && kind != slcConditions))
        return;
    TqvSubQueryProxiesList proxies;
    // A cell without a node leaves the list empty, so it is treated like an expression that has no
    // sub-query.
    if (TastNode* node = CellNode(item, Col()))
        TqvQueryBuilderControlOwner::CollectSubQueryProxies(proxies, node);
    const bool builder = IsExpressionBuilderOffered(Col());
    if (proxies.isEmpty()) {
        if (builder)
            RunExpressionBuilder();
        return;
    }
    // With one sub-query and no builder there is a single possible action, so no menu is needed.
    if (proxies.size() == 1 && !builder) {
        if (TqvSubQuery* subQuery = proxies.first()->SubQuery())
            fSite.SetActiveSubQuery(subQuery);
        return;
    }
    // The popup menu belongs to the site and is reused, so earlier items have to go before new
    // ones are added.
    fSite.ClearPopupMenu();
    if (builder) {
        fSite.AddPopupMenuItem(
            nullptr, qvBuildExpressionCaption(),
            TqvMenuClickEvent(this, &TqvQueryBuilderSelectListControl::BuildExpressionClick),
            {.Default = true}, nullptr);
        fSite.AddPopupMenuSeparator(nullptr, {});
    }
    item->AddSubQueriesMenuItems(proxies);
    fSite.DoValidatePopupMenu(item, InplaceEditor());
    fSite.PopupMenuAt(AScreenPoint);
}

void TqvQueryBuilderSelectListControl::BuildExpressionClick(IqvMenuItem*) {
    RunExpressionBuilder();
}

// ---- the in-place editor's menu ----

namespace {

TqvQueryBuilderSelectListInplaceEdit* SelectListEditor(const TqvDrawGridBase& AGrid) {
    // The cast gives null both when no editor exists and when it is of another class, so callers
    // test the result.
    return qobject_cast<TqvQueryBuilderSelectListInplaceEdit*>(AGrid.InplaceEditor());
}

} // namespace

void TqvQueryBuilderSelectListControl::InsertSubQueryClick(IqvMenuItem*) {
    if (auto* editor = SelectListEditor(*this))
        editor->InsertSubQueryTemplate();
}

void TqvQueryBuilderSelectListControl::CutClick(IqvMenuItem*) {
    if (auto* editor = SelectListEditor(*this))
        editor->LineEdit()->cut();
}

void TqvQueryBuilderSelectListControl::CopyClick(IqvMenuItem*) {
    if (auto* editor = SelectListEditor(*this))
        editor->LineEdit()->copy();
}

void TqvQueryBuilderSelectListControl::PasteClick(IqvMenuItem*) {
    if (auto* editor = SelectListEditor(*this))
        editor->Paste();
}

void TqvQueryBuilderSelectListControl::SelectAllClick(IqvMenuItem*) {
    if (auto* editor = SelectListEditor(*this))
        editor->LineEdit()->selectAll();
}

void TqvQueryBuilderSelectListControl::RunExpressionBuilder() {
    TqvSelectItem* item = ItemOfRow(Row());
    TqvQueryBuilderSelectListControlColumn kind;
    // Only the host's having a builder is checked here; EllipsisAction applies the per-column
    // option before it calls.
    if (item == nullptr || !ColumnKind(Col(), kind) || !fSite.IsCustomExpressionBuilderAvailable())
        return;
    // The builder starts from what the user typed, as the model has normalised it.
    if (auto* editor = SelectListEditor(*this))
        SetCellText(Col(), Row(), editor->LineEdit()->text());
    // The commit may have rebuilt the rows: the item of the current row is read again.
    item = ItemOfRow(Row());
    if (item == nullptr)
        return;
    const QString expression = GetCellText(Col(), Row());
    QWidget* component = fSite.ComponentWidget();
    // The open editor's rectangle is preferred to the cell's, as the two can differ.
    QRect bounds =
        InplaceEditor() != nullptr ? InplaceEditor()->geometry() : CellRect(Col(), Row());
    // Only the origin is converted, from viewport to component coordinates, and the size stays.
    // With the viewport at (10, 200) in the component, a cell at (120, 40) becomes (130, 240).
    bounds.moveTopLeft(viewport()->mapTo(component, bounds.topLeft()));
    const int index =
        kind == slcConditions ? Col() - fFirstConditionColumnNum : kEllipsisExpressionCell;
    // Shared ownership lets the parameters outlive this call if the host keeps a copy.
    auto params = std::make_shared<TqvExpressionBuilderParams>(
        item, index, bounds.left(), bounds.top(), bounds.width(), bounds.height(), expression,
        CellPickList(Col(), Row()));
    fSite.DoCustomExpressionBuilder(params);
    // This brings the row selection in line with the current row; it does not move the current
    // cell. The editor is then looked up again, because the builder's changes may have closed or
    // replaced it.
    SelectCell(Col(), Row());
    if (auto* editor = SelectListEditor(*this))
        editor->LineEdit()->selectAll();
}

// ---- what a new expression from the builder asks of the grid ----

bool TqvQueryBuilderSelectListControl::CanFocus() {
    return isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus;
}

void TqvQueryBuilderSelectListControl::SetFocus() {
    setFocus();
}

bool TqvQueryBuilderSelectListControl::IsEditorOpen() {
    return EditorMode();
}

void TqvQueryBuilderSelectListControl::ShowEditor() {
    // The qualified name calls the base implementation; an unqualified call would come back here
    // without end.
    TqvDrawGridBase::ShowEditor();
}
