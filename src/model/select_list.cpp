/*
 * Keeps the rows of the select-list grid in order and fills, moves, searches and empties them. The
 * editing operations open a TqvModelUpdateScope and change the rows inside it; when the outermost
 * update ends, DoAfterUpdated restores the single empty last row, rebuilds the grid and refreshes
 * the datasource checks. The ORDER BY, WHERE and HAVING lists hold pointers to the same rows as
 * fItems, so a row that goes away has to leave all four through ItemDestroyed.
 */
#include "model/select_list.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/context/sql_context.h"
#include "model/control_interface_cast.h"
#include "model/erase_from_back.h"
#include "model/first_error.h"
#include "model/select_item.h"
#include "model/select_list_datasources.h"
#include "model/select_messages.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <climits>

// ---- life ----

TqvSelectList::TqvSelectList(TqvUnionSubQuery* AOwner, IqvQueryBuilder* AQueryBuilder)
    : TqvQueryBuilderControlOwner(AOwner, AOwner, AQueryBuilder)
    , fUnionSubQuery(AOwner) {
    // LastOrNewItem finds this row empty, so the first field or expression added fills it instead
    // of making a second row.
    AppendItem();
}

TqvSelectList::~TqvSelectList() = default;

void TqvSelectList::Destroy() {
    // The rows see the list going and leave its lists alone.
    fWhereItemsOrder.clear();
    fHavingItemsOrder.clear();
    fOrderByItems.clear();
    TqvFirstError errors;
    // An error of the base teardown is held back, so that the row list and the clause nodes are
    // still released before Rethrow raises it.
    errors.Run([this] { TqvQueryBuilderControlOwner::Destroy(); });
    fItems.clear();
    astSelectList.reset();
    astGroupBy.reset();
    astOrderBy.reset();
    errors.Rethrow();
}

IqvSelectListControl* TqvSelectList::ISelectListControl() const {
    return qvControlInterface<IqvSelectListControl>(SelectListControl());
}

QObject* TqvSelectList::CreateControlAt(int i) {
    return CreateControlOfKind(i, {ckSelectListGrid});
}

// ---- rows ----

TqvSelectItem* TqvSelectList::GetItems(int AIndex) const {
    qvAstCheckListIndex(AIndex, Count());
    return fItems[AIndex];
}

TqvSelectItem* TqvSelectList::AppendItem() {
    auto* item = new TqvSelectItem(this, QueryBuilder());
    fItems.append(item);
    // A row added before the list has its controls gets none here.
    if (ControlsCreated() && item->IsOwnerControlsCreated())
        item->CreateControl();
    return item;
}

TqvSelectItem* TqvSelectList::InsertItem(int NewIndex) {
    // The limit is Count() + 1 because the new row may also go behind the last one: with 3 rows, 0
    // to 3 are accepted.
    qvAstCheckListIndex(NewIndex, Count() + 1);
    // Holds back DoAfterUpdated until the row is in place. Run between the append and the move, it
    // would find two empty rows at the end and delete the new one.
    TqvModelUpdateScope update(this, QStringLiteral("InsertItem"));
    TqvSelectItem* item = AppendItem();
    Move(Count() - 1, NewIndex);
    return item;
}

void TqvSelectList::DeleteLastItem() {
    // Nothing here takes the row out of fItems. That is left to ItemDestroyed, and the loop in
    // DoAfterUpdated needs it so that Count() goes down.
    fItems.last()->Free();
}

TqvSelectItem* TqvSelectList::LastOrNewItem() {
    // Only the last row is looked at; an empty row between filled ones is not reused.
    if (!fItems.isEmpty() && fItems.last()->ExpressionString().isEmpty())
        return fItems.last();
    return AppendItem();
}

void TqvSelectList::Move(int OldIndex, int NewIndex) {
    qvAstCheckListIndex(OldIndex, Count());
    qvAstCheckListIndex(NewIndex, Count());
    fItems.move(OldIndex, NewIndex);
    NotifySQLUpdated();
}

void TqvSelectList::Clear() {
    // The emptied rows stay until the outermost update ends; then DoAfterUpdated trims the empty
    // tail, so four emptied rows come down to one.
    TqvModelUpdateScope update(this, QStringLiteral("Clear"));
    for (qsizetype i = fItems.size() - 1; i >= 0; --i)
        fItems[i]->Clear();
    NotifySQLUpdated();
}

void TqvSelectList::ItemDestroyed(TqvSelectItem* AItem) {
    TqvModelUpdateScope update(this, QStringLiteral("ItemDestroyed"));
    // The search starts at the back, which is quick for the trailing rows that DeleteLastItem
    // frees.
    qvEraseOnceFromBack(fItems, AItem);
    qvEraseOnceFromBack(fOrderByItems, AItem);
    qvEraseOnceFromBack(fWhereItemsOrder, AItem);
    fHavingItemsOrder.removeAll(AItem);
    NotifySQLUpdated();
}

// ---- filling rows ----

TqvSelectItem* TqvSelectList::AddField(TqvDatasource* Datasource,
                                       const TSQLQualifiedName* FieldName) {
    TqvModelUpdateScope update(this, QStringLiteral("AddField"));
    TqvSelectItem* item = LastOrNewItem();
    item->SetFieldExpression(Datasource, FieldName);
    return item;
}

TqvSelectItem* TqvSelectList::AddField(TqvDatasource* Datasource, const QString& FieldName) {
    // The name is parsed before any row is touched, so a bad one raises the error with the list
    // unchanged.
    const std::unique_ptr<TSQLQualifiedName> name =
        SQLContext()->ParseQualifiedNameQuoteIfNeed(FieldName);
    if (!name)
        throw EqvException(qvAstMessage(kqvQBBadFieldName, {FieldName}));
    return AddField(Datasource, name.get());
}

TqvSelectItem* TqvSelectList::InsertField(int AIndex, TqvDatasource* ADatasource,
                                          const TSQLQualifiedName* AFieldName) {
    // The scope must also cover the filling. If the update ended inside InsertItem, a row inserted
    // at the end would still be empty and could be trimmed before it gets its field.
    TqvModelUpdateScope update(this, QStringLiteral("InsertField"));
    TqvSelectItem* item = InsertItem(AIndex);
    item->SetFieldExpression(ADatasource, AFieldName);
    return item;
}

TqvSelectItem* TqvSelectList::AddExpression(const QString& Expression) {
    TqvModelUpdateScope update(this, QStringLiteral("AddExpression"));
    TqvSelectItem* item = LastOrNewItem();
    item->SetExpressionString(Expression);
    return item;
}

TqvSelectItem* TqvSelectList::InsertExpression(int AIndex, const QString& AExpression) {
    TqvModelUpdateScope update(this, QStringLiteral("InsertExpression"));
    TqvSelectItem* item = InsertItem(AIndex);
    item->SetExpressionString(AExpression);
    return item;
}

TqvSelectItem* TqvSelectList::AddASTExpression(TSQLSelectItem* AExpression) {
    TqvModelUpdateScope update(this, QStringLiteral("AddASTExpression"));
    TqvSelectItem* item = AppendItem();
    item->LoadFromAST(AExpression, true);
    return item;
}

TqvSelectItem* TqvSelectList::InsertASTExpression(int AIndex, TSQLSelectItem* AExpression) {
    TqvModelUpdateScope update(this, QStringLiteral("InsertASTExpression"));
    TqvSelectItem* item = InsertItem(AIndex);
    item->LoadFromAST(AExpression, true);
    return item;
}

// A row matches when its expression is bound to this very FROM node and names the same column.
// With a null AFieldName it matches when it is bound to the node but has no column. A null ASource
// matches no row.
bool TqvSelectList::IsFieldRow(const TqvSelectItem* AItem, TSQLFromSource* ASource,
                               const TSQLQualifiedName* AFieldName) const {
    if (!ASource || AItem->ExpressionDatasourceAST() != ASource)
        return false;
    if (!AFieldName)
        return AItem->ExpressionColumnAST() == nullptr;
    return AItem->ExpressionColumnAST() &&
           SQLContext()->IsQualifiedNamesEqual(AItem->ExpressionColumnAST(), AFieldName);
}

TqvSelectItem* TqvSelectList::FindField(TqvDatasource* Datasource,
                                        const TSQLQualifiedName* FieldName) const {
    TSQLFromSource* source = qvDatasourceFromSource(Datasource);
    for (TqvSelectItem* item : fItems)
        if (IsFieldRow(item, source, FieldName))
            return item;
    return nullptr;
}

void TqvSelectList::RemoveFields(TqvDatasource* Datasource, const TSQLQualifiedName* FieldName) {
    TqvModelUpdateScope update(this, QStringLiteral("RemoveFields"));
    TSQLFromSource* source = qvDatasourceFromSource(Datasource);
    TqvSelectItemsList cleared;
    // Runs over a copy, so that a change to fItems while a row is edited cannot disturb the loop.
    for (TqvSelectItem* item : TqvSelectItemsList(fItems)) {
        if (!IsFieldRow(item, source, FieldName))
            continue;
        item->SetSelect(false);
        // A row that carries criteria stays as a condition.
        if (item->ConditionsCount() == 0) {
            cleared.append(item);
            item->Clear();
        }
    }
    if (cleared.isEmpty())
        return;
    // The target is the last row that still has an expression. With rows A, B, C, D and an empty
    // one, clearing B gives target 3, and moving B there leaves A, C, D, B, empty; the trim after
    // the update then drops one of the two empty rows. Several cleared rows go to the same index
    // in turn and so keep their order. When no row has an expression, the last row is the target.
    int target = Count() - 1;
    while (target >= 0 && !fItems[target]->Expression())
        --target;
    if (target < 0)
        target = Count() - 1;
    for (TqvSelectItem* item : cleared) {
        const int index = IndexOf(item);
        if (index >= 0 && index < target)
            fItems.move(index, target);
    }
    NotifySQLUpdated();
}

// ---- bookkeeping of the rows ----

void TqvSelectList::AddOrderByItem(TqvSelectItem* AItem) {
    // The place in this list is the row's place in ORDER BY, so a row already sorted keeps its
    // position.
    if (!fOrderByItems.contains(AItem))
        fOrderByItems.append(AItem);
}

void TqvSelectList::RemoveOrderByItem(TqvSelectItem* AItem) {
    fOrderByItems.removeAll(AItem);
}

void TqvSelectList::MoveOrderByItem(TqvSelectItem* AItem, int ANewIndex) {
    qvAstCheckListIndex(ANewIndex, OrderByItemsCount());
    // AItem has to be in ORDER BY already: indexOf gives -1 for another row, which is no valid
    // index for the move.
    fOrderByItems.move(fOrderByItems.indexOf(AItem), ANewIndex);
}

TqvSelectItem* TqvSelectList::GetOrderByItems(int AIndex) const {
    qvAstCheckListIndex(AIndex, OrderByItemsCount());
    return fOrderByItems[AIndex];
}

void TqvSelectList::RemoveConditionOrder(TqvSelectItem* AItem) {
    // Both lists are cleared, so the caller need not know which clause the row belonged to.
    fWhereItemsOrder.removeAll(AItem);
    fHavingItemsOrder.removeAll(AItem);
}

void TqvSelectList::AddConditionOrder(TqvConditionsType AGroup, TqvSelectItem* AItem) {
    TqvSelectItemsList* order = nullptr;
    if (AGroup == ctWhere)
        order = &fWhereItemsOrder;
    else if (AGroup == ctHaving)
        order = &fHavingItemsOrder;
    else
        throw EqvException(
            QStringLiteral("TqvSelectList.AddConditionOrder: invalid param value: AGroup=ctNone"));
    // A row with several conditions is listed once, at the place of its first.
    if (!order->contains(AItem))
        order->append(AItem);
}

// ---- aliases and the shape of the query ----

bool TqvSelectList::IsAliasAssigned(const TastTokenIdentifier* AAlias) const {
    for (TqvSelectItem* item : fItems) {
        const TSQLAliasExpression* alias = item->Alias();
        // Unselected rows count too, and the SQL context compares the names, not a plain text
        // comparison.
        if (alias && alias->Alias() && SQLContext()->CompareTokens(alias->Alias(), AAlias) == 0)
            return true;
    }
    return false;
}

bool TqvSelectList::IsUniqueColumnName(const TastTokenIdentifier* AAlias,
                                       const TqvSelectItem* AForSelectItem) const {
    for (TqvSelectItem* item : fItems) {
        // An unselected row outputs no column and cannot clash. With a null AForSelectItem no row
        // is exempt.
        if (item == AForSelectItem || !item->Select())
            continue;
        if (item->GetOccupiedColumnNames()->FindByIdToken(AAlias) >= 0)
            return false;
    }
    return true;
}

std::unique_ptr<TastTokenIdentifier> TqvSelectList::CreateUniqueAlias(const QString& APrefix,
                                                                      int AStartIndex) const {
    std::unique_ptr<TastTokenIdentifier> alias =
        TastTokenIdentifier::Create(SQLContext(), APrefix, false);
    // Prefix "Col" with start 0 tries Col, Col1, Col2; with start 1 it begins at Col1. At INT_MAX
    // the name is returned even if it is taken, which ends the loop before the counter can
    // overflow.
    for (int i = AStartIndex;; ++i) {
        alias->SetToken(i <= 0 ? APrefix : APrefix + QString::number(i));
        if ((IsUniqueColumnName(alias.get(), nullptr) && !IsAliasAssigned(alias.get())) ||
            i == INT_MAX)
            return alias;
    }
}

void TqvSelectList::AssignAliasesToDuplicateColumnNames() {
    TqvModelUpdateScope update(this, QStringLiteral("AssignAliasesToDuplicateColumnNames"));
    for (TqvSelectItem* item : TqvSelectItemsList(fItems))
        if (item->Select() && item->Alias() && item->IsSupportsAlias() &&
            item->IsColumnNamesConflict())
            item->CreateUniqueAlias();
}

bool TqvSelectList::IsQueryWithGrouping() const {
    return std::any_of(fItems.begin(), fItems.end(),
                       [](const TqvSelectItem* AItem) { return AItem->Grouping(); });
}

bool TqvSelectList::IsQueryWithAggregates() const {
    return std::any_of(fItems.begin(), fItems.end(),
                       [](const TqvSelectItem* AItem) { return AItem->Aggregate() != nullptr; });
}

int TqvSelectList::GetMaxConditionCount() {
    return GetConditionsCountOfTypes({ctNone, ctWhere, ctHaving});
}

// The result is the largest count among the rows of these types, not their sum. Rows may be
// trimmed on the way, so the method is not const.
int TqvSelectList::GetConditionsCountOfTypes(TqvConditionsTypes ATypes) {
    int result = 0;
    for (TqvSelectItem* item : fItems) {
        if (!ATypes.Contains(item->ConditionsType()))
            continue;
        // Only a row that would raise the maximum is worth trimming. With a maximum of 2, a row of
        // 4 conditions that trims to 3 makes it 3, and a row of 1 is left alone.
        if (item->ConditionsCount() > result)
            item->TrimConditions();
        result = std::max(result, item->ConditionsCount());
    }
    return result;
}

// ---- end of an update ----

void TqvSelectList::DoAfterUpdated() {
    if (!IsDestroying()) {
        // First an empty last row is ensured, then surplus ones go: A, B, empty, empty becomes A,
        // B, empty. The loop stops at the first filled row from the end, so gaps further up
        // remain.
        if (fItems.isEmpty() || fItems.last()->Expression())
            AppendItem();
        while (Count() > 1 && !fItems[Count() - 2]->Expression())
            DeleteLastItem();
        // A row that only carries a condition, grouping or sorting is not selected and leaves the
        // flag as it is.
        if (std::any_of(fItems.cbegin(), fItems.cend(), [](const TqvSelectItem* AItem) {
                return AItem->Select() && AItem->Expression();
            }))
            fReadWithoutItems = false;
        // Comes after the trimming, so that the grid is rebuilt from the final rows.
        RefreshControl();
        qvUpdateDatasourceChecks(fUnionSubQuery);
    }
    TqvQueryBuilderControlOwner::DoAfterUpdated();
}

void TqvSelectList::RefreshControl() {
    IqvSelectListControl* grid = ISelectListControl();
    if (!grid)
        return;
    fIsListLoading = true;
    // The flag is reset on both ways out; otherwise an exception from the grid would leave
    // IsListLoading() true for good.
    try {
        grid->RebuildColumns();
    } catch (...) {
        fIsListLoading = false;
        throw;
    }
    fIsListLoading = false;
}

void TqvSelectList::GetASTChildren(TastNodeBaseList& AList) const {
    TqvQueryBuilderControlOwner::GetASTChildren(AList);
    // Either node is null until its clause has been loaded.
    if (astSelectList)
        AList.push_back(astSelectList.get());
    if (astGroupBy)
        AList.push_back(astGroupBy.get());
}
