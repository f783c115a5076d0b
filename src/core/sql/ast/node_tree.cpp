// The whole-tree operations of every node: each calls the per-node hook of the same
// name and recurses into the node's children (GetMyChildren), collected into a
// temporary list before the recursion.

#include "core/sql/ast/node_base.h"
#include "core/sql/ast/node_walk.h"

#include "core/sql/ast/fixup/query_fixup.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/query_stats.h"
#include "core/sql/ast/statements/select_statement.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>

namespace {

// The returned list is a snapshot of plain pointers. A loop over it is not disturbed when the
// node's fields change meanwhile, but each child must still be alive when the loop reaches it.
TastNodeBaseList ChildrenOf(const TastNodeBase* ANode) {
    TastNodeBaseList children;
    ANode->GetMyChildren(children);
    return children;
}

// Sources are compared by address, so two sources with the same name count as different ones.
bool Contains(const TSQLFromSourcesList& AList, const TSQLFromSource* ASource) {
    return std::find(AList.begin(), AList.end(), ASource) != AList.end();
}

// True when ANode's subtree refers to ASource.
bool RefersTo(TastNodeBase* ANode, TSQLFromSource* ASource) {
    // Each call walks the whole subtree and gathers its sources before the one search; callers
    // that test field after field pay for a walk each time.
    TSQLFromSourcesList referenced;
    ANode->GetReferencedDatasourcesRecursive(referenced);
    return Contains(referenced, ASource);
}

} // namespace

// ---- per-node hooks ----

int TastNodeBase::CalcStatistics() {
    // Lists that exist already are kept and added to. PrepareStatistics must leave fExtras with
    // both lists, as the loop below uses them without a test.
    if (!UsedDatabaseObjects())
        PrepareStatistics();
    int added = 0;
    for (const TastNodeBase* child : ChildrenOf(this)) {
        // Only the direct children are merged, so their own lists must be complete by now;
        // CalcStatisticsRecursive sees to that by finishing the children first.
        added += fExtras->Objects->AddObjects(child->UsedDatabaseObjects());
        added += fExtras->Columns->AddColumns(child->UsedDatabaseObjectColumns());
    }
    return added;
}

void TastNodeBase::MoveSubQueryInProxy(TqvObject* AParam, const TastClassInfo* AProxyClass) {
    const TastNodeFields fields = ASTFieldsList();
    for (int i = 0; i < fields.Count(); ++i) {
        TastFieldSlot* field = fields.FieldInRange(i);
        if (!TSQLSubSelectStatementProxy::IsReplaceable(field->Node()))
            continue;
        // Ownership passes from the field to subQuery, then into the proxy, and the proxy takes
        // the same field. The field must let go of the subquery first, or filling it again would
        // act on a node the proxy already owns.
        std::unique_ptr<TSQLSubSelectStatement> subQuery =
            qvAstDowncast<TSQLSubSelectStatement>(field->ReleaseNode());
        field->ResetNode(TSQLSubSelectStatementProxy::CreateProxy(AProxyClass, fSQLContext, AParam,
                                                                  this, std::move(subQuery)));
    }
}

// The default for nodes with nothing to replace: false leaves the result of
// ReplaceReferencesToDatasourceRecursive to the node's children.
bool TastNodeBase::ReplaceReferencesToDatasource(TSQLFromSource*, TSQLFromSource*,
                                                 const TqvFieldRenames*) {
    return false;
}

// Frees a whole child field as soon as anything beneath it refers to ASource, however deep.
// RemoveReferencesToDatasource therefore calls this after the children have dropped what they
// could, so that no more of the tree goes than needed.
void TastNodeBase::RemoveDirectReferencesToDatasource(TSQLFromSource* ASource) {
    const TastNodeFields fields = ASTFieldsList();
    for (int i = 0; i < fields.Count(); ++i) {
        TastNodeBase* child = fields.FieldInRange(i)->Node();
        if (child && RefersTo(child, ASource))
            FreeField(i);
    }
}

// ---- whole-tree operations ----

void TastNodeBase::SimplifyTreeRecursive() {
    // Runs before the children are collected, so the walk goes on with the children the simplified
    // node has.
    SimplifyTree();
    qvForEachChild(this, [](TastNodeBase* AChild) { AChild->SimplifyTreeRecursive(); });
}

// ARestore spares this node only: everything below it is restored even when it is false.
void TastNodeBase::RestoreColumnPrefixRecursive(bool ARestore) {
    if (ARestore)
        RestoreColumnPrefix();
    qvForEachChild(this, [](TastNodeBase* AChild) { AChild->RestoreColumnPrefixRecursive(true); });
}

void TastNodeBase::PrepareAndFixupRecursive(QObject* AConnection) {
    // Starts with no common table expressions and no outer sources in scope.
    PrepareAndFixupRecursive(TSQLWithClauseItemsList(), TSQLFromSourcesList(), AConnection);
}

void TastNodeBase::PrepareAndFixupRecursive(const TSQLWithClauseItemsList& ACTEItems,
                                            const TSQLFromSourcesList& AFromSources,
                                            QObject* AConnection) {
    // A missing connection is the metadata provider's one as soon as SQL contexts
    // carry a metadata provider; until then the fix-up runs with the one given.
    TqvPrepareAndFixupVisitor visitor(AConnection);
    visitor.FixupInContext(this, ACTEItems, AFromSources);
}

void TastNodeBase::PrepareCalcStatisticsRecursive() {
    PrepareStatistics();
    for (TastNodeBase* child : ChildrenOf(this))
        child->PrepareCalcStatisticsRecursive();
}

// Children come before their parent because CalcStatistics merges the children's lists. The sum
// covers every level and is no count of distinct objects: one object that two ancestors each
// report as added counts 2.
int TastNodeBase::CalcStatisticsRecursive() {
    int added = 0;
    for (TastNodeBase* child : ChildrenOf(this))
        added += child->CalcStatisticsRecursive();
    return added + CalcStatistics();
}

void TastNodeBase::GetReferencedDatasourcesRecursive(TSQLFromSourcesList& AList) {
    GetReferencedDatasources(AList);
    qvForEachChild(this,
                   [&](TastNodeBase* AChild) { AChild->GetReferencedDatasourcesRecursive(AList); });
}

void TastNodeBase::GetReferencedColumnsRecursive(TSQLObjectColumnsList& AList) {
    GetReferencedColumns(AList);
    qvForEachChild(this,
                   [&](TastNodeBase* AChild) { AChild->GetReferencedColumnsRecursive(AList); });
}

bool TastNodeBase::ReplaceReferencesToDatasourceRecursive(TSQLFromSource* AFrom,
                                                          TSQLFromSource* ATo,
                                                          const TqvFieldRenames* AFieldRenames) {
    bool replaced = ReplaceReferencesToDatasource(AFrom, ATo, AFieldRenames);
    // The subtree of AFrom itself is left untouched. The recursive call stands to the left of the
    // "or", so it still runs for the remaining children once replaced is true.
    for (TastNodeBase* child : ChildrenOf(this))
        if (child != AFrom)
            replaced = child->ReplaceReferencesToDatasourceRecursive(AFrom, ATo, AFieldRenames) ||
                       replaced;
    return replaced;
}

bool TastNodeBase::RemoveReferencesToDatasource(TSQLFromSource* ASource) {
    for (TastNodeBase* child : ChildrenOf(this))
        child->RemoveReferencesToDatasource(ASource);
    RemoveDirectReferencesToDatasource(ASource);
    // True when nothing in the subtree refers to ASource any more. A reference held by this node
    // itself, outside its child fields, can keep it false.
    return !RefersTo(this, ASource);
}

void TastNodeBase::MoveSubQueryInProxyRecursive(TqvObject* AParam,
                                                const TastClassInfo* AProxyClass) {
    // Replacing comes first, so the walk below meets the proxies in place of the subqueries they
    // took over.
    MoveSubQueryInProxy(AParam, AProxyClass);
    qvForEachChild(this, [&](TastNodeBase* AChild) {
        AChild->MoveSubQueryInProxyRecursive(AParam, AProxyClass);
    });
}

// Lists all direct children before any deeper node, and never this node itself. Without
// ALookAtSubqueries a subquery below is still listed, but nothing inside it is.
void TastNodeBase::GetMyChildrenRecursive(TastNodeBaseList& AList, bool ALookAtSubqueries) {
    const TastNodeBaseList children = ChildrenOf(this);
    AList.insert(AList.end(), children.begin(), children.end());
    for (TastNodeBase* child : children)
        if (ALookAtSubqueries || !qvAstCast<TSQLSubSelectStatement>(child))
            child->GetMyChildrenRecursive(AList, ALookAtSubqueries);
}

void TastNodeBase::TraverseASTTreeDepthFirst(const TastNodeProc& AProc) {
    for (TastNodeBase* child : ChildrenOf(this)) {
        // The child is visited before its own children are collected, so AProc may change what
        // lies below it but must not free it.
        AProc(child);
        child->TraverseASTTreeDepthFirst(AProc);
    }
}

// Only this node's own children are visited as a group; below them the order is depth first. With
// children b and f, where b holds c and d, and c holds e, the calls are b, f, c, e, d.
void TastNodeBase::TraverseASTTreeSiblingFirst(const TastNodeProc& AProc) {
    const TastNodeBaseList children = ChildrenOf(this);
    for (TastNodeBase* child : children)
        AProc(child);
    for (TastNodeBase* child : children)
        child->TraverseASTTreeDepthFirst(AProc);
}

// ---- lists and collections also replace their items ----

void TastNodeWithList::MoveSubQueryInProxy(TqvObject* AParam, const TastClassInfo* AProxyClass) {
    // The inherited call handles the declared fields; the loop then handles the list items.
    TastNode::MoveSubQueryInProxy(AParam, AProxyClass);
    for (int i = 0; i < Count(); ++i) {
        if (!TSQLSubSelectStatementProxy::IsReplaceable(GetItems(i)))
            continue;
        // Extract shortens the list by one and Insert fills the same index again, so the order,
        // Count() and the loop index all stay valid.
        std::unique_ptr<TSQLSubSelectStatement> subQuery =
            qvAstDowncast<TSQLSubSelectStatement>(Extract(i));
        Insert(i, TSQLSubSelectStatementProxy::CreateProxy(AProxyClass, SQLContext(), AParam, this,
                                                           std::move(subQuery)));
    }
}

void TastNodeWithCollection::MoveSubQueryInProxy(TqvObject* AParam,
                                                 const TastClassInfo* AProxyClass) {
    QV_ASSERT(AProxyClass != nullptr);
    TastNode::MoveSubQueryInProxy(AParam, AProxyClass);
    // The declared item class decides for the whole collection: unless it is
    // TSQLSubSelectStatement or derived from it, no item is examined.
    if (!fItemClass || !fItemClass->InheritsFrom(TSQLSubSelectStatement::StaticClassInfo()))
        return;
    for (std::unique_ptr<TastNode>& item : fItems) {
        if (!TSQLSubSelectStatementProxy::IsReplaceable(item.get()))
            continue;
        // The item is empty from here until the proxy is assigned to it. The vector keeps its
        // size, so the loop's reference stays valid.
        std::unique_ptr<TSQLSubSelectStatement> subQuery =
            qvAstDowncast<TSQLSubSelectStatement>(std::move(item));
        item = TSQLSubSelectStatementProxy::CreateProxy(AProxyClass, SQLContext(), AParam, this,
                                                        std::move(subQuery));
    }
}
