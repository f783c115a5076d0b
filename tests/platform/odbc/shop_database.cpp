/*
 * Gives the tests an open connection to the shop database on a chosen server. OpenShop takes the
 * connection string from ShopConnectionString, which builds a SQLite file on first use and reads
 * the string for the other servers from a file named after the server. The SQLite scripts are
 * loaded through the same connection and query classes that the tests exercise, so a fault there
 * can show up as a failing setup. Files that cannot be read raise std::runtime_error.
 */
#include "shop_database.h"

#include "platform/ado/ado_query.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

// GoogleTest appends the result to the test's name, so each server needs a distinct name made of
// letters and digits only.
std::string TestServerName(const testing::TestParamInfo<TqvTestServer>& info) {
    switch (info.param) {
    case TqvTestServer::SQLite:
        return "SQLite";
    case TqvTestServer::PostgreSQL:
        return "PostgreSQL";
    case TqvTestServer::MariaDB:
        return "MariaDB";
    }
    return "Unknown";
}

QString FixturePath(const QString& name) {
    return QStringLiteral(QV_FIXTURES_DIR) + '/' + name;
}

void ExecuteSql(TqvADOConnection& connection, const QString& sql) {
    TqvADOQuery query(&connection);
    // Without the parameter check, a colon in a script stays part of the statement and is not
    // taken for a parameter to bind.
    query.SetParamCheck(false);
    query.SetSQL(sql);
    query.ExecSQL();
}

namespace {

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

// Runs the statements of a script whose statements end with ";" at a line end.
void RunScript(TqvADOConnection& connection, const QString& path) {
    // A ";" followed by more text on its line does not end a statement, so "a; b" stays together.
    static const QRegularExpression end(QStringLiteral(";\\s*\\n"));
    for (const QString& statement : ReadText(path).split(end)) {
        QStringList lines;
        // Only lines that begin with "--" are dropped. A piece left empty by this is skipped
        // below, so a block of comments is never sent as a statement.
        for (const QString& line : statement.split('\n'))
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                lines.append(line);
        const QString text = lines.join('\n').trimmed();
        if (!text.isEmpty())
            ExecuteSql(connection, text);
    }
}

QString BuildSQLiteShop() {
    // The directory lasts until the program ends and is then removed with the database. Within one
    // run all SQLite connections share the file, so lasting changes made by one test are visible
    // to later ones.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shop.db"));
    // Only the first call finds no file and builds the shop; later calls just return the
    // connection string.
    if (!QFile::exists(path)) {
        TqvADOConnection connection;
        connection.SetConnectionString(QStringLiteral("Driver=SQLite3;Database=") + path);
        connection.Open();
        RunScript(connection, FixturePath(QStringLiteral("shop/schema.sql")));
        // A trigger's body contains semicolons of its own, where RunScript could cut it, so this
        // file is run as one statement.
        ExecuteSql(connection, ReadText(FixturePath(QStringLiteral("shop/trigger_sqlite.sql"))));
    }
    return QStringLiteral("Driver=SQLite3;Database=") + path;
}

QString ServerConnectionString(const QString& server) {
    QFile file(QStringLiteral(QV_SERVER_STATE_DIR) + '/' + server + QStringLiteral(".connection"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the " + server.toStdString() +
                                 " test server is not running: its CTest fixture did not start it");
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

QString ShopConnectionString(TqvTestServer server) {
    switch (server) {
    case TqvTestServer::SQLite:
        return BuildSQLiteShop();
    case TqvTestServer::PostgreSQL:
        return ServerConnectionString(QStringLiteral("postgresql"));
    case TqvTestServer::MariaDB:
        return ServerConnectionString(QStringLiteral("mariadb"));
    }
    return QString();
}

std::unique_ptr<TqvADOConnection> OpenShop(TqvTestServer server) {
    auto connection = std::make_unique<TqvADOConnection>();
    connection->SetConnectionString(ShopConnectionString(server));
    connection->Open();
    return connection;
}
