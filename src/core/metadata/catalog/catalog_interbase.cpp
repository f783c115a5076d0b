/*
 * Recognises InterBase and Firebird servers and loads their tables, views, procedures and foreign
 * keys from the RDB$ system tables. The public functions are thin: the loaders of both servers
 * forward to the same LoadObjects and LoadRelations, and both probes run the same query.
 * LoadObjects works in steps, tables, then views, then procedures, and only a failure to open the
 * first query makes it answer False. The queries name no database, so both loaders decline when
 * one is given.
 */
#include "core/metadata/catalog/catalog_interbase.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"

namespace {

// The system flag of a system relation.
constexpr int kSystemRelationFlag = 1;

// Used by both probes; only a server that has the rdb$relations table can run it, and its rows do
// not matter.
const QString kProbeQuery = QStringLiteral("select * from rdb$relations");

using TqvObjectFactory = TqvMetadataObjectClass;

// Relations of one kind: tables have no view source, views have one.
QString RelationsQuery(bool AViews) {
    // The two conditions exclude each other and together cover the whole table, so a relation is
    // loaded once, either as a table or as a view.
    return QStringLiteral("select rdb$relation_name table_name,rdb$system_flag table_system from "
                          "rdb$relations where rdb$view_blr is ") +
           (AViews ? QStringLiteral("not null") : QStringLiteral("null"));
}

// The settings shared by relations and procedures. Each query returns objects of a single kind and
// no type column, so the kind comes from AClass. A query used with it must name its column
// TABLE_NAME; the lower-case alias in RelationsQuery fits because these servers fold unquoted
// names to upper case.
void SetObjectColumns(TqvMetadataObjectFetcherFromQuery& AFetcher, TqvMetadataFilter* AFilter,
                      TqvObjectFactory AClass) {
    AFetcher.SetMetadataFilter(AFilter);
    AFetcher.SetDefaultObjectClass(AClass);
    AFetcher.SetNameFieldName(QStringLiteral("TABLE_NAME"));
    // The catalog pads its names with blanks.
    AFetcher.SetTrimSpaces(true);
}

// Loads the relations of one kind; false when their query cannot be opened.
bool LoadRelationsOfKind(TqvBaseSQLContext* ASQLContext, QObject* AConnection, bool AViews,
                         TqvObjectFactory AClass, TqvMetadataContainer* AContainer,
                         TqvMetadataFilter* AFilter, const TSQLQualifiedName* ADatabase) {
    TqvMetadataObjectFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(RelationsQuery(AViews));
    SetObjectColumns(fetcher, AFilter, AClass);
    // Set here and not in SetObjectColumns, because the procedure query selects no TABLE_SYSTEM
    // column.
    fetcher.SetSystemFieldName(QStringLiteral("TABLE_SYSTEM"));
    fetcher.SetSystemFieldValue(kSystemRelationFlag);
    return qvLoadCatalogQuery(fetcher, AContainer, AFilter, ADatabase);
}

// Adds the stored procedures as an optional last step: a table that cannot be read or a query that
// cannot be opened ends it without a report. The context must have a metadata provider, which
// LoadObjects has checked before.
void LoadProcedures(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                    TqvMetadataContainer* AContainer, TqvMetadataFilter* AFilter,
                    const TSQLQualifiedName* ADatabase) {
    if (!qvCatalogTableExists(ASQLContext->MetadataProvider(), AConnection,
                              QStringLiteral("RDB$PROCEDURES")))
        return;
    TqvMetadataObjectFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(QStringLiteral("select RDB$PROCEDURE_NAME as TABLE_NAME from RDB$PROCEDURES"));
    SetObjectColumns(fetcher, AFilter, &qvNewMetadataObject<TqvMetadataProcedure>);
    qvLoadCatalogQuery(fetcher, AContainer, AFilter, ADatabase);
}

bool LoadObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                 TqvMetadataContainer* AContainer, TqvMetadataFilter* AFilter,
                 const TSQLQualifiedName* ADatabase) {
    // A given database is declined before a query runs; otherwise the objects of the connected
    // database would be loaded under another one's name.
    if (qvCatalogProvider(ASQLContext) == nullptr || !qvIsQualifiedNameEmpty(ADatabase))
        return false;
    // Nothing has been added when this query cannot be opened, so the caller can still fall back
    // to the provider's own operation.
    if (!LoadRelationsOfKind(ASQLContext, AConnection, false,
                             &qvNewMetadataObject<TqvMetadataTable>, AContainer, AFilter,
                             ADatabase))
        return false;
    // Procedures are tried only after the view query could be opened. The result is True either
    // way, since the tables are already in the container and a fallback would load on top of them.
    if (LoadRelationsOfKind(ASQLContext, AConnection, true, &qvNewMetadataObject<TqvMetadataView>,
                            AContainer, AFilter, ADatabase))
        LoadProcedures(ASQLContext, AConnection, AContainer, AFilter, ADatabase);
    return true;
}

// Each foreign-key index paired with the key it references, column by column; ordered by the
// foreign key and its positions, so that the columns of one key come together and two keys
// between the same tables stay apart (a new relation starts where the position drops).
bool LoadRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                   TqvMetadataContainer* AContainer, TqvMetadataFilter* AFilter,
                   const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr || !qvIsQualifiedNameEmpty(ADatabase))
        return false;
    TqvMetadataRelationsFetcherFromQuery fetcher(ASQLContext, AConnection);
    // RDB$FOREIGN_KEY of the index ct holds the name of the referenced index pt; cc and pc are the
    // column segments of the two. Equal positions pair the columns: a key (A, B) referencing (X,
    // Y) gives A with X at position 0 and B with Y at position 1. Two such keys arrive as 0, 1, 0,
    // 1, and the drop from 1 to 0 starts the second relation; sorted by position alone they would
    // arrive as 0, 0, 1, 1 and mix.
    fetcher.SetQuery(QStringLiteral(
        "select pt.RDB$RELATION_NAME as PK_TABLE_NAME, pc.RDB$FIELD_NAME as PK_FIELD_NAME, "
        "ct.RDB$RELATION_NAME as FK_TABLE_NAME, cc.RDB$FIELD_NAME as FK_FIELD_NAME, "
        "cc.RDB$FIELD_POSITION as ORDINAL from rdb$indices pt, rdb$index_segments pc, "
        "rdb$indices ct, rdb$index_segments cc where pt.RDB$INDEX_NAME=ct.RDB$FOREIGN_KEY and "
        "pc.RDB$INDEX_NAME=pt.RDB$INDEX_NAME and cc.RDB$INDEX_NAME=ct.RDB$INDEX_NAME and "
        "pc.RDB$FIELD_POSITION=cc.RDB$FIELD_POSITION order by ct.RDB$INDEX_NAME, "
        "cc.RDB$FIELD_POSITION"));
    fetcher.SetMetadataFilter(AFilter);
    // The query selects neither database nor schema columns, so none are named to the fetcher.
    qvSetRelationColumns(fetcher, false, QString(), QString());
    fetcher.SetOrdinalFieldName(QStringLiteral("ORDINAL"));
    // Trimmed like the names in SetObjectColumns, so that the table names of a relation agree with
    // those of the loaded objects.
    fetcher.SetTrimSpaces(true);
    return qvLoadCatalogQuery(fetcher, AContainer, AFilter, ADatabase);
}

} // namespace

// The answer is scsSupport as soon as the query runs. ProbeFirebirdServer asks the same question,
// so a positive answer does not tell the two servers apart.
TqvSyntaxSupportConectedServer ProbeInterBaseServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                    QObject* AConnection) {
    return qvProbeByQuery(AMetadataProvider, AConnection, kProbeQuery);
}

// Shares LoadObjects with LoadFirebirdObjects, so a change to its queries must hold for both
// servers.
bool LoadInterBaseObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          TqvMetadataContainer* AMetadataContainer,
                          TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    return LoadObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter, ADatabase);
}

bool LoadInterBaseRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                            TqvMetadataContainer* AMetadataContainer,
                            TqvMetadataFilter* AMetadataFilter,
                            const TSQLQualifiedName* ADatabase) {
    return LoadRelations(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter, ADatabase);
}

TqvSyntaxSupportConectedServer ProbeFirebirdServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                   QObject* AConnection) {
    return qvProbeByQuery(AMetadataProvider, AConnection, kProbeQuery);
}

bool LoadFirebirdObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                         TqvMetadataContainer* AMetadataContainer,
                         TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    return LoadObjects(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter, ADatabase);
}

// Shares LoadRelations with LoadInterBaseRelations; a difference between the servers would have to
// be passed in as a parameter.
bool LoadFirebirdRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TqvMetadataContainer* AMetadataContainer,
                           TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    return LoadRelations(ASQLContext, AConnection, AMetadataContainer, AMetadataFilter, ADatabase);
}
