/*
 * Owns ODBC handles and turns failed calls into EqvDatabaseError. A failing return code goes from
 * qvODBCCheck to qvRaiseODBCError, which collects the handle's diagnostic records, formats them
 * and throws. Diagnostics belong to the latest call on a handle, so a result must be checked
 * before the handle is used again.
 */
#include "platform/odbc/odbc_handle.h"

#include "platform/data/database_error.h"
#include "platform/odbc/odbc_text.h"

QString qvODBCMessageText(const QString& message) {
    // Drivers break their messages into indented lines for a terminal; a message box
    // would show the breaks and the tabs as they stand. The lines become sentences of
    // one line.
    QString text;
    for (const QString& part : message.split(QLatin1Char('\n'))) {
        const QString line = part.simplified();
        if (line.isEmpty())
            continue;
        if (!text.isEmpty()) {
            // A stop is added only after a letter or digit: "Login failed" and "Try again." on two
            // lines give "Login failed. Try again."
            if (text.back().isLetterOrNumber())
                text += QLatin1Char('.');
            text += QLatin1Char(' ');
        }
        text += line;
    }
    return text;
}

QList<TqvODBCDiagnostic> qvODBCDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    QList<TqvODBCDiagnostic> records;
    // ODBC numbers records from 1, and asking past the last one returns SQL_NO_DATA, which ends
    // the loop.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024];
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &native, message,
                                            SQLSMALLINT(std::size(message)), &length);
        if (!qvODBCSucceeded(rc))
            break;
        // The driver reports the full length even when it cut the text to fit: 3000 is capped at
        // 1023, the characters before the terminator.
        const int chars = std::min<int>(length, int(std::size(message)) - 1);
        records.append(
            {qvFromSQLW(state, 5), int(native), qvODBCMessageText(qvFromSQLW(message, chars))});
    }
    return records;
}

QString qvODBCDiagnosticText(const QList<TqvODBCDiagnostic>& records) {
    QStringList lines;
    for (const auto& record : records)
        lines.append(QStringLiteral("[%1] %2").arg(record.SQLState, record.Message));
    return lines.join('\n');
}

void qvRaiseODBCError(const QString& context, SQLSMALLINT handleType, SQLHANDLE handle) {
    const auto records = qvODBCDiagnostics(handleType, handle);
    QString text = qvODBCDiagnosticText(records);
    if (text.isEmpty())
        text = QStringLiteral("the driver gave no diagnostic");
    throw EqvDatabaseError(context + QStringLiteral(": ") + text,
                           records.isEmpty() ? QString() : records.first().SQLState,
                           records.isEmpty() ? 0 : records.first().NativeError);
}

void qvODBCCheck(SQLRETURN rc, const QString& context, SQLSMALLINT handleType, SQLHANDLE handle) {
    // SQL_NO_DATA passes without an exception, so a caller that cares about the end of the rows
    // must test the code itself.
    if (!qvODBCSucceeded(rc) && rc != SQL_NO_DATA)
        qvRaiseODBCError(context, handleType, handle);
}

TqvODBCHandle::TqvODBCHandle(SQLSMALLINT handleType, SQLHANDLE parent)
    : fType(handleType) {
    if (!qvODBCSucceeded(SQLAllocHandle(handleType, parent, &fHandle))) {
        fHandle = SQL_NULL_HANDLE;
        // A failed allocation leaves its diagnostics on the parent: the connection for a
        // statement, the environment for a connection. An environment has no parent to ask, so it
        // gets the plain error.
        if (parent != SQL_NULL_HANDLE)
            qvRaiseODBCError(QStringLiteral("Cannot allocate an ODBC handle"),
                             handleType == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV,
                             parent);
        throw EqvDatabaseError(QStringLiteral("Cannot allocate an ODBC handle"));
    }
}

TqvODBCHandle::~TqvODBCHandle() {
    // Handles allocated below this one must be freed first, so owners have to destroy statements
    // before their connection.
    if (fHandle != SQL_NULL_HANDLE)
        SQLFreeHandle(fType, fHandle);
}
