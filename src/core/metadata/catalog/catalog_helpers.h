#pragma once

// What the servers' catalog routines share. A catalog routine is a plain function
// without state: it runs catalog SQL through the metadata provider of the SQL context
// and maps the rows through the fetchers into the container or list it was given.
// Loaders and lists answer True when they did the job; False sends the caller to the
// metadata provider's own operation. Probes answer scsDontKnow without running SQL
// when the provider cannot execute SQL, and scsNotSupport when their query fails.

#include "core/sql/provider/provider_types.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;
class TqvBaseMetadataProvider;
class TqvDataset;
class TqvField;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TqvMetadataRelationsFetcherFromDataset;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// The first field of a character or memo type, or null.
TqvField* FirstTextField(const TqvDataset* ADataset);
bool IsDigitChar(QChar AChar);
// Advances the 1-based position past the characters that are not digits.
void SkipNonDigits(const QString& AText, int& APosition);
// The digits from the position on; the position moves past them.
QString TakeDigits(const QString& AText, int& APosition);
// The field's value as text.
QString FieldText(const TqvField* AField);

// ---- building blocks of the routines ----

// The SQL context's metadata provider when it can execute SQL, else null.
TqvBaseMetadataProvider* qvCatalogProvider(TqvBaseSQLContext* ASQLContext);

// The probe's frame: scsDontKnow without SQL execution, else AAsk's answer, or
// scsNotSupport when it fails. The provider is required.
TqvSyntaxSupportConectedServer qvProbe(TqvBaseMetadataProvider* AMetadataProvider,
                                       const std::function<TqvSyntaxSupportConectedServer()>& AAsk);

// A probe that recognises the server when ASQL runs: scsSupport when it runs,
// scsNotSupport when it fails, scsDontKnow when the provider cannot execute SQL.
// The provider is required.
TqvSyntaxSupportConectedServer qvProbeByQuery(TqvBaseMetadataProvider* AMetadataProvider,
                                              QObject* AConnection, const QString& ASQL);

// The first field's text of the first row of ASQL; empty when the query fails, has no
// row or field, or the value is null; AFound tells an empty value from no value.
QString qvCatalogFirstValue(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection,
                            const QString& ASQL, bool* AFound = nullptr);

// A one-part name of the context holding AText.
std::unique_ptr<TSQLQualifiedName> qvCatalogName(TqvBaseSQLContext* ASQLContext,
                                                 const QString& AText, bool ACaseSensitive);

// The text as an SQL string literal, single quotes doubled. With ABackslashEscapes
// backslashes are doubled too, for servers that read them as escapes in literals.
QString qvSQLStringLiteral(const QString& AText, bool ABackslashEscapes = false);

// Runs the fetcher's query; False when it cannot be opened (the failure is not
// reported), so that the caller falls back.
template <class TFetcher>
bool qvOpenCatalogQuery(TFetcher& AFetcher) {
    try {
        AFetcher.CreateDataset();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Opens the fetcher's query and loads its rows into the container: False (not handled)
// when the query cannot be opened; failures while rows are read reach the caller.
template <class TFetcher>
bool qvLoadCatalogQuery(TFetcher& AFetcher, TqvMetadataContainer* AMetadataContainer,
                        TqvMetadataFilter* AMetadataFilter, const TSQLQualifiedName* ADatabase) {
    if (!qvOpenCatalogQuery(AFetcher))
        return false;
    AFetcher.LoadMetadata(AMetadataContainer, AMetadataFilter, ADatabase);
    return true;
}

// The names of the first column named ANameField of AQuery, added to ANames (with
// ATrimSpaces, without the blanks around them); False when the provider cannot execute SQL
// or the query cannot be opened.
bool qvListCatalogNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection, const QString& AQuery,
                        const QString& ANameField, TSQLQualifiedNamesList* ANames,
                        bool ATrimSpaces = false);

// Points a relation fetcher at the columns PK_TABLE_DATABASE, PK_TABLE_NAME,
// PK_FIELD_NAME and their FK_ counterparts, with the schema columns named
// APkSchema and AFkSchema (none when empty). ADatabases leaves out the database columns.
void qvSetRelationColumns(TqvMetadataRelationsFetcherFromDataset& AFetcher, bool ADatabases,
                          const QString& APkSchema, const QString& AFkSchema);

// Whether a table or view of that (constant) name can be read on the connection.
bool qvCatalogTableExists(TqvBaseMetadataProvider* AMetadataProvider, QObject* AConnection,
                          const QString& ATableName);

// Runs AQuery and adds to the container's custom aggregate functions the name that
// ANameOfRow makes of each row (null for a row that names none), unless the list holds
// that name already. Nothing runs when the provider cannot execute SQL; a failure ends
// the loading and is not reported, and what was added before it stays.
void qvLoadCustomAggregateNames(
    TqvBaseSQLContext* ASQLContext, QObject* AConnection, TqvMetadataContainer* AMetadataContainer,
    const QString& AQuery,
    const std::function<std::unique_ptr<TSQLQualifiedName>(const TqvDataset&)>& ANameOfRow);
