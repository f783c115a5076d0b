/*
 * Queries pg_catalog and the session functions to recognise the server, list databases and
 * schemas, and fill a container with tables, views and foreign keys. A routine that cannot do its
 * part returns false or null. The two loaders share one path: build the select, tell a fetcher
 * which result column holds what, then pass fetcher, container and filter to qvLoadCatalogQuery,
 * so the aliases in the SQL and the names given to the fetcher must agree. No state is kept
 * between calls.
 */
#include "core/metadata/catalog/catalog_postgresql.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_names.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/data/dataset.h"
#include "platform/runtime/exceptions.h"

// Tests the name column of the fetcher's current row. A name such as pg_class counts as a system
// object; pgx_log does not, and neither does a name shorter than three characters, since all three
// must match.
bool TqvPgSQLMetadataObjectFetcherFromQuery::IsSystemObject() {
    const TqvField* name = qvFetcherColumns::Bind(Dataset(), NameFieldName(), false);
    return qvFetcherColumns::Text(name).left(3) == QLatin1String("pg_");
}

TqvSyntaxSupportConectedServer ProbePostgreSQLServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                     QObject* AConnection) {
    return qvProbe(AMetadataProvider, [&] {
        // The cast cuts version() to ten characters, exactly the length of "PostgreSQL", so the
        // equality test below works as a test of the beginning of the banner. The subquery on
        // pg_class makes the statement fail on a server that has no such catalog, whatever its
        // version() says.
        std::unique_ptr<TqvDataset> dataset = AMetadataProvider->ExecSQLDatasetUR(
            AConnection,
            QStringLiteral("select cast(version() as char(10)), (select 1 from pg_catalog.pg_class "
                           "limit 1) as t"),
            nullptr);
        // Eof and FieldCount are checked before Fields(0) is touched; an empty result gives
        // scsMaybeSupport, not an error.
        if (dataset != nullptr && !dataset->Eof() && dataset->FieldCount() > 0 &&
            FieldText(dataset->Fields(0)) == QLatin1String("PostgreSQL"))
            return scsSupport;
        return scsMaybeSupport;
    });
}

bool ListPostgreSQLDatabases(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TSQLQualifiedNamesList* ANames) {
    // The query has no condition, so template databases are listed as well.
    return qvListCatalogNames(ASQLContext, AConnection,
                              QStringLiteral("SELECT datname FROM pg_database;"),
                              QStringLiteral("datname"), ANames);
}

std::unique_ptr<TSQLQualifiedName> GetPostgreSQLDefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                                QObject* AConnection) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return nullptr;
    bool found = false;
    const QString name = qvCatalogFirstValue(
        provider, AConnection, QStringLiteral("select cast(current_database() as varchar(255))"),
        &found);
    // Only the found flag decides between a name and null; the text itself is not examined here.
    return found ? qvCatalogName(ASQLContext, name, true) : nullptr;
}

bool GetPostgreSQLDefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                 TSQLIdentifiersCollection* ASchemas) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    // Asked on the connection the routine was given, which is the loading thread's own
    // copy during background loading.
    bool found = false;
    // The argument true adds the schemas searched implicitly, such as pg_catalog. The array is
    // joined into one text because only the first value of the first row is read: a result of
    // "pg_catalog;public" becomes two identifiers in that order.
    const QString path = qvCatalogFirstValue(
        provider, AConnection,
        QStringLiteral("select cast(array_to_string(current_schemas(true),';') as varchar(255))"),
        &found);
    if (!found)
        return false;
    // An empty text still splits into one empty piece, so the emptiness test keeps a nameless
    // schema out; the routine then returns true with nothing added.
    for (const QString& piece : path.split(QLatin1Char(';'))) {
        const QString schema = piece.trimmed();
        if (!schema.isEmpty())
            ASchemas->AddIdentifier(schema);
    }
    return true;
}

bool ListPostgreSQLSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TSQLIdentifiersCollection* ASchemas,
                           const TSQLQualifiedName* ADatabase) {
    // pg_namespace describes only the connected database. A named database is turned down here
    // without comparing it to the current one, unlike in LoadPostgreSQLObjects.
    if (qvCatalogProvider(ASQLContext) == nullptr || !qvIsQualifiedNameEmpty(ADatabase))
        return false;
    TqvIdentifiersFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(
        QStringLiteral("select nspname as name from pg_catalog.pg_namespace order by name"));
    fetcher.SetNameFieldName(QStringLiteral("name"));
    // The query has to be open before Load reads from it; when it cannot be opened, ASchemas is
    // left as it was.
    if (!qvOpenCatalogQuery(fetcher))
        return false;
    fetcher.Load(ASchemas);
    return true;
}

bool LoadPostgreSQLObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TqvMetadataContainer* AMetadataContainer,
                           TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    // pg_class shows only the objects of the connected database, so a request that names a
    // different one is refused before its objects could be reported under the wrong name.
    if (!qvIsQualifiedNameEmpty(ADatabase)) {
        std::unique_ptr<TSQLQualifiedName> current =
            ASQLContext->SyntaxProvider()->GetDefaultDatabaseName(ASQLContext, AConnection);
        if (!ASQLContext->IsQualifiedNamesEqual(ADatabase, current.get()))
            return false;
    }
    TqvPgSQLMetadataObjectFetcherFromQuery fetcher(ASQLContext, AConnection);
    // The inner select gives the columns the names that the outer condition and the fetcher use.
    // Each group of relkind letters is tied to its own filter marker, so views and tables can be
    // narrowed by different conditions. Other relations, such as indexes and sequences, match
    // neither group.
    fetcher.SetQuery(
        QStringLiteral("select * from (select ns.nspname as SCHEMANAME, c.relname as TABLENAME, "
                       "c.relkind as TABLETYPE  from pg_catalog.pg_class c    inner join "
                       "pg_catalog.pg_namespace ns on c.relnamespace=ns.oid) q where "
                       "((q.TABLETYPE='v' or q.TABLETYPE='m') and ") +
        QLatin1String(kqvFilterMarkerViews) +
        QStringLiteral(")or   ((q.TABLETYPE='r' or q.TABLETYPE='t' or q.TABLETYPE='f') and ") +
        QLatin1String(kqvFilterMarkerTables) + QStringLiteral(")"));
    fetcher.SetMetadataFilter(AMetadataFilter);
    fetcher.SetSchemaFieldName(QStringLiteral("SCHEMANAME"));
    fetcher.SetNameFieldName(QStringLiteral("TABLENAME"));
    fetcher.SetTypeFieldName(QStringLiteral("TABLETYPE"));
    // These letters and the ones below repeat those in the query's condition; a relkind added in
    // one place has to be added in the other too.
    fetcher.SetViewType(QStringList{QStringLiteral("v"), QStringLiteral("m")});
    fetcher.SetTableType(
        QStringList{QStringLiteral("r"), QStringLiteral("t"), QStringLiteral("f")});
    fetcher.SetDefaultObjectClass(&qvNewMetadataObject<TqvMetadataTable>);
    std::unique_ptr<TSQLIdentifiersCollection> systemSchemas =
        TSQLIdentifiersCollection::Create(ASQLContext);
    // IsSystemObject looks only at the pg_ prefix, which the views of information_schema do not
    // carry, so system schemas are also named outright.
    systemSchemas->AddIdentifier(QStringLiteral("pg_catalog"));
    systemSchemas->AddIdentifier(QStringLiteral("information_schema"));
    fetcher.SetSystemSchemaNames(systemSchemas.get());
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}

namespace {

// The names of a key's columns joined by ";", in the order of the key (the array's
// subscripts), not in the order of the table's columns.
QString KeyColumns(const QString& ATable, const QString& AKey) {
    // Builds a correlated subquery that expects pg_constraint under the alias c in the enclosing
    // select. With kt and conkey, a key whose conkey is {3,1} yields the name of column 3, then
    // that of column 1; without the order by k the sequence would not be guaranteed.
    return QStringLiteral("array_to_string(ARRAY(select a.attname from pg_catalog.pg_attribute a, "
                          "generate_subscripts(c.") +
           AKey + QStringLiteral(", 1) k where a.attrelid=") + ATable +
           QStringLiteral(".oid and a.attnum=c.") + AKey + QStringLiteral("[k] order by k),';')");
}

} // namespace

bool LoadPostgreSQLRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AMetadataContainer,
                             TqvMetadataFilter* AMetadataFilter,
                             const TSQLQualifiedName* ADatabase) {
    {
        // When the current database cannot be read, the comparison is skipped and loading goes on;
        // only two known, different names end it here.
        std::unique_ptr<TSQLQualifiedName> current =
            GetPostgreSQLDefaultDatabase(ASQLContext, AConnection);
        if (!qvIsQualifiedNameEmpty(ADatabase) && !qvIsQualifiedNameEmpty(current.get()) &&
            !ASQLContext->IsQualifiedNamesEqual(ADatabase, current.get()))
            return false;
    }
    // The null test comes first because the probe calls through the provider.
    TqvBaseMetadataProvider* provider = ASQLContext->MetadataProvider();
    if (provider == nullptr || ProbeRedshiftServer(provider, AConnection) == scsSupport ||
        !provider->CanExecSQL())
        return false;
    TqvMetadataRelationsFetcherFromQuery fetcher(ASQLContext, AConnection);
    // Each row is a whole foreign key, and the two column lists match by position: "a;b" against
    // "x;y" means a refers to x and b to y. The condition on contype leaves out primary key,
    // unique and check constraints.
    fetcher.SetQuery(
        QStringLiteral("select   current_database() as FK_TABLE_DATABASE,   kn.nspname as "
                       "FK_TABLE_SCHEMA,  kt.relname as FK_TABLE_NAME,   ") +
        KeyColumns(QStringLiteral("kt"), QStringLiteral("conkey")) +
        QStringLiteral(" as fk_field_name,   current_database() as PK_TABLE_DATABASE,   fn.nspname "
                       "as PK_TABLE_SCHEMA,   ft.relname as PK_TABLE_NAME,   ") +
        KeyColumns(QStringLiteral("ft"), QStringLiteral("confkey")) +
        QStringLiteral(
            " as pk_field_name from pg_catalog.pg_constraint c   inner join pg_catalog.pg_class "
            "kt on c.conrelid=kt.oid   inner join pg_catalog.pg_namespace kn on "
            "kt.relnamespace=kn.oid   inner join pg_catalog.pg_class ft on c.confrelid=ft.oid   "
            "inner join pg_catalog.pg_namespace fn on ft.relnamespace=fn.oid where "
            "c.contype='f'"));
    fetcher.SetMetadataFilter(AMetadataFilter);
    // The database columns are not read: the keys are those of the current database.
    qvSetRelationColumns(fetcher, false, QStringLiteral("PK_TABLE_SCHEMA"),
                         QStringLiteral("FK_TABLE_SCHEMA"));
    // Must be the separator KeyColumns joins with; otherwise a two-column key would be read as one
    // column called "a;b".
    fetcher.SetFieldsSeparator(QStringLiteral(";"));
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}

TqvSyntaxSupportConectedServer ProbeRedshiftServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                   QObject* AConnection) {
    return qvProbe(AMetadataProvider, [&] {
        // Preparing makes the server resolve the view without running the select, so a server that
        // lacks it raises an error and the return below is not reached. The deallocate frees the
        // statement name, which lets the probe run again in the same session.
        AMetadataProvider->ExecSQL(AConnection,
                                   QStringLiteral("prepare qvz_redshift_detect as select * from "
                                                  "SVV_REDSHIFT_SCHEMAS; deallocate "
                                                  "qvz_redshift_detect;"),
                                   nullptr);
        return scsSupport;
    });
}
