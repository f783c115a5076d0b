#pragma once

// The PostgreSQL constructs that no core node describes, and the extenders the
// PostgreSQL provider binds to core nodes: SELECT ... INTO [TEMPORARY] TABLE, LIMIT and
// OFFSET of a query, DISTINCT ON, OPERATOR(schema.op), $n and array subscripts. The
// parser writes these clauses straight into the extenders of the nodes it makes; the
// extenders write them back and the properties dialog edits them.

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/node.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/tokens.h"

class TSQLExpressionsList;

// Into [Temporary] Table name. TEMP is written back as Temporary, and TABLE is always
// written.
class TPgSQLSelectIntoClause : public TastNode {
    QV_AST_CLASS(TPgSQLSelectIntoClause)
    QV_AST_CHILDREN(TastNode, (TSQLQualifiedName, TableName))

    bool Temporary = false;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// Operator([schema.]op): a user operator named with its schema.
class TPGSQLOperator : public TSQLOperator {
    QV_AST_CLASS(TPGSQLOperator)
    QV_AST_CHILDREN(TSQLOperator, (TastTokenIdentifier, SchemaName))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLOperator::TSQLOperator;
};

// $n: a positional parameter.
class TPGSQLPositionalParam : public TSQLExpressionItem {
    QV_AST_CLASS(TPGSQLPositionalParam)

    qint32 ParamNum = 0;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
};

// array[i] or the slice array[i:j]; EndIndex is null unless it is a slice.
class TPGSQLExpressionArraySelection : public TSQLExpressionExpressionItem {
    QV_AST_CLASS(TPGSQLExpressionArraySelection)
    QV_AST_CHILDREN(TSQLExpressionExpressionItem, (TSQLExpressionItem, BeginIndex),
                    (TSQLExpressionItem, EndIndex))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override {
        BuildSQLChain(ABuilder, AFormat);
    }

protected:
    using TSQLExpressionExpressionItem::TSQLExpressionExpressionItem;
    bool WritesAfterOperand() const override { return ClassInfo() == StaticClassInfo(); }
    void BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                              const TSQLBuilderSelectFormat* AFormat) override;
};

// The INTO clause of a query block, written between its select list and FROM.
class TPgSQLSubQuerySelectExpressionExtender : public TastExtender {
    QV_AST_CLASS(TPgSQLSubQuerySelectExpressionExtender)
    QV_AST_CHILDREN(TastExtender, (TPgSQLSelectIntoClause, IntoClause))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;
    void BuildIntoClause(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TastExtender::TastExtender;
};

// LIMIT and OFFSET of a query, written after its ORDER BY, LIMIT first.
class TPgSQLSubSelectStatementExtender : public TastExtender {
    QV_AST_CLASS(TPgSQLSubSelectStatementExtender)
    QV_AST_CHILDREN(TastExtender, (TSQLLimit, Limit), (TSQLOffset, Offset))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;
    void BuildLimit(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildOffset(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TastExtender::TastExtender;
};

// The top-level statement: the same, inside the format's global indent.
class TPgSQLSelectStatementExtender : public TPgSQLSubSelectStatementExtender {
    QV_AST_CLASS(TPgSQLSelectStatementExtender)

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TPgSQLSubSelectStatementExtender::TPgSQLSubSelectStatementExtender;
};

// The ON list of DISTINCT ON; null for a plain DISTINCT.
class TPostgreSQLSelectModeDistinctExtender : public TastExtender {
    QV_AST_CLASS(TPostgreSQLSelectModeDistinctExtender)
    QV_AST_CHILDREN(TastExtender, (TSQLExpressionsList, DistinctOn))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;
    void BuildDistinctOn(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TastExtender::TastExtender;
};
