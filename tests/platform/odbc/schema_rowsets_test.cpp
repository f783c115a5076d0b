/*
 * Checks the schema rowsets that OpenSchema returns against the known tables, keys and view of the
 * shop database. Restrictions are passed by position, and ShopTable builds the catalog, schema and
 * table entries that suit each server. Text and Rows turn the rowset into strings, so that whole
 * results can be compared at once. The parameterized tests run on all three servers. The last test
 * uses SQLite alone and compares two ways of reading the same columns.
 */
#include "shop_database.h"

#include "platform/data/dataset.h"

#include <QMap>

namespace {

// An invalid QVariant leaves its position unrestricted and keeps the later ones in place: {kAny,
// "public", table} accepts any catalog.
const QVariant kAny;

QString Text(TqvDataset& rowset, const char* field) {
    return rowset.FieldByName(QLatin1String(field))->AsString();
}

// The rows of Rowset as "A|B|..." texts of the given fields.
QStringList Rows(TqvDataset& rowset, std::initializer_list<const char*> fields) {
    // Reading starts at the current row and ends at Eof, so a rowset passed in here is used up
    // afterwards.
    QStringList rows;
    for (; !rowset.Eof(); rowset.Next()) {
        QStringList values;
        for (const char* field : fields)
            values.append(Text(rowset, field));
        rows.append(values.join('|'));
    }
    return rows;
}

// The shop's own tables: SQLite has no catalogs or schemas, PostgreSQL keeps
// them in "public", MariaDB in the catalog "shop".
QVariantList ShopTable(TqvTestServer server, const QString& table) {
    switch (server) {
    case TqvTestServer::PostgreSQL:
        return {kAny, QStringLiteral("public"), table};
    case TqvTestServer::MariaDB:
        return {QStringLiteral("shop"), kAny, table};
    // SQLite comes here and is restricted by table name alone.
    default:
        return {kAny, kAny, table};
    }
}

} // namespace

TEST_P(ShopDatabaseTest, TablesRowsetListsTablesAndViewsOnly) {
    // Cutting the list to two entries removes the table name and keeps the catalog and schema, for
    // example {any, "public"} on PostgreSQL.
    auto rowset = fConnection->OpenSchema(siTables, ShopTable(Server(), QString()).mid(0, 2));
    // The map is ordered by table name, so the order of the rows does not matter. Since the whole
    // map is compared, a system table slipping into the rowset would fail the test.
    QMap<QString, QString> types;
    for (; !rowset->Eof(); rowset->Next())
        types.insert(Text(*rowset, "TABLE_NAME"), Text(*rowset, "TABLE_TYPE"));
    const QMap<QString, QString> expected = {{"customers", "TABLE"},   {"order_lines", "TABLE"},
                                             {"order_totals", "VIEW"}, {"orders", "TABLE"},
                                             {"products", "TABLE"},    {"shipments", "TABLE"}};
    EXPECT_EQ(types, expected);
    // These columns have to exist on each server, even where it has no catalogs, schemas or
    // descriptions to put in them.
    for (const char* field : {"TABLE_CATALOG", "TABLE_SCHEMA", "DESCRIPTION"})
        EXPECT_NE(rowset->FindField(QLatin1String(field)), nullptr) << field;
}

TEST_P(ShopDatabaseTest, RestrictionsAreExactNamesNeverSQL) {
    auto rowset = fConnection->OpenSchema(siTables, ShopTable(Server(), "order_lines"));
    EXPECT_EQ(Rows(*rowset, {"TABLE_NAME"}), QStringList{"order_lines"});
    // Wildcards and quotes in a name match nothing else and break nothing.
    for (const QString name : {"order%", "orde__lines", "x' OR '1'='1", "a\"b"}) {
        EXPECT_TRUE(fConnection->OpenSchema(siTables, ShopTable(Server(), name))->IsEmpty())
            << name.toStdString();
        EXPECT_TRUE(fConnection->OpenSchema(siColumns, ShopTable(Server(), name))->IsEmpty())
            << name.toStdString();
    }
}

TEST_P(ShopDatabaseTest, ColumnsComeInOrdinalOrderWithTheirProperties) {
    auto rowset = fConnection->OpenSchema(siColumns, ShopTable(Server(), "shipments"));
    // Ordinals count from 1 in the order of declaration. Here line_no stands before order_id, the
    // reverse of their order in the key of order_lines, which matters to the foreign key test.
    EXPECT_EQ(Rows(*rowset, {"COLUMN_NAME", "ORDINAL_POSITION", "IS_NULLABLE"}),
              (QStringList{"shipment_id|1|false", "line_no|2|false", "order_id|3|false",
                           "return_line_no|4|true", "return_order_id|5|true"}));

    // A fourth restriction after the table picks a single column.
    rowset = fConnection->OpenSchema(siColumns, ShopTable(Server(), "customers") << "name");
    ASSERT_FALSE(rowset->IsEmpty());
    EXPECT_EQ(rowset->FieldByName("CHARACTER_MAXIMUM_LENGTH")->AsInteger(), 100);
    // Sizes that do not apply to a column's type are null rather than 0.
    EXPECT_TRUE(rowset->FieldByName("NUMERIC_PRECISION")->IsNull());

    // The SQLite driver describes a declared DECIMAL column as text.
    if (Server() == TqvTestServer::SQLite)
        return;
    rowset = fConnection->OpenSchema(siColumns, ShopTable(Server(), "products") << "price");
    ASSERT_FALSE(rowset->IsEmpty());
    EXPECT_EQ(rowset->FieldByName("NUMERIC_PRECISION")->AsInteger(), 10);
    EXPECT_EQ(rowset->FieldByName("NUMERIC_SCALE")->AsInteger(), 2);
}

TEST_P(ShopDatabaseTest, PrimaryKeysIncludeTheCompositeKeyInOrder) {
    auto rowset = fConnection->OpenSchema(siPrimaryKeys, ShopTable(Server(), "order_lines"));
    // ORDINAL is the place within the key, so order_id comes first and line_no second.
    EXPECT_EQ(Rows(*rowset, {"TABLE_NAME", "COLUMN_NAME", "ORDINAL"}),
              (QStringList{"order_lines|order_id|1", "order_lines|line_no|2"}));

    // Without a table name the rowset covers the keys of all tables in the catalog or schema, so
    // the test only looks for one known row.
    rowset = fConnection->OpenSchema(siPrimaryKeys, ShopTable(Server(), QString()).mid(0, 2));
    EXPECT_TRUE(Rows(*rowset, {"TABLE_NAME", "COLUMN_NAME"}).contains("customers|customer_id"));
}

TEST_P(ShopDatabaseTest, ForeignKeysPairColumnsByOrdinalPerConstraint) {
    // Foreign keys take six restrictions: three for the table referred to, left open here, then
    // three for the table that holds the key.
    QVariantList restrictions = {kAny, kAny, kAny};
    restrictions += ShopTable(Server(), "shipments");
    auto rowset = fConnection->OpenSchema(siForeignKeys, restrictions);
    // Rows whose ordinal keeps rising form one key.
    QStringList keys;
    for (; !rowset->Eof(); rowset->Next()) {
        const QString pair = Text(*rowset, "FK_COLUMN_NAME") + '=' +
                             Text(*rowset, "PK_TABLE_NAME") + '.' + Text(*rowset, "PK_COLUMN_NAME");
        // Ordinal 1 starts a new key and higher ordinals extend the last one. This needs the rows
        // of a key to be adjacent and in order, since keys.last() requires an entry. Rows 1 and 2
        // of one key become "order_id=order_lines.order_id,line_no=order_lines.line_no".
        if (rowset->FieldByName("ORDINAL")->AsInteger() == 1)
            keys.append(pair);
        else
            keys.last() += ',' + pair;
    }
    // Which of the two keys comes first is left to the server, so they are sorted before the
    // comparison.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{
                        "order_id=order_lines.order_id,line_no=order_lines.line_no",
                        "return_order_id=order_lines.order_id,return_line_no=order_lines.line_no",
                    }));

    rowset = fConnection->OpenSchema(siForeignKeys, {});
    const QStringList all = Rows(*rowset, {"FK_TABLE_NAME", "FK_COLUMN_NAME", "PK_TABLE_NAME"});
    EXPECT_TRUE(all.contains("orders|customer_id|customers"));
    EXPECT_TRUE(all.contains("order_lines|product_id|products"));
    // Rows count column pairs, not constraints. The two keys of shipments have two columns each
    // and give four rows, the two pairs checked above give two more, and one is left for another
    // single-column key.
    EXPECT_EQ(all.size(), 7);
}

TEST_P(ShopDatabaseTest, CatalogSchemaAndProcedureRowsetsOpen) {
    auto catalogs = fConnection->OpenSchema(siCatalogs);
    const QStringList names = Rows(*catalogs, {"CATALOG_NAME"});
    // SQLite has no catalogs, so there it is enough that the rowset opens and can be read.
    if (Server() != TqvTestServer::SQLite) {
        EXPECT_TRUE(names.contains("shop"));
    }
    // Only the column is checked, so a server without schemas may return no rows.
    EXPECT_NE(fConnection->OpenSchema(siSchemata)->FindField("SCHEMA_NAME"), nullptr);

    auto procedures =
        fConnection->OpenSchema(siProcedures, {kAny, kAny, QStringLiteral("orders_default_date")});
    // The shop has this routine on PostgreSQL only. The other servers must answer with an empty
    // rowset, not an error.
    EXPECT_EQ(Rows(*procedures, {"PROCEDURE_NAME", "PROCEDURE_TYPE"}),
              Server() == TqvTestServer::PostgreSQL ? QStringList{"orders_default_date|3"}
                                                    : QStringList());
}

TEST_P(ShopDatabaseTest, DefaultDatabaseIsTheCurrentCatalog) {
    if (Server() != TqvTestServer::SQLite) {
        EXPECT_EQ(fConnection->DefaultDatabase(), "shop");
    }
    // A connection that was never opened has no current catalog to report and gives back the name
    // that was set.
    TqvADOConnection closed;
    closed.SetDefaultDatabase("other");
    EXPECT_EQ(closed.DefaultDatabase(), "other");
}

// These lines cover the tests written directly on ShopDatabaseTest. Suites under an alias of the
// class register under their own name and need their own instantiations.
INSTANTIATE_TEST_SUITE_P(SQLite, ShopDatabaseTest, testing::Values(TqvTestServer::SQLite),
                         TestServerName);
INSTANTIATE_TEST_SUITE_P(Servers, ShopDatabaseTest,
                         testing::Values(TqvTestServer::PostgreSQL, TqvTestServer::MariaDB),
                         TestServerName);

// One named table's columns, read the quick way where the driver has one, are the rows
// the catalog function gives for that table: the same columns in the same order with
// the same types, nullability, defaults and character lengths. (Numeric sizes come from
// the driver's description of the column there, which gives an integer precision 10 and
// scale 0 where the SQLite driver's catalog function says 9 and 10.)
TEST(SchemaRowsetsTest, OneTablesColumnsMatchTheCatalogFunction) {
    auto connection = OpenShop(TqvTestServer::SQLite);
    auto rowText = [](TqvDataset& rowset) {
        QStringList values;
        for (const char* field : {"TABLE_NAME", "COLUMN_NAME", "ORDINAL_POSITION", "COLUMN_DEFAULT",
                                  "IS_NULLABLE", "DATA_TYPE", "TYPE_NAME"})
            values << Text(rowset, field);
        // Only VARCHAR columns add their length to the text, so the lengths of other types are
        // left out of the comparison.
        if (Text(rowset, "TYPE_NAME").startsWith(QStringLiteral("VARCHAR")))
            values << Text(rowset, "CHARACTER_MAXIMUM_LENGTH");
        return values.join('|');
    };
    // order_totals is a view, so both ways of reading are compared for views as well as for
    // tables.
    for (const QString table : {"customers", "products", "order_lines", "order_totals"}) {
        QStringList expected;
        // Without restrictions the rowset covers all tables, and the test picks out the wanted one
        // itself. The loop further down names the table in the restriction, which lets the
        // connection take the quick way.
        for (auto all = connection->OpenSchema(siColumns); !all->Eof(); all->Next())
            if (Text(*all, "TABLE_NAME") == table)
                expected << rowText(*all);
        QStringList actual;
        for (auto one = connection->OpenSchema(siColumns, {kAny, kAny, table}); !one->Eof();
             one->Next())
            actual << rowText(*one);
        EXPECT_EQ(actual.join('\n').toStdString(), expected.join('\n').toStdString())
            << table.toStdString();
    }
}
