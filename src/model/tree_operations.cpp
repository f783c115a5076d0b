#include "model/tree_operations.h"

#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/fixup/query_fixup.h"
#include "core/sql/ast/node_base.h"
#include "model/control_owner.h"

#include <vector>

// The model keeps its lists as QLists; the tree passes themselves are the nodes' own.

namespace {

template <typename T>
std::vector<T*> ToVector(const QList<T*>& AList) {
    return std::vector<T*>(AList.cbegin(), AList.cend());
}

template <typename T>
void AppendEachOnce(const std::vector<T*>& AFrom, QList<T*>& ATo) {
    for (T* item : AFrom)
        if (!ATo.contains(item))
            ATo.append(item);
}

} // namespace

void qvRestoreColumnPrefixRecursive(TastNodeBase* ANode, bool ARestore) {
    ANode->RestoreColumnPrefixRecursive(ARestore);
}

void qvGetReferencedColumnsRecursive(TastNodeBase* ANode, TqvColumnsList& AList) {
    TSQLObjectColumnsList columns;
    ANode->GetReferencedColumnsRecursive(columns);
    for (TSQLObjectColumn* column : columns)
        AList.append(column);
}

bool qvReferencesAnyColumn(const TastNodeBase* ANode) {
    // Only column nodes report themselves as referenced columns. Without recursion,
    // since a tree may be deep; each node's children are taken on their own, as
    // GetMyChildren fills an empty list.
    TastNodeBaseList pending{const_cast<TastNodeBase*>(ANode)};
    TastNodeBaseList children;
    while (!pending.empty()) {
        const TastNodeBase* node = pending.back();
        pending.pop_back();
        if (qvAstCast<TSQLObjectColumn>(node))
            return true;
        children.clear();
        node->GetMyChildren(children);
        pending.insert(pending.end(), children.begin(), children.end());
    }
    return false;
}

void qvGetReferencedDatasourcesRecursive(TastNodeBase* ANode, TqvFromSourcesList& AList) {
    TSQLFromSourcesList sources;
    ANode->GetReferencedDatasourcesRecursive(sources);
    AppendEachOnce(sources, AList);
}

void qvReplaceReferencesToDatasourceRecursive(TastNodeBase* ANode, TSQLFromSource* AFrom,
                                              TSQLFromSource* ATo, TqvFieldRenames* AFieldRenames) {
    ANode->ReplaceReferencesToDatasourceRecursive(AFrom, ATo, AFieldRenames);
}

void qvGetMyChildrenRecursive(const TastNodeBase* ANode, TastNodeBaseList& AList,
                              bool ALookAtSubqueries) {
    // The walk changes nothing; the node's method is not const only because the other
    // whole-tree passes beside it are not.
    const_cast<TastNodeBase*>(ANode)->GetMyChildrenRecursive(AList, ALookAtSubqueries);
}

void qvPrepareAndFixupRecursive(TastNodeBase* ANode, const TqvCteItemsList& ACTEList,
                                const TqvFromSourcesList& AFromSourcesList) {
    ANode->PrepareAndFixupRecursive(ToVector(ACTEList), ToVector(AFromSourcesList), nullptr);
}

void qvRestorePrefixesForFixup(TastNodeBase* ANode) {
    qvRestorePrefixesAndClearBindings(ANode);
}

void qvFixupRestored(TastNodeBase* ANode, const TqvCteItemsList& ACTEList,
                     const TqvFromSourcesList& AFromSourcesList) {
    TqvPrepareAndFixupVisitor(nullptr).FixupClearedInContext(ANode, ToVector(ACTEList),
                                                             ToVector(AFromSourcesList));
}

void qvPrepareAndFixupAt(TqvQueryBuilderControlOwner* AObject, TastNodeBase* ANode,
                         bool AInclParentQueryFromSources) {
    TqvCteItemsList ctes;
    TqvFromSourcesList sources;
    AObject->GatherPrepareAndFixupContext(ctes, sources, AInclParentQueryFromSources);
    qvPrepareAndFixupRecursive(ANode, ctes, sources);
}
