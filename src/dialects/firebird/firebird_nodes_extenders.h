#pragma once

// The Firebird extenders: the syntax provider binds them to every statement and to each query
// block, the parser fills their fields with the Firebird clauses, and they write the node with
// those clauses in their places.

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/node.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/tokens.h"
#include "dialects/firebird/firebird_nodes.h"

#include <memory>
#include <span>
#include <utility>

// Every statement, a sub-query's too: ROWS after its ORDER BY, and FOR UPDATE on the
// outermost one.
class TFirebirdSQLSelectStatementExtender : public TastExtender {
    QV_AST_CLASS(TFirebirdSQLSelectStatementExtender)
    QV_AST_CHILDREN(TastExtender, (TSQLSubQueryRowsClause, Rows),
                    (TFirebirdSQLForUpdateClause, ForUpdate))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

    void BuildRows(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildForUpdate(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TastExtender::TastExtender;
};

// A query block: the transaction, FIRST and SKIP after SELECT, and the PLAN after HAVING (a
// list of its words, names and brackets).
class TFirebirdSQLSubQuerySelectExpressionExtender : public TastExtender {
    QV_AST_CLASS(TFirebirdSQLSubQuerySelectExpressionExtender)
    QV_AST_CHILDREN(TastExtender, (TastTokenIdentifier, Transaction),
                    (TSQLSubQueryFirstSkipClause, First), (TastNodeWithList, Plan))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

    // First n, Skip s, or both; a clause with neither writes nothing.
    void BuildFirst(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildPlan(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TastExtender::TastExtender;
};

// AValue as FIRST and SKIP read it back, which take one term: anything but a constant, a column,
// a parameter or a bracketed expression goes in brackets.
std::unique_ptr<TSQLExpressionItem>
qvFirebirdFirstSkipTerm(TqvBaseSQLContext* AContext, std::unique_ptr<TSQLExpressionItem> AValue);

// The node classes the Firebird syntax provider binds extenders to, each with its extender,
// in the order of registration.
using TFirebirdExtenderBinding = std::pair<const TastClassInfo*, const TastClassInfo*>;
std::span<const TFirebirdExtenderBinding> qvFirebirdExtenders();
