// The SQL-92 and SQL:2003 providers on the throwaway PostgreSQL server with UseInformationSchema
// on: objects load through INFORMATION_SCHEMA, and an object's fields through the providers'
// own field query, names with quotes included.

#include "server_test_fixture.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/context/sql_context.h"
#include "dialects/ansi/sql2003_syntax_provider.h"
#include "dialects/ansi/sql92_syntax_provider.h"
#include "platform/odbc/shop_database.h"

namespace {

class AnsiServerTest : public ServerCatalogTest {
protected:
    void Execute(const QStringList& AStatements) {
        std::unique_ptr<TqvADOConnection> connection = OpenShop(Server());
        for (const QString& sql : AStatements)
            ExecuteSql(*connection, sql);
    }

    // A table with a key, a sized column and a nullable one, loaded with its fields through
    // the provider's field query. The table goes again afterwards: the other tests of the
    // shop list its objects.
    void ExpectFieldsOfTableLoad(TqvAnsiSyntaxProvider& ASyntax, const QString& ATable) {
        const QString quoted = QLatin1Char('"') + ATable + QLatin1Char('"');
        Execute({"drop table if exists " + quoted,
                 "create table " + quoted +
                     " (id integer primary key, label varchar(40) not null, note text)"});
        ExpectFieldsLoad(ASyntax, ATable);
        Execute({"drop table " + quoted});
    }

    void ExpectFieldsLoad(TqvAnsiSyntaxProvider& ASyntax, const QString& ATable) {
        ASyntax.SetUseInformationSchema(true);
        Use(&ASyntax);
        fContainer->LoadMetadataByFilter(nullptr, nullptr);
        TqvMetadataObject* table = Find(ATable);
        ASSERT_NE(table, nullptr);
        table->LoadFields();
        const TqvMetadataFieldsList* fields = table->GetFields();
        ASSERT_EQ(FieldNames(fields), (QStringList{"id", "label", "note"}));
        EXPECT_EQ(fields->GetItems(0)->FieldTypeName(), "integer");
        EXPECT_TRUE(fields->GetItems(0)->PrimaryKey());
        EXPECT_FALSE(fields->GetItems(0)->Nullable());
        EXPECT_EQ(fields->GetItems(1)->Size(), 40);
        EXPECT_FALSE(fields->GetItems(1)->PrimaryKey());
        EXPECT_FALSE(fields->GetItems(1)->Nullable());
        EXPECT_TRUE(fields->GetItems(2)->Nullable());
        // The server's loader read them: it raised nothing for the driver to stand in for.
        EXPECT_TRUE(fLog->Matching(QStringLiteral("from SERVER: Exception")).isEmpty());
    }
};

TEST_P(AnsiServerTest, SQL92LoadsTypeSizeNullabilityAndKey) {
    TqvSQL92SyntaxProvider syntax;
    ExpectFieldsOfTableLoad(syntax, QStringLiteral("ansi92_items"));
}

TEST_P(AnsiServerTest, SQL2003LoadsTheFieldsOfATableWithAQuoteInItsName) {
    TqvSQL2003SyntaxProvider syntax;
    ExpectFieldsOfTableLoad(syntax, QStringLiteral("O'Brien"));
}

INSTANTIATE_TEST_SUITE_P(Servers, AnsiServerTest, testing::Values(TqvTestServer::PostgreSQL),
                         TestServerName);

} // namespace
