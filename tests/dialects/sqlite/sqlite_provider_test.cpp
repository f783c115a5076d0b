// The SQLite provider's answers: row limits, date and time literals, names and
// capabilities.

#include "sqlite_test_fixture.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_statement.h"
#include "platform/runtime/exceptions.h"

#include <QDateTime>
#include <QLocale>

namespace {

using SQLiteProviderTest = SQLiteTest;

// A missing part is reported as an empty string, and the call still succeeds for a statement
// without a limit. An expression is returned as its text, so LIMIT 2 * :n gives the count "2 *
// :n".
TEST_F(SQLiteProviderTest, ReadsTheLimitsOfEveryForm) {
    const struct {
        const char* Text;
        const char* Offset;
        const char* Count;
    } cases[] = {{"SELECT a FROM t", "", ""},
                 {"SELECT a FROM t LIMIT 10 OFFSET 5", "5", "10"},
                 {"SELECT a FROM t LIMIT 5, 10", "5", "10"},
                 {"SELECT a FROM t LIMIT 10", "", "10"},
                 {"SELECT a FROM t LIMIT 2 * :n", "", "2 * :n"}};
    for (const auto& c : cases) {
        auto statement = Parse(QString::fromLatin1(c.Text));
        // Both strings start as "x" so that an empty answer can only come from the provider having
        // cleared them.
        QString offset = QStringLiteral("x");
        QString count = QStringLiteral("x");
        EXPECT_TRUE(Provider()->GetQueryLimits(statement.get(), offset, count)) << c.Text;
        EXPECT_EQ(offset, c.Offset) << c.Text;
        EXPECT_EQ(count, c.Count) << c.Text;
    }
    QString offset;
    QString count;
    // False is the answer for no statement at all, as distinct from a statement with no limit,
    // which gives true and two empty strings.
    EXPECT_FALSE(Provider()->GetQueryLimits(nullptr, offset, count));
}

// The given values replace the old limit as a whole. With LIMIT 1, 2 and only a count of 10, the
// old offset goes too. An offset without a count leaves no limit clause, so offset 5 alone turns
// LIMIT 3 into no limit. In a union the clause follows the last branch and applies to the whole
// result.
TEST_F(SQLiteProviderTest, WritesTheLimitsAfterTheWholeStatement) {
    const struct {
        const char* Text;
        const char* Offset;
        const char* Count;
        const char* Expected;
    } cases[] = {
        {"SELECT a FROM t", "5", "10", "Select a From t Limit 10 Offset 5"},
        {"SELECT a FROM t LIMIT 1, 2", "", "10", "Select a From t Limit 10"},
        {"SELECT a FROM t LIMIT 3", "5", "", "Select a From t"},
        {"SELECT a FROM t UNION SELECT b FROM u", "", "3",
         "Select a From t Union Select b From u Limit 3"},
    };
    for (const auto& c : cases) {
        auto statement = Parse(QString::fromLatin1(c.Text));
        auto transformed = Provider()->TransformQueryLimits(
            statement.get(), QString::fromLatin1(c.Offset), QString::fromLatin1(c.Count));
        ASSERT_NE(transformed, nullptr) << c.Text;
        EXPECT_EQ(Sql(transformed.get()), c.Expected) << c.Text;
        // The statement given is left as it was.
        EXPECT_EQ(Sql(statement.get()), Sql(Parse(QString::fromLatin1(c.Text)).get()));
    }
    EXPECT_EQ(Provider()->TransformQueryLimits(nullptr, QString(), QStringLiteral("1")), nullptr);
}

// The limit texts go through the parser, so an unfinished expression in either one raises an
// exception before a result is returned.
TEST_F(SQLiteProviderTest, RefusesALimitOrOffsetThatDoesNotParse) {
    auto statement = Parse(QStringLiteral("SELECT a FROM t LIMIT 3"));
    EXPECT_THROW(
        Provider()->TransformQueryLimits(statement.get(), QString(), QStringLiteral("1 +")),
        EqvException);
    EXPECT_THROW(Provider()->TransformQueryLimits(statement.get(), QStringLiteral("(("),
                                                  QStringLiteral("1")),
                 EqvException);
    // The statement passed in still has its old limit after both failures.
    EXPECT_EQ(Sql(statement.get()), "Select a From t Limit 3");
}

// Finnish separates hours and minutes with a dot, so formatting by the default locale would give
// 13.05.09 and not the 13:05:09 expected here.
TEST_F(SQLiteProviderTest, WritesDatesAndTimesAsCallsWithColonsWhateverTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Finnish)); // writes times with "."
    const QDateTime withTime(QDate(2024, 3, 1), QTime(13, 5, 9));
    // A time of exactly midnight counts as no time, so the date-time call becomes date(...) with
    // no clock part.
    const QDateTime dateOnly(QDate(2024, 3, 1), QTime(0, 0));
    EXPECT_EQ(Provider()->GetDateTimeString(withTime), "datetime('2024-03-01 13:05:09')");
    EXPECT_EQ(Provider()->GetDateTimeString(dateOnly), "date('2024-03-01')");
    EXPECT_EQ(Provider()->GetDateString(withTime), "date('2024-03-01')");
    EXPECT_EQ(Provider()->GetTimeString(withTime), "time('13:05:09')");
    // The default locale belongs to the whole process; left changed, it would reach the tests that
    // run after this one.
    QLocale::setDefault(saved);
}

// These getters undo the literals above by looking at which function is called and returning its
// argument without quotes. GetDateTime takes both datetime(...) and date(...).
TEST_F(SQLiteProviderTest, ReadsDatesAndTimesFromTheirCalls) {
    const auto expression = [this](const char* AText) {
        return Context()->ParseExpression(QString::fromLatin1(AText));
    };
    EXPECT_EQ(Provider()->GetTime(expression("time('13:05:09')").get()), "13:05:09");
    EXPECT_EQ(Provider()->GetDate(expression("date('2024-03-01')").get()), "2024-03-01");
    EXPECT_EQ(Provider()->GetDateTime(expression("date('2024-03-01')").get()), "2024-03-01");
    EXPECT_EQ(Provider()->GetDateTime(expression("datetime('2024-03-01 10:00:00')").get()),
              "2024-03-01 10:00:00");
    // A time call holds no date, so the answer is an empty string and not an error.
    EXPECT_EQ(Provider()->GetDate(expression("time('10:00:00')").get()), "");
}

TEST_F(SQLiteProviderTest, AnswersAsSQLite) {
    EXPECT_EQ(Provider()->ServerName(), "SQLite");
    EXPECT_EQ(Provider()->IdentCaseSens(), icsNonSensitive);
    EXPECT_FALSE(Provider()->IsSupportRightANSIJoin());
    EXPECT_FALSE(Provider()->IsSupportFullANSIJoin());
    EXPECT_TRUE(Provider()->IsSupportCTE());
    EXPECT_TRUE(Provider()->IsSupportSubQueryCTE());
    EXPECT_FALSE(Provider()->IsSupportBracketsInUnions());
    EXPECT_FALSE(Provider()->IsSupportSchemas());
    EXPECT_TRUE(Provider()->IsSupportDatabases());
    EXPECT_TRUE(Provider()->IsSupportLimitOffset());
    QStringList operators;
    Provider()->GetComparisonOperators(&operators);
    EXPECT_EQ(operators, (QStringList{"=", "==", "<>", "!=", ">", ">=", "<", "<="}));
    // The list still holds the comparison operators at this point, so the exact match below also
    // proves that the call replaces the contents rather than appending.
    Provider()->GetUnionOperatorsList(&operators);
    EXPECT_EQ(operators, (QStringList{"Union", "Union All", "Except", "Intersect"}));
    TSQLQualifiedNamesList builtins(Context());
    Provider()->GetBuiltinFunctionNames(&builtins);
    // The sizes and end entries pin the built-in lists: adding, dropping or reordering words there
    // means changing these numbers too.
    EXPECT_EQ(builtins.Count(), 37);
    const std::unique_ptr<QStringList> keywords = Provider()->GetKeywords();
    EXPECT_EQ(keywords->size(), 106);
    EXPECT_EQ(keywords->front(), "avg");
    EXPECT_EQ(keywords->back(), "oid");
}

} // namespace
