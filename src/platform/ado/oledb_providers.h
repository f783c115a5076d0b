#pragma once

#include <QString>
#include <QStringList>

// The ODBC connection string to connect with for ConnectionString. An ODBC string
// is returned as it is. An OLE DB string ("Provider=...") is translated for the
// ODBC driver that stands in for its provider, the first of that provider's
// drivers found among InstalledDrivers; its keys are renamed for the driver
// ("Data Source", "Initial Catalog", "User ID", "Password"). A provider with no
// known stand-in, or whose drivers are not installed, raises EqvDatabaseError
// naming the provider. "MSDASQL" (OLE DB over ODBC) passes its ODBC settings on.
QString qvODBCConnectionString(const QString& connectionString,
                               const QStringList& installedDrivers);

// The OLE DB provider a connection string names, as written; empty for an ODBC string.
QString qvConnectionStringProvider(const QString& connectionString);
