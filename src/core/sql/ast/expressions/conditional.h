#pragma once

#include "core/sql/ast/expressions/expression_item.h"

// One "When test Then result" branch of a CASE.
class TSQLCaseFunctionItem : public TastNode {
    QV_AST_CLASS(TSQLCaseFunctionItem)

    TSQLExpressionItem* Test() const { return fTest.get(); }
    void SetTest(std::unique_ptr<TSQLExpressionItem> AValue) { fTest.reset(std::move(AValue)); }
    TSQLExpressionItem* Result() const { return fResult.get(); }
    void SetResult(std::unique_ptr<TSQLExpressionItem> AValue) { fResult.reset(std::move(AValue)); }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TSQLExpressionItem> fTest;
    TastField<TSQLExpressionItem> fResult;
};

// CASE [value] When ... Then ... [Else ...] End. The list items are the branches
// (TSQLCaseFunctionItem); Value is null for a searched CASE. Laid out by the select
// format's ConditionalOperatorsFormat.
class TSQLExpressionCaseFunction : public TSQLExpressionItemWithList {
    QV_AST_CLASS(TSQLExpressionCaseFunction)

    TSQLCaseFunctionItem* GetItems(int AIndex) const;
    TSQLExpressionItem* Value() const { return fValue.get(); }
    void SetValue(std::unique_ptr<TSQLExpressionItem> AValue) { fValue.reset(std::move(AValue)); }
    TSQLExpressionItem* ElseExpression() const { return fElseExpression.get(); }
    void SetElseExpression(std::unique_ptr<TSQLExpressionItem> AValue) {
        fElseExpression.reset(std::move(AValue));
    }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItemWithList::TSQLExpressionItemWithList;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TSQLExpressionItem> fValue;
    TastField<TSQLExpressionItem> fElseExpression;
};

// If condition Then value [Else value] EndIf.
class TSQLExpressionIfExpression : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionIfExpression)

    TSQLExpressionItem* Condition() const { return fCondition.get(); }
    void SetCondition(std::unique_ptr<TSQLExpressionItem> AValue) {
        fCondition.reset(std::move(AValue));
    }
    TSQLExpressionItem* ThenExpression() const { return fThenExpression.get(); }
    void SetThenExpression(std::unique_ptr<TSQLExpressionItem> AValue) {
        fThenExpression.reset(std::move(AValue));
    }
    TSQLExpressionItem* ElseExpression() const { return fElseExpression.get(); }
    void SetElseExpression(std::unique_ptr<TSQLExpressionItem> AValue) {
        fElseExpression.reset(std::move(AValue));
    }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    void BuildBranch(const QString& AKeyword, TSQLExpressionItem* AExpression, int APosition,
                     TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    TastField<TSQLExpressionItem> fCondition;
    TastField<TSQLExpressionItem> fThenExpression;
    TastField<TSQLExpressionItem> fElseExpression;
};
