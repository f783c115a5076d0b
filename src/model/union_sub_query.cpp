/*
 * Moves one SELECT between its syntax tree and an editable model. Loading takes FROM, select list,
 * WHERE, GROUP BY and HAVING out of the held node and gives them to the FROM group and the select
 * list; building a result clones what is left of that node and attaches clauses made anew from
 * those two. SQL text comes from the built result, except that ORDER BY text comes from the select
 * list. The part also shares the root sub-query's list of union parts and its active part, so
 * construction and teardown must update both in a set order.
 */
#include "model/union_sub_query.h"
#include "model/control_interface_cast.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/statements/statement_helpers.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/context/context_messages.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/first_error.h"
#include "model/link.h"
#include "model/model_helpers.h"
#include "model/query_layout.h"
#include "model/select_list.h"
#include "model/sub_query.h"
#include "model/tree_operations.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <array>

// Makes the FROM group and the select list before registering with the root, so a part that the
// root can reach already has both.
TqvUnionSubQuery::TqvUnionSubQuery(TqvQueryBuilderControlOwner* AOwner,
                                   IqvQueryBuilder* AQueryBuilder)
    : TqvQueryBase(AOwner, AQueryBuilder) {
    TqvSubQuery* root = RootQuery();
    QV_ASSERT_MSG(root != nullptr, "A union sub-query is created inside a sub-query");
    fFrom = new TqvDatasourceGroup(this, AQueryBuilder);
    fSelectList = new TqvSelectList(this, AQueryBuilder);
    try {
        // The first part under a root becomes the active one; a later part leaves the current
        // choice alone.
        if (!root->ActiveUnionSubquery())
            root->SetActiveUnionSubquery(this);
        root->AddPlainUnionSubQuery(this);
    } catch (...) {
        // The destructor of a class does not run when its constructor throws, so the registration
        // is undone here. Otherwise the root would keep a pointer to a part that no longer exists.
        root->ActiveUnionSubQueryFreed(this);
        root->RemovePlainUnionSubQuery(this);
        throw;
    }
}

// Picks the neighbour that takes over when this part goes: the next one, or the previous one for
// the last part. With parts A, B and C, removing B gives C and removing C gives B.
TqvUnionSubQuery* TqvUnionSubQuery::NextActiveAfterRemoval() const {
    const QList<TqvUnionSubQuery*>& parts = RootQuery()->PlainUnionSubQueries();
    // A sole part has no successor, so null tells the root that no part is active.
    if (parts.size() <= 1)
        return nullptr;
    // Each part is listed once, and parts are mostly freed last first.
    const int index = int(parts.lastIndexOf(const_cast<TqvUnionSubQuery*>(this)));
    // A part that is not in the list has no neighbours. The active part then stays as it is,
    // unless it is this very part.
    if (index < 0)
        return RootQuery()->ActiveUnionSubquery() == this ? nullptr
                                                          : RootQuery()->ActiveUnionSubquery();
    if (index + 1 < int(parts.size()))
        return parts[index + 1];
    // There are at least two parts here and this one is the last, so the index is 1 or more and
    // the previous entry exists.
    return parts[index - 1];
}

// Steps that may throw go through errors.Run so that the steps after them still happen; the
// failure is raised at the end, once the base class has been torn down too.
void TqvUnionSubQuery::Destroy() {
    TqvFirstError errors;
    // These are borrowed pointers, dropped before the base teardown so that none of them outlives
    // its datasource.
    fDataSourcesSelection.clear();
    fStartDataSource = nullptr;
    fStartField = nullptr;
    TqvSubQuery* root = RootQuery();
    if (Owner() && !Owner()->IsDestroying())
        errors.Run([this, root] {
            // Must come before RemovePlainUnionSubQuery below: the successor is found through this
            // part's place in the list.
            root->SetActiveUnionSubquery(NextActiveAfterRemoval());
            root->Remove(this);
        });
    // A root that is itself being destroyed is not asked to edit its list.
    if (!root->IsDestroying())
        root->RemovePlainUnionSubQuery(this);
    // The root forgets this part as its active one even when the host vetoed a change.
    errors.Run([this, root] { root->ActiveUnionSubQueryFreed(this); });
    errors.Run([this] { TqvQueryBase::Destroy(); });
    errors.Rethrow();
}

// The unchecked cast relies on LoadFromAST, which hands the base class nothing but this node type.
TSQLSubQuerySelectExpression* TqvUnionSubQuery::UnionSubQueryAST() const {
    return static_cast<TSQLSubQuerySelectExpression*>(QueryBaseAST());
}

// ---- loading ----

void TqvUnionSubQuery::LoadFromAST(std::unique_ptr<TSQLSubQueryExpression> astQuery) {
    // The base class takes the node over, so astQuery is empty from here on and the node is
    // fetched back through UnionSubQueryAST.
    TqvQueryBase::LoadFromAST(qvAstDowncast<TSQLSubQuerySelectExpression>(std::move(astQuery)));
    TqvModelUpdateScope update(this, QStringLiteral("LoadFromAST"));
    TSQLSubQuerySelectExpression* node = UnionSubQueryAST();
    const bool hasFrom = node->From() != nullptr;
    // True for a text that ends in a bare FROM, false when there was no FROM clause at all. It
    // must be read before ExtractFrom takes the clause away.
    fReadWithEmptyFrom = hasFrom && node->From()->Count() == 0;
    if (hasFrom)
        fFrom->LoadFromAST(node->ExtractFrom());
    fSelectList->LoadSelectListFromAST(node->ExtractSelectItems());
    // Opens the loading of conditions that FinalizeLoading closes; the WHERE and HAVING loads have
    // to stay between the two calls.
    fSelectList->StartConditionsLoading();
    if (hasFrom) {
        // Every datasource exists now, so ON conditions may refer to any of them; join
        // conditions leave WHERE before it reaches the criteria.
        fFrom->LoadJoins();
        // What LoadWhereJoins leaves over goes back into the node, so the WHERE test below sees
        // just the remainder. For a.id = b.id AND a.x > 5, the first term may become a link while
        // a.x > 5 stays a criterion.
        if (SQLContext()->SyntaxProvider() && QueryBuilder()->LoadJoinsFromWhereClause())
            node->SetWhere(fFrom->LoadWhereJoins(node->ExtractWhere()));
    }
    fSelectList->LoadGroupByListFromAST(node->ExtractGroupBy());
    if (node->Where())
        fSelectList->LoadConditionFromAST(node->ExtractWhere(), ctWhere);
    if (node->Having())
        fSelectList->LoadConditionFromAST(node->ExtractHaving(), ctHaving);
    fSelectList->FinalizeLoading();
    // A sub-select left in the held node (in its ORDER BY, say) stands for a sub-query
    // owned by this part.
    LoadSubQueriesFromAST(node);
    NotifySQLUpdated();
}

// Deletes the model objects and then loads an empty SELECT, so that the held node agrees with the
// emptied model.
void TqvUnionSubQuery::Clear() {
    TqvModelUpdateScope update(this, QStringLiteral("Clear"));
    // Deletes from the end and asks for the count again on each pass, as the group shrinks under
    // the loop.
    while (fFrom->Count() > 0)
        fFrom->Delete(fFrom->Count() - 1);
    // A link whose ends went with their datasources has nothing left to join.
    TqvLinksList links;
    fFrom->GetLinksRecursive(links);
    qvFreeEachLastFirst(links);
    fSelectList->Clear();
    TqvBaseSQLContext* context = SQLContext();
    std::unique_ptr<TSQLSubQuerySelectExpression> select =
        TSQLSubQuerySelectExpression::Create(context);
    // The operator and ALL are copied while the old node is still held; LoadFromAST below replaces
    // that node.
    select->UnionOperator = UnionSubQueryAST()->UnionOperator;
    select->All = UnionSubQueryAST()->All;
    // The empty clause makes LoadFromAST set fReadWithEmptyFrom, so DropFromPlaceholder leaves
    // FROM alone until another load resets the flag.
    select->SetFrom(TSQLFromClause::Create(context));
    LoadFromAST(std::move(select));
    NotifySQLUpdatedRecursive();
}

std::unique_ptr<TSQLSubQuerySelectExpression>
TqvUnionSubQuery::NewSelectForSQL(const QString& AValue) {
    TqvBaseSQLContext* context = SQLContext();
    if (!AValue.trimmed().isEmpty())
        return context->ParseUnionSubQuery(AValue);
    return qvNewSelectOfAllColumns(context);
}

void TqvUnionSubQuery::SetSQL(const QString& AValue) {
    // Parsing and fix-up come before the update scope and Clear, so an exception here leaves the
    // existing model as it was.
    std::unique_ptr<TSQLSubQuerySelectExpression> select = NewSelectForSQL(AValue);
    // Only what the owner sub-query offers: the part's own datasources are replaced.
    qvPrepareAndFixupAt(this, select.get(), false);
    // The operator ties this part to its neighbours, so the one in the new text is overwritten.
    // Replacing the second operand of A UNION ALL B keeps UNION ALL.
    select->UnionOperator = UnionOperator();
    select->All = UnionAllFlag();

    TqvModelUpdateScope update(this, QStringLiteral("SetSQL"));
    // The layout has to be taken before Clear frees the boxes, and is put back once the new
    // datasources exist.
    std::unique_ptr<TqvLayoutItem> layout = TqvLayout::GetLayout(this);
    Clear();
    LoadFromAST(std::move(select));
    TqvLayout::SetLayout(this, layout.get());
    // LoadFromAST leaves ORDER BY in the held node. Moving it to the select list here means SQL
    // finds none in the result and writes the list's own.
    if (TSQLSubQuerySelectExpression* node = UnionSubQueryAST(); node->OrderBy())
        fSelectList->LoadOrderByListFromAST(node->ExtractOrderBy(), true);
    NotifySQLUpdatedRecursive();
}

// ---- result ----

namespace {

// The empty FROM clause of a dialect that needs one holds the place of the sources of a
// new SELECT of all columns. A query read without FROM that selects or filters something
// is written as it was read: a bare "From" reads nowhere. One read with a bare FROM keeps
// it, as read.
void DropFromPlaceholder(TSQLSubQuerySelectExpression* AResult, bool AReadWithEmptyFrom) {
    const TSQLFromClause* from = AResult->From();
    if (!from || from->Count() > 0 || AReadWithEmptyFrom)
        return;
    const TSQLSelectItems* items = AResult->SelectItems();
    // An empty item list counts as all columns, just like a single all-columns item.
    const bool allColumnsOnly =
        items->Count() == 0 ||
        (items->Count() == 1 && qvAstCast<TSQLSelectItemAllColumns>(items->GetItems(0)));
    // SELECT 1 with an empty FROM loses the clause because its item is not all columns; SELECT *
    // keeps it unless WHERE, GROUP BY or HAVING is present.
    if (!allColumnsOnly || AResult->Where() || AResult->GroupBy() || AResult->Having())
        AResult->SetFrom(nullptr);
}

} // namespace

std::unique_ptr<TastNode> TqvUnionSubQuery::BuildResultAST() {
    TSQLSubQuerySelectExpression* node = UnionSubQueryAST();
    if (!node)
        return nullptr;
    // The clauses the model makes anew below are not copied from the node first.
    const std::array<const TastNodeBase*, 5> remade{node->SelectItems(), node->From(),
                                                    node->Where(), node->GroupBy(), node->Having()};
    // Compares nodes by address, so just these five clauses are skipped; the null entries of
    // absent clauses match nothing.
    const TastCloneFilter notRemade = [&remade](const TastNodeBase* ANode) {
        return std::find(remade.begin(), remade.end(), ANode) == remade.end();
    };
    std::unique_ptr<TSQLSubQuerySelectExpression> result =
        qvAstDowncast<TSQLSubQuerySelectExpression>(
            node->ConditionalClone(SQLContext(), notRemade, nullptr));
    std::unique_ptr<TSQLSelectItems> items =
        qvAstDowncast<TSQLSelectItems>(fSelectList->ResultASTForParent());
    QV_ASSERT_MSG(items != nullptr, "The select list always gives its select items");
    result->SetSelectItems(std::move(items));
    result->SetFrom(qvAstDowncast<TSQLFromClause>(fFrom->ResultASTForParent()));
    // The reverse of LoadWhereJoins: join conditions kept in WHERE are added back to the criteria
    // of the select list.
    result->SetWhere(fFrom->AddWhereJoinConditions(fSelectList->GetConditionTree({ctWhere})));
    result->SetGroupBy(fSelectList->GetGroupByTree());
    result->SetHaving(fSelectList->GetConditionTree({ctHaving}));
    // Has to follow the setters above, because it decides by the clauses just attached.
    DropFromPlaceholder(result.get(), fReadWithEmptyFrom);
    return result;
}

std::unique_ptr<TSQLSubQuerySelectExpression> TqvUnionSubQuery::ResultQueryAST() {
    return qvAstDowncast<TSQLSubQuerySelectExpression>(ResultAST());
}

QString TqvUnionSubQuery::SQL() {
    std::unique_ptr<TSQLSubQuerySelectExpression> select = ResultQueryAST();
    if (!select)
        return QString();
    // The select is this call's own copy, so the added ORDER BY does not reach the cached result.
    if (!select->OrderBy())
        select->SetOrderBy(fSelectList->GetOrderByClause());
    return select->SimpleSQL(SQLContext()->SQLBuilderExpression());
}

// Reads the cached result rather than a copy; the clause that AClause picks is borrowed and is
// used within this call alone.
QString TqvUnionSubQuery::ClauseString(TastNode* (*AClause)(TSQLSubQuerySelectExpression*)) {
    auto* select = qvAstCast<TSQLSubQuerySelectExpression>(GetCachedResultAST());
    TastNode* clause = select ? AClause(select) : nullptr;
    return clause ? qvNodeSQL(clause, SQLContext()->SQLBuilderExpression()) : QString();
}

QString TqvUnionSubQuery::ConditionText(TSQLExpressionItem* ACondition, bool AHaving) {
    if (!ACondition)
        return QString();
    // Written as the statement writes its conditions, so that an OR inside an AND keeps
    // its brackets.
    return qvBuildText(SQLContext()->SQLBuilderExpression(),
                       [&](TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
                           ACondition->BuildSQLCosmetic(ABuilder, AFormat,
                                                        AHaving ? AFormat->HavingFormat()
                                                                : AFormat->WhereFormat(),
                                                        0, false);
                       });
}

QString TqvUnionSubQuery::SelectListString() {
    return ClauseString(
        [](TSQLSubQuerySelectExpression* S) -> TastNode* { return S->SelectItems(); });
}

QString TqvUnionSubQuery::FromClauseString() {
    return ClauseString([](TSQLSubQuerySelectExpression* S) -> TastNode* { return S->From(); });
}

// WHERE is a bare expression, so it goes through ConditionText to be written in the WHERE format;
// HAVING does the same with its own format.
QString TqvUnionSubQuery::WhereClauseString() {
    auto* select = qvAstCast<TSQLSubQuerySelectExpression>(GetCachedResultAST());
    return select ? ConditionText(select->Where(), false) : QString();
}

QString TqvUnionSubQuery::GroupByClauseString() {
    return ClauseString([](TSQLSubQuerySelectExpression* S) -> TastNode* { return S->GroupBy(); });
}

QString TqvUnionSubQuery::HavingClauseString() {
    auto* select = qvAstCast<TSQLSubQuerySelectExpression>(GetCachedResultAST());
    return select ? ConditionText(select->Having(), true) : QString();
}

// Asks the select list directly, because BuildResultAST does not put the list's sort order into
// the result.
QString TqvUnionSubQuery::OrderByClauseString() {
    std::unique_ptr<TSQLOrderByClause> orderBy = fSelectList->GetOrderByClause();
    return orderBy ? qvNodeSQL(orderBy.get(), SQLContext()->SQLBuilderExpression()) : QString();
}

// ---- the design pane's state ----

void TqvUnionSubQuery::SetStartFieldLink(TqvDatasource* ADataSource, TqvMetadataField* AField) {
    fStartDataSource = ADataSource;
    // A field is dropped when it comes without a datasource, so a start field is never held alone.
    fStartField = ADataSource ? AField : nullptr;
}

void TqvUnionSubQuery::DatasourceDestroyed(TqvDatasource* ADatasource) {
    fDataSourcesSelection.removeAll(ADatasource);
    if (fStartDataSource == ADatasource)
        SetStartFieldLink(nullptr, nullptr);
}

// ---- context of trees placed here ----

void TqvUnionSubQuery::GatherPrepareAndFixupContext(TqvCteItemsList& ACTEList,
                                                    TqvFromSourcesList& AFromSourcesList,
                                                    bool AInclParentQueryFromSources) {
    // Prepended one by one, last first: a list joined anew at each level of a nesting
    // copied everything gathered so far again.
    if (AInclParentQueryFromSources && fFrom)
        fFrom->PrependFromSources(AFromSourcesList);
    // The flag leaves out this part's own sources alone; the base class is asked with true
    // whatever the caller passed.
    TqvQueryBase::GatherPrepareAndFixupContext(ACTEList, AFromSourcesList, true);
}

void TqvUnionSubQuery::CollectVisibleDatasources(TqvDatasourcesList& ADatasourcesList) {
    if (fFrom) {
        TqvDatasourcesList datasources;
        fFrom->GetDatasources(datasources);
        // For FROM a, b this appends b and then a, ahead of whatever the base class adds.
        for (int i = int(datasources.size()) - 1; i >= 0; --i)
            ADatasourcesList.append(datasources[i]);
    }
    TqvQueryBase::CollectVisibleDatasources(ADatasourcesList);
}

// ---- controls ----

IqvUnionSubQueryControl* TqvUnionSubQuery::IUnionPage() const {
    return qvControlInterface<IqvUnionSubQueryControl>(UnionPage());
}

IqvUnionSubQueryNavButtonControl* TqvUnionSubQuery::IUnionButton() const {
    return qvControlInterface<IqvUnionSubQueryNavButtonControl>(UnionButton());
}

QObject* TqvUnionSubQuery::CreateControlAt(int i) {
    // The position in this list is the control index, so the order must match UnionPage at 0,
    // UnionButton at 1 and GetUnionOperatorControl at 2.
    return CreateControlOfKind(i, {ckUnionSubQueryTabSheet, ckUnionButton, ckUnionOperator});
}
