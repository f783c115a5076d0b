#pragma once

// The Informix expression nodes the grammar makes: the substring subscript a[1,3], the
// collection constructors ROW(...), SET(...), MULTISET(...) and LIST(...), MULTISET of a
// sub-query, and the "::" cast written so that it scans back.

#include "core/sql/ast/expressions/casts.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/simple_expressions.h"

#include <QString>

// LExpression[First,Last]; both bounds as written.
class TinfSQLSubstringOperator : public TSQLExpressionOperation {
    QV_AST_CLASS(TinfSQLSubstringOperator)

    QString First;
    QString Last;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionOperation::TSQLExpressionOperation;
};

// Name(item, ...): Name is "Row", "Set", "MultiSet" or "List".
class TinfSQLConctructorExpression : public TSQLExpressionItemWithList {
    QV_AST_CLASS(TinfSQLConctructorExpression)

    QString Name;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionItemWithList::TSQLExpressionItemWithList;
};

// Name(sub-query); Name is "MultiSet".
class TinfSQLCollectionSubquery : public TSQLExpressionSelect {
    QV_AST_CLASS(TinfSQLCollectionSubquery)

    QString Name;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLExpressionSelect::TSQLExpressionSelect;
};

// value ::type, with a blank before "::": the scanner reads a name directly followed by a
// colon as one token (a database prefix).
class TinfSQLCastOperator : public TSQLExpressionCastOperator {
    QV_AST_CLASS(TinfSQLCastOperator)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override {
        BuildSQLChain(ABuilder, AFormat);
    }

protected:
    using TSQLExpressionCastOperator::TSQLExpressionCastOperator;
    bool WritesAfterOperand() const override { return ClassInfo() == StaticClassInfo(); }
    void BuildSQLAfterOperand(TSQLBuilder* ABuilder,
                              const TSQLBuilderSelectFormat* AFormat) override;
};
