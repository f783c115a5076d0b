// The MySQL syntax provider on the throwaway MariaDB server: detection reads the version
// and the quoting mode, and the schema loads through information_schema.

#include "server_test_fixture.h"

#include "core/metadata/catalog/catalog_mysql.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "dialects/mysql/mysql_syntax_provider.h"
#include "dialects/mysql/mysql_version.h"

namespace {

// Starts the provider from settings the server does not have, so the tests can tell detected
// values from leftovers.
class MySqlServerTest : public ServerCatalogTest {
protected:
    MySqlServerTest() {
        // The seeded version 5.0.1 is older than MariaDB 10 and ANSI quotes start switched on. The
        // later checks for at least 100000 and for quotes off can therefore pass only if detection
        // replaced both values.
        fMySql.SetServerVersion(QStringLiteral("5.0.1"));
        fMySql.SetAnsiQuotes(true);
        fMySql.SetDetectServerVersion(true);
        Use(&fMySql);
    }

    TqvMYSQLSyntaxProvider fMySql;
};

TEST_P(MySqlServerTest, DetectsTheVersionAndTheQuotingMode) {
    fConnection->Open();
    fMySql.DoDetectServerVersion(fProvider.get(), fConnection.get());
    // The expected number comes from a second, direct read of the catalog, put through the same
    // conversion, so the test holds for whichever MariaDB release is running.
    EXPECT_EQ(fMySql.ServerVersionInt(),
              qvMySqlVersionFromCatalog(GetMySQLVersion(fProvider.get(), fConnection.get())));
    EXPECT_GE(fMySql.ServerVersionInt(), 100000); // MariaDB 10 or later
    EXPECT_FALSE(fMySql.AnsiQuotes());
    // Detection runs once until it is switched on again.
    EXPECT_FALSE(fMySql.DetectServerVersion());
    EXPECT_EQ(fMySql.IsSupportConnectedServer(fProvider.get(), fConnection.get()), scsSupport);
}

TEST_P(MySqlServerTest, LoadsTablesViewsFieldsAndKeysThroughTheCatalog) {
    // Both filters are null, so the load is not narrowed. The test neither opens the connection
    // nor calls detection itself.
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    // Loading detected the server first.
    EXPECT_GE(fMySql.ServerVersionInt(), 100000);
    EXPECT_FALSE(fMySql.AnsiQuotes());
    EXPECT_EQ(UserObjects(), kShopObjects);
    EXPECT_EQ(RelationTexts(), kShopRelations);
    EXPECT_NE(dynamic_cast<TqvMetadataView*>(Find("order_totals")), nullptr);
    EXPECT_EQ(Find("orders")->DatabaseStrNotQuoted(), "shop");
    // Fields are not part of the metadata load above; they are requested for this one object.
    fMySql.LoadFieldsForObjectFromServer(fContext.get(), fConnection.get(), Find("orders"));
    const TqvMetadataFieldsList* fields = Find("orders")->Fields();
    EXPECT_EQ(FieldNames(fields), (QStringList{"order_id", "customer_id", "order_date"}));
    EXPECT_TRUE(fields->GetItems(0)->PrimaryKey());
    EXPECT_FALSE(fields->GetItems(0)->Nullable());
    EXPECT_FALSE(fields->GetItems(1)->PrimaryKey());
    // Finding no fallback line shows that objects and relations came through the dialect's own
    // catalog queries and not through the generic provider route.
    EXPECT_TRUE(fLog->Matching("fallback to MetadataProvider.LoadMetadataObjects").isEmpty());
    EXPECT_TRUE(fLog->Matching("fallback to MetadataProvider.LoadMetadataRelations").isEmpty());
    auto current = fMySql.GetDefaultDatabaseName(fContext.get(), fConnection.get());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->QualifiedNameWithoutQuotes(), "shop");
}

INSTANTIATE_TEST_SUITE_P(Servers, MySqlServerTest, testing::Values(TqvTestServer::MariaDB),
                         TestServerName);

} // namespace
