/*
 * Builds small syntax trees from the inside out: the derived table wraps the empty sub-select,
 * which in turn uses the all-columns list. Each function returns a tree that the caller owns, and
 * each inner piece is moved into its parent, so no node is left without an owner if a later step
 * raises.
 */
#include "model/edit_nodes.h"

#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"

std::unique_ptr<TSQLSelectItems> qvNewAllColumnsList(TqvBaseSQLContext* AContext) {
    std::unique_ptr<TSQLSelectItems> items = TSQLSelectItems::Create(AContext);
    items->Add(TSQLSelectItemAllColumns::Create(AContext));
    return items;
}

std::unique_ptr<TSQLSubSelectStatement> qvNewEmptySubSelect(TqvBaseSQLContext* AContext) {
    std::unique_ptr<TSQLSubQuerySelectExpression> select =
        TSQLSubQuerySelectExpression::Create(AContext);
    select->SetSelectItems(qvNewAllColumnsList(AContext));
    select->SetFrom(TSQLFromClause::Create(AContext));
    std::unique_ptr<TSQLSubSelectStatement> statement = TSQLSubSelectStatement::Create(AContext);
    statement->Add(std::move(select));
    return statement;
}

std::unique_ptr<TSQLFromQuery> qvNewDerivedTableNode(TqvBaseSQLContext* AContext,
                                                     const QString& AName) {
    std::unique_ptr<TSQLFromQuery> node = TSQLFromQuery::Create(AContext);
    node->SetSubQuery(qvNewEmptySubSelect(AContext));
    node->SetAlias(TSQLAliasObjectAlias::Create(AContext));
    // Alias() hands back the node set on the line before, so the alias node has to be attached
    // before its name.
    node->Alias()->SetAlias(TastTokenIdentifier::Create(AContext, AName, false));
    return node;
}
