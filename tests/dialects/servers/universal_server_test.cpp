// The universal syntax provider on real servers: it recognises the server behind the
// connection and loads the schema through that server's catalog routines.

#include "server_test_fixture.h"

#include "core/metadata/catalog/catalog_access_sqlite.h"
#include "core/metadata/catalog/catalog_information_schema.h"
#include "core/metadata/catalog/catalog_mysql.h"
#include "core/metadata/catalog/catalog_postgresql.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/runtime/exceptions.h"

namespace {

// Flattens a list of qualified names into unquoted text, in list order, so that it can be searched
// or compared.
QStringList Names(const TSQLQualifiedNamesList& AList) {
    QStringList names;
    for (int i = 0; i < AList.Count(); ++i)
        names << AList.GetItems(i)->QualifiedNameWithoutQuotes();
    return names;
}

// The provider is left on its default server type, so the tests can watch when detection changes
// it.
class UniversalServerTest : public ServerCatalogTest {
protected:
    UniversalServerTest() { Use(&fDetecting); }

    TqvUniversalSyntaxProvider fDetecting;
};

TEST_P(UniversalServerTest, DetectsTheServerAndLoadsThroughItsCatalog) {
    // DetectServer only reports what it finds. The next check shows that the provider still uses
    // its starting value, ustMSSQL; the metadata load further down is what switches it.
    EXPECT_EQ(fDetecting.DetectServer(fContext.get(), fConnection.get()),
              UniversalServerType(Server()));
    EXPECT_EQ(fDetecting.UsedServer(), ustMSSQL);

    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    EXPECT_EQ(fDetecting.UsedServer(), UniversalServerType(Server()));
    EXPECT_EQ(UserObjects(), kShopObjects);
    EXPECT_EQ(RelationTexts(), kShopRelations);
    EXPECT_NE(dynamic_cast<TqvMetadataView*>(Find("order_totals")), nullptr);
    // Catalogs such as pg_class and sqlite_master list indexes beside tables. An index must not
    // turn up as an object.
    EXPECT_EQ(Find("ix_orders_date"), nullptr);
    // The objects come from the server's catalog, never from the generic route; only
    // SQLite's foreign keys do.
    EXPECT_TRUE(fLog->Matching("fallback to MetadataProvider.LoadMetadataObjects").isEmpty());
    // Both sides are truth values. On SQLite the fallback line must be there, so isEmpty() is
    // false and equals false; on the other servers it must be absent, so both sides are true.
    EXPECT_EQ(fLog->Matching("fallback to MetadataProvider.LoadMetadataRelations").isEmpty(),
              Server() != TqvTestServer::SQLite);
    // The part of a name that is filled in differs by server: a schema on PostgreSQL, a database
    // on MariaDB, and no schema on SQLite.
    switch (Server()) {
    case TqvTestServer::PostgreSQL:
        EXPECT_EQ(Find("orders")->SchemaStrNotQuoted(), "public");
        ASSERT_NE(Find("pg_class"), nullptr);
        // PostgreSQL's own tables are loaded too but marked as system objects.
        EXPECT_TRUE(Find("pg_class")->System());
        break;
    case TqvTestServer::MariaDB:
        EXPECT_EQ(fContainer->DefaultDatabaseName()->QualifiedNameWithoutQuotes(), "shop");
        EXPECT_EQ(Find("orders")->DatabaseStrNotQuoted(), "shop");
        break;
    default:
        EXPECT_EQ(Find("orders")->SchemaStrNotQuoted(), "");
        break;
    }
}

TEST_P(UniversalServerTest, DatabasesAndSchemasAsTheServerHasThem) {
    fConnection->Open();
    // Nothing is loaded in this test, so detection has to be requested before the provider can
    // answer in the manner of the connected server.
    fDetecting.RedetectServer(fContext.get(), fConnection.get());
    auto schemas = TSQLIdentifiersCollection::Create(fContext.get());
    TSQLQualifiedNamesList databases(fContext.get());
    switch (Server()) {
    case TqvTestServer::PostgreSQL: {
        auto current = fDetecting.GetDefaultDatabaseName(fContext.get(), fConnection.get());
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->QualifiedNameWithoutQuotes(), "shop");
        fDetecting.GetDefaultSchemaNames(fContext.get(), fConnection.get(), schemas.get());
        EXPECT_TRUE(schemas->ContainsSameIdStr(QStringLiteral("public")));
        EXPECT_TRUE(ListPostgreSQLDatabases(fContext.get(), fConnection.get(), &databases));
        EXPECT_TRUE(Names(databases).contains("shop"));
        // A second collection keeps the full schema list apart from the default schemas gathered
        // above, so information_schema can be found here only if this routine listed it.
        auto all = TSQLIdentifiersCollection::Create(fContext.get());
        EXPECT_TRUE(ListPostgreSQLSchemas(fContext.get(), fConnection.get(), all.get(), nullptr));
        EXPECT_TRUE(all->ContainsSameIdStr(QStringLiteral("information_schema")));
        // With a null database the routine lists the schemas and returns true; given a database
        // name, even that of the current one, it returns false.
        EXPECT_FALSE(
            ListPostgreSQLSchemas(fContext.get(), fConnection.get(), all.get(), current.get()));
        break;
    }
    case TqvTestServer::MariaDB: {
        auto current = fDetecting.GetDefaultDatabaseName(fContext.get(), fConnection.get());
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->QualifiedNameWithoutQuotes(), "shop");
        // On MariaDB the list is requested through the provider, while the PostgreSQL and SQLite
        // branches call the catalog routines directly.
        fDetecting.GetDatabasesList(fContext.get(), fConnection.get(), &databases, nullptr);
        EXPECT_TRUE(Names(databases).contains("shop"));
        EXPECT_TRUE(Names(databases).contains("information_schema"));
        EXPECT_GE(GetMySQLVersion(fProvider.get(), fConnection.get()), 100000);
        EXPECT_FALSE(CalcMySqlAnsiQuotes(fProvider.get(), fConnection.get()));
        break;
    }
    default:
        // SQLite has neither databases nor schemas for the dialect.
        EXPECT_THROW(fDetecting.GetDefaultDatabaseName(fContext.get(), fConnection.get()),
                     EqvException);
        EXPECT_TRUE(ListSQLiteDatabases(fContext.get(), fConnection.get(), &databases));
        EXPECT_EQ(Names(databases), QStringList{"main"});
        break;
    }
}

TEST_P(UniversalServerTest, EachProbeRecognisesOnlyItsServer) {
    // Pairs each probe with the one server it should accept. On MariaDB, for example, the SQLite
    // and PostgreSQL probes must answer scsNotSupport and the MySQL probe scsSupport.
    const struct {
        TqvSyntaxSupportConectedServer (*Probe)(TqvBaseMetadataProvider*, QObject*);
        TqvTestServer Server;
    } probes[] = {{&ProbeSQLiteServer, TqvTestServer::SQLite},
                  {&ProbePostgreSQLServer, TqvTestServer::PostgreSQL},
                  {&ProbeMySQLServer, TqvTestServer::MariaDB}};
    for (const auto& p : probes)
        EXPECT_EQ(p.Probe(fProvider.get(), fConnection.get()),
                  p.Server == Server() ? scsSupport : scsNotSupport);
    EXPECT_EQ(ProbeMSAccessServer(fProvider.get(), fConnection.get()), scsNotSupport);
    // Redshift grew out of PostgreSQL and speaks much of its language, so the PostgreSQL run is
    // the telling case for this probe.
    EXPECT_EQ(ProbeRedshiftServer(fProvider.get(), fConnection.get()), scsNotSupport);
}

TEST_P(UniversalServerTest, InformationSchemaRoutinesReadTheStandardViews) {
    // A plain return makes the test count as passed on the other servers, not as skipped.
    if (Server() != TqvTestServer::PostgreSQL)
        return; // MariaDB has no varchar casts, SQLite no information_schema.
    // The server type is set by hand because the routines below are called directly, without a
    // detection step before them.
    fDetecting.SetUsedServer(ustPostgreSQL);
    // Objects are loaded before relations, since a relation refers to the tables at its ends. A
    // false result stops the test, as the later checks would have nothing to look at.
    ASSERT_TRUE(LoadInformationSchemaObjects(fContext.get(), fConnection.get(), fContainer.get(),
                                             nullptr, nullptr));
    ASSERT_TRUE(LoadInformationSchemaRelations(fContext.get(), fConnection.get(), fContainer.get(),
                                               nullptr, nullptr));
    // The generic routine knows no system schemas: the standard views come as user views.
    for (const QString& name : kShopObjects)
        EXPECT_EQ(Find(name)->SchemaStrNotQuoted(), "public") << name.toStdString();
    // The generic views must give the same relations as the server's own catalog, including the
    // pairing of columns in the composite keys.
    EXPECT_EQ(RelationTexts(), kShopRelations);
    auto current = GetInformationSchemaDefaultDatabase(fContext.get(), fConnection.get());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->QualifiedNameWithoutQuotes(), "shop");
}

// SQLite has its own prefix here as well, so its runs can be filtered apart from those against
// PostgreSQL and MariaDB.
INSTANTIATE_TEST_SUITE_P(SQLite, UniversalServerTest, testing::Values(TqvTestServer::SQLite),
                         TestServerName);
INSTANTIATE_TEST_SUITE_P(Servers, UniversalServerTest,
                         testing::Values(TqvTestServer::PostgreSQL, TqvTestServer::MariaDB),
                         TestServerName);

} // namespace
