// The trees the SQLite grammar builds for the forms whose reading is not plain from the
// printed text: row limits, collations, IN table, operator levels and names.

#include "sqlite_test_fixture.h"

#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "platform/runtime/exceptions.h"

namespace {

using SQLiteParseTest = SQLiteTest;

// The comma form names the offset first, so LIMIT 5, 10 and LIMIT 10 OFFSET 5 both give Limit 10
// and Offset 5. Each spelling has a node class of its own, which is how the printed text can keep
// the form that was read.
TEST_F(SQLiteParseTest, KeepsTheThreeLimitFormsByMeaningAndForm) {
    auto offsetFirst = Parse(QStringLiteral("SELECT a FROM t LIMIT 5, 10"));
    auto* offsetLimit = qvAstCast<TSQLOffsetLimit>(LimitOf(*offsetFirst));
    ASSERT_NE(offsetLimit, nullptr);
    // A reader that took the numbers in the order written would swap them here: 5 is the rows to
    // skip, 10 the rows to return.
    EXPECT_EQ(offsetLimit->ClassInfo(), TSQLOffsetLimit::StaticClassInfo());
    EXPECT_EQ(Sql(offsetLimit->Limit()), "10");
    EXPECT_EQ(Sql(offsetLimit->Offset()), "5");
    EXPECT_EQ(Sql(offsetFirst.get()), "Select a From t Limit 5, 10");

    auto countFirst = Parse(QStringLiteral("SELECT a FROM t LIMIT 10 OFFSET 5"));
    auto* limitOffset = qvAstCast<TSQLLimitOffset>(LimitOf(*countFirst));
    ASSERT_NE(limitOffset, nullptr);
    EXPECT_EQ(Sql(limitOffset->Limit()), "10");
    EXPECT_EQ(Sql(limitOffset->Offset()), "5");
    EXPECT_EQ(Sql(countFirst.get()), "Select a From t Limit 10 Offset 5");

    auto countOnly = Parse(QStringLiteral("SELECT a FROM t LIMIT 10"));
    // LimitOf hands back all three forms as a TSQLLimit pointer, so only the class info tells a
    // bare count from a form that also carries an offset.
    EXPECT_EQ(LimitOf(*countOnly)->ClassInfo(), TSQLLimit::StaticClassInfo());
    EXPECT_EQ(LimitOf(*Parse(QStringLiteral("SELECT a FROM t"))), nullptr);
}

// The outer statement must report no limit although its text contains one. The limit hangs on the
// extender of the statement it was written in, reached here through the FROM item and its
// subquery.
TEST_F(SQLiteParseTest, PutsASubQuerysLimitIntoItsOwnStatement) {
    auto statement = Parse(QStringLiteral("SELECT a FROM (SELECT a FROM t LIMIT 3) x"));
    EXPECT_EQ(LimitOf(*statement), nullptr);
    auto* select = qvAstCast<TSQLSubQuerySelectExpression>(statement->GetItems(0));
    auto* derived = qvAstCast<TSQLFromQuery>(select->From()->GetItems(0));
    ASSERT_NE(derived, nullptr);
    auto* inner = qvAstCast<TSQLSubSelectStatement>(derived->SubQuery());
    ASSERT_NE(LimitOf(*inner), nullptr);
    EXPECT_EQ(Sql(LimitOf(*inner)->Limit()), "3");
}

// Direction and collation are kept apart: DESC lands in the item's own Sort field, while COLLATE
// sits in the item's extender, because it is a node of the SQLite dialect. The printer must put
// the collation back before the direction.
TEST_F(SQLiteParseTest, KeepsTheCollationOfAnOrderByItem) {
    auto statement = Parse(QStringLiteral("SELECT a FROM t ORDER BY a COLLATE nocase DESC"));
    TSQLOrderByItem* item = statement->OrderBy()->GetItems(0);
    EXPECT_EQ(item->Sort, obDesc);
    TSQLiteCollate* collate = item->ExtenderAs<TSQLOrderByItemExtender>()->Collate();
    ASSERT_NE(collate, nullptr);
    EXPECT_EQ(collate->Collation()->Token(), "nocase");
    EXPECT_EQ(Sql(statement.get()), "Select a From t Order By a Collate nocase Desc");
}

// IN followed by a bare name is a node of its own, with a qualified name in place of a list of
// values.
TEST_F(SQLiteParseTest, ReadsInWithATableName) {
    auto statement = Parse(QStringLiteral("SELECT 1 FROM t WHERE a NOT IN main.t"));
    auto* in = NodeAs<TSQLiteExpressionInTable>(Where(*statement));
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->HaveNot());
    // Parts count from the right: for main.t, part 0 is the table t and part 1 is the qualifier
    // main.
    ASSERT_EQ(in->Table()->Count(), 2);
    EXPECT_EQ(in->Table()->PartAt(0)->Token(), "t");
    EXPECT_EQ(in->Table()->PartAt(1)->Token(), "main");
    EXPECT_EQ(Sql(in), "a Not In main.t");
    // A bracketed name is a set of one column.
    auto bracketed = Parse(QStringLiteral("SELECT 1 FROM t WHERE a IN (t)"));
    EXPECT_NE(NodeAs<TSQLExpressionInSet>(Where(*bracketed)), nullptr);
}

// The tree shows the grouping that the printed text hides. The first condition is read as (a + (b
// || c)) = d, so the root is the equality, its left side the addition, and the concatenation is
// the addition's right operand.
TEST_F(SQLiteParseTest, BindsConcatenationTighterThanAdditionAndRelationsTighterThanEquality) {
    auto concat = Parse(QStringLiteral("SELECT 1 FROM t WHERE a + b || c = d"));
    auto* equal = NodeAs<TSQLExpressionOperatorBinary>(Where(*concat));
    ASSERT_NE(equal, nullptr);
    auto* plus = NodeAs<TSQLExpressionOperatorBinary>(equal->LExpression());
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->OperatorObj()->OperatorName(), "+");
    auto* bars = NodeAs<TSQLExpressionOperatorBinary>(plus->RExpression());
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->OperatorObj()->OperatorName(), "||");

    // With both operators on one level this would group the same way from left to right, as (a <
    // b) = c; what is pinned is that the root is "=" and "<" is its left operand.
    auto levels = Parse(QStringLiteral("SELECT 1 FROM t WHERE a < b = c"));
    auto* top = NodeAs<TSQLExpressionOperatorBinary>(Where(*levels));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->OperatorObj()->OperatorName(), "=");
    auto* less = NodeAs<TSQLExpressionOperatorBinary>(top->LExpression());
    ASSERT_NE(less, nullptr);
    EXPECT_EQ(less->OperatorObj()->OperatorName(), "<");
}

// Four spellings give four node classes. IS followed by the word NULL, in whatever letter case, is
// the null test and carries its NOT as a flag; IS followed by another operand compares two values;
// ISNULL and NOTNULL keep classes of their own.
TEST_F(SQLiteParseTest, TellsIsNullFromIsValue) {
    auto statement = Parse(QStringLiteral(
        "SELECT 1 FROM t WHERE a IS NOT nULl AND b IS c AND d ISNULL AND e NOTNULL"));
    // The three ANDs make one flat node with four items, not a nested chain, so the conditions are
    // reached by index in the order written.
    auto* all = NodeAs<TSQLExpressionAnd>(Where(*statement));
    ASSERT_NE(all, nullptr);
    auto* isNull = NodeAs<TSQLExpressionIsNull>(all->GetItems(0));
    ASSERT_NE(isNull, nullptr);
    EXPECT_TRUE(isNull->HaveNot());
    EXPECT_NE(NodeAs<TSQLExpressionIsValue>(all->GetItems(1)), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionIsNullOp>(all->GetItems(2)), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionNotNull>(all->GetItems(3)), nullptr);
}

// A fragment is a condition without its left operand, such as "= 5". The second argument turns
// strict reading on; then the same texts yield a null result, while the loose reading builds a
// node for each.
TEST_F(SQLiteParseTest, ReadsConditionFragmentsOnlyWhenNotStrict) {
    for (const char* text : {"= 5", "> 3 AND < 5", "NOT IN (1, 2)", "IS NULL", "NOT LIKE 'a%'"}) {
        EXPECT_NE(Context()->ParseLogicalExpression(QString::fromLatin1(text), false, false),
                  nullptr)
            << text;
        EXPECT_EQ(Context()->ParseLogicalExpression(QString::fromLatin1(text), true, false),
                  nullptr)
            << text;
    }
    auto notIn = Context()->ParseLogicalExpression(QStringLiteral("NOT IN (1, 2)"), false, false);
    auto* set = NodeAs<TSQLExpressionInSet>(notIn.get());
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->HaveNot());
    // The absent operand stays a null pointer, so code that walks a loosely parsed condition must
    // allow for it.
    EXPECT_EQ(set->LExpression(), nullptr);
}

// Brackets and backquotes mark a name, and inside them a doubled closing sign stands for one. The
// token holds the bare name: [a]]b] becomes a]b.
TEST_F(SQLiteParseTest, ReadsNamesQuotedFourWays) {
    auto statement =
        Parse(QStringLiteral("SELECT [a]]b], `c``d`, \"e\", \"t\".\"f\", rowid, t.OID FROM t"));
    auto* select = qvAstCast<TSQLSubQuerySelectExpression>(statement->GetItems(0));
    const auto column = [&](int AIndex) {
        auto* item = qvAstCast<TSQLSelectItemExpression>(select->SelectItems()->GetItems(AIndex));
        return item->Expression();
    };
    EXPECT_EQ(NodeAs<TSQLExpressionColumn>(column(0))->Column()->PartAt(0)->Token(), "a]b");
    EXPECT_EQ(NodeAs<TSQLExpressionColumn>(column(1))->Column()->PartAt(0)->Token(), "c`d");
    // A lone double-quoted name is a string constant that keeps its quotes.
    EXPECT_NE(NodeAs<TSQLExpressionConstant>(column(2)), nullptr);
    EXPECT_EQ(Sql(column(2)), "\"e\"");
    // Behind a table qualifier the double-quoted word is a column, unlike the lone one before it.
    EXPECT_NE(NodeAs<TSQLExpressionColumn>(column(3)), nullptr);
    // The row id names are printed in a fixed spelling whatever was typed: rowid comes out as
    // RowId and t.OID as t.OId.
    EXPECT_EQ(Sql(column(4)), "RowId");
    EXPECT_EQ(Sql(column(5)), "t.OId");
}

// Writing a quoted column in double quotes would change its meaning on the next read, when a lone
// one is taken for a string. Brackets avoid that, and a closing bracket within the name is
// doubled, so f]g is written [f]]g].
TEST_F(SQLiteParseTest, QuotesNamesInBracketsSoThatAColumnStaysAColumn) {
    const QString written = RoundTrip(QStringLiteral("SELECT [b c], \"d e\", t.`f]g` FROM t"));
    EXPECT_EQ(written, "Select [b c], \"d e\", t.[f]]g] From t");
    // Reading the output again is the real check: the first item must still be a column and the
    // second still a constant.
    auto again = Parse(written);
    auto* select = qvAstCast<TSQLSubQuerySelectExpression>(again->GetItems(0));
    const auto item = [&](int AIndex) {
        return qvAstCast<TSQLSelectItemExpression>(select->SelectItems()->GetItems(AIndex))
            ->Expression();
    };
    EXPECT_NE(NodeAs<TSQLExpressionColumn>(item(0)), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionConstant>(item(1)), nullptr);
    EXPECT_EQ(NodeAs<TSQLExpressionColumn>(item(2))->Column()->PartAt(0)->Token(), "f]g");
}

// Lower-case window keywords come out capitalized, which shows that the frame is rebuilt from its
// parts and not copied from the source text.
TEST_F(SQLiteParseTest, WritesWindowDefinitionsInTheBuildersKeywordCase) {
    EXPECT_EQ(RoundTrip(QStringLiteral(
                  "SELECT sum(a) over (partition by b, c order by d rows between unbounded "
                  "preceding and current row exclude ties) FROM t")),
              "Select Sum(a) Over (Partition By b, c Order By d Rows Between Unbounded Preceding "
              "And Current Row Exclude Ties) From t");
    // The function name f and the window name w keep their own letter case; only keywords change.
    EXPECT_EQ(RoundTrip(QStringLiteral("SELECT f(x) FILTER (WHERE y > 0) OVER w FROM t")),
              "Select f(x) Filter(Where y > 0) Over w From t");
}

} // namespace
