#include "platform/odbc/odbc_environment.h"

#include "platform/odbc/odbc_text.h"

#include <QMutex>

TqvODBCEnvironment& TqvODBCEnvironment::Instance() {
    static TqvODBCEnvironment environment;
    return environment;
}

TqvODBCEnvironment::TqvODBCEnvironment()
    : fHandle(std::make_unique<TqvODBCHandle>(SQL_HANDLE_ENV, nullptr)) {
    fHandle->Check(SQLSetEnvAttr(fHandle->Get(), SQL_ATTR_ODBC_VERSION,
                                 reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
                   QStringLiteral("Cannot select ODBC 3"));
}

QStringList TqvODBCEnvironment::Drivers() const {
    // Enumerating walks a cursor kept in the environment: one caller at a time.
    static QMutex lock;
    QMutexLocker locker(&lock);
    QStringList drivers;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    SQLWCHAR name[256];
    SQLWCHAR attributes[2048];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    while (qvODBCSucceeded(SQLDriversW(Handle(), direction, name, SQLSMALLINT(std::size(name)),
                                       &nameLength, attributes, SQLSMALLINT(std::size(attributes)),
                                       &attributesLength))) {
        drivers.append(qvFromSQLW(name, std::min<int>(nameLength, int(std::size(name)) - 1)));
        direction = SQL_FETCH_NEXT;
    }
    return drivers;
}
