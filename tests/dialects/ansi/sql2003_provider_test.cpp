// The SQL:2003 provider's answers that differ from the SQL-92 provider's: WITH and NULLS
// ordering, universal expressions from the databases switch, the TABLE( ) wrapper, names and
// keywords, and the same INFORMATION_SCHEMA field query.

#include "kit/dialect_catalog_test.h"

#include "core/metadata/metadata_object.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_statement.h"
#include "dialects/ansi/sql2003_scanner.h"
#include "dialects/ansi/sql2003_syntax_provider.h"
#include "kit/kit_scan.h"

#include <QDateTime>

namespace ansi_tests {

using SQL2003ProviderTest = TqvDialectCatalogTest<TqvSQL2003SyntaxProvider>;

TEST_F(SQL2003ProviderTest, AFreshProviderAnswers) {
    EXPECT_EQ(Provider()->ServerName(), QStringLiteral("ANSI SQL2003"));
    EXPECT_TRUE(Provider()->IsSupportSchemas());
    EXPECT_TRUE(Provider()->IsUniversalExpressions());
    EXPECT_TRUE(Provider()->IsSupportCTE());
    EXPECT_TRUE(Provider()->IsSupportNullOrdering());
    EXPECT_TRUE(Provider()->IsSupportDatabases());
    EXPECT_EQ(Provider()->IdentCaseSens(), icsNonSensitive);
    EXPECT_EQ(Provider()->CreateWrapperForStoredProc(QString()), QStringLiteral("TABLE()"));
    EXPECT_EQ(Provider()->CreateWrapperForStoredProc(QStringLiteral("p(1, 2)")),
              QStringLiteral("TABLE(p(1, 2))"));
}

// The single table has a schema and no database. Loading it turns universal expressions off, but
// IsSupportDatabases still answers true, where the SQL-92 provider would answer false after the
// same load. The two answers must therefore not be merged into one.
TEST_F(SQL2003ProviderTest, ObjectsWithoutDatabasesTurnUniversalExpressionsOff) {
    AddObject<TqvMetadataTable>(QStringLiteral("s"), QStringLiteral("a"));
    Provider()->NotifyMetadataObjectsLoaded(Connection(), Container(), nullptr, nullptr);
    EXPECT_FALSE(Provider()->IsUniversalExpressions());
    EXPECT_TRUE(Provider()->IsSupportDatabases());
    EXPECT_TRUE(Provider()->IsSupportSchemas());
}

// Each string shape the scanner reads is one of the kinds the provider names as strings.
TEST_F(SQL2003ProviderTest, EveryStringShapeIsAStringKind) {
    const QList<int> kinds = Provider()->GetStringTokenIds();
    // These are the scanner's numbers for plain, national, Unicode and hexadecimal strings, so
    // renumbering those tokens also changes this list.
    EXPECT_EQ(kinds, (QList<int>{7, 8, 9, 10}));
    for (const char* text : {"'a'", "N'x'", "U&'a'", "X'1F'"}) {
        const std::vector<TqvKitScanned> tokens =
            qvKitScan<SQL2003Scanner>(QString::fromLatin1(text));
        // An empty scan has to stop the test here, because front() on an empty vector is undefined
        // behaviour.
        ASSERT_FALSE(tokens.empty()) << text;
        EXPECT_TRUE(kinds.contains(tokens.front().Kind)) << text;
    }
}

TEST_F(SQL2003ProviderTest, NamesAndKeywords) {
    TSQLQualifiedNamesList names(Context());
    Provider()->GetBuiltinFunctionNames(&names);
    // The count is asserted first because the last name is read at index 30, which exists only
    // when there are 31 names.
    ASSERT_EQ(names.Count(), 31);
    EXPECT_EQ(names.GetItems(11)->GetItems(0)->Token(), QStringLiteral("SqRt"));
    EXPECT_EQ(names.GetItems(30)->GetItems(0)->Token(), QStringLiteral("Set"));
    QStringList unions;
    Provider()->GetUnionOperatorsList(&unions);
    EXPECT_EQ(unions.size(), 4);
    const std::unique_ptr<QStringList> keywords = Provider()->GetKeywords();
    // This list is not the scanner's keyword table, which holds 305 entries, so a word added to
    // one does not show up in the other's count.
    ASSERT_EQ(keywords->size(), 299);
    EXPECT_EQ(keywords->first(), QStringLiteral("abs"));
    EXPECT_EQ(keywords->last(), QStringLiteral("zone"));
}

TEST_F(SQL2003ProviderTest, TimestampLiteralReadsBack) {
    const QString literal =
        Provider()->GetDateTimeString(QDateTime(QDate(2024, 3, 1), QTime(13, 5, 9)));
    // Month, day and minute are padded to two digits, so 1 March becomes 03-01 and five past
    // becomes 05. The value is written as a cast of a string, and the next check proves that this
    // dialect's own grammar accepts that form.
    EXPECT_EQ(literal, QStringLiteral("cast('2024-03-01 13:05:09' as timestamp)"));
    EXPECT_NE(Context()->ParseExpression(literal), nullptr);
}

} // namespace ansi_tests
