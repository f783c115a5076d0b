#pragma once

#include "platform/odbc/odbc_handle.h"

#include <QStringList>

#include <memory>

// The process's one ODBC environment (ODBC 3 behaviour), created on first use.
class TqvODBCEnvironment {
public:
    static TqvODBCEnvironment& Instance();

    SQLHENV Handle() const noexcept { return fHandle->Get(); }
    // The names of the installed ODBC drivers.
    QStringList Drivers() const;
    // The names of the data sources (DSNs) of the user and the system.
    QStringList DataSources() const;

private:
    TqvODBCEnvironment();
    std::unique_ptr<TqvODBCHandle> fHandle;
};
