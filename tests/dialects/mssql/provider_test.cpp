// The SQL Server provider: its version state, the row limits it reads and writes, its
// date and time literals and its capability answers.

#include "mssql_test_fixture.h"

#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/limits.h"
#include "dialects/mssql/mssql_nodes.h"

#include <QDateTime>
#include <QLocale>

namespace {

using V = TqvMSSQLServerVersions;

// The detection flag and the version act as one state: Auto and detection on go together, and
// changing one changes the other. Switching detection off without naming a version falls back to
// 2008.
TEST_F(MSSQLTest, DetectionOnMeansAutoAndAConcreteVersionTurnsItOff) {
    EXPECT_EQ(Provider()->ServerVersion(), V::svMSSQLAuto);
    EXPECT_TRUE(Provider()->DetectServerVersion());
    // While the version is still unknown, the provider does not claim OFFSET support; the same
    // question is answered with yes once 2012 is set.
    EXPECT_FALSE(Provider()->IsSupportLimitOffset());
    Provider()->SetDetectServerVersion(false);
    EXPECT_EQ(Provider()->ServerVersion(), V::svMSSQL2008);
    Provider()->SetDetectServerVersion(true);
    EXPECT_EQ(Provider()->ServerVersion(), V::svMSSQLAuto);
    Provider()->SetServerVersion(V::svMSSQL2012);
    EXPECT_FALSE(Provider()->DetectServerVersion());
    EXPECT_TRUE(Provider()->IsSupportLimitOffset());
    Provider()->SetServerVersion(V::svMSSQLAuto);
    EXPECT_TRUE(Provider()->DetectServerVersion());
    // assigning a concrete version turns detection off
    TqvMSSQLSyntaxProvider other;
    other.SetServerVersion(V::svMSSQL2016);
    // The provider still has detection on at this point, so copying 2016 from the other one must
    // replace the version and clear the flag as well.
    Provider()->Assign(&other);
    EXPECT_EQ(Provider()->ServerVersion(), V::svMSSQL2016);
    EXPECT_FALSE(Provider()->DetectServerVersion());
}

TEST_F(MSSQLTest, MajorVersionsMapToSettingsAndSettingsToParserVersions) {
    // The last two pairs are majors without a setting of their own, 16 above the known range and 6
    // below it. Both fall back to 2017 instead of raising an error.
    const std::pair<int, TqvQBServerVersionMSSQL> majors[] = {
        {7, V::svMSSQL7},     {8, V::svMSSQL2000},  {9, V::svMSSQL2005},  {10, V::svMSSQL2008},
        {11, V::svMSSQL2012}, {12, V::svMSSQL2014}, {13, V::svMSSQL2016}, {14, V::svMSSQL2017},
        {15, V::svMSSQL2019}, {16, V::svMSSQL2017}, {6, V::svMSSQL2017}};
    for (const auto& [major, version] : majors)
        EXPECT_EQ(qvMSSQLVersionOfMajor(major), version) << major;
    // Auto has no major version of its own, so text is parsed as version 14, the same major that
    // maps to 2017 in the table above.
    EXPECT_EQ(qvMSSQLParserVersion(V::svMSSQLAuto), 14);
    EXPECT_EQ(qvMSSQLParserVersion(V::svMSSQL7), 7);
    EXPECT_EQ(qvMSSQLParserVersion(V::svMSSQL2019), 15);
    // without a server to ask, detection settles on 2017 and is off afterwards
    Provider()->DoDetectServerVersion(nullptr, nullptr);
    // Detection ends with a concrete version even when it had nothing to ask, so later calls do
    // not try again.
    EXPECT_EQ(Provider()->ServerVersion(), V::svMSSQL2017);
    EXPECT_FALSE(Provider()->DetectServerVersion());
}

TEST_F(MSSQLTest, CapabilitiesFollowTheVersion) {
    QStringList unions;
    Provider()->GetUnionOperatorsList(&unions);
    EXPECT_EQ(unions, (QStringList{QStringLiteral("Union"), QStringLiteral("Union All")}));
    EXPECT_FALSE(Provider()->IsSupportTransactSQLJoins());
    // Of the versions tried here, only 2000 accepts these joins; Auto before it and 2005 after it
    // both refuse them.
    Provider()->SetServerVersion(V::svMSSQL2000);
    EXPECT_TRUE(Provider()->IsSupportTransactSQLJoins());
    Provider()->SetServerVersion(V::svMSSQL2005);
    EXPECT_FALSE(Provider()->IsSupportTransactSQLJoins());
    Provider()->GetUnionOperatorsList(&unions);
    EXPECT_EQ(unions.size(), 4);
    EXPECT_EQ(Provider()->QuoteBegin(), QStringLiteral("["));
    EXPECT_EQ(Provider()->ServerName(), QStringLiteral("MS SQL Server"));
    // The ids are written as plain numbers, so renumbering the string tokens fails here until the
    // list is brought in line.
    EXPECT_EQ(Provider()->GetStringTokenIds(), (QList<int>{9, 10}));
    // The mixed case is deliberate, as a type name must be recognised however it is written.
    EXPECT_FALSE(Provider()->IsFixedSizeType(QStringLiteral("NVarChar")));
    EXPECT_TRUE(Provider()->IsFixedSizeType(QStringLiteral("int")));
    const std::unique_ptr<QStringList> keywords = Provider()->GetKeywords();
    ASSERT_NE(keywords, nullptr);
    // An exact count, so adding or removing a keyword means changing this number too.
    EXPECT_EQ(keywords->size(), 237);
}

// The SQL of the limits TransformQueryLimits writes into a statement.
class MSSQLLimitsTest : public MSSQLTest {
protected:
    // Parses the text, has the provider replace its limits and prints the result. An empty offset
    // or count means that this limit is not wanted. Text that fails to parse gives a marker, so
    // the comparison fails with a readable message instead of using a null statement.
    QString Limited(const QString& AText, const QString& AOffset, const QString& ACount) {
        const auto statement = Parse(AText);
        if (!statement)
            return QStringLiteral("<no parse>");
        const auto limited = Provider()->TransformQueryLimits(statement.get(), AOffset, ACount);
        return Sql(limited.get());
    }
};

TEST_F(MSSQLLimitsTest, ACountAloneIsATop) {
    EXPECT_EQ(Limited(QStringLiteral("SELECT a FROM t"), QString(), QStringLiteral("10")),
              QStringLiteral("Select Top 10 a From t"));
    // every limit it replaces goes, the statement's OFFSET and FETCH too
    Provider()->SetServerVersion(V::svMSSQL2012);
    // TOP 5 PERCENT becomes a plain TOP 10: the percent goes together with the old number. The
    // ORDER BY stays, although the OFFSET and FETCH behind it are removed.
    EXPECT_EQ(Limited(QStringLiteral("SELECT TOP 5 PERCENT a FROM t ORDER BY a OFFSET 1 ROWS "
                                     "FETCH NEXT 2 ROWS ONLY"),
                      QString(), QStringLiteral("10")),
              QStringLiteral("Select Top 10 a From t Order By a"));
    // With neither offset nor count, the call simply strips the limits the statement had.
    EXPECT_EQ(Limited(QStringLiteral("SELECT TOP 5 a FROM t"), QString(), QString()),
              QStringLiteral("Select a From t"));
    // a count that does not parse leaves no TOP
    EXPECT_EQ(Limited(QStringLiteral("SELECT TOP 5 a FROM t"), QString(), QStringLiteral("1 +")),
              QStringLiteral("Select a From t"));
}

TEST_F(MSSQLLimitsTest, AnOffsetIsOffsetFetchFrom2012) {
    Provider()->SetServerVersion(V::svMSSQL2012);
    // SQL Server accepts OFFSET only behind an ORDER BY, so a statement without one gets an
    // ordering by the constant @@Version, which sorts nothing.
    EXPECT_EQ(
        Limited(QStringLiteral("SELECT a FROM t"), QStringLiteral("20"), QStringLiteral("10")),
        QStringLiteral("Select a From t Order By @@Version Offset 20 Rows Fetch First 10 "
                       "Rows Only"));
    // An ORDER BY that is already there is kept and no constant is added. Without a count there is
    // no FETCH, and the old TOP goes because SQL Server does not allow it beside OFFSET in one
    // query.
    EXPECT_EQ(Limited(QStringLiteral("SELECT TOP 3 a FROM t ORDER BY a"), QStringLiteral("20"),
                      QString()),
              QStringLiteral("Select a From t Order By a Offset 20 Rows"));
}

TEST_F(MSSQLLimitsTest, AnOffsetBelow2012IsARowNumberFilter) {
    for (TqvQBServerVersionMSSQL version : {V::svMSSQL2008, V::svMSSQL2005, V::svMSSQL2000}) {
        Provider()->SetServerVersion(version);
        const QString limited = Limited(QStringLiteral("SELECT TOP 3 a, b FROM t ORDER BY a"),
                                        QStringLiteral("20"), QStringLiteral("10"));
        SCOPED_TRACE(limited.toStdString());
        EXPECT_FALSE(limited.contains(QStringLiteral("Offset")));
        EXPECT_FALSE(limited.contains(QStringLiteral("Fetch")));
        // The statement's own ORDER BY moves into the window, so the rows are numbered in the
        // order the query asked for.
        EXPECT_TRUE(limited.contains(QStringLiteral("Row_Number() Over (Order By a) As RNColumn")));
        EXPECT_TRUE(limited.contains(QStringLiteral("RNColumn > 20")));
        // With offset 20 and count 10, the two conditions keep rows 21 to 30. The upper bound is
        // written as a sum of the two given texts rather than worked out as 30.
        EXPECT_TRUE(limited.contains(QStringLiteral("RNColumn <= 20 + 10")));
        // The original query becomes the inner one, and the outer list names only a and b, which
        // keeps the added RNColumn out of the result.
        EXPECT_TRUE(
            limited.startsWith(QStringLiteral("Select q.a a, q.b b From (Select a a, b b,")));
        // what it writes is SQL Server text of that version
        EXPECT_NE(Parse(limited), nullptr);
    }
}

TEST_F(MSSQLLimitsTest, LimitsAreReadFromTheStatementOrItsSelect) {
    // Packs the answer into one line as found, offset and count. The bool prints as 1 or 0, so "1
    // [5] [7]" means limits were found with offset 5 and count 7.
    const auto read = [this](const QString& AText) {
        const auto statement = Parse(AText);
        QString offset;
        QString count;
        const bool found = Provider()->GetQueryLimits(statement.get(), offset, count);
        return QStringLiteral("%1 [%2] [%3]").arg(found).arg(offset, count);
    };
    EXPECT_EQ(read(QStringLiteral("SELECT TOP 10 a FROM t")), QStringLiteral("1 [] [10]"));
    // A percentage is no row count, so it is reported as no limit at all and not as 10.
    EXPECT_EQ(read(QStringLiteral("SELECT TOP 10 PERCENT a FROM t")), QStringLiteral("0 [] []"));
    EXPECT_EQ(
        read(QStringLiteral("SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH NEXT 7 ROWS ONLY")),
        QStringLiteral("1 [5] [7]"));
    EXPECT_EQ(read(QStringLiteral("SELECT a FROM t")), QStringLiteral("0 [] []"));
    QString offset;
    QString count;
    // A null statement is a permitted argument and simply has no limits.
    EXPECT_FALSE(Provider()->GetQueryLimits(nullptr, offset, count));
}

TEST_F(MSSQLTest, IntoAndForClausesMakeAQueryUntransformable) {
    const auto into = Parse(QStringLiteral("SELECT a INTO x FROM t"));
    const auto forXml = Parse(QStringLiteral("SELECT a FROM t FOR XML AUTO"));
    const auto plain = Parse(QStringLiteral("SELECT a FROM t"));
    EXPECT_TRUE(Provider()->IsQueryWithIntoClause(into.get()));
    EXPECT_FALSE(Provider()->IsQueryTransformable(into.get()));
    // FOR XML is no INTO clause, yet the next check still refuses the query, so the two questions
    // must not be treated as one.
    EXPECT_FALSE(Provider()->IsQueryWithIntoClause(forXml.get()));
    EXPECT_FALSE(Provider()->IsQueryTransformable(forXml.get()));
    EXPECT_TRUE(Provider()->IsQueryTransformable(plain.get()));
}

// Literals keep ":" in times whatever the locale's separator.
TEST_F(MSSQLTest, DateAndTimeLiteralsAreConvertsThatReadBack) {
    const QLocale saved;
    // Finnish writes times with a dot, so a literal built through the default locale would come
    // out as 13.05.09 and fail the checks below.
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    const QDateTime midnight(QDate(2024, 1, 31), QTime(0, 0));
    const QDateTime afternoon(QDate(2024, 1, 31), QTime(13, 5, 9));
    // A time of exactly midnight is left out, so the same method gives a shorter literal here than
    // for the afternoon value.
    EXPECT_EQ(Provider()->GetDateTimeString(midnight),
              QStringLiteral("convert(datetime, '2024-01-31', 120)"));
    EXPECT_EQ(Provider()->GetDateTimeString(afternoon),
              QStringLiteral("convert(datetime, '2024-01-31 13:05:09', 120)"));
    EXPECT_EQ(Provider()->GetDateString(afternoon),
              QStringLiteral("convert(datetime, '2024-01-31', 120)"));
    EXPECT_EQ(Provider()->GetTimeString(afternoon),
              QStringLiteral("convert(time, '13:05:09', 108)"));
    // The default locale is shared by the whole process. It is restored before the first ASSERT,
    // which could leave the test early and pass the Finnish setting on to later tests.
    QLocale::setDefault(saved);
    const auto time = Context()->ParseExpression(Provider()->GetTimeString(afternoon));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(Provider()->GetTime(time.get()), QStringLiteral("13:05:09"));
    // Outer parentheses and mixed case must not hide the conversion, and the doubled quote is read
    // back as one. The text is no date at all, which shows that its content is returned without
    // being checked.
    const auto date = Context()->ParseExpression(QStringLiteral("(CONVERT(DateTime, 'it''s'))"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(Provider()->GetDateTime(date.get()), QStringLiteral("it's"));
    EXPECT_EQ(Provider()->GetDate(date.get()), QStringLiteral("it's"));
    const auto other = Context()->ParseExpression(QStringLiteral("CONVERT(varchar, '1')"));
    // A conversion to another type is not taken for a time literal, so the result is empty even
    // though the expression is a valid CONVERT.
    EXPECT_EQ(Provider()->GetTime(other.get()), QString());
}

} // namespace
