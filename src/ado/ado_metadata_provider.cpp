/*
 * Ties the general metadata provider to ADO: it casts the QObject connections it is handed to the
 * ADO class, makes ADO queries on them and reads lists of databases and schemas. Schema rowsets
 * are requested through OpenSchemaLogged, which logs the request and opens a closed connection
 * first; a names fetcher then moves the rows into the caller's list. A failure while such a list
 * is read is logged and not raised, whereas a connection of the wrong class raises an exception.
 * The bound connection is kept by the base class, and this code puts a typed view on it.
 */
#include "ado/ado_metadata_provider.h"

#include "core/foundation/log_helper.h"
#include "core/metadata/metadata_fetchers_names.h"
#include "core/sql/ast/qualified_name.h"
#include "platform/ado/ado_connection.h"
#include "platform/ado/ado_query.h"
#include "platform/data/dataset.h"

namespace {

// Null passes through as null, so the caller can tell a missing connection from one of another
// class, which raises EqvInvalidCast with the class name.
TqvADOConnection* AsADOConnection(QObject* AConnection) {
    if (AConnection == nullptr)
        return nullptr;
    auto* connection = qobject_cast<TqvADOConnection*>(AConnection);
    if (connection == nullptr)
        throw EqvInvalidCast(QStringLiteral("Invalid class typecast: %1 is no ADO connection")
                                 .arg(QString::fromLatin1(AConnection->metaObject()->className())));
    return connection;
}

// Makes text for the log alone. An invalid variant, meaning no restriction, is written as Null: an
// invalid value, dbo and Orders give "Null, dbo, Orders".
QString RestrictionsText(const QVariantList& ARestrictions) {
    QStringList texts;
    for (const QVariant& value : ARestrictions)
        texts << (value.isValid() ? value.toString() : QStringLiteral("Null"));
    return texts.join(QStringLiteral(", "));
}

} // namespace

TqvADOMetadataProvider::TqvADOMetadataProvider(QObject* AOwner)
    : TqvBaseMetadataProvider(AOwner) {}

// Null when no connection is bound; raises EqvInvalidCast if the base class holds one that is not
// an ADO connection.
TqvADOConnection* TqvADOMetadataProvider::Connection() const {
    return AsADOConnection(GetConnection());
}

void TqvADOMetadataProvider::SetConnection(TqvADOConnection* AValue) {
    TqvBaseMetadataProvider::SetConnection(AValue);
}

// For methods that cannot work without a connection: null fails the assertion, another class
// raises EqvInvalidCast.
TqvADOConnection* TqvADOMetadataProvider::CheckedConnection(QObject* AConnection) {
    QV_ASSERT_MSG(AConnection != nullptr, "qvQBADOMetaProvider: a connection is required");
    return AsADOConnection(AConnection);
}

void TqvADOMetadataProvider::CloseConnection(QObject* AConnection) {
    // Logged before the check, so that the log shows the pointer even when the check then fails.
    Log().Debug(QStringLiteral("ADOMetadataProvider.CloseConnection: closing %p"),
                {static_cast<const void*>(AConnection)});
    CheckedConnection(AConnection)->Close();
}

std::unique_ptr<TqvDataset>
TqvADOMetadataProvider::CreateSQLDatasetInternal(QObject* AConnection,
                                                 const TqvDatasetCreationParams& AParams) {
    // A connection passed in goes before the bound one; null falls back to the bound one, which
    // may be null as well.
    TqvADOConnection* connection =
        AConnection != nullptr ? AsADOConnection(AConnection) : Connection();
    auto query = std::make_unique<TqvADOQuery>(connection);
    query->SetUniDirectional(AParams.UniDirectional());
    // Without parameter parsing a colon in the text is no parameter marker.
    query->SetParamCheck(AParams.ParseParams());
    // Copied into the query when it is made, so a later change of the timeout reaches new
    // datasets, not this one.
    query->SetCommandTimeout(fCommandTimeout);
    return query;
}

// A null dataset or one of another class is left alone; the result is true in these cases too.
bool TqvADOMetadataProvider::CancelSQLDatasetAsync(QObject* /*AConnection*/, TqvDataset* ADataset) {
    if (auto* query = qobject_cast<TqvADOQuery*>(ADataset))
        query->Cancel();
    return true;
}

std::unique_ptr<TqvDataset>
TqvADOMetadataProvider::OpenSchemaLogged(const QString& AOperation, TqvADOConnection* AConnection,
                                         TqvSchemaInfo ASchema, const QVariantList& ARestrictions) {
    // Logged before the call, so that a request the driver rejects can still be read in the log
    // with its restrictions.
    Log().Debug(QStringLiteral("ADOMetadataProvider.%s: call ADOConnection.OpenSchema(%s, [%s])"),
                {AOperation, SchemaInfoIdent(ASchema), RestrictionsText(ARestrictions)});
    // Lets callers pass a closed connection. It is left open afterwards. The dataset returned
    // belongs to the caller.
    if (!AConnection->Connected())
        AConnection->Open();
    return AConnection->OpenSchema(ASchema, ARestrictions);
}

void TqvADOMetadataProvider::GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                              TSQLQualifiedNamesList* ADatabasesList,
                                              const TSQLQualifiedName* AServer) {
    TqvADOConnection* connection = CheckedConnection(AConnection);
    QV_ASSERT(ADatabasesList != nullptr);
    // The catalogs rowset describes the server the connection is on, so for a named server the
    // list is left as it is.
    if (!qvIsQualifiedNameEmpty(AServer))
        return;
    const QString operation = QStringLiteral("GetDatabasesList");
    try {
        const std::unique_ptr<TqvDataset> rowset =
            OpenSchemaLogged(operation, connection, siCatalogs);
        TqvQualifiedNamesFetcherFromDataset fetcher(ASQLContext, AConnection);
        fetcher.SetTrimSpaces(TrimSpaces());
        fetcher.SetTrimQuotes(TrimQuotes());
        fetcher.SetDataset(rowset.get());
        fetcher.SetNameFieldName(QStringLiteral("CATALOG_NAME"));
        fetcher.Load(ADatabasesList);
    } catch (const std::exception& E) {
        Log().Exception(QStringLiteral("ADOMetadataProvider.") + operation, E);
    }
}

void TqvADOMetadataProvider::GetSchemasList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                            TSQLIdentifiersCollection* ASchemasList,
                                            const TSQLQualifiedName* AFromDatabase) {
    // Stands outside the try, so a connection of the wrong class is raised to the caller, while a
    // failing rowset is just logged.
    TqvADOConnection* connection = CheckedConnection(AConnection);
    QV_ASSERT(ASchemasList != nullptr);
    const QString operation = QStringLiteral("GetSchemasList");
    try {
        // A catalog restriction is a bare name: a quoted one would match nothing.
        QVariantList restrictions;
        // Without a database the restrictions stay empty and the schemas are not narrowed by
        // catalog.
        if (!qvIsQualifiedNameEmpty(AFromDatabase))
            restrictions << AFromDatabase->QualifiedNameWithoutQuotes();
        const std::unique_ptr<TqvDataset> rowset =
            OpenSchemaLogged(operation, connection, siSchemata, restrictions);
        TqvIdentifiersFetcherFromDataset fetcher(ASQLContext, AConnection);
        fetcher.SetTrimSpaces(TrimSpaces());
        fetcher.SetTrimQuotes(TrimQuotes());
        fetcher.SetDataset(rowset.get());
        fetcher.SetNameFieldName(QStringLiteral("SCHEMA_NAME"));
        fetcher.Load(ASchemasList);
    } catch (const std::exception& E) {
        Log().Exception(QStringLiteral("ADOMetadataProvider.") + operation, E);
    }
}

QString TqvADOMetadataProvider::GetConnectionDescription() const {
    return QStringLiteral("ADO Connection");
}

void TqvADOMetadataProvider::CreateAndBindInternalConnectionObj() {
    TqvBaseMetadataProvider::CreateAndBindInternalConnectionObj();
    auto connection = std::make_unique<TqvADOConnection>();
    // The pointer is taken before the move, which leaves the unique_ptr empty. Ownership is handed
    // over first, and then the connection is bound.
    TqvADOConnection* created = connection.get();
    AddInternalConnectionObject(std::move(connection));
    SetConnection(created);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_ado_metadata_provider.cpp"
