#pragma once

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"

// A function call: name "(" params ")". A built-in function name is written in the
// dialect's spelling through the function-name writer.
class TSQLExpressionFunction : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionFunction)

    TSQLQualifiedName* Name() const { return fName.get(); }
    void SetName(std::unique_ptr<TSQLQualifiedName> AValue);
    TastNodeWithList* Params() const { return fParams.get(); }
    void SetParams(std::unique_ptr<TastNodeWithList> AValue) { fParams.reset(std::move(AValue)); }

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;
    void BuildName(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

private:
    TastField<TSQLQualifiedName> fName;
    TastField<TastNodeWithList> fParams;
};

// A function that yields a truth value.
class TSQLExpressionLogicalFunction : public TSQLExpressionFunction {
    QV_AST_CLASS(TSQLExpressionLogicalFunction)
    bool IsLogical() const override { return true; }

protected:
    using TSQLExpressionFunction::TSQLExpressionFunction;
};

// SUBSTRING(value From start [For length]).
class TSQLExpressionFunctionSubString : public TSQLExpressionFunction {
    QV_AST_CLASS(TSQLExpressionFunctionSubString)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionFunction::TSQLExpressionFunction;
};

enum TSQLAggregateParamPrefix { ppAll, ppDistinct, ppUnique };

class TSQLOrderByClause;

// An aggregate call: name "(" [Distinct|Unique] params [Order By ...] ")", or
// name "(*)" without params. OrderBy holds a TSQLOrderByClause.
class TSQLExpressionAggregate : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionAggregate)

    TSQLQualifiedName* Name() const { return fName.get(); }
    void SetName(std::unique_ptr<TSQLQualifiedName> AValue);
    TSQLExpressionsList* Params() const { return fParams.get(); }
    void SetParams(std::unique_ptr<TSQLExpressionsList> AValue) {
        fParams.reset(std::move(AValue));
    }
    TastNode* OrderBy() const { return fOrderBy.get(); }
    void SetOrderBy(std::unique_ptr<TastNode> AValue) { fOrderBy.reset(std::move(AValue)); }
    TSQLAggregateParamPrefix Prefix() const { return fPrefix; }
    void SetPrefix(TSQLAggregateParamPrefix AValue) { fPrefix = AValue; }

    // Just the aggregate's name: a known aggregate through the function-name writer,
    // a custom one with its database part left out when it is the default.
    void BuildFunctionName(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    void DeclareASTFields(TastFieldsList& AList) override;

private:
    bool IsKnownAggregateName() const;
    void BuildOrderBy(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    TastField<TSQLQualifiedName> fName;
    TastField<TSQLExpressionsList> fParams;
    TastField<TastNode> fOrderBy;
    TSQLAggregateParamPrefix fPrefix = ppAll;
};
