// An object's columns read from the catalog of the server family: sys.syscolumns on Sybase
// Anywhere, the database's syscolumns with its types on ASE. Names reach the queries as
// string literals with their quotes doubled; a database prefix is written as a name.

#include "dialects/sybase/sybase_syntax_provider.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/metadata_fetchers_fields.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

namespace {

// What both field queries give a column that takes NULL.
const QString kNullableValue = QStringLiteral("Y");

// Gives a name part without quoting, because the result is put inside a string literal and
// compared with names stored in the catalog, where added brackets would count as part of the name.
// A null part, such as a missing schema, gives an empty string.
QString PlainText(TqvBaseSQLContext* ASQLContext, TastNode* APart) {
    return APart ? qvNodeSQL(APart, ASQLContext->SQLBuilderExpressionForServerWithoutQuotes())
                 : QString();
}

// Takes no database: the query reads the catalog of the current connection. Both conditions are
// always written, even when the schema is empty.
void LoadAnywhereFields(TqvMetadataFieldsFetcherFromQuery& AFetcher, const QString& ASchema,
                        const QString& AName) {
    // For schema dba and table it's, the condition reads creator='dba' and tname='it''s'.
    AFetcher.SetQuery(QStringLiteral("select * from sys.syscolumns where creator=") +
                      qvSQLStringLiteral(ASchema) + QStringLiteral(" and tname=") +
                      qvSQLStringLiteral(AName));
    AFetcher.SetNameFieldName(QStringLiteral("cname"));
    AFetcher.SetServerTypeFieldName(QStringLiteral("coltype"));
    AFetcher.SetSizeFieldName(QStringLiteral("length"));
    AFetcher.SetDefaultValueFieldName(QStringLiteral("default_value"));
    // A column counts as part of the primary key when in_primary_key holds Y. The ASE setup maps
    // neither a key nor a default value.
    AFetcher.SetPrimaryFieldName(QStringLiteral("in_primary_key"));
    AFetcher.SetPrimaryValue(QStringLiteral("Y"));
}

// APrefix must be empty or end with a dot, since it is joined directly to dbo. for each of the
// three catalog tables. AObject is the whole dotted name, which object_id resolves to the id that
// selects the columns.
void LoadEnterpriseFields(TqvMetadataFieldsFetcherFromQuery& AFetcher, const QString& APrefix,
                          const QString& AObject) {
    // The nested isnull calls take the first type name that is not null: X.xtname, then
    // get_xtypename, then T.name. The *= outer joins keep a column that has no matching type row.
    // Bit 8 of status marks a column that takes NULL: status 12 gives 12&8=8 and so 'Y', status 4
    // gives 0 and so 'N'.
    AFetcher.SetQuery(
        QStringLiteral("select *, column_type=isnull(X.xtname, isnull(get_xtypename(C.xtype,"
                       "C.xdbid), T.name)), nulls=case when status&8=8 then 'Y' else 'N' end "
                       "from ") +
        APrefix + QStringLiteral("dbo.syscolumns C, ") + APrefix +
        QStringLiteral("dbo.systypes T, ") + APrefix +
        QStringLiteral("dbo.sysxtypes X where C.usertype *= T.usertype and C.xtype *= X.xtid and "
                       "C.id = object_id(") +
        qvSQLStringLiteral(AObject) + QStringLiteral(")"));
    AFetcher.SetNameFieldName(QStringLiteral("name"));
    AFetcher.SetServerTypeFieldName(QStringLiteral("column_type"));
    AFetcher.SetSizeFieldName(QStringLiteral("length"));
    AFetcher.SetPrecisionFieldName(QStringLiteral("prec"));
    AFetcher.SetScaleFieldName(QStringLiteral("scale"));
}

} // namespace

void TqvSybaseSyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext,
                                                            QObject* AConnection,
                                                            TqvMetadataObject* AMetadataObject) {
    // The caller must supply a context whose metadata provider can run SQL, and an object to fill;
    // there is no driver fallback here as there is for objects and relations.
    QV_ASSERT(ASQLContext != nullptr && ASQLContext->MetadataProvider() != nullptr);
    QV_ASSERT(ASQLContext->MetadataProvider()->CanExecSQL() && AMetadataObject != nullptr);
    // Has to come before the family test below, because detection may change fServerVersion and
    // the two queries name different catalog tables.
    DetectServerVersionIfAsked(ASQLContext, AConnection);
    const QString name = PlainText(ASQLContext, AMetadataObject->Name());
    const QString schema = PlainText(ASQLContext, AMetadataObject->Schema());
    // The database keeps the builder's quoting, unlike the name and schema, because it is written
    // into the FROM clause as an identifier.
    const QString database =
        AMetadataObject->Database()
            ? qvNodeSQL(AMetadataObject->Database(), ASQLContext->SQLBuilderExpressionForServer())
            : QString();
    const QString prefix = database.isEmpty() ? QString() : database + QStringLiteral(".");
    TqvMetadataFieldsFetcherFromQuery fetcher(ASQLContext, AConnection);
    // With prefix sales., schema dbo and name orders, the object text is sales.dbo.orders; an
    // empty schema gives sales..orders, where the server looks up the owner itself.
    if (fServerVersion == TqvSybaseServerVersions::svSybaseASE)
        LoadEnterpriseFields(fetcher, prefix, prefix + schema + QStringLiteral(".") + name);
    else
        LoadAnywhereFields(fetcher, schema, name);
    // Set once for both families, as each result has a nulls column: Anywhere's comes from the
    // catalog, ASE's is computed in its query.
    fetcher.SetNullableFieldName(QStringLiteral("nulls"));
    fetcher.SetNullableValue(kNullableValue);
    // Comes last, since the query and the column mapping must be in place before the rows are read
    // into the object's fields.
    fetcher.LoadFields(AMetadataObject->Fields());
}
