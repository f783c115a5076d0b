// The query builder's background schema loading against real SQLite databases: the
// shop fixture, and a generated database wide enough that a cancel lands while loading.

#include "shop_database.h"

#include "ado/ado_metadata_provider.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/context/sql_context.h"
#include "dialects/automatic/auto_syntax_provider.h"
#include "dialects/mysql/mysql_syntax_provider.h"
#include "dialects/mysql/mysql_version.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "model/datasource.h"
#include "model/union_sub_query.h"
#include "platform/ado/ado_connection.h"
#include "widgets/application.h"
#include "widgets/query_builder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

constexpr int kLoadTimeoutMs = 60000;
constexpr int kWideTables = 2000;

// A database of ATables tables, each with a foreign key to the one before, in a folder
// that lives as long as the program. It is written through ODBC in this process: a
// child process (as the sqlite3 tool would be) makes ThreadSanitizer lose track of the
// main thread's locks from then on, and every later wait would be reported as a race.
QString WideDatabaseConnectionString(int ATables) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide%1.db").arg(ATables));
    const QString connectionString = QStringLiteral("Driver=SQLite3;Database=") + path;
    if (!QFile::exists(path)) {
        TqvADOConnection connection;
        connection.SetConnectionString(connectionString);
        connection.Open();
        ExecuteSql(connection, QStringLiteral("BEGIN"));
        for (int i = 0; i < ATables; ++i)
            ExecuteSql(
                connection,
                QStringLiteral("CREATE TABLE t%1 (id INTEGER PRIMARY KEY, name TEXT, "
                               "amount REAL, prev_id INTEGER%2)")
                    .arg(i)
                    .arg(i == 0 ? QString() : QStringLiteral(" REFERENCES t%1(id)").arg(i - 1)));
        ExecuteSql(connection, QStringLiteral("COMMIT"));
    }
    return connectionString;
}

// How a builder writes and binds names once a background load has told its universal
// provider the server (detected, not preferred): the server's quotes, its letter-case rule
// for a quoted mixed-case name, and a name that differs from a catalog name in case only.
struct TLearntServerCase {
    TqvUniversalSyntaxServerType Server;
    // SELECT * FROM "MyTable", "My Table" as written, blanks simplified
    const char* QuotedNamesWritten;
    // whether "CUSTOMERS", quoted, names the shop's customers
    bool QuotedUpperCaseBinds;
};

// A builder on the universal dialect speaking SQLite, the ADO provider and a connection.
class BackgroundLoadingTest : public testing::Test {
public:
    // Gives the worker's connection copy a string that does not connect.
    void BreakConnectionCopy(TqvObject*, QObject* ACopy) {
        static_cast<TqvADOConnection*>(ACopy)->SetConnectionString(
            QStringLiteral("Driver=NoSuchDriver;Database=nowhere"));
    }

protected:
    void SetUp() override {
        fSyntax->SetAutoDetectServer(false);
        fSyntax->SetPreferredServer(ustSQLite);
        fProvider->SetConnection(fConnection.get());
        fBuilder->SetSyntaxProvider(fSyntax.get());
        fBuilder->SetMetadataProvider(fProvider.get());
        fBuilder->OnMetadataLoaded = TNotifyEvent(this, &BackgroundLoadingTest::CountLoaded);
        qvSetExceptionHandler(
            [this](std::exception_ptr AError) { fErrors.append(qvExceptionMessage(AError)); });
    }
    void TearDown() override { qvSetExceptionHandler({}); }

    void Open(const QString& AConnectionString) {
        fConnection->SetConnectionString(AConnectionString);
    }
    // The loads taken over and the errors reported so far.
    struct TLoadMark {
        int Loads;
        qsizetype Errors;
    };
    TLoadMark Mark() const { return {fLoads, fErrors.size()}; }
    // Serves events until the builder has taken over a load started after AMark (or one
    // has reported a failure).
    void WaitForLoad(TLoadMark AMark) {
        QDeadlineTimer deadline(kLoadTimeoutMs);
        while (fLoads == AMark.Loads && fErrors.size() == AMark.Errors && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(deadline.hasExpired()) << "the load did not end";
    }
    // The full names of the container's objects; a name held twice fails the test.
    QSet<QString> Names() const {
        QSet<QString> names;
        TqvMetadataContainer* container = fBuilder->MetadataContainer();
        for (int i = 0; i < container->Count(); ++i) {
            const QString name = container->GetItems(i)->FullNameStrNotQuoted();
            EXPECT_FALSE(names.contains(name)) << "held twice: " << name.toStdString();
            names.insert(name);
        }
        return names;
    }
    void CountLoaded(TqvObject*) { ++fLoads; }
    // Whether the first datasource of the query is bound to a schema object.
    bool FirstDatasourceBound() const {
        const QList<TqvDatasource*> datasources =
            fBuilder->GetUnionSubQueriesList().first()->GetChildrenRecursive<TqvDatasource>(false);
        return !datasources.isEmpty() && datasources.first()->MetadataObject() != nullptr;
    }
    void ExpectTheLoadedServerIsSpoken(const TLearntServerCase& ACase);
    // Makes ASyntax the builder's provider and loads in the background to the end.
    void LoadWith(TqvBaseSyntaxProvider* ASyntax) {
        fBuilder->SetSyntaxProvider(ASyntax);
        const TLoadMark mark = Mark();
        fBuilder->LoadMetadataAsync();
        WaitForLoad(mark);
        ASSERT_TRUE(fErrors.isEmpty()) << fErrors.join('\n').toStdString();
    }
    // A MySQL provider that detected the server's version and quoting mode here, on the
    // builder's connection.
    std::unique_ptr<TqvMYSQLSyntaxProvider> DetectedHere() const {
        auto syntax = std::make_unique<TqvMYSQLSyntaxProvider>();
        syntax->DoDetectServerVersion(fProvider.get(), fConnection.get());
        return syntax;
    }

    std::unique_ptr<TqvUniversalSyntaxProvider> fSyntax =
        std::make_unique<TqvUniversalSyntaxProvider>();
    std::unique_ptr<TqvADOConnection> fConnection = std::make_unique<TqvADOConnection>();
    std::unique_ptr<TqvADOMetadataProvider> fProvider = std::make_unique<TqvADOMetadataProvider>();
    std::unique_ptr<TqvQueryBuilder> fBuilder = std::make_unique<TqvQueryBuilder>();
    int fLoads = 0;
    QStringList fErrors;
};

TEST_F(BackgroundLoadingTest, MissingProvidersRaiseBeforeAnyLoad) {
    fBuilder->SetMetadataProvider(nullptr);
    try {
        fBuilder->LoadMetadataAsync();
        FAIL() << "no error";
    } catch (const std::exception& E) {
        EXPECT_STREQ(E.what(), "Metadata provider is not specified");
    }
    fBuilder->SetMetadataProvider(fProvider.get());
    fProvider->SetConnection(static_cast<QObject*>(nullptr));
    EXPECT_THROW(fBuilder->LoadMetadataAsync(), std::exception);
    EXPECT_FALSE(fBuilder->IsAsyncMetadataLoading());
    EXPECT_EQ(fBuilder->MetadataContainer()->Count(), 0);
}

// The shop's tables and view arrive, the query written before the load binds to them, and
// loading again replaces what the first load brought instead of doubling it.
TEST_F(BackgroundLoadingTest, LoadsTheShopAndALoadAgainReplacesIt) {
    Open(ShopConnectionString(TqvTestServer::SQLite));
    fBuilder->SetSyncSql(QStringLiteral("SELECT * FROM customers c"));
    const TLoadMark first = Mark();
    fBuilder->LoadMetadataAsync();
    EXPECT_TRUE(fBuilder->IsAsyncMetadataLoading());
    WaitForLoad(first);
    ASSERT_TRUE(fErrors.isEmpty()) << fErrors.join('\n').toStdString();
    EXPECT_FALSE(fBuilder->IsAsyncMetadataLoading());
    const QSet<QString> loaded = Names();
    const QList<TqvDatasource*> datasources =
        fBuilder->GetUnionSubQueriesList().first()->GetChildrenRecursive<TqvDatasource>(false);
    ASSERT_EQ(datasources.size(), 1);
    EXPECT_NE(datasources.first()->MetadataObject(), nullptr) << "not bound after the load";
    for (const char* name :
         {"customers", "products", "orders", "order_lines", "shipments", "order_totals"})
        EXPECT_TRUE(loaded.contains(QString::fromLatin1(name))) << name;

    fBuilder->LoadMetadataAsync();
    fBuilder->LoadMetadataAsync(); // cancels the one before, which merges at once
    const TLoadMark again = Mark();
    WaitForLoad(again);
    EXPECT_EQ(Names(), loaded);
    EXPECT_EQ(fBuilder->MetadataContainer()->Count(), loaded.size());
}

void BackgroundLoadingTest::ExpectTheLoadedServerIsSpoken(const TLearntServerCase& ACase) {
    fSyntax->SetAutoDetectServer(true);
    fSyntax->SetPreferredServer(ustMSSQL);
    fBuilder->SetSyncSql(QStringLiteral("SELECT * FROM CUSTOMERS c"));
    const TLoadMark mark = Mark();
    fBuilder->LoadMetadataAsync();
    WaitForLoad(mark);
    ASSERT_TRUE(fErrors.isEmpty()) << fErrors.join('\n').toStdString();
    EXPECT_EQ(fSyntax->UsedServer(), ACase.Server);
    EXPECT_TRUE(FirstDatasourceBound()) << "CUSTOMERS does not name customers";
    fBuilder->SetSyncSql(QStringLiteral("SELECT * FROM \"CUSTOMERS\" c"));
    EXPECT_EQ(FirstDatasourceBound(), ACase.QuotedUpperCaseBinds);
    fBuilder->SetSyncSql(QStringLiteral("SELECT * FROM \"MyTable\", \"My Table\""));
    EXPECT_EQ(fBuilder->GetSyncSql().simplified().toStdString(), ACase.QuotedNamesWritten);
}

// SQLite keeps a name's letter case but compares names without it, so a mixed-case name
// needs no quotes there; a name that does is written in SQLite's double quotes.
TEST_F(BackgroundLoadingTest, TheDetectedServerWritesAndBindsTheNames) {
    Open(ShopConnectionString(TqvTestServer::SQLite));
    ExpectTheLoadedServerIsSpoken({ustSQLite, "Select * From MyTable, \"My Table\"", true});
}

// A load whose builder changed its syntax provider meanwhile hands its server to neither.
TEST_F(BackgroundLoadingTest, ALoadKeepsItsServerWhenTheProviderWasReplaced) {
    Open(ShopConnectionString(TqvTestServer::SQLite));
    fSyntax->SetAutoDetectServer(true);
    TqvUniversalSyntaxProvider other;
    const TLoadMark mark = Mark();
    fBuilder->LoadMetadataAsync();
    fBuilder->SetSyntaxProvider(&other);
    WaitForLoad(mark);
    EXPECT_EQ(fSyntax->UsedServer(), ustMSSQL);
    EXPECT_EQ(other.UsedServer(), ustMSSQL);
}

// A cancel right after the start finds the worker waiting for its first report; a cancel
// half way through a load (timed by a full load before it) lands while the worker reads.
// Neither deadlocks, what was read is merged without doubles, and a later full load
// brings every table.
TEST_F(BackgroundLoadingTest, CancelEndsWithoutDeadlockAndALaterLoadCompletes) {
    Open(WideDatabaseConnectionString(kWideTables));
    fBuilder->LoadMetadataAsync();
    fBuilder->CancelAsyncMetadataLoading();
    EXPECT_FALSE(fBuilder->IsAsyncMetadataLoading());
    EXPECT_LE(Names().size(), kWideTables);

    QElapsedTimer clock;
    clock.start();
    const TLoadMark full = Mark();
    fBuilder->RefreshMetadataAsync();
    while (fBuilder->IsAsyncMetadataLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const qint64 fullLoadMs = clock.elapsed();
    WaitForLoad(full);
    EXPECT_EQ(Names().size(), kWideTables);

    fBuilder->LoadMetadataAsync();
    QDeadlineTimer halfWay(fullLoadMs / 2);
    while (!halfWay.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const bool stillReading = fBuilder->IsAsyncMetadataLoading();
    fBuilder->CancelAsyncMetadataLoading();
    EXPECT_FALSE(fBuilder->IsAsyncMetadataLoading());
    EXPECT_LE(Names().size(), kWideTables);
    std::cout << "reading " << kWideTables << " tables on the worker: " << fullLoadMs
              << " ms; the cancel half way came " << (stillReading ? "while" : "after")
              << " it read\n";

    const TLoadMark later = Mark();
    fBuilder->LoadMetadataAsync();
    WaitForLoad(later);
    EXPECT_EQ(Names().size(), kWideTables);
    EXPECT_TRUE(fErrors.isEmpty()) << fErrors.join('\n').toStdString();
}

// The builder goes while its load runs: the load is cancelled, nothing is left behind.
TEST_F(BackgroundLoadingTest, DestroyingTheBuilderWhileLoadingEndsTheLoad) {
    Open(WideDatabaseConnectionString(kWideTables));
    fBuilder->LoadMetadataAsync();
    fBuilder.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fErrors.isEmpty());
}

// A worker's failure (here its connection copy does not open, while the builder's own
// connection does) reaches the application's exception handler from an event of its own;
// nothing is merged, OnMetadataLoaded does not fire, and the load keeps no reference to
// the caller's database name.
TEST_F(BackgroundLoadingTest, AFailedLoadIsReportedAndChangesNothing) {
    Open(ShopConnectionString(TqvTestServer::SQLite));
    fProvider->SetOnCustomizeConnectionCopy(TqvConnectionEvent(
        static_cast<BackgroundLoadingTest*>(this), &BackgroundLoadingTest::BreakConnectionCopy));
    std::unique_ptr<TSQLQualifiedName> database = TSQLQualifiedName::Create(fBuilder->SQLContext());
    database->AddName(QStringLiteral("main"));
    const TLoadMark failed = Mark();
    fBuilder->LoadMetadataAsync(database.get());
    database.reset();
    WaitForLoad(failed);
    ASSERT_EQ(fErrors.size(), 1);
    EXPECT_TRUE(fErrors[0].contains(QStringLiteral("NoSuchDriver"))) << fErrors[0].toStdString();
    EXPECT_EQ(fLoads, 0);
    EXPECT_EQ(fBuilder->MetadataContainer()->Count(), 0);
    EXPECT_FALSE(fBuilder->IsAsyncMetadataLoading());
    EXPECT_EQ(fSyntax->UsedServer(), ustMSSQL);
}

// The same background load on the throwaway servers: the shop's tables and view arrive
// once each, also when loaded twice.
class ServerBackgroundLoadingTest : public BackgroundLoadingTest,
                                    public testing::WithParamInterface<TqvTestServer> {
protected:
    void SetUp() override {
        BackgroundLoadingTest::SetUp();
        fSyntax->SetPreferredServer(GetParam() == TqvTestServer::PostgreSQL ? ustPostgreSQL
                                                                            : ustMySQL);
    }
};

TEST_P(ServerBackgroundLoadingTest, LoadsTheShopInTheBackground) {
    Open(ShopConnectionString(GetParam()));
    for (int load = 0; load < 2; ++load) {
        const TLoadMark mark = Mark();
        fBuilder->LoadMetadataAsync();
        WaitForLoad(mark);
        ASSERT_TRUE(fErrors.isEmpty()) << fErrors.join('\n').toStdString();
        QSet<QString> unqualified;
        for (const QString& name : Names())
            unqualified.insert(name.section(QLatin1Char('.'), -1));
        for (const char* name :
             {"customers", "products", "orders", "order_lines", "shipments", "order_totals"})
            EXPECT_TRUE(unqualified.contains(QString::fromLatin1(name))) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerBackgroundLoadingTest,
                         testing::Values(TqvTestServer::PostgreSQL, TqvTestServer::MariaDB),
                         TestServerName);

// The detection on a throwaway server, where the server's letter-case rule differs from
// SQLite's.
class DetectedServerLoadingTest : public BackgroundLoadingTest,
                                  public testing::WithParamInterface<TqvTestServer> {};

// PostgreSQL folds unquoted names to lower case: "MyTable" keeps its quotes, and the quoted
// "CUSTOMERS" is another table than customers.
TEST_P(DetectedServerLoadingTest, TheDetectedServerWritesAndBindsTheNames) {
    Open(ShopConnectionString(GetParam()));
    ExpectTheLoadedServerIsSpoken(
        {ustPostgreSQL, "Select * From \"MyTable\", \"My Table\"", false});
}

INSTANTIATE_TEST_SUITE_P(Servers, DetectedServerLoadingTest,
                         testing::Values(TqvTestServer::PostgreSQL), TestServerName);

// The MySQL dialect's own provider on the throwaway MariaDB server, which it detects the
// version and the quoting mode of.
class DetectedVersionLoadingTest : public BackgroundLoadingTest,
                                   public testing::WithParamInterface<TqvTestServer> {
protected:
    void SetUp() override {
        BackgroundLoadingTest::SetUp();
        Open(ShopConnectionString(GetParam()));
        fBuilder->SQLContext()->OnSyntaxProviderChangedEvent().AddHandler(fCountChange);
    }
    void TearDown() override {
        fBuilder->SQLContext()->OnSyntaxProviderChangedEvent().RemoveHandler(fCountChange);
        BackgroundLoadingTest::TearDown();
    }
    void CountProviderChanges(TqvObject*) { ++fProviderChanges; }

    const TqvNotificationEvent::THandler fCountChange{
        this, &DetectedVersionLoadingTest::CountProviderChanges};
    int fProviderChanges = 0;
};

// The version and mode the load's copy detected reach the builder's provider, which then
// detects no more, as after a load of its own; the builder hears of the change once.
TEST_P(DetectedVersionLoadingTest, TheDetectedVersionAndModeReachTheBuildersProvider) {
    TqvMYSQLSyntaxProvider syntax;
    syntax.SetAnsiQuotes(true); // a mode the detection corrects
    ASSERT_TRUE(syntax.DetectServerVersion());
    fBuilder->SetSyntaxProvider(&syntax);
    fProviderChanges = 0;
    LoadWith(&syntax);
    const std::unique_ptr<TqvMYSQLSyntaxProvider> server = DetectedHere();
    ASSERT_NE(server->ServerVersionInt(), kqvMySqlDefaultVersion);
    ASSERT_FALSE(server->AnsiQuotes());
    EXPECT_EQ(syntax.ServerVersion().toStdString(), server->ServerVersion().toStdString());
    EXPECT_FALSE(syntax.AnsiQuotes());
    EXPECT_FALSE(syntax.DetectServerVersion());
    EXPECT_EQ(fProviderChanges, 1);
}

// With detection switched off, the version and mode are the user's: a load keeps them.
TEST_P(DetectedVersionLoadingTest, AVersionSetByHandStays) {
    TqvMYSQLSyntaxProvider syntax;
    syntax.SetDetectServerVersion(false);
    syntax.SetServerVersion(QStringLiteral("5.7.21"));
    syntax.SetAnsiQuotes(true);
    LoadWith(&syntax);
    EXPECT_EQ(syntax.ServerVersion().toStdString(), "5.7.21");
    EXPECT_TRUE(syntax.AnsiQuotes());
    EXPECT_FALSE(syntax.DetectServerVersion());
}

INSTANTIATE_TEST_SUITE_P(Servers, DetectedVersionLoadingTest,
                         testing::Values(TqvTestServer::MariaDB), TestServerName);

// How a builder on the automatic provider speaks once a background load detected the dialect.
struct TDetectedDialectCase {
    TqvTestServer Server;
    const char* DialectName;
    // a statement with a quoted mixed-case name, as given and as written
    const char* QuotedNames;
    const char* QuotedNamesWritten;
};

void PrintTo(const TDetectedDialectCase& ACase, std::ostream* AOut) {
    *AOut << ACase.DialectName;
}

class DetectedDialectLoadingTest : public BackgroundLoadingTest,
                                   public testing::WithParamInterface<TDetectedDialectCase> {};

// The automatic provider takes the dialect its copy detected, with the version that
// dialect detected, and writes names as that dialect.
TEST_P(DetectedDialectLoadingTest, TheAutomaticProviderAnswersAsTheDetectedDialect) {
    const TDetectedDialectCase& c = GetParam();
    Open(ShopConnectionString(c.Server));
    TqvAutoSyntaxProvider syntax;
    ASSERT_FALSE(syntax.IsSyntaxProviderDetected());
    LoadWith(&syntax);
    ASSERT_TRUE(syntax.IsSyntaxProviderDetected());
    EXPECT_EQ(syntax.ServerName().toStdString(), c.DialectName);
    fBuilder->SetSyncSql(QString::fromLatin1(c.QuotedNames));
    EXPECT_EQ(fBuilder->GetSyncSql().simplified().toStdString(), c.QuotedNamesWritten);
    if (auto* mysql = qobject_cast<TqvMYSQLSyntaxProvider*>(syntax.SyntaxProviderInternal())) {
        EXPECT_EQ(mysql->ServerVersion().toStdString(),
                  DetectedHere()->ServerVersion().toStdString());
        EXPECT_FALSE(mysql->DetectServerVersion());
    }
}

std::string DetectedDialectCaseName(const testing::TestParamInfo<TDetectedDialectCase>& AInfo) {
    return TestServerName({AInfo.param.Server, AInfo.index});
}

INSTANTIATE_TEST_SUITE_P(
    Servers, DetectedDialectLoadingTest,
    testing::Values(TDetectedDialectCase{TqvTestServer::PostgreSQL, "PostgreSQL",
                                         "SELECT * FROM \"MyTable\", \"My Table\"",
                                         "Select * From \"MyTable\", \"My Table\""},
                    TDetectedDialectCase{TqvTestServer::MariaDB, "MySQL",
                                         "SELECT * FROM `MyTable`, `My Table`",
                                         "Select * From MyTable, `My Table`"}),
    DetectedDialectCaseName);

} // namespace
