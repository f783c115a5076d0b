/*
 * Answers catalog questions about DB2 by running SQL on the connection and feeding the rows to
 * fetchers. Both object loaders go through LoadDB2ObjectsWith, which builds the table query for
 * its flavour, loads it, and then adds the table functions; the table query alone decides the
 * result. Objects and relations share a prefix step that asks for the current server and compares
 * it with the wanted database. Without a provider that can run SQL, the loaders and lists return
 * false and the default database is null.
 */
#include "core/metadata/catalog/catalog_db2.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_names.h"
#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <initializer_list>

namespace {

// The schemas of the server's own objects; DB2 for i adds its own two in front.
constexpr const char* kDB2SystemSchemas[] = {"syscat",  "sysfun",   "sysibm",   "sysstat",
                                             "sysproc", "systools", "sysibmadm"};
constexpr const char* kDB2iSystemSchemas[] = {"qsys", "qsys2"};

// The field list of the fields query that only tests whether a table can be read.
const QString kDB2TableTestFields = QStringLiteral("1 as dummy_value");

// The caller owns the list, while the fetchers get only a raw pointer to it, so it has to stay
// alive until the last load is done.
std::unique_ptr<TSQLIdentifiersCollection> DB2SystemSchemas(TqvBaseSQLContext* ASQLContext,
                                                            bool ADB2i) {
    std::unique_ptr<TSQLIdentifiersCollection> schemas =
        TSQLIdentifiersCollection::Create(ASQLContext);
    if (ADB2i)
        for (const char* schema : kDB2iSystemSchemas)
            schemas->AddIdentifier(QString::fromLatin1(schema));
    for (const char* schema : kDB2SystemSchemas)
        schemas->AddIdentifier(QString::fromLatin1(schema));
    return schemas;
}

QString DB2Marker(const char* AMarker) {
    return QString::fromLatin1(AMarker);
}

// The catalog names of another database than the current server: its name for the
// server and "."; nothing for the current server or when either is unknown.
QString DB2DatabasePrefix(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          const TSQLQualifiedName* ADatabase) {
    // Tested first, so the usual case of no database costs no query; otherwise each call asks the
    // server for its name again.
    if (qvIsQualifiedNameEmpty(ADatabase))
        return QString();
    const std::unique_ptr<TSQLQualifiedName> current =
        GetDB2DefaultDatabase(ASQLContext, AConnection);
    if (qvIsQualifiedNameEmpty(current.get()) ||
        ASQLContext->IsQualifiedNamesEqual(ADatabase, current.get()))
        return QString();
    // If the server form of the name is SALES, the result is "SALES." and the catalog table
    // becomes SALES.sysibm.systables.
    return ADatabase->QualifiedNameForServer() + QStringLiteral(".");
}

// The type conditions shared by both object catalogs: each letter group under the
// filter condition of the kind it is listed as.
QString DB2ObjectTypeConditions() {
    // In SQL "and" binds tighter than "or", so each letter group is tied to its own marker without
    // outer parentheses. The text starts with "where" and closes with "for fetch only", so it has
    // to be the last part of the query. TABLE_TYPE is the alias both object queries give to their
    // type column.
    return QStringLiteral("where (TABLE_TYPE in ('H','L','P','T','U'))and(") +
           DB2Marker(kqvFilterMarkerTables) +
           QStringLiteral(") or (TABLE_TYPE in ('V','W','M','S'))and(") +
           DB2Marker(kqvFilterMarkerViews) + QStringLiteral(") or (TABLE_TYPE in ('A','N'))and(") +
           DB2Marker(kqvFilterMarkerSynonyms) + QStringLiteral(") for fetch only");
}

// What the two steps of one object load have in common. All the pointers are borrowed: the struct
// frees nothing, and what they point to must outlive the load.
struct TDB2LoadArgs {
    TqvBaseSQLContext* Context;
    QObject* Connection;
    TqvMetadataContainer* Container;
    TqvMetadataFilter* Filter;
    const TSQLQualifiedName* Database;
    const TSQLIdentifiersCollection* SystemSchemas;
};

QStringList DB2TypeLetters(std::initializer_list<const char*> ALetters) {
    QStringList list;
    for (const char* letter : ALetters)
        list << QString::fromLatin1(letter);
    return list;
}

// Type S (materialized query tables) and N (nicknames) are read as tables although the
// filter selects them under the views and synonyms conditions.
bool LoadDB2TablesQuery(const TDB2LoadArgs& A, const QString& AQuery, bool ADescriptions) {
    // The field names set here are the aliases of the inner selects in LoadDB2ObjectsWith, not the
    // catalog's own column names, which is how one setup serves both flavours. An alias changed
    // there has to be changed here as well.
    TqvMetadataObjectFetcherFromQuery fetcher(A.Context, A.Connection);
    fetcher.SetQuery(AQuery);
    fetcher.SetMetadataFilter(A.Filter);
    fetcher.SetSchemaFieldName(QStringLiteral("TABLE_SCHEMA"));
    fetcher.SetNameFieldName(QStringLiteral("TABLE_NAME"));
    fetcher.SetTypeFieldName(QStringLiteral("TABLE_TYPE"));
    fetcher.SetReferencedSchemaFieldName(QStringLiteral("REF_TABLE_SCHEMA"));
    fetcher.SetReferencedNameFieldName(QStringLiteral("REF_TABLE_NAME"));
    // The DESCRIPTION column is in the query only when the caller spliced it in, so it is named to
    // the fetcher only then.
    if (ADescriptions)
        fetcher.SetLongDescriptionFieldName(QStringLiteral("DESCRIPTION"));
    // The lists must cover each letter that DB2ObjectTypeConditions lets through: 7 table letters,
    // 3 view letters and 1 synonym letter make up the 11 of its three groups. A letter added to
    // the conditions needs a place here too.
    fetcher.SetTableType(DB2TypeLetters({"H", "L", "P", "N", "S", "T", "U"}));
    fetcher.SetViewType(DB2TypeLetters({"V", "W", "M"}));
    fetcher.SetSynonymType(QStringLiteral("A"));
    fetcher.SetSystemSchemaNames(A.SystemSchemas);
    fetcher.SetTrimSpaces(true);
    fetcher.SetTrimQuotes(true);
    return qvLoadCatalogQuery(fetcher, A.Container, A.Filter, A.Database);
}

// The table functions of the routines catalog (of the current server), when it can be
// read; a query that cannot be opened is passed over.
void LoadDB2TableFunctions(const TDB2LoadArgs& A, const QString& ARoutinesTable) {
    // The check opens a small query of its own, so a server without a readable routines catalog
    // skips this step quietly and keeps the tables already loaded.
    if (!IsDB2TableExists(A.Context, A.Connection, ARoutinesTable))
        return;
    TqvMetadataObjectFetcherFromQuery fetcher(A.Context, A.Connection);
    fetcher.SetQuery(QStringLiteral("select * from ") + ARoutinesTable +
                     QStringLiteral(" where routinetype = 'F' and function_type = 'T' and (") +
                     DB2Marker(kqvFilterMarkerProcedures) + QStringLiteral(") FOR FETCH ONLY"));
    fetcher.SetMetadataFilter(A.Filter);
    fetcher.SetSchemaFieldName(QStringLiteral("ROUTINESCHEMA"));
    fetcher.SetNameFieldName(QStringLiteral("ROUTINENAME"));
    // No type column is named for this query, so the class of the objects comes from this default:
    // table functions are listed as procedures.
    fetcher.SetDefaultObjectClass(&qvNewMetadataObject<TqvMetadataProcedure>);
    fetcher.SetSystemSchemaNames(A.SystemSchemas);
    fetcher.SetTrimSpaces(true);
    fetcher.SetTrimQuotes(true);
    // The result is dropped on purpose of the contract above: the table functions are an extra and
    // do not change what the object load reports.
    qvLoadCatalogQuery(fetcher, A.Container, A.Filter, A.Database);
}

// The description column DB2 for i offers: its LABEL, else its TABLE_TEXT, else none. Only
// the catalog's columns are asked for: no row of it is read.
QString DB2iDescriptionColumn(TqvBaseMetadataProvider* AProvider, QObject* AConnection,
                              const QString& APrefix) {
    const std::unique_ptr<TqvDataset> tables = AProvider->ExecSQLDatasetUR(
        AConnection,
        QStringLiteral("select * from ") + APrefix + QStringLiteral("qsys2.systables where 1 = 0"),
        nullptr);
    // Without a dataset the columns cannot be checked, so the objects are loaded without
    // descriptions.
    if (tables == nullptr)
        return QString();
    // The text is spliced between two columns of a select list, hence the comma at its end. An
    // empty result leaves the list valid, since the column before it already brings its own comma.
    if (tables->FindField(QStringLiteral("LABEL")) != nullptr)
        return QStringLiteral(" cast(label as varchar(254)) as DESCRIPTION, ");
    if (tables->FindField(QStringLiteral("TABLE_TEXT")) != nullptr)
        return QStringLiteral(" cast(table_text as varchar(254)) as DESCRIPTION, ");
    return QString();
}

bool LoadDB2ObjectsWith(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TqvMetadataContainer* AMetadataContainer,
                        TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase,
                        bool ADB2i) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    const QString prefix = DB2DatabasePrefix(ASQLContext, AConnection, ADatabase);
    // Held in a local until the function returns, because args passes only a raw pointer to both
    // load steps.
    const std::unique_ptr<TSQLIdentifiersCollection> systemSchemas =
        DB2SystemSchemas(ASQLContext, ADB2i);
    const TDB2LoadArgs args{ASQLContext,     AConnection, AMetadataContainer,
                            AMetadataFilter, ADatabase,   systemSchemas.get()};
    QString query;
    // Stays empty for plain DB2, and for DB2 for i when neither description column exists. Its
    // emptiness later tells LoadDB2TablesQuery whether the query has a DESCRIPTION column.
    QString description;
    if (ADB2i) {
        description = DB2iDescriptionColumn(provider, AConnection, prefix);
        // The inner select renames the catalog's columns and the outer one filters them: a where
        // clause cannot use an alias of its own select, so TABLE_TYPE could not be tested without
        // this nesting. The casts give both flavours the same column types, and the trailing space
        // keeps "q" apart from the "where" that follows.
        query =
            QStringLiteral("select * from   (select     cast(dbname as varchar(254)) as "
                           "TABLE_SCHEMA,     cast(name as varchar(254)) as TABLE_NAME, ") +
            description +
            QStringLiteral("    cast(type as char(1)) as TABLE_TYPE,     cast(base_table_schema "
                           "as varchar(254)) as REF_TABLE_SCHEMA,     cast(base_table_name as "
                           "varchar(254)) as REF_TABLE_NAME    from ") +
            prefix + QStringLiteral("qsys2.systables) as q ");
    } else {
        // Yields the same aliases as the branch above from differently named columns: creator for
        // dbname, base_schema for base_table_schema and base_name for base_table_name. No
        // description is selected here.
        query = QStringLiteral("select * from   (select     cast(creator as varchar(254)) as "
                               "TABLE_SCHEMA,     cast(name as varchar(254)) as TABLE_NAME,     "
                               "cast(type as char(1)) as TABLE_TYPE,     cast(base_schema as "
                               "varchar(254)) as REF_TABLE_SCHEMA,     cast(base_name as "
                               "varchar(254)) as REF_TABLE_NAME    from ") +
                prefix + QStringLiteral("sysibm.systables) as q ");
    }
    // The tables come first and decide the outcome: if they are not handled, the function stops
    // before the routines catalog is touched.
    if (!LoadDB2TablesQuery(args, query + DB2ObjectTypeConditions(), !description.isEmpty()))
        return false;
    // The name carries no prefix, so even a load for another database reads the routines of the
    // current server.
    LoadDB2TableFunctions(args, ADB2i ? QStringLiteral("qsys2.sysroutines")
                                      : QStringLiteral("sysibm.sysroutines"));
    return true;
}

} // namespace

TqvSyntaxSupportConectedServer ProbeDB2Server(TqvBaseMetadataProvider* AMetadataProvider,
                                              QObject* AConnection) {
    // Only whether the query opens matters; the USER value is never read.
    return qvProbeByQuery(AMetadataProvider, AConnection,
                          QStringLiteral("select USER as USER_NAME from SYSIBM.SYSDUMMY1"));
}

std::unique_ptr<TSQLQualifiedName> GetDB2DefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                         QObject* AConnection) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return nullptr;
    // Tells a real value from a missing one. A failing query, no row and a null value all leave it
    // false and give a null name, while the returned text would be empty in each of these cases.
    bool found = false;
    const QString name = qvCatalogFirstValue(
        provider, AConnection,
        QStringLiteral("select CURRENT_SERVER as CATALOG_NAME from SYSIBM.SYSDUMMY1"), &found);
    return found ? qvCatalogName(ASQLContext, name, false) : nullptr;
}

bool GetDB2DefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          TSQLIdentifiersCollection* ASchemas) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    const std::unique_ptr<TqvDataset> dataset = provider->ExecSQLDatasetUR(
        AConnection, QStringLiteral("select CURRENT SQLID as DEF_SCHEMA from SYSIBM.SYSDUMMY1"),
        nullptr);
    // The order matters: each test makes the next one possible, from having a dataset, to having a
    // row, to having a column whose value can be read.
    if (dataset == nullptr || dataset->Eof() || dataset->FieldCount() == 0 ||
        dataset->Fields(0)->IsNull())
        return false;
    // Without a syntax provider the schema compares without letter case, as it does when the
    // provider reports icsNonSensitive.
    const bool caseSensitive = ASQLContext->SyntaxProvider() != nullptr &&
                               ASQLContext->SyntaxProvider()->GetIdentCaseSens() != icsNonSensitive;
    ASchemas->AddIdentifier(FieldText(dataset->Fields(0)))->SetCaseSensitive(caseSensitive);
    return true;
}

bool ListDB2Schemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                    TSQLIdentifiersCollection* ASchemas, const TSQLQualifiedName* ADatabase) {
    // The query below names no database and so can only list the current server. Any database
    // given is turned down, even the current server's own name, as no comparison is made here.
    if (qvCatalogProvider(ASQLContext) == nullptr || !qvIsQualifiedNameEmpty(ADatabase))
        return false;
    TqvIdentifiersFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(
        QStringLiteral("select SCHEMANAME as NAME from SYSCAT.SCHEMATA order by NAME"));
    fetcher.SetNameFieldName(QStringLiteral("NAME"));
    fetcher.SetTrimSpaces(true);
    fetcher.SetTrimQuotes(true);
    // Opened before loading, so a query that cannot be opened returns false with ASchemas
    // untouched.
    if (!qvOpenCatalogQuery(fetcher))
        return false;
    fetcher.Load(ASchemas);
    return true;
}

bool LoadDB2Objects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                    TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                    const TSQLQualifiedName* ADatabase) {
    // The final argument picks SYSIBM, its column names and the shorter list of system schemas.
    return LoadDB2ObjectsWith(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                              ADatabase, false);
}

bool LoadDB2iObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                     TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                     const TSQLQualifiedName* ADatabase) {
    // The final argument picks QSYS2, adds qsys and qsys2 to the system schemas and turns on the
    // search for a description column.
    return LoadDB2ObjectsWith(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                              ADatabase, true);
}

// Ordered by the key's name before its column sequence and cut where the name changes,
// so that two composite keys between the same tables keep their column pairs apart.
bool LoadDB2Relations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                      TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                      const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    const QString prefix = DB2DatabasePrefix(ASQLContext, AConnection, ADatabase);
    TqvMetadataRelationsFetcherFromQuery fetcher(ASQLContext, AConnection);
    // The conditions drop a row only when schema, table and column are all the same on both sides,
    // that is, a column referring to itself. A key from EMP.MGR to EMP.ID stays, because the
    // column names differ.
    fetcher.SetQuery(QStringLiteral("select * from ") + prefix +
                     QStringLiteral("sysibm.sqlforeignkeys where pktable_schem<>fktable_schem or "
                                    "pktable_name<>fktable_name or pkcolumn_name<>fkcolumn_name "
                                    "order by pktable_schem, pktable_name, fktable_schem, "
                                    "fktable_name, fk_name, key_seq for fetch only"));
    fetcher.SetMetadataFilter(AMetadataFilter);
    fetcher.SetPkSchemaFieldName(QStringLiteral("PKTABLE_SCHEM"));
    fetcher.SetPkNameFieldName(QStringLiteral("PKTABLE_NAME"));
    fetcher.SetPkFieldName(QStringLiteral("PKCOLUMN_NAME"));
    fetcher.SetFkSchemaFieldName(QStringLiteral("FKTABLE_SCHEM"));
    fetcher.SetFkNameFieldName(QStringLiteral("FKTABLE_NAME"));
    fetcher.SetFkFieldName(QStringLiteral("FKCOLUMN_NAME"));
    fetcher.SetOrdinalFieldName(QStringLiteral("KEY_SEQ"));
    // For two keys FK_A and FK_B of two columns each, the rows come as A1, A2, B1, B2, and the
    // change from FK_A to FK_B starts a new relation. Sorted by KEY_SEQ before the name they would
    // come as A1, B1, A2, B2 and the keys would be torn apart.
    fetcher.SetForeignKeyIdFieldName(QStringLiteral("FK_NAME"));
    fetcher.SetTrimSpaces(true);
    fetcher.SetTrimQuotes(true);
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}

bool IsDB2TableExists(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                      const QString& ATableName) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    // The syntax provider writes the test query, so without one the answer is false and nothing is
    // run.
    if (provider == nullptr || ASQLContext->SyntaxProvider() == nullptr)
        return false;
    try {
        // The dataset is dropped at once, since opening it is the whole test. Any std::exception
        // counts as "no", so false can also mean missing rights or a failed connection, not just
        // an absent table.
        provider->ExecSQLDatasetUR(AConnection,
                                   ASQLContext->SyntaxProvider()->GetQueryToLoadFieldsForObject(
                                       kDB2TableTestFields, ATableName),
                                   nullptr);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
