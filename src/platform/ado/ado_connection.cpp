#include "platform/ado/ado_connection.h"

#include "platform/ado/ado_query.h"
#include "platform/ado/connection_string.h"
#include "platform/ado/oledb_providers.h"
#include "platform/ado/schema_rowsets.h"
#include "platform/data/database_error.h"
#include "platform/odbc/odbc_environment.h"
#include "platform/odbc/odbc_text.h"
#include "platform/runtime/format.h"

#include <clocale>
#include <locale.h>

namespace {

// The driver manager converts texts for drivers without wide-character entry
// points (the SQLite driver) between UTF-16 and the character set of the locale
// in force when the connection opens; with the default "C" locale it would drop
// every character beyond ASCII. The drivers take UTF-8, so the connection opens
// under a UTF-8 locale, on this thread only.
class TqvUTF8Locale {
public:
    TqvUTF8Locale()
        : fLocale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr))) {
        if (fLocale)
            fPrevious = uselocale(fLocale);
    }
    ~TqvUTF8Locale() {
        if (!fLocale)
            return;
        uselocale(fPrevious);
        freelocale(fLocale);
    }
    TqvUTF8Locale(const TqvUTF8Locale&) = delete;
    TqvUTF8Locale& operator=(const TqvUTF8Locale&) = delete;

private:
    locale_t fLocale;
    locale_t fPrevious = locale_t(nullptr);
};

// What a failed connect says before the driver's words: the database the string names
// (a file for SQLite, whose driver names none) and its server, so that the user sees
// which of them could not be reached.
QString ConnectFailureContext(const QString& AODBCString) {
    const TqvConnectionString pairs = TqvConnectionString::Parse(AODBCString);
    QString context = QStringLiteral("Cannot connect to the database");
    for (const char* key : {"Database", "DBQ", "DSN"}) {
        const QString database = pairs.Value(QLatin1String(key));
        if (!database.isEmpty()) {
            context += qvFormat(" \"%s\"", {database});
            break;
        }
    }
    const QString server = pairs.Value(QStringLiteral("Server"));
    if (!server.isEmpty())
        context += qvFormat(" on \"%s\"", {server});
    return context;
}

} // namespace

TqvADOConnection::TqvADOConnection(QObject* owner)
    : TqvCustomConnection(owner) {}

TqvADOConnection::~TqvADOConnection() {
    DoDisconnect();
    // A connection is never destroyed under a statement of another thread.
    ReleaseHandle();
    const QMutexLocker lock(&fQueriesLock);
    for (TqvADOQuery* query : QList<TqvADOQuery*>(fQueries))
        query->SetConnection(nullptr);
}

void TqvADOConnection::SetConnectionString(const QString& value) {
    if (fHandle && value != fConnectionString)
        throw EqvDatabaseError("Cannot change the connection string of an open connection");
    fConnectionString = value;
}

QString TqvADOConnection::DefaultDatabase() const {
    if (!GetConnected())
        return fDefaultDatabase;
    const QString current = CurrentCatalog();
    return current.isNull() ? fDefaultDatabase : current;
}

void TqvADOConnection::SetDefaultDatabase(const QString& value) {
    if (GetConnected() && value != CurrentCatalog())
        SwitchCatalog(value);
    fDefaultDatabase = value;
}

QString TqvADOConnection::Provider() const {
    try {
        return qvConnectionStringProvider(fConnectionString);
    } catch (const EqvDatabaseError&) {
        return QString(""); // a malformed string names no provider; connecting says why
    }
}

std::unique_ptr<TqvDataset> TqvADOConnection::OpenSchema(TqvSchemaInfo schema,
                                                         const QVariantList& restrictions) {
    try {
        return qvBuildSchemaRowset(Handle(), schema, restrictions);
    } catch (const EqvDatabaseError& e) {
        StatementFailed(e.SQLState());
        throw;
    }
}

void* TqvADOConnection::Handle() const {
    if (!GetConnected())
        throw EqvDatabaseError("The connection is not open");
    return fHandle->Get();
}

void TqvADOConnection::StatementFailed(const QString& sqlState) {
    if (!fHandle)
        return;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const bool deadKnown = qvODBCSucceeded(
        SQLGetConnectAttr(fHandle->Get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr));
    if (sqlState.startsWith(QStringLiteral("08")) || (deadKnown && dead == SQL_CD_TRUE))
        fLinkLost = true;
}

void TqvADOConnection::DoConnect() {
    DoDisconnect();
    if (fHandle)
        throw EqvDatabaseError(
            "The connection cannot open again while another thread still uses a statement on it");
    // Only an OLE DB string needs to know the installed drivers.
    const QStringList drivers = qvConnectionStringProvider(fConnectionString).isEmpty()
                                    ? QStringList()
                                    : TqvODBCEnvironment::Instance().Drivers();
    const QString odbc = qvODBCConnectionString(fConnectionString, drivers);
    TqvUTF8Locale utf8;
    auto handle =
        std::make_unique<TqvODBCHandle>(SQL_HANDLE_DBC, TqvODBCEnvironment::Instance().Handle());
    SQLWCHAR completed[1024];
    SQLSMALLINT completedLength = 0;
    const SQLRETURN rc =
        SQLDriverConnectW(handle->Get(), nullptr, qvSQLW(odbc), SQLSMALLINT(odbc.size()), completed,
                          SQLSMALLINT(std::size(completed)), &completedLength, SQL_DRIVER_NOPROMPT);
    if (!qvODBCSucceeded(rc))
        qvRaiseODBCError(ConnectFailureContext(odbc), SQL_HANDLE_DBC, handle->Get());
    fHandle = std::move(handle);
    fLinkLost = false;
    fCloseRequested = false;
    try {
        if (!fDefaultDatabase.isEmpty() && fDefaultDatabase != CurrentCatalog())
            SwitchCatalog(fDefaultDatabase);
    } catch (...) {
        DoDisconnect();
        throw;
    }
}

void TqvADOConnection::DoDisconnect() {
    const QMutexLocker lock(&fQueriesLock);
    bool heldElsewhere = false;
    for (TqvADOQuery* query : QList<TqvADOQuery*>(fQueries)) {
        // Another thread's statement is stopped, not freed: that thread still uses it.
        if (query->StatementHeldElsewhere()) {
            heldElsewhere = true;
            query->Cancel();
        } else {
            query->Close();
        }
    }
    if (heldElsewhere && fHandle) {
        fCloseRequested = true;
        return;
    }
    ReleaseHandle();
}

void TqvADOConnection::ReleaseHandle() {
    if (fHandle) {
        SQLDisconnect(fHandle->Get());
        fHandle.reset();
    }
    fLinkLost = false;
    fCloseRequested = false;
}

bool TqvADOConnection::GetConnected() const {
    return fHandle && !fLinkLost && !fCloseRequested;
}

void TqvADOConnection::AttachQuery(TqvADOQuery* query) {
    const QMutexLocker lock(&fQueriesLock);
    if (!fQueries.contains(query))
        fQueries.append(query);
}

void TqvADOConnection::DetachQuery(TqvADOQuery* query) {
    const QMutexLocker lock(&fQueriesLock);
    fQueries.removeAll(query);
}

QString TqvADOConnection::CurrentCatalog() const {
    SQLWCHAR name[512];
    SQLINTEGER length = 0;
    if (!qvODBCSucceeded(SQLGetConnectAttrW(fHandle->Get(), SQL_ATTR_CURRENT_CATALOG, name,
                                            SQLINTEGER(sizeof(name)), &length)))
        return QString();
    const qsizetype chars =
        std::min<qsizetype>(length / SQLINTEGER(sizeof(SQLWCHAR)), qsizetype(std::size(name)) - 1);
    return qvFromSQLW(name, std::max<qsizetype>(chars, 0));
}

void TqvADOConnection::SwitchCatalog(const QString& name) {
    // A null-terminated name: a driver that takes the length for characters rather than
    // bytes would otherwise read past the end of the text.
    const SQLRETURN rc =
        SQLSetConnectAttrW(fHandle->Get(), SQL_ATTR_CURRENT_CATALOG, qvSQLW(name), SQL_NTS);
    if (!qvODBCSucceeded(rc))
        qvRaiseODBCError(qvFormat("Cannot switch to the database \"%s\"", {name}), SQL_HANDLE_DBC,
                         fHandle->Get());
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_ado_connection.cpp"
