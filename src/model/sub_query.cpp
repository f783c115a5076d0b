/*
 * Ties one sub-query to its statement tree, its union parts, its field list and its page.
 * Construction enters it in the nearest enclosing sub-query and in the query builder, and Destroy
 * takes it out again before parts and statement are freed. SQL text comes in through SetSQL, which
 * parses it and rebuilds the parts through LoadFromAST, and goes out through BuildResultAST and
 * SQL. In between, the statement's ORDER BY lives in the select list of the first SELECT. A flat
 * list of the union parts is kept in tree order beside the tree.
 */
#include "model/sub_query.h"

#include "model/control_interface_cast.h"
#include "model/datasource_query.h"
#include "model/edit_nodes.h"

#include "core/foundation/events.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/context_messages.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/component_update_scope.h"
#include "model/first_error.h"
#include "model/model_helpers.h"
#include "model/model_messages.h"
#include "model/query.h"
#include "model/query_layout.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "model/sub_query_proxy.h"
#include "model/tree_operations.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

#include <QScopeGuard>
#include <QSet>
#include <utility>

TqvSubQuery::TqvSubQuery(TqvQueryBuilderControlOwner* AOwner, IqvQueryBuilder* AQueryBuilder)
    : TqvUnionGroup(AOwner, AQueryBuilder)
    , fSubQueries(std::make_unique<TqvSubQueriesList>())
    , fFields(TqvMetadataFieldsList::Create(nullptr, SQLContext())) {
    // A sub-query is the root of its own union parts; SetActiveUnionSubquery later accepts a part
    // only if its RootQuery is this object.
    SetRootQuery(this);
    fFields->OnUpdateEvent().AddHandler(TNotifyEvent(this, &TqvSubQuery::FieldsChanged));
    // Walks up from the direct owner and stops at the first sub-query found, so a sub-query nested
    // two levels deep is listed by the one around it and not by the outermost.
    for (TqvQueryBuilderControlOwner* owner = AOwner; owner; owner = owner->Owner())
        if (auto* subQuery = dynamic_cast<TqvSubQuery*>(owner)) {
            fOwnerSubquery = subQuery;
            break;
        }
    if (fOwnerSubquery)
        fOwnerSubquery->fSubQueries->Add(this);
    // When a constructor throws, C++ does not run the destructor of that class, so the entry in
    // the owner's list has to be removed here or it would be left dangling. If AddSubQuery itself
    // threw, fRegistered is still false and RemoveSubQuery is not called.
    try {
        QueryBuilder()->AddSubQuery(this);
        fRegistered = true;
    } catch (...) {
        UnregisterSubQuery();
        throw;
    }
}

TqvSubQuery::~TqvSubQuery() = default;

// Called from a failed constructor and from Destroy. Each half tests and clears its own state, so
// a repeated call does nothing; the flag drops before RemoveSubQuery, so a call back into this
// method cannot remove the entry twice.
void TqvSubQuery::UnregisterSubQuery() {
    if (fRegistered) {
        fRegistered = false;
        QueryBuilder()->RemoveSubQuery(this);
    }
    if (fOwnerSubquery) {
        fOwnerSubquery->fSubQueries->Remove(this);
        fOwnerSubquery = nullptr;
    }
}

void TqvSubQuery::Destroy() {
    TqvFirstError errors;
    errors.Run([this] { UnregisterSubQuery(); });
    // From here on a change to fFields no longer reaches FieldsChanged, which would write into the
    // CTE item during teardown.
    fFields->OnUpdateEvent().RemoveHandler(TNotifyEvent(this, &TqvSubQuery::FieldsChanged));
    // Emptied before the parts are freed, so a RemovePlainUnionSubQuery call from a dying part
    // finds no entry and changes nothing.
    fPlainUnionSubQueries.clear();
    // The parts, then the statement with its WITH clause and every CTE sub-query, go
    // while this sub-query is whole: they call back into it on their way out.
    errors.Run([this] { FreeItems(); });
    errors.Run([this] { FreeQueryBaseAST(); });
    errors.Run([this] { TqvUnionGroup::Destroy(); });
    errors.Rethrow();
}

// ---- statement ----

TSQLSubSelectStatement* TqvSubQuery::SubQueryAST() const {
    // The cast is unchecked and relies on LoadFromAST having converted the statement to this type
    // before storing it; null stays null.
    return static_cast<TSQLSubSelectStatement*>(QueryBaseAST());
}

void TqvSubQuery::LoadFromAST(std::unique_ptr<TSQLSubQueryExpression> astQuery) {
    std::unique_ptr<TSQLSubSelectStatement> statement =
        qvAstDowncast<TSQLSubSelectStatement>(std::move(astQuery));
    QV_ASSERT_MSG(!qvAstCast<TSQLSubSelectStatementProxy>(statement.get()),
                  "A sub-query proxy cannot be loaded as a statement");
    TqvModelUpdateScope update(this, QStringLiteral("LoadFromAST"));
    // Ownership moves to the base here, so the statement is read back through SubQueryAST
    // afterwards.
    TqvQueryBase::LoadFromAST(std::move(statement));
    TSQLSubSelectStatement* node = SubQueryAST();
    if (node->WithClause())
        LoadSubQueriesFromAST(node->WithClause());
    LoadItemsInOneSort();
    // Has to follow the loading of the parts: the ORDER BY goes into the select list of the first
    // SELECT, which does not exist earlier.
    LoadStatementOrderBy(node);
}

void TqvSubQuery::LoadItemsInOneSort() {
    // Every part added brings the flat list into tree order again, which made a long
    // UNION chain cost the square of its length (and more); the list is sorted once at
    // the end instead.
    ++fSortDeferrals;
    // The guard also runs when loading throws, so the counter returns to its old value. With two
    // nested loads it goes 2, 1, 0: leaving the inner one sorts nothing, leaving the outer one
    // sorts once if a sort was asked for. The counter has to drop first, or the sort would only
    // mark itself pending again.
    const auto sortOnce = qScopeGuard([this] {
        if (--fSortDeferrals == 0 && std::exchange(fSortPending, false))
            SortPlainUnionSubQueries();
    });
    LoadItemsFromAST();
}

void TqvSubQuery::LoadStatementOrderBy(TSQLSubSelectStatement* AStatement) {
    TqvUnionSubQuery* first = FirstSelect();
    if (!first)
        return;
    TSQLSubQuerySelectExpression* select = first->UnionSubQueryAST();
    TqvSelectList* selectList = first->SelectList();
    // When both levels have an ORDER BY, the statement's goes into the select list. The SELECT's
    // own clause is dropped only if it is the sole SELECT; in a union it stays on its node.
    if (AStatement->OrderBy() && select->OrderBy()) {
        selectList->LoadOrderByListFromAST(AStatement->ExtractOrderBy(), true);
        if (!IsQueryWithUnions())
            select->SetOrderBy(nullptr);
    } else if (AStatement->OrderBy()) {
        selectList->LoadOrderByListFromAST(AStatement->ExtractOrderBy(), false);
    } else if (select->OrderBy()) {
        selectList->LoadOrderByListFromAST(select->ExtractOrderBy(), true);
    } else {
        selectList->LoadOrderByListFromAST(nullptr, true);
    }
}

void TqvSubQuery::Clear() {
    TqvModelUpdateScope update(this, QStringLiteral("Clear"));
    TqvUnionGroup::Clear();
    if (TSQLSubSelectStatement* statement = SubQueryAST())
        statement->SetWithClause(nullptr);
    NotifySQLUpdated();
}

std::unique_ptr<TastNode> TqvSubQuery::BuildResultAST() {
    std::unique_ptr<TSQLSubSelectStatement> result =
        qvAstDowncast<TSQLSubSelectStatement>(TqvUnionGroup::BuildResultAST());
    if (TqvUnionSubQuery* first = FirstSelect()) {
        std::unique_ptr<TSQLOrderByClause> orderBy = first->SelectList()->GetOrderByClause();
        // Decides which node gets the ORDER BY. A single plain SELECT carries it itself; with two
        // united SELECTs Count() is 2 and it goes to the statement. A single item that is a
        // bracketed group fails the cast and also leaves it to the statement.
        auto* onlySelect = result->Count() == 1
                               ? qvAstCast<TSQLSubQuerySelectExpression>(result->GetItems(0))
                               : nullptr;
        if (onlySelect)
            onlySelect->SetOrderBy(std::move(orderBy));
        else
            result->SetOrderBy(std::move(orderBy));
    }
    // SQL does not allow WITH without at least one item, so an emptied clause is removed.
    if (result->WithClause() && result->WithClause()->Count() == 0)
        result->SetWithClause(nullptr);
    return result;
}

QString TqvSubQuery::SQL() {
    std::unique_ptr<TastNode> statement = ResultAST();
    return statement ? statement->SimpleSQL(SQLContext()->SQLBuilderExpression()) : QString();
}

// Whitespace counts as blank. Other text is parsed as a full statement for the main query and as a
// sub-query elsewhere.
std::unique_ptr<TSQLSubSelectStatement> TqvSubQuery::NewStatementForSQL(const QString& AValue) {
    TqvBaseSQLContext* context = SQLContext();
    if (!AValue.trimmed().isEmpty()) {
        if (IsMainQuery())
            return context->ParseSelect(AValue);
        return context->ParseSubQuery(AValue);
    }
    // A blank text gives one SELECT of all columns; whether it needs a FROM clause is
    // the dialect's to say.
    std::unique_ptr<TSQLSubQuerySelectExpression> select = qvNewSelectOfAllColumns(context);
    std::unique_ptr<TSQLSubSelectStatement> statement =
        IsMainQuery() ? TSQLSelectStatement::Create(context)
                      : TSQLSubSelectStatement::Create(context);
    statement->Add(std::move(select));
    return statement;
}

void TqvSubQuery::SetSQL(const QString& AValue) {
    std::unique_ptr<TSQLSubSelectStatement> statement = NewStatementForSQL(AValue);
    // Parsing and fixing up come before the first change to the model, so text that fails to parse
    // leaves the present query as it was.
    qvPrepareAndFixupAt(this, statement.get(), false);

    TqvComponentUpdateScope update(QueryBuilder());
    // Taken while the old parts still exist, and applied again once the new ones are loaded.
    std::unique_ptr<TqvLayoutItem> layout = TqvLayout::GetLayout(this);
    if (!IsDestroying()) {
        SetActiveUnionSubquery(nullptr);
        Clear();
    }
    LoadFromAST(std::move(statement));
    NotifySQLUpdatedRecursive();
    TqvLayout::SetLayout(this, layout.get());
}

QString TqvSubQuery::GetSqlForDataPreview() {
    TqvBaseSQLContext* context = SQLContext();
    TSQLBuilder* builder = context->SQLBuilderExpressionForServer();
    if (IsSubQueryCTE()) {
        TSQLWithClauseItem* item = SubQueryCTEItemAST();
        QV_ASSERT(item != nullptr && SubQueryCTEClauseAST() != nullptr);
        TSQLSelectStatement* resultQuery = QueryBuilder()->GetResultQueryAST();
        QV_ASSERT(resultQuery != nullptr);
        // Works on a clone, because the steps below empty the statement and the builder's result
        // query must keep its contents.
        std::unique_ptr<TSQLSelectStatement> statement = resultQuery->Clone(context);
        qvRestoreColumnPrefixRecursive(statement.get(), true);
        statement->Clear();
        // SELECT * FROM the CTE alone with the WITH clause: the main statement's ordering
        // and row limits belong to the main statement's rows, not to the CTE's.
        statement->SetOrderBy(nullptr);
        statement->SetResultOffset(nullptr);
        statement->SetFetchFirst(nullptr);
        std::unique_ptr<TSQLSubQuerySelectExpression> select =
            TSQLSubQuerySelectExpression::Create(context);
        select->SetSelectItems(qvNewAllColumnsList(context));
        std::unique_ptr<TSQLQualifiedName> name = TSQLQualifiedName::Create(context);
        name->AddName(qvAstDowncast<TastToken>(item->Name()->Clone(context)));
        select->SetFrom(TSQLFromClause::Create(context));
        // For a CTE named t this gives SELECT * FROM t, headed by the cloned WITH clause in which
        // t is defined.
        select->From()->Add(context->CreateSQLFromObject(name.get(), nullptr));
        statement->Add(std::move(select));
        return statement->SimpleSQL(builder);
    }
    std::unique_ptr<TSQLSubSelectStatement> statement =
        qvAstDowncast<TSQLSubSelectStatement>(ResultAST());
    if (IsMainQuery())
        return statement->SimpleSQL(builder);
    // A sub-query runs alone, with the main statement's common table expressions.
    TqvQuery* mainQuery = QueryBuilder()->Query();
    TSQLSubSelectStatement* mainStatement = mainQuery ? mainQuery->SubQueryAST() : nullptr;
    if (mainStatement && mainStatement->WithClause()) {
        if (!statement->WithClause())
            statement->SetWithClause(TSQLWithClause::Create(context));
        // The items are cloned because the main statement keeps owning its own.
        for (int i = 0; i < mainStatement->WithClause()->Count(); ++i)
            statement->WithClause()->Add(
                qvAstDowncast<TastNode>(mainStatement->WithClause()->GetItems(i)->Clone(context)));
    }
    // Comes after the common table expressions are added, so the recursion covers them as well.
    qvRestoreColumnPrefixRecursive(statement.get(), true);
    return statement->SimpleSQL(builder);
}

// ---- union parts ----

TqvUnionSubQuery* TqvSubQuery::FirstSelect() const {
    // Follows item 0 at each level: for (A UNION B) UNION C it enters the bracketed group and
    // answers A. An empty group in first place gives null, even when later items hold a SELECT.
    const TqvUnionGroup* group = this;
    while (group->Count() > 0) {
        TqvQueryBase* item = group->GetItems(0);
        if (auto* part = dynamic_cast<TqvUnionSubQuery*>(item))
            return part;
        group = dynamic_cast<TqvUnionGroup*>(item);
        if (!group)
            return nullptr;
    }
    return nullptr;
}

bool TqvSubQuery::IsQueryWithUnions() const {
    // A sub-query without parts has no unions either.
    if (Count() == 0)
        return false;
    // A single item still counts as a union when it is a group: one plain part gives false, one
    // bracketed group gives true.
    return Count() > 1 || !dynamic_cast<TqvUnionSubQuery*>(GetItems(0));
}

void TqvSubQuery::SetActiveUnionSubquery(TqvUnionSubQuery* AValue) {
    if (AValue == fActiveUnionSubquery)
        return;
    QV_ASSERT_MSG(!AValue || AValue->RootQuery() == this,
                  "The active union part must belong to the sub-query");
    IqvQueryBuilder* queryBuilder = QueryBuilder();
    const bool isActiveSubQuery = queryBuilder->ActiveSubQuery() == this;
    // The builder can refuse the change only while this sub-query is the active one.
    // CanChangeActiveUnionSubQuery is asked during loading too, but its refusal is then ignored.
    if (isActiveSubQuery && !queryBuilder->CanChangeActiveUnionSubQuery(AValue) &&
        !queryBuilder->IsQueryLoading())
        return;
    // The new page is shown before the old one is hidden.
    if (AValue && ControlsCreated() && AValue->ControlsCreated())
        queryBuilder->SetControlVisible(AValue->UnionPage(), true);
    TqvUnionSubQuery* old = fActiveUnionSubquery;
    if (old && old->UnionPage())
        queryBuilder->SetControlVisible(old->UnionPage(), false);
    // Set before the notification, so that whoever reads the active part then sees the new one;
    // the old one is passed along.
    fActiveUnionSubquery = AValue;
    if (isActiveSubQuery)
        queryBuilder->NotifyActiveUnionSubQueryChanged(old);
    if (AValue)
        ShowActiveUnionSubquery();
}

void TqvSubQuery::ShowActiveUnionSubquery() {
    TqvUnionSubQuery* part = fActiveUnionSubquery;
    if (!part || !ControlsCreated() || !part->ControlsCreated())
        return;
    if (IqvUnionSubQueryNavButtonControl* button = part->IUnionButton())
        button->SetDown(true);
    if (QObject* page = part->UnionPage())
        QueryBuilder()->SetControlVisible(page, true);
    QueryBuilder()->UpdateStructureTreePosition(part);
}

void TqvSubQuery::ActiveUnionSubQueryFreed(TqvUnionSubQuery* AUnionSubQuery) {
    if (fActiveUnionSubquery != AUnionSubQuery)
        return;
    IqvQueryBuilder* queryBuilder = QueryBuilder();
    const bool isActiveSubQuery = queryBuilder->ActiveSubQuery() == this;
    // The answer is dropped, since the part is going away whatever the builder says.
    if (isActiveSubQuery)
        (void)queryBuilder->CanChangeActiveUnionSubQuery(nullptr);
    fActiveUnionSubquery = nullptr;
    if (isActiveSubQuery)
        queryBuilder->NotifyActiveUnionSubQueryChanged(AUnionSubQuery);
}

void TqvSubQuery::AddPlainUnionSubQuery(TqvUnionSubQuery* AUnionSubQuery) {
    // Only a new part comes here (from its constructor): it cannot be in the list yet,
    // and searching the list for it made loading a long UNION chain quadratic.
    fPlainUnionSubQueries.append(AUnionSubQuery);
}

void TqvSubQuery::RemovePlainUnionSubQuery(TqvUnionSubQuery* AUnionSubQuery) {
    // The list holds each part once; parts are mostly freed last first, so the search
    // starts at the end.
    const qsizetype index = fPlainUnionSubQueries.lastIndexOf(AUnionSubQuery);
    if (index >= 0)
        fPlainUnionSubQueries.removeAt(index);
}

void TqvSubQuery::SortPlainUnionSubQueries() {
    // During a load the request is only recorded; LoadItemsInOneSort carries it out at the end.
    if (fSortDeferrals > 0) {
        fSortPending = true;
        return;
    }
    if (IsDestroying() || Count() == 0)
        return;
    // The parts of the tree come first, in tree order; any others keep their order after
    // them. One pass with a set, not a search of the list for every part.
    QSet<TqvUnionSubQuery*> remaining(fPlainUnionSubQueries.cbegin(), fPlainUnionSubQueries.cend());
    QList<TqvUnionSubQuery*> sorted;
    sorted.reserve(fPlainUnionSubQueries.size());
    // remove() answers true once for a part that is in the set, so a tree part missing from the
    // flat list is skipped. With the list C, A, X, B and the tree A, B, C this pass gives A, B, C,
    // and the next appends X.
    for (TqvUnionSubQuery* part : GetUnionSubQueriesList())
        if (remaining.remove(part))
            sorted.append(part);
    for (TqvUnionSubQuery* part : std::as_const(fPlainUnionSubQueries))
        if (remaining.contains(part))
            sorted.append(part);
    fPlainUnionSubQueries = std::move(sorted);
}

void TqvSubQuery::RealignQueryPage() {
    if (IqvSubQueryControl* page = IQueryPage())
        if (IqvUnionNavBar* bar = page->GetUnionNavBar())
            bar->Realign();
}

// ---- role ----

TSQLWithClause* TqvSubQuery::SubQueryCTEClauseAST() const {
    if (!fWithClauseItem)
        return nullptr;
    TSQLSubSelectStatement* ownerStatement =
        fOwnerSubquery ? fOwnerSubquery->SubQueryAST() : nullptr;
    // The item of a CTE lies in the WITH clause of the enclosing sub-query's statement, so that
    // statement must exist whenever fWithClauseItem is set.
    QV_ASSERT(ownerStatement != nullptr && ownerStatement->WithClause());
    return ownerStatement->WithClause();
}

int TqvSubQuery::SubQueryCTEIndex() const {
    TSQLWithClause* clause = SubQueryCTEClauseAST();
    return clause ? clause->IndexOf(fWithClauseItem) : -1;
}

// Compares position by position, by name, type and type name: a, b against b, a counts as a
// change, while a difference in other attributes does not. Equal lists return early, leaving both
// the fields and the result statement untouched.
void TqvSubQuery::RefreshFields(const TqvMetadataFieldsList* ANewFields) {
    const TqvMetadataFieldsList* own = fFields.get();
    bool same = own->Count() == ANewFields->Count();
    for (int i = 0; same && i < own->Count(); ++i) {
        const TqvMetadataField* a = own->GetItems(i);
        const TqvMetadataField* b = ANewFields->GetItems(i);
        same = a->NameStr() == b->NameStr() && a->FieldType() == b->FieldType() &&
               a->FieldTypeName() == b->FieldTypeName();
    }
    if (same)
        return;
    qvInUpdateBracket(*fFields, [&] { fFields->Assign(ANewFields); });
    ClearResultAST();
}

void TqvSubQuery::FieldsChanged(TqvObject*) {
    TqvMetadataFieldsList* target = fWithClauseItem ? fWithClauseItem->FieldsList() : nullptr;
    if (!target)
        return;
    qvInUpdateBracket(*target, [&] {
        target->Assign(fFields.get());
        TastAliasExpressionsList* names = fWithClauseItem->ColumnNamesList();
        if (!names)
            return;
        // The column names of the CTE override the field names by position, and missing fields are
        // added. For t(x, y), fields a, b, c become x, y, c, and a single field a becomes x, y.
        for (int i = 0; i < names->Count(); ++i) {
            TqvMetadataField* field = i < target->Count() ? target->GetItems(i) : target->Add();
            field->SetNameAlias(names->GetItems(i));
        }
    });
}

// ---- page ----

namespace {

// The caption of a sub-query inside a select-list expression: the row's alias, with the
// 1-based position of the sub-query when the expression holds several; empty when the
// row has no alias.
QString SelectItemCaption(const TqvSelectItem* AItem, const TqvSubQuery* ASubQuery) {
    if (!AItem || !AItem->IsSupportsAlias() || AItem->AliasString().isEmpty())
        return QString();
    TqvSubQueryProxiesList proxies;
    TqvQueryBuilderControlOwner::CollectSubQueryProxies(proxies, AItem->Expression());
    if (proxies.size() <= 1)
        return AItem->AliasString();
    // With alias total and two sub-queries in the expression, the second gets total[2]. A
    // sub-query not found among the proxies falls back to the plain alias.
    for (qsizetype i = 0; i < proxies.size(); ++i)
        if (proxies[i]->SubQuery() == ASubQuery)
            return AItem->AliasString() + QStringLiteral("[%1]").arg(i + 1);
    return AItem->AliasString();
}

} // namespace

// The first source that applies wins: main query, CTE name, derived table alias, select item
// alias, and last the shortened SQL text.
QString TqvSubQuery::Caption() {
    QString caption;
    if (IsMainQuery())
        caption = qvAstMessage(kqvQBMainQuery);
    else if (fWithClauseItem && fWithClauseItem->Name())
        caption = QStringLiteral("CTE: ") + fWithClauseItem->Name()->Token();
    else if (fDerivedTable && !fDerivedTable->Alias().isEmpty())
        caption = fDerivedTable->Alias();
    else if (const QString alias = SelectItemCaption(fSelectItem, this); !alias.isEmpty())
        caption = alias;
    else
        caption = qvAbbreviateSQL(GetResultSQL());
    // Runs for whichever source was chosen, before the caption is returned.
    QueryBuilder()->DoGetTabHeaderText(this, caption);
    return caption;
}

IqvSubQueryControl* TqvSubQuery::IQueryPage() const {
    return qvControlInterface<IqvSubQueryControl>(QueryPage());
}

void TqvSubQuery::UpdatePageCaption() {
    if (!ControlsCreated())
        return;
    if (IqvSubQueryControl* page = IQueryPage())
        page->SetCaption(Caption());
}

// The caption can be cut from the SQL text, so it is refreshed after each update, once the base
// has finished its part.
void TqvSubQuery::DoAfterUpdated() {
    TqvUnionGroup::DoAfterUpdated();
    UpdatePageCaption();
}

bool TqvSubQuery::IsOwnerControlsCreated() const {
    return QueryBuilder()->ControlsCreated() || (Owner() && Owner()->ControlsCreated());
}

QObject* TqvSubQuery::GetPopupMenu(QObject* AForControl) {
    return GetNamedSubQueryPopupMenu(AForControl);
}

QObject* TqvSubQuery::CreateControlAt(int i) {
    return CreateControlOfKind(i, {ckQueryTabSheet});
}

// ---- context of trees placed here ----

void TqvSubQuery::GatherPrepareAndFixupContext(TqvCteItemsList& ACTEList,
                                               TqvFromSourcesList& AFromSourcesList,
                                               bool AInclParentQueryFromSources) {
    TSQLSubSelectStatement* statement = SubQueryAST();
    // Without AInclParentQueryFromSources the WITH items of this sub-query are left out; with it
    // they are appended ahead of the base call.
    if (AInclParentQueryFromSources && statement && statement->WithClause())
        for (int i = 0; i < statement->WithClause()->Count(); ++i)
            ACTEList.append(statement->WithClause()->GetItems(i));
    TqvUnionGroup::GatherPrepareAndFixupContext(ACTEList, AFromSourcesList,
                                                AInclParentQueryFromSources);
}

void TqvSubQuery::CollectVisibleCte(TqvCteItemsList& ACteList) {
    TSQLSubSelectStatement* statement = SubQueryAST();
    if (statement && statement->WithClause()) {
        TqvCteItemsList own;
        for (int i = 0; i < statement->WithClause()->Count(); ++i)
            own.append(statement->WithClause()->GetItems(i));
        // Puts the own items in front of those collected so far: own a, b and a list holding c
        // give a, b, c. The base then receives the combined list.
        ACteList = own + ACteList;
    }
    TqvUnionGroup::CollectVisibleCte(ACteList);
}
