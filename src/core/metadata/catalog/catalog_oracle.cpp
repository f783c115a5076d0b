/*
 * Reads schemas, objects and foreign keys from Oracle's data dictionary views, either of the
 * connected database or, for objects and foreign keys, of one behind a database link. Linked
 * queries append "@" and the link's name to the dictionary views. The object loaders run a series
 * of queries, each described by a small record and executed by one shared function. Only the first
 * query, for tables, decides whether the load counts as handled; a later one that cannot be opened
 * ends the series and keeps what was loaded. The major version decides which functions and synonym
 * targets are listed.
 */
#include "core/metadata/catalog/catalog_oracle.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_names.h"
#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <algorithm>

namespace {

// Used whenever the version cannot be determined. It is above both 9 and 11, so an unknown server
// is asked for table functions and stand-alone functions too.
constexpr int kUnknownMajorVersion = 18;
// GetOracleMajorVersion brings its result into the range from this value to the next one.
constexpr int kLowestMajorVersion = 7;
constexpr int kHighestMajorVersion = 19;
// From this major version table functions are listed, pipelined ones only before 11.
constexpr int kTableFunctionsMajor = 9;
constexpr int kStandAloneFunctionsMajor = 11;

// The schemas of the server's own objects, as the catalog spells them.
const char* const kSystemSchemas[] = {"SYS",    "SYSTEM", "OUTLN", "WMSYS",  "CTXSYS",
                                      "ORDSYS", "XDB",    "MDSYS", "TSMSYS", "LBACSYS"};

// Over a database link the lower-case quoted spellings count too, and
// information_schema of a gateway to another server.
std::unique_ptr<TSQLIdentifiersCollection> SystemSchemas(TqvBaseSQLContext* ASQLContext,
                                                         bool AOverLink) {
    // The caller owns the result and must keep it alive while fetchers use it. A local load gets
    // 10 names, a linked one 10 + 10 + 1 = 21.
    std::unique_ptr<TSQLIdentifiersCollection> schemas =
        TSQLIdentifiersCollection::Create(ASQLContext);
    for (const char* schema : kSystemSchemas)
        schemas->AddIdentifier(QString::fromLatin1(schema));
    if (AOverLink) {
        // Marked case-sensitive because Oracle folds unquoted names to upper case, so a lower-case
        // schema name is a different one.
        for (const char* schema : kSystemSchemas)
            schemas->AddIdentifier(QString::fromLatin1(schema).toLower())->SetCaseSensitive(true);
        schemas->AddIdentifier(QStringLiteral("information_schema"));
    }
    return schemas;
}

QString Marker(const char* AMarker) {
    // The markers stand in the queries below where a filter condition belongs, each kind of object
    // having its own.
    return QString::fromLatin1(AMarker);
}

// What one step of the object loader reads: the query, its name column, the class of
// its objects, and whether it has a COMMENTS column or the columns of a synonym's target.
struct TObjectQuery {
    // The query builders fill this record by position, so the order of the members matters. The
    // two flags may be left out and are then false.
    QString Query;
    QString NameColumn;
    TqvMetadataObjectClass ObjectClass;
    bool Comments = false;
    bool SynonymTargets = false;
};

struct TOracleLoadArgs {
    // All pointers here are borrowed. The record is built in LoadOracleObjects and is valid only
    // while that call runs.
    TqvBaseSQLContext* Context;
    QObject* Connection;
    TqvMetadataContainer* Container;
    TqvMetadataFilter* Filter;
    // Null or empty for the connected database, otherwise the name of the link.
    const TSQLQualifiedName* Database;
    const TSQLIdentifiersCollection* SystemSchemas;
};

// False when the query cannot be opened; failures while its rows are read reach the
// caller.
bool LoadObjectQuery(const TOracleLoadArgs& A, const TObjectQuery& AQuery) {
    TqvMetadataObjectFetcherFromQuery fetcher(A.Context, A.Connection);
    fetcher.SetQuery(AQuery.Query);
    fetcher.SetMetadataFilter(A.Filter);
    // Each query passed in must therefore return an OWNER column next to its name column.
    fetcher.SetSchemaFieldName(QStringLiteral("OWNER"));
    fetcher.SetNameFieldName(AQuery.NameColumn);
    // The column is named only when the query has it; the linked table and view queries do not.
    if (AQuery.Comments)
        fetcher.SetLongDescriptionFieldName(QStringLiteral("COMMENTS"));
    if (AQuery.SynonymTargets) {
        // A synonym may point through a link, so the link is recorded as the database of its
        // target. DB_LINK is null for a target in the same database.
        fetcher.SetReferencedDatabaseFieldName(QStringLiteral("DB_LINK"));
        fetcher.SetReferencedSchemaFieldName(QStringLiteral("TABLE_OWNER"));
        fetcher.SetReferencedNameFieldName(QStringLiteral("TABLE_NAME"));
    }
    fetcher.SetDefaultObjectClass(AQuery.ObjectClass);
    fetcher.SetSystemSchemaNames(A.SystemSchemas);
    return qvLoadCatalogQuery(fetcher, A.Container, A.Filter, A.Database);
}

TObjectQuery LocalTablesQuery() {
    // The inner select gives the columns plain names, so that a condition in place of the marker
    // needs no table prefix. Both join conditions carry (+): a table without a comment row stays
    // in the result, and dropping one (+) would lose it.
    return {
        QStringLiteral("select * from (select t.owner as owner, t.table_name as table_name, "
                       "c.comments as comments from all_tables t, all_tab_comments c where "
                       "(t.owner=c.owner(+))and(t.table_name=c.table_name(+))) tables where (") +
            Marker(kqvFilterMarkerTables) + QStringLiteral(")"),
        QStringLiteral("TABLE_NAME"), &qvNewMetadataObject<TqvMetadataTable>, true};
}

TObjectQuery LocalViewsQuery() {
    // ALL_TAB_COMMENTS describes views as well as tables, so the view's name is matched with its
    // table_name column.
    return {QStringLiteral("select * from (select t.owner as owner, t.view_name as view_name, "
                           "c.comments as comments from all_views t, all_tab_comments c where "
                           "(t.owner=c.owner(+))and(t.view_name=c.table_name(+))) views where (") +
                Marker(kqvFilterMarkerViews) + QStringLiteral(")"),
            QStringLiteral("VIEW_NAME"), &qvNewMetadataObject<TqvMetadataView>, true};
}

// Materialized views, read as views; L is the link suffix ("@" and the link) or empty.
TObjectQuery MaterializedViewsQuery(const QString& L, bool AWithComments) {
    // The name is returned as view_name so that the marker and name column of ordinary views fit
    // here too. The form without comments returns null as comments, so the COMMENTS column exists
    // either way and the flag below can stay true. With L as "@SALES" the sources become
    // all_mviews@SALES and all_mview_comments@SALES.
    const QString query =
        AWithComments
            ? QStringLiteral("select * from (select t.owner as owner, t.mview_name as view_name, "
                             "c.comments as comments from all_mviews") +
                  L + QStringLiteral(" t, all_mview_comments") + L +
                  QStringLiteral(" c where (t.owner=c.owner(+))and(t.mview_name=c.mview_name(+))")
            : QStringLiteral("select * from (select t.owner as owner, t.mview_name as view_name, "
                             "null as comments from all_mviews") +
                  L + QStringLiteral(" t");
    return {query + QStringLiteral(") views where (") + Marker(kqvFilterMarkerViews) +
                QStringLiteral(")"),
            QStringLiteral("VIEW_NAME"), &qvNewMetadataObject<TqvMetadataView>, true};
}

// The synonym targets that are functions usable as table sources: pipelined ones, and
// from version 11 every stand-alone function.
QString FunctionTargetCondition(int AMajorVersion) {
    // Version 10 accepts only pipelined functions; version 11 also accepts a function that is not
    // pipelined. The prefix o is the alias of ALL_PROCEDURES in SynonymsQuery.
    return AMajorVersion >= kStandAloneFunctionsMajor
               ? QStringLiteral("((o.PIPELINED='YES')or(o.OBJECT_TYPE='FUNCTION'))")
               : QStringLiteral("(o.PIPELINED='YES')");
}

TObjectQuery TableFunctionsQuery(int AMajorVersion) {
    // The same rule as in FunctionTargetCondition, written without the alias. The two must change
    // together, or synonyms and functions would be listed by different rules.
    const QString condition = AMajorVersion >= kStandAloneFunctionsMajor
                                  ? QStringLiteral("((pipelined='YES')or(object_type='FUNCTION'))")
                                  : QStringLiteral("(pipelined='YES')");
    // Rows with a procedure_name belong to subprograms inside packages, so the null test leaves
    // them out. The distinct gives one row for each owner and name.
    return {QStringLiteral("select * from (select distinct owner, object_name from all_procedures "
                           "where ") +
                condition + QStringLiteral("and(procedure_name is null))where (") +
                Marker(kqvFilterMarkerProcedures) + QStringLiteral(")"),
            QStringLiteral("OBJECT_NAME"), &qvNewMetadataObject<TqvMetadataProcedure>};
}

// Synonyms whose target is a table, view, materialized view, synonym or, from version
// 9, a table function.
TObjectQuery SynonymsQuery(int AMajorVersion) {
    // Each branch joins the synonym's target owner and name with one dictionary view, so a synonym
    // whose target is in none of them is not listed. The branches must return the same five
    // columns in the same order, as union all requires.
    QString targets = QStringLiteral(
        "select s.OWNER, s.SYNONYM_NAME, s.TABLE_NAME, s.TABLE_OWNER, s.DB_LINK  from "
        "ALL_SYNONYMS s, ALL_TABLES o  where (s.TABLE_OWNER=o.OWNER)and(s.TABLE_NAME=o.TABLE_NAME) "
        "union all select s.OWNER, s.SYNONYM_NAME, s.TABLE_NAME, s.TABLE_OWNER, s.DB_LINK  from "
        "ALL_SYNONYMS s, ALL_VIEWS o  where (s.TABLE_OWNER=o.OWNER)and(s.TABLE_NAME=o.VIEW_NAME) "
        "union all select s.OWNER, s.SYNONYM_NAME, s.TABLE_NAME, s.TABLE_OWNER, s.DB_LINK  from "
        "ALL_SYNONYMS s, ALL_MVIEWS o  where (s.TABLE_OWNER=o.OWNER)and(s.TABLE_NAME=o.MVIEW_NAME) "
        "union all select s.OWNER, s.SYNONYM_NAME, s.TABLE_NAME, s.TABLE_OWNER, s.DB_LINK  from "
        "ALL_SYNONYMS s, ALL_SYNONYMS o  where "
        "(s.TABLE_OWNER=o.OWNER)and(s.TABLE_NAME=o.SYNONYM_NAME) ");
    // Below version 9 this branch is left out, just as LoadLocalObjects skips the function query
    // there.
    if (AMajorVersion >= kTableFunctionsMajor)
        targets += QStringLiteral("union all select s.OWNER, s.SYNONYM_NAME, s.TABLE_NAME, "
                                  "s.TABLE_OWNER, s.DB_LINK  from ALL_SYNONYMS s, ALL_PROCEDURES o "
                                  " where (s.TABLE_OWNER=o.OWNER)and(s.TABLE_NAME=o.OBJECT_NAME)"
                                  "and(o.PROCEDURE_NAME is null)and    ") +
                   FunctionTargetCondition(AMajorVersion);
    TObjectQuery query{QStringLiteral("select * from (") + targets + QStringLiteral(") where (") +
                           Marker(kqvFilterMarkerSynonyms) + QStringLiteral(")"),
                       QStringLiteral("SYNONYM_NAME"), &qvNewMetadataObject<TqvMetadataSynonym>};
    // The brace list above ends with the object class, so Comments stays false, in line with a
    // query that has no such column.
    query.SynonymTargets = true;
    return query;
}

bool LoadLocalObjects(const TOracleLoadArgs& A, TqvBaseMetadataProvider* AProvider) {
    // Nothing has been loaded at this point, so false leaves the caller free to try another way.
    // After this step the answer is true, because the container may already hold tables.
    if (!LoadObjectQuery(A, LocalTablesQuery()))
        return false;
    if (!LoadObjectQuery(A, LocalViewsQuery()))
        return true;
    // Naming a view that does not exist would make the whole statement fail, so its presence is
    // checked before choosing the query's form.
    const bool comments =
        qvCatalogTableExists(AProvider, A.Connection, QStringLiteral("all_mview_comments"));
    if (!LoadObjectQuery(A, MaterializedViewsQuery(QString(), comments)))
        return true;
    // Asked only now, because the steps above do not depend on it.
    const int version = GetOracleMajorVersion(AProvider, A.Connection);
    // Below version 9 the test stops at its left side and the load goes on to the synonyms. From 9
    // on, a function query that cannot be opened ends the load before them.
    if (version >= kTableFunctionsMajor && !LoadObjectQuery(A, TableFunctionsQuery(version)))
        return true;
    // The last step, so its result changes nothing.
    LoadObjectQuery(A, SynonymsQuery(version));
    return true;
}

// Over a link L ("@" and the link's name): tables, views and materialized views. Whether
// the latter exist is asked of the local data dictionary.
bool LoadLinkedObjects(const TOracleLoadArgs& A, TqvBaseMetadataProvider* AProvider,
                       const QString& L) {
    // No subselect is needed, since OWNER and TABLE_NAME are columns of the dictionary view
    // itself. Comments are not read for tables and views over a link.
    const TObjectQuery tables{QStringLiteral("select * from all_tables") + L +
                                  QStringLiteral(" where ") + Marker(kqvFilterMarkerTables),
                              QStringLiteral("TABLE_NAME"), &qvNewMetadataObject<TqvMetadataTable>};
    if (!LoadObjectQuery(A, tables))
        return false;
    const TObjectQuery views{QStringLiteral("select * from all_views") + L +
                                 QStringLiteral(" where ") + Marker(kqvFilterMarkerViews),
                             QStringLiteral("VIEW_NAME"), &qvNewMetadataObject<TqvMetadataView>};
    // Tables are loaded by now, so a failed view query, or the absence of materialized views,
    // still counts as handled.
    if (!LoadObjectQuery(A, views) ||
        !qvCatalogTableExists(AProvider, A.Connection, QStringLiteral("all_mviews")))
        return true;
    const bool comments =
        qvCatalogTableExists(AProvider, A.Connection, QStringLiteral("all_mview_comments"));
    LoadObjectQuery(A, MaterializedViewsQuery(L, comments));
    return true;
}

// "@" and the link's name, quoted where the name needs it; empty without a link.
QString LinkSuffix(const TSQLQualifiedName* ADatabase) {
    // For a link SALES the result is "@SALES", which turns ALL_CONSTRAINTS into
    // ALL_CONSTRAINTS@SALES. The empty result lets the same query text serve the connected
    // database.
    return qvIsQualifiedNameEmpty(ADatabase)
               ? QString()
               : QStringLiteral("@") + ADatabase->QualifiedNameForServer();
}

// The filter's server condition for tables on the two columns, or "(0=0)".
QString TableCondition(TqvBaseSQLContext* ASQLContext, const TqvMetadataFilter* AFilter,
                       const QString& ASchemaColumn, const QString& ANameColumn) {
    // Passes "%" and "_" as the wildcards, which are those of SQL LIKE. A null filter gives an
    // empty condition.
    const QString condition =
        AFilter
            ? AFilter->CreatePrefilterCondition(ASQLContext, ASchemaColumn, ANameColumn, mfTables,
                                                QStringLiteral("%"), QStringLiteral("_"))
            : QString();
    // An empty condition would leave bare parentheses in the query; "(0=0)" holds for each row and
    // keeps the SQL valid.
    return condition.isEmpty() ? QStringLiteral("(0=0)") : condition;
}

} // namespace

TqvSyntaxSupportConectedServer ProbeOracleServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                 QObject* AConnection) {
    return qvProbe(AMetadataProvider, [&] {
        // One row is enough, hence the limit on RowNum. The lambda catches nothing, so an
        // exception from the query passes to qvProbe.
        std::unique_ptr<TqvDataset> dataset = AMetadataProvider->ExecSQLDatasetUR(
            AConnection, QStringLiteral("select * from sys.V_$VERSION at where RowNum<2"), nullptr);
        // The test is case-sensitive and looks only at the first column of that row. A server that
        // answers without the word, or with no row, is a maybe and not a refusal.
        const bool named = dataset != nullptr && dataset->FieldCount() > 0 && !dataset->Eof() &&
                           FieldText(dataset->Fields(0)).contains(QStringLiteral("Oracle"));
        return named ? scsSupport : scsMaybeSupport;
    });
}

int GetOracleMajorVersion(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection) {
    // A null provider is accepted here and gives the assumed version.
    if (AMetadataProvider == nullptr || !AMetadataProvider->CanExecSQL())
        return kUnknownMajorVersion;
    try {
        // The banner line that begins with CORE carries the version: "CORE 11.2.0.4.0 Production"
        // leads to the digits "11" and the result 11.
        std::unique_ptr<TqvDataset> dataset = AMetadataProvider->ExecSQLDatasetUR(
            AConnection,
            QStringLiteral("select BANNER from SYS.V_$VERSION where BANNER like 'CORE%'"), nullptr);
        if (dataset == nullptr || dataset->Eof())
            return kUnknownMajorVersion;
        const TqvField* banner = dataset->FindField(QStringLiteral("BANNER"));
        if (banner == nullptr)
            return kUnknownMajorVersion;
        const QString text = FieldText(banner);
        // Moves past the first row to see whether a second follows, so the text has to be taken
        // before this step.
        dataset->Next();
        if (!dataset->Eof()) // more than one CORE line
            return kUnknownMajorVersion;
        int position = 1;
        SkipNonDigits(text, position);
        const QString digits = TakeDigits(text, position);
        bool isNumber = false;
        // Four digits cannot overflow int. Without digits the conversion fails and the assumed
        // version is returned.
        const int major = digits.left(4).toInt(&isNumber);
        if (!isNumber)
            return kUnknownMajorVersion;
        // A server of version 21 is reported as 19, and one of version 6 as 7.
        return std::clamp(major, kLowestMajorVersion, kHighestMajorVersion);
    } catch (const std::exception&) {
        // A failing query is absorbed here, unlike in GetMySQLVersion, so the loader can carry on
        // with its later steps.
        return kUnknownMajorVersion;
    }
}

bool GetOracleDefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TSQLIdentifiersCollection* ASchemas) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    bool found = false;
    // Asks for the session's current schema, which ALTER SESSION can set to something other than
    // the user's own.
    const QString schema = qvCatalogFirstValue(
        provider, AConnection,
        QStringLiteral("select sys_context('userenv','current_schema') from dual"), &found);
    // The flag decides, not the text, and ASchemas is left unchanged when it is false.
    if (!found)
        return false;
    ASchemas->AddIdentifier(schema);
    return true;
}

bool ListOracleSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                       TSQLIdentifiersCollection* ASchemas, const TSQLQualifiedName* ADatabase) {
    // Schemas behind a database link are not listed; a link name gives false before a query is
    // run.
    if (qvCatalogProvider(ASQLContext) == nullptr || !qvIsQualifiedNameEmpty(ADatabase))
        return false;
    TqvIdentifiersFetcherFromQuery fetcher(ASQLContext, AConnection);
    // Keeps users that own at least one table visible in ALL_TABLES. A user who owns only views,
    // for instance, does not appear.
    fetcher.SetQuery(QStringLiteral(
        "select u.USERNAME as NAME from ALL_USERS u where exists(select * from ALL_TABLES t "
        "where t.OWNER=u.USERNAME) order by u.USERNAME"));
    fetcher.SetNameFieldName(QStringLiteral("NAME"));
    if (!qvOpenCatalogQuery(fetcher))
        return false;
    fetcher.Load(ASchemas);
    return true;
}

bool LoadOracleObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                       TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                       const TSQLQualifiedName* ADatabase) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    const bool overLink = !qvIsQualifiedNameEmpty(ADatabase);
    // Owned by this function while the loaders hold only a plain pointer to it, so it must live
    // until they return.
    const std::unique_ptr<TSQLIdentifiersCollection> systemSchemas =
        SystemSchemas(ASQLContext, overLink);
    const TOracleLoadArgs args{ASQLContext,     AConnection, AMetadataContainer,
                               AMetadataFilter, ADatabase,   systemSchemas.get()};
    // The link suffix is built once here and reaches the linked queries as text, while the
    // database name itself travels in args.
    return overLink ? LoadLinkedObjects(args, provider, LinkSuffix(ADatabase))
                    : LoadLocalObjects(args, provider);
}

bool LoadOracleRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TqvMetadataContainer* AMetadataContainer,
                         TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    const QString K = LinkSuffix(ADatabase);
    // The conditions use the column aliases of the inner select below, so a renamed alias has to
    // be changed here as well.
    const QString P = TableCondition(ASQLContext, AMetadataFilter, QStringLiteral("PK_SCHEMA_NAME"),
                                     QStringLiteral("PK_TABLE_NAME"));
    const QString F = TableCondition(ASQLContext, AMetadataFilter, QStringLiteral("FK_SCHEMA_NAME"),
                                     QStringLiteral("FK_TABLE_NAME"));
    TqvMetadataRelationsFetcherFromQuery fetcher(ASQLContext, AConnection);
    // Type 'R' marks foreign keys, and R_OWNER with R_CONSTRAINT_NAME leads to the key they refer
    // to. Matching POSITION pairs the columns: a key of two columns gives two rows, 1 with 1 and 2
    // with 2, where the join without it would give four. The "or" at the end keeps a relation when
    // either of its tables passes the filter. Without conditions both sides are "(0=0)" and all
    // rows remain.
    fetcher.SetQuery(
        QStringLiteral(
            "select * from ( select pkc.OWNER as PK_SCHEMA_NAME, pkc.TABLE_NAME as PK_TABLE_NAME, "
            "pkc.COLUMN_NAME as PK_FIELD_NAME,        fkc.OWNER as FK_SCHEMA_NAME, fkc.TABLE_NAME "
            "as FK_TABLE_NAME, fkc.COLUMN_NAME as FK_FIELD_NAME,        pkc.POSITION as ORDINAL "
            "from ALL_CONSTRAINTS") +
        K + QStringLiteral(" fk,      ALL_CONS_COLUMNS") + K +
        QStringLiteral(" fkc,      ALL_CONS_COLUMNS") + K +
        QStringLiteral(
            " pkc where (fk.CONSTRAINT_TYPE in ('R'))and       (fk.OWNER = fkc.OWNER)and"
            "(fk.CONSTRAINT_NAME = fkc.CONSTRAINT_NAME)and       (fk.R_OWNER = pkc.OWNER)and"
            "(fk.R_CONSTRAINT_NAME = pkc.CONSTRAINT_NAME)and       (fkc.POSITION = pkc.POSITION) "
            ") r where (") +
        P + QStringLiteral(") or (") + F + QStringLiteral(")"));
    fetcher.SetMetadataFilter(AMetadataFilter);
    // Tables are told apart by schema here, so the schema columns are named, where the MySQL
    // routine passes empty names and relies on its database columns.
    qvSetRelationColumns(fetcher, false, QStringLiteral("PK_SCHEMA_NAME"),
                         QStringLiteral("FK_SCHEMA_NAME"));
    fetcher.SetOrdinalFieldName(QStringLiteral("ORDINAL"));
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}
