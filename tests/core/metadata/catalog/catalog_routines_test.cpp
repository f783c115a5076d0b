// The catalog routines on canned result sets: the exact SQL they send, how they read
// the answers, and what they do when the provider cannot execute SQL.

#include "core/metadata/fetchers/fetcher_test_fixture.h"
#include "core/metadata/metadata_object.h"

#include "core/metadata/catalog/catalog_access_sqlite.h"
#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/catalog/catalog_information_schema.h"
#include "core/metadata/catalog/catalog_mssql.h"
#include "core/metadata/catalog/catalog_mysql.h"
#include "core/metadata/catalog/catalog_postgresql.h"
#include "core/sql/ast/node_list.h"

namespace {

// Adds name building and MySQL answers to the fetcher fixture. Tests register rows for an SQL text
// with ServeRows and then call a routine, so a routine that words its query differently does not
// get the rows.
class CatalogRoutinesTest : public FetcherTest {
protected:
    // The caller owns the result. Where a test writes Name(...).get() inside a call, the temporary
    // lives until that whole statement ends, so the pointer stays valid during the call.
    std::unique_ptr<TSQLQualifiedName> Name(const QString& AText) {
        return qvCatalogName(Context(), AText, false);
    }
    // A borrowed pointer; the fixture keeps the ownership.
    QObject* Connection() { return fConnection.get(); }

    // A MySQL server of that version with information_schema.
    void ServeMySQL(const QString& AVersion) {
        ServeRows(QStringLiteral("select version()"), {QStringLiteral("v")}, {{AVersion}});
        // The condition 1=0 can match nothing, so the answer has a column and no rows. What counts
        // is that the query runs.
        ServeRows(QStringLiteral("select 1 from information_schema.tables where 1=0"),
                  {QStringLiteral("x")}, {});
    }
};

// A date between # signs is Jet syntax, which other servers generally reject, so success itself
// already says something.
const QString kAccessProbe = QStringLiteral("select #01/01/01# as AccessDate");
// Preparing makes the server resolve the Redshift system view without reading rows from it; the
// deallocate then drops the prepared statement again. The adjacent literals form one string.
const QString kRedshiftProbe =
    QStringLiteral("prepare qvz_redshift_detect as select * from SVV_REDSHIFT_SCHEMAS; deallocate "
                   "qvz_redshift_detect;");

TEST_F(CatalogRoutinesTest, WithoutSQLExecutionNothingRunsAndProbesDoNotKnow) {
    // Set before the first call, so the routines below find a provider that cannot run SQL.
    Provider().CanExec = false;
    auto database = Name(QStringLiteral("shop"));
    TSQLQualifiedNamesList names(Context(), true);
    EXPECT_FALSE(
        LoadInformationSchemaObjects(Context(), Connection(), fContainer.get(), nullptr, nullptr));
    EXPECT_FALSE(LoadMySQLObjects(Context(), Connection(), fContainer.get(), nullptr, nullptr));
    EXPECT_FALSE(LoadMySQLRelations(Context(), Connection(), fContainer.get(), nullptr, nullptr));
    EXPECT_FALSE(LoadSQLiteObjects(Context(), Connection(), fContainer.get(), nullptr, nullptr));
    EXPECT_FALSE(
        LoadPostgreSQLObjects(Context(), Connection(), fContainer.get(), nullptr, nullptr));
    EXPECT_FALSE(
        LoadPostgreSQLRelations(Context(), Connection(), fContainer.get(), nullptr, nullptr));
    EXPECT_FALSE(ListSQLiteDatabases(Context(), Connection(), &names));
    // The lookups have their own values for not known: a null name here and version 0 below.
    EXPECT_EQ(GetMySQLDefaultDatabase(Context(), Connection()), nullptr);
    EXPECT_EQ(GetMySQLVersion(fProvider.get(), Connection()), 0);
    // The probes share one signature, so a plain list of function pointers can be looped over. Not
    // being able to ask gives scsDontKnow, which differs from the scsNotSupport of a query that
    // failed.
    for (auto probe : {&ProbeMSAccessServer, &ProbeSQLiteServer, &ProbeMySQLServer,
                       &ProbePostgreSQLServer, &ProbeRedshiftServer})
        EXPECT_EQ(probe(fProvider.get(), Connection()), scsDontKnow);
    // Shows that the routines gave up before sending anything, rather than sending and ignoring an
    // error.
    EXPECT_TRUE(Server().Statements().isEmpty());
    EXPECT_EQ(fContainer->Count(), 0);
}

TEST_F(CatalogRoutinesTest, AccessProbeReadsTheJetDateLiteral) {
    // Nothing is served yet, so the query fails and the server is taken for another kind.
    EXPECT_EQ(ProbeMSAccessServer(fProvider.get(), Connection()), scsNotSupport);
    // The literal was accepted but no row came back, which is weaker evidence: maybe. A null value
    // in the next step counts the same.
    ServeRows(kAccessProbe, {QStringLiteral("AccessDate")}, {});
    EXPECT_EQ(ProbeMSAccessServer(fProvider.get(), Connection()), scsMaybeSupport);
    ServeRows(kAccessProbe, {QStringLiteral("AccessDate")}, {{qvNullVariant()}});
    EXPECT_EQ(ProbeMSAccessServer(fProvider.get(), Connection()), scsMaybeSupport);
    // A value in the expected column is full proof. Serving the same SQL again replaces the
    // earlier answer.
    ServeRows(kAccessProbe, {QStringLiteral("AccessDate")}, {{QStringLiteral("2001-01-01")}});
    EXPECT_EQ(ProbeMSAccessServer(fProvider.get(), Connection()), scsSupport);
    // The value is there but under another column name, and the probe then answers no.
    ServeRows(kAccessProbe, {QStringLiteral("Other")}, {{QStringLiteral("2001-01-01")}});
    EXPECT_EQ(ProbeMSAccessServer(fProvider.get(), Connection()), scsNotSupport);
}

TEST_F(CatalogRoutinesTest, RedshiftProbeAndTheRelationLoaderSteppingAside) {
    // No rows were served, and the answer is still yes: this probe needs only a statement that
    // runs without an error.
    EXPECT_EQ(ProbeRedshiftServer(fProvider.get(), Connection()), scsSupport);
    EXPECT_EQ(Server().Statements(), QStringList{kRedshiftProbe});
    ServeRows(QStringLiteral("select cast(current_database() as varchar(255))"),
              {QStringLiteral("d")}, {{QStringLiteral("dev")}});
    // The server still passes for Redshift here, and the loader leaves it alone by returning
    // False.
    EXPECT_FALSE(
        LoadPostgreSQLRelations(Context(), Connection(), fContainer.get(), nullptr, nullptr));
    // A database other than the current one is declined before any probe.
    auto other = qvCatalogName(Context(), QStringLiteral("other"), true);
    // From here on the detection statement fails, so the server no longer looks like Redshift.
    Server().SetError(kRedshiftProbe, QStringLiteral("relation does not exist"));
    EXPECT_FALSE(
        LoadPostgreSQLRelations(Context(), Connection(), fContainer.get(), nullptr, other.get()));
    // The error is turned into an answer; it does not reach the caller as an exception.
    EXPECT_EQ(ProbeRedshiftServer(fProvider.get(), Connection()), scsNotSupport);
}

TEST_F(CatalogRoutinesTest, PostgreSQLProbeNeedsItsNameInTheVersionText) {
    // The version text is cut to ten characters, exactly the length of "PostgreSQL". The second
    // column reads pg_catalog, so the query also fails on servers without that catalog.
    const QString probe = QStringLiteral(
        "select cast(version() as char(10)), (select 1 from pg_catalog.pg_class limit 1) as t");
    EXPECT_EQ(ProbePostgreSQLServer(fProvider.get(), Connection()), scsNotSupport);
    ServeRows(probe, {QStringLiteral("v"), QStringLiteral("t")},
              {{QStringLiteral("Greenplum "), 1}});
    // The catalog query worked but the name differs, as with a related server, so the answer is
    // maybe.
    EXPECT_EQ(ProbePostgreSQLServer(fProvider.get(), Connection()), scsMaybeSupport);
    ServeRows(probe, {QStringLiteral("v"), QStringLiteral("t")},
              {{QStringLiteral("PostgreSQL"), 1}});
    EXPECT_EQ(ProbePostgreSQLServer(fProvider.get(), Connection()), scsSupport);
}

TEST_F(CatalogRoutinesTest, PostgreSQLSearchPathBecomesSchemasInOrder) {
    const QString query =
        QStringLiteral("select cast(array_to_string(current_schemas(true),';') as varchar(255))");
    auto schemas = TSQLIdentifiersCollection::Create(Context());
    // The query is not served, and the failure is reported as False.
    EXPECT_FALSE(GetPostgreSQLDefaultSchemas(Context(), Connection(), schemas.get()));
    // An empty search path is a successful read: the result is True with no schemas, unlike the
    // failed query above.
    ServeRows(query, {QStringLiteral("p")}, {{QStringLiteral("")}});
    EXPECT_TRUE(GetPostgreSQLDefaultSchemas(Context(), Connection(), schemas.get()));
    EXPECT_EQ(schemas->Count(), 0);
    // The list is split at semicolons and the blanks around a name are dropped: " public
    // ;pg_catalog" gives "public" and "pg_catalog", in that order.
    ServeRows(query, {QStringLiteral("p")}, {{QStringLiteral(" public ;pg_catalog")}});
    EXPECT_TRUE(GetPostgreSQLDefaultSchemas(Context(), Connection(), schemas.get()));
    ASSERT_EQ(schemas->Count(), 2);
    EXPECT_EQ(schemas->GetItems(0)->Token(), QStringLiteral("public"));
    EXPECT_EQ(schemas->GetItems(1)->Token(), QStringLiteral("pg_catalog"));
}

TEST_F(CatalogRoutinesTest, PostgreSQLSystemObjectsByExactPrefixOrSystemSchema) {
    // The spacing is part of the expected text, double blanks included. Views and materialized
    // views (v, m) are selected in the first group, and table-like kinds (r, t, f) in the second.
    const QString query = QStringLiteral(
        "select * from (select ns.nspname as SCHEMANAME, c.relname as TABLENAME, c.relkind as "
        "TABLETYPE  from pg_catalog.pg_class c    inner join pg_catalog.pg_namespace ns on "
        "c.relnamespace=ns.oid) q where ((q.TABLETYPE='v' or q.TABLETYPE='m') and (0=0))or   "
        "((q.TABLETYPE='r' or q.TABLETYPE='t' or q.TABLETYPE='f') and (0=0))");
    // The rows separate the two rules. The first has the prefix pg_ in a user schema, the second
    // has it in capitals, and the third has an ordinary name in a system schema.
    ServeRows(
        query,
        {QStringLiteral("SCHEMANAME"), QStringLiteral("TABLENAME"), QStringLiteral("TABLETYPE")},
        {{QStringLiteral("public"), QStringLiteral("pg_stat_x"), QStringLiteral("r")},
         {QStringLiteral("public"), QStringLiteral("PG_X"), QStringLiteral("v")},
         {QStringLiteral("pg_catalog"), QStringLiteral("types"), QStringLiteral("m")}});
    ASSERT_TRUE(LoadPostgreSQLObjects(Context(), Connection(), fContainer.get(), nullptr, nullptr));
    ASSERT_EQ(ObjectNames(),
              (QStringList{QStringLiteral("public.pg_stat_x"), QStringLiteral("public.PG_X"),
                           QStringLiteral("pg_catalog.types")}));
    EXPECT_TRUE(fContainer->GetItems(0)->System());
    // "PG_X" is not a system object, because the prefix is compared with its letter case.
    EXPECT_FALSE(fContainer->GetItems(1)->System());
    EXPECT_TRUE(fContainer->GetItems(2)->System());
    // Kind m, a materialized view, is loaded as a view object.
    EXPECT_TRUE(dynamic_cast<TqvMetadataView*>(fContainer->GetItems(2)) != nullptr);
}

TEST_F(CatalogRoutinesTest, SQLiteReadsTheMasterTableOfTheAttachedDatabase) {
    // Four kinds of entry are served, but only the table and the view become objects; the index
    // and the trigger are skipped, hence the count of 2.
    const std::vector<QVariantList> rows{{QStringLiteral("table"), QStringLiteral("t1")},
                                         {QStringLiteral("view"), QStringLiteral("v1")},
                                         {QStringLiteral("index"), QStringLiteral("ix")},
                                         {QStringLiteral("trigger"), QStringLiteral("tr")}};
    // "Main" and "TEMP" show that the built-in names are matched regardless of letter case and
    // written in lower case. The temporary database has a master table with its own name, and a
    // name with a blank is quoted.
    const struct {
        QString Database;
        QString Query;
    } cases[] = {
        {QString(), QStringLiteral("select * from main.sqlite_master")},
        {QStringLiteral("Main"), QStringLiteral("select * from main.sqlite_master")},
        {QStringLiteral("TEMP"), QStringLiteral("select * from temp.sqlite_temp_master")},
        {QStringLiteral("aux"), QStringLiteral("select * from aux.sqlite_master")},
        {QStringLiteral("my db"), QStringLiteral("select * from \"my db\".sqlite_master")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Database.toStdString());
        // Answers and objects of the previous case must go first. Otherwise an old answer could
        // hide a wrong query, and the count of 2 would no longer hold.
        Server().Reset();
        fContainer->Clear();
        ServeRows(c.Query, {QStringLiteral("type"), QStringLiteral("name")}, rows);
        // No database is passed as a null pointer, which selects main.
        auto database = c.Database.isEmpty() ? nullptr : Name(c.Database);
        ASSERT_TRUE(
            LoadSQLiteObjects(Context(), Connection(), fContainer.get(), nullptr, database.get()));
        EXPECT_EQ(fContainer->Count(), 2);
    }
    // No answer is served for this database, so its query fails and the loader returns False.
    EXPECT_FALSE(LoadSQLiteObjects(Context(), Connection(), fContainer.get(), nullptr,
                                   Name(QStringLiteral("missing")).get()));
}

TEST_F(CatalogRoutinesTest, MySQLVersionsOrderAsNumbers) {
    // The number is major * 10000 + minor * 100 + patch: "5.7.21-log" gives 50000 + 700 + 21 =
    // 50721, and the suffix is ignored. A missing patch counts as 0, so "5.1" gives 50100.
    const struct {
        QString Text;
        int Version;
    } cases[] = {
        {QStringLiteral("8.0.12"), 80012},           {QStringLiteral("5.0.96"), 50096},
        {QStringLiteral("5.7.30"), 50730},           {QStringLiteral("5.7.8"), 50708},
        {QStringLiteral("5.7.21-log"), 50721},       {QStringLiteral("10.11.6-MariaDB"), 101106},
        {QStringLiteral("10.2.44-MariaDB"), 100244}, {QStringLiteral("5.1"), 50100},
        {QStringLiteral("4.1.22"), 40122},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMySQLVersion(c.Text), c.Version) << c.Text.toStdString();
    // Compared as text, "5.7.8" would come after "5.7.30"; as numbers 50708 is below 50730. The
    // same goes for 10.11 and 10.2.
    EXPECT_LT(ParseMySQLVersion(QStringLiteral("5.7.8")),
              ParseMySQLVersion(QStringLiteral("5.7.30")));
    EXPECT_GT(ParseMySQLVersion(QStringLiteral("10.11")),
              ParseMySQLVersion(QStringLiteral("10.2")));
    // Text without a version number raises in the parser itself.
    EXPECT_THROW(ParseMySQLVersion(QStringLiteral("unknown")), EqvException);

    ServeRows(QStringLiteral("select version()"), {QStringLiteral("v")},
              {{QStringLiteral("5.7.21-log")}});
    EXPECT_EQ(GetMySQLVersion(fProvider.get(), Connection()), 50721);
    ServeRows(QStringLiteral("select version()"), {QStringLiteral("v")}, {{QStringLiteral("x")}});
    // The parser's exception does not get through here: an answer that cannot be read as a version
    // is replaced by 80012.
    EXPECT_EQ(GetMySQLVersion(fProvider.get(), Connection()), 80012);
    Server().SetError(QStringLiteral("select version()"), QStringLiteral("gone"));
    // A failing query, unlike an unreadable answer, is passed on to the caller.
    EXPECT_THROW(GetMySQLVersion(fProvider.get(), Connection()), EqvException);
}

TEST_F(CatalogRoutinesTest, MySQLAnsiQuotesAndItsMisuse) {
    // With ANSI quotes on, MySQL takes the double-quoted text for a column name and the query
    // fails. The failure is therefore the sign for True.
    EXPECT_TRUE(CalcMySqlAnsiQuotes(fProvider.get(), Connection()));
    // The query now succeeds, so double quotes delimit strings and the answer is False.
    ServeRows(QStringLiteral("select concat(\"traditional string\", 'ansi string')"),
              {QStringLiteral("c")}, {{QStringLiteral("x")}});
    EXPECT_FALSE(CalcMySqlAnsiQuotes(fProvider.get(), Connection()));
    // A missing provider raises instead of giving a default, since either answer would be a guess.
    // A provider that cannot execute raises too.
    EXPECT_THROW(CalcMySqlAnsiQuotes(nullptr, Connection()), EqvException);
    Provider().CanExec = false;
    try {
        CalcMySqlAnsiQuotes(fProvider.get(), Connection());
        FAIL();
    } catch (const EqvException& E) {
        // The message carries the provider's class name, so the whole text is compared.
        EXPECT_EQ(E.Message(),
                  QStringLiteral("CalcMySqlAnsiQuotes: metadata provider TFakeProvider "
                                 "cannot execute queries"));
    }
}

TEST_F(CatalogRoutinesTest, MySQLNamesInCatalogSQLAreEscaped) {
    ServeMySQL(QStringLiteral("10.11.6-MariaDB"));
    ServeRows(QStringLiteral("select DATABASE()"), {QStringLiteral("d")},
              {{QStringLiteral("shop")}});
    ServeRows(QStringLiteral("select table_name,table_type from information_schema.tables where "
                             "table_schema like 'o''x\\\\'"),
              {QStringLiteral("table_name"), QStringLiteral("table_type")},
              {{QStringLiteral("t1"), QStringLiteral("BASE TABLE")},
               {QStringLiteral("v1"), QStringLiteral("VIEW")}});
    ASSERT_TRUE(LoadMySQLObjects(Context(), Connection(), fContainer.get(), nullptr,
                                 Name(QStringLiteral("o'x\\")).get()));
    EXPECT_EQ(fContainer->Count(), 2);
    // The default database comes from the DATABASE() answer, not from the database whose objects
    // were asked for.
    EXPECT_EQ(fContainer->DefaultDatabaseNameStr(), QStringLiteral("shop"));
}

TEST_F(CatalogRoutinesTest, OldMySQLReadsShowTablesByTheFirstColumn) {
    // This version leads to "show tables" instead of information_schema.
    ServeRows(QStringLiteral("select version()"), {QStringLiteral("v")},
              {{QStringLiteral("4.1.22")}});
    // The column heading contains the database name, so it can't be looked up by a fixed name and
    // the value is taken by position. Inside the backtick quotes the name's own backtick is
    // doubled.
    ServeRows(QStringLiteral("show tables from `we``ird`"), {QStringLiteral("Tables_in_we`ird")},
              {{QStringLiteral("t1")}, {QStringLiteral("t2")}});
    ASSERT_TRUE(LoadMySQLObjects(Context(), Connection(), fContainer.get(), nullptr,
                                 Name(QStringLiteral("we`ird")).get()));
    EXPECT_EQ(fContainer->Count(), 2);
    // Against this server the relation loader has no information_schema to read and returns False.
    EXPECT_FALSE(LoadMySQLRelations(Context(), Connection(), fContainer.get(), nullptr, nullptr));
}

TEST_F(CatalogRoutinesTest, InformationSchemaPrefixesAnotherCatalog) {
    // Makes "shop" the current catalog, so that the name o"x below counts as another one.
    ServeRows(QStringLiteral("select distinct cast(table_catalog as varchar(255)) as CATALOG_NAME "
                             "from information_schema.tables"),
              {QStringLiteral("c")}, {{QStringLiteral("shop")}});
    // These two columns begin the query; the table type and the source follow in the part appended
    // below.
    const QString columns = QStringLiteral(
        "select cast(table_schema as varchar(255)) as TABLE_SCHEMA, cast(table_name as "
        "varchar(255)) as TABLE_NAME");
    // The name o"x appears twice under different rules. As an identifier prefix it is quoted and
    // its double quote doubled; as a string literal it stays unchanged, because it contains no
    // single quote.
    ServeRows(columns + QStringLiteral(", cast(table_type as varchar(255)) as TABLE_TYPE from "
                                       "\"o\"\"x\".information_schema.tables where "
                                       "TABLE_CATALOG='o\"x'"),
              {QStringLiteral("TABLE_SCHEMA"), QStringLiteral("TABLE_NAME"),
               QStringLiteral("TABLE_TYPE")},
              {{QStringLiteral("s"), QStringLiteral("t1"), QStringLiteral("TABLE")},
               {QStringLiteral("s"), QStringLiteral("t2"), QStringLiteral("BASE TABLE")},
               {QStringLiteral("s"), QStringLiteral("t3"), QStringLiteral("SYSTEM TABLE")}});
    // No views query is served: the tables stay and the result is True.
    ASSERT_TRUE(LoadInformationSchemaObjects(Context(), Connection(), fContainer.get(), nullptr,
                                             Name(QStringLiteral("o\"x")).get()));
    ASSERT_EQ(fContainer->Count(), 3);
    // The third row has the type SYSTEM TABLE, and that marks the object as a system one.
    EXPECT_TRUE(fContainer->GetItems(2)->System());
    // The current catalog is read without prefix or condition (not served here).
    fContainer->Clear();
    EXPECT_FALSE(LoadInformationSchemaObjects(Context(), Connection(), fContainer.get(), nullptr,
                                              Name(QStringLiteral("shop")).get()));
}

// ---- SQL Server ----

const QString kMSSQLVersion =
    QStringLiteral("SELECT (@@microsoftversion / 0x1000000) & 0xff AS [VersionMajor]");

TEST_F(CatalogRoutinesTest, MSSQLProbeAndVersionOnCannedRows) {
    const QString probe = QStringLiteral("exec sp_server_info 1");
    EXPECT_EQ(ProbeMSSQLServer(fProvider.get(), Connection()), scsNotSupport);
    // The product name is served in lower case and still recognized, so its letter case does not
    // matter.
    ServeRows(probe, {QStringLiteral("attribute_id"), QStringLiteral("attribute_value")},
              {{1, QStringLiteral("microsoft sql server")}});
    EXPECT_EQ(ProbeMSSQLServer(fProvider.get(), Connection()), scsSupport);
    // The procedure exists but names another product, which gives maybe.
    ServeRows(probe, {QStringLiteral("attribute_id"), QStringLiteral("attribute_value")},
              {{1, QStringLiteral("Sybase")}});
    EXPECT_EQ(ProbeMSSQLServer(fProvider.get(), Connection()), scsMaybeSupport);
    // Without the attribute_value column the answer is no, even though the call succeeded and
    // returned a row.
    ServeRows(probe, {QStringLiteral("other")}, {{1}});
    EXPECT_EQ(ProbeMSSQLServer(fProvider.get(), Connection()), scsNotSupport);

    // Version 14 stands in when the server can't be asked: after a failed query, with a null
    // provider and, further below, when SQL can't be executed.
    EXPECT_EQ(GetMSSQLMajorVersion(fProvider.get(), Connection()), 14) << "the query fails";
    EXPECT_EQ(GetMSSQLMajorVersion(nullptr, Connection()), 14);
    // The reported version is held within 7 to 15: 16 becomes 15 and 6 becomes 7, while 9 and 15
    // pass unchanged. The first pair is spelled out to fix the element type for the others.
    for (const auto& [reported, answer] : {std::pair{16, 15}, {6, 7}, {9, 9}, {15, 15}}) {
        ServeRows(kMSSQLVersion, {QStringLiteral("VersionMajor")}, {{reported}});
        EXPECT_EQ(GetMSSQLMajorVersion(fProvider.get(), Connection()), answer) << reported;
    }
    Provider().CanExec = false;
    EXPECT_EQ(GetMSSQLMajorVersion(fProvider.get(), Connection()), 14);
    // The same state gives the probe no evidence at all, so it says scsDontKnow while the version
    // falls back to a number.
    EXPECT_EQ(ProbeMSSQLServer(fProvider.get(), Connection()), scsDontKnow);
}

TEST_F(CatalogRoutinesTest, MSSQLDefaultSchemasNeverHoldDboTwice) {
    const QString user = QStringLiteral("select cast(USER_NAME() as varchar(255)) as user_name");
    auto schemas = TSQLIdentifiersCollection::Create(Context());
    // Without an answer to the user query the result is False.
    EXPECT_FALSE(GetMSSQLDefaultSchemas(Context(), Connection(), schemas.get()));
    // The user's own schema comes first and dbo is added after it, so the order of the two is
    // checked as well.
    ServeRows(user, {QStringLiteral("user_name")}, {{QStringLiteral("joe")}});
    EXPECT_TRUE(GetMSSQLDefaultSchemas(Context(), Connection(), schemas.get()));
    ASSERT_EQ(schemas->Count(), 2);
    EXPECT_EQ(schemas->GetItems(0)->Token(), QStringLiteral("joe"));
    EXPECT_EQ(schemas->GetItems(1)->Token(), QStringLiteral("dbo"));
    // A fresh collection, because the first one already holds dbo and would blur the count.
    auto again = TSQLIdentifiersCollection::Create(Context());
    // The user's schema is dbo itself, so the usual addition must be left out and one entry
    // remains.
    ServeRows(user, {QStringLiteral("user_name")}, {{QStringLiteral("dbo")}});
    EXPECT_TRUE(GetMSSQLDefaultSchemas(Context(), Connection(), again.get()));
    EXPECT_EQ(again->Count(), 1);
}

// Objects of another database come from its catalog views; its name reaches the
// permission test as a string literal with its quotes doubled.
TEST_F(CatalogRoutinesTest, MSSQLObjectsOfAnotherDatabaseThroughItsCatalogViews) {
    ServeRows(kMSSQLVersion, {QStringLiteral("VersionMajor")}, {{15}});
    // Must run without error for the server to count as having INFORMATION_SCHEMA; the missing
    // rows don't matter.
    ServeRows(QStringLiteral("select 1 from INFORMATION_SCHEMA.TABLES where 1=0"),
              {QStringLiteral("x")}, {});
    // The current database is "shop", so the requested Sa'les is another one and its catalog views
    // need a prefix.
    ServeRows(QStringLiteral("select cast(DB_NAME() as varchar(255)) as CATALOG_NAME"),
              {QStringLiteral("CATALOG_NAME")}, {{QStringLiteral("shop")}});
    // The prefix as it stands before the view names, dot included. Within double quotes the
    // apostrophe is not doubled, unlike in the literal inside the permission test.
    const QString P = QStringLiteral("\"Sa'les\".");
    // The joins are outer joins, so an object without a description or synonym entry is still
    // listed, with nulls in those columns. The condition minor_id=0 picks the description of the
    // object itself and not those of its columns.
    const QString query =
        QStringLiteral("SELECT cast(sh.name as varchar(255)) AS TABLE_OWNER, cast(ao.name as "
                       "varchar(255)) AS TABLE_NAME, RTRIM(ao.type) AS TABLE_TYPE, "
                       "CAST(xp.value as NVARCHAR(4000)) as DESCRIPTION, ao.is_ms_shipped AS "
                       "SYSTEM, cast(s.base_object_name as varchar(255)) AS "
                       "REFERENCED_OBJECT_NAME FROM ") +
        P + QStringLiteral("sys.all_objects AS ao LEFT OUTER JOIN ") + P +
        QStringLiteral("sys.schemas as sh on ao.schema_id=sh.schema_id LEFT OUTER JOIN ") + P +
        QStringLiteral("sys.extended_properties AS xp ON "
                       "(ao.object_id=xp.major_id)and(xp.name='MS_Description')and(xp.minor_id=0) "
                       "LEFT OUTER JOIN ") +
        P +
        QStringLiteral("sys.synonyms s on s.object_id=ao.object_id WHERE ao.type in "
                       "('IF','S','SN','TF','U','V') AND  HAS_PERMS_BY_NAME('\"Sa''les\".'"
                       "+QUOTENAME(sh.name)+N'.'+QUOTENAME(ao.name),  'object','select')=1");
    // These are the aliases of the query, in the order of its select list; the rows below follow
    // the same order.
    const QStringList columns{
        QStringLiteral("TABLE_OWNER"), QStringLiteral("TABLE_NAME"),
        QStringLiteral("TABLE_TYPE"),  QStringLiteral("DESCRIPTION"),
        QStringLiteral("SYSTEM"),      QStringLiteral("REFERENCED_OBJECT_NAME")};
    // One row each for a table, a view, a synonym and a table function. Only the synonym names a
    // referenced object, and only the table has a description, so the nulls of the outer joins are
    // covered too.
    ServeRows(query, columns,
              {{QStringLiteral("dbo"), QStringLiteral("orders"), QStringLiteral("U"),
                QStringLiteral("the orders"), false, qvNullVariant()},
               {QStringLiteral("dbo"), QStringLiteral("open_orders"), QStringLiteral("V"),
                qvNullVariant(), false, qvNullVariant()},
               {QStringLiteral("dbo"), QStringLiteral("o"), QStringLiteral("SN"), qvNullVariant(),
                false, QStringLiteral("dbo.orders")},
               {QStringLiteral("dbo"), QStringLiteral("fn_orders"), QStringLiteral("TF"),
                qvNullVariant(), false, qvNullVariant()}});
    ASSERT_TRUE(LoadMSSQLObjects(Context(), Connection(), fContainer.get(), nullptr,
                                 Name(QStringLiteral("Sa'les")).get()));
    // The four types become objects in the order of the rows, with the owner as the schema.
    EXPECT_EQ(ObjectNames(),
              (QStringList{QStringLiteral("dbo.orders"), QStringLiteral("dbo.open_orders"),
                           QStringLiteral("dbo.o"), QStringLiteral("dbo.fn_orders")}));
}

// A database behind a linked server is read through sp_tables_ex, names as literals.
TEST_F(CatalogRoutinesTest, MSSQLLinkedServerObjectsThroughSpTablesEx) {
    ServeRows(QStringLiteral("select 1 from INFORMATION_SCHEMA.TABLES where 1=0"),
              {QStringLiteral("x")}, {});
    // The current database is on this server, while the name asked for has a server in front of
    // it.
    ServeRows(QStringLiteral("select cast(DB_NAME() as varchar(255)) as CATALOG_NAME"),
              {QStringLiteral("CATALOG_NAME")}, {{QStringLiteral("shop")}});
    // Server and catalog are passed as separate string literals, and the apostrophe of o'srv is
    // doubled in its literal.
    ServeRows(QStringLiteral("exec dbo.sp_tables_ex @table_server='o''srv', @table_catalog='db'"),
              {QStringLiteral("TABLE_CAT"), QStringLiteral("TABLE_SCHEM"),
               QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_TYPE")},
              {{QStringLiteral("db"), QStringLiteral("dbo"), QStringLiteral("t"),
                QStringLiteral("TABLE")},
               {QStringLiteral("db"), QStringLiteral("sys"), QStringLiteral("v"),
                QStringLiteral("SYSTEM VIEW")}});
    auto linked = qvCatalogName(Context(), QStringLiteral("db"), false);
    // Puts the server in front of the database, so the name reads as server and database, two
    // parts instead of one.
    linked->AddPrefix(QStringLiteral("o'srv"));
    ASSERT_TRUE(LoadMSSQLObjects(Context(), Connection(), fContainer.get(), nullptr, linked.get()));
    ASSERT_EQ(fContainer->Count(), 2);
    // The second row is a SYSTEM VIEW in the schema sys and must be loaded as a system object.
    EXPECT_TRUE(fContainer->GetItems(1)->System());
}

} // namespace
