/*
 * Checks what the MySQL syntax provider answers outside the grammar proper: version numbers,
 * features by version, row limits, function and keyword lists, date literals and conditions
 * without a left operand. Several tests change settings on the fixture's provider and then ask
 * again, so the order of calls within a test matters. Others parse a text, pass the tree to the
 * provider and compare the printed result.
 */
#include "dialects/mysql/mysql_test_fixture.h"

#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/mysql/mysql_scanner.h"
#include "dialects/mysql/mysql_version.h"
#include "platform/runtime/exceptions.h"

#include <QDateTime>

namespace {

using MySqlProviderTest = MySqlTest;

TEST_F(MySqlProviderTest, ReadsAndWritesVersionNumbers) {
    // The number is the major version followed by two digits each for minor and patch, and a digit
    // run shorter than two is filled with zeros on the right. So 5.7.21 is 5, 70, 21 or 57021, and
    // 5.7.3 is 5, 70, 30 or 57030. That is also why 4.1 (41000) and 4.01 (40100) differ.
    const struct {
        const char* Text;
        int Number;
    } cases[] = {{"8.0.12", 80012}, {"5.7.21", 57021}, {"5.7.3", 57030}, {"5.0.1", 50010},
                 {"4.1", 41000},    {"4.01", 40100},   {"8.0", 80000}};
    for (const auto& c : cases) {
        EXPECT_EQ(qvParseMySqlVersion(QString::fromLatin1(c.Text)), c.Number) << c.Text;
        // Formatting has to undo the padding: 41000 gives back "4.1", 40100 keeps the leading zero
        // of "4.01", and a patch of 00 is left out, as in "8.0".
        EXPECT_EQ(qvFormatMySqlVersion(c.Number), QString::fromLatin1(c.Text)) << c.Number;
    }
    // The characters after the digit runs are skipped, so a 5.7 server is never 8.0.
    EXPECT_EQ(qvParseMySqlVersion(QStringLiteral("5.7.21-log")), 57021);
    // A major version of two digits makes the number six digits long: 10, 11, 20.
    EXPECT_EQ(qvParseMySqlVersion(QStringLiteral("10.11.2-MariaDB")), 101120);
    // The catalog's numbers count minor and patch by hundreds and ones.
    EXPECT_EQ(qvMySqlVersionFromCatalog(50721), 57021);
    // Here 50721 means 5, 07, 21 and has to become 57021, while 80012 reads the same in both
    // schemes because its minor version is 0.
    EXPECT_EQ(qvMySqlVersionFromCatalog(80012), 80012);
    // Text without a leading number is an error, not version 0.
    EXPECT_THROW(qvParseMySqlVersion(QStringLiteral("beta")), EqvException);
}

TEST_F(MySqlProviderTest, AnswersByServerVersion) {
    TqvMYSQLSyntaxProvider* provider = Provider();
    EXPECT_EQ(provider->ServerVersion(), QStringLiteral("8.0.12"));
    EXPECT_TRUE(provider->IsSupportCTE());
    EXPECT_TRUE(provider->IsSupportDerivedTables());
    EXPECT_EQ(provider->GetQuoteBegin(), QStringLiteral("`"));
    // Scanner classes are compared by address, so qvScannerClass has to give the same object for a
    // class on each call.
    EXPECT_EQ(&provider->GetScannerClass(), &qvScannerClass<MYSQLScanner>());
    provider->SetServerVersion(QStringLiteral("5.7.21"));
    EXPECT_FALSE(provider->IsSupportCTE());
    EXPECT_TRUE(provider->IsSupportViews());
    // At 4.01 the two derived table questions have different answers, so one cannot stand in for
    // the other.
    provider->SetServerVersionInt(40100);
    EXPECT_TRUE(provider->IsSupportSubQueryDerivedTables());
    EXPECT_FALSE(provider->IsSupportDerivedTables());
    // The text is refused before the stored version changes: the provider still answers 40100
    // afterwards.
    EXPECT_THROW(provider->SetServerVersion(QStringLiteral("none")), EqvException);
    EXPECT_EQ(provider->ServerVersionInt(), 40100);
    // The quoting mode picks the scanner class, so it has to be set before a text is scanned for
    // it to have an effect.
    provider->SetAnsiQuotes(true);
    EXPECT_EQ(&provider->GetScannerClass(), &qvScannerClass<MYSQLANSIScanner>());
}

TEST_F(MySqlProviderTest, ReadsAndRewritesRowLimits) {
    QString offset;
    QString count;
    std::unique_ptr<TSQLSelectStatement> limited = Parse("select * from t limit 5, 10");
    ASSERT_TRUE(limited);
    EXPECT_TRUE(Provider()->GetQueryLimits(limited.get(), offset, count));
    // In the comma form the offset comes first and the count second, the reverse of "Limit 10
    // Offset 20".
    EXPECT_EQ(offset, QStringLiteral("5"));
    EXPECT_EQ(count, QStringLiteral("10"));
    std::unique_ptr<TSQLSelectStatement> plain = Parse("select * from t");
    EXPECT_FALSE(Provider()->GetQueryLimits(plain.get(), offset, count));
    std::unique_ptr<TSQLSelectStatement> unionQuery =
        Parse("select a from t union select b from u limit 1");
    // A union is answered with false even though the text ends in a limit, so false does not mean
    // that the text has no limit.
    EXPECT_FALSE(Provider()->GetQueryLimits(unionQuery.get(), offset, count));

    // The offset is passed before the count, and the result is a separate statement. It prints
    // with the Offset keyword although the source used the comma form.
    std::unique_ptr<TSQLSubSelectStatement> rewritten =
        Provider()->TransformQueryLimits(limited.get(), QStringLiteral("20"), QStringLiteral("10"));
    ASSERT_TRUE(rewritten);
    EXPECT_TRUE(Sql(rewritten.get()).endsWith(QStringLiteral("Limit 10 Offset 20")))
        << Sql(rewritten.get()).toStdString();
    // An empty count removes the limit altogether, and the offset of 20 goes with it, since MySQL
    // has no OFFSET without a LIMIT.
    std::unique_ptr<TSQLSubSelectStatement> unlimited =
        Provider()->TransformQueryLimits(limited.get(), QStringLiteral("20"), QString());
    ASSERT_TRUE(unlimited);
    EXPECT_FALSE(Sql(unlimited.get()).contains(QStringLiteral("Limit")));
    // The statement the rewrite started from keeps its limit.
    EXPECT_TRUE(Sql(limited.get()).endsWith(QStringLiteral("Limit 5, 10")));
}

// The built-in functions follow the base's in their own order and letter case, and the
// keyword list is the dialect's own resource, not the base's.
TEST_F(MySqlProviderTest, ListsItsBuiltinFunctionsAndKeywords) {
    // Adding or removing a dialect function changes this count and moves the indexes below; the
    // last entry, 159, is the count less one.
    constexpr int kOwnFunctions = 160;
    TqvBaseSyntaxProvider base;
    TSQLQualifiedNamesList baseNames(Context());
    base.GetBuiltinFunctionNames(&baseNames);
    TSQLQualifiedNamesList names(Context());
    Provider()->GetBuiltinFunctionNames(&names);
    ASSERT_EQ(names.Count(), baseNames.Count() + kOwnFunctions);
    // The base names fill the front of the list, so an index among the dialect's own functions is
    // moved on by their count.
    const auto nameAt = [&](int AOwnIndex) {
        return names.GetItems(baseNames.Count() + AOwnIndex)->GetItems(0)->Token();
    };
    const struct {
        int Index;
        const char* Name;
    } functions[] = {{0, "If"},
                     {7, "Char"},
                     {46, "SubStr"},
                     {54, "CurDate"},
                     {55, "Current_Date"},
                     {56, "Current_Time"},
                     {99, "TimestampDiff"},
                     {110, "Cast"},
                     {138, "MD5"},
                     {159, "Least"}};
    for (const auto& f : functions)
        EXPECT_EQ(nameAt(f.Index), QString::fromLatin1(f.Name)) << f.Index;
    // FindByName answers with an index, and a negative one when the name is absent, so 0 counts as
    // found.
    EXPECT_GE(names.FindByName(QStringLiteral("str_to_date")), 0);
    EXPECT_LT(names.FindByName(QStringLiteral("SibStr")), 0);

    const std::unique_ptr<QStringList> keywords = Provider()->GetKeywords();
    // Asserted first because at() below needs valid indexes; the last word checked, 320, is the
    // final one of 321.
    ASSERT_EQ(keywords->size(), 321);
    const struct {
        int Index;
        const char* Word;
    } words[] = {{0, "avg"},
                 {15, "count"},
                 {16, "add"},
                 {237, "action"},
                 {268, "bool"},
                 {283, "cast"},
                 {284, "f_connections"},
                 {317, "stdev"},
                 {320, "timezone_minute"}};
    for (const auto& w : words)
        EXPECT_EQ(keywords->at(w.Index), QString::fromLatin1(w.Word)) << w.Index;
    EXPECT_EQ(keywords->count(QStringLiteral("select")), 1);
    EXPECT_NE(*keywords, *base.GetKeywords());
}

TEST_F(MySqlProviderTest, WritesDateAndTimeLiteralsWithFixedSeparators) {
    // At exactly midnight the literal drops the time and uses the shorter format. The afternoon
    // value has a one-digit minute and second, which shows the zero padding: 13:05:09.
    const QDateTime midnight(QDate(2024, 2, 29), QTime(0, 0));
    const QDateTime afternoon(QDate(2024, 2, 29), QTime(13, 5, 9));
    EXPECT_EQ(Provider()->GetDateTimeString(midnight),
              QStringLiteral("str_to_date('2024-02-29', '%Y-%m-%d')"));
    EXPECT_EQ(Provider()->GetDateTimeString(afternoon),
              QStringLiteral("str_to_date('2024-02-29 13:05:09', '%Y-%m-%d %H:%i:%s')"));
    EXPECT_EQ(Provider()->GetTimeString(afternoon),
              QStringLiteral("str_to_date('13:05:09', '%H:%i:%s')"));
    std::unique_ptr<TSQLExpressionItem> literal =
        Context()->ParseExpression(Provider()->GetDateTimeString(afternoon));
    // The way back takes the parsed literal, not its text, and gives the date and time inside
    // str_to_date without quotes or format.
    EXPECT_EQ(Provider()->GetDateTime(literal.get()), QStringLiteral("2024-02-29 13:05:09"));
}

TEST_F(MySqlProviderTest, LeavesOutALeftOperandOnlyBeforeAPredicate) {
    // AStrict decides whether a predicate may stand without its left operand: "> 5" parses with
    // false and is refused with true.
    const auto condition = [this](const char* AText, bool AStrict) {
        return Context()->ParseLogicalExpression(QString::fromLatin1(AText), AStrict, false);
    };
    // The operand may also be missing after a logical operator, as in "a = 1 or > 2", not just at
    // the start of the text.
    for (const char* text : {"> 5", "not like 'a%'", "is null", "in (1, 2)", "between 1 and 9",
                             "= false", "a = 1 or > 2"})
        EXPECT_TRUE(condition(text, false)) << text;
    // Leniency covers the left operand alone. A logical operator still needs a predicate after it,
    // and an empty text is no condition.
    for (const char* text : {"", "not", "a = 1 or", "a and", "> 5 and"})
        EXPECT_FALSE(condition(text, false)) << text;
    for (const char* text : {"> 5", "is null", "= false"})
        EXPECT_FALSE(condition(text, true)) << text;
    // Both sides lack their left operand, yet each has to give a real node under the And, so code
    // walking the list meets no null items.
    std::unique_ptr<TSQLExpressionItem> both = condition("> 1 and < 9", false);
    auto* all = qvAstCast<TSQLExpressionAnd>(both.get());
    ASSERT_TRUE(all);
    ASSERT_EQ(all->Count(), 2);
    for (int i = 0; i < all->Count(); ++i)
        EXPECT_TRUE(all->GetItems(i)) << i;
}

} // namespace
