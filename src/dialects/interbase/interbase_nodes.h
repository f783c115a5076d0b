#pragma once

// The InterBase nodes the common tree has no class for: a PLAN expression and its items, the
// FOR UPDATE clause, and the CONTAINING and STARTING [WITH] comparisons. The extenders that
// hold the clauses are in interbase_nodes_extenders.h.

#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/node.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"

#include <cstdint>

// The access method of a plan expression; ptNone when no word precedes its bracket.
enum TIBPlanType : std::uint8_t { ptNone, ptJoin, ptMerge, ptSort, ptSortMerge };
// The access path of one stream.
enum TIBPlanItemType : std::uint8_t { piNatural, piIndex, piOrder };

// [Join | Merge | Sort [Merge]] (item, ...): the items are plan items and nested plan
// expressions in written order.
class TIBSQLPlanExpression : public TastNodeWithList {
    QV_AST_CLASS(TIBSQLPlanExpression)

    TIBPlanType PlanType = ptNone;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNodeWithList::TastNodeWithList;
};

// table Natural | table Index (i, ...) | table Order i: the items are the index names; the
// table (or its alias) is a plain name, bound to no FROM source.
class TIBSQLPlanItem : public TastNodeWithList {
    QV_AST_CLASS(TIBSQLPlanItem)
    QV_AST_CHILDREN(TastNodeWithList, (TSQLQualifiedName, ObjectName))

    TIBPlanItemType PlanItemType = piNatural;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNodeWithList::TastNodeWithList;
};

// FOR UPDATE [OF column, ...]: the items are the OF columns.
class TIBSQLForUpdateClause : public TastNodeWithList {
    QV_AST_CLASS(TIBSQLForUpdateClause)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNodeWithList::TastNodeWithList;
};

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
