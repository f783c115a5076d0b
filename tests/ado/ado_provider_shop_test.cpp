// The ADO metadata provider against the shop database of every server: objects,
// fields and relations loaded the way the query builder loads them.

#include "ado_test_fixture.h"

#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "platform/data/dataset.h"

namespace {

// Every relation as "key table(key fields)->child table(child fields)", sorted.
QStringList RelationTexts(const TqvMetadataContainer& AContainer) {
    // Joins the names in key order, so a composite key reads "order_id,line_no" and swapped
    // columns would show as a difference.
    auto fields = [](const TqvMetadataQualifiedNamesList* AList) {
        QStringList names;
        for (int i = 0; i < AList->Count(); ++i)
            names << AList->GetItems(i)->QualifiedNameWithoutQuotes();
        return names.join(QLatin1Char(','));
    };
    QStringList texts;
    // Duplicates are kept: a relation loaded twice gives two equal lines.
    for (const TqvMetadataRelation* relation : AContainer.GetRelations())
        texts << relation->KeyMetadataObject()->NameStrNotQuoted() + '(' +
                     fields(relation->KeyFields()) + ")->" + relation->ChildNameStrNotQuoted() +
                     '(' + fields(relation->ChildFields()) + ')';
    // Sorting frees the comparison from the order in which a server reports its keys.
    texts.sort();
    return texts;
}

} // namespace

TEST_P(ShopProviderTest, TablesAndViewsLoadWithoutIndexesOrTriggers) {
    // No filter and no named database: whatever the connection's own database holds is loaded.
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    EXPECT_TRUE(fConnection->Connected());
    // The whole list is compared, so an extra object fails the test as much as a missing one.
    EXPECT_EQ(UserObjects(), (QStringList{"customers", "order_lines", "order_totals", "orders",
                                          "products", "shipments"}));
    // The cast also gives null when the object was not found, so this checks both presence and
    // kind.
    EXPECT_NE(dynamic_cast<TqvMetadataView*>(Find("order_totals")), nullptr);
    EXPECT_NE(dynamic_cast<TqvMetadataTable*>(Find("orders")), nullptr);
    EXPECT_EQ(Find("ix_orders_date"), nullptr);
    // Only PostgreSQL's schema name is checked; "public" is its default schema.
    if (Server() == TqvTestServer::PostgreSQL) {
        EXPECT_EQ(Find("orders")->SchemaStrNotQuoted(), "public");
    }
}

TEST_P(ShopProviderTest, FieldsComeInOrdinalOrderWithPrimaryKeysMarked) {
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    TqvMetadataObject* lines = Find("order_lines");
    ASSERT_NE(lines, nullptr);
    // Fields are asked for object by object, after the objects themselves are loaded.
    lines->LoadFields();
    const TqvMetadataFieldsList* fields = lines->GetFields();
    EXPECT_TRUE(fields->Loaded());
    // Asserted before the loop: with exactly four fields, keys[i] stays within its array.
    ASSERT_EQ(FieldNames(fields), (QStringList{"order_id", "line_no", "product_id", "quantity"}));
    // The first two columns together form the primary key, so both must be marked.
    const bool keys[] = {true, true, false, false};
    for (int i = 0; i < fields->Count(); ++i) {
        EXPECT_EQ(fields->GetItems(i)->PrimaryKey(), keys[i]) << i;
        EXPECT_FALSE(fields->GetItems(i)->Nullable()) << i;
        // The exact type is not compared, as the same test runs on several servers; it only has to
        // be recognised.
        EXPECT_NE(fields->GetItems(i)->FieldType(), ftUnknown) << i;
    }

    TqvMetadataObject* customers = Find("customers");
    customers->LoadFields();
    ASSERT_EQ(FieldNames(customers->GetFields()), (QStringList{"customer_id", "name", "city"}));
    // Index 1 is name, with its declared length, and index 2 is city, the column that may be null.
    EXPECT_EQ(customers->GetFields()->GetItems(1)->Size(), 100);
    EXPECT_TRUE(customers->GetFields()->GetItems(2)->Nullable());

    // A view has columns but no key.
    TqvMetadataObject* totals = Find("order_totals");
    // A view's columns load through the same call as a table's.
    totals->LoadFields();
    EXPECT_EQ(FieldNames(totals->GetFields()), (QStringList{"order_id", "total"}));
}

// The table shipments refers to order_lines twice, each time by two columns. That must give two
// relations of two column pairs, not one relation of four or a mixture of both.
TEST_P(ShopProviderTest, ForeignKeysBecomeRelationsOneCompositeKeyAtATime) {
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    // Written in the sorted order of RelationTexts: the underscore sorts before the letter s, so
    // order_lines comes before orders.
    const QStringList expected = {
        "customers(customer_id)->orders(customer_id)",
        "order_lines(order_id,line_no)->shipments(order_id,line_no)",
        "order_lines(order_id,line_no)->shipments(return_order_id,return_line_no)",
        "orders(order_id)->order_lines(order_id)",
        "products(product_id)->order_lines(product_id)",
    };
    EXPECT_EQ(RelationTexts(*fContainer), expected);

    // Loaded once more into the same objects: still one relation per key.
    fProvider->LoadMetadataRelations(fContext.get(), fConnection.get(), fContainer.get(), nullptr,
                                     nullptr);
    EXPECT_EQ(RelationTexts(*fContainer), expected);
}

TEST_P(ShopProviderTest, InvertedRelationsLiveOnTheReferencingTable) {
    // Must be set before the load, which is when the relations are made.
    fContainer->SetLoadInvertedRelations(true);
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    const TqvMetadataRelationsList* relations = Find("orders")->Relations();
    // The table orders refers to customers alone. The reference from order_lines to orders belongs
    // to order_lines in this mode, so it is not counted here.
    ASSERT_EQ(relations->Count(), 1);
    EXPECT_TRUE(relations->GetItems(0)->Inverted());
    EXPECT_EQ(relations->GetItems(0)->ChildNameStrNotQuoted(), "customers");
}

TEST_P(ShopProviderTest, FilterAndMasksSelectObjects) {
    // The percent sign stands for any run of characters, so "order%" takes the view order_totals
    // along with the two tables.
    fContainer->LoadMetadataByMask(QStringLiteral("order%"), QStringLiteral("%"), QString(), false);
    EXPECT_EQ(UserObjects(), (QStringList{"order_lines", "order_totals", "orders"}));
    // Relations attach to the referenced objects the container holds.
    EXPECT_EQ(
        RelationTexts(*fContainer),
        (QStringList{"order_lines(order_id,line_no)->shipments(order_id,line_no)",
                     "order_lines(order_id,line_no)->shipments(return_order_id,return_line_no)",
                     "orders(order_id)->order_lines(order_id)"}));
}

TEST_P(ShopProviderTest, DatabaseAndSchemaLists) {
    fConnection->Open();
    TSQLQualifiedNamesList databases(fContext.get());
    fProvider->GetDatabasesList(fContext.get(), fConnection.get(), &databases, nullptr);
    auto schemas = TSQLIdentifiersCollection::Create(fContext.get());
    fProvider->GetSchemasList(fContext.get(), fConnection.get(), schemas.get(), nullptr);
    // MariaDB is checked by its databases and PostgreSQL by its schemas. For SQLite both calls
    // only have to succeed.
    switch (Server()) {
    case TqvTestServer::MariaDB: {
        QStringList names;
        for (int i = 0; i < databases.Count(); ++i)
            names << databases.GetItems(i)->QualifiedNameWithoutQuotes();
        EXPECT_TRUE(names.contains(QStringLiteral("shop"))) << names.join(',').toStdString();
        break;
    }
    case TqvTestServer::PostgreSQL:
        EXPECT_TRUE(schemas->ContainsSameIdStr(QStringLiteral("public")));
        break;
    default:
        break;
    }
    // A named server is another server: its list is left alone.
    TSQLQualifiedNamesList untouched(fContext.get());
    // A marker entry: a count of 1 afterwards shows that the list was neither cleared nor added
    // to.
    untouched.Add(QStringLiteral("kept"));
    auto server = TSQLQualifiedName::Create(fContext.get());
    server->AddName(QStringLiteral("elsewhere"), false);
    fProvider->GetDatabasesList(fContext.get(), fConnection.get(), &untouched, server.get());
    EXPECT_EQ(untouched.Count(), 1);
}

TEST_P(ShopProviderTest, StatementsRunWithTheProvidersDatasets) {
    // Without parameters a colon in the text is just text.
    const std::unique_ptr<TqvDataset> dataset = fProvider->ExecSQLDatasetUR(
        QStringLiteral("select name from customers where name <> ':x' order by customer_id"),
        nullptr);
    // Asserted because the next line reads a field of the current row.
    ASSERT_FALSE(dataset->Eof());
    // The expected name is in Cyrillic, so this also checks that text outside ASCII arrives
    // intact.
    EXPECT_EQ(dataset->Fields(0)->AsString(), QString::fromUtf8("Иван Петров"));
    // The request is accepted although the statement has already delivered its first row.
    EXPECT_TRUE(fProvider->CancelSQLDatasetAsync(fConnection.get(), dataset.get()));
}

TEST_P(ShopProviderTest, NamedDatabaseIsSwitchedToForTheLoadAndPutBack) {
    // Of the three, only MariaDB changes the database of an open connection.
    if (Server() != TqvTestServer::MariaDB)
        return;
    // Opened beforehand, so the load meets a connection that already stands on "shop" and has to
    // return to it.
    fConnection->Open();
    auto database = TSQLQualifiedName::Create(fContext.get());
    database->AddName(QStringLiteral("information_schema"), true);
    fContainer->LoadMetadataByFilter(nullptr, database.get());
    EXPECT_EQ(fConnection->DefaultDatabase(), "shop");
    // The shop's tables are not in the named database, so finding one would mean that the switch
    // did not happen.
    EXPECT_EQ(Find("orders"), nullptr);
    TqvMetadataObject* tables = Find("TABLES");
    ASSERT_NE(tables, nullptr);
    // Objects of information_schema describe the server itself and must be marked as system ones.
    EXPECT_TRUE(tables->System());
    EXPECT_EQ(tables->DatabaseStrNotQuoted(), "information_schema");
}

INSTANTIATE_TEST_SUITE_P(SQLite, ShopProviderTest, testing::Values(TqvTestServer::SQLite),
                         TestServerName);
// These cases need running servers to connect to.
INSTANTIATE_TEST_SUITE_P(Servers, ShopProviderTest,
                         testing::Values(TqvTestServer::PostgreSQL, TqvTestServer::MariaDB),
                         TestServerName);
