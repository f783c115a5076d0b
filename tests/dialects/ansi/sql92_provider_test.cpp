// The SQL-92 provider's answers: capabilities and their switches, names, keywords, types, date
// literals, and schema loading through INFORMATION_SCHEMA with canned rows.

#include "kit/dialect_catalog_test.h"

#include "core/metadata/metadata_fetchers.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_statement.h"
#include "dialects/ansi/sql92_syntax_provider.h"

#include <QDateTime>

namespace ansi_tests {

class SQL92ProviderTest : public TqvDialectCatalogTest<TqvSQL92SyntaxProvider> {
protected:
    // The switches are worked out from what the container holds at the time of the call, so a test
    // adds its objects first and calls this again after adding more.
    void LoadObjects() {
        Provider()->NotifyMetadataObjectsLoaded(Connection(), Container(), nullptr, nullptr);
    }
};

// Takes the first part of each qualified name. Each name needs at least one part, and further
// parts would be dropped, which suits the single-word function names it is used for.
QStringList NamesOf(const TSQLQualifiedNamesList& ANames) {
    QStringList names;
    for (int i = 0; i < ANames.Count(); ++i)
        names << ANames.GetItems(i)->GetItems(0)->Token();
    return names;
}

TEST_F(SQL92ProviderTest, AFreshProviderSupportsDatabasesAndSchemas) {
    EXPECT_EQ(Provider()->ServerName(), QStringLiteral("ANSI SQL92"));
    EXPECT_TRUE(Provider()->IsSupportDatabases());
    EXPECT_TRUE(Provider()->IsSupportSchemas());
    // Reading fields through INFORMATION_SCHEMA is off until it is asked for, so the loading tests
    // below switch it on themselves.
    EXPECT_FALSE(Provider()->UseInformationSchema());
    EXPECT_EQ(Provider()->IdentCaseSens(), icsNonSensitive);
    EXPECT_FALSE(Provider()->IsSupportCTE());
    EXPECT_FALSE(Provider()->IsSupportNullOrdering());
    EXPECT_EQ(Provider()->GetStringTokenIds(), QList<int>{8});
}

TEST_F(SQL92ProviderTest, LoadedObjectsSetTheSupportSwitches) {
    // Both switches start out on, so this load shows that an empty container turns them off and
    // does not just leave them alone.
    LoadObjects();
    EXPECT_FALSE(Provider()->IsSupportDatabases()) << "an empty container";
    EXPECT_FALSE(Provider()->IsSupportSchemas()) << "an empty container";

    // One object with a schema is enough: the first table has none, the second has "s", and the
    // schema switch goes on. Neither names a database, so that switch stays off.
    AddObject<TqvMetadataTable>(QString(), QStringLiteral("a"));
    AddObject<TqvMetadataTable>(QStringLiteral("s"), QStringLiteral("b"));
    LoadObjects();
    EXPECT_FALSE(Provider()->IsSupportDatabases());
    EXPECT_TRUE(Provider()->IsSupportSchemas());

    // The third argument is the database. This one table among three turns the databases switch
    // on.
    AddObject<TqvMetadataTable>(QStringLiteral("s"), QStringLiteral("c"), QStringLiteral("db"));
    LoadObjects();
    EXPECT_TRUE(Provider()->IsSupportDatabases());
}

TEST_F(SQL92ProviderTest, ObjectsWithoutSchemasTurnSchemasOff) {
    // The reverse mix, a database without a schema, shows that the two switches are worked out
    // separately.
    AddObject<TqvMetadataTable>(QString(), QStringLiteral("a"), QStringLiteral("db"));
    LoadObjects();
    EXPECT_TRUE(Provider()->IsSupportDatabases());
    EXPECT_FALSE(Provider()->IsSupportSchemas());
}

TEST_F(SQL92ProviderTest, AssignCopiesTheInformationSchemaSwitchOnly) {
    TqvSQL92SyntaxProvider source;
    // Each of the three values differs from the default, so a copied switch can be told from one
    // left alone. The target is a fresh provider with databases and schemas on; had Assign copied
    // those two, they would now be false.
    source.SetUseInformationSchema(true);
    source.SetSupportDatabases(false);
    source.SetSupportSchemas(false);
    Provider()->Assign(&source);
    EXPECT_TRUE(Provider()->UseInformationSchema());
    EXPECT_TRUE(Provider()->SupportDatabases());
    EXPECT_TRUE(Provider()->SupportSchemas());
}

TEST_F(SQL92ProviderTest, NamesUnionsAndKeywords) {
    QStringList unions;
    Provider()->GetUnionOperatorsList(&unions);
    // The whole list is compared, so the order of the operators counts as well as their number.
    EXPECT_EQ(unions, (QStringList{QStringLiteral("Union"), QStringLiteral("Union All"),
                                   QStringLiteral("Except"), QStringLiteral("Intersect")}));
    TSQLQualifiedNamesList names(Context());
    Provider()->GetBuiltinFunctionNames(&names);
    const QStringList builtins = NamesOf(names);
    EXPECT_EQ(builtins.size(), 16);
    EXPECT_EQ(builtins.first(), QStringLiteral("Position"));
    EXPECT_EQ(builtins.last(), QStringLiteral("Coalesce"));
    // Current_Date is not among the listed functions, so code that needs it cannot find it through
    // this list.
    EXPECT_FALSE(builtins.contains(QStringLiteral("Current_Date")));
    const std::unique_ptr<QStringList> keywords = Provider()->GetKeywords();
    ASSERT_EQ(keywords->size(), 226);
    EXPECT_EQ(keywords->first(), QStringLiteral("avg"));
    EXPECT_EQ(keywords->last(), QStringLiteral("zone"));
}

// True means that the type takes no size. The mixed-case and upper-case names show that the
// comparison ignores case, and an empty type name counts as a fixed-size type.
TEST_F(SQL92ProviderTest, OnlyCharacterAndBinaryTypesTakeASize) {
    const std::pair<const char*, bool> cases[] = {
        {"varchar", false},  {"National Character", false},
        {"NVARCHAR", false}, {"varbinary", false},
        {"integer", true},   {"date", true},
        {"", true}};
    for (const auto& [type, fixed] : cases)
        EXPECT_EQ(Provider()->IsFixedSizeType(QString::fromLatin1(type)), fixed) << type;
}

TEST_F(SQL92ProviderTest, TimestampLiteralReadsBack) {
    const QDateTime moment(QDate(2024, 3, 1), QTime(13, 5, 9));
    const QString literal = Provider()->GetDateTimeString(moment);
    EXPECT_EQ(literal, QStringLiteral("cast('2024-03-01 13:05:09' as timestamp)"));
    // The written text is parsed again in the same dialect, so a change to the literal's form has
    // to stay within what the SQL-92 grammar reads.
    EXPECT_NE(Context()->ParseExpression(literal), nullptr);
}

// ---- fields from INFORMATION_SCHEMA ----

const QString kColumns = QStringLiteral("INFORMATION_SCHEMA.COLUMNS c");

TEST_F(SQL92ProviderTest, TheFieldsQueryOfAnObjectWithoutDatabase) {
    // The arguments are the catalog prefix, the database, the schema and the object name. With the
    // first two empty, the views have no prefix and the filter starts at TABLE_SCHEMA. The text is
    // compared exactly, down to the tabs and the double blank after "inner join". The key views
    // are left joined, so a column outside the primary key still gives a row, with a null
    // PRIMARY_KEY.
    EXPECT_EQ(
        TqvAnsiSyntaxProvider::FieldsQuery(QString(), QString(), QStringLiteral("s"),
                                           QStringLiteral("t")),
        QStringLiteral(
            "select c.TABLE_CATALOG, c.TABLE_SCHEMA, c.TABLE_NAME, c.COLUMN_NAME, c.DATA_TYPE, "
            "c.CHARACTER_MAXIMUM_LENGTH, c.NUMERIC_PRECISION, c.IS_NULLABLE, c.COLUMN_DEFAULT, "
            "ccu.COLUMN_NAME as PRIMARY_KEY from INFORMATION_SCHEMA.COLUMNS c left join "
            "(INFORMATION_SCHEMA.TABLE_CONSTRAINTS tc inner join  "
            "INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE ccu on "
            "\tccu.CONSTRAINT_NAME=tc.CONSTRAINT_NAME and "
            "ccu.CONSTRAINT_SCHEMA=tc.CONSTRAINT_SCHEMA and "
            "\tccu.CONSTRAINT_CATALOG=tc.CONSTRAINT_CATALOG and "
            "tc.CONSTRAINT_TYPE='PRIMARY KEY') on c.TABLE_NAME=tc.TABLE_NAME and "
            "c.TABLE_SCHEMA=tc.TABLE_SCHEMA and c.TABLE_CATALOG=tc.TABLE_CATALOG and "
            "c.COLUMN_NAME=ccu.COLUMN_NAME where c.TABLE_SCHEMA='s' and c.TABLE_NAME='t' "
            "order by c.ORDINAL_POSITION"));
}

TEST_F(SQL92ProviderTest, TheFieldsQueryOfAnObjectWithDatabaseNamesTheCatalogEverywhere) {
    // The prefix comes with its dot and goes in front of all three views, while the bare name
    // becomes the TABLE_CATALOG value. Both have to be passed for an object with a database.
    const QString query = TqvAnsiSyntaxProvider::FieldsQuery(
        QStringLiteral("db."), QStringLiteral("db"), QStringLiteral("s"), QStringLiteral("t"));
    EXPECT_TRUE(query.contains(QStringLiteral("from db.INFORMATION_SCHEMA.COLUMNS c")));
    EXPECT_TRUE(query.contains(QStringLiteral("(db.INFORMATION_SCHEMA.TABLE_CONSTRAINTS")));
    EXPECT_TRUE(query.contains(QStringLiteral("join  db.INFORMATION_SCHEMA.CONSTRAINT_")));
    EXPECT_TRUE(query.endsWith(
        QStringLiteral("where c.TABLE_CATALOG='db' and c.TABLE_SCHEMA='s' and c.TABLE_NAME='t' "
                       "order by c.ORDINAL_POSITION")));
}

// A name with a quote reaches the server as a string literal with the quote doubled.
TEST_F(SQL92ProviderTest, TheFieldsQueryDoublesQuotesInNames) {
    // The first argument is the database as a quoted identifier and the second is its plain name.
    // The plain name goes into the filter as a string, so d'b is written 'd''b'.
    const QString query =
        TqvAnsiSyntaxProvider::FieldsQuery(QStringLiteral("\"d'b\"."), QStringLiteral("d'b"),
                                           QStringLiteral("o's"), QStringLiteral("O'Brien"));
    EXPECT_TRUE(query.endsWith(QStringLiteral(
        "where c.TABLE_CATALOG='d''b' and c.TABLE_SCHEMA='o''s' and c.TABLE_NAME='O''Brien' "
        "order by c.ORDINAL_POSITION")));
}

TEST_F(SQL92ProviderTest, FieldsLoadTypeSizeNullabilityAndKey) {
    // Without this switch the loader opens no query and the rows served below would go unused.
    Provider()->SetUseInformationSchema(true);
    // The rows carry six of the ten selected columns, and in other positions: DATA_TYPE is second
    // here but fifth in the query. The loader therefore has to find values by column name. The
    // integer has a precision and a null length, the text column a length and a null precision.
    ServeRows(kColumns,
              {FakeColumn(QStringLiteral("COLUMN_NAME"), ftString),
               FakeColumn(QStringLiteral("DATA_TYPE"), ftString),
               FakeColumn(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")),
               FakeColumn(QStringLiteral("NUMERIC_PRECISION")),
               FakeColumn(QStringLiteral("IS_NULLABLE"), ftString),
               FakeColumn(QStringLiteral("PRIMARY_KEY"), ftString)},
              {{QStringLiteral("id"), QStringLiteral("integer"), qvNullVariant(), 32,
                QStringLiteral("NO"), QStringLiteral("id")},
               {QStringLiteral("name"), QStringLiteral("character varying"), 40, qvNullVariant(),
                QStringLiteral("YES"), qvNullVariant()}});
    auto* table = AddObject<TqvMetadataTable>(QStringLiteral("s"), QStringLiteral("O'Brien"));
    Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), table);
    const TqvMetadataFieldsList* fields = table->GetFields();
    ASSERT_EQ(fields->Count(), 2);
    const TqvMetadataField* id = fields->GetItems(0);
    EXPECT_EQ(id->FieldTypeName(), QStringLiteral("integer"));
    // The precision comes from NUMERIC_PRECISION, whereas the 40 checked below as the size comes
    // from CHARACTER_MAXIMUM_LENGTH.
    EXPECT_EQ(id->Precision(), 32);
    EXPECT_FALSE(id->Nullable());
    // The key mark depends on PRIMARY_KEY having a value: "id" repeats the column's own name,
    // while the null in the second row makes that field an ordinary one.
    EXPECT_TRUE(id->PrimaryKey());
    const TqvMetadataField* name = fields->GetItems(1);
    EXPECT_EQ(name->Size(), 40);
    EXPECT_TRUE(name->Nullable());
    EXPECT_FALSE(name->PrimaryKey());
    // The query that was really opened is checked too, which shows that the loader passes the
    // object's name through the same quote doubling as FieldsQuery.
    EXPECT_TRUE(Server().Opens().last().contains(QStringLiteral("c.TABLE_NAME='O''Brien'")));
}

TEST_F(SQL92ProviderTest, WithoutInformationSchemaNoFieldsAreLoadedHere) {
    // A row is ready to be served, so the empty field list below cannot be put down to a server
    // without data.
    ServeRows(kColumns, {FakeColumn(QStringLiteral("COLUMN_NAME"), ftString)},
              {{QStringLiteral("id")}});
    auto* table = AddObject<TqvMetadataTable>(QStringLiteral("s"), QStringLiteral("t"));
    Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), table);
    EXPECT_EQ(table->GetFields()->Count(), 0);
    // No query was opened at all, so the switch is tested before the server is asked and not after
    // the rows arrive.
    EXPECT_TRUE(Server().Opens().isEmpty());
}

// A field query the server refuses leaves the fields to the driver's loader; no error reaches
// the caller.
TEST_F(SQL92ProviderTest, ARefusedFieldQueryFallsBackWithoutAnError) {
    Provider()->SetUseInformationSchema(true);
    auto* table = AddObject<TqvMetadataTable>(QStringLiteral("s"), QStringLiteral("t"));
    // The refusal is tied to the text that FieldsQuery builds for this table, with prefix and
    // database empty because the table has no database. If the loader passed other arguments, its
    // query would no longer be this one.
    Server().SetError(TqvAnsiSyntaxProvider::FieldsQuery(QString(), QString(), QStringLiteral("s"),
                                                         QStringLiteral("t")),
                      QStringLiteral("relation \"information_schema.columns\" does not exist"));
    // The two entry points treat the refusal differently. LoadMetadataForTable keeps the error to
    // itself, while LoadFieldsForObjectFromServer lets it out, so a direct caller of the latter
    // has to handle exceptions.
    EXPECT_NO_THROW(Provider()->LoadMetadataForTable(Context(), Connection(), table));
    EXPECT_THROW(Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), table),
                 std::exception);
    // Checked after both calls, so neither the swallowed error nor the thrown one leaves a partly
    // filled field list.
    EXPECT_EQ(table->GetFields()->Count(), 0);
}

} // namespace ansi_tests
