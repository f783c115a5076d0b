// The Oracle provider: capability answers by version, names, literals and row limits.

#include "oracle_test_fixture.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/engine/sql_error.h"
#include "platform/data/field_type.h"

#include <QDateTime>

namespace oracle_tests {

using Provider_ = TqvOracleSyntaxProvider;

// Compares only the first part of each qualified name, and does so case-sensitively, so callers
// must spell a name as the provider does, such as Grouping_Id. An empty list gives false. Each
// entry needs at least one part, since GetItems(0) is dereferenced unchecked.
bool HasName(const TSQLQualifiedNamesList& ANames, const QString& AName) {
    for (int i = 0; i < ANames.Count(); ++i)
        if (ANames.GetItems(i)->GetItems(0)->Token() == AName)
            return true;
    return false;
}

TEST_F(OracleTest, ANewProviderTargetsOracle11AndGivesTheParserItsNumber) {
    EXPECT_EQ(Provider()->ServerVersion(), Provider_::svOracle11);
    EXPECT_EQ(Provider_::ParserServerVersion(Provider_::svOracle11), 11);
    EXPECT_EQ(Provider_::ParserServerVersion(Provider_::svOracle18), 18);
    EXPECT_EQ(Provider_::ParserServerVersion(Provider_::svOracle7), 7);
}

TEST_F(OracleTest, MajorVersionsMapToTheirVersion) {
    // The last entries show how gaps are filled: 15 lies between 12 and 18 and goes up to
    // svOracle18, and 0, which is no release, gives svOracle18 too, not the svOracle11 that a new
    // provider starts with.
    const std::pair<int, Provider_::TqvQBServerVersionOracle> cases[] = {
        {7, Provider_::svOracle7},   {8, Provider_::svOracle8},   {12, Provider_::svOracle12},
        {15, Provider_::svOracle18}, {18, Provider_::svOracle18}, {19, Provider_::svOracle19},
        {0, Provider_::svOracle18}};
    for (const auto& [major, version] : cases)
        EXPECT_EQ(Provider_::VersionOfMajor(major), version) << major;
}

TEST_F(OracleTest, CapabilitiesFollowTheVersion) {
    Provider()->SetServerVersion(Provider_::svOracle8);
    EXPECT_FALSE(Provider()->IsSupportANSIJoins());
    EXPECT_FALSE(Provider()->IsSupportCrossJoin());
    EXPECT_FALSE(Provider()->IsSupportCTE());
    EXPECT_FALSE(Provider()->IsSupportProcedures());
    // The same list is passed again at svOracle9 without being cleared here, so the check for
    // absence has to come first; once the name is in the list it could no longer say anything
    // about svOracle8.
    TSQLQualifiedNamesList names(Context());
    Provider()->Get1ParamAggregateNames(&names);
    EXPECT_FALSE(HasName(names, QStringLiteral("Grouping_Id")));
    Provider()->SetServerVersion(Provider_::svOracle9);
    EXPECT_TRUE(Provider()->IsSupportANSIJoins());
    EXPECT_TRUE(Provider()->IsSupportCTE());
    Provider()->Get1ParamAggregateNames(&names);
    EXPECT_TRUE(HasName(names, QStringLiteral("Grouping_Id")));
    // From here on svOracle9 is still set, so these answers are checked for that version only.
    EXPECT_TRUE(Provider()->IsSupportOracleJoins());
    EXPECT_FALSE(Provider()->IsSupportDatabases());
    EXPECT_TRUE(Provider()->IsFromClauseMandatory());
    EXPECT_EQ(Provider()->GetSimpleEmptyFromSubquery(), "(SELECT NULL FROM DUAL)");
}

TEST_F(OracleTest, TypeAnswers) {
    EXPECT_FALSE(Provider()->IsFixedSizeType(QStringLiteral("VARCHAR2")));
    EXPECT_TRUE(Provider()->IsFixedSizeType(QStringLiteral("DATE")));
    // Written in mixed case here and in capitals on the next check, so the type lookup cannot
    // depend on one spelling.
    EXPECT_EQ(Provider()->GetDefaultTypePrecision(QStringLiteral("Number")), 38);
    EXPECT_TRUE(Provider()->IsVariablePrecisionType(QStringLiteral("NUMBER")));
    EXPECT_EQ(Provider()->CreateWrapperForStoredProc(QStringLiteral("p(1)")), "TABLE(p(1))");
}

TEST_F(OracleTest, DateAndTimeLiteralsUseToDateWithColons) {
    // A time of exactly 00:00 decides the form below: GetDateTimeString then writes the date
    // alone, the same text as GetDateString, while 13:05:09 brings in the longer mask.
    const QDateTime midnight(QDate(2020, 1, 31), QTime(0, 0));
    const QDateTime withTime(QDate(2020, 1, 31), QTime(13, 5, 9));
    EXPECT_EQ(Provider()->GetDateString(midnight), "to_date('2020-01-31', 'YYYY-MM-DD')");
    EXPECT_EQ(Provider()->GetDateTimeString(midnight), "to_date('2020-01-31', 'YYYY-MM-DD')");
    EXPECT_EQ(Provider()->GetDateTimeString(withTime),
              "to_date('2020-01-31 13:05:09', 'YYYY-MM-DD HH24:MI:SS')");
    EXPECT_EQ(Provider()->GetTimeString(withTime), "to_date('13:05:09', 'HH24:MI:SS')");
    // Reads the provider's own literal back: the text is parsed into an expression, and GetDate
    // takes the date out of it without quotes or mask.
    const auto parsed = Context()->ParseExpression(Provider()->GetDateString(midnight));
    EXPECT_EQ(Provider()->GetDate(parsed.get()), "2020-01-31");
    const auto other = Context()->ParseExpression(QStringLiteral("to_char(d, 'YYYY')"));
    EXPECT_EQ(Provider()->GetDate(other.get()), "");
}

class OracleLimitsTest : public OracleTest {
protected:
    // Parses, applies the limits and prints the result. The offset comes before the count, and
    // both are SQL text, so bind variables can be passed as well as numbers. Both statements die
    // here; only the text leaves.
    QString Limited(const QString& AQuery, const QString& AOffset, const QString& ACount) {
        const auto query = Parse(AQuery);
        const auto limited = Provider()->TransformQueryLimits(query.get(), AOffset, ACount);
        return Sql(limited.get());
    }
};

TEST_F(OracleLimitsTest, BeforeOracle12ARowNumWrapper) {
    // No version is set, so the provider's initial svOracle11 selects the wrapper form. The upper
    // bound is offset plus count, 20 + 10 = 30, and the first 20 rows are dropped through the
    // alias RNColumn, because Oracle numbers rows as they pass and a direct RowNum > 20 would
    // never let a first row through.
    const QString text = Limited(QStringLiteral("select a, b from t order by a"), "20", "10");
    EXPECT_TRUE(text.contains(QStringLiteral("RowNum As RNColumn"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("RowNum <= 30"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("RNColumn > 20"))) << text.toStdString();
    // Bind variables have no value yet, so the sum stays in the SQL as an expression instead of
    // being worked out.
    const QString bound = Limited(QStringLiteral("select a from t"), ":o", ":c");
    EXPECT_TRUE(bound.contains(QStringLiteral("RowNum <= :o + :c"))) << bound.toStdString();
}

TEST_F(OracleLimitsTest, TheBoundOfLargeNumbersDoesNotOverflow) {
    // Each number is the largest signed 32-bit value; their sum, 4294967294, fits only if the
    // addition is done in a wider type.
    const QString text = Limited(QStringLiteral("select a from t"), "2147483647", "2147483647");
    EXPECT_TRUE(text.contains(QStringLiteral("RowNum <= 4294967294"))) << text.toStdString();
}

TEST_F(OracleLimitsTest, FromOracle12OffsetAndFetch) {
    // Must come before Limited, which reads the version when it transforms the query.
    Provider()->SetServerVersion(Provider_::svOracle12);
    const QString text = Limited(QStringLiteral("select a from t order by a"), "20", "10");
    EXPECT_TRUE(text.contains(QStringLiteral("Offset 20 Rows"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fetch First 10 Rows Only"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("RowNum")));
}

TEST_F(OracleLimitsTest, ALimitThatDoesNotParseIsRefused) {
    const auto query = Parse(QStringLiteral("select a from t"));
    // The count stops after its operator, so it is no complete expression, and the call throws
    // instead of returning a statement.
    EXPECT_THROW(Provider()->TransformQueryLimits(query.get(), QString(), QStringLiteral("1 +")),
                 EqvSQLError);
    // The source query still prints as it was parsed, so a refused limit leaves no half-made
    // change in it.
    EXPECT_EQ(Sql(query.get()), "Select a From t");
}

TEST_F(OracleLimitsTest, NoLimitsGiveACopy) {
    const auto query = Parse(QStringLiteral("select a from t"));
    const auto copy = Provider()->TransformQueryLimits(query.get(), QString(), QString());
    ASSERT_NE(copy, nullptr);
    // Even with nothing to limit, the result is a separate object, so a caller can own or alter it
    // without touching the source query.
    EXPECT_NE(copy.get(), query.get());
    EXPECT_EQ(Sql(copy.get()), "Select a From t");
}

} // namespace oracle_tests

namespace oracle_tests {

TEST_F(OracleTest, ResultTypesOfCalls) {
    struct Case {
        const char* Expression;
        TFieldType Type;
        const char* TypeName;
    };
    const Case cases[] = {
        {"TO_DATE('2020-01-31', 'YYYY-MM-DD')", ftDate, "Date"},
        {"LENGTH('abc')", ftInteger, "Integer"},
        {"SUBSTR('abc', 1)", ftString, "Varchar2"},
        {"NUMTODSINTERVAL(1, 'DAY')", ftOraInterval, "Interval"},
        {"MEDIAN(x)", ftFloat, "Number"},
        {"COLLECT(x)", ftDataSet, "TABLE"},
    };
    for (const Case& testCase : cases) {
        const auto expression = Context()->ParseExpression(QString::fromUtf8(testCase.Expression));
        ASSERT_NE(expression, nullptr) << testCase.Expression;
        // CalcExpressionType stores its answer in the expression itself, so it has to succeed
        // before DataType and DataTypeName are read.
        ASSERT_TRUE(Provider()->CalcExpressionType(expression.get())) << testCase.Expression;
        EXPECT_EQ(expression->DataType(), testCase.Type) << testCase.Expression;
        EXPECT_EQ(expression->DataTypeName(), testCase.TypeName) << testCase.Expression;
    }
    // TRUNC takes the type of its argument, DECODE that of its first result.
    const auto trunc = Context()->ParseExpression(QStringLiteral("TRUNC('x')"));
    // The literal's type is calculated too, instead of being named, so the comparisons below hold
    // whatever field type the provider gives to strings.
    const auto text = Context()->ParseExpression(QStringLiteral("'x'"));
    ASSERT_TRUE(Provider()->CalcExpressionType(trunc.get()));
    ASSERT_TRUE(Provider()->CalcExpressionType(text.get()));
    EXPECT_EQ(trunc->DataType(), text->DataType());
    // Here k is compared with 1, 'a' is the first result and 'b' the default, so the type comes
    // from the third argument, not from k or the number.
    const auto decode = Context()->ParseExpression(QStringLiteral("DECODE(k, 1, 'a', 'b')"));
    ASSERT_TRUE(Provider()->CalcExpressionType(decode.get()));
    EXPECT_EQ(decode->DataType(), text->DataType());
    // The last part matches the built-in LENGTH, but the qualifier makes it another function, so
    // no type is found and the call returns false.
    const auto unknown = Context()->ParseExpression(QStringLiteral("pkg.length('x')"));
    EXPECT_FALSE(Provider()->CalcExpressionType(unknown.get()));
}

} // namespace oracle_tests
