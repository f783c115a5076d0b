/*
 * Builds queries on the INFORMATION_SCHEMA views and hands their rows to fetchers that fill the
 * metadata container with tables, views and foreign keys. Both loaders first check that SQL can be
 * executed, then let SelectCatalog decide whether the views need a catalog prefix. SelectCatalog
 * in turn asks GetInformationSchemaDefaultDatabase for the current catalog, so a load for a given
 * database runs one query more. No state is kept between calls. A loader that answers False has
 * added nothing to the container.
 */
#include "core/metadata/catalog/catalog_information_schema.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/identifier_quoting.h"
#include "core/sql/provider/syntax_provider.h"

namespace {

// The prefix of the catalog views and the condition on TABLE_CATALOG for ADatabase;
// both empty for the current catalog.
struct TCatalogSelection {
    QString Prefix;
    QString Condition;
};

// Compares the requested catalog with the current one as the server reports it. An empty request
// is answered before a query runs. When the current catalog cannot be read, the selection stays
// empty too, and the views are then read without prefix or condition.
TCatalogSelection SelectCatalog(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                const TSQLQualifiedName* ADatabase) {
    if (qvIsQualifiedNameEmpty(ADatabase))
        return {};
    std::unique_ptr<TSQLQualifiedName> current =
        GetInformationSchemaDefaultDatabase(ASQLContext, AConnection);
    if (qvIsQualifiedNameEmpty(current.get()) ||
        ASQLContext->IsQualifiedNamesEqual(ADatabase, current.get()))
        return {};
    // The catalog as a quoted identifier, whatever characters its name holds.
    const TqvBaseSyntaxProvider* syntax = ASQLContext->SyntaxProvider();
    // The unquoted name feeds both texts, each with its own quoting: an identifier in the prefix,
    // a string literal in the condition. Where the syntax quotes with double quotes, my db gives
    // the prefix "my db". and the condition where TABLE_CATALOG='my db'.
    const QString catalogName = ADatabase->QualifiedNameWithoutQuotes();
    const QString prefix =
        syntax != nullptr
            ? QuoteIdentifierText(catalogName, syntax->QuoteBegin(), syntax->QuoteEnd())
            : ADatabase->QualifiedNameForServer();
    // The prefix ends with its dot and the condition starts with a blank, so both join directly to
    // a view name, and empty texts still leave a valid query.
    return {prefix + QLatin1Char('.'),
            QStringLiteral(" where TABLE_CATALOG=") + qvSQLStringLiteral(catalogName)};
}

// The common start of the table and view queries; it stops before the from clause so that the
// table query can add TABLE_TYPE. The aliases must match the field names set on both fetchers.
const QString kTableColumns =
    QStringLiteral("select cast(table_schema as varchar(255)) as TABLE_SCHEMA, cast(table_name as "
                   "varchar(255)) as TABLE_NAME");

} // namespace

bool LoadInformationSchemaObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                  TqvMetadataContainer* AMetadataContainer,
                                  TqvMetadataFilter* AMetadataFilter,
                                  const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    const TCatalogSelection catalog = SelectCatalog(ASQLContext, AConnection, ADatabase);
    {
        // The block destroys this fetcher before the one for the views is created.
        TqvMetadataObjectFetcherFromQuery tables(ASQLContext, AConnection);
        tables.SetQuery(kTableColumns +
                        QStringLiteral(", cast(table_type as varchar(255)) as TABLE_TYPE from ") +
                        catalog.Prefix + QStringLiteral("information_schema.tables") +
                        catalog.Condition);
        tables.SetMetadataFilter(AMetadataFilter);
        tables.SetSchemaFieldName(QStringLiteral("TABLE_SCHEMA"));
        tables.SetNameFieldName(QStringLiteral("TABLE_NAME"));
        tables.SetTypeFieldName(QStringLiteral("TABLE_TYPE"));
        tables.SetTableType(QStringList{QStringLiteral("TABLE"), QStringLiteral("BASE TABLE")});
        tables.SetSystemTableType(QStringLiteral("SYSTEM TABLE"));
        // False is returned before a row has been loaded, so the caller's fallback starts with a
        // container this routine has not touched.
        if (!qvLoadCatalogQuery(tables, AMetadataContainer, AMetadataFilter, ADatabase))
            return false;
    }
    TqvMetadataObjectFetcherFromQuery views(ASQLContext, AConnection);
    views.SetQuery(kTableColumns + QStringLiteral(" from ") + catalog.Prefix +
                   QStringLiteral("information_schema.views") + catalog.Condition);
    views.SetMetadataFilter(AMetadataFilter);
    views.SetSchemaFieldName(QStringLiteral("TABLE_SCHEMA"));
    views.SetNameFieldName(QStringLiteral("TABLE_NAME"));
    // The view query selects no type column, so the default class decides what its rows become.
    views.SetDefaultObjectClass(&qvNewMetadataObject<TqvMetadataView>);
    // Views that cannot be read leave the tables loaded.
    qvLoadCatalogQuery(views, AMetadataContainer, AMetadataFilter, ADatabase);
    // True even without the views: False would send the caller to the provider's own operation on
    // top of the tables already loaded.
    return true;
}

bool LoadInformationSchemaRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                    TqvMetadataContainer* AMetadataContainer,
                                    TqvMetadataFilter* AMetadataFilter,
                                    const TSQLQualifiedName* ADatabase) {
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return false;
    // The selection's condition brings its own where and names TABLE_CATALOG without an alias, so
    // it does not fit the join below; only the prefix is taken, and it goes before each of the
    // three views.
    const QString p = SelectCatalog(ASQLContext, AConnection, ADatabase).Prefix;
    // Ordered by constraint before the column position, so that two composite keys
    // between the same tables do not interleave.
    TqvMetadataRelationsFetcherFromQuery fetcher(ASQLContext, AConnection);
    // Here rc links the two constraints, ff lists the columns of the foreign key and pf those of
    // the key it references. Equal ordinal positions pair the columns: a key (a, b) referencing
    // (x, y) gives x with a as ORDINAL 1 and y with b as ORDINAL 2. Without that condition the
    // same key would give four rows.
    fetcher.SetQuery(
        QStringLiteral(
            "select  cast(pf.TABLE_CATALOG as varchar(255)) as PK_TABLE_DATABASE, "
            "cast(pf.TABLE_SCHEMA as varchar(255)) as PK_SCHEMA_NAME, cast(pf.TABLE_NAME as "
            "varchar(255)) as PK_TABLE_NAME, cast(pf.COLUMN_NAME as varchar(255)) as "
            "PK_FIELD_NAME, cast(ff.TABLE_CATALOG as varchar(255)) as FK_TABLE_DATABASE, "
            "cast(ff.TABLE_SCHEMA as varchar(255)) as FK_SCHEMA_NAME, cast(ff.TABLE_NAME as "
            "varchar(255)) as FK_TABLE_NAME, cast(ff.COLUMN_NAME as varchar(255)) as "
            "FK_FIELD_NAME, pf.ORDINAL_POSITION as ORDINAL from ") +
        p + QStringLiteral("INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS rc, ") + p +
        QStringLiteral("INFORMATION_SCHEMA.KEY_COLUMN_USAGE ff, ") + p +
        QStringLiteral(
            "INFORMATION_SCHEMA.KEY_COLUMN_USAGE pf where "
            "(rc.CONSTRAINT_NAME=ff.CONSTRAINT_NAME)and (rc.CONSTRAINT_SCHEMA=ff.CONSTRAINT_SCHEMA)"
            "and (rc.CONSTRAINT_CATALOG=ff.CONSTRAINT_CATALOG)and "
            "(rc.UNIQUE_CONSTRAINT_NAME=pf.CONSTRAINT_NAME)and "
            "(rc.UNIQUE_CONSTRAINT_SCHEMA=pf.CONSTRAINT_SCHEMA)and "
            "(rc.UNIQUE_CONSTRAINT_CATALOG=pf.CONSTRAINT_CATALOG)and "
            "(ff.ORDINAL_POSITION=pf.ORDINAL_POSITION) order by pf.TABLE_SCHEMA, pf.TABLE_NAME, "
            "ff.TABLE_SCHEMA, ff.TABLE_NAME, ff.CONSTRAINT_SCHEMA, ff.CONSTRAINT_NAME, "
            "pf.ORDINAL_POSITION"));
    fetcher.SetMetadataFilter(AMetadataFilter);
    qvSetRelationColumns(fetcher, true, QStringLiteral("PK_SCHEMA_NAME"),
                         QStringLiteral("FK_SCHEMA_NAME"));
    fetcher.SetOrdinalFieldName(QStringLiteral("Ordinal"));
    return qvLoadCatalogQuery(fetcher, AMetadataContainer, AMetadataFilter, ADatabase);
}

std::unique_ptr<TSQLQualifiedName>
GetInformationSchemaDefaultDatabase(TqvBaseSQLContext* ASQLContext, QObject* AConnection) {
    TqvBaseMetadataProvider* provider = qvCatalogProvider(ASQLContext);
    if (provider == nullptr)
        return nullptr;
    bool found = false;
    const QString name = qvCatalogFirstValue(
        provider, AConnection,
        QStringLiteral("select distinct cast(table_catalog as varchar(255)) as CATALOG_NAME from "
                       "information_schema.tables"),
        &found);
    // No row or a null value gives null, which SelectCatalog reads as an unknown catalog. A name
    // that was found is made not case-sensitive.
    return found ? qvCatalogName(ASQLContext, name, false) : nullptr;
}
