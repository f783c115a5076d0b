#include "model/tree_operations.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/statements/select_statement.h"

void qvRestoreColumnPrefixRecursive(TastNodeBase* ANode, bool ARestore) {
    if (ARestore)
        ANode->RestoreColumnPrefix();
    TastNodeBaseList children;
    ANode->GetMyChildren(children);
    for (TastNodeBase* child : children)
        qvRestoreColumnPrefixRecursive(child, true);
}

void qvGetReferencedColumnsRecursive(TastNodeBase* ANode, TqvColumnsList& AList) {
    if (auto* column = qvAstCast<TSQLObjectColumn>(ANode))
        AList.append(column);
    TastNodeBaseList children;
    ANode->GetMyChildren(children);
    for (TastNodeBase* child : children)
        qvGetReferencedColumnsRecursive(child, AList);
}

void qvGetMyChildrenRecursive(const TastNodeBase* ANode, TastNodeBaseList& AList,
                              bool ALookAtSubqueries) {
    TastNodeBaseList children;
    ANode->GetMyChildren(children);
    AList.insert(AList.end(), children.begin(), children.end());
    for (TastNodeBase* child : children)
        if (ALookAtSubqueries || !qvAstCast<TSQLSubSelectStatement>(child))
            qvGetMyChildrenRecursive(child, AList, ALookAtSubqueries);
}

void qvPrepareAndFixupRecursive(TastNodeBase*, const TqvCteItemsList&, const TqvFromSourcesList&) {}
