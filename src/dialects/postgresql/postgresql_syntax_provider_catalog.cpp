// The PostgreSQL provider's catalog work beyond the profile's routines: the user's
// aggregates and an object's fields from the server.

#include "dialects/postgresql/postgresql_syntax_provider.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/catalog/catalog_postgresql.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_fetchers_fields.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "platform/data/dataset.h"

namespace {

// aggfnoid is a regproc, so the cast gives a function name instead of a number, with its schema
// where the bare name would not find the function uniquely. Distinct folds the overloads of one
// aggregate into one row.
const QString kAggregatesQuery = QStringLiteral(
    "select distinct cast(a.aggfnoid as varchar) from pg_aggregate a inner join pg_proc p on "
    "a.aggfnoid=p.oid where p.pronargs=1");

// Ends at "cl.relname=" because FieldsQuery goes on with the name literal. The outer joins keep a
// column that has no default, no description or no row in information_schema.columns. format_type
// with NULL leaves the length out of the type name, so size, precision and scale come as columns
// of their own.
const QString kFieldsQueryHead = QStringLiteral(
    "SELECT cl.relname, na.nspname, att.attname, format_type(ty.oid,NULL) AS typname, "
    "isc.character_maximum_length as size, isc.numeric_precision as precision, "
    "isc.numeric_scale as scale, att.attnotnull, pg_catalog.pg_get_expr(def.adbin, "
    "def.adrelid) AS defval, EXISTS(SELECT 1 FROM pg_constraint WHERE conrelid=att.attrelid "
    "AND contype='f' AND att.attnum=ANY(conkey)) As isfk, EXISTS(SELECT 1 FROM pg_constraint "
    "WHERE conrelid=att.attrelid AND contype='p' AND att.attnum=ANY(conkey)) As ispk, "
    "description FROM pg_attribute att JOIN pg_type ty ON ty.oid=atttypid JOIN pg_namespace "
    "tn ON tn.oid=ty.typnamespace JOIN pg_class cl ON cl.oid=attrelid JOIN pg_namespace na ON "
    "na.oid=cl.relnamespace LEFT OUTER JOIN information_schema.columns isc ON "
    "att.attname=isc.column_name AND cl.relname=isc.table_name AND "
    "na.nspname=isc.table_schema LEFT OUTER JOIN pg_type et ON et.oid=ty.typelem LEFT OUTER "
    "JOIN pg_attrdef def ON adrelid=attrelid AND adnum=attnum LEFT OUTER JOIN pg_description "
    "des ON des.objoid=attrelid AND des.objsubid=attnum WHERE cl.relname=");

// The text of a name part as the server spells it, without quotes; empty for none.
QString ServerText(TqvBaseSQLContext* AContext, TastNode* APart) {
    if (APart == nullptr)
        return QString();
    // Without quotes, because the text is compared as data with relname and nspname, which hold
    // bare names.
    return APart->SimpleSQL(AContext->SQLBuilderExpressionForServerWithoutQuotes());
}

// A two-part name in one of the default schemas loses its schema.
void DropDefaultSchema(TqvBaseSQLContext* AContext, TqvMetadataContainer* AContainer,
                       TSQLQualifiedName& AName) {
    if (AName.Count() != 2)
        return;
    // Parts count from the object's name: in pg_catalog.max, max is part 0 and pg_catalog part 1.
    const auto* schema = qvAstCast<TastTokenIdentifier>(AName.PartAt(1));
    const TSQLIdentifiersCollection* defaults = AContainer->DefaultSchemaNames();
    if (schema == nullptr || defaults == nullptr)
        return;
    for (int i = 0; i < defaults->Count(); ++i) {
        if (AContext->CompareIdentifiers(schema, defaults->GetItems(i)) == 0) {
            // The loop must end here, since schema points at the part just taken out.
            AName.Delete(1);
            return;
        }
    }
}

} // namespace

// Runs the aggregate query and turns each row into a name, keeping those the context does not know
// as aggregates yet. It loads nothing without a catalog provider or on Redshift.
void TqvPGSQLSyntaxProvider::LoadMetadataCustomAggregateNames(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
    const TSQLQualifiedName* /*ADatabase*/) {
    if (ASQLContext != nullptr)
        DetectServerVersionIfAsked(ASQLContext, AConnection);
    // The order counts: the context is dereferenced for the Redshift probe only after a catalog
    // provider was found for it. Any probe answer but scsSupport goes on to load.
    if (qvCatalogProvider(ASQLContext) == nullptr ||
        ProbeRedshiftServer(ASQLContext->MetadataProvider(), AConnection) == scsSupport)
        return;
    // A server without the catalog has no more than the names added so far.
    qvLoadCustomAggregateNames(
        ASQLContext, AConnection, AMetadataContainer, kAggregatesQuery,
        [&](const TqvDataset& ARows) -> std::unique_ptr<TSQLQualifiedName> {
            std::unique_ptr<TSQLQualifiedName> name = ASQLContext->ParseQualifiedNameQuoteIfNeed(
                ARows.FieldByName(QStringLiteral("aggfnoid"))->AsString());
            if (!name)
                return nullptr;
            // Has to come before the lookups below: with pg_catalog among the default schemas,
            // pg_catalog.max becomes max and is recognized as a known aggregate.
            DropDefaultSchema(ASQLContext, AMetadataContainer, *name);
            // An aggregate known in any of these four groups gives no name, so it is not added a
            // second time.
            if (ASQLContext->IsNameOfAggregate(name.get()) ||
                ASQLContext->IsNameOfPrefixedAggregate(name.get()) ||
                ASQLContext->IsNameOfStarAggregate(name.get()) ||
                ASQLContext->IsNameOfMultiparamAggregate(name.get()))
                return nullptr;
            return name;
        });
}

// The name goes in before the schema, the reverse of the parameter order, because the head ends at
// relname. attnum > 0 leaves out system columns such as ctid, attisdropped the columns already
// dropped, and ordering by attnum gives the table's own column order.
QString TqvPGSQLSyntaxProvider::FieldsQuery(const QString& ASchema, const QString& AName) {
    return kFieldsQueryHead + qvSQLStringLiteral(AName) + QStringLiteral(" AND na.nspname=") +
           qvSQLStringLiteral(ASchema) +
           QStringLiteral(" AND attnum > 0 AND attisdropped IS FALSE ORDER BY attnum");
}

// Maps the columns of FieldsQuery to field properties. The names set here must match the labels in
// kFieldsQueryHead, so a label changed there has to change here too.
void TqvPGSQLSyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext,
                                                           QObject* AConnection,
                                                           TqvMetadataObject* AMetadataObject) {
    TqvMetadataFieldsFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(FieldsQuery(ServerText(ASQLContext, AMetadataObject->Schema()),
                                 ServerText(ASQLContext, AMetadataObject->Name())));
    fetcher.SetNameFieldName(QStringLiteral("attname"));
    fetcher.SetServerTypeFieldName(QStringLiteral("typname"));
    // For a numeric(10,2) column the type name is "numeric", precision 10 and scale 2; for
    // varchar(20) it is "character varying" with size 20.
    fetcher.SetSizeFieldName(QStringLiteral("size"));
    fetcher.SetPrecisionFieldName(QStringLiteral("precision"));
    fetcher.SetScaleFieldName(QStringLiteral("scale"));
    fetcher.SetDefaultValueFieldName(QStringLiteral("defval"));
    // attnotnull is true for a NOT NULL column, the opposite of nullable, so the value true is
    // declared below as the one that means not nullable.
    fetcher.SetNullableFieldName(QStringLiteral("attnotnull"));
    fetcher.SetNonNullableValue(true);
    fetcher.SetPrimaryFieldName(QStringLiteral("ispk"));
    fetcher.SetPrimaryValue(true);
    fetcher.SetLongDescriptionFieldName(QStringLiteral("description"));
    // Comes last, as the fetcher needs the query and the whole mapping before it reads rows into
    // the object's fields.
    fetcher.LoadFields(AMetadataObject->Fields());
}
