#include "model/edit_nodes.h"

#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"

std::unique_ptr<TSQLSubSelectStatement> qvNewEmptySubSelect(TqvBaseSQLContext* AContext) {
    std::unique_ptr<TSQLSubQuerySelectExpression> select =
        TSQLSubQuerySelectExpression::Create(AContext);
    select->SelectItems.reset(TSQLSelectItems::Create(AContext));
    select->From.reset(TSQLFromClause::Create(AContext));
    std::unique_ptr<TSQLSubSelectStatement> statement = TSQLSubSelectStatement::Create(AContext);
    statement->Add(std::move(select));
    return statement;
}

std::unique_ptr<TSQLFromQuery> qvNewDerivedTableNode(TqvBaseSQLContext* AContext,
                                                     const QString& AName) {
    std::unique_ptr<TSQLFromQuery> node = TSQLFromQuery::Create(AContext);
    node->SubQuery.reset(qvNewEmptySubSelect(AContext));
    node->Alias.reset(TSQLAliasObjectAlias::Create(AContext));
    node->Alias->Alias.reset(TastTokenIdentifier::Create(AContext, AName, false));
    return node;
}
