/*
 * Checks how a TqvADOConnection gets from a connection string to an open database. OLE DB strings
 * are first mapped to ODBC ones for the installed drivers, and this mapping is tested on its own
 * with a given driver list. Other tests connect for real to the SQLite shop database, run a query
 * and stream a connection to a copy. Failures must raise EqvDatabaseError with a message that
 * names the cause and is readable as one line.
 */
#include "shop_database.h"

#include "platform/ado/ado_query.h"
#include "platform/ado/oledb_providers.h"
#include "platform/data/database_error.h"
#include "platform/odbc/odbc_handle.h"
#include "platform/runtime/component_stream.h"

#include <QTemporaryDir>

namespace {

// The message of the EqvDatabaseError that opening Connection raises.
QString ConnectError(TqvADOConnection& connection) {
    // When nothing is raised, the returned marker contains none of the expected texts, so an
    // unexpected connect shows up as a failed message check.
    try {
        connection.Open();
    } catch (const EqvDatabaseError& e) {
        return e.Message();
    }
    return QStringLiteral("(connected)");
}

} // namespace

TEST(ADOConnectionTest, FailedConnectNamesTheDiagnosticAndStaysClosed) {
    const struct {
        QString connectionString;
        QString expected;
    } cases[] = {
        {"Driver={No Such Driver};Database=x", "No Such Driver"},
        // The SQLite driver's words name no file: the message names it.
        {"Driver=SQLite3;Database=/no/such/dir/shop.db",
         "Cannot connect to the database \"/no/such/dir/shop.db\": ["},
        {"Provider=SQLOLEDB.1;Data Source=server",
         "\"SQLOLEDB.1\" needs one of the ODBC drivers ODBC Driver 18 for SQL Server"},
        {"Driver={SQLite3", "not closed"},
    };
    for (const auto& c : cases) {
        TqvADOConnection connection;
        // The setter stands outside ConnectError's try block, so even the unclosed brace of the
        // last case must be accepted here and reported only by Open.
        connection.SetConnectionString(c.connectionString);
        const QString message = ConnectError(connection);
        EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
        EXPECT_FALSE(connection.Connected()) << c.connectionString.toStdString();
        EXPECT_THROW(connection.OpenSchema(siTables), EqvDatabaseError);
    }
}

// Drivers write their messages for a terminal, with line breaks and indented lines; the
// message a user reads is one line of sentences.
TEST(ADOConnectionTest, DriverMessagesAreReadAsOneLine) {
    // A line break after text without a full stop becomes ". ", as after "refused"; after "first
    // line." only a space is added. Runs of blanks shrink to one, the ends are trimmed, and a
    // message of blanks alone becomes empty.
    const struct {
        QString raw;
        QString read;
    } cases[] = {
        {"connection to server at \"h\", port 1 failed: Connection refused\n\tIs the server "
         "running on that host and accepting TCP/IP connections?\n",
         "connection to server at \"h\", port 1 failed: Connection refused. Is the server "
         "running on that host and accepting TCP/IP connections?"},
        {"  first line.\r\n\n   second\tline  ", "first line. second line"},
        {"[SQLite]connect failed", "[SQLite]connect failed"},
        {"\n\t\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qvODBCMessageText(c.raw).toStdString(), c.read.toStdString());
}

TEST(ADOConnectionTest, OLEDBProvidersMapToInstalledDrivers) {
    // A fixed list keeps the mapping independent of the drivers on the machine that runs the test.
    const QStringList installed = {"SQLite3", "PostgreSQL Unicode", "MariaDB Unicode"};
    // Data Source becomes Database for SQLite, where it is a file, but Server for the others,
    // whose database comes from Location or Initial Catalog. The password p;w gets braces because
    // of its semicolon. Extended Properties of MSDASQL pass through as the whole string, and a
    // string without a provider stays as it is.
    const struct {
        QString oledb;
        QString odbc;
    } cases[] = {
        {"Provider=SQLite;Data Source=/tmp/a.db", "Driver=SQLite3;Database=/tmp/a.db"},
        {"Provider=PostgreSQL OLE DB Provider;Data Source=db.example;Location=shop;"
         "User ID=ann;Password=\"p;w\";Persist Security Info=False",
         "Driver=PostgreSQL Unicode;Server=db.example;Database=shop;UID=ann;PWD={p;w}"},
        {"Provider=PGSQL.1;Data Source=h;Initial Catalog=d",
         "Driver=PostgreSQL Unicode;Server=h;Database=d"},
        {"Provider=MySQLProv;Data Source=h;Port=3307;Initial Catalog=d;User ID=u",
         "Driver=MariaDB Unicode;Server=h;Port=3307;Database=d;UID=u"},
        {"Provider=MSDASQL.1;Extended Properties=\"DSN=shop;UID=u\"", "DSN=shop;UID=u"},
        {"Driver=SQLite3;Database=a.db", "Driver=SQLite3;Database=a.db"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qvODBCConnectionString(c.oledb, installed), c.odbc) << c.oledb.toStdString();
}

TEST(ADOConnectionTest, UnknownOrUninstalledProvidersAreRefusedByName) {
    const struct {
        QString oledb;
        QString expected;
    } cases[] = {
        {"Provider=OraOLEDB.Oracle;Data Source=orcl", "\"OraOLEDB.Oracle\" is not supported"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb",
         "\"Microsoft.Jet.OLEDB.4.0\" needs one of the ODBC drivers MDBTools"},
        {"Provider=PostgreSQL;Data Source=h", "none is installed"},
    };
    for (const auto& c : cases) {
        try {
            // With only SQLite3 installed, PostgreSQL is a known provider without a driver, while
            // OraOLEDB.Oracle is not known at all; the messages tell the two apart.
            qvODBCConnectionString(c.oledb, {"SQLite3"});
            // Records the failure without leaving the loop, so the other cases still run.
            ADD_FAILURE() << "accepted " << c.oledb.toStdString();
        } catch (const EqvDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(c.expected)) << e.what();
        }
    }
}

TEST(ADOConnectionTest, OLEDBStringOpensTheSQLiteDatabase) {
    const QString odbc = ShopConnectionString(TqvTestServer::SQLite);
    // Takes everything after the 9 characters of "Database=", so the path must be the last setting
    // in the helper's string.
    const QString path = odbc.mid(odbc.indexOf("Database=") + 9);
    TqvADOConnection connection;
    connection.SetConnectionString("Provider=SQLite;Data Source=" + path);
    EXPECT_EQ(connection.Provider(), "SQLite");
    connection.Open();
    ASSERT_TRUE(connection.Connected());
    // The string cannot be changed while the connection is open.
    EXPECT_THROW(connection.SetConnectionString("Driver=SQLite3"), EqvDatabaseError);
    TqvADOQuery query(&connection);
    query.SetSQL("SELECT COUNT(*) AS n FROM customers");
    query.Open();
    EXPECT_EQ(query.FieldByName("n")->AsInteger(), 3);
}

TEST(ADOConnectionTest, StreamedCopyConnectsWithTheSameSettings) {
    auto connection = OpenShop(TqvTestServer::SQLite);
    TqvADOConnection copy;
    qvReadComponentText(qvWriteComponentText(connection.get()), &copy);
    EXPECT_EQ(copy.ConnectionString(), connection->ConnectionString());
    // The copy is open without a call to Open: the connected state is part of the streamed text
    // and is applied on reading.
    EXPECT_TRUE(copy.Connected());
    // The restrictions are catalog, schema and table name in that order; an empty QVariant leaves
    // its place unrestricted.
    EXPECT_EQ(copy.OpenSchema(siTables, {QVariant(), QVariant(), "orders"})->IsEmpty(), false);
}
