// The Firebird grammar's readings that the round trip and the tree dumps do not show: the
// version gates, where the dialect's clauses are kept, the nodes of the function forms, and the
// flags of the predicates.

#include "kit/dialect_test.h"

#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/firebird/firebird_nodes_extenders.h"
#include "dialects/firebird/firebird_syntax_provider.h"
#include "dialects/interbase/interbase_nodes.h"

#include <memory>

namespace firebird_tests {

using V = TqvFirebirdVersions;

// Tests parse through the fixture's one context and inspect the tree by node class, by extender
// and by its print. A parse error leaves Parse, Expression and Condition as an exception, which
// fails the test; FailureToken turns it into a text to compare.
class FirebirdGrammarTest : public TqvDialectTest<TqvFirebirdSyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    std::unique_ptr<TSQLExpressionItem> Expression(const QString& AText) {
        return Context()->ParseExpression(AText);
    }
    std::unique_ptr<TSQLExpressionItem> Condition(const QString& AText) {
        return Context()->ParseLogicalExpression(AText, false, true);
    }
    // The text of the token a parse of AText as a statement fails at; empty when it parses.
    QString FailureToken(const QString& AText) {
        // The tree of a successful parse is dropped at once. Only EqvSQLError is caught, so any
        // other exception still fails the test.
        try {
            Parse(AText);
        } catch (const EqvSQLError& error) {
            return error.ErrorTokenValue();
        }
        return QString();
    }
    // FIRST and SKIP belong to a single select block, so they are sought on the first block of the
    // union, while Clauses looks at the statement as a whole, where ROWS is kept.
    static TFirebirdSQLSubQuerySelectExpressionExtender* Block(TSQLSubSelectStatement* AStatement) {
        return AStatement->FirstUnionSubQuery()
            ->ExtenderAs<TFirebirdSQLSubQuerySelectExpressionExtender>();
    }
    static TFirebirdSQLSelectStatementExtender* Clauses(TSQLSubSelectStatement* AStatement) {
        return AStatement->ExtenderAs<TFirebirdSQLSelectStatementExtender>();
    }
    static TSQLExpressionItem* FirstItem(TSQLSelectStatement* AStatement) {
        auto* item = NodeAs<TSQLSelectItemExpression>(
            AStatement->FirstUnionSubQuery()->SelectItems()->GetItems(0));
        return item ? item->Expression() : nullptr;
    }
};

TEST_F(FirebirdGrammarTest, FirstAndSkipGoToTheBlockAndPrintInTheirPlace) {
    struct Case {
        const char* Text;
        const char* Count; // null: no count
        const char* Skip;  // null: no offset
        const char* Printed;
    };
    // In the third case the count ends at the first 1: the rest, "+1 a", becomes the select item,
    // a signed 1 with the alias a, which the print shows as "First 1 +1 a". The last case shows
    // that a parameter may be a count and that TRANSACTION comes before FIRST.
    const Case cases[] = {
        {"SELECT FIRST 10 SKIP 20 DISTINCT a FROM t", "10", "20",
         "Select First 10 Skip 20 Distinct a From t"},
        {"SELECT SKIP 5 a FROM t", nullptr, "5", "Select Skip 5 a From t"},
        {"SELECT FIRST 1+1 a FROM t", "1", nullptr, "Select First 1 +1 a From t"},
        {"SELECT TRANSACTION tr FIRST ? a FROM t", "?", nullptr,
         "Select Transaction tr First ? a From t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto statement = Parse(QString::fromUtf8(c.Text));
        TSQLSubQueryFirstSkipClause* first = Block(statement.get())->First();
        ASSERT_NE(first, nullptr);
        // QString::fromUtf8 turns a null pointer into a null string, which equals the QString()
        // used for an absent count or offset, so the null entries of the table need no branch.
        EXPECT_EQ(first->Count() ? Sql(first->Count()) : QString(), QString::fromUtf8(c.Count));
        EXPECT_EQ(first->Skip() ? Sql(first->Skip()) : QString(), QString::fromUtf8(c.Skip));
        EXPECT_EQ(Sql(statement.get()), QString::fromUtf8(c.Printed));
    }
    // The order is fixed: once DISTINCT has been read, FIRST is no longer accepted and the error
    // points at it.
    EXPECT_EQ(FailureToken(QStringLiteral("SELECT DISTINCT FIRST 1 a FROM t")), "FIRST");
}

TEST_F(FirebirdGrammarTest, WithRecursiveKeepsItsWordAndColumns) {
    const auto statement =
        Parse(QStringLiteral("WITH RECURSIVE r (n) AS (SELECT 1 FROM t) SELECT n FROM r"));
    TSQLWithClause* with = statement->WithClause();
    ASSERT_NE(with, nullptr);
    // The word is a node of its own, null-checked here before it is printed; the column list
    // belongs to the item r, not to the clause.
    ASSERT_NE(with->Recursive(), nullptr);
    EXPECT_EQ(Sql(with->Recursive()), "Recursive");
    ASSERT_EQ(with->Count(), 1);
    auto* item = NodeAs<TSQLWithClauseItem>(with->GetItems(0));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->ColumnNamesList(), nullptr);
    EXPECT_EQ(Sql(item->ColumnNamesList()), "n");
}

TEST_F(FirebirdGrammarTest, ASubQueryReadsWithAndKeepsItsOwnRows) {
    // A subquery may open with WITH instead of SELECT, and the predicate is still read as IN with
    // a subquery, not as IN with a list.
    auto in = Condition(QStringLiteral("x IN (WITH c AS (SELECT 1 AS v FROM t) SELECT v FROM c)"));
    EXPECT_NE(NodeAs<TSQLExpressionInSubQuery>(in.get()), nullptr);
    const auto statement =
        Parse(QStringLiteral("SELECT a FROM t WHERE a IN (SELECT b FROM u ORDER BY b ROWS 3)"));
    auto* inQuery = NodeAs<TSQLExpressionInSubQuery>(statement->FirstUnionSubQuery()->Where());
    ASSERT_NE(inQuery, nullptr);
    // ROWS 3 stands inside the brackets and must stay with the inner statement. If it moved to the
    // outer one, the query would limit other rows, so both statements are checked.
    ASSERT_NE(Clauses(NodeAs<TSQLSubSelectStatement>(inQuery->SubQuery()))->Rows(), nullptr);
    EXPECT_EQ(Clauses(statement.get())->Rows(), nullptr);
    EXPECT_EQ(Sql(statement.get()),
              "Select a From t Where a In (Select b From u Order By b Rows 3)");
}

TEST_F(FirebirdGrammarTest, NullOrderingIsKept) {
    const auto statement = Parse(QStringLiteral("SELECT a FROM t ORDER BY a DESC NULLS LAST"));
    auto* item = NodeAs<TSQLOrderByItem>(statement->OrderBy()->GetItems(0));
    ASSERT_NE(item, nullptr);
    // Direction and null placement are separate fields, so NULLS LAST does not disturb DESC.
    EXPECT_EQ(item->Sort, obDesc);
    EXPECT_EQ(item->NullOrdering, obnNullsLast);
}

// Each text fails below its version, at the token given, and parses from it on.
TEST_F(FirebirdGrammarTest, VersionGatesOpenAtTheirVersions) {
    struct Case {
        const char* Text;
        TqvFirebirdVersion Below;
        TqvFirebirdVersion From;
        const char* Token;
    };
    // The token shows how far the older grammar gets. Below version 2 the bracket after FROM is
    // still taken and the SELECT within it is refused; in the last case NOT is consumed first, so
    // the error falls on SIMILAR.
    const Case cases[] = {
        {"SELECT a FROM (SELECT a FROM t) AS d (x)", V::svFirebird1_5, V::svFirebird2, "SELECT"},
        {"SELECT CASE WHEN a = 1 THEN 2 END FROM t", V::svFirebird1, V::svFirebird1_5, "CASE"},
        {"SELECT a FROM t WHERE name NOT SIMILAR TO 'A%' ESCAPE '\\'", V::svFirebird2,
         V::svFirebird2_5, "SIMILAR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // One provider serves both halves of a case, so the version has to be set before each
        // parse; the parse that follows must see the new value.
        Provider()->SetServerVersion(c.Below);
        EXPECT_EQ(FailureToken(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Token));
        Provider()->SetServerVersion(c.From);
        // An empty token means that the text was read to its end without an error.
        EXPECT_EQ(FailureToken(QString::fromUtf8(c.Text)), QString());
    }
}

TEST_F(FirebirdGrammarTest, ADerivedTableTakesItsAliasAndColumns) {
    // Set explicitly because derived tables are refused below this version, as the gate test
    // shows.
    Provider()->SetServerVersion(V::svFirebird2);
    const auto statement = Parse(QStringLiteral("SELECT x FROM (SELECT a FROM t) AS d (x)"));
    auto* derived = NodeAs<TSQLFromQuery>(statement->FirstUnionSubQuery()->From()->GetItems(0));
    ASSERT_NE(derived, nullptr);
    ASSERT_NE(derived->Alias(), nullptr);
    // The alias node prints its own As but not the column names, which are kept in a list of their
    // own on the source.
    EXPECT_EQ(Sql(derived->Alias()), "As d");
    ASSERT_NE(derived->ColumnNamesList(), nullptr);
    EXPECT_EQ(Sql(derived->ColumnNamesList()), "x");
}

TEST_F(FirebirdGrammarTest, SimilarToIsALikeTemplateWithItsOperator) {
    auto like = Condition(QStringLiteral("name NOT SIMILAR TO 'A%' ESCAPE '\\'"));
    auto* node = NodeAs<TSQLExpressionLikeTemplate>(like.get());
    ASSERT_NE(node, nullptr);
    // The operator's text leaves out NOT, which is held only by the flag; a print that relied on
    // the operator alone would lose the negation.
    EXPECT_EQ(node->LikeOperator(), "Similar To");
    EXPECT_TRUE(node->HaveNot());
    EXPECT_NE(node->Like(), nullptr);
    EXPECT_NE(node->Escape(), nullptr);
}

TEST_F(FirebirdGrammarTest, IsDistinctFromKeepsItsNot) {
    auto distinct = Condition(QStringLiteral("a IS NOT DISTINCT FROM b"));
    auto* node = NodeAs<TSQLExpressionIsDistinctFrom>(distinct.get());
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->HaveNot());
    EXPECT_EQ(Sql(node->RExpression()), "b");
    // IS NOT NULL begins with the same two words as IS NOT DISTINCT FROM, so the parser must
    // decide by the third. The temporary tree lives until the end of the full expression, long
    // enough for NodeAs.
    EXPECT_NE(NodeAs<TSQLExpressionIsNull>(Condition(QStringLiteral("a IS NOT NULL")).get()),
              nullptr);
}

TEST_F(FirebirdGrammarTest, FunctionFormsBuildTheirNodes) {
    auto trim = Expression(QStringLiteral("trim(x)"));
    auto* plain = NodeAs<TSQLExpressionFunction>(trim.get());
    ASSERT_NE(plain, nullptr);
    // With a lone argument trim is an ordinary function call; as soon as LEADING and FROM appear
    // it becomes a list of nodes that keeps the words, as the next checks show.
    EXPECT_EQ(plain->Params()->Count(), 1);
    EXPECT_NE(
        NodeAs<TSQLExpressionNodesList>(Expression(QStringLiteral("trim(leading from x)")).get()),
        nullptr);
    EXPECT_EQ(Sql(Expression(QStringLiteral("trim(leading from x)")).get()),
              "Trim(Leading From x)");
    auto substring = Expression(QStringLiteral("substring(s from 2 for 3)"));
    auto* sub = NodeAs<TSQLExpressionFunctionSubString>(substring.get());
    ASSERT_NE(sub, nullptr);
    // FROM and FOR only separate: s, 2 and 3 are counted as three parameters, as in a call with
    // commas.
    EXPECT_EQ(sub->Params()->Count(), 3);
    EXPECT_NE(
        NodeAs<TSQLExpressionNodesList>(Expression(QStringLiteral("iif(a > 1, 'x', 'y')")).get()),
        nullptr);
    EXPECT_NE(
        NodeAs<TSQLExpressionNodesList>(Expression(QStringLiteral("dateadd(1 day to d)")).get()),
        nullptr);
    // LEFT is also a join word, but here it must be read as the name of a function with two
    // parameters.
    auto left = Expression(QStringLiteral("left(name, 3)"));
    auto* leftCall = NodeAs<TSQLExpressionFunction>(left.get());
    ASSERT_NE(leftCall, nullptr);
    EXPECT_EQ(Sql(leftCall->Name()), "Left");
    EXPECT_EQ(leftCall->Params()->Count(), 2);
    auto date = Expression(QStringLiteral("DATE '2024-01-31'"));
    auto* constant = NodeAs<TSQLExpressionConstant>(date.get());
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->Count(), 3);
    // Without a bracket count is not taken as a column name, so the parse stops at the token after
    // it. Likewise substring accepts only the FROM form here, and the first comma is the error.
    EXPECT_EQ(FailureToken(QStringLiteral("SELECT count FROM t")), "FROM");
    EXPECT_EQ(FailureToken(QStringLiteral("SELECT substring(s, 2, 3) FROM t")), ",");
}

// Firebird's CONTAINING and STARTING are classes of their own that keep InterBase's names in
// dumps; a copy from an InterBase node keeps the operands, not the flags.
TEST_F(FirebirdGrammarTest, ContainingAndStartingAreFirebirdClasses) {
    auto containing = Condition(QStringLiteral("a NOT CONTAINING 'x'"));
    auto* node = NodeAs<qvfirebird::TSQLExpressionContaining>(containing.get());
    ASSERT_NE(node, nullptr);
    // Both classes have the same short name, hence the qualification. A cast to InterBase's class
    // must give null, so code that handles that class does not also catch Firebird's node,
    // although the class name in dumps is equal.
    EXPECT_EQ(NodeAs<::TSQLExpressionContaining>(containing.get()), nullptr);
    EXPECT_EQ(QString::fromLatin1(node->ClassInfo()->ClassName), "TSQLExpressionContaining");
    auto starting = Condition(QStringLiteral("a STARTING WITH 'x'"));
    EXPECT_NE(NodeAs<qvfirebird::TSQLExpressionStarting>(starting.get()), nullptr);

    auto copy = qvfirebird::TSQLExpressionContaining::Create(Context(), nullptr);
    // The two flags are set to opposite values before Assign. If the flag were copied, the result
    // would be false; it stays true, while the operand a does arrive, which tells the two apart.
    copy->SetHaveNot(true);
    auto interbase = ::TSQLExpressionContaining::Create(Context(), Expression(QStringLiteral("a")));
    interbase->SetHaveNot(false);
    copy->Assign(interbase.get());
    EXPECT_TRUE(copy->HaveNot());
    EXPECT_EQ(Sql(copy->LExpression()), "a");
}

TEST_F(FirebirdGrammarTest, PlanAndForUpdatePrintBalanced) {
    const char* const plans[] = {
        "SELECT a FROM t, u PLAN JOIN (A NATURAL, B NATURAL)",
        "SELECT a FROM t, u PLAN SORT MERGE (SORT (A NATURAL), SORT (B NATURAL))",
        "SELECT a FROM t PLAN (T ORDER I1 INDEX (I2))",
    };
    // Matched with plans by index, so both arrays must keep the same length and order. Keywords
    // are printed capitalised while names such as A, T and I1 keep their case, and every bracket
    // opened by a nested SORT or by INDEX is closed again.
    const char* const printed[] = {
        "Select a From t, u Plan Join (A Natural, B Natural)",
        "Select a From t, u Plan Sort Merge (Sort (A Natural), Sort (B Natural))",
        "Select a From t Plan (T Order I1 Index (I2))",
    };
    for (std::size_t i = 0; i < std::size(plans); ++i) {
        SCOPED_TRACE(plans[i]);
        EXPECT_EQ(Sql(Parse(QString::fromUtf8(plans[i])).get()), QString::fromUtf8(printed[i]));
    }
    EXPECT_EQ(Sql(Parse(QStringLiteral("SELECT a FROM t FOR UPDATE OF a")).get()),
              "Select a From t For Update Of a");
}

} // namespace firebird_tests
