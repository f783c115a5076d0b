#include "model/tree_operations.h"

#include "core/foundation/dictionaries.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_statement.h"
#include "model/control_owner.h"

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

void qvGetReferencedDatasourcesRecursive(TastNodeBase* ANode, TqvFromSourcesList& AList) {
    TSQLFromSource* source = nullptr;
    if (auto* column = qvAstCast<TSQLObjectColumn>(ANode))
        source = column->Datasource();
    else if (auto* object = qvAstCast<TSQLDatabaseObject>(ANode))
        source = object->Datasource;
    if (source && !AList.contains(source))
        AList.append(source);
    TastNodeBaseList children;
    ANode->GetMyChildren(children);
    for (TastNodeBase* child : children)
        qvGetReferencedDatasourcesRecursive(child, AList);
}

void qvReplaceReferencesToDatasourceRecursive(TastNodeBase* ANode, TSQLFromSource* AFrom,
                                              TSQLFromSource* ATo, TqvFieldRenames* AFieldRenames) {
    QHash<QString, QString> renames;
    if (AFieldRenames)
        for (const QString& name : AFieldRenames->KeysList())
            renames.insert(name, AFieldRenames->GetItem(name)->NewFieldName());
    TqvColumnsList columns;
    qvGetReferencedColumnsRecursive(ANode, columns);
    for (TSQLObjectColumn* column : std::as_const(columns))
        column->ReplaceReferencesToDatasource(AFrom, ATo, &renames);
    TastNodeBaseList nodes;
    qvGetMyChildrenRecursive(ANode, nodes, false);
    nodes.push_back(ANode);
    for (TastNodeBase* node : nodes)
        if (auto* object = qvAstCast<TSQLDatabaseObject>(node);
            object && object->Datasource == AFrom)
            object->Datasource = ATo;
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

void qvPrepareAndFixupAt(TqvQueryBuilderControlOwner* AObject, TastNodeBase* ANode,
                         bool AInclParentQueryFromSources) {
    TqvCteItemsList ctes;
    TqvFromSourcesList sources;
    AObject->GatherPrepareAndFixupContext(ctes, sources, AInclParentQueryFromSources);
    qvPrepareAndFixupRecursive(ANode, ctes, sources);
}
