// A host of the installed pack: a window with a query builder on the universal dialect,
// whose schema comes through the ADO provider from an SQLite database made here. It sets
// a query's SQL text and prints the SQL that the builder makes of it; exit status 0 when
// the schema loaded and the query came back with both tables.

#include "ado/ado_metadata_provider.h"
#include "ado/ado_startup.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "dialects/dialects_startup.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/ado/ado_connection.h"
#include "platform/ado/ado_query.h"
#include "widgets/application.h"
#include "widgets/query_builder.h"
#include "widgets/widgets_startup.h"

#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

constexpr int kExitFailure = 1;

const char* const kSchema[] = {
    "CREATE TABLE Customers (CustomerNo INTEGER PRIMARY KEY, FullName TEXT NOT NULL)",
    "CREATE TABLE Orders (OrderNo INTEGER PRIMARY KEY, "
    "CustomerNo INTEGER NOT NULL REFERENCES Customers (CustomerNo), Amount REAL)",
};

const char* const kQuery = "SELECT c.FullName, o.Amount FROM Customers c "
                           "INNER JOIN Orders o ON o.CustomerNo = c.CustomerNo";

void MakeDatabase(TqvADOConnection& AConnection) {
    AConnection.Open();
    for (const char* statement : kSchema) {
        TqvADOQuery query(&AConnection);
        query.SetParamCheck(false);
        query.SetSQL(QString::fromUtf8(statement));
        query.ExecSQL();
    }
}

QStringList ObjectNames(const TqvMetadataContainer& AContainer) {
    QStringList names;
    for (int i = 0; i < AContainer.Count(); ++i)
        names.append(AContainer.GetItems(i)->NameStrNotQuoted());
    return names;
}

// The pack's layers started for the life of the object, and shut down in reverse order.
class TPackLayers {
public:
    TPackLayers() {
        qvDialectsStartup();
        qvADOStartup();
        qvWidgetsStartup();
    }
    ~TPackLayers() {
        qvWidgetsShutdown();
        qvADOShutdown();
        qvDialectsShutdown();
    }
    TPackLayers(const TPackLayers&) = delete;
    TPackLayers& operator=(const TPackLayers&) = delete;
};

int RunHost() {
    QTemporaryDir folder;
    TqvADOConnection connection;
    connection.SetConnectionString(QStringLiteral("Driver=SQLite3;Database=") +
                                   folder.filePath(QStringLiteral("host.db")));
    connection.SetLoginPrompt(false);
    MakeDatabase(connection);

    TqvUniversalSyntaxProvider syntax;
    syntax.SetAutoDetectServer(false);
    syntax.SetPreferredServer(ustSQLite);
    TqvADOMetadataProvider metadata;
    metadata.SetConnection(&connection);

    QWidget window;
    auto* builder = new TqvQueryBuilder(&window);
    (new QVBoxLayout(&window))->addWidget(builder);
    builder->SetSyntaxProvider(&syntax);
    builder->SetMetadataProvider(&metadata);
    builder->MetadataContainer()->LoadMetadataByFilter(nullptr, nullptr);
    window.show();

    builder->SetSyncSql(QString::fromUtf8(kQuery));
    QApplication::processEvents();
    const QString sql = builder->GetSyncSql();
    const QStringList objects = ObjectNames(*builder->MetadataContainer());
    std::printf("schema: %s\nsql: %s\n", qPrintable(objects.join(", ")), qPrintable(sql));
    const bool loaded =
        objects.contains(QStringLiteral("Customers")) && objects.contains(QStringLiteral("Orders"));
    const bool answered =
        sql.contains(QStringLiteral("Customers")) && sql.contains(QStringLiteral("Orders"));
    return loaded && answered ? EXIT_SUCCESS : kExitFailure;
}

} // namespace

int main(int argc, char** argv) {
    TqvApplication application(argc, argv);
    const TPackLayers layers;
    try {
        return RunHost();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorvane_host: %s\n", error.what());
        return kExitFailure;
    }
}
