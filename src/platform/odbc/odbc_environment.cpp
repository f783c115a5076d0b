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

namespace {

// The names an ODBC catalogue function lists one call at a time (SQLDriversW and
// SQLDataSourcesW take the same arguments: direction, name, description).
template <typename TFetch>
QStringList EnumerateNames(TFetch AFetch) {
    // Enumerating walks a cursor kept in the environment: one caller at a time.
    static QMutex lock;
    QMutexLocker locker(&lock);
    QStringList names;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    SQLWCHAR name[256];
    SQLWCHAR description[2048];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    while (qvODBCSucceeded(AFetch(direction, name, SQLSMALLINT(std::size(name)), &nameLength,
                                  description, SQLSMALLINT(std::size(description)),
                                  &descriptionLength))) {
        names.append(qvFromSQLW(name, std::min<int>(nameLength, int(std::size(name)) - 1)));
        direction = SQL_FETCH_NEXT;
    }
    return names;
}

} // namespace

QStringList TqvODBCEnvironment::Drivers() const {
    return EnumerateNames(
        [this](auto... AArguments) { return SQLDriversW(Handle(), AArguments...); });
}

QStringList TqvODBCEnvironment::DataSources() const {
    return EnumerateNames(
        [this](auto... AArguments) { return SQLDataSourcesW(Handle(), AArguments...); });
}
