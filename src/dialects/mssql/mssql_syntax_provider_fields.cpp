// The fields of an object and the custom aggregate functions, read from the SQL
// Server catalog: the catalog views from SQL Server 2005 on, the system tables before.
// Names reach the field query as bound parameters and the database as a quoted name.

#include "dialects/mssql/mssql_syntax_provider.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_fetchers_fields.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/params.h"
#include "platform/runtime/exceptions.h"

namespace {

using V = TqvMSSQLServerVersions;

// The fields query of the catalog views, with P before every view.
QString CatalogViewsFieldsQuery(const QString& P) {
    // P is either empty or a database name with its closing dot, since it is put directly before
    // each view name. The left joins keep columns that have no key, type or description row, and
    // ISNULL turns a missing key match into 0. Lengths of nchar and nvarchar are stored in bytes,
    // two per character, so nvarchar(50) has max_length 100 and gives 50; the -1 of nvarchar(max)
    // is not halved. For an alias type, DataType is its own name and SystemType the type below it.
    return QStringLiteral("SELECT cast(clmns.name as varchar(255)) AS [Name], "
                          "CAST(ISNULL(cik.index_column_id, 0) AS bit) AS [InPrimaryKey], "
                          "CAST(ISNULL((select TOP 1 1 from ") +
           P +
           QStringLiteral(
               "sys.foreign_key_columns AS colfk where colfk.parent_column_id = clmns.column_id "
               "and colfk.parent_object_id = clmns.object_id), 0) AS bit) AS [IsForeignKey], "
               "cast(usrt.name as varchar(255)) AS [DataType], ISNULL(baset.name, N'') AS "
               "[SystemType], CAST(CASE WHEN baset.name IN (N'nchar', N'nvarchar') AND "
               "clmns.max_length <> -1 THEN clmns.max_length/2 ELSE clmns.max_length END AS int) "
               "AS [Length], CAST(clmns.precision AS int) AS [NumericPrecision], "
               "CAST(clmns.scale AS int) AS [NumericScale], clmns.is_nullable AS [Nullable], "
               "clmns.is_computed AS [Computed], CAST(xp.[value] as nvarchar(4000)) as "
               "[Description] FROM ") +
           P + QStringLiteral("sys.objects AS tbl INNER JOIN ") + P +
           QStringLiteral("sys.all_columns AS clmns ON clmns.object_id=tbl.object_id LEFT OUTER "
                          "JOIN ") +
           P + QStringLiteral("sys.schemas as sh on tbl.schema_id=sh.schema_id LEFT OUTER JOIN ") +
           P +
           QStringLiteral("sys.indexes AS ik ON ik.object_id = clmns.object_id and "
                          "1=ik.is_primary_key LEFT OUTER JOIN ") +
           P +
           QStringLiteral("sys.index_columns AS cik ON cik.index_id = ik.index_id and "
                          "cik.column_id = clmns.column_id and cik.object_id = clmns.object_id "
                          "and 0 = cik.is_included_column LEFT OUTER JOIN ") +
           P +
           QStringLiteral("sys.types AS usrt ON usrt.user_type_id = clmns.user_type_id LEFT "
                          "OUTER JOIN ") +
           P +
           QStringLiteral("sys.types AS baset ON baset.user_type_id = clmns.system_type_id and "
                          "baset.user_type_id = baset.system_type_id LEFT OUTER JOIN ") +
           P +
           QStringLiteral("sys.extended_properties AS xp ON tbl.object_id=xp.major_id and "
                          "clmns.column_id=xp.minor_id and xp.name='MS_Description' WHERE "
                          "(tbl.name=:ObjectName and sh.name=:ObjectSchema) ORDER BY "
                          "clmns.column_id ASC");
}

// The fields query of the system tables of SQL Server 7 and 2000.
QString SystemTablesFieldsQuery(const QString& P) {
    // Gives the same column aliases as the catalog views query, so that one fetcher setup reads
    // both; Description is a plain Null to keep that match. For character and binary types the
    // length comes from prec, which counts characters, or bytes for binary: nvarchar(50) gives 50,
    // although its length column holds 100. Other types give their length in bytes. A column
    // counts as part of the primary key when it belongs to an index whose status has the 0x0800
    // bit.
    return QStringLiteral(
               "SELECT cast(clmns.name as varchar(255)) AS [Name], CAST(ISNULL(cik.colid, 0) AS "
               "bit) AS [InPrimaryKey], CAST(ISNULL((select top 1 1 from dbo.sysforeignkeys AS "
               "colfk where colfk.fkey = clmns.colid and colfk.fkeyid = clmns.id), 0) AS bit) AS "
               "[IsForeignKey], cast(usrt.name as varchar(255)) AS [DataType], ISNULL(baset.name, "
               "N'') AS [SystemType], CAST(CASE WHEN baset.name IN (N'char', N'varchar', "
               "N'binary', N'varbinary', N'nchar', N'nvarchar') THEN clmns.prec ELSE "
               "clmns.length END AS int) AS [Length], CAST(clmns.xprec AS int) AS "
               "[NumericPrecision], CAST(clmns.xscale AS int) AS [NumericScale], "
               "CAST(clmns.isnullable AS bit) AS [Nullable], CAST(clmns.iscomputed AS bit) AS "
               "[Computed], Null as [Description] FROM ") +
           P + QStringLiteral("dbo.sysobjects AS tbl INNER JOIN ") + P +
           QStringLiteral("dbo.sysusers AS stbl ON stbl.uid = tbl.uid INNER JOIN ") + P +
           QStringLiteral("dbo.syscolumns AS clmns ON clmns.id=tbl.id LEFT OUTER JOIN ") + P +
           QStringLiteral("dbo.sysindexes AS ik ON ik.id = clmns.id and 0 != ik.status & 0x0800 "
                          "LEFT OUTER JOIN ") +
           P +
           QStringLiteral("dbo.sysindexkeys AS cik ON cik.indid = ik.indid and cik.colid = "
                          "clmns.colid and cik.id = clmns.id LEFT OUTER JOIN ") +
           P +
           QStringLiteral("dbo.systypes AS usrt ON usrt.xusertype = clmns.xusertype LEFT OUTER "
                          "JOIN ") +
           P +
           QStringLiteral("dbo.systypes AS baset ON baset.xusertype = clmns.xtype and "
                          "baset.xusertype = baset.xtype WHERE ((tbl.type='U' or "
                          "tbl.type='S'))and(tbl.name=:ObjectName and stbl.name=:ObjectSchema) "
                          "ORDER BY CAST(clmns.colid AS int) ASC");
}

// The custom aggregates of a database, its prefix P before every catalog view.
QString CustomAggregatesQuery(const QString& P) {
    // Type 'AF' selects the aggregates, and the output parameter of each is its return value,
    // which supplies the return type columns. The inner joins drop an aggregate whose return type
    // cannot be found. The loader's callback below builds names from SCHEMA_NAME and OBJECT_NAME,
    // so these aliases must stay in step with it.
    return QStringLiteral("SELECT u.name AS SCHEMA_NAME, o.name AS OBJECT_NAME, rs.name AS "
                          "RETURN_TYPE_SCHEMA, rt.name AS RETURN_TYPE, r.max_length AS "
                          "RETURN_TYPE_LENGTH, r.precision AS RETURN_TYPE_PRECISION, r.scale AS "
                          "RETURN_TYPE_SCALE FROM ") +
           P + QStringLiteral("sys.objects o INNER JOIN ") + P +
           QStringLiteral("sys.schemas u ON u.schema_id = o.schema_id INNER JOIN ") + P +
           QStringLiteral("sys.parameters r ON (r.object_id = o.object_id) AND (r.is_output = 1) "
                          "INNER JOIN ") +
           P + QStringLiteral("sys.types rt ON r.user_type_id = rt.user_type_id INNER JOIN ") + P +
           QStringLiteral("sys.schemas rs ON rs.schema_id = rt.schema_id WHERE o.type = 'AF' ");
}

// A missing name part gives an empty string, so callers can pass the schema or database of an
// object that has none.
QString NodeText(TastNode* ANode, TSQLBuilderFast* ABuilder) {
    return ANode ? qvNodeSQL(ANode, ABuilder) : QString();
}

// A name part read from the catalog as the server writes it, in brackets when it needs
// them, so that a blank, a dot or a bracket in it stays inside its part.
QString PartForServer(TqvBaseSQLContext* ASQLContext, const QString& AText) {
    if (AText.isEmpty())
        return AText;
    // Parsing makes an identifier node of the raw text, and writing that node for the server adds
    // the brackets: a name such as "my agg" becomes [my agg].
    const std::unique_ptr<TastTokenIdentifier> part =
        ASQLContext->ParseIdentifierQuoteIfNeed(AText);
    // Text that gives no identifier is used as it stands.
    return part ? NodeText(part.get(), ASQLContext->SQLBuilderExpressionForServer()) : AText;
}

} // namespace

void TqvMSSQLSyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext,
                                                           QObject* AConnection,
                                                           TqvMetadataObject* AMetadataObject) {
    // The caller must supply a context whose metadata provider can run SQL, because the fields
    // come from a query and there is no other path here.
    QV_ASSERT(ASQLContext != nullptr && ASQLContext->MetadataProvider() != nullptr);
    QV_ASSERT(ASQLContext->MetadataProvider()->CanExecSQL() && AMetadataObject != nullptr);
    // Detection may change fServerVersion, so it must come before the choice of query below.
    DetectServerVersionIfAsked(ASQLContext, AConnection);
    // The object and schema names are compared with catalog values, which hold no quotes: [Order
    // Details] has to be bound as Order Details, or no row would match.
    TSQLBuilderFast* plain = ASQLContext->SQLBuilderExpressionForServerWithoutQuotes();
    const QString name = NodeText(AMetadataObject->Name(), plain);
    const QString schema = NodeText(AMetadataObject->Schema(), plain);
    // The database becomes part of the SQL text instead of a parameter, so it is written with the
    // server's quoting.
    const QString database =
        NodeText(AMetadataObject->Database(), ASQLContext->SQLBuilderExpressionForServer());
    // Without a database the prefix is empty and the views are those of the connection's current
    // database. With Sales the query reads from Sales.sys.objects.
    const QString P = database.isEmpty() ? QString() : database + QStringLiteral(".");
    // Relies on the enumerators standing in version order. svMSSQLAuto is the lowest, so a version
    // still undetected here takes the system tables.
    const bool catalogViews = fServerVersion >= V::svMSSQL2005;
    TqvMetadataFieldsFetcherFromQuery fetcher(ASQLContext, AConnection);
    fetcher.SetQuery(catalogViews ? CatalogViewsFieldsQuery(P) : SystemTablesFieldsQuery(P));
    // The parameter names must match :ObjectName and :ObjectSchema, which both queries use.
    fetcher.Params()->Add(QStringLiteral("ObjectName"), ftWideString, name);
    fetcher.Params()->Add(QStringLiteral("ObjectSchema"), ftWideString, schema);
    // From here on the fetcher learns which result column holds which property. The strings are
    // the aliases of both queries, so renaming an alias means changing it in both queries and
    // here.
    fetcher.SetNameFieldName(QStringLiteral("Name"));
    fetcher.SetServerTypeFieldName(QStringLiteral("DataType"));
    fetcher.SetSizeFieldName(QStringLiteral("Length"));
    fetcher.SetPrecisionFieldName(QStringLiteral("NumericPrecision"));
    fetcher.SetScaleFieldName(QStringLiteral("NumericScale"));
    fetcher.SetNullableFieldName(QStringLiteral("Nullable"));
    // Nullable, InPrimaryKey and Computed are bit columns, and 1 is the value that sets the
    // property. A computed column is therefore loaded as read-only.
    fetcher.SetNullableValue(1);
    fetcher.SetPrimaryFieldName(QStringLiteral("InPrimaryKey"));
    fetcher.SetPrimaryValue(1);
    fetcher.SetReadOnlyFieldName(QStringLiteral("Computed"));
    fetcher.SetReadOnlyValue(1);
    fetcher.SetLongDescriptionFieldName(QStringLiteral("Description"));
    // Comes last, since it needs the query, the parameters and the column mapping set above.
    fetcher.LoadFields(AMetadataObject->Fields());
}

// Failures are swallowed: what was added before one stays.
void TqvMSSQLSyntaxProvider::LoadMetadataCustomAggregateNames(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
    const TSQLQualifiedName* ADatabase) {
    DetectServerVersionIfAsked(ASQLContext, AConnection);
    // Without a catalog provider nothing is added and no error is raised.
    if (qvCatalogProvider(ASQLContext) == nullptr)
        return;
    QString P;
    try {
        // Owns the default database name while the plain pointer below refers to it, so it must be
        // declared outside the inner block and live until P is built.
        std::unique_ptr<TSQLQualifiedName> current;
        const TSQLQualifiedName* database = ADatabase;
        if (qvIsQualifiedNameEmpty(database)) {
            current = GetDefaultDatabaseName(ASQLContext, AConnection);
            database = current.get();
        }
        // Unlike the fields query, this one is not run without a database: if the default name is
        // empty too, nothing is added.
        if (qvIsQualifiedNameEmpty(database))
            return;
        // The closing dot belongs to the prefix, both in front of the views and in the names built
        // below.
        P = database->QualifiedNameForServer() + QStringLiteral(".");
    } catch (const std::exception&) {
        // Failing to find or write the database name ends the load quietly, before any aggregate
        // is added.
        return;
    }
    qvLoadCustomAggregateNames(ASQLContext, AConnection, AMetadataContainer,
                               CustomAggregatesQuery(P), [&](const TqvDataset& ARows) {
                                   // Both parts arrive as raw catalog text and are quoted one by
                                   // one, while P is already in server form. With P "Sales.",
                                   // schema dbo and object "my agg", the text parsed is
                                   // Sales.dbo.[my agg].
                                   const QString schema =
                                       ARows.FieldByName(QStringLiteral("SCHEMA_NAME"))->AsString();
                                   const QString object =
                                       ARows.FieldByName(QStringLiteral("OBJECT_NAME"))->AsString();
                                   return ASQLContext->ParseQualifiedNameQuoteIfNeed(
                                       P + PartForServer(ASQLContext, schema) +
                                       QStringLiteral(".") + PartForServer(ASQLContext, object));
                               });
}
