// Server detection and the catalog work of the MySQL provider: the version is detected
// before the profile's catalog routines run, and relations that the catalog does not
// answer reach the driver only with TryToSelectLinksViaDriver.

#include "dialects/mysql/mysql_syntax_provider.h"

#include "core/metadata/catalog/catalog_helpers.h"
#include "core/metadata/catalog/catalog_mysql.h"
#include "core/metadata/metadata_fetchers_fields.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "dialects/mysql/mysql_version.h"
#include "platform/runtime/exceptions.h"

void TqvMYSQLSyntaxProvider::DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                                                   QObject* AConnection) {
    TqvBaseSyntaxProvider::DoDetectServerVersion(AMetadataProvider, AConnection);
    // Without a provider that can run SQL the version number and the quoting flag keep their
    // earlier values; only the base's part of the detection has run.
    if (!AMetadataProvider || !AMetadataProvider->CanExecSQL())
        return;
    // The catalog reader counts minor and patch by hundreds and ones; this provider's
    // numbers give a one-digit part its own place.
    SetServerVersionInt(qvMySqlVersionFromCatalog(GetMySQLVersion(AMetadataProvider, AConnection)));
    fAnsiQuotes = CalcMySqlAnsiQuotes(AMetadataProvider, AConnection);
}

void TqvMYSQLSyntaxProvider::TakeDetectedServerVersion(const TqvBaseSyntaxProvider& ADetector) {
    TqvBaseSyntaxProvider::TakeDetectedServerVersion(ADetector);
    // The cast is not checked at run time, so the detector has to be a MySQL provider.
    const auto& detector = static_cast<const TqvMYSQLSyntaxProvider&>(ADetector);
    // Going through the setter tells the listeners, but only when the detected number differs from
    // the present one.
    SetServerVersionInt(detector.fServerVersionInt);
    fAnsiQuotes = detector.fAnsiQuotes;
}

namespace {

// The first version with information_schema.
constexpr int kInformationSchemaVersion = 50000;

// Expects a name without its outer quotes and doubles each backquote inside it, so that the name
// cannot end early: a`b becomes `a``b`.
QString BackquotedName(const QString& AName) {
    QString name = AName;
    name.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + name + QLatin1Char('`');
}

} // namespace

// Picks one of two queries by version, tells the fetcher which result column holds which property
// of a field, and then lets it fill the object's field list.
void TqvMYSQLSyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext,
                                                           QObject* AConnection,
                                                           TqvMetadataObject* AMetadataObject) {
    // The tests run from left to right, so each pointer is known to be set before it is used, and
    // a failure raises before any query is sent.
    if (!ASQLContext || !ASQLContext->MetadataProvider() || !AMetadataObject ||
        !ASQLContext->MetadataProvider()->CanExecSQL())
        throw EqvException(QStringLiteral(
            "TqvMYSQLSyntaxProvider.LoadFieldsForObjectFromServer: no context, metadata "
            "provider with SQL or object"));
    // The names are taken without quotes because each branch quotes them in its own way:
    // backquotes for SHOW COLUMNS, string literals for the comparison in INFORMATION_SCHEMA.
    const QString name = AMetadataObject->NameStrNotQuoted();
    const QString database = AMetadataObject->DatabaseStrNotQuoted();
    if (name.isEmpty())
        throw EqvException(
            QStringLiteral("TqvMYSQLSyntaxProvider.LoadFieldsForObjectFromServer: no name"));
    TqvMetadataFieldsFetcherFromQuery fetcher(ASQLContext, AConnection);
    // Version number 40101 takes the SHOW COLUMNS branch; 50000 itself already takes the other
    // one.
    if (fServerVersionInt < kInformationSchemaVersion) {
        // Without a database the server looks the table up in the connection's current one; with
        // database shop and table item the query names `shop`.`item`.
        const QString prefix = database.isEmpty() ? QString() : BackquotedName(database) + '.';
        fetcher.SetQuery(QStringLiteral("show columns from ") + prefix + BackquotedName(name));
        fetcher.SetNameFieldName(QStringLiteral("Field"));
        // SHOW COLUMNS gives the size within the type text, as in varchar(20), so this branch
        // names no columns for size, precision or scale.
        fetcher.SetServerTypeFieldName(QStringLiteral("Type"));
        fetcher.SetDefaultValueFieldName(QStringLiteral("Default"));
        fetcher.SetNullableFieldName(QStringLiteral("Null"));
        fetcher.SetPrimaryFieldName(QStringLiteral("Key"));
    } else {
        // The call database() has to stay outside quotes so that the server evaluates it to the
        // current database, which matches leaving out the prefix in the other branch.
        const QString inDatabase =
            database.isEmpty() ? QStringLiteral("database()") : qvSQLStringLiteral(database, true);
        // Both values go into one call of arg, which fills the markers in a single pass; with two
        // chained calls a table name containing %2 would be altered by the second. The sort by
        // ORDINAL_POSITION returns the columns in table order.
        fetcher.SetQuery(QStringLiteral("select * from INFORMATION_SCHEMA.COLUMNS isc where "
                                        "isc.TABLE_NAME=%1 and isc.TABLE_SCHEMA=%2 order by "
                                        "ORDINAL_POSITION")
                             .arg(qvSQLStringLiteral(name, true), inDatabase));
        fetcher.SetNameFieldName(QStringLiteral("COLUMN_NAME"));
        fetcher.SetServerTypeFieldName(QStringLiteral("DATA_TYPE"));
        fetcher.SetSizeFieldName(QStringLiteral("CHARACTER_MAXIMUM_LENGTH"));
        fetcher.SetPrecisionFieldName(QStringLiteral("NUMERIC_PRECISION"));
        fetcher.SetScaleFieldName(QStringLiteral("NUMERIC_SCALE"));
        fetcher.SetDefaultValueFieldName(QStringLiteral("COLUMN_DEFAULT"));
        fetcher.SetNullableFieldName(QStringLiteral("IS_NULLABLE"));
        fetcher.SetPrimaryFieldName(QStringLiteral("COLUMN_KEY"));
        fetcher.SetShortDescriptionFieldName(QStringLiteral("COLUMN_COMMENT"));
    }
    fetcher.SetNonNullableValue(QStringLiteral("NO"));
    // Key and COLUMN_KEY both show PRI for a column of the primary key, so one value serves either
    // query.
    fetcher.SetPrimaryValue(QStringLiteral("PRI"));
    // Comes last because the fetcher needs the query and the column names before it loads.
    fetcher.LoadFields(AMetadataObject->GetFields());
}

// Refreshes the quoting flag alone; the version number stays as it is and no listener is called.
void TqvMYSQLSyntaxProvider::DoDetectServerAnsiQuotes(TqvBaseMetadataProvider* AMetadataProvider,
                                                      QObject* AConnection) {
    fAnsiQuotes = CalcMySqlAnsiQuotes(AMetadataProvider, AConnection);
}

TqvSyntaxSupportConectedServer
TqvMYSQLSyntaxProvider::IsSupportConnectedServer(TqvBaseMetadataProvider* AMetadataProvider,
                                                 QObject* AConnection) {
    if (!AMetadataProvider)
        throw EqvException(QStringLiteral(
            "TqvMYSQLSyntaxProvider.IsSupportConnectedServer: no metadata provider"));
    return TqvBaseSyntaxProvider::IsSupportConnectedServer(AMetadataProvider, AConnection);
}

void TqvMYSQLSyntaxProvider::BeforeCatalogRequest(TqvCatalogRequest ARequest,
                                                  TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection) {
    // A request that skips detection goes on with the version number and quoting flag already
    // stored.
    if (ASQLContext && !qvIsSchemaRequest(ARequest))
        DetectServerVersionIfAsked(ASQLContext, AConnection);
}

void TqvMYSQLSyntaxProvider::LoadMetadataRelations(TqvBaseSQLContext* ASQLContext,
                                                   QObject* AConnection,
                                                   TqvMetadataContainer* AMetadataContainer,
                                                   TqvMetadataFilter* AMetadataFilter,
                                                   const TSQLQualifiedName* ADatabase) {
    // The profile's catalog routine runs first in every case, and the driver is tried only if that
    // returns false and the setting is on. With the setting off, a false result ends the call
    // without an error, and the caller is not told.
    if (!LoadMetadataRelationsFromProfile(ASQLContext, AConnection, AMetadataContainer,
                                          AMetadataFilter, ADatabase) &&
        fTryToSelectLinksViaDriver)
        LoadMetadataRelationsFromDriver(ASQLContext, AConnection, AMetadataContainer,
                                        AMetadataFilter, ADatabase);
}
