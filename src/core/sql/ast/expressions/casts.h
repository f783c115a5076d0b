#pragma once

#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"

// A data type as written in a cast; writes nothing itself.
class TSQLType : public TastNode {
    QV_AST_CLASS(TSQLType)

protected:
    using TastNode::TastNode;
};

// A user-defined type, by name.
class TSQLTypeUser : public TSQLType {
    QV_AST_CLASS(TSQLTypeUser)
    QV_AST_CHILDREN(TSQLType, (TSQLQualifiedName, TypeName))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLType::TSQLType;
};

// A standard type: its keywords, numbers and symbols ("Varchar", "(", "20", ")").
class TSQLTypeStandard : public TSQLType {
    QV_AST_CLASS(TSQLTypeStandard)
    QV_AST_CHILDREN(TSQLType, (TastNodeWithList, Tokens))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLType::TSQLType;
};

// Base of the casts: LExpression is the value, CastToType the target type. The base
// writes LExpression only.
class TSQLExpressionTypeCast : public TSQLExpressionOperation {
    QV_AST_CLASS(TSQLExpressionTypeCast)
    QV_AST_CHILDREN(TSQLExpressionOperation, (TSQLType, CastToType))

protected:
    using TSQLExpressionOperation::TSQLExpressionOperation;
};

// Cast(value As type), or a dialect's own function name with the same syntax.
class TSQLExpressionCast : public TSQLExpressionTypeCast {
    QV_AST_CLASS(TSQLExpressionCast)
    QV_AST_CHILDREN(TSQLExpressionTypeCast, (TastTokenBuiltin, FunctionName))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionTypeCast::TSQLExpressionTypeCast;
    // Everything up to and including the type; the caller closes the bracket.
    void BuildCastHead(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
};

// A cast with extra parameters written right after the type.
class TSQLExpressionCastWithParams : public TSQLExpressionCast {
    QV_AST_CLASS(TSQLExpressionCastWithParams)
    QV_AST_CHILDREN(TSQLExpressionCast, (TastNodeWithList, Params))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionCast::TSQLExpressionCast;
};

// value::type
class TSQLExpressionCastOperator : public TSQLExpressionTypeCast {
    QV_AST_CLASS(TSQLExpressionCastOperator)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override {
        BuildSQLChain(ABuilder, AFormat);
    }

protected:
    using TSQLExpressionTypeCast::TSQLExpressionTypeCast;
    bool WritesAfterOperand() const override { return ClassInfo() == StaticClassInfo(); }
    void BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                              const TSQLBuilderSelectFormat* AFormat) override;
};

// Convert(type,value[,style]).
class TSQLExpressionConvert : public TSQLExpressionTypeCast {
    QV_AST_CLASS(TSQLExpressionConvert)
    QV_AST_CHILDREN(TSQLExpressionTypeCast, (TastTokenBuiltin, FunctionName),
                    (TastTokenNumber, Style))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionTypeCast::TSQLExpressionTypeCast;
};

// Convert(value, type).
class TSQLExpressionConvertReverse : public TSQLExpressionTypeCast {
    QV_AST_CLASS(TSQLExpressionConvertReverse)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionTypeCast::TSQLExpressionTypeCast;
};
