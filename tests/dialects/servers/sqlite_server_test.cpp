// The SQLite syntax provider on a real SQLite file through the SQLite ODBC driver: the
// tables, views, fields and foreign keys of the database, read through the master table
// and the PRAGMAs; and its server probe on SQLite and on PostgreSQL.

#include "server_test_fixture.h"

#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/qualified_name.h"
#include "dialects/automatic/auto_syntax_provider.h"
#include "dialects/sqlite/sqlite_syntax_provider.h"

#include <QTemporaryDir>

namespace {

// A database with a table whose name needs quotes, a composite key and foreign keys.
const char* const kSchema[] = {
    "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT NOT NULL)",
    "CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT)",
    "CREATE TABLE \"order items\" (order_id INTEGER NOT NULL REFERENCES orders(id), "
    "line INTEGER NOT NULL, product_id INTEGER REFERENCES products(id), note TEXT, "
    "PRIMARY KEY (order_id, line))",
    "CREATE VIEW big_orders AS SELECT id FROM orders WHERE id > 100",
};

// Works on a small schema of its own instead of the shop database, since the shop tests have no
// table whose name needs quotes. Each test gets a fresh database file, so what one test loads or
// adds cannot reach another.
class SQLiteSchemaTest : public testing::Test, protected TADOProviderParts {
protected:
    // The base class receives the connection string first; then the dialect is bound, the
    // connection opened, and the schema created in array order. The tests therefore start with
    // tables in the file but nothing loaded into the container.
    SQLiteSchemaTest()
        : TADOProviderParts(ustSQLite, DatabaseConnectionString()) {
        fContext->SetSyntaxProvider(&fSQLite);
        fConnection->Open();
        for (const char* statement : kSchema)
            ExecuteSql(*fConnection, QString::fromLatin1(statement));
    }

    // The directory is static, so it outlives the single tests and is removed when the process
    // ends. The counter is raised before use, giving schema1.db, schema2.db and so on. Without a
    // new name per call, the second test's CREATE TABLE would fail on tables that already exist.
    static QString DatabaseConnectionString() {
        static QTemporaryDir dir;
        static int count = 0;
        return QStringLiteral("Driver=SQLite3;Database=") +
               dir.filePath(QStringLiteral("schema%1.db").arg(++count));
    }

    // Compares the bare name only and ignores database and schema, so the first of several objects
    // with the same name wins. Returns null when there is none.
    TqvMetadataObject* Find(const QString& AName) const {
        for (int i = 0; i < fContainer->Count(); ++i)
            if (fContainer->GetItems(i)->NameStrNotQuoted() == AName)
                return fContainer->GetItems(i);
        return nullptr;
    }

    // Writes each relation as key table(key fields)->child table(child fields), for example
    // "products(id)->order items(product_id)". Names are unquoted, so the space in "order items"
    // appears as it is. The list is sorted, which frees the expectations from load order.
    QStringList RelationTexts() const {
        QStringList texts;
        for (const TqvMetadataRelation* relation : fContainer->GetRelations()) {
            QStringList key;
            QStringList child;
            for (int i = 0; i < relation->KeyFields()->Count(); ++i)
                key << relation->KeyFields()->GetItems(i)->QualifiedNameWithoutQuotes();
            for (int i = 0; i < relation->ChildFields()->Count(); ++i)
                child << relation->ChildFields()->GetItems(i)->QualifiedNameWithoutQuotes();
            texts << relation->KeyMetadataObject()->NameStrNotQuoted() + '(' + key.join(',') +
                         ")->" + relation->ChildNameStrNotQuoted() + '(' + child.join(',') + ')';
        }
        texts.sort();
        return texts;
    }

    TqvSQLiteSyntaxProvider fSQLite;
};

// Both foreign keys belong to the table with a space in its name, so they are found only if that
// name is quoted properly when its keys are read.
TEST_F(SQLiteSchemaTest, LoadsTablesViewsAndForeignKeysOfAQuotedName) {
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    ASSERT_NE(Find("order items"), nullptr);
    EXPECT_NE(dynamic_cast<TqvMetadataTable*>(Find("orders")), nullptr);
    EXPECT_NE(dynamic_cast<TqvMetadataView*>(Find("big_orders")), nullptr);
    EXPECT_EQ(RelationTexts(), (QStringList{"orders(id)->order items(order_id)",
                                            "products(id)->order items(product_id)"}));
}

TEST_F(SQLiteSchemaTest, FieldsKeepNullabilityAndEveryColumnOfACompositeKey) {
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    TqvMetadataObject* items = Find("order items");
    ASSERT_NE(items, nullptr);
    // Asks the dialect directly instead of going through the object, so the test covers the
    // dialect's own reading of the columns.
    fSQLite.LoadFieldsForObjectFromServer(fContext.get(), fConnection.get(), items);
    const TqvMetadataFieldsList* fields = items->GetFields();
    ASSERT_EQ(fields->Count(), 4);
    const struct {
        const char* Name;
        bool Key;
        bool Nullable;
    } expected[] = {{"order_id", true, false},
                    {"line", true, false},
                    {"product_id", false, true},
                    {"note", false, true}};
    for (int i = 0; i < 4; ++i) {
        const TqvMetadataField* field = fields->GetItems(i);
        EXPECT_EQ(field->NameStrNotQuoted(), expected[i].Name);
        // The column name is added to the message because the loop would otherwise not show which
        // row failed.
        EXPECT_EQ(field->PrimaryKey(), expected[i].Key) << expected[i].Name;
        EXPECT_EQ(field->Nullable(), expected[i].Nullable) << expected[i].Name;
    }
}

TEST_F(SQLiteSchemaTest, ATableWhosePragmaFailsGetsNoRelationsAndTheOthersStillLoad) {
    // Objects and relations are loaded by separate calls so that a table can be slipped in between
    // them.
    fSQLite.LoadMetadataObjects(fContext.get(), fConnection.get(), fContainer.get(), nullptr,
                                nullptr);
    // A table of a database that is not attached: its PRAGMA fails.
    TqvMetadataTable* lost = fContainer->AddTable(QStringLiteral("lost"), false);
    lost->SetDatabaseStr(QStringLiteral("nowhere"));
    fSQLite.LoadMetadataRelations(fContext.get(), fConnection.get(), fContainer.get(), nullptr,
                                  nullptr);
    // The two relations are those of "order items". Seeing both shows that the failure cost only
    // the one table its keys and did not end the whole load.
    EXPECT_EQ(RelationTexts().size(), 2);
    EXPECT_TRUE(lost->GetReferencingRelations().empty());
}

TEST_F(SQLiteSchemaTest, EachAttachedDatabaseLoadsTheKeysOfItsOwnTablesOnly) {
    fSQLite.LoadMetadataObjects(fContext.get(), fConnection.get(), fContainer.get(), nullptr,
                                nullptr);
    // The last argument limits the load to one database. Every table of the schema lives in main,
    // so the name aux must select none of them.
    auto aux = TSQLQualifiedName::Create(fContext.get());
    aux->AddName(QStringLiteral("aux"), false);
    fSQLite.LoadMetadataRelations(fContext.get(), fConnection.get(), fContainer.get(), nullptr,
                                  aux.get());
    // This check has to come before the load for main, because it needs a container that holds no
    // relations yet.
    EXPECT_TRUE(RelationTexts().isEmpty());
    auto main = TSQLQualifiedName::Create(fContext.get());
    main->AddName(QStringLiteral("main"), false);
    fSQLite.LoadMetadataRelations(fContext.get(), fConnection.get(), fContainer.get(), nullptr,
                                  main.get());
    // The same call with main finds both foreign keys, which shows that the empty result above
    // came from the filter and not from a load that finds nothing at all.
    EXPECT_EQ(RelationTexts().size(), 2);
}

TEST_F(SQLiteSchemaTest, ListsTheAttachedDatabasesAndNamesMainTheDefault) {
    TSQLQualifiedNamesList databases(fContext.get());
    fSQLite.GetDatabasesList(fContext.get(), fConnection.get(), &databases, nullptr);
    // Nothing is attached in this test, so main is the only database. The ASSERT guards the access
    // to item 0.
    ASSERT_EQ(databases.Count(), 1);
    EXPECT_EQ(databases.GetItems(0)->QualifiedNameWithoutQuotes(), "main");
    EXPECT_EQ(fSQLite.GetDefaultDatabaseName(fContext.get(), fConnection.get())
                  ->QualifiedNameWithoutQuotes(),
              "main");
}

// The probe on the shop database of each server.
class SQLiteProbeTest : public ServerCatalogTest {};

TEST_P(SQLiteProbeTest, RecognisesSQLiteOnly) {
    TqvSQLiteSyntaxProvider sqlite;
    // On PostgreSQL the probe must answer a definite scsNotSupport; an undecided scsDontKnow would
    // fail the test.
    EXPECT_EQ(sqlite.IsSupportConnectedServer(fProvider.get(), fConnection.get()),
              Server() == TqvTestServer::SQLite ? scsSupport : scsNotSupport);
}

// The automatic provider finds the registered SQLite dialect behind an SQLite connection.
TEST_P(SQLiteProbeTest, TheAutomaticProviderPicksTheDialectOnSQLiteOnly) {
    TqvAutoSyntaxProvider syntax;
    Use(&syntax);
    // Detection is called directly, without loading any metadata first.
    syntax.DetectSyntaxProvider(fContext.get(), fConnection.get());
    // Compares two truth values, so the test fails both when SQLite is missed and when another
    // server is taken for it.
    EXPECT_EQ(syntax.SyntaxProviderInternalClass() == &TqvSQLiteSyntaxProvider::staticMetaObject,
              Server() == TqvTestServer::SQLite);
}

// The suite is instantiated twice under different prefixes, so a test filter can select the SQLite
// runs apart from those that need a server.
INSTANTIATE_TEST_SUITE_P(SQLite, SQLiteProbeTest, testing::Values(TqvTestServer::SQLite),
                         TestServerName);
INSTANTIATE_TEST_SUITE_P(Servers, SQLiteProbeTest, testing::Values(TqvTestServer::PostgreSQL),
                         TestServerName);

} // namespace
