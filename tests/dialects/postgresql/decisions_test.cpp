// The decisions a PostgreSQL text records, where the grammar fixes their numbers: a
// choice records its alternative counted from 0, an option 1 when taken and 0 when
// skipped, a repetition 1 before each pass and 0 at its exit; the INTO choice records 0
// for INTO and 1 for none, the select mode 0, 1, 2 for none, ALL, DISTINCT, and the
// keywords that stand for names their place in the keyword list.

#include "postgresql_test_fixture.h"

#include <QStringList>

namespace {

class PostgreSQLDecisionsTest : public PostgreSQLTest {
protected:
    // Where the decisions of two readings part: the first decisions of each from there
    // on (ACount of them); both empty when the readings agree.
    static std::pair<QString, QString> Parting(const QString& A, const QString& B,
                                               qsizetype ACount = 1) {
        const QStringList a = A.split(QLatin1Char(' '));
        const QStringList b = B.split(QLatin1Char(' '));
        qsizetype i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return {a.mid(i, ACount).join(QLatin1Char(' ')), b.mid(i, ACount).join(QLatin1Char(' '))};
    }
    // The readings agree again after their parting decisions (AFirst of the first,
    // ASecond of the second).
    static bool AgreeAfterParting(const QString& A, qsizetype AFirst, const QString& B,
                                  qsizetype ASecond) {
        const QStringList a = A.split(QLatin1Char(' '));
        const QStringList b = B.split(QLatin1Char(' '));
        qsizetype i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return a.mid(i + AFirst) == b.mid(i + ASecond);
    }
};

TEST_F(PostgreSQLDecisionsTest, AStatementRecordsEachGroupItPasses) {
    const QString a = ExpressionDecisions(QStringLiteral("a"));
    ASSERT_FALSE(a.isEmpty());
    // No leading ";" (0), no WITH (0), a query block (0), no mode keyword (0), a
    // select list (1) of one expression item (1, the expression, no alias 0, no further
    // item 0), no INTO (1), no FROM, WHERE, GROUP BY, HAVING or WINDOW (0 0 0 0 0), no set
    // operator (0), no ORDER BY, LIMIT or OFFSET (0 0 0), no trailing ";" (0).
    EXPECT_EQ(Decisions(QStringLiteral("select a")),
              QStringLiteral("0 0 0 0 1 1 ") + a + QStringLiteral(" 0 0 1 0 0 0 0 0 0 0 0 0 0"));
    // The same with semicolons around it: one pass of each repetition.
    EXPECT_EQ(Decisions(QStringLiteral("; select a ;")),
              QStringLiteral("1 0 0 0 0 1 1 ") + a +
                  QStringLiteral(" 0 0 1 0 0 0 0 0 0 0 0 0 1 0"));
    // "select from t": the select list skipped (0), FROM taken (1).
    EXPECT_TRUE(
        Decisions(QStringLiteral("select from t")).startsWith(QStringLiteral("0 0 0 0 0 1 1 ")));
}

TEST_F(PostgreSQLDecisionsTest, TheSelectModeAndIntoChoicesNumberAsWritten) {
    const QString plain = Decisions(QStringLiteral("select a from t"));
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_EQ(Parting(Decisions(QStringLiteral("select all a from t")), plain),
              std::make_pair(QStringLiteral("1"), QStringLiteral("0")));
    // DISTINCT (2), then its ON option skipped (0) or taken (1).
    const QString distinct = Decisions(QStringLiteral("select distinct a from t"));
    EXPECT_EQ(Parting(distinct, plain, 2),
              std::make_pair(QStringLiteral("2 0"), QStringLiteral("0 1")));
    EXPECT_EQ(Parting(Decisions(QStringLiteral("select distinct on (a) a from t")), distinct),
              std::make_pair(QStringLiteral("1"), QStringLiteral("0")));
    // INTO is alternative 0 and its absence 1; TEMP (1) and TABLE (1) are options.
    const QString into = Decisions(QStringLiteral("select a into temp table x from t"));
    EXPECT_EQ(Parting(into, plain, 3),
              std::make_pair(QStringLiteral("0 1 1"), QStringLiteral("1 1 1")));
    EXPECT_EQ(Parting(Decisions(QStringLiteral("select a into x from t")), plain, 3).first,
              QStringLiteral("0 0 0"));
}

TEST_F(PostgreSQLDecisionsTest, KeywordsThatStandForNamesRecordTheirPlace) {
    // IDENTIFIER is alternative 0, QUOTED_IDENTIFIER 1, a keyword 2 and then its place.
    EXPECT_EQ(IdentifierDecisions(QStringLiteral("x")), QStringLiteral("0"));
    EXPECT_EQ(IdentifierDecisions(QStringLiteral("\"X\"")), QStringLiteral("1"));
    const std::pair<const char*, int> places[] = {{"ada", 0},          {"groups", 27}, {"name", 34},
                                                  {"rows", 47},        {"count", 62},  {"year", 81},
                                                  {"microseconds", 88}};
    for (const auto& [word, place] : places)
        EXPECT_EQ(IdentifierDecisions(QString::fromLatin1(word)), QStringLiteral("2 %1").arg(place))
            << word;
}

TEST_F(PostgreSQLDecisionsTest, ConstantsRecordTheirAlternative) {
    const QString integer = ExpressionDecisions(QStringLiteral("1"));
    ASSERT_FALSE(integer.isEmpty());
    const std::pair<const char*, int> constants[] = {{"1.5", 1},
                                                     {"null", 2},
                                                     {"true", 3},
                                                     {"false", 4},
                                                     {"'s'", 7},
                                                     {"current_date", 14},
                                                     {"current_catalog", 18},
                                                     {"user", 21}};
    for (const auto& [text, alternative] : constants)
        EXPECT_EQ(Parting(ExpressionDecisions(QString::fromLatin1(text)), integer).first,
                  QString::number(alternative))
            << text;
}

TEST_F(PostgreSQLDecisionsTest, AnIntervalSignIsAnOptionOverAChoice) {
    const QString none = ExpressionDecisions(QStringLiteral("interval '1' day"));
    const QString plus = ExpressionDecisions(QStringLiteral("interval + '1' day"));
    const QString minus = ExpressionDecisions(QStringLiteral("interval - '1' day"));
    ASSERT_FALSE(none.isEmpty());
    EXPECT_EQ(Parting(plus, none, 2).first, QStringLiteral("1 0"));
    EXPECT_EQ(Parting(minus, none, 2).first, QStringLiteral("1 1"));
    EXPECT_EQ(Parting(none, plus).first, QStringLiteral("0"));
    EXPECT_TRUE(AgreeAfterParting(plus, 2, none, 1));
    EXPECT_TRUE(AgreeAfterParting(minus, 2, none, 1));
}

} // namespace
