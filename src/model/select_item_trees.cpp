/*
 * Two helpers on syntax trees: one asks a subtree which FROM sources it refers to, the other
 * builds a new column node.
 */
#include "model/select_item_trees.h"

#include "core/foundation/dictionaries.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "model/tree_operations.h"

#include <algorithm>

bool qvReferencesFromSource(TastNodeBase* ANode, const TSQLFromSource* ASource) {
    if (!ANode || !ASource)
        return false;
    TSQLFromSourcesList sources;
    ANode->GetReferencedDatasourcesRecursive(sources);
    // Sources are compared by address, so another FROM node of the same table does not count.
    return std::find(sources.begin(), sources.end(), ASource) != sources.end();
}

std::unique_ptr<TSQLExpressionColumn> qvColumnOf(const TastToken* AName) {
    TqvBaseSQLContext* context = AName->SQLContext();
    std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(context);
    // The name goes in as a clone, so AName itself stays in its own tree.
    column->AddName(AName->Clone(context));
    return TSQLExpressionColumn::Create(context, std::move(column));
}
