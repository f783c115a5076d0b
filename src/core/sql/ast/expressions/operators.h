#pragma once

#include "core/sql/ast/expressions/expression_item.h"

#include <QString>

// An operator token as parsed ("=", "<>", "+", a dialect's word operator), written as
// a symbol.
class TSQLOperator : public TastNode {
    QV_AST_CLASS(TSQLOperator)
    static std::unique_ptr<TSQLOperator> Create(TqvBaseSQLContext* ASQLContext,
                                                const QString& AOperatorName);

    const QString& OperatorName() const { return fOperatorName; }
    void SetOperatorName(const QString& AValue) { fOperatorName = AValue; }

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
    TSQLOperator(TqvBaseSQLContext* ASQLContext, const QString& AOperatorName)
        : TastNode(ASQLContext)
        , fOperatorName(AOperatorName) {}

private:
    QString fOperatorName;
};

// Base of the operators and predicates: LExpression is the first operand, and the
// left expression of the criteria protocol. Operand nodes are written without
// brackets; precedence lives in the tree (bracket nodes).
class TSQLExpressionOperation : public TSQLExpressionExpressionItem {
    QV_AST_CLASS(TSQLExpressionOperation)

    void RemoveLExpression(const TSQLExpressionItem* E) override;
    void RestoreLExpression(const TSQLExpressionItem* E) override;

protected:
    using TSQLExpressionExpressionItem::TSQLExpressionExpressionItem;
    std::unique_ptr<TSQLExpressionItem>
    DoFindExpressionItem(std::unique_ptr<TSQLExpressionItem> ASelf,
                         TSQLExpressionItem*& ALeft) override;
};

// An operation with a second operand that only dialect extenders write.
class TSQLExpressionOperationExpression : public TSQLExpressionOperation {
    QV_AST_CLASS(TSQLExpressionOperationExpression)
    QV_AST_CHILDREN(TSQLExpressionOperation, (TSQLExpressionItem, RExpression))
    static std::unique_ptr<TSQLExpressionOperationExpression>
    Create(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TSQLExpressionItem> ALExpression,
           std::unique_ptr<TSQLExpressionItem> ARExpression = nullptr);

protected:
    using TSQLExpressionOperation::TSQLExpressionOperation;
};

// An operation with an operator token. The base writes LExpression only.
class TSQLExpressionOperator : public TSQLExpressionOperation {
    QV_AST_CLASS(TSQLExpressionOperator)
    QV_AST_CHILDREN(TSQLExpressionOperation, (TSQLOperator, OperatorObj))
    static std::unique_ptr<TSQLExpressionOperator>
    Create(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TSQLExpressionItem> ALExpression,
           const QString& AOperatorName);
    static std::unique_ptr<TSQLExpressionOperator> Create(TqvBaseSQLContext* ASQLContext,
                                                          const QString& AOperatorName);
    static std::unique_ptr<TSQLExpressionOperator>
    Create(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TSQLExpressionItem> ALExpression,
           std::unique_ptr<TSQLOperator> AOperatorObj = nullptr);

    // The operator's name; empty without operator.
    QString OperatorName() const;

protected:
    using TSQLExpressionOperation::TSQLExpressionOperation;
    // Made with its operand and operator, into fields known empty. Descendants inherit it.
    TSQLExpressionOperator(TqvBaseSQLContext* ASQLContext,
                           std::unique_ptr<TSQLExpressionItem> ALExpression,
                           std::unique_ptr<TSQLOperator> AOperatorObj)
        : TSQLExpressionOperation(ASQLContext, std::move(ALExpression)) {
        fOperatorObj.reset(std::move(AOperatorObj));
    }
    // A new node of a descendant class made the way the constructors above make theirs.
    template <class T>
    static std::unique_ptr<T> Make(TqvBaseSQLContext* ASQLContext,
                                   std::unique_ptr<TSQLExpressionItem> ALExpression,
                                   std::unique_ptr<TSQLOperator> AOperatorObj) {
        return TastNodeFactory::New<T>(ASQLContext, std::move(ALExpression),
                                       std::move(AOperatorObj));
    }
};

// A prefix operator: operator then operand, no space between them ("-x"), unless the
// dialect's names may start with the operator ("~ x") or the operand's text starts with
// a character that would join the operator ("- ?").
class TSQLExpressionOperatorPrefix : public TSQLExpressionOperator {
    QV_AST_CLASS(TSQLExpressionOperatorPrefix)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionOperator::TSQLExpressionOperator;

private:
    bool StartsNames(const QString& AOperator) const;
};

// A prefix operator followed by a space (a word operator).
class TSQLExpressionOperatorPrefixWithSpace : public TSQLExpressionOperator {
    QV_AST_CLASS(TSQLExpressionOperatorPrefixWithSpace)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionOperator::TSQLExpressionOperator;
};

// A postfix operator: operand then operator, no space between them unless the operand's
// text ends with a character that would join the operator ("? !").
class TSQLExpressionOperatorPostfix : public TSQLExpressionOperator {
    QV_AST_CLASS(TSQLExpressionOperatorPostfix)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override {
        BuildSQLChain(ABuilder, AFormat);
    }

protected:
    using TSQLExpressionOperator::TSQLExpressionOperator;
    bool WritesAfterOperand() const override { return ClassInfo() == StaticClassInfo(); }
    void BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                              const TSQLBuilderSelectFormat* AFormat) override;
};

// LExpression operator RExpression. Logical when the operator is one of the dialect's
// comparison operators.
class TSQLExpressionOperatorBinary : public TSQLExpressionOperator {
    QV_AST_CLASS(TSQLExpressionOperatorBinary)
    QV_AST_CHILDREN(TSQLExpressionOperator, (TSQLExpressionItem, RExpression))
    static std::unique_ptr<TSQLExpressionOperatorBinary>
    Create(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TSQLExpressionItem> ALExpression,
           std::unique_ptr<TSQLOperator> AOperatorObj = nullptr,
           std::unique_ptr<TSQLExpressionItem> ARExpression = nullptr);
    static std::unique_ptr<TSQLExpressionOperatorBinary> Create(TqvBaseSQLContext* ASQLContext,
                                                                const QString& AOperatorName);
    static std::unique_ptr<TSQLExpressionOperatorBinary>
    Create(TqvBaseSQLContext* ASQLContext, std::unique_ptr<TSQLExpressionItem> ALExpression,
           const QString& AOperatorName);

    bool IsLogical() const override;
    void RestoreLExpression(const TSQLExpressionItem* E) override;
    // A chain such as 1 + 2 + 3 nests to the left once per operator.
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override {
        BuildSQLChain(ABuilder, AFormat);
    }

protected:
    using TSQLExpressionOperator::TSQLExpressionOperator;
    bool WritesAfterOperand() const override { return ClassInfo() == StaticClassInfo(); }
    // The operator and the right operand.
    void BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                              const TSQLBuilderSelectFormat* AFormat) override;
};

// Postgres-style "x IsNull".
class TSQLExpressionIsNullOp : public TSQLExpressionOperation {
    QV_AST_CLASS(TSQLExpressionIsNullOp)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionOperation::TSQLExpressionOperation;
};

// Postgres-style "x NotNull".
class TSQLExpressionNotNull : public TSQLExpressionOperation {
    QV_AST_CLASS(TSQLExpressionNotNull)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionOperation::TSQLExpressionOperation;
};

// Base of the predicates: always a condition.
class TSQLExpressionLogicalOperation : public TSQLExpressionOperation {
    QV_AST_CLASS(TSQLExpressionLogicalOperation)
    bool IsLogical() const override { return true; }

protected:
    using TSQLExpressionOperation::TSQLExpressionOperation;
};
