#pragma once

#include "core/metadata/metadata_provider.h"
#include "platform/ado/schema_info.h"
#include "platform/runtime/exceptions.h"

#include <QObject>
#include <QString>
#include <QVariantList>

class TqvADOConnection;

// A component of another class where an ADO connection is expected.
class EqvInvalidCast : public EqvException {
    using EqvException::EqvException;
};

// The metadata provider for databases reached through the ADO layer. Its datasets are
// ADO queries on the connection; the schema comes from the connection's schema rowsets
// (OpenSchema): catalogs, schemas, tables and views, columns, primary and foreign keys.
// For an MS Access database loaded through the universal dialect the objects come from
// the database's catalog of tables and procedures instead.
//
// Loading objects or relations of a named database switches the connection's default
// database for the time of the load and puts it back afterwards, also after a failure.
class TqvADOMetadataProvider : public TqvBaseMetadataProvider {
    Q_OBJECT
    Q_PROPERTY(int CommandTimeout READ CommandTimeout WRITE SetCommandTimeout)

public:
    Q_INVOKABLE explicit TqvADOMetadataProvider(QObject* AOwner = nullptr);

    // The connection as an ADO connection (null when none is set); a component of
    // another class raises EqvInvalidCast.
    TqvADOConnection* Connection() const;
    void SetConnection(TqvADOConnection* AValue);
    using TqvBaseMetadataProvider::SetConnection;
    // Seconds, given to every dataset created from now on.
    int CommandTimeout() const { return fCommandTimeout; }
    void SetCommandTimeout(int AValue) { fCommandTimeout = AValue; }

    // Statements running on the connection in other threads are cancelled, not freed;
    // see TqvADOConnection.
    void CloseConnection(QObject* AConnection) override;

    bool SupportCancelAsyncExecSql() const override { return true; }
    // Cancels the query's running statement; True in every case.
    bool CancelSQLDatasetAsync(QObject* AConnection, TqvDataset* ADataset) override;

    // The catalogs of the connection's own server; a named server leaves the list as it
    // is. A driver without catalogs leaves it too (the error is logged).
    void GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                          TSQLQualifiedNamesList* ADatabasesList,
                          const TSQLQualifiedName* AServer) override;
    // The schemas of AFromDatabase (or of all catalogs); errors are logged.
    void GetSchemasList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                        TSQLIdentifiersCollection* ASchemasList,
                        const TSQLQualifiedName* AFromDatabase) override;
    // Tables, views and synonyms (opening the connection when it is closed); failures are
    // logged and raised.
    void LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AMetadataContainer,
                             TqvMetadataFilter* AMetadataFilter,
                             const TSQLQualifiedName* ADatabase) override;
    // The foreign keys; a driver without them yields none (the error is logged).
    void LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase) override;
    // Columns in ordinal order with their sizes, nullability and descriptions, primary
    // keys marked, then the driver's types through the base loader, which always runs.
    // A rowset failure is logged and raised after that.
    void LoadFieldsForObjectFromDriver(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataObject* AMetadataObject) override;

    QString GetConnectionDescription() const override;
    bool CanCreateInternalConnection() const override { return true; }
    // A new ADO connection owned by the provider becomes its Connection.
    void CreateAndBindInternalConnectionObj() override;
    // A connection-edit frame (TfrQvQBADOConnectionEdit) bound to Connection.
    QWidget* CreateConnectionEditFrame() override;

protected:
    std::unique_ptr<TqvDataset>
    CreateSQLDatasetInternal(QObject* AConnection,
                             const TqvDatasetCreationParams& AParams) override;

private:
    // AConnection as an ADO connection; null fails an assertion.
    static TqvADOConnection* CheckedConnection(QObject* AConnection);
    std::unique_ptr<TqvDataset> OpenSchemaLogged(const QString& AOperation,
                                                 TqvADOConnection* AConnection,
                                                 TqvSchemaInfo ASchema,
                                                 const QVariantList& ARestrictions = {});
    void LoadObjectsFromRowset(TqvBaseSQLContext* ASQLContext, TqvADOConnection* AConnection,
                               TqvMetadataContainer* AMetadataContainer,
                               TqvMetadataFilter* AMetadataFilter,
                               const TSQLQualifiedName* ADatabase);
    void LoadObjectsFromCatalog(TqvBaseSQLContext* ASQLContext, TqvADOConnection* AConnection,
                                TqvMetadataContainer* AMetadataContainer,
                                TqvMetadataFilter* AMetadataFilter,
                                const TSQLQualifiedName* ADatabase);
    void LoadColumnsFromRowsets(TqvBaseSQLContext* ASQLContext, TqvADOConnection* AConnection,
                                TqvMetadataObject* AMetadataObject);

    int fCommandTimeout = 30;
};
