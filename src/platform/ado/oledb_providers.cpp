#include "platform/ado/oledb_providers.h"

#include "platform/ado/connection_string.h"
#include "platform/data/database_error.h"
#include "platform/runtime/format.h"

#include <QRegularExpression>

namespace {

// One key translation. The OLE DB spelling is matched without regard to case; the ODBC spelling is
// written out exactly as given here.
struct TqvKeyRename {
    const char* OLEDBKey;
    const char* ODBCKey;
};

// An OLE DB provider and the ODBC drivers that can stand in for it.
struct TqvProviderMapping {
    QStringList Providers; // without the version suffix, letter case ignored
    QStringList Drivers;   // preferred first
    // Keys not listed here pass to the driver under their own names.
    QList<TqvKeyRename> Keys;
};

// Two OLE DB keys lead to Database. If a string has both, the one that comes first is kept:
// "Initial Catalog=a;Location=b" gives Database=a.
const QList<TqvKeyRename> kServerKeys = {{"Data Source", "Server"},
                                         {"Initial Catalog", "Database"},
                                         {"Location", "Database"},
                                         {"User ID", "UID"},
                                         {"Password", "PWD"}};

const QList<TqvProviderMapping>& Mappings() {
    // Built on the first call and kept until the program ends, so pointers to its entries stay
    // valid.
    static const QList<TqvProviderMapping> mappings = {
        {{"SQLite", "SQLite3", "SQLiteOLEDB", "SQLite.OLEDB"},
         {"SQLite3", "SQLite"},
         {{"Data Source", "Database"}}},
        {{"PostgreSQL", "PostgreSQL OLE DB Provider", "PGSQL", "PGNP"},
         {"PostgreSQL Unicode", "PostgreSQL ANSI", "PostgreSQL"},
         kServerKeys},
        {{"MySQL", "MySQLProv", "MySQL Provider", "MySQL.OLEDB", "MariaDB"},
         {"MariaDB Unicode", "MariaDB", "MySQL ODBC 8.0 Unicode Driver", "MySQL"},
         kServerKeys},
        {{"SQLOLEDB", "SQLNCLI", "SQLNCLI10", "SQLNCLI11", "MSOLEDBSQL", "MSOLEDBSQL19"},
         {"ODBC Driver 18 for SQL Server", "ODBC Driver 17 for SQL Server", "FreeTDS"},
         kServerKeys},
        {{"Microsoft.Jet.OLEDB", "Microsoft.ACE.OLEDB"},
         {"MDBTools", "MDBToolsODBC"},
         {{"Data Source", "DBQ"}}},
    };
    return mappings;
}

// OLE DB properties that mean nothing to an ODBC driver.
const QStringList kDroppedKeys = {"Provider", "Persist Security Info", "Mode",
                                  "Extended Properties"};

// Strips trailing groups of a dot and digits: "Microsoft.Jet.OLEDB.4.0" becomes
// "Microsoft.Jet.OLEDB". Digits without a dot stay, which is why SQLNCLI10 and SQLNCLI11 have
// their own entries in the table.
QString ProviderWithoutVersion(const QString& provider) {
    static const QRegularExpression version(QStringLiteral("(\\.\\d+)+$"));
    return QString(provider).remove(version).trimmed();
}

// Returns a pointer into the static table, not owned by the caller, or nullptr for an unknown
// provider.
const TqvProviderMapping* FindMapping(const QString& provider) {
    const QString name = ProviderWithoutVersion(provider);
    for (const auto& mapping : Mappings())
        for (const auto& known : mapping.Providers)
            if (known.compare(name, Qt::CaseInsensitive) == 0)
                return &mapping;
    return nullptr;
}

// The order of the candidates decides, not that of the installed list, and the result has the
// candidate's spelling. A null QString means that none is installed.
QString FirstInstalled(const QStringList& candidates, const QStringList& installed) {
    for (const auto& driver : candidates)
        if (installed.contains(driver, Qt::CaseInsensitive))
            return driver;
    return QString();
}

// Works on its own copy, so the caller can still read the dropped keys from the original.
TqvConnectionString WithoutOLEDBKeys(TqvConnectionString settings) {
    for (const auto& key : kDroppedKeys)
        settings.Remove(key);
    return settings;
}

QString FromODBCProvider(const TqvConnectionString& oledb) {
    // The extended properties hold a complete ODBC string of their own. They are loaded first, so
    // their values take precedence over the outer ones.
    TqvConnectionString odbc = TqvConnectionString::Parse(oledb.Value("Extended Properties"));
    const QString dataSource = oledb.Value("Data Source");
    // The data source serves as DSN only if the inner string names neither a DSN nor a driver.
    // With Data Source=Sales and UID=x outside and UID=y inside, the result holds UID=y and
    // DSN=Sales.
    if (!dataSource.isNull() && !odbc.Contains("DSN") && !odbc.Contains("Driver"))
        odbc.SetValue("DSN", dataSource);
    TqvConnectionString rest = WithoutOLEDBKeys(oledb);
    rest.Remove("Data Source");
    for (const auto& [key, value] : rest.Pairs())
        if (!odbc.Contains(key))
            odbc.SetValue(key, value);
    return odbc.ToODBC();
}

QString FromMappedProvider(const QString& provider, const TqvConnectionString& oledb,
                           const QStringList& installedDrivers) {
    const TqvProviderMapping* mapping = FindMapping(provider);
    if (!mapping)
        throw EqvDatabaseError(qvFormat(
            "The OLE DB provider \"%s\" is not supported: no ODBC driver is known to stand in "
            "for it",
            {provider}));
    const QString driver = FirstInstalled(mapping->Drivers, installedDrivers);
    if (driver.isEmpty())
        throw EqvDatabaseError(
            qvFormat("The OLE DB provider \"%s\" needs one of the ODBC drivers %s, and none is "
                     "installed",
                     {provider, mapping->Drivers.join(QStringLiteral(", "))}));
    TqvConnectionString settings = WithoutOLEDBKeys(oledb);
    TqvConnectionString odbc;
    // Set before the loop, so a Driver key in the source string cannot replace the driver chosen
    // here.
    odbc.SetValue("Driver", driver);
    for (const auto& [key, value] : settings.Pairs()) {
        QString odbcKey = key;
        for (const auto& rename : mapping->Keys)
            if (key.compare(QLatin1String(rename.OLEDBKey), Qt::CaseInsensitive) == 0)
                odbcKey = QLatin1String(rename.ODBCKey);
        // Checked after renaming, so "Server=a;Data Source=b" keeps Server=a instead of
        // overwriting it with b.
        if (!odbc.Contains(odbcKey))
            odbc.SetValue(odbcKey, value);
    }
    return odbc.ToODBC();
}

} // namespace

QString qvConnectionStringProvider(const QString& connectionString) {
    const QString provider = TqvConnectionString::Parse(connectionString).Value("Provider");
    // Turns the null QString of a missing key into an empty, non-null one.
    return provider.isNull() ? QString("") : provider;
}

QString qvODBCConnectionString(const QString& connectionString,
                               const QStringList& installedDrivers) {
    // Parsing comes before the provider test, so a malformed string raises EqvDatabaseError even
    // if it is plain ODBC.
    const TqvConnectionString settings = TqvConnectionString::Parse(connectionString);
    const QString provider = settings.Value("Provider");
    if (provider.isNull())
        return connectionString;
    if (ProviderWithoutVersion(provider).compare("MSDASQL", Qt::CaseInsensitive) == 0)
        return FromODBCProvider(settings);
    return FromMappedProvider(provider, settings, installedDrivers);
}
