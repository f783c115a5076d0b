// The ANSI grammars' readings that the round trips and the tree dumps do not show: the strict
// and lenient conditions, empty texts, and which of two complete readings is built.

#include "kit/dialect_test.h"

#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "dialects/ansi/sql2003_syntax_provider.h"
#include "dialects/ansi/sql89_syntax_provider.h"
#include "dialects/ansi/sql92_syntax_provider.h"

#include <memory>

namespace ansi_tests {

// The fixture of one ANSI dialect's grammar.
template <class TProvider>
class AnsiGrammarTest : public TqvDialectTest<TProvider> {
protected:
    std::unique_ptr<TSQLExpressionItem> Condition(const QString& AText, bool AStrict) {
        return this->Context()->ParseLogicalExpression(AText, AStrict, true);
    }

    // A comparison with TRUE compares with a column of that name in strict mode and with the
    // constant outside it.
    void ExpectTrueIsAColumnOnlyInStrictMode() {
        const auto strict = Condition(QStringLiteral("x = true"), true);
        const auto* column = NodeAs<TSQLExpressionOperatorBinary>(strict.get());
        ASSERT_NE(column, nullptr);
        EXPECT_NE(NodeAs<TSQLExpressionColumn>(column->RExpression()), nullptr);
        const auto lenient = Condition(QStringLiteral("x = true"), false);
        const auto* constant = NodeAs<TSQLExpressionOperatorBinary>(lenient.get());
        ASSERT_NE(constant, nullptr);
        EXPECT_EQ(this->Sql(constant->RExpression()), QStringLiteral("True"));
    }

    // Outside strict mode a predicate may leave out its left operand; in strict mode the text
    // does not parse.
    void ExpectLeftlessPredicatesOnlyOutsideStrictMode() {
        for (const char* text :
             {"> 5", "is null", "not like 'a%'", "in (1, 2)", "between 1 and 2"}) {
            SCOPED_TRACE(text);
            const auto lenient = Condition(QString::fromLatin1(text), false);
            ASSERT_NE(lenient, nullptr);
            EXPECT_EQ(NodeAs<TSQLExpressionExpressionItem>(lenient.get())->LExpression(), nullptr);
            EXPECT_EQ(Condition(QString::fromLatin1(text), true), nullptr);
        }
    }

    void ExpectAnEmptyTextFailsAtTheEndOfInput() {
        QString failure;
        EXPECT_EQ(this->ParseStatement(QString(), &failure), nullptr);
        EXPECT_EQ(failure, QStringLiteral("unexpected \"EOF\" at 1:1"));
    }
};

using SQL92GrammarTest = AnsiGrammarTest<TqvSQL92SyntaxProvider>;

TEST_F(SQL92GrammarTest, TrueIsAColumnOnlyInStrictMode) {
    ExpectTrueIsAColumnOnlyInStrictMode();
}

TEST_F(SQL92GrammarTest, LeftlessPredicatesOnlyOutsideStrictMode) {
    ExpectLeftlessPredicatesOnlyOutsideStrictMode();
}

TEST_F(SQL92GrammarTest, AnEmptyTextFailsAtTheEndOfInput) {
    ExpectAnEmptyTextFailsAtTheEndOfInput();
}

// A bracketed query in brackets is a derived table, not a group; in a comparison the outer
// brackets are an expression's.
TEST_F(SQL92GrammarTest, TiesGoToTheAlternativeWrittenFirst) {
    const auto statement = ParseStatement(QStringLiteral(
        "select a from ((select a from t)) where a = ((select 1)) and b in ((select x from u))"));
    ASSERT_NE(statement, nullptr);
    TSQLSubQuerySelectExpression* query = statement->FirstUnionSubQuery();
    EXPECT_NE(NodeAs<TSQLFromQuery>(query->From()->GetItems(0)), nullptr);
    const auto* both = NodeAs<TSQLExpressionAnd>(query->Where());
    ASSERT_NE(both, nullptr);
    const auto* compare = NodeAs<TSQLExpressionOperatorBinary>(both->GetItems(0));
    ASSERT_NE(compare, nullptr);
    const auto* brackets = NodeAs<TSQLExpressionBrackets>(compare->RExpression());
    ASSERT_NE(brackets, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionSelect>(brackets->LExpression()), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionInSubQuery>(both->GetItems(1)), nullptr);
}

using SQL2003GrammarTest = AnsiGrammarTest<TqvSQL2003SyntaxProvider>;

TEST_F(SQL2003GrammarTest, LeftlessPredicatesOnlyOutsideStrictMode) {
    ExpectLeftlessPredicatesOnlyOutsideStrictMode();
}

TEST_F(SQL2003GrammarTest, AnEmptyTextFailsAtTheEndOfInput) {
    ExpectAnEmptyTextFailsAtTheEndOfInput();
}

// TRUE is a constant in both modes; a bare value is a condition.
TEST_F(SQL2003GrammarTest, TrueIsAConstantAndAValueIsACondition) {
    for (const bool strict : {true, false}) {
        const auto compare = Condition(QStringLiteral("x = TRUE"), strict);
        const auto* binary = NodeAs<TSQLExpressionOperatorBinary>(compare.get());
        ASSERT_NE(binary, nullptr);
        EXPECT_EQ(Sql(binary->RExpression()), QStringLiteral("True"));
    }
    EXPECT_NE(NodeAs<TSQLExpressionColumn>(Condition(QStringLiteral("a"), true).get()), nullptr);
}

// A comparison in the select list without an alias, as the query model makes it, is written in
// brackets, and reads back as the same comparison rather than as b named a.
TEST_F(SQL2003GrammarTest, AnUnnamedComparisonItemIsWrittenInBrackets) {
    std::unique_ptr<TSQLSelectItemExpression> item = TSQLSelectItemExpression::Create(Context());
    item->SetExpression(Context()->ParseExpression(QStringLiteral("a = b or c = d")));
    const QString written = Sql(item.get());
    EXPECT_EQ(written, QStringLiteral("(a = b Or c = d)"));
    const auto statement = ParseStatement(QStringLiteral("select ") + written + " from t");
    ASSERT_NE(statement, nullptr);
    const auto* read = NodeAs<TSQLSelectItemExpression>(
        statement->FirstUnionSubQuery()->SelectItems()->GetItems(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Alias(), nullptr);
    std::unique_ptr<TSQLSelectItemExpression> named = TSQLSelectItemExpression::Create(Context());
    named->SetExpression(Context()->ParseExpression(QStringLiteral("a + 1 > b")));
    EXPECT_EQ(Sql(named.get()), QStringLiteral("a + 1 > b"));
}

TEST_F(SQL2003GrammarTest, ATableFunctionIsWrittenInsideTable) {
    const auto statement =
        ParseStatement(QStringLiteral("select a from table(f(1, 2)) as x, table(s.f()) y"));
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(Sql(statement->FirstUnionSubQuery()->From()),
              QStringLiteral("Table(f(1, 2)) As x, Table(s.f()) y"));
    EXPECT_EQ(Provider()->CreateWrapperForStoredProc(QString()), QStringLiteral("TABLE()"));
}

using SQL89GrammarTest = AnsiGrammarTest<TqvSQL89SyntaxProvider>;

TEST_F(SQL89GrammarTest, TrueIsAColumnOnlyInStrictMode) {
    ExpectTrueIsAColumnOnlyInStrictMode();
}

TEST_F(SQL89GrammarTest, LeftlessPredicatesOnlyOutsideStrictMode) {
    ExpectLeftlessPredicatesOnlyOutsideStrictMode();
}

TEST_F(SQL89GrammarTest, AnEmptyTextFailsAtTheEndOfInput) {
    ExpectAnEmptyTextFailsAtTheEndOfInput();
}

} // namespace ansi_tests
