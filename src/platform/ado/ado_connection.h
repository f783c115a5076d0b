#pragma once

#include "platform/ado/schema_info.h"
#include "platform/data/custom_connection.h"

#include <QList>
#include <QRecursiveMutex>
#include <QString>
#include <QVariant>

#include <atomic>
#include <memory>

class TqvDataset;
class TqvADOQuery;
class TqvODBCHandle;

// A database connection over ODBC, published as the ADO connection component.
// ConnectionString is an ODBC string ("Driver=SQLite3;Database=shop.db") or an
// OLE DB string ("Provider=...") that is mapped to an installed ODBC driver.
// The driver never prompts: LoginPrompt is kept for streaming only.
// A failed Open raises EqvDatabaseError with the driver's diagnostics and leaves
// the connection closed. Closing it closes the queries that run on it.
//
// Close may also be called from another thread while a statement runs on the
// connection: the statements in use on other threads are cancelled, never freed
// under their thread, and the connection reads as closed at once. The handle itself
// is released once those statements are gone (by the next Open, Close or the
// destructor). Apart from that, a connection is used by one thread at a time.
class TqvADOConnection : public TqvCustomConnection {
    Q_OBJECT
    Q_PROPERTY(QString ConnectionString READ ConnectionString WRITE SetConnectionString)
    Q_PROPERTY(bool LoginPrompt READ LoginPrompt WRITE SetLoginPrompt)
    Q_PROPERTY(QString DefaultDatabase READ DefaultDatabase WRITE SetDefaultDatabase)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)
public:
    Q_INVOKABLE explicit TqvADOConnection(QObject* owner = nullptr);
    ~TqvADOConnection() override;

    QString ConnectionString() const { return fConnectionString; }
    // Raises EqvDatabaseError while connected.
    void SetConnectionString(const QString& value);
    bool LoginPrompt() const noexcept { return fLoginPrompt; }
    void SetLoginPrompt(bool value) { fLoginPrompt = value; }
    // The current database (catalog) while connected, else the one to switch to
    // once connected. Setting it while connected switches at once; a driver that
    // cannot switch raises EqvDatabaseError.
    QString DefaultDatabase() const;
    void SetDefaultDatabase(const QString& value);
    // The OLE DB provider the connection string names, empty for an ODBC string.
    QString Provider() const;

    // A schema rowset: one row per catalog object, with the OLE DB column names,
    // restricted by Restrictions in the OLE DB order for that rowset (an invalid
    // QVariant restricts nothing). The connection must be open. The caller owns
    // the dataset, which is open, read-only and independent of the connection.
    std::unique_ptr<TqvDataset> OpenSchema(TqvSchemaInfo schema,
                                           const QVariantList& restrictions = {});

    // The ODBC connection handle (SQLHDBC); raises EqvDatabaseError when closed.
    void* Handle() const;

    // Called by queries after a statement failed: a lost link makes the connection
    // read as closed, so that opening it again reconnects.
    void StatementFailed(const QString& sqlState);
    // True after a Close from another thread that had to leave running statements to
    // their threads; new statements are refused until the connection opens again.
    bool CloseRequested() const noexcept { return fCloseRequested; }

protected:
    void DoConnect() override;
    void DoDisconnect() override;
    bool GetConnected() const override;

private:
    friend class TqvADOQuery;
    void AttachQuery(TqvADOQuery* query);
    void DetachQuery(TqvADOQuery* query);
    QString CurrentCatalog() const;
    void SwitchCatalog(const QString& name);
    void ReleaseHandle();

    QString fConnectionString;
    bool fLoginPrompt = true;
    QString fDefaultDatabase;
    std::unique_ptr<TqvODBCHandle> fHandle;
    std::atomic<bool> fLinkLost = false;
    std::atomic<bool> fCloseRequested = false;
    // Guards the query list, which queries on other threads change.
    mutable QRecursiveMutex fQueriesLock;
    QList<TqvADOQuery*> fQueries;
};
