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

    TSQLQualifiedName* TypeName() const { return fTypeName.get(); }
    void SetTypeName(std::unique_ptr<TSQLQualifiedName> AValue);

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLType::TSQLType;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TSQLQualifiedName> fTypeName;
};

// A standard type: its keywords, numbers and symbols ("Varchar", "(", "20", ")").
class TSQLTypeStandard : public TSQLType {
    QV_AST_CLASS(TSQLTypeStandard)

    TastNodeWithList* Tokens() const { return fTokens.get(); }
    void SetTokens(std::unique_ptr<TastNodeWithList> AValue) { fTokens.reset(std::move(AValue)); }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLType::TSQLType;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TastNodeWithList> fTokens;
};

// Base of the casts: LExpression is the value, CastToType the target type. The base
// writes LExpression only.
class TSQLExpressionTypeCast : public TSQLExpressionOperation {
    QV_AST_CLASS(TSQLExpressionTypeCast)

    TSQLType* CastToType() const { return fCastToType.get(); }
    void SetCastToType(std::unique_ptr<TSQLType> AValue) { fCastToType.reset(std::move(AValue)); }

protected:
    using TSQLExpressionOperation::TSQLExpressionOperation;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TSQLType> fCastToType;
};

// Cast(value As type), or a dialect's own function name with the same syntax.
class TSQLExpressionCast : public TSQLExpressionTypeCast {
    QV_AST_CLASS(TSQLExpressionCast)

    TastTokenBuiltin* FunctionName() const { return fFunctionName.get(); }
    void SetFunctionName(std::unique_ptr<TastTokenBuiltin> AValue);

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionTypeCast::TSQLExpressionTypeCast;
    void DeclareASTFields(TastFieldsList& AList) override;
    // Everything up to and including the type; the caller closes the bracket.
    void BuildCastHead(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

private:
    TastField<TastTokenBuiltin> fFunctionName;
};

// A cast with extra parameters written right after the type.
class TSQLExpressionCastWithParams : public TSQLExpressionCast {
    QV_AST_CLASS(TSQLExpressionCastWithParams)

    TastNodeWithList* Params() const { return fParams.get(); }
    void SetParams(std::unique_ptr<TastNodeWithList> AValue) { fParams.reset(std::move(AValue)); }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionCast::TSQLExpressionCast;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TastNodeWithList> fParams;
};

// value::type
class TSQLExpressionCastOperator : public TSQLExpressionTypeCast {
    QV_AST_CLASS(TSQLExpressionCastOperator)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionTypeCast::TSQLExpressionTypeCast;
};

// Convert(type,value[,style]).
class TSQLExpressionConvert : public TSQLExpressionTypeCast {
    QV_AST_CLASS(TSQLExpressionConvert)

    TastTokenBuiltin* FunctionName() const { return fFunctionName.get(); }
    void SetFunctionName(std::unique_ptr<TastTokenBuiltin> AValue);
    TastTokenNumber* Style() const { return fStyle.get(); }
    void SetStyle(std::unique_ptr<TastTokenNumber> AValue);

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionTypeCast::TSQLExpressionTypeCast;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    TastField<TastTokenBuiltin> fFunctionName;
    TastField<TastTokenNumber> fStyle;
};

// Convert(value, type).
class TSQLExpressionConvertReverse : public TSQLExpressionTypeCast {
    QV_AST_CLASS(TSQLExpressionConvertReverse)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionTypeCast::TSQLExpressionTypeCast;
};
