// DB2 row limits: the FETCH FIRST count read back, and offsets and counts written as
// FETCH FIRST or as a numbered, filtered derived table that keeps the query's order.

#include "kit/dialect_test.h"

#include "core/sql/context/sql_context.h"
#include "dialects/db2/db2_syntax_provider.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/engine/sql_error.h"

namespace db2_limits_tests {

// Fixture for the row limits. Its helpers parse a query, let the provider rewrite it with an
// offset and a count, and give the result as text for comparison.
class DB2LimitsTest : public TqvDialectTest<TqvDB2SyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    // An empty AOffset or ACount stands for a limit that is not set. The parsed statement is
    // destroyed on return while the result lives on, so the rewritten query must own its nodes and
    // not point into the original.
    std::unique_ptr<TSQLSubSelectStatement> Transform(const QString& AText, const QString& AOffset,
                                                      const QString& ACount) {
        const std::unique_ptr<TSQLSelectStatement> statement = Parse(AText);
        return Provider()->TransformQueryLimits(statement.get(), AOffset, ACount);
    }
    // Runs of blanks and line breaks are folded into one blank, so the expected texts do not
    // depend on how the builder lays out its lines.
    QString Text(TastNode* ANode) { return Sql(ANode).simplified(); }
};

TEST_F(DB2LimitsTest, OnlyTheCountOfASingleSelectIsReadBack) {
    // A null Count marks the queries for which no limit is reported. FETCH FIRST ROW ONLY is among
    // them because it names no number, and so is the union, although it does carry a count.
    const struct {
        const char* Text;
        const char* Count;
    } cases[] = {{"select a from t fetch first 10 rows only", "10"},
                 {"select a from t order by a fetch first 1 row only", "1"},
                 {"select a from t fetch first row only", nullptr},
                 {"select a from t", nullptr},
                 {"select a from t union select b from u fetch first 10 rows only", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto statement = Parse(QString::fromLatin1(c.Text));
        ASSERT_NE(statement, nullptr);
        // Both strings start with a value that no query contains, so the checks below also prove
        // that the call clears them, even when it returns false.
        QString offset = QStringLiteral("old");
        QString count = QStringLiteral("old");
        EXPECT_EQ(Provider()->GetQueryLimits(statement.get(), offset, count), c.Count != nullptr);
        // For a null Count, fromLatin1 gives a null string, which compares equal to an empty one;
        // one line thus covers both outcomes.
        EXPECT_EQ(count, QString::fromLatin1(c.Count));
        EXPECT_TRUE(offset.isEmpty());
    }
}

// The clause is read onto the query block, where the limits and the dialog read it.
TEST_F(DB2LimitsTest, FetchFirstIsReadOntoTheSelect) {
    const auto statement = Parse(QStringLiteral("select a from t order by a fetch first row only"));
    ASSERT_NE(statement, nullptr);
    TSQLSubQuerySelectExpression* select = statement->FirstUnionSubQuery();
    ASSERT_NE(select->FetchFirst(), nullptr);
    // The clause node exists without a count when the number is left out, so readers have to check
    // the two pointers one after the other.
    EXPECT_EQ(select->FetchFirst()->Count(), nullptr);
    EXPECT_NE(select->OrderBy(), nullptr);
    // The same clauses must not be on the statement as well, or they would be written twice.
    EXPECT_EQ(statement->FetchFirst(), nullptr);
    EXPECT_EQ(statement->OrderBy(), nullptr);
}

// The first rows in the query's order: the ORDER BY comes ahead of FETCH FIRST in the one
// SELECT, and a former FETCH FIRST goes.
TEST_F(DB2LimitsTest, ACountAloneIsFetchFirstAfterTheOrder) {
    // The query already limits itself to 3 rows; with a count of 10 the new limit replaces the old
    // one instead of being combined with it.
    const auto statement =
        Parse(QStringLiteral("select a, b from t order by a fetch first 3 rows only"));
    const auto result =
        Provider()->TransformQueryLimits(statement.get(), QString(), QStringLiteral("10"));
    ASSERT_EQ(result->Count(), 1);
    // The order stays inside the query block, where it is written ahead of FETCH FIRST.
    EXPECT_EQ(result->OrderBy(), nullptr);
    const QString written = Text(result.get());
    EXPECT_EQ(written, QStringLiteral("Select a, b From t Order By a Fetch First 10 Rows Only"));
    EXPECT_NE(statement->FirstUnionSubQuery()->FetchFirst(), nullptr) << "the original stays";

    // The written text is parsed again and must report the count that was asked for, which ties
    // the rewriting to GetQueryLimits.
    const auto reread = Parse(written);
    ASSERT_NE(reread, nullptr) << "the output reads back";
    QString offset;
    QString count;
    EXPECT_TRUE(Provider()->GetQueryLimits(reread.get(), offset, count));
    EXPECT_EQ(count, QStringLiteral("10"));
}

// Rows after the offset, numbered in the query's order; the numbering column is not
// selected by the outer SELECT.
TEST_F(DB2LimitsTest, AnOffsetNumbersTheRowsInTheQuerysOrder) {
    // An offset of 20 with a count of 10 selects the rows numbered 21 to 30: the number must be
    // above 20 and at most 20 + 10. The sum is written out and not calculated.
    const auto result = Transform(QStringLiteral("select a, b from t order by a"),
                                  QStringLiteral("20"), QStringLiteral("10"));
    const QString text = Text(result.get());
    EXPECT_TRUE(text.contains(QStringLiteral("Row_Number() Over (Order By a) As RNColumn"),
                              Qt::CaseInsensitive))
        << text.toStdString();
    // The outer SELECT repeats the order through the derived table's alias q, because the order
    // used for numbering does not by itself order the final rows.
    EXPECT_TRUE(text.contains(
        QStringLiteral("Where (q.RNColumn > 20) And (q.RNColumn <= 20 + 10) Order By q.a"),
        Qt::CaseInsensitive))
        << text.toStdString();
    TSQLSubQuerySelectExpression* outer = result->FirstUnionSubQuery();
    // The outer list names a and b again; a star would have brought the numbering column along.
    ASSERT_EQ(outer->SelectItems()->Count(), 2);
    EXPECT_FALSE(Text(outer->SelectItems()).contains(QStringLiteral("RNColumn")));
    EXPECT_EQ(Text(outer->From()).left(8), QStringLiteral("(Select "));

    // Without a count just the lower bound is written, and without an ORDER BY in the query the
    // window's brackets stay empty.
    const QString withoutCount =
        Text(Transform(QStringLiteral("select a from t"), QStringLiteral("5"), QString()).get());
    EXPECT_TRUE(withoutCount.contains(QStringLiteral("Over () As RNColumn"), Qt::CaseInsensitive))
        << withoutCount.toStdString();
    EXPECT_TRUE(withoutCount.contains(QStringLiteral("Where (q.RNColumn > 5)")))
        << withoutCount.toStdString();
    EXPECT_FALSE(withoutCount.contains(QStringLiteral("<=")));
}

// A limit that is an expression stays one operand of the condition.
TEST_F(DB2LimitsTest, AnExpressionLimitIsBracketed) {
    // The limits are 6 and 3, so the rows 7 to 9 are selected. Each expression is bracketed as a
    // whole before it is compared or added, which keeps its own operators from mixing with those
    // of the condition.
    const QString text = Text(
        Transform(QStringLiteral("select a from t"), QStringLiteral("2*3"), QStringLiteral("4-1"))
            .get());
    EXPECT_TRUE(text.contains(QStringLiteral("(q.RNColumn > (2 * 3))"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(q.RNColumn <= (2 * 3) + (4 - 1))")))
        << text.toStdString();
}

// Each pair is an offset and a count: an offset with a word left over, a count that lacks its
// right operand, and a count that is just a closing bracket beside a valid offset. One bad limit
// is enough to raise the error.
TEST_F(DB2LimitsTest, ALimitThatDoesNotParseRaises) {
    for (const auto& [offset, count] :
         {std::pair{QStringLiteral("x y"), QString()}, std::pair{QString(), QStringLiteral("1 +")},
          std::pair{QStringLiteral("1"), QStringLiteral(")")}})
        EXPECT_THROW(Transform(QStringLiteral("select a from t"), offset, count), EqvSQLError)
            << offset.toStdString() << " / " << count.toStdString();
}

TEST_F(DB2LimitsTest, AUnionIsWrappedFirst) {
    // The limit has to apply to the union as a whole. The union moves into a derived table, so the
    // result has one query block, and FETCH FIRST closes that outer block.
    const auto result =
        Transform(QStringLiteral("select a from t union select b from u order by 1"), QString(),
                  QStringLiteral("4"));
    ASSERT_EQ(result->Count(), 1);
    const QString text = Text(result.get());
    EXPECT_TRUE(text.endsWith(QStringLiteral("Fetch First 4 Rows Only"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Union"), Qt::CaseInsensitive)) << text.toStdString();

    // With neither limit set the query comes back without a wrapper and without a new clause.
    const auto unchanged = Transform(QStringLiteral("select a from t"), QString(), QString());
    EXPECT_EQ(Text(unchanged.get()), QStringLiteral("Select a From t"));
}

} // namespace db2_limits_tests
