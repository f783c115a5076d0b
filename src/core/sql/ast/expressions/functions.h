#pragma once

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"

// Whether a part of the name was written quoted (case sensitive): the name then stands
// as written, for the function of those very letters, never a built-in one spelt alike.
bool qvHasQuotedPart(const TSQLQualifiedName& AName);

// Whether a function's name read with quotes is written with them whatever it names:
// where letter case does not matter, the quotes are all that tells a function of the
// user's from a built-in one or a keyword ([TRANSLATE], `SCHEMA`, `count`). A builder
// that writes no quotes writes none here either.
bool qvKeepsQuotesOfFunctionName(const TSQLQualifiedName& AName, const TSQLBuilder& ABuilder);

// Whether, under the same conditions as qvKeepsQuotesOfFunctionName, the builder would write
// a part of the name in quotes (a keyword, a name the dialect does not read bare): read back,
// that part is one read quoted, and the name is then written all in quotes. Such a name is
// written so at once, for the print to read back as itself.
bool qvWritesQuotedPartOfFunctionName(const TSQLQualifiedName& AName, const TSQLBuilder& ABuilder);

// The name with every part in the dialect's quotes.
void qvBuildQuotedFunctionName(const TSQLQualifiedName& AName, TSQLBuilder* ABuilder);

// A function call: name "(" params ")". A built-in function name is written in the
// dialect's spelling through the function-name writer.
class TSQLExpressionFunction : public TSQLExpressionItem {
    QV_AST_CLASS(TSQLExpressionFunction)
    QV_AST_CHILDREN(TSQLExpressionItem, (TSQLQualifiedName, Name), (TastNodeWithList, Params))

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItem::TSQLExpressionItem;
    void BuildName(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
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
    QV_AST_CHILDREN(TSQLExpressionItem, (TSQLQualifiedName, Name), (TSQLExpressionsList, Params),
                    (TastNode, OrderBy))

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

private:
    bool IsKnownAggregateName() const;
    void BuildOrderBy(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    TSQLAggregateParamPrefix fPrefix = ppAll;
};
