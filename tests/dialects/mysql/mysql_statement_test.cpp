/*
 * Parses MySQL selects and checks three things: the numbered decisions the parser takes, the nodes
 * of the tree, and the text written back from that tree. Each Parse asks the fixture's provider
 * for a new scanner and parser, so a changed setting such as server version, ANSI quotes or the
 * ban on INTO shows in the next Parse. Tests of a setting therefore parse, change it and parse
 * again.
 */
#include "dialects/mysql/mysql_test_fixture.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "dialects/mysql/mysql_nodes.h"

namespace {

class MySqlStatementTest : public MySqlTest {
protected:
    // The block belongs to the statement's tree, so the statement must outlive the pointer.
    TSQLSubQuerySelectExpression* Block(TSQLSelectStatement& AStatement) {
        return AStatement.FirstUnionSubQuery();
    }
    // The extender holds what MySQL adds to a query block, here the limit and the select options.
    // It is dereferenced without a check, so the block must carry one of this type.
    TMYSQLSubQuerySelectExpressionExtender& Extender(TSQLSelectStatement& AStatement) {
        return *Block(AStatement)->ExtenderAs<TMYSQLSubQuerySelectExpressionExtender>();
    }
};

// Only the start of the list is compared, up to the modifiers; the decisions for the item and FROM
// may change without touching this test.
TEST_F(MySqlStatementTest, RecordsTheDecisionsOfTheSelectModifiers) {
    // No leading semicolon (0), no WITH (0), a plain query block (0), DISTINCT (1),
    // then the modifier repetition: HIGH_PRIORITY (1 0), SQL_NO_CACHE (1 6), exit (0).
    EXPECT_TRUE(Decisions("select distinct high_priority sql_no_cache a from t")
                    .startsWith(QStringLiteral("0 0 0 1 1 0 1 6 0 ")));
}

TEST_F(MySqlStatementTest, GivesATrailingOrderByToTheStatement) {
    // The decisions inside an expression are taken from the parser and not spelled out, so the
    // expected lists depend on the statement's grammar alone.
    const QString a = ExpressionDecisions("a");
    const QString one = ExpressionDecisions("1");
    // SELECT without quantifier or modifier, the item a without alias, nothing INTO,
    // FROM t (the keyword t taken as a name) without joins, no WHERE, GROUP BY, HAVING or
    // WINDOW.
    const QString selectAFromT =
        "0 0 0 3 0 1 2 " + a + " 0 0 0 1 1 " + FromDecisions("t") + " 0 0 0 0 0";
    // The query block's ORDER BY, LIMIT, PROCEDURE and lock options, the union
    // repetition's exit, then the statement's ORDER BY option and trailing semicolons.
    // A block keeps an ORDER BY only where the statement does not end after it (the
    // check's one alternative, 0).
    EXPECT_EQ(Decisions("select a from t order by a"),
              selectAFromT + " 0 0 0 0 0 1 " + a + " 0 0 0");
    // With LIMIT behind it the ORDER BY stays in the block, so the first decision after the shared
    // part is 1, where it was 0 above. LIMIT follows as 1 2 and its number; the last five zeros
    // are PROCEDURE, lock options, union exit, the statement's ORDER BY and the semicolons.
    EXPECT_EQ(Decisions("select a from t order by a limit 1"),
              selectAFromT + " 1 " + a + " 0 0 0 1 2 " + one + " 0 0 0 0 0");
}

TEST_F(MySqlStatementTest, ReadsTheThreeLimitForms) {
    std::unique_ptr<TSQLSelectStatement> offsetFirst = Parse("select a from t limit 5, 10");
    ASSERT_TRUE(offsetFirst);
    // The comma form names the offset first: in LIMIT 5, 10 the 5 is the offset and the 10 the
    // count.
    auto* offsetLimit = qvAstCast<TSQLOffsetLimit>(Extender(*offsetFirst).Limit());
    ASSERT_TRUE(offsetLimit);
    EXPECT_EQ(offsetLimit->ClassInfo(), TSQLOffsetLimit::StaticClassInfo());
    EXPECT_EQ(Sql(offsetLimit->Offset()), QStringLiteral("5"));
    EXPECT_EQ(Sql(offsetLimit->Limit()), QStringLiteral("10"));
    EXPECT_TRUE(Sql(offsetFirst.get()).endsWith(QStringLiteral("Limit 5, 10")))
        << Sql(offsetFirst.get()).toStdString();

    // The same two numbers with the OFFSET keyword get a node class of their own, so the tree
    // keeps which form was written.
    std::unique_ptr<TSQLSelectStatement> countFirst = Parse("select a from t limit 10 offset 5");
    ASSERT_TRUE(countFirst);
    EXPECT_EQ(Extender(*countFirst).Limit()->ClassInfo(), TSQLLimitOffset::StaticClassInfo());

    std::unique_ptr<TSQLSelectStatement> countOnly = Parse("select a from t limit 10");
    ASSERT_TRUE(countOnly);
    EXPECT_EQ(Extender(*countOnly).Limit()->ClassInfo(), TSQLLimit::StaticClassInfo());
}

TEST_F(MySqlStatementTest, KeepsEachSelectOptionOnce) {
    std::unique_ptr<TSQLSelectStatement> statement =
        Parse("select sql_cache sql_cache high_priority a from t");
    ASSERT_TRUE(statement);
    // The options are a set of bits, one per option, so a repeated SQL_CACHE sets the same bit
    // again. The writer has its own order: High_Priority comes out first although it was read
    // last.
    EXPECT_EQ(Extender(*statement).Options,
              TMYSQLSubQuerySelectOptions((1u << myopSQLCache) | (1u << myopHighPriority)));
    EXPECT_TRUE(Sql(statement.get()).startsWith(QStringLiteral("Select High_Priority SQL_Cache a")))
        << Sql(statement.get()).toStdString();
}

TEST_F(MySqlStatementTest, ReadsWithFromServerVersionEightOn) {
    const QString text = QStringLiteral("with c as (select 1) select * from c");
    Provider()->SetServerVersion(QStringLiteral("8.0.12"));
    EXPECT_TRUE(Parse(text));
    // The text is the one accepted under 8.0.12, so the version alone makes the difference. WITH
    // is refused both at the head of the statement and inside a derived table.
    Provider()->SetServerVersion(QStringLiteral("5.7.21"));
    EXPECT_FALSE(Parse(text));
    EXPECT_FALSE(Parse("select * from (with c as (select 1) select * from c) x"));
}

TEST_F(MySqlStatementTest, ReadsADoubleQuotedTextByTheQuotingMode) {
    std::unique_ptr<TSQLSelectStatement> plain = Parse("select \"a\" from t");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(qvAstCast<TSQLExpressionConstant>(
        qvAstCast<TSQLSelectItemExpression>(Block(*plain)->SelectItems()->GetItems(0))
            ->Expression()));
    // The same text now yields a column and not a constant, because the next Parse gets the other
    // quoting mode.
    Provider()->SetAnsiQuotes(true);
    std::unique_ptr<TSQLSelectStatement> ansi = Parse("select \"a\" from t");
    ASSERT_TRUE(ansi);
    auto* column = qvAstCast<TSQLExpressionColumn>(
        qvAstCast<TSQLSelectItemExpression>(Block(*ansi)->SelectItems()->GetItems(0))
            ->Expression());
    ASSERT_TRUE(column);
}

TEST_F(MySqlStatementTest, RefusesIntoWhileTheProviderDeniesIt) {
    const QString text = QStringLiteral("select a into dumpfile 'f' from t");
    EXPECT_TRUE(Parse(text));
    // INTO is accepted by default, which the first Parse shows; after the switch the same text
    // gives no tree.
    Provider()->SetDenyIntoClause(true);
    EXPECT_FALSE(Parse(text));
}

// The input has no comma between the two windows, the written text has one. Parsing that text and
// writing it again must change nothing, which shows that the parser also takes the comma form.
TEST_F(MySqlStatementTest, WritesSeveralWindowsWithCommasThatReadBack) {
    std::unique_ptr<TSQLSelectStatement> statement =
        Parse("select a from t window w1 as () w2 as (w1 order by b)");
    ASSERT_TRUE(statement);
    const QString written = Sql(statement.get());
    EXPECT_TRUE(written.contains(QStringLiteral("w1 As (), w2 As"))) << written.toStdString();
    std::unique_ptr<TSQLSelectStatement> again = Parse(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(Sql(again.get()), written);
}

} // namespace
