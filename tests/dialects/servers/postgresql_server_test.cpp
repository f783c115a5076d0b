// The PostgreSQL syntax provider on the throwaway PostgreSQL server: it recognises the
// server, tells it from Redshift, and loads tables, views, their fields and the server's
// own aggregates through the catalog.

#include "server_test_fixture.h"

#include "core/metadata/catalog/catalog_postgresql.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"
#include "platform/odbc/shop_database.h"

namespace {

class PostgreSQLServerTest : public ServerCatalogTest {
protected:
    // The provider gets no version or server type here, so whatever the tests see comes from its
    // defaults or from the connected server.
    PostgreSQLServerTest() { Use(&fSyntax); }

    // A table ATable with a key and nullable and non-nullable columns, and a view AView
    // over it. Each test names its own: the tests may run at the same time.
    void CreateTableAndView(const QString& ATable, const QString& AView) {
        // The view goes first because PostgreSQL refuses to drop a table that a view still depends
        // on. With "if exists" the same list works on the first run and on a rerun over leftovers.
        // Both names are pasted in unquoted, so callers must pass plain lower-case identifiers.
        Execute({"drop view if exists " + AView, "drop table if exists " + ATable,
                 "create table " + ATable +
                     " (id integer primary key, label varchar(40) not null, note text, "
                     "price numeric(10, 2))",
                 "comment on column " + ATable + ".note is 'free text'",
                 "create view " + AView + " as select id, label from " + ATable});
    }
    // Runs the statements in list order on a connection of its own, which is released on return.
    // The fixture's fConnection takes no part in preparing the schema.
    void Execute(const QStringList& AStatements) {
        std::unique_ptr<TqvADOConnection> connection = OpenShop(Server());
        for (const QString& sql : AStatements)
            ExecuteSql(*connection, sql);
    }

    TqvPGSQLSyntaxProvider fSyntax;
};

TEST_P(PostgreSQLServerTest, ProbesTellPostgreSQLFromRedshift) {
    EXPECT_EQ(fSyntax.IsSupportConnectedServer(fProvider.get(), fConnection.get()), scsSupport);
    EXPECT_EQ(ProbeRedshiftServer(fProvider.get(), fConnection.get()), scsNotSupport);
    // Detection returns a class, not an instance, so the check compares the address of its static
    // meta-object.
    EXPECT_EQ(
        GlobalSyntaxProvidersList()->DetectSyntaxProviderClass(fProvider.get(), fConnection.get()),
        &TqvPGSQLSyntaxProvider::staticMetaObject);
}

// The columns are chosen so that each property has a telling case: a key, a sized type, a nullable
// column with a comment, and a numeric.
TEST_P(PostgreSQLServerTest, TablesAndViewsLoadWithTheirFields) {
    CreateTableAndView(QStringLiteral("pg_dialect_items"), QStringLiteral("pg_dialect_view"));
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    TqvMetadataObject* items = Find("pg_dialect_items");
    ASSERT_NE(items, nullptr);
    items->LoadFields();
    const TqvMetadataFieldsList* fields = items->GetFields();
    // This has to be an ASSERT: the checks below index items 0 to 3, so a shorter list must stop
    // the test here.
    ASSERT_EQ(FieldNames(fields), (QStringList{"id", "label", "note", "price"}));
    EXPECT_TRUE(fields->GetItems(0)->PrimaryKey());
    // The id column is not declared "not null"; its primary key implies it.
    EXPECT_FALSE(fields->GetItems(0)->Nullable());
    EXPECT_EQ(fields->GetItems(0)->FieldTypeName(), "integer");
    EXPECT_FALSE(fields->GetItems(1)->PrimaryKey());
    EXPECT_FALSE(fields->GetItems(1)->Nullable());
    EXPECT_EQ(fields->GetItems(1)->Size(), 40);
    EXPECT_TRUE(fields->GetItems(2)->Nullable());
    // This text comes from the "comment on column" statement in CreateTableAndView.
    EXPECT_EQ(fields->GetItems(2)->LongDescription(), "free text");
    EXPECT_EQ(fields->GetItems(3)->FieldTypeName(), "numeric");

    TqvMetadataObject* view = Find("pg_dialect_view");
    ASSERT_NE(dynamic_cast<TqvMetadataView*>(view), nullptr);
    view->LoadFields();
    EXPECT_EQ(FieldNames(view->GetFields()), (QStringList{"id", "label"}));
    // The view selects the table's key column, but a view carries no primary key constraint, so
    // the flag must not follow the column.
    EXPECT_FALSE(view->GetFields()->GetItems(0)->PrimaryKey());
}

TEST_P(PostgreSQLServerTest, AggregatesOfTheDefaultSchemaAreKnownByTheirName) {
    // The drop comes first because creating an aggregate that already exists fails. int4pl is
    // PostgreSQL's integer addition, so my_agg folds its integer inputs into an integer state.
    Execute({QStringLiteral("drop aggregate if exists public.my_agg(integer)"),
             QStringLiteral("create aggregate public.my_agg(integer) (sfunc = int4pl, "
                            "stype = integer)")});
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    const TqvMetadataQualifiedNamesList* aggregates = fContainer->CustomAggregateFunctions();
    // FindByName gives a position in the list, so 0 is a valid hit and the check is "at least 0",
    // not "non-zero".
    EXPECT_GE(aggregates->FindByName(QStringLiteral("my_agg")), 0);
    // As an aggregate, its call keeps DISTINCT; a plain function's call would drop it.
    std::unique_ptr<TSQLSelectStatement> statement =
        fContext->ParseSelect(QStringLiteral("select my_agg(distinct id) from pg_dialect_items"));
    // The statement is only parsed and written back as text; the test never runs it. The surviving
    // Distinct is what shows that the parser took my_agg for an aggregate.
    EXPECT_EQ(statement->SimpleSQL(fContext->SQLBuilderExpression()),
              "Select my_agg(Distinct id) From pg_dialect_items");
}

TEST_P(PostgreSQLServerTest, AQuoteInANameNeitherBreaksNorInjects) {
    CreateTableAndView(QStringLiteral("pg_dialect_quoted"),
                       QStringLiteral("pg_dialect_quoted_view"));
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    TqvMetadataObject* items = Find("pg_dialect_quoted");
    ASSERT_NE(items, nullptr);
    // The outer double quotes make the whole text one quoted identifier, x' or '1'='1. Pasted
    // unescaped between single quotes it would read name = 'x' or '1'='1', which is true for every
    // row, and columns of other tables would come back. Kept as plain text it matches no table.
    items->SetNameStr(QStringLiteral("\"x' or '1'='1\""));
    items->LoadFields();
    // Zero fields covers both halves of the test: the query still ran without an error, and it
    // matched nothing.
    EXPECT_EQ(items->GetFields()->Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, PostgreSQLServerTest, testing::Values(TqvTestServer::PostgreSQL),
                         TestServerName);

} // namespace
