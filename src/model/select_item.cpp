/*
 * Holds one row of a select list as separate pieces (expression, aggregate, alias, criteria cells,
 * sorting, grouping) and puts them together into syntax nodes on request. Loading moves or copies
 * parsed nodes into the pieces; FinalizeLoading then splits an aggregate call from its parameter
 * and settles the criteria type. The result methods build from clones, so the row keeps its own
 * nodes. Two bare pointers remember the column and FROM source behind the expression, so
 * UpdateExpressionSource must follow each change of it. Editing methods work inside a
 * TqvModelUpdateScope and call NotifySQLUpdated; DoSQLUpdated drops what the expression no longer
 * allows.
 */
#include "model/select_item.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/first_error.h"
#include "model/select_item_trees.h"
#include "model/select_list.h"
#include "model/select_list_datasources.h"
#include "model/sub_query.h"
#include "model/sub_query_proxy.h"
#include "model/tree_operations.h"
#include "model/union_sub_query.h"

// ---- life ----

TqvSelectItem::TqvSelectItem(TqvSelectList* AOwner, IqvQueryBuilder* AQueryBuilder)
    : TqvQueryBuilderControlOwner(AOwner, AOwner, AQueryBuilder)
    , fSelectList(AOwner) {}

TqvSelectItem::~TqvSelectItem() = default;

// The stages share one TqvFirstError and the rethrow comes last, after the base class has had its
// turn.
void TqvSelectItem::Destroy() {
    TqvFirstError errors;
    // A list that is itself being destroyed is not told about the loss of each row.
    if (!fSelectList->IsDestroying())
        errors.Run([this] { fSelectList->ItemDestroyed(this); });
    errors.Run([this] {
        // The bare pointers are cleared before the trees go, as the column pointer leads into
        // astExpression.
        fExpressionDatasourceAST = nullptr;
        fExpressionColumnAST = nullptr;
        astExpression.reset();
        astAlias.reset();
        astConditions.clear();
        astAggregate.reset();
        astOrderByItem.reset();
    });
    errors.Run([this] { TqvQueryBuilderControlOwner::Destroy(); });
    errors.Rethrow();
}

// Looked up in the list on each call and not stored, so it stays right when rows move.
int TqvSelectItem::Index() const {
    return fSelectList->IndexOf(this);
}

// ---- expression ----

TSQLExpressionItem* TqvSelectItem::ExpressionItem() const {
    // astExpression holds either an expression or a whole select item such as t.*; for the latter,
    // and for an empty row, this is null. Callers use that to tell the two apart.
    return qvAstCast<TSQLExpressionItem>(astExpression.get());
}

// The text of the expression alone: a row split from Sum(x) answers x, without the aggregate or
// the alias.
QString TqvSelectItem::ExpressionString() const {
    if (!astExpression)
        return QString();
    return qvNodeSQL(astExpression.get(), SQLContext()->SQLBuilderExpression());
}

TqvDatasource* TqvSelectItem::ExpressionDatasource() const {
    return qvDatasourceOfFromSource(fExpressionDatasourceAST);
}

TqvMetadataField* TqvSelectItem::ExpressionField() const {
    // A row for all columns of a table has a source but no column, so it ends here with no field.
    if (!fExpressionDatasourceAST || !fExpressionColumnAST)
        return nullptr;
    TqvMetadataFieldsList* fields = fExpressionDatasourceAST->FieldsList();
    if (!fields)
        return nullptr;
    // The field is searched by name on each call, so no pointer into the metadata is kept that
    // could go stale.
    const int index = fields->FindFieldByName(fExpressionColumnAST);
    return index >= 0 ? fields->GetItems(index) : nullptr;
}

// Recomputes both pointers from the present tree. They are cleared first, so an expression that is
// no plain column, such as t.a + 1, leaves none behind.
void TqvSelectItem::UpdateExpressionSource() {
    fExpressionDatasourceAST = nullptr;
    fExpressionColumnAST = nullptr;
    if (TSQLExpressionItem* item = ExpressionItem()) {
        // Brackets around it do not matter: (t.a) counts as the column t.a.
        if (auto* column = qvAstCast<TSQLExpressionColumn>(StripBrackets(item))) {
            fExpressionColumnAST = column->Column();
            fExpressionDatasourceAST =
                fExpressionColumnAST ? fExpressionColumnAST->Datasource() : nullptr;
        }
    } else if (auto* all = qvAstCast<TSQLSelectItemAllTableColumns>(astExpression.get())) {
        // Only the source is known here; the column pointer stays null, since the item stands for
        // many columns.
        fExpressionDatasourceAST =
            all->DatabaseObject() ? all->DatabaseObject()->Datasource : nullptr;
    }
}

// Simplifies the tree, then binds its names against the CTEs and FROM sources that this row can
// see.
void TqvSelectItem::FixupExpression(TastNode* ANode) {
    if (!ANode)
        return;
    ANode->SimplifyTreeRecursive();
    TqvCteItemsList ctes;
    TqvFromSourcesList sources;
    GatherPrepareAndFixupContext(ctes, sources, true);
    // A derived table made of the row's own sub-query cannot be seen from inside it.
    TqvSubQuery* own = fSelectList->UnionSubQuery()->RootQuery();
    // Going down keeps the indexes still to be visited right after removeAt: taking out source 2
    // does not move sources 1 and 0.
    for (qsizetype i = sources.size() - 1; i >= 0; --i) {
        auto* derived = qvAstCast<TSQLFromQuery>(sources[i]);
        if (!derived)
            continue;
        // The derived table may hold a proxy for the model's sub-query or the sub-query's
        // statement itself, so both forms are compared with the row's own root.
        auto* proxy = dynamic_cast<TqvSubSelectStatementProxy*>(derived->SubQuery());
        if ((proxy && proxy->SubQuery() == own) || derived->SubQuery() == own->SubQueryAST())
            sources.removeAt(i);
    }
    qvPrepareAndFixupRecursive(ANode, ctes, sources);
}

// Installs a new tree and gives its sub-queries their model objects. Names are not bound here;
// TakeExpression does that afterwards.
void TqvSelectItem::SetExpressionNode(std::unique_ptr<TastNode> AExpression) {
    // The old tree goes last: its sub-queries are children of this row.
    std::unique_ptr<TastNode> old = std::exchange(astExpression, std::move(AExpression));
    // Has to run before the method ends, when the old tree is freed and pointers into it would
    // dangle.
    UpdateExpressionSource();
    LoadSubQueriesFromAST(astExpression.get());
}

// ---- loading ----

namespace {

// A copy of an expression that a row takes while the original goes: each column of it,
// down to those of nested sub-selects, is unbound with its source's prefix written into
// its name. A plain copy keeps the original's bindings, which point into the original
// tree and into the statements its sub-query proxies build for copies; both are freed
// once the row holds the copy, and the sub-queries of the copy are loaded from it before
// this row's level is bound again.
std::unique_ptr<TSQLExpressionItem> UnboundCopy(const TSQLExpressionItem* AExpression,
                                                TqvBaseSQLContext* AContext) {
    std::unique_ptr<TSQLExpressionItem> copy = AExpression->Clone(AContext);
    qvRestoreColumnPrefixRecursive(copy.get(), true);
    return copy;
}

} // namespace

void TqvSelectItem::Clear() {
    TqvModelUpdateScope update(this, QStringLiteral("Clear"));
    // Cleared ahead of the tree they point into.
    fExpressionDatasourceAST = nullptr;
    fExpressionColumnAST = nullptr;
    astExpression.reset();
    astAggregate.reset();
    astAlias.reset();
    ClearConditions();
    astOrderByItem.reset();
    fConditionsType = ctWhere;
    fSortType = stNone;
    fGrouping = false;
    LeaveOrderBy();
    NotifySQLUpdated();
}

// What happens to the argument depends on its class: a select item with an expression is emptied
// into the row, another select item is cloned, and a bare expression is copied and bound again.
// Any other node leaves the row's expression as it is and only refreshes the source pointers and
// sub-queries.
void TqvSelectItem::LoadFromAST(TastNode* a, bool /*ADoFixup*/) {
    TqvModelUpdateScope update(this, QStringLiteral("LoadFromAST"));
    TqvBaseSQLContext* context = SQLContext();
    // Tested before TSQLSelectItem, which is its base and would clone the item whole, alias
    // included, into astExpression.
    if (auto* item = qvAstCast<TSQLSelectItemExpression>(a)) {
        // The alias is replaced only in this branch, with nothing if the item has none; the other
        // branches keep the one the row had.
        std::unique_ptr<TSQLAliasExpression> alias = item->ExtractAlias();
        SetExpressionNode(item->ExtractExpression());
        astAlias = std::move(alias);
    } else if (auto* selectItem = qvAstCast<TSQLSelectItem>(a)) {
        SetExpressionNode(selectItem->Clone(context));
    } else if (auto* expression = qvAstCast<TSQLExpressionItem>(a)) {
        // The caller keeps its expression, so the row takes a copy that no longer leans on the
        // original's bindings.
        TakeExpression(UnboundCopy(expression, context));
    } else {
        UpdateExpressionSource();
        LoadSubQueriesFromAST(astExpression.get());
    }
    NotifySQLUpdated();
}

// Unlike LoadFromAST with a bare expression, this takes over the tree without copying it.
void TqvSelectItem::LoadExpression(std::unique_ptr<TSQLExpressionItem> AExpression) {
    TqvModelUpdateScope update(this, QStringLiteral("LoadExpression"));
    TakeExpression(std::move(AExpression));
    NotifySQLUpdated();
}

void TqvSelectItem::TakeExpression(std::unique_ptr<TSQLExpressionItem> AExpression) {
    // The sub-queries go to their model objects first, which fix their statements up
    // themselves: the fix-up here then walks this level only, not every nested level
    // once more at each level of a nesting.
    TSQLExpressionItem* expression = AExpression.get();
    // AExpression is empty after this call, which is why the bare pointer was taken before it; the
    // tree now belongs to the row.
    SetExpressionNode(std::move(AExpression));
    // Writes the source prefixes back into the column names first, so that the fix-up can find the
    // sources by name.
    qvRestoreColumnPrefixRecursive(expression, true);
    FixupExpression(expression);
    // Needed a second time: SetExpressionNode looked at the columns before the fix-up above had
    // bound them.
    UpdateExpressionSource();
}

// An item with an expression is left without it and without its alias, since LoadFromAST extracts
// both.
void TqvSelectItem::SetASTExpression(TSQLSelectItem* AExpression) {
    TqvModelUpdateScope update(this, QStringLiteral("SetASTExpression"));
    LoadFromAST(AExpression, true);
    NotifySQLUpdated();
}

// Makes the row show one field of ds or, when FieldName is null, all its columns. Either way a
// temporary select item is built and handed to LoadFromAST.
void TqvSelectItem::SetFieldExpression(TqvDatasource* ds, const TSQLQualifiedName* FieldName) {
    TqvModelUpdateScope update(this, QStringLiteral("SetFieldExpression"));
    TqvBaseSQLContext* context = SQLContext();
    TSQLFromSource* source = qvDatasourceFromSource(ds);
    if (!FieldName) {
        std::unique_ptr<TSQLSelectItemAllTableColumns> all =
            TSQLSelectItemAllTableColumns::Create(context);
        all->SetDatabaseObject(TSQLDatabaseObject::Create(context));
        // Bound to the source directly and not by a name, so no lookup is needed.
        all->DatabaseObject()->Datasource = source;
        LoadFromAST(all.get(), true);
    } else {
        std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(context);
        column->AddName(FieldName);
        column->SetDatasource(source);
        std::unique_ptr<TSQLSelectItemExpression> node = TSQLSelectItemExpression::Create(context);
        TqvMetadataFieldsList* fields = source ? source->FieldsList() : nullptr;
        // Without a source, a field list or a match this is -1, and the column keeps the name
        // exactly as the caller gave it.
        const int index = fields ? fields->FindFieldByName(FieldName) : -1;
        if (index >= 0) {
            // Spelling and quoting follow the metadata.
            const TqvMetadataField* field = fields->GetItems(index);
            // The given name is dropped before the metadata's is added; otherwise the column would
            // hold the parts of both.
            column->Clear();
            column->AddName(field->Name());
            column->SetMetadataField(field);
            if (QueryBuilder()->SelectListOptions().CreateColumnAliasesFromAltNames &&
                !field->AltName().isEmpty()) {
                std::unique_ptr<TSQLAliasExpressionAlias> alias =
                    TSQLAliasExpressionAlias::Create(context);
                alias->AsKeyword = true;
                // Made unique in the list first, since two fields may share one alternative name.
                alias->SetAlias(fSelectList->CreateUniqueAlias(field->AltName(), 0));
                node->SetAlias(std::move(alias));
            }
        }
        node->SetExpression(TSQLExpressionColumn::Create(context, std::move(column)));
        // The node is only a carrier: LoadFromAST takes the expression and alias out of it, and
        // the empty shell dies here.
        LoadFromAST(node.get(), true);
    }
    NotifySQLUpdated();
}

void TqvSelectItem::LoadOrderByItemFromAST(std::unique_ptr<TSQLOrderByItem> AOrderByItem) {
    TqvModelUpdateScope update(this, QStringLiteral("LoadOrderByItemFromAST"));
    // Any order but descending is held as ascending.
    fSortType = AOrderByItem->Sort == obDesc ? stDesc : stAsc;
    fSortNullOrdering = AOrderByItem->NullOrdering;
    // A row no name can sort by keeps the position it was sorted by.
    if (!IsTableRow() || !qvAstCast<TSQLExpressionConstant>(AOrderByItem->Expression()))
        AOrderByItem->SetExpression(nullptr);
    // Kept for its other settings. GetOrderByItem clones it and works out the expression afresh,
    // so a stored one would be of no use except for the table row above.
    astOrderByItem = std::move(AOrderByItem);
    NotifySQLUpdated();
}

// Marks the criteria type as undecided, to be settled by FinalizeLoading. A row that skips this
// call keeps the type it had.
void TqvSelectItem::StartConditionsLoading() {
    fConditionsType = ctNone;
}

namespace {

// Brackets a nested AND or OR so that it keeps its meaning inside another collection.
std::unique_ptr<TSQLExpressionItem> BracketCollection(std::unique_ptr<TSQLExpressionItem> AItem) {
    if (!qvAstCast<TSQLExpressionLogicalCollection>(AItem.get()))
        return AItem;
    // Read before the call below, because AItem is moved away among its arguments.
    TqvBaseSQLContext* context = AItem->SQLContext();
    return TSQLExpressionBrackets::Create(context, std::move(AItem));
}

// Appends ACondition to ACollection: the operands of a collection of the same class one
// by one, anything else as one (bracketed) operand. Answers the nodes that entered.
QList<TSQLExpressionItem*> AppendToCollection(TSQLExpressionLogicalCollection* ACollection,
                                              std::unique_ptr<TSQLExpressionItem> ACondition) {
    QList<TSQLExpressionItem*> entered;
    // Only the very same class may be merged: c AND d joined with a AND b is one list, but an OR
    // inside an AND must stay a single operand.
    if (ACondition->ClassInfo() == ACollection->ClassInfo()) {
        auto* same = static_cast<TSQLExpressionLogicalCollection*>(ACondition.get());
        // Taking always the first operand keeps their order, as the list shrinks with each
        // Extract: appending a AND b to c AND d gives c, d, a, b, and the answer is a, b.
        while (same->Count() > 0) {
            entered.append(same->GetItems(0));
            ACollection->Add(same->Extract(0));
        }
        // The collection is empty by now and is freed with ACondition.
        return entered;
    }
    std::unique_ptr<TSQLExpressionItem> operand = BracketCollection(std::move(ACondition));
    // Remembers the brackets, if any were added, since they are the node that now sits in the
    // collection.
    entered.append(operand.get());
    ACollection->Add(std::move(operand));
    return entered;
}

} // namespace

// Joins a condition to a cell with AND or OR. The cell grows in place when its top is already that
// operator; otherwise old and new content become the two operands of a new collection.
void TqvSelectItem::AddCondition(int AIndex, std::unique_ptr<TSQLExpressionItem> ACondition,
                                 bool AOrMode) {
    // The limit is one above the index, so a large index passes and only a negative one is
    // refused; the cells grow to fit below.
    qvAstCheckListIndex(AIndex, AIndex + 1);
    TqvModelUpdateScope update(this, QStringLiteral("AddCondition"));
    // The cell holds the condition without the row's own expression; RestoreExpressionInto puts
    // that back.
    if (TSQLExpressionItem* expression = ExpressionItem())
        ACondition->RemoveLExpression(expression);
    // The cells in between are created empty: index 3 on a row with one cell gives four cells,
    // with 1 and 2 empty.
    if (AIndex >= ConditionsCount())
        astConditions.resize(std::size_t(AIndex) + 1);
    std::unique_ptr<TSQLExpressionItem>& cell = astConditions[std::size_t(AIndex)];
    QList<TSQLExpressionItem*> entered;
    auto* cellAnd = qvAstCast<TSQLExpressionAnd>(cell.get());
    auto* cellOr = qvAstCast<TSQLExpressionOr>(cell.get());
    if (!cell) {
        entered.append(ACondition.get());
        cell = std::move(ACondition);
    } else if (cellAnd && !AOrMode) {
        entered = AppendToCollection(cellAnd, std::move(ACondition));
    } else if (cellOr && AOrMode) {
        entered = AppendToCollection(cellOr, std::move(ACondition));
    } else {
        // For a cell a OR b and a new c in AND mode this builds (a OR b) AND c. Without the
        // brackets the AND would bind only b and c.
        TqvBaseSQLContext* context = SQLContext();
        std::unique_ptr<TSQLExpressionLogicalCollection> collection;
        if (AOrMode)
            collection = TSQLExpressionOr::Create(context);
        else
            collection = TSQLExpressionAnd::Create(context);
        collection->Add(BracketCollection(std::move(cell)));
        std::unique_ptr<TSQLExpressionItem> operand = BracketCollection(std::move(ACondition));
        entered.append(operand.get());
        collection->Add(std::move(operand));
        cell = std::move(collection);
    }
    // Done once the nodes are in their final place, and only for the new ones; what the cell held
    // before is not loaded again.
    for (TSQLExpressionItem* node : entered)
        LoadSubQueriesFromAST(node);
    NotifySQLUpdated();
}

// To be called once the expression, grouping and criteria are loaded, since it decides by all of
// them. It splits Sum(x) into the aggregate Sum and the expression x, and then replaces an
// undecided criteria type.
void TqvSelectItem::FinalizeLoading() {
    auto* call = qvAstCast<TSQLExpressionAggregate>(astExpression.get());
    // A row whose type is ctWhere or still undecided is split only if it has no criteria; with
    // ctHaving the criteria do not matter.
    const bool typeAllowsSplit =
        (astConditions.empty() && (fConditionsType == ctNone || fConditionsType == ctWhere)) ||
        fConditionsType == ctHaving;
    // A grouping row and a call with two parameters, such as F(a, b), stay whole. A call without a
    // parameter list passes and gets the all-columns item as its expression.
    if (call && !fGrouping && typeAllowsSplit &&
        (!call->Params() || call->Params()->Count() == 1)) {
        TqvModelUpdateScope update(this, QStringLiteral("FinalizeLoading"));
        std::unique_ptr<TSQLExpressionAggregate> aggregate =
            qvAstDowncast<TSQLExpressionAggregate>(std::move(astExpression));
        std::unique_ptr<TastNode> parameter;
        if (aggregate->Params())
            parameter = aggregate->Params()->Extract(0);
        else
            parameter = TSQLSelectItemAllColumns::Create(SQLContext());
        // The stored aggregate is kept without parameters; GetExpression gives a clone of it the
        // row's expression each time.
        aggregate->SetParams(nullptr);
        astExpression = std::move(parameter);
        astAggregate = std::move(aggregate);
        // The expression is now the bare parameter: for Sum(t.a) the column a and its source t are
        // found, where the whole call had neither.
        UpdateExpressionSource();
        NotifySQLUpdated();
    }
    // Criteria on an aggregated row filter groups, so they belong to HAVING; all others go to
    // WHERE.
    if (fConditionsType == ctNone)
        fConditionsType = astAggregate || IsAggregateCall() ? ctHaving : ctWhere;
}

// ---- criteria cells ----

TSQLExpressionItem* TqvSelectItem::GetASTCondition(int AIndex) const {
    // An index out of range answers like an empty cell, so callers may ask for any column of the
    // criteria grid.
    if (AIndex < 0 || AIndex >= ConditionsCount())
        return nullptr;
    return astConditions[std::size_t(AIndex)].get();
}

QString TqvSelectItem::GetConditionString(int AIndex) const {
    TSQLExpressionItem* condition = GetASTCondition(AIndex);
    return condition ? qvNodeSQL(condition, SQLContext()->SQLBuilderExpression()) : QString();
}

// Puts the condition into the cell as it is, replacing the old one; unlike AddCondition it removes
// no left expression and loads no sub-queries. Null empties the cell.
void TqvSelectItem::SetCondition(int AIndex, std::unique_ptr<TSQLExpressionItem> ACondition) {
    qvAstCheckListIndex(AIndex, AIndex + 1);
    // Emptying a cell past the end changes nothing, so it neither grows the list nor notifies.
    if (!ACondition && AIndex >= ConditionsCount())
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetCondition"));
    if (AIndex >= ConditionsCount())
        astConditions.resize(std::size_t(AIndex) + 1);
    // Has to be noted before the move, after which ACondition is null in any case.
    const bool empties = !ACondition;
    astConditions[std::size_t(AIndex)] = std::move(ACondition);
    if (empties)
        TrimConditions();
    NotifySQLUpdated();
}

void TqvSelectItem::TrimConditions() {
    // Only empty cells at the end go: a, empty, b, empty becomes a, empty, b. The gap stays
    // because a cell's index is its place in the grid.
    while (!astConditions.empty() && !astConditions.back())
        astConditions.pop_back();
}

void TqvSelectItem::ClearConditions() {
    astConditions.clear();
}

// ---- result pieces ----

std::unique_ptr<TSQLExpressionItem> TqvSelectItem::GetExpression(bool AApplyAggregate) const {
    // Answers a new tree that the caller owns. It is null for an empty row, and for an all-columns
    // item when no aggregate is applied.
    if (!astExpression)
        return nullptr;
    TqvBaseSQLContext* context = SQLContext();
    TSQLExpressionItem* item = ExpressionItem();
    if (!astAggregate || !AApplyAggregate)
        return item ? item->Clone(context) : nullptr;
    std::unique_ptr<TSQLExpressionAggregate> aggregate = astAggregate->Clone(context);
    // With an all-columns item there is nothing to pass in, and the clone goes out without
    // parameters, just as FinalizeLoading stored it. This is how Count(*) comes back.
    if (item) {
        std::unique_ptr<TSQLExpressionsList> params = TSQLExpressionsList::Create(context);
        params->Add(item->Clone(context));
        aggregate->SetParams(std::move(params));
    }
    return aggregate;
}

namespace {

// A running total for the thread that is not reset, so callers have to compare two readings.
thread_local long long tRestoredNodes = 0;

// The condition copies ASource: a sub-query proxy in it has no children and is built
// for the copy.
void RestoreFrom(TSQLExpressionItem* ACondition, TSQLExpressionItem* ASource) {
    TastNodeBaseList descendants;
    qvGetMyChildrenRecursive(ASource, descendants, true);
    // Counts the source itself and each descendant found: a source with three descendants adds 4.
    tRestoredNodes += 1 + qsizetype(descendants.size());
    ACondition->RestoreLExpression(ASource);
}

} // namespace

long long TqvSelectItem::RestoredExpressionNodesCount() {
    return tRestoredNodes;
}

// Puts the row's expression, with its aggregate if asked, back into a condition that was stored
// without it. A row that has no expression to give leaves the condition as it is.
void TqvSelectItem::RestoreExpressionInto(TSQLExpressionItem* ACondition,
                                          bool AApplyAggregate) const {
    QV_ASSERT(ACondition != nullptr);
    if (astExpression && (!astAggregate || !AApplyAggregate)) {
        // The condition copies the row's own expression: a sub-query in it is built once
        // for that copy. Copying a copy made first would copy every nested level again
        // at each level of a nesting.
        if (TSQLExpressionItem* item = ExpressionItem())
            RestoreFrom(ACondition, item);
        return;
    }
    // A tree has to be built only when the aggregate wraps the expression. It lives until the end
    // of this statement, which is enough because the condition copies it.
    if (const std::unique_ptr<TSQLExpressionItem> expression = GetExpression(AApplyAggregate))
        RestoreFrom(ACondition, expression.get());
}

std::unique_ptr<TSQLSelectItem> TqvSelectItem::GetSelectItem() const {
    if (!astExpression)
        return nullptr;
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TSQLSelectItem> result;
    // This fails for an all-columns item without an aggregate, which is then cloned below without
    // an alias.
    if (std::unique_ptr<TSQLExpressionItem> expression = GetExpression(true)) {
        std::unique_ptr<TSQLSelectItemExpression> node = TSQLSelectItemExpression::Create(context);
        node->SetExpression(std::move(expression));
        if (astAlias)
            node->SetAlias(astAlias->Clone(context));
        result = std::move(node);
    } else if (auto* selectItem = qvAstCast<TSQLSelectItem>(astExpression.get())) {
        result = selectItem->Clone(context);
    }
    // Links the node back to the row it came from. The pointer owns nothing, and the cast is
    // needed because this method is const.
    if (result)
        result->SetData(const_cast<TqvSelectItem*>(this));
    return result;
}

std::unique_ptr<TastNode> TqvSelectItem::BuildResultAST() {
    return GetSelectItem();
}

std::unique_ptr<TSQLExpressionItem> TqvSelectItem::GetGroupByItem() const {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // The alias stands for the expression only if the row is selected; an unselected row has no
    // output column that the name could refer to.
    if (provider && provider->IsSupportGroupByAlias() && fSelect && astAlias && astAlias->Alias())
        return qvColumnOf(astAlias->Alias());
    return GetExpression(true);
}

std::unique_ptr<TSQLOrderByItem> TqvSelectItem::GetOrderByItem() const {
    TqvBaseSQLContext* context = SQLContext();
    // Starting from the loaded item keeps its settings; a row sorted by hand has none and starts
    // from a new one.
    std::unique_ptr<TSQLOrderByItem> result =
        astOrderByItem ? astOrderByItem->Clone(context) : TSQLOrderByItem::Create(context);
    std::unique_ptr<TSQLExpressionItem> expression;
    TqvSubQuery* root = fSelectList->UnionSubQuery()->RootQuery();
    const TqvBaseSyntaxProvider* provider = context->SyntaxProvider();
    if (fSelect && root && root->IsQueryWithUnions()) {
        // Across unions only the output names mean the same column in every part.
        std::unique_ptr<TastIdentifiersList> names = GetOccupiedColumnNames();
        // A row that yields several columns, or none, has no single name to sort by and falls back
        // to its expression below.
        if (names->Count() == 1)
            expression = qvColumnOf(names->GetItems(0));
    } else if (IsTableRow() && result->Expression()) {
        // The columns of t.* are the table's, whatever its alias: the alias names none of
        // them, so the position the row was sorted by stays.
        return SortedAs(std::move(result));
    } else if (provider && provider->IsSupportOrderByAlias() && fSelect && astAlias &&
               astAlias->Alias()) {
        expression = qvColumnOf(astAlias->Alias());
    }
    // Reached when no output name applies: the sort is then by the full expression, aggregate
    // included.
    if (!expression)
        expression = GetExpression(true);
    result->SetExpression(std::move(expression));
    return SortedAs(std::move(result));
}

std::unique_ptr<TSQLOrderByItem>
TqvSelectItem::SortedAs(std::unique_ptr<TSQLOrderByItem> AItem) const {
    if (fSortType == stDesc)
        AItem->Sort = obDesc;
    // The row's own setting replaces whatever the cloned item carried.
    AItem->NullOrdering = fSortNullOrdering;
    return AItem;
}

// False for an empty row and for an all-columns select item, as neither is an expression.
bool TqvSelectItem::IsTableRow() const {
    return qvAstCast<TSQLExpressionTableRow>(ExpressionItem()) != nullptr;
}

// ---- model object ----

void TqvSelectItem::GetASTChildren(TastNodeBaseList& AList) const {
    // The pointers stay owned by the row. Absent pieces and empty cells are skipped, so the list
    // holds no null from here.
    if (astExpression)
        AList.push_back(astExpression.get());
    if (astAlias)
        AList.push_back(astAlias.get());
    for (const std::unique_ptr<TSQLExpressionItem>& cell : astConditions)
        if (cell)
            AList.push_back(cell.get());
}

// True means that the expression itself needs the datasource, and the row is then left untouched
// for the caller to deal with. Otherwise only the criteria that refer to it are emptied and the
// answer is false.
bool TqvSelectItem::RemoveDatasourceRefs(TqvDatasource* ADatasource) {
    TSQLFromSource* source = qvDatasourceFromSource(ADatasource);
    if (!source)
        return false;
    if (fExpressionDatasourceAST == source || qvReferencesFromSource(astExpression.get(), source))
        return true;
    TqvModelUpdateScope update(this, QStringLiteral("RemoveDatasourceRefs"));
    // Goes from the end because SetCondition trims empty cells there: the list may shrink during
    // the loop, but the lower indexes stay valid.
    for (int i = ConditionsCount() - 1; i >= 0; --i)
        if (qvReferencesFromSource(GetASTCondition(i), source))
            SetCondition(i, nullptr);
    NotifySQLUpdated();
    return false;
}

// Moves the row from the datasource AExcept to ADatasource, in the expression and in the criteria.
// A row without an expression, or an AExcept with no FROM source, is left alone.
void TqvSelectItem::ReplaceDatasourceRefs(TqvQueryBuilderControlOwner* AExcept,
                                          TqvDatasource* ADatasource,
                                          TqvFieldRenames* AFieldRenames) {
    if (!astExpression)
        return;
    TSQLFromSource* from = qvDatasourceFromSource(qvModelObjectAsDatasource(AExcept));
    TSQLFromSource* to = qvDatasourceFromSource(ADatasource);
    if (!from)
        return;
    TqvModelUpdateScope update(this, QStringLiteral("ReplaceDatasourceRefs"));
    // The remembered source is switched by hand, since replacing references in the trees does not
    // touch this member.
    if (fExpressionDatasourceAST == from)
        fExpressionDatasourceAST = to;
    if (astExpression)
        astExpression->ReplaceReferencesToDatasourceRecursive(from, to, AFieldRenames);
    for (const std::unique_ptr<TSQLExpressionItem>& cell : astConditions)
        if (cell)
            cell->ReplaceReferencesToDatasourceRecursive(from, to, AFieldRenames);
    NotifySQLUpdated();
}

// Runs after each change, so the flags and pieces follow the expression whichever method changed
// it.
void TqvSelectItem::DoSQLUpdated() {
    TqvQueryBuilderControlOwner::DoSQLUpdated();
    // What the expression no longer allows goes.
    if (!IsCanSelect())
        SetSelect(false);
    if (!IsSupportsAlias())
        SetAliasString(QString());
    // The fields are reset directly, with no notification, as this is already the handling of one.
    if (!IsCanSort()) {
        LeaveOrderBy();
        fSortType = stNone;
        astOrderByItem.reset();
    }
    // Only a row that is no expression stops grouping: a GROUP BY of a constant is
    // not offered, but one that the query has changes its result (one group of an
    // empty table is no row) and stays.
    if (!ExpressionItem())
        fGrouping = false;
    // ClearConditions only empties the cells and does not notify, so it starts no further update
    // from here.
    if (!IsSupportConditions())
        ClearConditions();
}
