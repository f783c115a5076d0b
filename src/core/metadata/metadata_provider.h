#pragma once

#include "core/foundation/events.h"
#include "core/foundation/log_helper.h"
#include "core/metadata/metadata_provider_types.h"

#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class IqvAsyncSql;
class QWidget;
class TastTokenIdentifier;
class TqvBaseSQLContext;
class TqvMetadataContainer;
class TqvMetadataFieldsList;
class TqvMetadataFilter;
class TqvMetadataObject;
class TqvMetadataProcedure;
class TqvMetadataSynonym;
class TqvMetadataTable;
class TqvMetadataView;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;
struct TqvFieldDef;
template <typename TValue>
class TqvWideStringDictionary;

// The pack's view of a database. A provider refers to a connection component of one
// data-access library, opens and closes it, makes disconnected copies of it for worker
// threads, creates SQL datasets on it, runs statements (also as asynchronous SQL tasks)
// and answers schema questions. This base knows no library: every step that needs one
// is a virtual operation, and one descendant per library overrides them. The base fixes
// the order of the steps, the events around them, the log lines and the error messages,
// and answers the schema questions with empty lists.
//
// Connections are components (QObjects). The base opens, closes and tests only
// TqvCustomConnection descendants; any other component, or null, is a programming error
// there. Datasets and connection copies the provider creates belong to the caller.
//
// The provider is shared by the main thread and the worker threads of its tasks, each
// with its own connection; its lock guards only the query-fields cache, and its events
// fire on the thread that runs the operation.
//
// Descendants declare `Q_INVOKABLE explicit X(QObject* AOwner = nullptr)` so that the
// registry and component streaming can create them, and register their class with
// GlobalMetadataProvidersList() at start-up. A descendant that overrides one overload
// of an overloaded operation brings the others back with a using-declaration.
class TqvBaseMetadataProvider : public QObject, public TqvObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Connection READ GetConnection WRITE SetConnection)
    Q_PROPERTY(bool TrimSpaces READ TrimSpaces WRITE SetTrimSpaces)
    Q_PROPERTY(bool TrimQuotes READ TrimQuotes WRITE SetTrimQuotes)

public:
    explicit TqvBaseMetadataProvider(QObject* AOwner = nullptr);
    // Drops the connection, fires OnDestroyEvent, then frees the internal connection
    // objects.
    ~TqvBaseMetadataProvider() override;

    // ---- connection (metadata_provider.cpp) ----

    // Not owned; the provider forgets it when it is destroyed.
    QObject* GetConnection() const { return fConnection; }
    void SetConnection(QObject* AValue);
    // The connection's own state; without a connection the flag Connect and Disconnect
    // store.
    bool GetConnected() const;
    bool Connected() const { return GetConnected(); }
    // True calls Connect, False Disconnect; no effect when equal to the current reading.
    void SetConnected(bool AValue);
    // OnBeforeConnect, the stored flag, CheckConnectionSet, OpenConnection, OnAfterConnect;
    // nothing when already connected. Disconnect likewise.
    void Connect();
    void Disconnect();

    bool CanExecSQL() const { return GetCanExecSQL(); }
    virtual bool GetCanExecSQL() const { return true; }
    // Raises the localised "Connection object is not specified" error without Connection.
    virtual void CheckConnectionSet() const;
    // A disconnected copy of Connection without owner, after OnCustomizeConnectionCopy;
    // null without Connection. Release it with FreeConnection.
    virtual std::unique_ptr<QObject> CreateConnectionCopy();
    virtual void FreeConnection(std::unique_ptr<QObject> AConnection);
    virtual bool IsConnectionConnected(QObject* AConnection) const;
    // Opens the connection, then fires OnConnectionCopyConnected with it.
    virtual void OpenConnection(QObject* AConnection);
    // Must accept a call from another thread while a statement runs on the connection
    // (an asynchronous task cancels that way).
    virtual void CloseConnection(QObject* AConnection);

    // ---- internal connection ----

    virtual bool CanCreateInternalConnection() const { return false; }
    // Frees the internal connection objects; a descendant calls this first, then creates
    // its objects, registers each with AddInternalConnectionObject and sets Connection.
    virtual void CreateAndBindInternalConnectionObj();
    void AddInternalConnectionObject(std::unique_ptr<QObject> AObject);
    bool GetConnectionObjectsCreated() const { return !fInternalConnectionObjects.empty(); }
    bool ConnectionObjectsCreated() const { return GetConnectionObjectsCreated(); }

    // ---- datasets ----

    // A new dataset on AConnection (null when neither OnDatasetCreate nor the library
    // made one), after OnDatasetCreated. The overloads with flags leave ParseParams on.
    std::unique_ptr<TqvDataset> CreateSQLDataset(QObject* AConnection, bool AUniDirectional,
                                                 bool AReadOnly);
    std::unique_ptr<TqvDataset> CreateSQLDataset(QObject* AConnection,
                                                 const TqvDatasetCreationParams& AParams);
    // On Connection, which must be set.
    std::unique_ptr<TqvDataset> CreateSQLDataset(bool AUniDirectional, bool AReadOnly);
    void SetSQLDatasetCommand(TqvDataset* ADataset, const QString& ASQL);
    QString GetSQLDatasetCommand(TqvDataset* ADataset) const;
    // Logs the parameters and hands them to the dataset when there is at least one.
    virtual void SetSQLDatasetParams(TqvDataset* ADataset, const TqvParams* AParams);
    // The dataset's own parameter list (not a copy).
    TqvParams* GetSQLDatasetParams(TqvDataset* ADataset) const;
    virtual void OpenDataset(TqvDataset* ADataset);

    // ---- statements ----

    // Runs a statement that returns no rows, opening the connection when it is closed.
    // A failure raises EqvQueryBuilderError with the error as its inner exception.
    void ExecSQL(QObject* AConnection, const QString& ASQL, const TqvParams* AParams);
    void ExecSQL(const QString& ASQL, const TqvParams* AParams = nullptr);
    // An open dataset (owned by the caller) of a statement; Connection must be set even
    // when another connection is given. Failures as in ExecSQL; no dataset is left.
    std::unique_ptr<TqvDataset> ExecSQLDataset(QObject* AConnection,
                                               const TqvDatasetCreationParams& ACreationParams,
                                               const QString& ASQL, const TqvParams* AParams);
    // ExecSQLDataset with a unidirectional, read-only dataset that parses parameters
    // only when at least one is given.
    virtual std::unique_ptr<TqvDataset> ExecSQLDatasetUR(QObject* AConnection, const QString& ASQL,
                                                         const TqvParams* AParams);
    std::unique_ptr<TqvDataset> ExecSQLDatasetUR(const QString& ASQL,
                                                 const TqvParams* AParams = nullptr);

    // ---- asynchronous statements (metadata_provider_async.cpp) ----

    // A new asynchronous SQL task on a copy of Connection made when it runs, or on
    // AConnection (never freed by the task); OnSqlAsyncInitThread becomes its
    // thread-init event.
    std::shared_ptr<IqvAsyncSql> CreateSqlAsync(TqvObject* ATag);
    std::shared_ptr<IqvAsyncSql> CreateSqlAsync(QObject* AConnection, TqvObject* ATag);
    // A running task that opens a unidirectional read-only dataset of the statement;
    // AParams, when given, replaces the parameters parsed from the text.
    virtual std::shared_ptr<IqvAsyncSql> ExecSQLDatasetURAsync(const QString& ASQL,
                                                               const TqvParams* AParams);
    virtual bool SupportAsyncExecSql() const { return true; }
    virtual bool SupportCancelAsyncExecSql() const { return false; }
    // Asks the library to stop the statement of ADataset (from another thread); True when
    // the cancel was issued. False in the base.
    virtual bool CancelSQLDatasetAsync(QObject* AConnection, TqvDataset* ADataset);

    // ---- schema lists and defaults (metadata_provider_loading.cpp) ----
    // The base clears the lists and answers no default database; descendants fill them.

    virtual void GetServersList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                TSQLQualifiedNamesList* AServersList);
    virtual void GetDatabasesList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                  TSQLQualifiedNamesList* ADatabasesList,
                                  const TSQLQualifiedName* AServer);
    virtual void GetSchemasList(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                TSQLIdentifiersCollection* ASchemasList,
                                const TSQLQualifiedName* AFromDatabase);
    virtual std::unique_ptr<TSQLQualifiedName>
    GetDefaultDatabaseName(TqvBaseSQLContext* ASQLContext, QObject* AConnection);
    virtual void GetDefaultSchemaNames(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TSQLIdentifiersCollection* ADefaultSchemaNames);

    // ---- schema loading (metadata_provider_loading.cpp) ----

    // The objects of ADatabase (may be null or empty: the current one) into the
    // container, respecting the filter and the container's abort flag. The base cannot
    // and raises.
    virtual void LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     TqvMetadataContainer* AMetadataContainer,
                                     TqvMetadataFilter* AMetadataFilter,
                                     const TSQLQualifiedName* ADatabase);
    // The foreign keys; nothing in the base.
    virtual void LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                       TqvMetadataContainer* AMetadataContainer,
                                       TqvMetadataFilter* AMetadataFilter,
                                       const TSQLQualifiedName* ADatabase);
    // The fields (and a procedure's parameters) from the driver, when CanExecSQL.
    virtual void LoadMetadataForTable(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                      TqvMetadataTable* AMetadataTable);
    virtual void LoadMetadataForView(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     TqvMetadataView* AMetadataView);
    virtual void LoadMetadataForProcedure(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                          TqvMetadataProcedure* AMetadataProcedure);
    virtual void LoadMetadataForSynonym(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                        TqvMetadataSynonym* AMetadataSynonym);
    // Merges the column descriptions of the object's field query into its fields list,
    // which the caller holds in an update bracket; falls back to one query per known
    // field. Never raises for a query the driver cannot describe.
    virtual void LoadFieldsForObjectFromDriver(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                               TqvMetadataObject* AMetadataObject);
    virtual void LoadFieldsForTableFromDriver(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                              TqvMetadataTable* AMetadataTable);
    virtual void LoadFieldsForViewFromDriver(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                             TqvMetadataView* AMetadataView);
    // Nothing in the base.
    virtual void LoadParamsForProcedureFromDriver(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataProcedure* AMetadataProcedure);
    virtual void LoadFieldsForProcedureFromDriver(TqvBaseSQLContext* ASQLContext,
                                                  QObject* AConnection,
                                                  TqvMetadataProcedure* AMetadataProcedure);
    virtual void LoadFieldsForSynonymFromDriver(TqvBaseSQLContext* ASQLContext,
                                                QObject* AConnection,
                                                TqvMetadataSynonym* AMetadataSynonym);
    // Replaces the list's fields by the columns of the query; Loaded only when all of
    // them came. Never raises for a query the driver cannot describe.
    virtual void LoadFieldsForQuery(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                    const QString& AQuery, TqvMetadataFieldsList* AFieldsList);
    // LoadFieldsForQuery through the query-fields cache: a text that loaded once runs no
    // query again; a text that failed is asked again every time.
    void LoadFieldsForQueryCache(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                 const QString& AQuery, TqvMetadataFieldsList* AFieldsList);
    // A name read from the driver: blanks trimmed (TrimSpaces), then one pair of double
    // quotes removed (TrimQuotes).
    QString TrimName(const QString& AName) const;

    // ---- presentation ----

    // The connection kind for display; the class name in the base.
    virtual QString GetConnectionDescription() const;
    // A new frame (owned by the caller) that edits the connection settings, or null.
    virtual QWidget* CreateConnectionEditFrame();

    // ---- settings, log and events ----

    bool TrimSpaces() const { return fTrimSpaces; }
    void SetTrimSpaces(bool AValue) { fTrimSpaces = AValue; }
    bool TrimQuotes() const { return fTrimQuotes; }
    void SetTrimQuotes(bool AValue) { fTrimQuotes = AValue; }
    // The trace writer, prefixed with the provider's class name and address.
    TqvLogHelper& Log();
    const std::shared_ptr<IqvLogger>& Logger() const { return fLog.Logger(); }
    void SetLogger(std::shared_ptr<IqvLogger> AValue) { fLog.SetLogger(std::move(AValue)); }
    // Fired by the destructor, with the provider as sender.
    TqvNotificationEvent& OnDestroyEvent() { return fOnDestroyEvent; }

    const TNotifyEvent& OnBeforeConnect() const { return fOnBeforeConnect; }
    void SetOnBeforeConnect(const TNotifyEvent& AValue) { fOnBeforeConnect = AValue; }
    const TNotifyEvent& OnAfterConnect() const { return fOnAfterConnect; }
    void SetOnAfterConnect(const TNotifyEvent& AValue) { fOnAfterConnect = AValue; }
    const TNotifyEvent& OnBeforeDisconnect() const { return fOnBeforeDisconnect; }
    void SetOnBeforeDisconnect(const TNotifyEvent& AValue) { fOnBeforeDisconnect = AValue; }
    const TNotifyEvent& OnAfterDisconnect() const { return fOnAfterDisconnect; }
    void SetOnAfterDisconnect(const TNotifyEvent& AValue) { fOnAfterDisconnect = AValue; }
    const TqvConnectionEvent& OnCustomizeConnectionCopy() const {
        return fOnCustomizeConnectionCopy;
    }
    void SetOnCustomizeConnectionCopy(const TqvConnectionEvent& AValue) {
        fOnCustomizeConnectionCopy = AValue;
    }
    const TqvConnectionEvent& OnConnectionCopyConnected() const {
        return fOnConnectionCopyConnected;
    }
    void SetOnConnectionCopyConnected(const TqvConnectionEvent& AValue) {
        fOnConnectionCopyConnected = AValue;
    }
    const TqvCreateDatasetEvent& OnDatasetCreate() const { return fOnDatasetCreate; }
    void SetOnDatasetCreate(const TqvCreateDatasetEvent& AValue) { fOnDatasetCreate = AValue; }
    const TqvDatasetEvent& OnDatasetCreated() const { return fOnDatasetCreated; }
    void SetOnDatasetCreated(const TqvDatasetEvent& AValue) { fOnDatasetCreated = AValue; }
    // Handed to every asynchronous SQL task as its thread-init event.
    const TNotifyEvent& OnSqlAsyncInitThread() const { return fOnSqlAsyncInitThread; }
    void SetOnSqlAsyncInitThread(const TNotifyEvent& AValue) { fOnSqlAsyncInitThread = AValue; }

protected:
    // The library's dataset bound to AConnection (or to Connection when null), honouring
    // the three creation options.
    virtual std::unique_ptr<TqvDataset>
    CreateSQLDatasetInternal(QObject* AConnection, const TqvDatasetCreationParams& AParams) = 0;
    // OnDatasetCreate first; CreateSQLDatasetInternal when it supplied nothing.
    virtual std::unique_ptr<TqvDataset> DoCreateSQLDataset(QObject* AConnection,
                                                           const TqvDatasetCreationParams& AParams);
    // The base ones close the dataset and use its provider-support interface.
    virtual void SetSQLDatasetCommandInternal(TqvDataset* ADataset, const QString& ASQL);
    virtual void SetSQLDatasetParamsInternal(TqvDataset* ADataset, const TqvParams& AParams);
    // Runs the statement through a temporary dataset's provider-support interface.
    virtual void ExecSQLInternal(QObject* AConnection, const QString& ASQL,
                                 const TqvParams* AParams);
    // Free notification: a component the provider refers to is being destroyed. The base
    // forgets it when it is the connection.
    virtual void ComponentRemoved(QObject* AComponent);

    // Called before SQL text or parameters go into a dataset; nothing assigns them by
    // default.
    TqvDatasetSetSqlEvent fOnDatasetSetSql;
    TqvDatasetSetParamsEvent fOnDatasetSetParams;

private:
    void FireNotify(const TNotifyEvent& AEvent);
    std::unique_ptr<TqvDataset> CreateLoggedDataset(QObject* AConnection,
                                                    const TqvDatasetCreationParams& AParams);
    void LogParams(TqvDataset* ADataset, const TqvParams* AParams);
    // Logs a statement failure under APlace and raises EqvQueryBuilderError around it;
    // internal check failures and exceptions of other kinds pass unchanged.
    [[noreturn]] void RaiseStatementError(const QString& APlace, const QString& ASQL);
    // The column descriptions of the object's field query merged into its fields list;
    // False when they could not be read.
    bool MergeDriverFields(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                           TqvMetadataObject* AMetadataObject, const QString& AQuery);
    void MergeDriverFieldsSeparately(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                                     TqvMetadataObject* AMetadataObject);
    // The column descriptions of AQuery, through a new dataset that is never opened;
    // null when no dataset was made. Failures of setting the text propagate.
    std::unique_ptr<TqvDataset> PrepareFieldsDataset(QObject* AConnection, const QString& AQuery);
    bool FindCachedQueryFields(const QString& AQuery, QList<TqvFieldDef>& ADefs);
    void StoreCachedQueryFields(const QString& AQuery, const TqvMetadataFieldsList* AFieldsList);

    QObject* fConnection = nullptr;
    QMetaObject::Connection fConnectionWatch;
    bool fConnected = false;
    TNotifyEvent fOnBeforeConnect;
    TNotifyEvent fOnAfterConnect;
    TNotifyEvent fOnBeforeDisconnect;
    TNotifyEvent fOnAfterDisconnect;
    std::vector<std::unique_ptr<QObject>> fInternalConnectionObjects;
    TqvConnectionEvent fOnCustomizeConnectionCopy;
    TqvConnectionEvent fOnConnectionCopyConnected;
    TqvLogHelper fLog;
    std::once_flag fLogContextSet;
    TqvCreateDatasetEvent fOnDatasetCreate;
    TqvDatasetEvent fOnDatasetCreated;
    TNotifyEvent fOnSqlAsyncInitThread;
    // Query text to its column descriptions, or to null for a text whose loading failed.
    std::unique_ptr<TqvWideStringDictionary<QList<TqvFieldDef>>> fQueryFieldsCache;
    QMutex fLock;
    TqvNotificationEvent fOnDestroyEvent;
    bool fTrimSpaces = true;
    bool fTrimQuotes = true;
};
