/*
 * Reads the catalogs of two server families, Adaptive Server Enterprise and SQL Anywhere, whose
 * system tables differ enough to need separate queries. Small helpers in the unnamed namespace
 * hold what the families share: the default schema rule, the system schemas, the choice of
 * database and the column names of relations. LoadSybaseRelations asks the server which family it
 * is and hands over to the matching loader, while the object loaders are separate entry points
 * that do not ask. The loaders end in qvLoadCatalogQuery, and each query must return the column
 * names its fetcher was given.
 */
#include "core/metadata/catalog/catalog_sybase.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_names.h"
#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QVariantList>

namespace {

// Compared with the schemas already collected and added when missing, in DefaultSchemasByQuery.
const QString kDbo = QStringLiteral("dbo");

// A database without a name is none: the current one.
bool IsNoDatabase(const TSQLQualifiedName* ADatabase) {
    // The first test has to stay on the left, since the second dereferences ADatabase. The second
    // catches a name that exists as a node but gives no text, which would otherwise turn into a
    // prefix of a lone dot.
    return qvIsQualifiedNameEmpty(ADatabase) || ADatabase->QualifiedName().isEmpty();
}

// Whether the first field of ASQL's first row holds AMarker (letter case significant).
bool FirstValueNames(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection,
                     const QString& ASQL, const QString& AMarker) {
    bool found = false;
    const QString text = qvCatalogFirstValue(AMetadataProvider, AConnection, ASQL, &found);
    // A marker anywhere in the text is enough: "SQL Anywhere" holds "Anywhere". When no value was
    // found the answer is false, whatever the text.
    return found && text.contains(AMarker);
}

// The user ASQL names, then dbo unless the collection holds it; a failure ends the routine
// with what was found so far.
bool DefaultSchemasByQuery(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TSQLIdentifiersCollection* ASchemas, const QString& ASQL) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    bool found = false;
    // The query and the adding of dbo share one try block, so when the query throws, dbo is not
    // added either and the result is false. A query that runs but returns no row or a null still
    // gets dbo.
    try {
        std::unique_ptr<TqvDataset> dataset =
            provider->ExecSQLDatasetUR(AConnection, ASQL, nullptr);
        if (dataset != nullptr && !dataset->Eof() && dataset->FieldCount() > 0 &&
            !dataset->Fields(0)->IsNull()) {
            // The user goes in before dbo, which matches the way these servers look up an
            // unqualified table name: the user's own tables first. User anna gives anna, dbo; user
            // dbo gives dbo once.
            ASchemas->AddIdentifier(FieldText(dataset->Fields(0)));
            found = true;
        }
        dataset.reset();
        if (!ASchemas->ContainsSameIdStr(kDbo)) {
            ASchemas->AddIdentifier(kDbo);
            found = true;
        }
    } catch (const std::exception&) {
    }
    // True only if something was added: a null user with dbo already in the collection gives
    // false.
    return found;
}

// The schemas of the system objects of both families.
std::unique_ptr<TSQLIdentifiersCollection> SystemSchemas(TqvBaseSQLContext* ASQLContext) {
    // The caller owns the collection and keeps it through its load, because the fetcher is given a
    // plain pointer to it.
    std::unique_ptr<TSQLIdentifiersCollection> schemas =
        TSQLIdentifiersCollection::Create(ASQLContext);
    schemas->AddIdentifier(QStringLiteral("sys"));
    schemas->AddIdentifier(QStringLiteral("rs_systabgroup"));
    return schemas;
}

// An Anywhere catalog of tables and views: ATableTypes and AViewTypes are the values of
// table_type that make each; other rows are not loaded.
bool LoadAnywhereCatalog(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TqvMetadataContainer* AMetadataContainer,
                         TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase,
                         const QString& AQuery, const QVariant& ATableTypes,
                         const QVariant& AViewTypes) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    // Shared by the current and the legacy catalog. AQuery must return the columns user_name,
    // table_name, table_type and remarks; the two type arguments are variants because one catalog
    // stores table_type as a number and the other as text, each as a single value or a list.
    TqvMetadataObjectFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(AQuery);
    fetcher.SetMetadataFilter(AMetadataFilter);
    fetcher.SetSchemaFieldName(QStringLiteral("user_name"));
    fetcher.SetNameFieldName(QStringLiteral("table_name"));
    fetcher.SetTypeFieldName(QStringLiteral("table_type"));
    fetcher.SetTableType(ATableTypes);
    fetcher.SetViewType(AViewTypes);
    // With no default class, a row whose type is in neither list has no object to become.
    fetcher.SetDefaultObjectClass(nullptr);
    fetcher.SetLongDescriptionFieldName(QStringLiteral("remarks"));
    const std::unique_ptr<TSQLIdentifiersCollection> systemSchemas = SystemSchemas(ASQLContext);
    fetcher.SetSystemSchemaNames(systemSchemas.get());
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}

// The database the relation loaders read: another database than the current one gives its
// name and a prefix for its catalog tables; the current one, or none, gives neither.
struct TRelationsDatabase {
    QString Name;
    QString Prefix;
};

TRelationsDatabase RelationsDatabase(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     const TSQLQualifiedName* ADatabase) {
    // With sales as the current database, a request for hr gives the name hr and a prefix that
    // ends in a dot, so that a table reads as hr.dbo.sysreferences. A request for sales gives two
    // empty strings, and so does an unreadable current database; the queries then read the
    // connection's own catalog.
    const std::unique_ptr<TSQLQualifiedName> current =
        GetSybaseDefaultDatabase(ASQLContext, AConnection);
    if (IsNoDatabase(ADatabase) || IsNoDatabase(current.get()) ||
        ASQLContext->IsQualifiedNamesEqual(ADatabase, current.get()))
        return {};
    // The two spellings serve different places: the plain name is meant for a string literal, the
    // server spelling for use as an identifier inside the SQL.
    return {ADatabase->QualifiedName(), ADatabase->QualifiedNameForServer() + QStringLiteral(".")};
}

// Opens the relation fetcher's query and loads it; not handled without SQL or when the
// query cannot be opened.
bool LoadRelationsQuery(TqvMetadataRelationsFetcherFromQuery& AFetcher,
                        TqvMetadataContainer* AMetadataContainer,
                        TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    // Both relation queries have to return columns under the names set here. The database columns
    // are missing because only the Adaptive Server Enterprise query has them; its loader sets them
    // before calling.
    AFetcher.SetMetadataFilter(AMetadataFilter);
    AFetcher.SetPkSchemaFieldName(QStringLiteral("PK_SCHEMA_NAME"));
    AFetcher.SetPkNameFieldName(QStringLiteral("PK_TABLE_NAME"));
    AFetcher.SetPkFieldName(QStringLiteral("PK_FIELD_NAME"));
    AFetcher.SetFkSchemaFieldName(QStringLiteral("FK_SCHEMA_NAME"));
    AFetcher.SetFkNameFieldName(QStringLiteral("FK_TABLE_NAME"));
    AFetcher.SetFkFieldName(QStringLiteral("FK_FIELD_NAME"));
    // The queries return one row for each pair of columns, so a key of two columns arrives as two
    // rows with the same id, and this id is what ties them into one relation. Both queries sort by
    // key, which keeps such rows together.
    AFetcher.SetForeignKeyIdFieldName(QStringLiteral("FOREIGN_KEY_ID"));
    return qvLoadCatalogQuery(AFetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}

} // namespace

bool IsSybaseAnywhereServer(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection) {
    // Asks for the product name, because a bare version number would not tell the families apart.
    return FirstValueNames(AMetadataProvider, AConnection,
                           QStringLiteral("select xp_msver('ProductName')"),
                           QStringLiteral("Anywhere"));
}

bool IsSybaseASEServer(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection) {
    // The version banner of this family spells out the full product name, so the marker is found
    // inside the longer text.
    return FirstValueNames(AMetadataProvider, AConnection, QStringLiteral("select @@version"),
                           QStringLiteral("Adaptive Server Enterprise"));
}

TqvSyntaxSupportConectedServer ProbeSybaseServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                 QObject* AConnection) {
    return qvProbe(AMetadataProvider, [&] {
        // The second question is sent only when the first is answered with no. There is no middle
        // answer here: a server that names neither product gives scsNotSupport, not
        // scsMaybeSupport.
        return IsSybaseAnywhereServer(AMetadataProvider, AConnection) ||
                       IsSybaseASEServer(AMetadataProvider, AConnection)
                   ? scsSupport
                   : scsNotSupport;
    });
}

std::unique_ptr<TSQLQualifiedName> GetSybaseDefaultDatabase(TqvBaseSQLContext* ASQLContext,
                                                            QObject* AConnection) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return nullptr;
    bool found = false;
    // DB_ID() without an argument is the id of the current database, and DB_NAME turns it into the
    // name. RelationsDatabase relies on this routine for both families.
    const QString name = qvCatalogFirstValue(
        provider, AConnection, QStringLiteral("select cast(DB_NAME(DB_ID()) as varchar(255))"),
        &found);
    // The false differs from the PostgreSQL routine, which passes true to get a case-sensitive
    // name.
    return found ? qvCatalogName(ASQLContext, name, false) : nullptr;
}

bool GetSybaseDefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TSQLIdentifiersCollection* ASchemas) {
    // Without an argument, user_name() gives the user's name inside the current database, which
    // can differ from the login name. For the owner of the database it is dbo, and then dbo is not
    // added a second time.
    return DefaultSchemasByQuery(ASQLContext, AConnection, ASchemas,
                                 QStringLiteral("select cast(user_name() as varchar(255))"));
}

bool GetSybaseAnywhereDefaultSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     TSQLIdentifiersCollection* ASchemas) {
    // CURRENT USER is a special value of SQL Anywhere, written without parentheses; the alias
    // gives the result column a name.
    return DefaultSchemasByQuery(ASQLContext, AConnection, ASchemas,
                                 QStringLiteral("select CURRENT USER as cu"));
}

bool ListSybaseDatabases(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TSQLQualifiedNamesList* ANames) {
    // The list comes from a stored procedure, and an exception while calling it or reading its
    // rows is turned into false, so the caller sees a routine that did not handle the request.
    try {
        return qvListCatalogNames(ASQLContext, AConnection, QStringLiteral("exec sp_databases"),
                                  QStringLiteral("DATABASE_NAME"), ANames);
    } catch (const std::exception&) {
        return false;
    }
}

bool ListSybaseSchemas(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                       TSQLIdentifiersCollection* ASchemas, const TSQLQualifiedName* ADatabase) {
    // SYSUSERS is read without a prefix and so describes the current database; a request that
    // names a database is not handled.
    if (qvCatalogProvider(ASQLContext) == nullptr || !qvIsQualifiedNameEmpty(ADatabase))
        return false;
    TqvIdentifiersFetcherFromQuery fetcher(ASQLContext, AConnection);
    // SYSUSERS holds groups as well as users, so the list can include names that own no table.
    fetcher.SetQuery(QStringLiteral("select NAME from SYSUSERS order by NAME"));
    fetcher.SetNameFieldName(QStringLiteral("NAME"));
    if (!qvOpenCatalogQuery(fetcher))
        return false;
    fetcher.Load(ASchemas);
    return true;
}

bool LoadSybaseObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                       TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter* AMetadataFilter,
                       const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    // An empty database name is none: the procedure of the current database.
    const QString prefix = IsNoDatabase(ADatabase)
                               ? QString()
                               : ADatabase->QualifiedNameForServer() + QStringLiteral(".");
    TqvMetadataObjectFetcherFromQuery fetcher(ASQLContext, AConnection);
    // Qualifying a system procedure with a database makes it report on that database: hr gives
    // "exec hr.dbo.sp_tables", no database gives "exec dbo.sp_tables". A procedure call has no
    // where clause for the filter's conditions, so filtering can only act on the rows it returns.
    fetcher.SetQuery(QStringLiteral("exec ") + prefix + QStringLiteral("dbo.sp_tables"));
    fetcher.SetMetadataFilter(AMetadataFilter);
    fetcher.SetSchemaFieldName(QStringLiteral("TABLE_OWNER"));
    fetcher.SetNameFieldName(QStringLiteral("TABLE_NAME"));
    fetcher.SetTypeFieldName(QStringLiteral("TABLE_TYPE"));
    // These are the texts sp_tables puts in TABLE_TYPE. System tables and views have their own
    // values there, so they are told apart by type as well as by the schema list below.
    fetcher.SetTableType(QStringLiteral("TABLE"));
    fetcher.SetSystemTableType(QStringLiteral("SYSTEM TABLE"));
    fetcher.SetViewType(QStringLiteral("VIEW"));
    fetcher.SetSystemViewType(QStringLiteral("SYSTEM VIEW"));
    const std::unique_ptr<TSQLIdentifiersCollection> systemSchemas = SystemSchemas(ASQLContext);
    fetcher.SetSystemSchemaNames(systemSchemas.get());
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}

bool LoadSybaseAnywhereObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase) {
    // In SYSTAB, table_type is a number: 1, 3 and 4 make tables, 2 and 21 make views. Remarks are
    // kept in a table of their own, and the outer join keeps objects that have none; an inner join
    // would drop them. The creator column is an id, which user_name turns into the owner's name.
    return LoadAnywhereCatalog(
        ASQLContext, AConnection, AMetadataContainer, AMetadataFilter, ADatabase,
        QStringLiteral("select user_name(t.creator) as user_name, t.table_name, t.table_type, "
                       "r.remarks from sys.systab t left outer join SYS.SYSREMARK as r on "
                       "t.object_id = r.object_id"),
        QVariantList{1, 3, 4}, QVariantList{2, 21});
}

bool LoadSybaseAnywhereLegacyObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     TqvMetadataContainer* AMetadataContainer,
                                     TqvMetadataFilter* AMetadataFilter,
                                     const TSQLQualifiedName* ADatabase) {
    // SYSTABLE gives table_type as text and carries the remarks in the same row, so neither
    // numbers nor a join are needed.
    return LoadAnywhereCatalog(
        ASQLContext, AConnection, AMetadataContainer, AMetadataFilter, ADatabase,
        QStringLiteral("select user_name(t.creator) as user_name, t.table_name, t.table_type, "
                       "t.remarks from sys.systable t"),
        QStringLiteral("BASE"), QStringLiteral("VIEW"));
}

bool LoadSybaseRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TqvMetadataContainer* AMetadataContainer,
                         TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return false;
    // The family is asked anew on each call, in the same order as in ProbeSybaseServer, which
    // costs one or two extra queries. A server that is neither leaves the container untouched and
    // returns false.
    if (IsSybaseAnywhereServer(provider, AConnection))
        return LoadSybaseAnywhereRelations(ASQLContext, AConnection, AMetadataContainer,
                                           AMetadataFilter, ADatabase);
    if (IsSybaseASEServer(provider, AConnection))
        return LoadSybaseASERelations(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter,
                                      ADatabase);
    return false;
}

// One relation is one foreign key of one table: foreign_key_id counts within its table, so
// the table's id is part of the key's text, and every catalog table is that database's.
bool LoadSybaseAnywhereRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                 TqvMetadataContainer* AMetadataContainer,
                                 TqvMetadataFilter* AMetadataFilter,
                                 const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    // Only the prefix is needed, because this query returns no database columns.
    const QString p = RelationsDatabase(ASQLContext, AConnection, ADatabase).Prefix;
    TqvMetadataRelationsFetcherFromQuery fetcher(ASQLContext, AConnection);
    // Starts from the foreign key, takes one row of SYSFKCOL for each pair of columns, then joins
    // columns, tables and owners twice, once for each end. The dot in FOREIGN_KEY_ID keeps keys
    // apart: table 1 with key 12 gives "1.12", table 11 with key 2 gives "11.2", while both would
    // be "112" without it. The prefix stands before each table, as one left out would be looked up
    // in the current database and match foreign ids.
    fetcher.SetQuery(
        QStringLiteral("select   pktbluser.user_name as PK_SCHEMA_NAME, pktbl.table_name as "
                       "PK_TABLE_NAME, pkcol.column_name as PK_FIELD_NAME,   fktbluser.user_name "
                       "as FK_SCHEMA_NAME, fktbl.table_name as FK_TABLE_NAME, fkcol.column_name "
                       "as FK_FIELD_NAME,   string(fk.foreign_table_id, '.', fk.foreign_key_id) "
                       "as FOREIGN_KEY_ID from ") +
        p + QStringLiteral("SYS.SYSFOREIGNKEY fk   inner join ") + p +
        QStringLiteral("SYS.SYSFKCOL fkcols on fk.foreign_table_id=fkcols.foreign_table_id and "
                       "fk.foreign_key_id=fkcols.foreign_key_id   inner join ") +
        p +
        QStringLiteral("SYS.SYSCOLUMN pkcol on fk.primary_table_id=pkcol.table_id and "
                       "fkcols.primary_column_id=pkcol.column_id   inner join ") +
        p +
        QStringLiteral("SYS.SYSCOLUMN fkcol on fk.foreign_table_id=fkcol.table_id and "
                       "fkcols.foreign_column_id =fkcol.column_id   inner join ") +
        p +
        QStringLiteral("SYS.SYSTABLE pktbl on fk.primary_table_id=pktbl.table_id   inner join ") +
        p +
        QStringLiteral(
            "SYS.SYSUSERPERM pktbluser on pktbluser.user_id=pktbl.creator   inner join ") +
        p +
        QStringLiteral("SYS.SYSTABLE fktbl on fk.foreign_table_id=fktbl.table_id   inner join ") +
        p +
        QStringLiteral("SYS.SYSUSERPERM fktbluser on fktbluser.user_id=fktbl.creator order by "
                       "fk.foreign_table_id, fk.foreign_key_id"));
    return LoadRelationsQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}

bool LoadSybaseASERelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                            TqvMetadataContainer* AMetadataContainer,
                            TqvMetadataFilter* AMetadataFilter,
                            const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    // Both members are used here: the prefix for the system tables, and the name as the fallback
    // in the database columns.
    const TRelationsDatabase database = RelationsDatabase(ASQLContext, AConnection, ADatabase);
    const QString& p = database.Prefix;
    // The database a key's table lies in when the server names none: a string literal.
    const QString d = qvSQLStringLiteral(database.Name);
    QString keyColumns;
    // A row of sysreferences holds a key's columns side by side in numbered pairs, and the unions
    // turn them into rows. The first pair comes from the main select below; the loop adds pairs 2
    // to 4. A key of two columns has fokey3 and fokey4 at zero, so it gives two rows.
    for (const char* pair :
         {"refkey2, frgndbid, tableid, fokey2", "refkey3, frgndbid, tableid, fokey3",
          "refkey4, frgndbid, tableid, fokey4"}) {
        const QString columns = QString::fromLatin1(pair);
        // The last six characters of each entry are the column to test, here fokey2 to fokey4, so
        // that column must stay last and keep six letters; fokey10 would be cut to okey10. The
        // select list has to follow the order of the main select, since a union matches columns by
        // position and takes their names from the first part.
        keyColumns += QStringLiteral("         union         select pmrydbid, reftabid, ") +
                      columns + QStringLiteral(", constrid         from ") + p +
                      QStringLiteral("dbo.sysreferences         where ") + columns.right(6) +
                      QStringLiteral("!=0 ");
    }
    TqvMetadataRelationsFetcherFromQuery fetcher(ASQLContext, AConnection);
    // The inner select and its unions give one row for each column pair as ids, and the outer one
    // turns the ids into names. object_name and col_name are given the database id too, because an
    // object id means something only within its own database. Where db_name gives null, isnull
    // puts in the name of the requested database.
    fetcher.SetQuery(
        QStringLiteral(
            "select     pk_table_id,     pk_database_name = isnull(db_name(r.pk_database_id), ") +
        d +
        QStringLiteral(
            "),     pk_schema_name = user_name(pko.uid),     pk_table_name = "
            "object_name(r.pk_table_id, r.pk_database_id),     pk_field_name = "
            "col_name(r.pk_table_id,r.pk_field_id,r.pk_database_id),     fk_table_id,     "
            "fk_database_name = isnull(db_name(r.fk_database_id), ") +
        d +
        QStringLiteral("),     fk_schema_name = user_name(fko.uid),     fk_table_name = "
                       "object_name(r.fk_table_id, r.fk_database_id),     fk_field_name = "
                       "col_name(r.fk_table_id,r.fk_field_id,r.fk_database_id),     foreign_key_id "
                       "from     (         select pk_database_id = pmrydbid,             "
                       "pk_table_id = reftabid,             pk_field_id=refkey1,             "
                       "fk_database_id = frgndbid,             fk_table_id = tableid,             "
                       "fk_field_id=fokey1,             foreign_key_id=constrid         from ") +
        p + QStringLiteral("dbo.sysreferences         where fokey1!=0 ") + keyColumns +
        QStringLiteral("    ) r,     ") + p + QStringLiteral("dbo.sysobjects pko,     ") + p +
        QStringLiteral("dbo.sysobjects fko where (r.pk_table_id=pko.id) and "
                       "(r.fk_table_id=fko.id) order by pk_table_id, fk_table_id, foreign_key_id"));
    // A reference in this family can cross databases, so each end carries its own database name;
    // the Anywhere loader has no such columns, which is why these are set here and not in
    // LoadRelationsQuery.
    fetcher.SetPkDatabaseFieldName(QStringLiteral("PK_DATABASE_NAME"));
    fetcher.SetFkDatabaseFieldName(QStringLiteral("FK_DATABASE_NAME"));
    return LoadRelationsQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}
