/*
 * Gives the expression tests a short notation for building trees by hand and two ways of writing
 * them. The builders create nodes in Context() and pass ownership upwards through TExpr, so a
 * whole tree is freed with its root. Sql uses the plain writer and Cosmetic the condition writer,
 * and both use the fixture's builder by default, so settings made through Builder() last for the
 * rest of the test.
 */
#pragma once

#include "core/sql/ast/ast_test_fixture.h"
#include "core/sql/ast/expressions/casts.h"
#include "core/sql/ast/expressions/conditional.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/select_format.h"
#include "qt_print.h"

#include <initializer_list>

using TExpr = std::unique_ptr<TSQLExpressionItem>;

// Small builders of hand-made trees plus writing helpers.
class ExpressionTest : public AstTest {
protected:
    // A one-token value: an identifier (column-like name) or a number.
    TExpr Id(const QString& AName) {
        auto constant = TSQLExpressionConstant::Create(Context());
        constant->AddIdentifier(AName);
        return constant;
    }
    TExpr Num(const QString& AText) {
        auto constant = TSQLExpressionConstant::Create(Context());
        constant->AddNumber(AText);
        return constant;
    }
    TExpr Kw(const QString& AText) {
        auto constant = TSQLExpressionConstant::Create(Context());
        constant->AddKeyword(AText);
        return constant;
    }
    // Both operands are moved into the new node, so a named TExpr passed here is empty afterwards.
    TExpr Bin(TExpr L, const QString& AOperator, TExpr R) {
        return TSQLExpressionOperatorBinary::Create(
            Context(), std::move(L), TSQLOperator::Create(Context(), AOperator), std::move(R));
    }
    // "name = value"
    TExpr Eq(const QString& AName, const QString& AValue) {
        // The value is written as a number token, so it appears without quotes.
        return Bin(Id(AName), QStringLiteral("="), Num(AValue));
    }
    // T is the concrete collection class. Items keep their order, and an empty vector gives an
    // empty collection.
    template <class T>
    std::unique_ptr<T> Collection(std::vector<TExpr> AItems) {
        auto collection = T::Create(Context());
        for (TExpr& item : AItems)
            collection->Add(std::move(item));
        return collection;
    }
    TExpr And(std::vector<TExpr> AItems) {
        return Collection<TSQLExpressionAnd>(std::move(AItems));
    }
    TExpr Or(std::vector<TExpr> AItems) { return Collection<TSQLExpressionOr>(std::move(AItems)); }
    TExpr Not(TExpr E) { return TSQLExpressionNot::Create(Context(), std::move(E)); }
    TExpr Br(TExpr E) { return TSQLExpressionBrackets::Create(Context(), std::move(E)); }

    // Vectors of move-only items cannot use brace lists directly.
    template <class... T>
    static std::vector<TExpr> Items(T&&... AItems) {
        // The fold pushes the arguments in the order given, and an empty pack gives an empty
        // vector, as in And(Items()). Each argument must be a temporary or moved, because a TExpr
        // cannot be copied.
        std::vector<TExpr> items;
        (items.push_back(std::forward<T>(AItems)), ...);
        return items;
    }

    TSQLBuilderFast* Builder() { return &fBuilder; }
    QString Sql(TastNode* ANode) { return ANode ? ANode->SimpleSQL(&fBuilder) : QString(); }
    // The condition writer at level 0, as a WHERE clause calls it.
    QString Cosmetic(TSQLExpressionItem* ACondition, TSQLBuilder* ABuilder = nullptr) {
        // Passing a builder lets a test use other formatting. The result may be read only after
        // EndBuild, and ACondition must not be null, whereas Sql answers null with an empty
        // string.
        TSQLBuilder* builder = ABuilder ? ABuilder : &fBuilder;
        builder->BeginBuild();
        ACondition->BuildSQLCosmetic(builder, builder->MainQueryFormat(), &fConditionFormat, 0,
                                     false);
        builder->EndBuild();
        return builder->Result();
    }
    TSQLBuilderConditionFormat* ConditionFormat() { return &fConditionFormat; }

private:
    TSQLBuilderFast fBuilder;
    TSQLBuilderConditionFormat fConditionFormat{nullptr};

protected:
    // Starts each test without line breaks around the logical keywords, so conditions come out on
    // one line unless a test asks otherwise. A derived fixture that overrides SetUp has to call
    // this one.
    void SetUp() override {
        fConditionFormat.SetNewLineBefore(nlNone);
        fConditionFormat.SetNewLineAfter(nlNone);
    }
};
