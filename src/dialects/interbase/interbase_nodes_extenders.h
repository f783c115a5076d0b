#pragma once

// The InterBase extenders: the syntax provider binds them to the statement and to each query
// block, the parser fills their fields with the InterBase clauses, and they write the node
// with those clauses in their places.

#include "core/sql/ast/node.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/tokens.h"
#include "dialects/interbase/interbase_nodes.h"

#include <span>
#include <utility>

// The outermost statement: ROWS and FOR UPDATE after its ORDER BY.
class TIBSQLSelectStatementExtender : public TastExtender {
    QV_AST_CLASS(TIBSQLSelectStatementExtender)
    QV_AST_CHILDREN(TastExtender, (TSQLSubQueryRowsClause, Rows),
                    (TIBSQLForUpdateClause, ForUpdate))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

    void BuildRowsClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildForUpdate(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TastExtender::TastExtender;
};

// A query block: the transaction after SELECT and the PLAN after HAVING.
class TIBSQLSubQuerySelectExpressionExtender : public TastExtender {
    QV_AST_CLASS(TIBSQLSubQuerySelectExpressionExtender)
    QV_AST_CHILDREN(TastExtender, (TastTokenIdentifier, Transaction), (TIBSQLPlanExpression, Plan))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

    void BuildPlan(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TastExtender::TastExtender;
};

// The node classes the InterBase syntax provider binds extenders to, each with its extender,
// in the order of registration.
using TIBExtenderBinding = std::pair<const TastClassInfo*, const TastClassInfo*>;
std::span<const TIBExtenderBinding> qvIBExtenders();
