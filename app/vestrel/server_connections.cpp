// The connection strings of the main window's servers.

#include "vestrel/server_connections.h"

#include <array>

namespace {

// Picks a connection string by a chain of tests: the SQL Server flag first, then the SQLite name,
// then the ODBC table, and last this default.
const char* const kDefaultConnectionString =
    "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
    "Initial Catalog=Northwind;Data Source=.";

// Indexed by TqvConnectionType, so the order must follow that enum: ctAzureActiveDirectory is 2
// and picks the third string. A missing entry would still compile and leave a null pointer.
const std::array<const char*, kqvConnectionTypeCount> kMSSQLConnectionStrings = {
    "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Data Source=.;"
    "Initial Catalog=Northwind",
    "Provider=SQLOLEDB.1;Data Source=.;Persist Security Info=True;Initial Catalog=Northwind",
    "Provider=SQLOLEDB.1;Data Source=.;Persist Security Info=False;"
    "MultipleActiveResultSets=False;Encrypt=True;TrustServerCertificate=False;"
    "Authentication=Active Directory Integrated",
};

// The servers reached through an ODBC driver of this machine, by their listed name.
struct TODBCServer {
    const char* ServerName;
    const char* ConnectionString;
};

// Names are compared whole and case-sensitively with the listed name, so "postgresql" would not
// match the first entry.
const std::array<TODBCServer, 2> kODBCServers = {{
    {"PostgreSQL",
     "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=5432;Database=postgres;UID=postgres;PWD=;"},
    {"MySQL", "Driver={MariaDB Unicode};Server=127.0.0.1;Port=3306;Database=mysql;UID=root;PWD=;"},
}};

const char* const kSQLiteServerName = "SQLite";

} // namespace

QString qvDefaultConnectionString() {
    return QString::fromLatin1(kDefaultConnectionString);
}

QString qvSampleDatabasePath() {
    // The macro must expand to a string literal, because QStringLiteral works on literals at
    // compile time.
    return QStringLiteral(VESTREL_SAMPLE_DATABASE);
}

QString qvSampleConnectionString() {
    return QStringLiteral("Driver=SQLite3;Database=") + qvSampleDatabasePath();
}

QString qvServerConnectionString(const QString& AServerName, bool AIsMSSQL, int AConnectionType) {
    // The flag outranks the name, and only this branch reads AConnectionType. An index of -1 or 3
    // fails the range test before the array is touched.
    if (AIsMSSQL)
        return AConnectionType >= 0 && AConnectionType < kqvConnectionTypeCount
                   ? QString::fromLatin1(kMSSQLConnectionStrings[size_t(AConnectionType)])
                   : qvDefaultConnectionString();
    if (AServerName == QLatin1String(kSQLiteServerName))
        return qvSampleConnectionString();
    for (const TODBCServer& server : kODBCServers)
        if (AServerName == QLatin1String(server.ServerName))
            return QString::fromLatin1(server.ConnectionString);
    // An unmatched name raises no error.
    return qvDefaultConnectionString();
}
