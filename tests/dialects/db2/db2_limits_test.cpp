// DB2 row limits: the FETCH FIRST count read back, and offsets and counts written as
// FETCH FIRST or as a numbered, filtered derived table that keeps the query's order.

#include "kit/dialect_test.h"

#include "core/sql/context/sql_context.h"
#include "dialects/db2/db2_syntax_provider.h"
#include "dialects/sqlite/sqlite_syntax_provider.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/engine/sql_error.h"

namespace db2_limits_tests {

// The DB2 provider reading with the SQLite grammar, a small one that reads the window
// function the rewrite numbers rows with; until the DB2 grammar reads window functions.
class TDB2OnWindowGrammar : public TqvDB2SyntaxProvider {
public:
    const TqvScannerClass& GetScannerClass() const override {
        return fWindowGrammar.GetScannerClass();
    }
    const TqvParserClass& GetParserClass() const override {
        return fWindowGrammar.GetParserClass();
    }

private:
    TqvSQLiteSyntaxProvider fWindowGrammar;
};

class DB2LimitsTest : public TqvDialectTest<TDB2OnWindowGrammar> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    // The statement with a FETCH FIRST clause on its first SELECT, with ACount as its
    // count unless empty (FETCH FIRST ROW ONLY).
    std::unique_ptr<TSQLSelectStatement> WithFetchFirst(const QString& AText,
                                                        const QString& ACount) {
        std::unique_ptr<TSQLSelectStatement> statement = Parse(AText);
        std::unique_ptr<TSQLFetchFirstClause> fetch = TSQLFetchFirstClause::Create(Context());
        if (!ACount.isEmpty())
            fetch->SetCount(Context()->ParseExpression(ACount));
        statement->FirstUnionSubQuery()->SetFetchFirst(std::move(fetch));
        return statement;
    }
    std::unique_ptr<TSQLSubSelectStatement> Transform(const QString& AText, const QString& AOffset,
                                                      const QString& ACount) {
        const std::unique_ptr<TSQLSelectStatement> statement = Parse(AText);
        return Provider()->TransformQueryLimits(statement.get(), AOffset, ACount);
    }
    QString Text(TastNode* ANode) { return Sql(ANode).simplified(); }
};

TEST_F(DB2LimitsTest, OnlyTheCountOfASingleSelectIsReadBack) {
    const struct {
        const char* Text;
        const char* Count;
        bool Found;
    } cases[] = {{"select a from t", "10", true},
                 {"select a from t", "", false},
                 {"select a from t union select b from u", "10", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto statement =
            WithFetchFirst(QString::fromLatin1(c.Text), QString::fromLatin1(c.Count));
        QString offset = QStringLiteral("old");
        QString count = QStringLiteral("old");
        EXPECT_EQ(Provider()->GetQueryLimits(statement.get(), offset, count), c.Found);
        EXPECT_EQ(count, c.Found ? QString::fromLatin1(c.Count) : QString());
        EXPECT_TRUE(offset.isEmpty());
    }
}

// The first rows in the query's order: the ORDER BY comes ahead of FETCH FIRST in the one
// SELECT, and a former FETCH FIRST goes.
TEST_F(DB2LimitsTest, ACountAloneIsFetchFirstAfterTheOrder) {
    const auto statement =
        WithFetchFirst(QStringLiteral("select a, b from t order by a"), QStringLiteral("3"));
    const auto result =
        Provider()->TransformQueryLimits(statement.get(), QString(), QStringLiteral("10"));
    ASSERT_EQ(result->Count(), 1);
    EXPECT_EQ(result->OrderBy(), nullptr);
    EXPECT_EQ(Text(result.get()),
              QStringLiteral("Select a, b From t Order By a Fetch First 10 Rows Only"));
    EXPECT_NE(statement->FirstUnionSubQuery()->FetchFirst(), nullptr) << "the original stays";
}

// Rows after the offset, numbered in the query's order; the numbering column is not
// selected by the outer SELECT.
TEST_F(DB2LimitsTest, AnOffsetNumbersTheRowsInTheQuerysOrder) {
    const auto result = Transform(QStringLiteral("select a, b from t order by a"),
                                  QStringLiteral("20"), QStringLiteral("10"));
    const QString text = Text(result.get());
    EXPECT_TRUE(text.contains(QStringLiteral("Row_Number() Over (Order By a) As RNColumn"),
                              Qt::CaseInsensitive))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        QStringLiteral("Where (q.RNColumn > 20) And (q.RNColumn <= 20 + 10) Order By q.a"),
        Qt::CaseInsensitive))
        << text.toStdString();
    TSQLSubQuerySelectExpression* outer = result->FirstUnionSubQuery();
    ASSERT_EQ(outer->SelectItems()->Count(), 2);
    EXPECT_FALSE(Text(outer->SelectItems()).contains(QStringLiteral("RNColumn")));
    EXPECT_EQ(Text(outer->From()).left(8), QStringLiteral("(Select "));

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
    const QString text = Text(
        Transform(QStringLiteral("select a from t"), QStringLiteral("2*3"), QStringLiteral("4-1"))
            .get());
    EXPECT_TRUE(text.contains(QStringLiteral("(q.RNColumn > (2 * 3))"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(q.RNColumn <= (2 * 3) + (4 - 1))")))
        << text.toStdString();
}

TEST_F(DB2LimitsTest, ALimitThatDoesNotParseRaises) {
    for (const auto& [offset, count] :
         {std::pair{QStringLiteral("x y"), QString()}, std::pair{QString(), QStringLiteral("1 +")},
          std::pair{QStringLiteral("1"), QStringLiteral(")")}})
        EXPECT_THROW(Transform(QStringLiteral("select a from t"), offset, count), EqvSQLError)
            << offset.toStdString() << " / " << count.toStdString();
}

TEST_F(DB2LimitsTest, AUnionIsWrappedFirst) {
    const auto result =
        Transform(QStringLiteral("select a from t union select b from u order by 1"), QString(),
                  QStringLiteral("4"));
    ASSERT_EQ(result->Count(), 1);
    const QString text = Text(result.get());
    EXPECT_TRUE(text.endsWith(QStringLiteral("Fetch First 4 Rows Only"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Union"), Qt::CaseInsensitive)) << text.toStdString();

    const auto unchanged = Transform(QStringLiteral("select a from t"), QString(), QString());
    EXPECT_EQ(Text(unchanged.get()), QStringLiteral("Select a From t"));
}

} // namespace db2_limits_tests
