#pragma once

// The syntax-tree parts of the SQL Server dialect: the extenders that the provider
// binds to core nodes (TOP and INTO of a select, GROUP BY ALL and WITH CUBE or ROLLUP,
// COMPUTE, FOR and OPTION of a statement, table hints of a source, COLLATE of an
// expression), each writing its node the SQL Server way, and the dialect's own nodes.

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/node.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/tokens.h"

class TSQLExpressionsList;

// COLLATE name after an expression.
class TMSSQLCollate : public TastNode {
    QV_AST_CLASS(TMSSQLCollate)
    QV_AST_CHILDREN(TastNode, (TastTokenIdentifier, Collation))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// CONTAINSTABLE or FREETEXTTABLE (table, column or *, search text [, count]).
class TSQLFromFullTextQuery : public TSQLFromObject {
    QV_AST_CLASS(TSQLFromFullTextQuery)
    QV_AST_CHILDREN(TSQLFromObject, (TastToken, FuncName), (TSQLQualifiedName, FromCol),
                    (TastToken, What), (TastTokenNumber, Count))

    void BuildExpression(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLFromObject::TSQLFromObject;
};

// One aggregate of COMPUTE: name (expression).
class TSQLComputeItem : public TastNode {
    QV_AST_CLASS(TSQLComputeItem)
    QV_AST_CHILDREN(TastNode, (TSQLQualifiedName, FuncName), (TSQLExpressionItem, Expression))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// COMPUTE items [BY expressions]; the items are TSQLComputeItem nodes.
class TSQLComputeClause : public TastNodeWithList {
    QV_AST_CLASS(TSQLComputeClause)
    QV_AST_CHILDREN(TastNodeWithList, (TSQLExpressionsList, ByPart))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNodeWithList::TastNodeWithList;
};

// @variable operator expression, an assignment in a select list.
class TSQLExpressionLocalVarOperation : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionLocalVarOperation)
    QV_AST_CHILDREN(TSQLExpressionItem, (TastTokenBuiltin, LocalVariableName),
                    (TastTokenSymbol, Operation), (TSQLExpressionItem, Expression))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
};

// ---- extenders ----

// Every expression: its SQL, then its COLLATE part.
class TMSSQLExpressionItemExtender : public TastExtender {
    QV_AST_CLASS(TMSSQLExpressionItemExtender)
    QV_AST_CHILDREN(TastExtender, (TMSSQLCollate, Collate))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;
    // Every expression of the dialect has one: without a collation, chains of method
    // calls and operators are written in a loop.
    bool WritesTheNodeAlone() const override { return Collate() == nullptr; }

protected:
    using TastExtender::TastExtender;
};

// A single SELECT: TOP after the select mode, INTO after the select list.
class TMSSQLSubQuerySelectExpressionExtender : public TastExtender {
    QV_AST_CLASS(TMSSQLSubQuerySelectExpressionExtender)
    QV_AST_CHILDREN(TastExtender, (TSQLSubQueryTopPart, Top), (TSQLQualifiedName, Into))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

enum TMSSQLGroupByWith { gwNone, gwCube, gwRollup };

// GROUP BY [ALL] items [WITH CUBE | WITH ROLLUP].
class TMSSQLGroupByListExtender : public TastExtender {
    QV_AST_CLASS(TMSSQLGroupByListExtender)

    bool All = false;
    TMSSQLGroupByWith GroupWith = gwNone;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

// A statement: its parts, then COMPUTE, FOR and OPTION in this order.
class TMSSQLSubSelectStatementExtender : public TastExtender {
    QV_AST_CLASS(TMSSQLSubSelectStatementExtender)
    QV_AST_CHILDREN(TastExtender, (TSQLComputeClause, Compute), (TastNodeWithList, ForClause),
                    (TastNodeWithList, Option))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

// The top-level statement: the same inside the global indent.
class TMSSQLSelectStatementExtender : public TMSSQLSubSelectStatementExtender {
    QV_AST_CLASS(TMSSQLSelectStatementExtender)

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TMSSQLSubSelectStatementExtender::TMSSQLSubSelectStatementExtender;
};

// A FROM source: its SQL, then its table hints.
class TMSSQLFromSourceExtender : public TastExtender {
    QV_AST_CLASS(TMSSQLFromSourceExtender)
    QV_AST_CHILDREN(TastExtender, (TastNodeWithList, ObjectJoinHint))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};
