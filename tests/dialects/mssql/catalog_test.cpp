// The SQL Server provider's own catalog reading, on canned rows typed as SQL Server's
// catalog types them (bit columns arrive as Booleans): the fields of an object and the
// custom aggregate functions of a database.

#include "kit/dialect_catalog_test.h"

#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "dialects/mssql/mssql_syntax_provider.h"

namespace {

using V = TqvMSSQLServerVersions;

// The texts from here to the current database query are the keys under which the tests hand canned
// rows to the fake server. They have to match the SQL the provider writes, so rewording a query
// there means changing its key here.
const QString kVersionQuery =
    QStringLiteral("SELECT (@@microsoftversion / 0x1000000) & 0xff AS [VersionMajor]");
// This alias and the next one tell the two forms of the fields query apart: catalog views for
// newer servers, system tables for 7 and 2000. Serving rows under just one of them also proves
// which form was sent, since the other would find no rows.
const QString kCatalogViewsColumns = QStringLiteral("sys.all_columns AS clmns");
const QString kSystemTablesColumns = QStringLiteral("dbo.syscolumns AS clmns");
// Serves as a key for canned rows and also as the filter that picks aggregate queries out of
// everything that was opened.
const QString kAggregates = QStringLiteral("WHERE o.type = 'AF'");
const QString kTablesProbe = QStringLiteral("select 1 from INFORMATION_SCHEMA.TABLES where 1=0");
const QString kCurrentDatabase =
    QStringLiteral("select cast(DB_NAME() as varchar(255)) as CATALOG_NAME");

// Each test sets the server version, serves rows for the queries it expects, calls a loading
// method of the provider, and then compares both the loaded metadata and the SQL that reached the
// server.
class MSSQLCatalogTest : public TqvDialectCatalogTest<TqvMSSQLSyntaxProvider> {
protected:
    // The columns of the fields query as SQL Server describes them.
    static QList<TqvFieldDef> FieldColumns() {
        // FieldRows lists its values by position, so the order here and the order there must
        // change together.
        return {FakeColumn(QStringLiteral("Name"), ftString),
                FakeColumn(QStringLiteral("InPrimaryKey"), ftBoolean),
                FakeColumn(QStringLiteral("IsForeignKey"), ftBoolean),
                FakeColumn(QStringLiteral("DataType"), ftString),
                FakeColumn(QStringLiteral("SystemType"), ftWideString),
                FakeColumn(QStringLiteral("Length"), ftInteger),
                FakeColumn(QStringLiteral("NumericPrecision"), ftInteger),
                FakeColumn(QStringLiteral("NumericScale"), ftInteger),
                FakeColumn(QStringLiteral("Nullable"), ftBoolean),
                FakeColumn(QStringLiteral("Computed"), ftBoolean),
                FakeColumn(QStringLiteral("Description"), ftWideString)};
    }
    // Three columns of a table: a key, a described nullable text, a computed decimal.
    static std::vector<QVariantList> FieldRows() {
        // The last value is the description, and an empty QVariant stands for a column that has
        // none; it must come out as empty text. The second name contains a blank, so the list also
        // covers a name that would need quoting in SQL.
        return {{QStringLiteral("id"), true, false, QStringLiteral("int"), QStringLiteral("int"), 4,
                 10, 0, false, false, QVariant()},
                {QStringLiteral("customer name"), false, false, QStringLiteral("nvarchar"),
                 QStringLiteral("nvarchar"), 40, 0, 0, true, false, QStringLiteral("Who ordered")},
                {QStringLiteral("total"), false, false, QStringLiteral("decimal"),
                 QStringLiteral("decimal"), 9, 10, 2, true, true, QVariant()}};
    }
    // Each field as "name type size/precision/scale flags [description]".
    static QStringList Fields(const TqvMetadataObject* AObject) {
        QStringList lines;
        const TqvMetadataFieldsList* fields = AObject->Fields();
        for (int i = 0; i < fields->Count(); ++i) {
            const TqvMetadataField* f = fields->GetItems(i);
            // The first arg call fills %1 and %2 together, and each later call takes the lowest
            // marker still open, so the order of the calls matters. For the first row this gives
            // "id int 4/10/0 K-- []".
            lines << QStringLiteral("%1 %2 %3/%4/%5 %6%7%8 [%9]")
                         .arg(f->NameStrNotQuoted(), f->FieldTypeName())
                         .arg(f->Size())
                         .arg(f->Precision())
                         .arg(f->Scale())
                         .arg(f->PrimaryKey() ? QStringLiteral("K") : QStringLiteral("-"),
                              f->Nullable() ? QStringLiteral("N") : QStringLiteral("-"),
                              f->ReadOnly() ? QStringLiteral("R") : QStringLiteral("-"),
                              f->LongDescription());
        }
        return lines;
    }
    // Shared by the tests of every server version, since both query forms must load the same
    // fields. The computed column total appears as read-only, hence -NR, and the length 40 of the
    // nvarchar column is kept as the row gives it.
    static QStringList ExpectedFields() {
        return {QStringLiteral("id int 4/10/0 K-- []"),
                QStringLiteral("customer name nvarchar 40/0/0 -N- [Who ordered]"),
                QStringLiteral("total decimal 9/10/2 -NR []")};
    }
    // The custom aggregates of the container as the server writes them.
    QStringList Aggregates() {
        // Names are taken in the order of the list and in server form, so the tests see brackets
        // exactly where a part needs them.
        QStringList names;
        const TqvMetadataQualifiedNamesList* list = Container()->CustomAggregateFunctions();
        for (int i = 0; i < list->Count(); ++i)
            names << list->GetItems(i)->QualifiedNameForServer();
        return names;
    }
    // A database "shop" whose current user sees INFORMATION_SCHEMA.
    static void ServeCurrentDatabase(const QString& AName) {
        // The probe is answered with a column but no rows, as its condition 1=0 can never hold. A
        // test that leaves this helper out has no current database.
        ServeRows(kTablesProbe, {FakeColumn(QStringLiteral("x"))}, {});
        ServeRows(kCurrentDatabase, {FakeColumn(QStringLiteral("CATALOG_NAME"), ftString)},
                  {{AName}});
    }
    static QList<TqvFieldDef> AggregateColumns() {
        // Aggregate fills its rows in this order, with the return type split into schema, name,
        // length, precision and scale.
        return {FakeColumn(QStringLiteral("SCHEMA_NAME"), ftWideString),
                FakeColumn(QStringLiteral("OBJECT_NAME"), ftWideString),
                FakeColumn(QStringLiteral("RETURN_TYPE_SCHEMA"), ftWideString),
                FakeColumn(QStringLiteral("RETURN_TYPE"), ftWideString),
                FakeColumn(QStringLiteral("RETURN_TYPE_LENGTH"), ftSmallint),
                FakeColumn(QStringLiteral("RETURN_TYPE_PRECISION"), ftSmallint),
                FakeColumn(QStringLiteral("RETURN_TYPE_SCALE"), ftSmallint)};
    }
    static QVariantList Aggregate(const QString& ASchema, const QString& AName) {
        // Every canned aggregate returns sys.int with length 4, precision 10 and scale 0, because
        // the tests vary only the schema and the name.
        return {ASchema, AName, QStringLiteral("sys"), QStringLiteral("int"), 4, 10, 0};
    }
    // The queries opened that contain AFragment.
    static QStringList OpensWith(const QString& AFragment) {
        return Server().Opens().filter(AFragment);
    }
};

TEST_F(MSSQLCatalogTest, FieldsComeFromTheCatalogViewsWithTheNamesBound) {
    Provider()->SetServerVersion(V::svMSSQL2012);
    ServeRows(kCatalogViewsColumns, FieldColumns(), FieldRows());
    // The apostrophe in the name would end a string literal if the name were pasted into the SQL.
    // It is expected only in the parameter list at the end of the recorded query.
    TqvMetadataTable* table = AddObject<TqvMetadataTable>(
        QStringLiteral("sales"), QStringLiteral("it's"), QStringLiteral("shop"));
    Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), table);
    EXPECT_EQ(Fields(table), ExpectedFields());
    const QStringList opens = Server().Opens();
    // Stops here if the count is wrong, as the next line reads the first entry. A concrete version
    // is set, so no version query may come before the fields query.
    ASSERT_EQ(opens.size(), 1) << opens.join(u'\n').toStdString();
    const QString& query = opens[0];
    // the database before every catalog view, the names only as parameters
    EXPECT_TRUE(query.contains(QStringLiteral("from shop.sys.foreign_key_columns AS colfk")))
        << query.toStdString();
    EXPECT_TRUE(query.contains(QStringLiteral("FROM shop.sys.objects AS tbl INNER JOIN "
                                              "shop.sys.all_columns AS clmns")))
        << query.toStdString();
    // The bracketed tail is the recorded parameter list, written as name=value. The object name
    // and its schema are both bound, so neither shows up in the WHERE text itself.
    EXPECT_TRUE(query.endsWith(QStringLiteral("WHERE (tbl.name=:ObjectName and "
                                              "sh.name=:ObjectSchema) ORDER BY clmns.column_id "
                                              "ASC [ObjectName=it's, ObjectSchema=sales]")))
        << query.toStdString();
}

TEST_F(MSSQLCatalogTest, FieldsOfOldServersComeFromTheSystemTables) {
    // No database is given here, unlike the sales table of the test above, so the expected queries
    // have no prefix before dbo.
    TqvMetadataView* view =
        AddObject<TqvMetadataView>(QStringLiteral("dbo"), QStringLiteral("orders"));
    for (TqvQBServerVersionMSSQL version : {V::svMSSQL7, V::svMSSQL2000}) {
        // Reset has to come before ServeRows in each pass. It clears the queries recorded so far,
        // without which the second version would find two opens instead of one.
        Server().Reset();
        Provider()->SetServerVersion(version);
        ServeRows(kSystemTablesColumns, FieldColumns(), FieldRows());
        Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), view);
        // The same view is loaded for both versions, so the second pass also shows that its fields
        // are updated and not added again.
        EXPECT_EQ(Fields(view), ExpectedFields());
        const QStringList opens = Server().Opens();
        ASSERT_EQ(opens.size(), 1);
        // without a database no prefix; the foreign-key sub-query never has one
        EXPECT_TRUE(opens[0].contains(QStringLiteral("from dbo.sysforeignkeys AS colfk")));
        EXPECT_TRUE(opens[0].contains(QStringLiteral("FROM dbo.sysobjects AS tbl INNER JOIN "
                                                     "dbo.sysusers AS stbl")));
        EXPECT_TRUE(opens[0].endsWith(QStringLiteral("[ObjectName=orders, ObjectSchema=dbo]")));
    }
}

// Detection asks the server once; its answer picks the form of the fields query.
TEST_F(MSSQLCatalogTest, DetectedVersionPicksTheFieldsQuery) {
    // Major 8 stands last on purpose: the check after the loop expects the version found in the
    // final pass, which is 2000.
    const std::pair<int, QString> cases[] = {
        {16, kCatalogViewsColumns}, {9, kCatalogViewsColumns}, {8, kSystemTablesColumns}};
    TqvMetadataTable* table =
        AddObject<TqvMetadataTable>(QStringLiteral("dbo"), QStringLiteral("t"));
    for (const auto& [major, form] : cases) {
        Server().Reset();
        // The pass before left a detected version behind. Setting Auto turns detection on again,
        // and the ASSERT below makes sure of it before the rows are served.
        Provider()->SetServerVersion(V::svMSSQLAuto);
        ASSERT_TRUE(Provider()->DetectServerVersion());
        ServeRows(kVersionQuery, {FakeColumn(QStringLiteral("VersionMajor"))}, {{major}});
        ServeRows(form, FieldColumns(), FieldRows());
        Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), table);
        EXPECT_EQ(Fields(table), ExpectedFields()) << major;
        // The first load has stored a concrete version and so switched detection off. The second
        // load therefore goes straight to the fields query, and the version query is still counted
        // once.
        EXPECT_FALSE(Provider()->DetectServerVersion());
        Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), table);
        EXPECT_EQ(Server().OpenCount(kVersionQuery), 1) << major;
    }
    EXPECT_EQ(Provider()->ServerVersion(), V::svMSSQL2000);
}

// Loading again keeps the fields and refreshes what the server says of them.
TEST_F(MSSQLCatalogTest, FieldsLoadedTwiceAreNotDoubled) {
    Provider()->SetServerVersion(V::svMSSQL2019);
    ServeRows(kCatalogViewsColumns, FieldColumns(), FieldRows());
    TqvMetadataTable* table =
        AddObject<TqvMetadataTable>(QStringLiteral("dbo"), QStringLiteral("t"));
    Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), table);
    Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), table);
    // Three lines are expected after two loads; six would mean that fields were appended instead
    // of matched with those already there.
    EXPECT_EQ(Fields(table), ExpectedFields());
}

// The third row differs from the first only in letter case and has the same schema, so it counts
// as a duplicate. The spelling that came first, Median, is the one that stays.
TEST_F(MSSQLCatalogTest, AggregatesOfTheCurrentDatabaseAreKeptOnce) {
    Provider()->SetServerVersion(V::svMSSQL2016);
    ServeCurrentDatabase(QStringLiteral("shop"));
    ServeRows(kAggregates, AggregateColumns(),
              {Aggregate(QStringLiteral("dbo"), QStringLiteral("Median")),
               Aggregate(QStringLiteral("stats"), QStringLiteral("Mode")),
               Aggregate(QStringLiteral("dbo"), QStringLiteral("median"))});
    // With no database passed in, the provider asks for the current one, and its answer "shop"
    // becomes the first part of every name.
    Provider()->LoadMetadataCustomAggregateNames(Context(), Connection(), Container(), nullptr);
    EXPECT_EQ(Aggregates(),
              (QStringList{QStringLiteral("shop.dbo.Median"), QStringLiteral("shop.stats.Mode")}));
    const QStringList opens = OpensWith(kAggregates);
    ASSERT_EQ(opens.size(), 1);
    EXPECT_TRUE(opens[0].contains(QStringLiteral("FROM shop.sys.objects o INNER JOIN "
                                                 "shop.sys.schemas u")))
        << opens[0].toStdString();
    // a second load adds nothing
    Provider()->LoadMetadataCustomAggregateNames(Context(), Connection(), Container(), nullptr);
    EXPECT_EQ(Aggregates().size(), 2);
}

// Names that need brackets keep their parts: a blank, a dot or a bracket inside a name
// does not run into the next part.
TEST_F(MSSQLCatalogTest, AggregateNamesThatNeedBracketsKeepTheirParts) {
    Provider()->SetServerVersion(V::svMSSQL2016);
    // The database is passed as a parsed name, so the current database is not served here and the
    // prefix must come from this name.
    const auto database = Context()->ParseQualifiedName(QStringLiteral("[sales data]"));
    ASSERT_NE(database, nullptr);
    ServeRows(kAggregates, AggregateColumns(),
              {Aggregate(QStringLiteral("my schema"), QStringLiteral("Top.Value")),
               Aggregate(QStringLiteral("dbo"), QStringLiteral("odd]name"))});
    Provider()->LoadMetadataCustomAggregateNames(Context(), Connection(), Container(),
                                                 database.get());
    // A closing bracket inside a name is doubled, so odd]name is written [odd]]name]. The schema
    // dbo needs no brackets and gets none.
    EXPECT_EQ(Aggregates(), (QStringList{QStringLiteral("[sales data].[my schema].[Top.Value]"),
                                         QStringLiteral("[sales data].dbo.[odd]]name]")}));
    for (int i = 0; i < Container()->CustomAggregateFunctions()->Count(); ++i)
        EXPECT_EQ(Container()->CustomAggregateFunctions()->GetItems(i)->Count(), 3) << i;
    // The database name must be bracketed in the FROM clause too, not only in the names that are
    // loaded.
    const QStringList opens = OpensWith(kAggregates);
    ASSERT_EQ(opens.size(), 1);
    EXPECT_TRUE(opens[0].contains(QStringLiteral("FROM [sales data].sys.objects o")))
        << opens[0].toStdString();
}

TEST_F(MSSQLCatalogTest, AggregatesNeedADatabaseAndAWorkingQuery) {
    Provider()->SetServerVersion(V::svMSSQL2016);
    // no current database: no aggregate query
    Provider()->LoadMetadataCustomAggregateNames(Context(), Connection(), Container(), nullptr);
    // Without a database there is nothing to prefix the catalog views with, so the query must not
    // be sent at all, instead of being sent and failing.
    EXPECT_TRUE(OpensWith(kAggregates).isEmpty());
    EXPECT_EQ(Container()->CustomAggregateFunctions()->Count(), 0);
    // a failing query is swallowed and keeps what was loaded before
    Container()->CustomAggregateFunctions()->Add(QStringLiteral("shop.dbo.Kept"));
    ServeCurrentDatabase(QStringLiteral("shop"));
    // The third member is the error text, which makes this query fail, while the current database
    // query still succeeds and lets the load get that far.
    Server().SetResultOfTextsWith(kAggregates, TFakeResult{{}, {}, QStringLiteral("denied")});
    Provider()->LoadMetadataCustomAggregateNames(Context(), Connection(), Container(), nullptr);
    // One open shows that the query was really tried. Without this check, the kept name below
    // would also pass if the load had stopped earlier.
    EXPECT_EQ(OpensWith(kAggregates).size(), 1);
    EXPECT_EQ(Aggregates(), QStringList{QStringLiteral("shop.dbo.Kept")});
    // a provider that cannot run SQL is not asked
    MetadataProvider().CanExec = false;
    Provider()->LoadMetadataCustomAggregateNames(Context(), Connection(), Container(), nullptr);
    // The recorded queries were not reset, so the one counted here is the failed query from before
    // and the last call has added none.
    EXPECT_EQ(OpensWith(kAggregates).size(), 1);
}

} // namespace
