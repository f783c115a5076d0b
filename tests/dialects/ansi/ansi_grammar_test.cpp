// The ANSI grammars' readings that the round trips and the tree dumps do not show: the strict
// and lenient conditions, empty texts, and which of two complete readings is built.

#include "kit/dialect_test.h"

#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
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

} // namespace ansi_tests
