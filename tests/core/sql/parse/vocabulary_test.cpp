/*
 * Checks the words, fixed texts and date handling of TqvBaseSyntaxProvider without parsing any SQL
 * statement. The keyword list must match its resource, and a dialect without a list inherits it;
 * other tests pin down the default answers. The date tests run under a locale whose separators
 * differ from those in SQL literals, so that a writer using the locale would show up. They change
 * the process-wide default locale, which has to be put back after each test.
 */
#include "parse_test_provider.h"

#include "core/sql/ast/statements/select_statement.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/resources.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

TEST(ProviderVocabulary, BaseKeywordListIsTheResourceWordForWord) {
    const QByteArray bytes =
        qvLoadResource(QStringLiteral("BASESYNTAXPROVIDER_KEYWORDS"), QStringLiteral("KEYWORDS"));
    EXPECT_EQ(bytes.size(), 1856);
    // 225 separators with none after the last word give 226 words, the size checked below.
    EXPECT_EQ(bytes.count("\r\n"), 225); // CR LF between words, none after the last
    EXPECT_FALSE(bytes.endsWith('\n'));

    TqvBaseSyntaxProvider provider;
    const std::unique_ptr<QStringList> keywords = provider.GetKeywords();
    ASSERT_EQ(keywords->size(), 226);
    EXPECT_EQ(keywords->mid(0, 8),
              QStringList({"avg", "min", "max", "sum", "count", "absolute", "action", "add"}));
    EXPECT_EQ(keywords->last(), QStringLiteral("zone"));
    // A split on LF alone would leave a CR at the end of the words, hence the test for it.
    for (const QString& word : *keywords)
        EXPECT_TRUE(!word.isEmpty() && word == word.toLower() && !word.contains(QLatin1Char('\r')))
            << qPrintable(word);
}

TEST(ProviderVocabulary, DialectWithoutItsOwnListGetsTheNearestAncestorsList) {
    TqvBaseSyntaxProvider base;
    TqvParseTestProvider dialect;
    EXPECT_EQ(*dialect.GetKeywords(), *base.GetKeywords());
}

TEST(ProviderVocabulary, UnionOperatorsAreNormalisedToTheListsSpelling) {
    TqvBaseSyntaxProvider provider;
    // An entry put in beforehand shows that the call replaces the list and does not append to it.
    QStringList operators{QStringLiteral("stale")};
    provider.GetUnionOperatorsList(&operators);
    EXPECT_EQ(operators, QStringList({"Union", "Union All"}));

    // Case is ignored, but two blanks between the words, an operator missing from the list or an
    // empty text come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"union all", "Union All"},   {"UNION", "Union"}, {"MINUS", "MINUS"},
        {"union  all", "union  all"}, {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(provider.NormalizeUnionOperator(QString::fromLatin1(text)),
                  QString::fromLatin1(expected))
            << text;
}

TEST(ProviderVocabulary, FixedTextsAndDataTypeFacts) {
    TqvBaseSyntaxProvider provider;
    EXPECT_FALSE(provider.GetUseObjectNamesAsDefaultAliases());
    EXPECT_EQ(provider.GetSimpleEmptyFromSubquery(), QStringLiteral("(SELECT NULL)"));
    EXPECT_EQ(provider.GetUpperCaseFunctionName(), QStringLiteral("upper"));
    EXPECT_FALSE(provider.IsSupportLimitOffset());
    EXPECT_FALSE(provider.IsSupportLimitCount());
    // Filled in beforehand, since the call must empty both texts even though it returns false.
    QString offset = QStringLiteral("old"), count = QStringLiteral("old");
    EXPECT_FALSE(provider.GetQueryLimits(nullptr, offset, count));
    EXPECT_TRUE(offset.isEmpty() && count.isEmpty());
    // Null is enough here: the base answers do not depend on the statement.
    EXPECT_FALSE(provider.IsQueryWithIntoClause(nullptr));
    EXPECT_TRUE(provider.IsQueryTransformable(nullptr));
    try {
        provider.TransformQueryLimits(nullptr, QStringLiteral("10"), QStringLiteral("5"));
        ADD_FAILURE() << "TransformQueryLimits did not raise";
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("This syntax does not support TransformQueryLimits"));
    }

    const std::pair<const char*, bool> types[] = {
        {"NUMERIC", true}, {"decimal", true}, {"Decimal", true}, {"float", false}, {"", false}};
    for (const auto& [type, variable] : types)
        EXPECT_EQ(provider.IsVariablePrecisionType(QString::fromLatin1(type)), variable) << type;
    EXPECT_EQ(provider.GetDefaultTypePrecision(QStringLiteral("numeric")), 0);
    EXPECT_EQ(provider.GetDefaultTypeScale(QStringLiteral("numeric")), 0);
    EXPECT_TRUE(provider.IsFixedSizeType(QStringLiteral("varchar")));
}

// Runs the test body under a locale that writes times with "." and dates as d.M.yyyy.
class DateLiteralTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
        // If the locale's times had a colon, these tests could not tell fixed formats from local
        // ones. A fatal failure in SetUp keeps the test body from running.
        ASSERT_FALSE(QLocale().timeFormat(QLocale::ShortFormat).contains(QLatin1Char(':')));
    }
    void TearDown() override { QLocale::setDefault(fSaved); }

    TqvBaseSyntaxProvider fProvider;

private:
    // Built with the fixture, before SetUp runs, so it holds the default locale that was in force
    // before the change.
    QLocale fSaved;
};

TEST_F(DateLiteralTest, LiteralsUseFixedFormatsWhateverTheLocale) {
    const QDateTime lastOfJanuary(QDate(2024, 1, 31), QTime(0, 0));
    const QDateTime afternoon(QDate(2024, 1, 31), QTime(13, 5, 0));
    EXPECT_EQ(fProvider.GetDateString(afternoon), QStringLiteral("cast('2024-01-31' as date)"));
    EXPECT_EQ(fProvider.GetTimeString(afternoon), QStringLiteral("cast('13:05:00' as time)"));
    // Midnight makes GetDateTimeString write a plain date; 13:05 makes it write a timestamp.
    EXPECT_EQ(fProvider.GetDateTimeString(lastOfJanuary),
              QStringLiteral("cast('2024-01-31' as date)"));
    EXPECT_EQ(fProvider.GetDateTimeString(afternoon),
              QStringLiteral("cast('2024-01-31 13:05:00' as timestamp)"));
    EXPECT_EQ(fProvider.QuoteDateLiteral(QStringLiteral("it's")), QStringLiteral("'it''s'"));
}

TEST_F(DateLiteralTest, ParsingReadsTheFixedFormsThenTheLocalesAndNeverRaises) {
    struct Case {
        const char* Text;
        // The member function to call, so that one table serves all three parsers.
        bool (TqvBaseSyntaxProvider::*Parse)(const QString&, QDateTime&) const;
        bool Ok;
        QDate Date;
        QTime Time;
    };
    // A text with only a time gives this date, so the time cases expect it.
    const QDate dayZero(1899, 12, 30);
    // Single-digit parts and outer blanks are accepted in the fixed form, while 31.1.2024 and
    // 13.05 are read through the Finnish locale. February 30 and hour 25 do not exist, and a bad
    // time spoils a date-time even though its date is good.
    const Case cases[] = {
        {"2024-01-31", &TqvBaseSyntaxProvider::TryParseDate, true, {2024, 1, 31}, {0, 0}},
        {" 2024-1-5 ", &TqvBaseSyntaxProvider::TryParseDate, true, {2024, 1, 5}, {0, 0}},
        {"31.1.2024", &TqvBaseSyntaxProvider::TryParseDate, true, {2024, 1, 31}, {0, 0}},
        {"2024-02-30", &TqvBaseSyntaxProvider::TryParseDate, false, {}, {}},
        {"tomorrow", &TqvBaseSyntaxProvider::TryParseDate, false, {}, {}},
        {"13:05:00", &TqvBaseSyntaxProvider::TryParseTime, true, dayZero, {13, 5}},
        {"7:05", &TqvBaseSyntaxProvider::TryParseTime, true, dayZero, {7, 5}},
        {"13.05", &TqvBaseSyntaxProvider::TryParseTime, true, dayZero, {13, 5}},
        {"25:00:00", &TqvBaseSyntaxProvider::TryParseTime, false, {}, {}},
        {"2024-01-31 13:05:07",
         &TqvBaseSyntaxProvider::TryParseDateTime,
         true,
         {2024, 1, 31},
         {13, 5, 7}},
        {"2024-01-31", &TqvBaseSyntaxProvider::TryParseDateTime, true, {2024, 1, 31}, {0, 0}},
        {"2024-01-31 99:00", &TqvBaseSyntaxProvider::TryParseDateTime, false, {}, {}},
        {"", &TqvBaseSyntaxProvider::TryParseDateTime, false, {}, {}},
    };
    for (const Case& test : cases) {
        const QDateTime untouched(QDate(2000, 1, 1), QTime(1, 2, 3));
        // Starts with a value that no case produces, so a failed parse that writes to it is
        // noticed.
        QDateTime value = untouched;
        EXPECT_EQ((fProvider.*test.Parse)(QString::fromLatin1(test.Text), value), test.Ok)
            << test.Text;
        if (test.Ok) {
            EXPECT_EQ(value.date(), test.Date) << test.Text;
            EXPECT_EQ(value.time(), test.Time) << test.Text;
        } else {
            EXPECT_EQ(value, untouched) << test.Text;
        }
    }
}

TEST_F(DateLiteralTest, ParsedValuesWriteBackTheSameLiteral) {
    QDateTime value;
    // In Central Europe clocks jump from 02:00 to 03:00 on that date, so 02:30 does not exist
    // there as local time. The value must come back unshifted whatever zone the machine is set to.
    ASSERT_TRUE(fProvider.TryParseDateTime(QStringLiteral("2024-03-31 02:30:00"), value));
    EXPECT_EQ(fProvider.GetDateTimeString(value),
              QStringLiteral("cast('2024-03-31 02:30:00' as timestamp)"));
}

} // namespace
