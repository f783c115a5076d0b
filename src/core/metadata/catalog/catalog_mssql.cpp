/*
 * Reads the catalog of a Microsoft SQL Server through SQL run by the metadata provider: it probes
 * the server, finds its version, lists linked servers, databases and schemas, and loads objects
 * and foreign keys into a metadata container. Most routines first get the major version, because
 * it decides which catalog tables can be queried, and then try their queries from the richest to
 * the plainest. A database other than the current one is reached by putting its name as a prefix
 * before each catalog table, while an empty prefix means the current database. A linked server is
 * reached through stored procedures instead. The bool results tell whether a step was handled, so
 * false lets a caller go on to its next fallback.
 */
#include "core/metadata/catalog/catalog_mssql.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_names.h"
#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <algorithm>

namespace {

// The reported version is clamped to this range, so 6 is treated as 7 and 16 as 15. A branch for a
// version above the upper bound is reached only after that bound is raised.
constexpr int kOldestMajor = 7;
constexpr int kNewestMajor = 15;
// From this major version (SQL Server 2005) the catalog views and linked servers exist.
constexpr int kCatalogViewsMajor = 9;
// Compared for equality, not as a lower bound: this version has table functions but keeps them in
// sysobjects, not in sys.all_objects.
constexpr int kSQLServer2000Major = 8;

// This batch is pasted inside the N'...' text of sp_executesql, so it must hold no single quote of
// its own. It ends right after the first argument of sp_tables_ex on purpose: a caller may append
// either ", @table_catalog = @database" or the next statement. An insert from exec fills columns
// by position, so the five columns must stay in the order in which the procedure returns them.
const QString kTablesExTempTable = QStringLiteral(
    "create table #tmp_tables (catalog_name varchar(4000), schema_name varchar(4000), "
    "object_name varchar(4000), object_type varchar(50), object_description varchar(4000)) "
    "insert into #tmp_tables(catalog_name, schema_name, object_name, object_type, "
    "object_description) exec sp_tables_ex @table_server = @server");

// Parts count from the innermost name. In a database name part 0 is the database and part 1 its
// linked server, whereas in a server name part 0 is the server. A missing part gives an empty
// string, so callers cannot tell it from a part with empty text.
QString PartText(const TSQLQualifiedName* AName, int AIndex) {
    const TastToken* part = AName->PartAt(AIndex);
    return part ? part->Token() : QString();
}

// The prefix of catalog views of the database: its name for the server and ".", or
// nothing for none.
QString DatabasePrefix(const TSQLQualifiedName* ADatabase) {
    // For a database the server spells as sales this gives "sales.", and "sales." + "sys.schemas"
    // reads that database's schemas. With no name the same query text runs against the current
    // database.
    return qvIsQualifiedNameEmpty(ADatabase)
               ? QString()
               : ADatabase->QualifiedNameForServer() + QStringLiteral(".");
}

// The prefix of one part of a name: that part written as a quoted name and ".".
QString PartPrefix(TqvBaseSQLContext* ASQLContext, const TSQLQualifiedName* AName, int AIndex) {
    // Only the chosen part is used, so for a name with both a database and a server, index 0
    // leaves the server out of the prefix.
    std::unique_ptr<TSQLQualifiedName> part =
        qvCatalogName(ASQLContext, PartText(AName, AIndex), true);
    return part->QualifiedNameForServer() + QStringLiteral(".");
}

// Runs the queries in order until one is opened and loaded into ANames.
bool ListNamesByFirstOf(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        const QStringList& AQueries, const QString& AColumn,
                        TSQLQualifiedNamesList* ANames) {
    // The order of the queries is their order of preference. The first success ends the loop, so
    // answers of later queries are not mixed into the list.
    for (const QString& query : AQueries)
        if (qvListCatalogNames(ASQLContext, AConnection, query, AColumn, ANames))
            return true;
    return false;
}

// The current database by the query's chosen column, or null.
std::unique_ptr<TSQLQualifiedName> DatabaseByQuery(TqvBaseSQLContext* ASQLContext,
                                                   TqvBaseMetadataProvider* AProvider,
                                                   QObject* AConnection, const QString& AQuery) {
    // A query the server rejects counts as "no name found", which lets GetMSSQLDefaultDatabase try
    // its second query instead of failing.
    try {
        std::unique_ptr<TqvDataset> dataset =
            AProvider->ExecSQLDatasetUR(AConnection, AQuery, nullptr);
        if (dataset == nullptr || dataset->Eof() || dataset->FieldCount() == 0)
            return nullptr;
        // A lone column with a value is taken whatever its name is. With several columns, or a
        // lone null, the field is looked up by the alias that both callers' queries give it.
        const TqvField* field = dataset->FieldCount() == 1 && !dataset->Fields(0)->IsNull()
                                    ? dataset->Fields(0)
                                    : dataset->FindField(QStringLiteral("CATALOG_NAME"));
        if (field == nullptr)
            return nullptr;
        // Without a syntax provider the name is taken as not case-sensitive. With one, every
        // setting but icsNonSensitive makes it case-sensitive.
        const bool caseSensitive =
            ASQLContext->SyntaxProvider() &&
            ASQLContext->SyntaxProvider()->IdentCaseSens() != icsNonSensitive;
        return qvCatalogName(ASQLContext, FieldText(field), caseSensitive);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The columns of the sp_tables answers.
void SetSpTablesColumns(TqvMetadataObjectFetcherFromQuery& AFetcher, const QString& ASchemaColumn,
                        TqvBaseSQLContext* ASQLContext,
                        std::unique_ptr<TSQLIdentifiersCollection>& ASystemSchemas) {
    // The schema column is a parameter because its name differs by source: TABLE_OWNER in
    // sp_tables, TABLE_SCHEM in sp_tables_ex and TABLE_SCHEMA in INFORMATION_SCHEMA.TABLES. The
    // other columns have the same names in all three.
    AFetcher.SetSchemaFieldName(ASchemaColumn);
    AFetcher.SetNameFieldName(QStringLiteral("TABLE_NAME"));
    AFetcher.SetTypeFieldName(QStringLiteral("TABLE_TYPE"));
    AFetcher.SetTableType(QStringLiteral("TABLE"));
    AFetcher.SetSystemTableType(QStringLiteral("SYSTEM TABLE"));
    AFetcher.SetViewType(QStringLiteral("VIEW"));
    AFetcher.SetSystemViewType(QStringLiteral("SYSTEM VIEW"));
    // The collection is handed back to the caller because the fetcher is given only a raw pointer
    // to it. The caller must keep it alive until loading has ended.
    ASystemSchemas = TSQLIdentifiersCollection::Create(ASQLContext);
    ASystemSchemas->AddIdentifier(QStringLiteral("sys"))->SetCaseSensitive(true);
    ASystemSchemas->AddIdentifier(QStringLiteral("INFORMATION_SCHEMA"))->SetCaseSensitive(true);
    AFetcher.SetSystemSchemaNames(ASystemSchemas.get());
}

// An sp_tables answer: handled only when opened with a TABLE_NAME column.
bool LoadBySpTables(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                    TqvMetadataContainer* AContainer, TqvMetadataFilter* AFilter,
                    const TSQLQualifiedName* ADatabase, const QString& AQuery,
                    const QString& ASchemaColumn) {
    TqvMetadataObjectFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(AQuery);
    fetcher.SetMetadataFilter(AFilter);
    std::unique_ptr<TSQLIdentifiersCollection> systemSchemas;
    SetSpTablesColumns(fetcher, ASchemaColumn, ASQLContext, systemSchemas);
    // The query has to be opened before the dataset can be examined. The column check turns away
    // an answer of another shape, so that the caller can try its next source instead of loading
    // rows without names.
    if (!qvOpenCatalogQuery(fetcher) ||
        fetcher.Dataset()->FindField(QStringLiteral("TABLE_NAME")) == nullptr)
        return false;
    // From here on the step counts as handled, even when the answer has no rows or the filter lets
    // none through.
    fetcher.LoadMetadata(AContainer, AFilter, ADatabase);
    return true;
}

// The arguments that all object loaders of one LoadMSSQLObjects call share. The pointers are
// borrowed, so the struct must not outlive that call. Database stays as the caller gave it and may
// be null or empty; the prefix made from it travels separately.
struct TLoadArgs {
    TqvBaseSQLContext* Context;
    QObject* Connection;
    TqvMetadataContainer* Container;
    TqvMetadataFilter* Filter;
    const TSQLQualifiedName* Database;
};

// Handles a database on a linked server, where the catalog views cannot be reached by a database
// prefix alone. Both names go in as string literals, not as quoted identifiers, because the
// procedure takes them as text.
bool LoadMSSQLLinkedServerObjects(const TLoadArgs& A, const QString& AServer,
                                  const QString& ADatabaseName) {
    QString query =
        QStringLiteral("exec dbo.sp_tables_ex @table_server=") + qvSQLStringLiteral(AServer);
    // With no database name the argument is left out, so the procedure applies its own default
    // rather than looking for a catalog with an empty name.
    if (!ADatabaseName.isEmpty())
        query += QStringLiteral(", @table_catalog=") + qvSQLStringLiteral(ADatabaseName);
    return LoadBySpTables(A.Context, A.Connection, A.Container, A.Filter, A.Database, query,
                          QStringLiteral("TABLE_SCHEM"));
}

// T-SQL lets the first statement of a batch call a procedure without "exec", and both forms are
// used. With the prefix "sales." they are "exec sales.dbo.sp_tables" and "sales.dbo.sp_tables". On
// a server older than the catalog views, LoadMSSQLObjects tries the first form through
// LoadMSSQLCatalogObjects and then the second.
bool LoadMSSQLObjectsBySpTables(const TLoadArgs& A, const QString& APrefix, bool AExec) {
    const QString query =
        (AExec ? QStringLiteral("exec ") : QString()) + APrefix + QStringLiteral("dbo.sp_tables");
    return LoadBySpTables(A.Context, A.Connection, A.Container, A.Filter, A.Database, query,
                          QStringLiteral("TABLE_OWNER"));
}

// Loads tables, views, synonyms and table functions with one query where the catalog views exist.
// Older servers have no sys schema, so they are sent to sp_tables.
bool LoadMSSQLCatalogObjects(const TLoadArgs& A, const QString& APrefix, int AVersion) {
    if (AVersion < kCatalogViewsMajor)
        return LoadMSSQLObjectsBySpTables(A, APrefix, true);
    const QString& P = APrefix;
    // The prefix is needed twice: as it stands before table names, and as a string literal inside
    // HAS_PERMS_BY_NAME. With the prefix "sales.", table orders of schema dbo is checked as
    // sales.[dbo].[orders]; with none, the literal '' leaves [dbo].[orders].
    const QString C = P.isEmpty() ? QStringLiteral("''") : qvSQLStringLiteral(P);
    TqvMetadataObjectFetcherFromQuery fetcher(A.Context, A.Connection);
    // The outer joins keep objects that have no description and are no synonym. The condition
    // minor_id=0 takes the description of the object itself; without it, each described column
    // would add another row for its table. The type column is a fixed two characters wide, so
    // RTRIM is needed for "U " to match the "U" set below. The permission check leaves out objects
    // the login cannot select from.
    fetcher.SetQuery(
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
                       "('IF','S','SN','TF','U','V') AND  HAS_PERMS_BY_NAME(") +
        C + QStringLiteral("+QUOTENAME(sh.name)+N'.'+QUOTENAME(ao.name),  'object','select')=1"));
    fetcher.SetMetadataFilter(A.Filter);
    fetcher.SetSchemaFieldName(QStringLiteral("TABLE_OWNER"));
    fetcher.SetNameFieldName(QStringLiteral("TABLE_NAME"));
    fetcher.SetTypeFieldName(QStringLiteral("TABLE_TYPE"));
    // System tables (S) and user tables (U) both load as tables here. The SYSTEM column, not the
    // type, tells which objects belong to the server.
    fetcher.SetTableType(QStringList{QStringLiteral("S"), QStringLiteral("U")});
    fetcher.SetViewType(QStringLiteral("V"));
    fetcher.SetSynonymType(QStringLiteral("SN"));
    // Inline (IF) and multi-statement (TF) table functions are loaded as procedures. The WHERE
    // list lets no scalar function through, so a new type has to be added both there and here.
    fetcher.SetProcedureType(QStringList{QStringLiteral("IF"), QStringLiteral("TF")});
    fetcher.SetLongDescriptionFieldName(QStringLiteral("DESCRIPTION"));
    fetcher.SetSystemFieldName(QStringLiteral("SYSTEM"));
    fetcher.SetSystemFieldValue(true);
    // Has a value only for synonyms, since the column comes from the outer join with sys.synonyms.
    fetcher.SetReferencedObjectNameFieldName(QStringLiteral("REFERENCED_OBJECT_NAME"));
    // A failure while reading makes the step not handled; what was added stays.
    try {
        return qvLoadCatalogQuery(fetcher, A.Container, A.Filter, A.Database);
    } catch (const std::exception&) {
        return false;
    }
}

bool CatalogTableExists(const TLoadArgs& A, const QString& ATable) {
    return qvCatalogTableExists(A.Context->MetadataProvider(), A.Connection, ATable);
}

// Adds the functions that return a table, which sp_tables does not list. The branches depend on
// both the version and a check that the tables can be read. Version 7 has no user-defined
// functions and gets false, as does a newer server whose sys.all_objects cannot be read, because
// the second branch accepts version 8 alone.
bool LoadMSSQLTableFunctions(const TLoadArgs& A, const QString& P, int AVersion) {
    QString query;
    if (AVersion >= kCatalogViewsMajor &&
        CatalogTableExists(A, P + QStringLiteral("sys.all_objects"))) {
        // The first type list also names the scalar kinds FN and FS, but the second condition
        // narrows the result to IF, TF and FT. Both conditions must accept a type for its
        // functions to appear.
        query = QStringLiteral("SELECT SCHEMA_NAME(udf.schema_id) AS PROCEDURE_SCHEMA, udf.name AS "
                               "PROCEDURE_NAME, CASE udf.is_ms_shipped WHEN 0 THEN N'PROCEDURE' "
                               "WHEN 1 THEN N'SYSTEM PROCEDURE' END AS PROCEDURE_TYPE FROM ") +
                P +
                QStringLiteral("sys.all_objects AS udf WHERE (udf.type in ('TF', 'FN', 'IF', "
                               "'FS', 'FT'))and  (('IF' = udf.type)or('TF' = udf.type)or('FT' = "
                               "udf.type)) ORDER BY PROCEDURE_SCHEMA,PROCEDURE_NAME");
    } else if (AVersion == kSQLServer2000Major &&
               CatalogTableExists(A, P + QStringLiteral("dbo.sysobjects")) &&
               CatalogTableExists(A, P + QStringLiteral("dbo.sysusers"))) {
        // The inner CASE numbers scalar functions 1, multi-statement table functions 2 and inline
        // ones 3, and only 2 and 3 are kept. The last condition drops shipped and system objects,
        // so every row that remains has the type PROCEDURE. The schema is the owner's name from
        // sysusers, as this version ties objects to users.
        query =
            QStringLiteral(
                "SELECT sudf.name AS PROCEDURE_SCHEMA, udf.name AS PROCEDURE_NAME, CASE "
                "WHEN (OBJECTPROPERTY(udf.id, N'IsMSShipped')=1)or(1=OBJECTPROPERTY(udf."
                "id, N'IsSystemTable')) THEN N'SYSTEM PROCEDURE' ELSE N'PROCEDURE' END as "
                "PROCEDURE_TYPE FROM ") +
            P + QStringLiteral("dbo.sysobjects AS udf INNER JOIN ") + P +
            QStringLiteral(
                "dbo.sysusers AS sudf ON sudf.uid = udf.uid WHERE (udf.xtype in ( 'TF', 'FN', "
                "'IF') and udf.name not like N'#%%')and(((case when 1 = OBJECTPROPERTY(udf.id, "
                "N'IsScalarFunction') then 1 when 1 = OBJECTPROPERTY(udf.id, N'IsInlineFunction') "
                "then 3 when 1 = OBJECTPROPERTY(udf.id, N'IsTableFunction') then 2 else 0 end) in "
                "(3,2))and CAST(CASE WHEN (OBJECTPROPERTY(udf.id, N'IsMSShipped')=1) THEN 1 WHEN 1 "
                "= OBJECTPROPERTY(udf.id, N'IsSystemTable') THEN 1 ELSE 0 END AS bit)=0) ORDER BY "
                "PROCEDURE_SCHEMA,PROCEDURE_NAME");
    } else {
        return false;
    }
    TqvMetadataObjectFetcherFromQuery fetcher(A.Context, A.Connection);
    fetcher.SetQuery(query);
    fetcher.SetMetadataFilter(A.Filter);
    fetcher.SetSchemaFieldName(QStringLiteral("PROCEDURE_SCHEMA"));
    fetcher.SetNameFieldName(QStringLiteral("PROCEDURE_NAME"));
    fetcher.SetTypeFieldName(QStringLiteral("PROCEDURE_TYPE"));
    fetcher.SetProcedureType(QStringLiteral("PROCEDURE"));
    // Only the query on sys.all_objects can return this type; the one for version 8 filters such
    // rows out.
    fetcher.SetSystemProcedureType(QStringLiteral("SYSTEM PROCEDURE"));
    return qvLoadCatalogQuery(fetcher, A.Container, A.Filter, A.Database);
}

// Adds synonyms, which sp_tables leaves out. They came with the same version as the catalog views,
// so older servers are turned away before any query runs.
bool LoadMSSQLSynonyms(const TLoadArgs& A, const QString& P, int AVersion) {
    if (AVersion < kCatalogViewsMajor ||
        !CatalogTableExists(A, P + QStringLiteral("sys.all_objects")))
        return false;
    TqvMetadataObjectFetcherFromQuery fetcher(A.Context, A.Connection);
    // The CASE turns the shipped flag into two type texts, so the fetcher can tell system synonyms
    // by type and needs no system column as in LoadMSSQLCatalogObjects.
    fetcher.SetQuery(
        QStringLiteral("SELECT SCHEMA_NAME(syn.schema_id) AS SYNONYM_SCHEMA, syn.name AS "
                       "SYNONYM_NAME, CASE syn.is_ms_shipped WHEN 0 THEN N'SYNONYM' WHEN 1 THEN "
                       "N'SYSTEM SYNONYM' END AS SYNONYM_TYPE,  syn.base_object_name as "
                       "REFERENCED_OBJECT_NAME FROM ") +
        P + QStringLiteral("sys.synonyms AS syn ORDER BY SYNONYM_SCHEMA,SYNONYM_NAME"));
    fetcher.SetMetadataFilter(A.Filter);
    fetcher.SetSchemaFieldName(QStringLiteral("SYNONYM_SCHEMA"));
    fetcher.SetNameFieldName(QStringLiteral("SYNONYM_NAME"));
    fetcher.SetTypeFieldName(QStringLiteral("SYNONYM_TYPE"));
    fetcher.SetSynonymType(QStringLiteral("SYNONYM"));
    fetcher.SetSystemSynonymType(QStringLiteral("SYSTEM SYNONYM"));
    fetcher.SetReferencedObjectNameFieldName(QStringLiteral("REFERENCED_OBJECT_NAME"));
    return qvLoadCatalogQuery(fetcher, A.Container, A.Filter, A.Database);
}

// The plainest source: the standard view gives schema, name and type, but no descriptions,
// synonyms or functions.
bool LoadMSSQLInformationSchemaObjects(const TLoadArgs& A, const QString& P) {
    TqvMetadataObjectFetcherFromQuery fetcher(A.Context, A.Connection);
    fetcher.SetQuery(
        QStringLiteral("select cast(TABLE_SCHEMA as varchar(255)) as "
                       "TABLE_SCHEMA,cast(TABLE_NAME as varchar(255)) as "
                       "TABLE_NAME,cast(TABLE_TYPE as varchar(255)) as TABLE_TYPE from ") +
        P + QStringLiteral("INFORMATION_SCHEMA.TABLES"));
    fetcher.SetMetadataFilter(A.Filter);
    std::unique_ptr<TSQLIdentifiersCollection> systemSchemas;
    SetSpTablesColumns(fetcher, QStringLiteral("TABLE_SCHEMA"), A.Context, systemSchemas);
    // This view calls a table BASE TABLE, not TABLE. The line has to follow SetSpTablesColumns,
    // which sets the spelling that sp_tables uses.
    fetcher.SetTableType(QStringLiteral("BASE TABLE"));
    return qvLoadCatalogQuery(fetcher, A.Container, A.Filter, A.Database);
}

} // namespace

// Attribute 1 of sp_server_info is the name of the DBMS. A server that answers with the expected
// column but another name may still be compatible, so it gets scsMaybeSupport; an answer without
// that column means no support.
TqvSyntaxSupportConectedServer ProbeMSSQLServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                QObject* AConnection) {
    return qvProbe(AMetadataProvider, [&] {
        std::unique_ptr<TqvDataset> dataset = AMetadataProvider->ExecSQLDatasetUR(
            AConnection, QStringLiteral("exec sp_server_info 1"), nullptr);
        const TqvField* field =
            dataset ? dataset->FindField(QStringLiteral("attribute_value")) : nullptr;
        if (field == nullptr)
            return scsNotSupport;
        return FieldText(field).compare(QLatin1String("Microsoft SQL Server"),
                                        Qt::CaseInsensitive) == 0
                   ? scsSupport
                   : scsMaybeSupport;
    });
}

// Every call runs a query, since nothing is cached, so callers keep the result in a local variable
// when they need it more than once. An unusable provider, an empty answer and an exception all
// give the unknown version, which is not clamped.
int GetMSSQLMajorVersion(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection) {
    if (AMetadataProvider == nullptr || !AMetadataProvider->CanExecSQL())
        return kqvMSSQLUnknownMajorVersion;
    try {
        // The major version is the top byte of @@microsoftversion. For 0x0F0007D0, dividing by
        // 0x1000000 drops the lower three bytes and leaves 15; the mask keeps just that byte.
        std::unique_ptr<TqvDataset> dataset = AMetadataProvider->ExecSQLDatasetUR(
            AConnection,
            QStringLiteral("SELECT (@@microsoftversion / 0x1000000) & 0xff AS [VersionMajor]"),
            nullptr);
        if (dataset == nullptr || dataset->Eof() || dataset->FieldCount() == 0)
            return kqvMSSQLUnknownMajorVersion;
        const int major = dataset->Fields(0)->AsInteger();
        return std::clamp(major, kOldestMajor, kNewestMajor);
    } catch (const std::exception&) {
        return kqvMSSQLUnknownMajorVersion;
    }
}

// Gives null when there is no usable provider, when INFORMATION_SCHEMA.TABLES cannot be read or
// when neither query yields a name. The loaders take null as "current database unknown" and then
// query without a prefix.
std::unique_ptr<TSQLQualifiedName> GetMSSQLDefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                           QObject* AConnection) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr ||
        !qvCatalogTableExists(provider, AConnection, QStringLiteral("INFORMATION_SCHEMA.TABLES")))
        return nullptr;
    std::unique_ptr<TSQLQualifiedName> name =
        DatabaseByQuery(ASQLContext, provider, AConnection,
                        QStringLiteral("select cast(DB_NAME() as varchar(255)) as CATALOG_NAME"));
    // The view covers the current database alone, so its catalog column can stand in for
    // DB_NAME(). It has no row to offer when the login sees no tables, and the result is then
    // null.
    if (name == nullptr)
        name = DatabaseByQuery(ASQLContext, provider, AConnection,
                               QStringLiteral("select distinct cast(TABLE_CATALOG as varchar(255)) "
                                              "as CATALOG_NAME from INFORMATION_SCHEMA.TABLES"));
    return name;
}

// Adds the database user's name first and dbo after it, so the order of the collection follows the
// order of lookup. If the query throws, false is returned and dbo is not added either.
bool GetMSSQLDefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                            TSQLIdentifiersCollection* ASchemas) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    try {
        std::unique_ptr<TqvDataset> dataset = provider->ExecSQLDatasetUR(
            AConnection, QStringLiteral("select cast(USER_NAME() as varchar(255)) as user_name"),
            nullptr);
        if (dataset != nullptr && !dataset->Eof()) {
            const TqvField* field = FirstTextField(dataset.get());
            // A null user name is skipped without failing, which leaves dbo as the schema to add.
            if (field != nullptr && !field->IsNull())
                ASchemas->AddIdentifier(FieldText(field));
        }
    } catch (const std::exception&) {
        return false;
    }
    // For a user who is dbo the name has just been added, and this check keeps it from appearing
    // twice.
    if (!ASchemas->ContainsSameIdStr(QStringLiteral("dbo")))
        ASchemas->AddIdentifier(QStringLiteral("dbo"));
    return true;
}

bool ListMSSQLLinkedServers(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                            TSQLQualifiedNamesList* ANames) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    // sys.servers is one of the catalog views, so the version is checked before it is queried.
    if (provider == nullptr || GetMSSQLMajorVersion(provider, AConnection) < kCatalogViewsMajor)
        return false;
    // Server id 0 is the local server itself, which is no linked server.
    return qvListCatalogNames(
        ASQLContext, AConnection,
        QStringLiteral("select srv.name from sys.servers srv where srv.server_id != 0"),
        QStringLiteral("name"), ANames);
}

// Without a server, lists the databases of the connected one; with a server, the catalogs of that
// linked server. The queries of each list share a result column name, because ListNamesByFirstOf
// takes one name for all of them.
bool ListMSSQLDatabases(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TSQLQualifiedNamesList* ANames, const TSQLQualifiedName* AServer) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    const int version = GetMSSQLMajorVersion(provider, AConnection);
    const QString sysDatabases = QStringLiteral(
        "SELECT dtb.name AS DATABASE_NAME FROM master.dbo.sysdatabases AS dtb ORDER BY "
        "DATABASE_NAME ASC");
    const QString spDatabases = QStringLiteral("EXEC sp_databases");
    if (qvIsQualifiedNameEmpty(AServer)) {
        // These two work without the sys schema. On newer servers sys.databases is put in front of
        // them, and they remain as fallbacks.
        QStringList queries{sysDatabases, spDatabases};
        if (version >= kCatalogViewsMajor)
            queries.prepend(
                QStringLiteral("SELECT dtb.name AS DATABASE_NAME FROM "
                               "master.sys.databases AS dtb ORDER BY DATABASE_NAME ASC"));
        return ListNamesByFirstOf(ASQLContext, AConnection, queries,
                                  QStringLiteral("DATABASE_NAME"), ANames);
    }
    if (version < kCatalogViewsMajor)
        return false;
    const QString server = PartText(AServer, 0);
    // If sp_catalogs gives no answer, the catalogs are gathered from the tables of the linked
    // server: sp_tables_ex fills a temporary table and the distinct names are selected from it.
    // The server's name is passed as the @server parameter, outside the N'...' text, so its quotes
    // are doubled once and not twice. Dropping the table at the end belongs to the same batch that
    // creates it.
    const QStringList queries{
        QStringLiteral("exec master.dbo.sp_catalogs ") + qvSQLStringLiteral(server),
        QStringLiteral("exec master.dbo.sp_executesql N'") + kTablesExTempTable +
            QStringLiteral(" select distinct catalog_name from #tmp_tables drop table "
                           "#tmp_tables', N'@server nvarchar(4000)', @server = ") +
            qvSQLStringLiteral(server)};
    return ListNamesByFirstOf(ASQLContext, AConnection, queries, QStringLiteral("CATALOG_NAME"),
                              ANames);
}

bool ListMSSQLSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                      TSQLIdentifiersCollection* ASchemas, const TSQLQualifiedName* ADatabase) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    const int version = GetMSSQLMajorVersion(provider, AConnection);
    TqvIdentifiersFetcherFromQuery fetcher(ASQLContext, AConnection);
    // No name or a single part means a database of the connected server, read directly. More parts
    // mean that part 1 is a linked server, whose schemas have to be derived from its tables.
    if (qvIsQualifiedNameEmpty(ADatabase) || ADatabase->Count() == 1) {
        const QString P = DatabasePrefix(ADatabase);
        // Before the catalog views, an object's schema was its owner, so the users are listed
        // instead; the two conditions leave out database roles and application roles.
        fetcher.SetQuery(version >= kCatalogViewsMajor
                             ? QStringLiteral("select NAME from ") + P +
                                   QStringLiteral("SYS.SCHEMAS order by NAME")
                             : QStringLiteral("select NAME from ") + P +
                                   QStringLiteral("SYSUSERS where ISSQLROLE=0 and ISAPPROLE=0 "
                                                  "order by NAME"));
        fetcher.SetNameFieldName(QStringLiteral("NAME"));
    } else {
        if (version < kCatalogViewsMajor)
            return false;
        const QString database = PartText(ADatabase, 0);
        // The text continues the unfinished sp_tables_ex call of kTablesExTempTable with its
        // second argument. An empty database name is sent as the keyword null, without quotes, so
        // the procedure gets no catalog to filter by; a quoted empty string would be a name. A
        // schema without tables does not appear, since the names come from table rows.
        fetcher.SetQuery(
            QStringLiteral("exec master.dbo.sp_executesql N'") + kTablesExTempTable +
            QStringLiteral(", @table_catalog = @database select distinct schema_name "
                           "from #tmp_tables drop table #tmp_tables', N'@server "
                           "nvarchar(4000), @database nvarchar(4000)', @server = ") +
            qvSQLStringLiteral(PartText(ADatabase, 1)) + QStringLiteral(", @database = ") +
            (database.isEmpty() ? QStringLiteral("null") : qvSQLStringLiteral(database)));
        fetcher.SetNameFieldName(QStringLiteral("SCHEMA_NAME"));
    }
    if (!qvOpenCatalogQuery(fetcher))
        return false;
    fetcher.Load(ASchemas);
    return true;
}

// Works out where the database lives, then tries the sources in order until one is handled:
// catalog views, sp_tables with its additions, and INFORMATION_SCHEMA.
bool LoadMSSQLObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                      TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                      const TSQLQualifiedName* ADatabase) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    const std::unique_ptr<TSQLQualifiedName> current =
        GetMSSQLDefaultDatabase(ASQLContext, AConnection);
    QString linkedServer;
    QString databaseName;
    QString prefix;
    // The three strings stay empty when no database is asked for, when the current one is unknown
    // or when both are the same. With master current, a request for sales gives the prefix
    // "sales."; a request for sales on linked server SRV2 sets linkedServer to SRV2 and
    // databaseName to sales.
    if (!qvIsQualifiedNameEmpty(ADatabase) && !qvIsQualifiedNameEmpty(current.get()) &&
        !ASQLContext->IsQualifiedNamesEqual(ADatabase, current.get())) {
        databaseName = PartText(ADatabase, 0);
        if (ADatabase->Count() >= 2) {
            linkedServer = PartText(ADatabase, 1);
            // Takes effect only if the server part has empty text. The code then goes on as for a
            // local database, and the prefix must not contain the server part.
            prefix = PartPrefix(ASQLContext, ADatabase, 0);
        } else {
            prefix = DatabasePrefix(ADatabase);
        }
    }
    const int version = GetMSSQLMajorVersion(provider, AConnection);
    const TLoadArgs args{ASQLContext, AConnection, AMetadataContainer, AMetadataFilter, ADatabase};
    // The result is final for a linked server: the later steps would query the connected server
    // and load objects of the wrong place.
    if (!linkedServer.isEmpty())
        return LoadMSSQLLinkedServerObjects(args, linkedServer, databaseName);
    if (LoadMSSQLCatalogObjects(args, prefix, version))
        return true;
    // A plain sp_tables answer holds tables and views only, so functions and synonyms are added by
    // their own queries. Their results are ignored because the tables alone make the load handled;
    // servers without these objects simply add nothing.
    if (LoadMSSQLObjectsBySpTables(args, prefix, false)) {
        LoadMSSQLTableFunctions(args, prefix, version);
        LoadMSSQLSynonyms(args, prefix, version);
        return true;
    }
    return LoadMSSQLInformationSchemaObjects(args, prefix);
}

// Loads one row for each column of each foreign key. The two queries return the same column names,
// so a single set-up of the fetcher serves both; a column renamed in one must be renamed in the
// other.
bool LoadMSSQLRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TqvMetadataContainer* AMetadataContainer,
                        TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    const int version = GetMSSQLMajorVersion(provider, AConnection);
    const std::unique_ptr<TSQLQualifiedName> current =
        GetMSSQLDefaultDatabase(ASQLContext, AConnection);
    QString prefix;
    QString database;
    // With no usable comparison, or with the current database requested, the tables need no prefix
    // and the rows carry the current database's name, which is empty if that is unknown.
    if (qvIsQualifiedNameEmpty(ADatabase) || qvIsQualifiedNameEmpty(current.get()) ||
        ASQLContext->IsQualifiedNamesEqual(ADatabase, current.get())) {
        database = current ? current->QualifiedNameWithoutQuotes() : QString();
    } else {
        prefix = DatabasePrefix(ADatabase);
        database = ADatabase->QualifiedNameWithoutQuotes();
    }
    // The database's name is a string literal of the query: its quotes are doubled.
    const QString B = qvSQLStringLiteral(database);
    const QString& P = prefix;
    QString query;
    if (version >= kCatalogViewsMajor) {
        // DB_NAME(DB_ID(...)) returns the name as the server stores it, whatever its spelling in
        // the request. The same name is given to both sides because a foreign key cannot cross
        // databases. PK columns come from the referenced table and FK columns from the table that
        // owns the constraint. Column ids are unique only within a table, so each column join also
        // compares object_id.
        query =
            QStringLiteral("select  cast(DB_NAME(DB_ID(") + B +
            QStringLiteral(")) as varchar(255)) as PK_TABLE_DATABASE, cast(ps.name as "
                           "varchar(255)) as PK_SCHEMA_NAME, cast(po.name as varchar(255)) as "
                           "PK_TABLE_NAME, cast(pc.name as varchar(255)) as PK_FIELD_NAME, "
                           "cast(DB_NAME(DB_ID(") +
            B +
            QStringLiteral(")) as varchar(255)) as FK_TABLE_DATABASE, cast(fs.name as "
                           "varchar(255)) as FK_SCHEMA_NAME, cast(fo.name as varchar(255)) as "
                           "FK_TABLE_NAME, cast(fc.name as varchar(255)) as FK_FIELD_NAME, "
                           "fk.constraint_column_id as ORDINAL from ") +
            P + QStringLiteral("sys.foreign_key_columns fk inner join ") + P +
            QStringLiteral("sys.all_objects fo on fo.object_id=fk.parent_object_id inner join ") +
            P + QStringLiteral("sys.schemas fs on fs.schema_id=fo.schema_id inner join ") + P +
            QStringLiteral("sys.all_columns fc on fk.parent_column_id=fc.column_id and "
                           "fo.object_id=fc.object_id inner join ") +
            P +
            QStringLiteral("sys.all_objects po on po.object_id=fk.referenced_object_id inner "
                           "join ") +
            P + QStringLiteral("sys.schemas ps on ps.schema_id=po.schema_id inner join ") + P +
            QStringLiteral("sys.all_columns pc on fk.referenced_column_id=pc.column_id and "
                           "po.object_id=pc.object_id order by fk.parent_object_id, "
                           "fk.referenced_object_id, fk.constraint_column_id");
    } else {
        // KEY_COLUMN_USAGE is joined twice: ff holds the columns of the foreign key, pf those of
        // the unique constraint it refers to. Equal ordinal positions pair the columns; without
        // that condition a key of two columns would give four rows instead of two. Names are
        // compared together with schema and catalog, as a constraint name alone may repeat in
        // another schema.
        query =
            QStringLiteral(
                "select  cast(pf.TABLE_CATALOG as varchar(255)) as PK_TABLE_DATABASE, "
                "cast(pf.TABLE_SCHEMA as varchar(255)) as PK_SCHEMA_NAME, cast(pf.TABLE_NAME  "
                "as varchar(255)) as PK_TABLE_NAME, cast(pf.COLUMN_NAME  as varchar(255)) as "
                "PK_FIELD_NAME, cast(ff.TABLE_CATALOG  as varchar(255)) as FK_TABLE_DATABASE, "
                "cast(ff.TABLE_SCHEMA as varchar(255)) as FK_SCHEMA_NAME, cast(ff.TABLE_NAME as "
                "varchar(255)) as FK_TABLE_NAME, cast(ff.COLUMN_NAME as varchar(255)) as "
                "FK_FIELD_NAME, pf.ORDINAL_POSITION as ORDINAL from ") +
            P + QStringLiteral("INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS rc, ") + P +
            QStringLiteral("INFORMATION_SCHEMA.KEY_COLUMN_USAGE ff, ") + P +
            QStringLiteral("INFORMATION_SCHEMA.KEY_COLUMN_USAGE pf where "
                           "(rc.CONSTRAINT_NAME=ff.CONSTRAINT_NAME)and "
                           "(rc.CONSTRAINT_SCHEMA=ff.CONSTRAINT_SCHEMA)and "
                           "(rc.CONSTRAINT_CATALOG=ff.CONSTRAINT_CATALOG)and "
                           "(rc.UNIQUE_CONSTRAINT_NAME=pf.CONSTRAINT_NAME)and "
                           "(rc.UNIQUE_CONSTRAINT_SCHEMA=pf.CONSTRAINT_SCHEMA)and "
                           "(rc.UNIQUE_CONSTRAINT_CATALOG=pf.CONSTRAINT_CATALOG)and "
                           "(ff.ORDINAL_POSITION=pf.ORDINAL_POSITION) order by pf.TABLE_SCHEMA, "
                           "pf.TABLE_NAME, ff.TABLE_SCHEMA, ff.TABLE_NAME, pf.ORDINAL_POSITION");
    }
    TqvMetadataRelationsFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(query);
    fetcher.SetMetadataFilter(AMetadataFilter);
    qvSetRelationColumns(fetcher, true, QStringLiteral("PK_SCHEMA_NAME"),
                         QStringLiteral("FK_SCHEMA_NAME"));
    // The position within the key lets the columns of a composite key be put in order: 1 for its
    // first pair, 2 for its second.
    fetcher.SetOrdinalFieldName(QStringLiteral("ORDINAL"));
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}
