#pragma once

#include "core/sql/ast/expressions/expression_item.h"

// One "When test Then result" branch of a CASE.
class TSQLCaseFunctionItem : public TastNode {
    QV_AST_CLASS(TSQLCaseFunctionItem)
    QV_AST_CHILDREN(TastNode, (TSQLExpressionItem, Test), (TSQLExpressionItem, Result))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// CASE [value] When ... Then ... [Else ...] End. The list items are the branches
// (TSQLCaseFunctionItem); Value is null for a searched CASE. Laid out by the select
// format's ConditionalOperatorsFormat.
class TSQLExpressionCaseFunction : public TSQLExpressionItemWithList {
    QV_AST_CLASS(TSQLExpressionCaseFunction)
    QV_AST_CHILDREN(TSQLExpressionItemWithList, (TSQLExpressionItem, Value),
                    (TSQLExpressionItem, ElseExpression))

    TSQLCaseFunctionItem* GetItems(int AIndex) const;

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItemWithList::TSQLExpressionItemWithList;
};

// If condition Then value [Else value] EndIf.
class TSQLExpressionIfExpression : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionIfExpression)
    QV_AST_CHILDREN(TSQLExpressionItem, (TSQLExpressionItem, Condition),
                    (TSQLExpressionItem, ThenExpression), (TSQLExpressionItem, ElseExpression))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;

private:
    void BuildBranch(const QString& AKeyword, TSQLExpressionItem* AExpression, int APosition,
                     TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
};
