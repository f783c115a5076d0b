// The Access provider's answers: capabilities, quoting, keywords, date and time literals, row
// limits as TOP, the INTO test and the settings that Assign copies.

#include "kit/dialect_test.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/msaccess/msaccess_nodes.h"
#include "dialects/msaccess/msaccess_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "kit/dialect_session.h"
#include "platform/runtime/exceptions.h"

#include <QDateTime>
#include <QLocale>

namespace msaccess_tests {

using Versions = TqvMSAccessServerVersions;

// Checks the provider's answers directly, without a server: fixed capabilities, identifier and
// literal spelling, and the reading and rewriting of row limits. Statements are parsed through the
// fixture's context, handed to the provider as raw pointers, and the result is compared as a value
// or as printed SQL. Several tests change the server version on the fixture's provider halfway
// through, so the order of their lines matters: what stands before the change runs under JET 4,
// what follows it under JET 3.
class MSAccessProviderTest : public TqvDialectTest<TqvMSAccessSyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    // The offset is always passed empty, since the provider reports no support for one. The caller
    // owns the returned statement, which is separate from AStatement.
    std::unique_ptr<TSQLSubSelectStatement> Transform(TSQLSelectStatement& AStatement,
                                                      const QString& ACount) {
        return Provider()->TransformQueryLimits(&AStatement, QString(), ACount);
    }
    // The parsed expression lives only for this call; GetDate gets a borrowed pointer and its
    // answer is returned as a string.
    QString LiteralOf(const QString& AText) {
        const std::unique_ptr<TSQLExpressionItem> value = Context()->ParseExpression(AText);
        return Provider()->GetDate(value.get());
    }
};

TEST_F(MSAccessProviderTest, CapabilitiesFollowTheJetVersion) {
    EXPECT_EQ(Provider()->ServerName(), QStringLiteral("MS Access"));
    EXPECT_EQ(Provider()->ServerVersion(), Versions::svMSJET4);
    EXPECT_TRUE(Provider()->LoadLinkedTables());
    EXPECT_FALSE(Provider()->LoadQueriesWithParameters());
    EXPECT_FALSE(Provider()->IsSupportCrossJoin());
    EXPECT_FALSE(Provider()->IsSupportFullANSIJoin());
    EXPECT_FALSE(Provider()->IsSupportOrderByAlias());
    EXPECT_FALSE(Provider()->IsSupportDatabases());
    EXPECT_FALSE(Provider()->IsSupportSchemas());
    EXPECT_FALSE(Provider()->IsSupportLimitOffset());
    EXPECT_TRUE(Provider()->IsSupportLimitCount());
    EXPECT_TRUE(Provider()->IsForceBinaryANSIJoins());
    EXPECT_TRUE(Provider()->IsUniversalExpressions());
    EXPECT_TRUE(Provider()->IsAsKeywordInExpressionAliasMandatory());
    EXPECT_FALSE(Provider()->IsBracketsInComplexJoinMandatory());
    EXPECT_EQ(Provider()->GetUpperCaseFunctionName(), QStringLiteral("UCase"));
    EXPECT_EQ(Provider()->QueryToLoadFieldsTemplate(),
              QStringLiteral("select top 1 {0} from {1} a"));
    EXPECT_TRUE(Provider()->IsSupportDerivedTables());
    // The answer follows the version at once on the same provider: true under JET 4 above, false
    // after this line.
    Provider()->SetServerVersion(Versions::svMSJET3);
    EXPECT_FALSE(Provider()->IsSupportDerivedTables());
}

// Each setting is first moved away from the value a fresh provider has, as the capabilities test
// shows, so a copied one is visible in the target. The bracket setting is true in the source and
// still false after Assign, which proves it was left out.
TEST_F(MSAccessProviderTest, AssignCopiesVersionAndLoadingButNotBrackets) {
    TqvMSAccessSyntaxProvider source;
    source.SetServerVersion(Versions::svMSJET3);
    source.SetLoadLinkedTables(false);
    source.SetLoadQueriesWithParameters(true);
    source.SetBracketsInComplexJoinMandatory(true);
    Provider()->Assign(&source);
    EXPECT_EQ(Provider()->ServerVersion(), Versions::svMSJET3);
    EXPECT_FALSE(Provider()->LoadLinkedTables());
    EXPECT_TRUE(Provider()->LoadQueriesWithParameters());
    EXPECT_FALSE(Provider()->IsBracketsInComplexJoinMandatory());
}

// A name with an underscore is written in brackets.
TEST_F(MSAccessProviderTest, NamesWithAnUnderscoreAreQuoted) {
    // The check looks at the name as it is written: the bare underscore makes it invalid, and the
    // same name already in brackets passes.
    EXPECT_FALSE(Provider()->IsValidIdentInternal(QStringLiteral("my_col")));
    EXPECT_TRUE(Provider()->IsValidIdentInternal(QStringLiteral("[my_col]")));
    EXPECT_TRUE(Provider()->IsValidIdentInternal(QStringLiteral("mycol")));
    EXPECT_FALSE(Context()->IsValidIdent(QStringLiteral("my_col")));
    EXPECT_TRUE(Context()->IsValidIdent(QStringLiteral("mycol")));
    EXPECT_EQ(Context()->QuoteIdentifier(QStringLiteral("my_col"), false),
              QStringLiteral("[my_col]"));
}

TEST_F(MSAccessProviderTest, KeywordsRunFromStdevToMod) {
    // The size and both ends pin the list together with its order, so adding or removing a keyword
    // means changing the number here, and a change at either end the name too.
    const std::unique_ptr<QStringList> keywords = Provider()->GetKeywords();
    ASSERT_EQ(keywords->size(), 292);
    EXPECT_EQ(keywords->first(), QStringLiteral("stdev"));
    EXPECT_EQ(keywords->last(), QStringLiteral("mod"));
    for (const char* absent : {"avg", "count", "t", "fn", "end-exec", "left$", "iif"})
        EXPECT_FALSE(keywords->contains(QString::fromLatin1(absent))) << absent;
    EXPECT_TRUE(keywords->contains(QStringLiteral("distinctrow")));
}

TEST_F(MSAccessProviderTest, DateLiteralsAreWrittenBetweenNumberSignsWithColons) {
    // A default-constructed QLocale takes the current default, which is put back at the end
    // because it is shared by the whole program. The checks between are EXPECT, not ASSERT, so a
    // failed one does not skip the restoring line.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland)); // writes times with "."
    const QDate day(2001, 3, 1);
    EXPECT_EQ(Provider()->GetDateString(QDateTime(day, QTime(13, 5, 9))), "#2001-03-01#");
    EXPECT_EQ(Provider()->GetTimeString(QDateTime(day, QTime(13, 5, 9))), "#13:05:09#");
    EXPECT_EQ(Provider()->GetDateTimeString(QDateTime(day, QTime(13, 5, 9))),
              "#2001-03-01 13:05:09#");
    // A time of exactly midnight is dropped, leaving the date alone between the signs.
    EXPECT_EQ(Provider()->GetDateTimeString(QDateTime(day, QTime(0, 0))), "#2001-03-01#");
    EXPECT_EQ(Provider()->QuoteDateLiteral(QStringLiteral("2001-03-01")), "#2001-03-01#");
    QLocale::setDefault(saved);
}

TEST_F(MSAccessProviderTest, DateLiteralsAreReadFromNumberSignsAndStrings) {
    // Brackets around a literal are looked through, and a doubled quote inside a string becomes
    // one, so 'a''b' gives a'b. The string's content is not checked to be a date. A GUID, a column
    // and a number give an empty text.
    const struct {
        const char* Text;
        const char* Date;
    } cases[] = {{"#2001-03-01#", "2001-03-01"},
                 {"(#2001-03-01#)", "2001-03-01"},
                 {"'2001-03-01'", "2001-03-01"},
                 {"'a''b'", "a'b"},
                 {"\"a\"\"b\"", "a\"b"},
                 {"{12345678-ABCD-0000-0000-000000000000}", ""},
                 {"a", ""},
                 {"1", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(LiteralOf(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Date)) << c.Text;
}

// A percentage is not a row count, and a TOP in the first block of a union limits that block
// rather than the whole result, so both are reported as no limit.
TEST_F(MSAccessProviderTest, OnlyARowCountOfASingleBlockIsReadBack) {
    const struct {
        const char* Text;
        bool Limited;
        const char* Count;
    } cases[] = {{"SELECT TOP 5 a FROM t", true, "5"},
                 {"SELECT TOP 10 PERCENT a FROM t", false, ""},
                 {"SELECT a FROM t", false, ""},
                 {"SELECT TOP 5 a FROM t UNION SELECT b FROM u", false, ""}};
    for (const auto& c : cases) {
        const auto statement = Parse(QString::fromLatin1(c.Text));
        // Both outputs start with a leftover value, which shows that the call overwrites them even
        // when it returns false.
        QString offset = QStringLiteral("old");
        QString count = QStringLiteral("old");
        EXPECT_EQ(Provider()->GetQueryLimits(statement.get(), offset, count), c.Limited) << c.Text;
        EXPECT_EQ(count, QString::fromLatin1(c.Count)) << c.Text;
        EXPECT_TRUE(offset.isEmpty()) << c.Text;
    }
}

TEST_F(MSAccessProviderTest, TransformingLimitsReplacesTopOnACopy) {
    const auto statement = Parse(QStringLiteral("SELECT TOP 10 a FROM t"));
    const auto limited = Transform(*statement, QStringLiteral("5"));
    EXPECT_EQ(Sql(limited.get()), "Select Top 5 a From t");
    EXPECT_EQ(Sql(statement.get()), "Select Top 10 a From t");
    // An empty count means no limit, so the existing TOP 10 is removed from the copy instead of
    // being kept.
    EXPECT_EQ(Sql(Transform(*statement, QString()).get()), "Select a From t");
    // The count is read as an expression, and an incomplete one throws. The check after it shows
    // that the failed call left the source statement as it was.
    EXPECT_THROW(Transform(*statement, QStringLiteral("1 +")), EqvSQLError);
    EXPECT_EQ(Sql(statement.get()), "Select Top 10 a From t");
}

// A union is read as a derived table, which JET 3 cannot read.
TEST_F(MSAccessProviderTest, TransformingLimitsOfAUnionWrapsIt) {
    const auto statement = Parse(QStringLiteral("SELECT a FROM t UNION SELECT b FROM u"));
    const auto limited = Transform(*statement, QStringLiteral("5"));
    // One block at the top level means the union has moved inside the derived table q, where the
    // outer TOP 5 limits its combined rows. The print is simplified first, so line breaks and
    // indents do not count.
    ASSERT_EQ(limited->Count(), 1);
    EXPECT_EQ(Sql(limited.get()).simplified(),
              "Select Top 5 * From (Select a As a From t UNION Select b From u) q");
    // The statement was already parsed under JET 4, so what throws here is the transformation
    // itself and not the reading of the union.
    Provider()->SetServerVersion(Versions::svMSJET3);
    EXPECT_THROW(Transform(*statement, QStringLiteral("5")), EqvException);
}

// A block made under another provider has no Access extender to hold the TOP: refused, never
// dereferenced.
TEST_F(MSAccessProviderTest, TransformingLimitsOfAForeignBlockIsRefused) {
    // The session is declared before the statement parsed in it, so it is destroyed after the
    // statement.
    const TqvDialectSession generic(std::make_unique<TqvUniversalSyntaxProvider>());
    const auto statement = generic.Context()->ParseSelect(QStringLiteral("SELECT a FROM t"));
    EXPECT_THROW(Provider()->TransformQueryLimits(statement.get(), QString(), QStringLiteral("5")),
                 EqvException);
}

TEST_F(MSAccessProviderTest, IntoOfTheFirstBlockOnly) {
    const auto into = Parse(QStringLiteral("SELECT a INTO t2 FROM t"));
    EXPECT_TRUE(Provider()->IsQueryWithIntoClause(into.get()));
    // The INTO clause also rules the query out for transformation.
    EXPECT_FALSE(Provider()->IsQueryTransformable(into.get()));
    // Here INTO stands in the second block of the union, which the test does not look at. A null
    // statement is accepted and answers false.
    const auto later = Parse(QStringLiteral("SELECT a FROM t UNION SELECT b INTO t2 FROM u"));
    EXPECT_FALSE(Provider()->IsQueryWithIntoClause(later.get()));
    EXPECT_FALSE(Provider()->IsQueryWithIntoClause(nullptr));
}

} // namespace msaccess_tests
