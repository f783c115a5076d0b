#include "model/sub_query_proxy.h"

#include "core/foundation/events.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/node_walk.h"
#include "core/sql/ast/statements/clauses.h"
#include "model/select_item.h"
#include "model/sub_query.h"
#include "model/sub_query_stand_in.h"
#include "model/tree_operations.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

QV_AST_CLASS_IMPL(TqvSubSelectStatementProxy, TSQLSubSelectStatementProxy)

namespace {

thread_local long long tFieldsRefreshNodes = 0;

// The nodes of the tree; without recursion, since a tree may be deep.
long long CountNodes(TastNodeBase* ARoot) {
    long long count = 0;
    TastNodeBaseList pending{ARoot};
    while (!pending.empty()) {
        TastNodeBase* node = pending.back();
        pending.pop_back();
        ++count;
        node->GetMyChildren(pending);
    }
    return count;
}

// True when a column of the fixed-up copy of one level is bound to one of the outer
// sources, or is a qualified column left unbound (its source may be an outer one that
// was not loaded yet). Stand-ins have no children: the walk stays on the level.
bool RefersOutside(TastNodeBase* AStatement, const TqvFromSourcesList& AOuterSources) {
    TastNodeBaseList pending{AStatement};
    while (!pending.empty()) {
        TastNodeBase* node = pending.back();
        pending.pop_back();
        if (auto* column = qvAstCast<TSQLObjectColumn>(node)) {
            TSQLFromSource* source = column->Datasource();
            if (source ? AOuterSources.contains(source) : column->Count() > 1)
                return true;
        }
        node->GetMyChildren(pending);
    }
    return false;
}

} // namespace

long long TqvSubSelectStatementProxy::FieldsRefreshNodesCount() {
    return tFieldsRefreshNodes;
}

std::unique_ptr<TqvSubSelectStatementProxy> TqvSubSelectStatementProxy::Create(
    TqvBaseSQLContext* ASQLContext, const TInternalSubqueriesLoader& AParam,
    TastNodeBase* ASubQueryParent, std::unique_ptr<TSQLSubSelectStatement> ASubQuery) {
    QV_ASSERT(AParam.Loader != nullptr);
    std::unique_ptr<TqvSubSelectStatementProxy> proxy = Create(ASQLContext);
    proxy->fOwner = AParam.Loader;
    proxy->fOwner->AddSubQueryProxy(proxy.get());
    proxy->fRootNode = AParam.RootNode;

    auto* subQuery = new TqvSubQuery(proxy->fOwner, AParam.QueryBuilder);
    proxy->fSubQuery = subQuery;
    // The model owner may free the sub-query before the proxy goes.
    subQuery->OnDestroyEvent().AddHandler(
        TNotifyEvent(proxy.get(), &TqvSubSelectStatementProxy::SubQueryDestroyed));
    // The role of a derived table (the loader is its datasource) is given by that class.
    if (auto* item = qvAstCast<TSQLWithClauseItem>(ASubQueryParent))
        subQuery->SetWithClauseItem(item);
    else if (auto* selectItem = dynamic_cast<TqvSelectItem*>(proxy->fOwner);
             selectItem && qvAstCast<TSQLExpressionSelect>(ASubQueryParent))
        subQuery->fSelectItem = selectItem;

    TqvModelUpdateScope update(subQuery, QStringLiteral("TqvSubSelectStatementProxy.Create"));
    proxy->fSubqueryChangedHint = subQuery->OnAfterUpdatedEvent().AddHandler(
        TNotifyEvent(proxy.get(), &TqvSubSelectStatementProxy::SubQueryUpdated));
    subQuery->LoadFromAST(std::move(ASubQuery));
    if (proxy->fOwner->ControlsCreated() && subQuery->IsOwnerControlsCreated())
        subQuery->CreateControl();
    return proxy;
}

TqvSubSelectStatementProxy::~TqvSubSelectStatementProxy() {
    if (fOwner)
        fOwner->RemoveSubQueryProxy(this);
    if (TqvSubQuery* subQuery = fSubQuery) {
        fSubQuery = nullptr;
        subQuery->OnAfterUpdatedEvent().RemoveHandler(
            TNotifyEvent(this, &TqvSubSelectStatementProxy::SubQueryUpdated), fSubqueryChangedHint);
        subQuery->OnDestroyEvent().RemoveHandler(
            TNotifyEvent(this, &TqvSubSelectStatementProxy::SubQueryDestroyed));
        try {
            subQuery->Free();
        } catch (...) {
            // A node's destruction cannot report errors; the sub-query is gone all the
            // same.
        }
    }
}

void TqvSubSelectStatementProxy::SubQueryDestroyed(TqvObject*) {
    fSubQuery = nullptr;
}

void TqvSubSelectStatementProxy::CheckContext(TqvBaseSQLContext* ASQLContext) const {
    QV_ASSERT(fSubQuery != nullptr);
    QV_ASSERT(ASQLContext == fSubQuery->SQLContext());
}

std::unique_ptr<TSQLSubSelectStatement>
TqvSubSelectStatementProxy::CreateSubSelectStatement(TqvBaseSQLContext* ASQLContext) const {
    CheckContext(ASQLContext);
    // A sub-query whose fields depend on a source around it gives its own level (its
    // nested ones standing in), fixed up with the level asking: the fields it announced
    // may predate that source.
    if (qvSubQueriesStandIn() && !fRefersOutside)
        return TqvSubQueryFieldsStandIn::Create(ASQLContext, fSubQuery->Fields());
    if (qvSubQueriesStandIn())
        return qvAstDowncast<TSQLSubSelectStatement>(fSubQuery->ResultASTForParent());
    // A parent filling its cache takes a tree built for it alone when the sub-query has
    // none cached: each nested level is copied once, not once more for every level in
    // between. Other callers (a copy of an expression, asked at every level) share the
    // sub-query's cache.
    if (qvFillingResultCache())
        return qvAstDowncast<TSQLSubSelectStatement>(fSubQuery->ResultASTForParent());
    return qvAstDowncast<TSQLSubSelectStatement>(fSubQuery->ResultAST());
}

std::unique_ptr<TastNodeBase>
TqvSubSelectStatementProxy::ConditionalClone(TqvBaseSQLContext* ASQLContext,
                                             const TastCloneFilter& AFilter,
                                             const TastCloneMapping& AMapping) const {
    CheckContext(ASQLContext);
    if (qvSubQueriesStandIn() || (!AFilter && !AMapping))
        return CreateSubSelectStatement(ASQLContext);
    return fSubQuery->ConditionalCloneResultAST(ASQLContext, AFilter, AMapping);
}

void TqvSubSelectStatementProxy::BuildSQL(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    // Also inside a stand-in scope: a text compared must be the whole statement's.
    if (!fSubQuery) {
        TSQLSubSelectStatementProxy::BuildSQL(ABuilder, AFormat);
        return;
    }
    if (auto* statement = qvAstCast<TSQLSubSelectStatement>(fSubQuery->GetCachedResultAST()))
        statement->BuildSQL(ABuilder, AFormat);
}

TSQLSubQuerySelectExpression* TqvSubSelectStatementProxy::FirstUnionSubQuery() const {
    QV_ASSERT(fSubQuery != nullptr);
    TqvUnionSubQuery* first = fSubQuery->FirstSelect();
    return first ? qvAstCast<TSQLSubQuerySelectExpression>(first->GetCachedResultAST()) : nullptr;
}

void TqvSubSelectStatementProxy::SubQueryUpdated(TqvObject*) {
    if (!fSubQuery)
        return;
    // Only this level is copied and fixed up: the sub-queries nested in it stand in the
    // copy with the fields they announced before this one.
    const TqvSubQueryStandInScope standIns;
    std::unique_ptr<TSQLSubSelectStatement> statement =
        qvAstDowncast<TSQLSubSelectStatement>(fSubQuery->ResultASTForParent());
    if (!statement)
        return;
    qvRestorePrefixesForFixup(statement.get());
    TqvCteItemsList ctes;
    TqvFromSourcesList sources;
    if (fOwner)
        fOwner->GatherPrepareAndFixupContext(ctes, sources, true);
    qvFixupRestored(statement.get(), ctes, sources);
    tFieldsRefreshNodes += CountNodes(statement.get());
    fRefersOutside = RefersOutside(statement.get(), sources);
    std::unique_ptr<TqvMetadataFieldsList> fields =
        TqvMetadataFieldsList::Create(nullptr, fSubQuery->SQLContext());
    if (TSQLSubQuerySelectExpression* first = statement->FirstUnionSubQuery())
        fields->Assign(first->FieldsList());
    fSubQuery->RefreshFields(fields.get());
}

// ---- replacing sub-selects by proxies ----

namespace {

bool IsSubSelectToReplace(const TastNodeBase* ANode) {
    return qvAstCast<TSQLSubSelectStatement>(ANode) &&
           !qvAstCast<TSQLSubSelectStatementProxy>(ANode);
}

std::unique_ptr<TqvSubSelectStatementProxy>
NewProxy(TastNodeBase* AParent, const TInternalSubqueriesLoader& AParam, TastNodeBase* ASubSelect) {
    return TqvSubSelectStatementProxy::Create(
        AParent->SQLContext(), AParam, AParent,
        qvAstDowncast<TSQLSubSelectStatement>(std::unique_ptr<TastNodeBase>(ASubSelect)));
}

void ReplaceInFields(TastNodeBase* ANode, const TInternalSubqueriesLoader& AParam) {
    const TastNodeFields fields = ANode->ASTFieldsList();
    for (int i = 0; i < fields.Count(); ++i) {
        TastFieldSlot* field = fields.GetASTFields(i);
        if (IsSubSelectToReplace(field->Node()))
            field->ResetNode(NewProxy(ANode, AParam, field->ReleaseNode().release()));
    }
}

// Replaces the list items of a list node (TList being TastNodeWithList or
// TSQLExpressionItemWithList, which share their item operations).
template <class TList>
void ReplaceInList(TList* AList, const TInternalSubqueriesLoader& AParam) {
    for (int i = 0; i < AList->Count(); ++i)
        if (IsSubSelectToReplace(AList->GetItems(i))) {
            std::unique_ptr<TastNode> item = AList->Extract(i);
            AList->Insert(i, NewProxy(AList, AParam, item.release()));
        }
}

} // namespace

void qvMoveSubQueryInProxyRecursive(TastNodeBase* ARoot, const TInternalSubqueriesLoader& AParam) {
    qvWalkTree(ARoot, [&](TastNodeBase* ANode) {
        ReplaceInFields(ANode, AParam);
        if (auto* list = qvAstCast<TastNodeWithList>(ANode))
            ReplaceInList(list, AParam);
        else if (auto* expressionList = qvAstCast<TSQLExpressionItemWithList>(ANode))
            ReplaceInList(expressionList, AParam);
    });
}
