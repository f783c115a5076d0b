#pragma once

#include <sql.h>
#include <sqlext.h>

#include <QList>
#include <QString>

// One record of an ODBC handle's diagnostics.
struct TqvODBCDiagnostic {
    QString SQLState;
    int NativeError = 0;
    QString Message;
};

// The handle's diagnostic records, each message on one line (qvODBCMessageText).
QList<TqvODBCDiagnostic> qvODBCDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// A driver's message on one line: its lines trimmed and joined as sentences, every run of
// blanks, tabs and line breaks one blank.
QString qvODBCMessageText(const QString& message);

// "[SQLSTATE] message" for every diagnostic record, one a line.
QString qvODBCDiagnosticText(const QList<TqvODBCDiagnostic>& records);

// Raises EqvDatabaseError: Context, a colon and the handle's diagnostics, with the
// first record's SQLSTATE and native error.
[[noreturn]] void qvRaiseODBCError(const QString& context, SQLSMALLINT handleType,
                                   SQLHANDLE handle);

inline bool qvODBCSucceeded(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// Raises as qvRaiseODBCError when Rc is neither success nor "no data".
void qvODBCCheck(SQLRETURN rc, const QString& context, SQLSMALLINT handleType, SQLHANDLE handle);

// Owns one ODBC handle and frees it when destroyed.
class TqvODBCHandle {
public:
    // Allocates a handle of that type below Parent; raises EqvDatabaseError on failure.
    TqvODBCHandle(SQLSMALLINT handleType, SQLHANDLE parent);
    ~TqvODBCHandle();
    TqvODBCHandle(const TqvODBCHandle&) = delete;
    TqvODBCHandle& operator=(const TqvODBCHandle&) = delete;

    SQLHANDLE Get() const noexcept { return fHandle; }
    SQLSMALLINT Type() const noexcept { return fType; }
    void Check(SQLRETURN rc, const QString& context) const {
        qvODBCCheck(rc, context, fType, fHandle);
    }

private:
    SQLSMALLINT fType;
    SQLHANDLE fHandle = SQL_NULL_HANDLE;
};
