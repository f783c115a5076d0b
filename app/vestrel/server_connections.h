#pragma once

#include <QString>

// The connection strings the main window offers for a server of its list.

// The three ways of signing in to SQL Server, in the order of the connection-type list.
enum TqvConnectionType { ctWindows, ctSqlServer, ctAzureActiveDirectory };
inline constexpr int kqvConnectionTypeCount = 3;

// The string offered for every server without one of its own: SQL Server through OLE DB.
QString qvDefaultConnectionString();

// The string for the server listed as AServerName: for SQL Server (AIsMSSQL) the one of
// AConnectionType (any other value: the default string); for SQLite the bundled sample
// database and for PostgreSQL and MySQL a local server, through their ODBC drivers; the
// default string for any other server.
QString qvServerConnectionString(const QString& AServerName, bool AIsMSSQL, int AConnectionType);

// The sample SQLite database the build makes, and the string that connects to it.
QString qvSampleDatabasePath();
QString qvSampleConnectionString();
