// The SQL-89 provider's answers: no ANSI or cross joins, the base's names and keywords, and the
// schema switch that loading sets.

#include "kit/dialect_catalog_test.h"

#include "core/metadata/metadata_object.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_statement.h"
#include "dialects/ansi/sql89_syntax_provider.h"

#include <QDateTime>

namespace ansi_tests {

using SQL89ProviderTest = TqvDialectCatalogTest<TqvSQL89SyntaxProvider>;

TEST_F(SQL89ProviderTest, AFreshProviderHasNoJoinSyntax) {
    EXPECT_EQ(Provider()->ServerName(), QStringLiteral("ANSI SQL89"));
    EXPECT_FALSE(Provider()->IsSupportANSIJoins());
    EXPECT_FALSE(Provider()->IsSupportCrossJoin());
    EXPECT_TRUE(Provider()->IsSupportDatabases());
    EXPECT_TRUE(Provider()->IsSupportSchemas());
    // Names are case sensitive here, with upper case as the base, while the SQL-92 and SQL:2003
    // providers answer icsNonSensitive.
    EXPECT_EQ(Provider()->IdentCaseSens(), icsSensitiveUpperCase);
    // The 8 is sql89kString, the one string kind of this scanner.
    EXPECT_EQ(Provider()->GetStringTokenIds(), QList<int>{8});
    EXPECT_FALSE(Provider()->IsFixedSizeType(QStringLiteral("CHARACTER VARYING")));
}

TEST_F(SQL89ProviderTest, TheBaseNamesAndKeywords) {
    QStringList unions;
    Provider()->GetUnionOperatorsList(&unions);
    // Except and Intersect are absent, although the SQL-92 provider lists them after these two.
    EXPECT_EQ(unions, (QStringList{QStringLiteral("Union"), QStringLiteral("Union All")}));
    TSQLQualifiedNamesList names(Context());
    Provider()->GetBuiltinFunctionNames(&names);
    EXPECT_EQ(names.Count(), 0);
    const std::unique_ptr<QStringList> keywords = Provider()->GetKeywords();
    // The scanner's own table has just 87 words, so many of the 226 listed here are read as plain
    // names or as parts of hyphenated ones.
    ASSERT_EQ(keywords->size(), 226);
    EXPECT_EQ(keywords->first(), QStringLiteral("avg"));
}

TEST_F(SQL89ProviderTest, ObjectsWithoutSchemasTurnSchemasOff) {
    // With no objects there is nothing that names a schema, so the switch goes off even though a
    // fresh provider has it on.
    Provider()->NotifyMetadataObjectsLoaded(Connection(), Container(), nullptr, nullptr);
    EXPECT_FALSE(Provider()->IsSupportSchemas()) << "an empty container";
    AddObject<TqvMetadataTable>(QStringLiteral("s"), QStringLiteral("a"));
    // The second load turns the switch on again. It is worked out anew from the container's
    // objects on each of these loads, so an earlier "off" does not stick.
    Provider()->NotifyMetadataObjectsLoaded(Connection(), Container(), nullptr, nullptr);
    EXPECT_TRUE(Provider()->IsSupportSchemas());
}

TEST_F(SQL89ProviderTest, TimestampLiteralReadsBack) {
    const QString literal =
        Provider()->GetDateTimeString(QDateTime(QDate(2024, 3, 1), QTime(13, 5, 9)));
    // The time has whole seconds and no fraction, and each part below ten gets a leading zero.
    EXPECT_EQ(literal, QStringLiteral("cast('2024-03-01 13:05:09' as timestamp)"));
    EXPECT_NE(Context()->ParseExpression(literal), nullptr);
}

} // namespace ansi_tests
