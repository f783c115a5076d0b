#pragma once

// The Firebird nodes the common tree has no class for: the FOR UPDATE clause, and the
// CONTAINING and STARTING [WITH] comparisons. The latter two carry the names InterBase's do in
// tree dumps but are classes of their own (namespace qvfirebird): a copy between the two
// dialects keeps the operands only. The extenders that hold the clauses are in
// firebird_nodes_extenders.h.

#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/node.h"
#include "core/sql/ast/node_list.h"

// FOR UPDATE [OF column, ...]: the items are the OF columns.
class TFirebirdSQLForUpdateClause : public TastNodeWithList {
    QV_AST_CLASS(TFirebirdSQLForUpdateClause)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNodeWithList::TastNodeWithList;
};

namespace qvfirebird {

// left [Not] Containing right; the left operand is missing in a criteria cell.
class TSQLExpressionContaining : public TSQLExpressionOperationExpression {
    QV_AST_CLASS(TSQLExpressionContaining)
    QV_AST_HAVE_NOT
    static std::unique_ptr<TSQLExpressionContaining>
    Create(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TSQLExpressionItem> ALExpression);

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionOperationExpression::TSQLExpressionOperationExpression;
};

// left [Not] Starting [With] right.
class TSQLExpressionStarting : public TSQLExpressionOperationExpression {
    QV_AST_CLASS(TSQLExpressionStarting)
    QV_AST_HAVE_NOT
    static std::unique_ptr<TSQLExpressionStarting>
    Create(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TSQLExpressionItem> ALExpression);

    bool HaveWith = false;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionOperationExpression::TSQLExpressionOperationExpression;
};

} // namespace qvfirebird
