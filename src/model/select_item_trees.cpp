#include "model/select_item_trees.h"

#include "core/foundation/dictionaries.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "model/tree_operations.h"

#include <QHash>

namespace {

// The nodes of the subtree, ANode included.
TastNodeBaseList SubtreeOf(TastNodeBase* ANode) {
    TastNodeBaseList nodes{ANode};
    qvGetMyChildrenRecursive(ANode, nodes, true);
    return nodes;
}

} // namespace

void qvSimplifyTree(TastNodeBase* ANode) {
    if (!ANode)
        return;
    TastNodeBaseList children;
    ANode->GetMyChildren(children);
    for (TastNodeBase* child : children)
        qvSimplifyTree(child);
    ANode->SimplifyTree();
}

bool qvReferencesFromSource(TastNodeBase* ANode, const TSQLFromSource* ASource) {
    if (!ANode || !ASource)
        return false;
    for (TastNodeBase* node : SubtreeOf(ANode)) {
        if (auto* column = qvAstCast<TSQLObjectColumn>(node);
            column && column->Datasource() == ASource)
            return true;
        if (auto* object = qvAstCast<TSQLDatabaseObject>(node);
            object && object->Datasource == ASource)
            return true;
    }
    return false;
}

void qvReplaceFromSource(TastNodeBase* ANode, TSQLFromSource* AFrom, TSQLFromSource* ATo,
                         TqvFieldRenames* AFieldRenames) {
    if (!ANode)
        return;
    QHash<QString, QString> renames;
    if (AFieldRenames)
        for (const QString& key : AFieldRenames->KeysList())
            renames.insert(key, AFieldRenames->GetItem(key)->NewFieldName());
    for (TastNodeBase* node : SubtreeOf(ANode)) {
        if (auto* column = qvAstCast<TSQLObjectColumn>(node))
            column->ReplaceReferencesToDatasource(AFrom, ATo, AFieldRenames ? &renames : nullptr);
        else if (auto* object = qvAstCast<TSQLDatabaseObject>(node);
                 object && object->Datasource == AFrom)
            object->Datasource = ATo;
    }
}

std::unique_ptr<TSQLExpressionColumn> qvColumnOf(const TastToken* AName) {
    TqvBaseSQLContext* context = AName->SQLContext();
    std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(context);
    column->AddName(AName->Clone(context));
    return TSQLExpressionColumn::Create(context, std::move(column));
}
