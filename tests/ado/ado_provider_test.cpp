// The ADO metadata provider on SQLite files of its own: failures, odd names, the
// catalog branch of desktop databases, closing from another thread, registration.

#include "ado_test_fixture.h"

#include "ado/ado_startup.h"
#include "ado/adox_fetcher.h"
#include "core/metadata/async_sql.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/provider/metadata_providers_list.h"
#include "dialects/msaccess/msaccess_syntax_provider.h"
#include "platform/ado/ado_query.h"
#include "platform/data/database_error.h"

#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

// The provider parts on a fresh SQLite database made by the statements of ASetup.
class SQLiteProviderTest : public testing::Test, protected TADOProviderParts {
protected:
    // The base class gets its connection string here, so each test starts with a provider set up
    // for a file of its own.
    SQLiteProviderTest()
        : TADOProviderParts(ustSQLite, QStringLiteral("Driver=SQLite3;Database=") + NewFile()) {}

    // Statements run one at a time in list order, so a table must come before what refers to it.
    // An empty list runs nothing.
    void Create(const QStringList& ASetup) {
        for (const QString& statement : ASetup)
            fProvider->ExecSQL(statement);
    }

    // A database file no test used before.
    static QString NewFile() {
        // Shared by the tests of one run and removed with its files when the program ends. The
        // counter goes up before use, so the first file is test1.db.
        static QTemporaryDir dir;
        static int count = 0;
        return dir.filePath(QStringLiteral("test%1.db").arg(++count));
    }
};

// A statement that keeps SQLite busy for long unless it is stopped.
const QString kLongQuery =
    QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n) "
                   "select count(*) from n where i < 0");

} // namespace

TEST_F(SQLiteProviderTest, BadConnectionStringIsAClearErrorAndChangesNothing) {
    // Added by hand, to show that a failed load does not empty the container.
    fContainer->AddTable(QStringLiteral("kept"), false);
    const struct {
        const char* ConnectionString;
        const char* Named; // what the message names
    } cases[] = {{"Driver=No Such Driver;Database=x.db", "No Such Driver"},
                 {"Provider=No.Such.Provider;Data Source=x", "No.Such.Provider"}};
    for (const auto& c : cases) {
        fConnection->SetConnectionString(QString::fromLatin1(c.ConnectionString));
        // Only the database error is caught; another kind of exception leaves the test body and
        // fails it. Reaching FAIL ends the test without trying the next case.
        try {
            fContainer->LoadMetadataByFilter(nullptr, nullptr);
            FAIL() << "no error for " << c.ConnectionString;
        } catch (const EqvDatabaseError& E) {
            EXPECT_TRUE(E.Message().contains(QString::fromLatin1(c.Named)))
                << E.Message().toStdString();
        }
        EXPECT_FALSE(fConnection->Connected());
        // Asserted, since the next line reads item 0.
        ASSERT_EQ(fContainer->Count(), 1);
        EXPECT_EQ(fContainer->GetItems(0)->NameStrNotQuoted(), "kept");
    }
}

TEST_F(SQLiteProviderTest, NamesWithQuotesNeitherBreakNorInjectSQL) {
    // Inside a quoted SQL name a doubled double quote stands for one, so the table is called it's
    // "odd" and its columns a"b and c'd. The single quote would end a string literal and the
    // double quote a quoted name if the provider put them into its own statements unescaped.
    Create({QStringLiteral("create table \"it's \"\"odd\"\"\" (\"a\"\"b\" integer primary key, "
                           "\"c'd\" varchar(5))"),
            QStringLiteral("create table victim (x integer)")});
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    TqvMetadataObject* odd = nullptr;
    for (int i = 0; i < fContainer->Count(); ++i)
        if (fContainer->GetItems(i)->NameStrNotQuoted() == QStringLiteral("it's \"odd\""))
            odd = fContainer->GetItems(i);
    // Also catches a name that came back with its quotes changed, as the search above compares it
    // exactly.
    ASSERT_NE(odd, nullptr);
    odd->LoadFields();
    const TqvMetadataFieldsList* fields = odd->GetFields();
    ASSERT_EQ(fields->Count(), 2);
    EXPECT_EQ(fields->GetItems(0)->NameStrNotQuoted(), "a\"b");
    EXPECT_TRUE(fields->GetItems(0)->PrimaryKey());
    EXPECT_EQ(fields->GetItems(1)->NameStrNotQuoted(), "c'd");
    EXPECT_EQ(fields->GetItems(1)->Size(), 5);
    // Both tables are there and nothing else.
    EXPECT_EQ(fContainer->Count(), 2);
}

TEST_F(SQLiteProviderTest, DesktopCatalogBranchReadsTablesAndViews) {
    // One object of each kind that matters: the index must not appear among the results, and the
    // reference from t2 to t1 must become a relation.
    Create({QStringLiteral("create table t1 (id integer primary key)"),
            QStringLiteral("create table t2 (id integer references t1 (id))"),
            QStringLiteral("create view v1 as select id from t1"),
            QStringLiteral("create index ix_t2 on t2 (id)")});
    // The connection still goes to SQLite. Only the server the syntax provider speaks for changes,
    // and that is what selects the catalog branch.
    fSyntax->SetUsedServer(ustMSAccess);
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    QStringList names;
    for (int i = 0; i < fContainer->Count(); ++i)
        names << fContainer->GetItems(i)->NameStrNotQuoted();
    names.sort();
    EXPECT_EQ(names, (QStringList{"t1", "t2", "v1"}));
    int views = 0;
    // The comparison adds 1 for a view and 0 for anything else.
    for (int i = 0; i < fContainer->Count(); ++i)
        views += dynamic_cast<TqvMetadataView*>(fContainer->GetItems(i)) != nullptr;
    EXPECT_EQ(views, 1);
    EXPECT_EQ(fContainer->GetRelations().size(), 1u);
}

// The MS Access provider reads a desktop database's catalog as the universal one speaking for
// Access does.
TEST_F(SQLiteProviderTest, DesktopCatalogBranchServesTheAccessProvider) {
    Create({QStringLiteral("create table t1 (id integer primary key)"),
            QStringLiteral("create view v1 as select id from t1")});
    TqvMSAccessSyntaxProvider access;
    // The context now points to a local object, which is destroyed before the fixture's members
    // are.
    fContext->SetSyntaxProvider(&access);
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    QStringList names;
    for (int i = 0; i < fContainer->Count(); ++i)
        names << fContainer->GetItems(i)->NameStrNotQuoted();
    names.sort();
    EXPECT_EQ(names, (QStringList{"t1", "v1"}));
    // The container is emptied and the fixture's own provider put back while the local one still
    // exists, so the context is not left with a dangling pointer.
    fContainer->Clear();
    fContext->SetSyntaxProvider(fSyntax.get());
}

// Linked and pass-through tables and the queries with parameters load only where the Access
// provider's switches ask for them.
TEST(DesktopCatalogKindsTest, TheAccessProvidersSwitchesChooseWhatLoads) {
    // Lists compare in order, so the sequence of the types counts too.
    const QStringList local{"TABLE", "SYNONYM"};
    const QStringList linked{"TABLE", "LINK", "PASS-THROUGH", "SYNONYM"};
    TqvUniversalSyntaxProvider universal;
    universal.SetUsedServer(ustMSAccess);
    TqvDesktopCatalogKinds kinds = qvDesktopCatalogKinds(&universal);
    EXPECT_EQ(kinds.TableTypes, local);
    // An invalid variant means that no procedures are asked for.
    EXPECT_FALSE(kinds.ProcedureType.isValid());
    TqvMSAccessSyntaxProvider access;
    kinds = qvDesktopCatalogKinds(&access);
    // By default the Access provider takes linked and pass-through tables but leaves out queries
    // with parameters.
    EXPECT_EQ(kinds.TableTypes, linked);
    EXPECT_FALSE(kinds.ProcedureType.isValid());
    // Both switches are turned against their defaults, so each must show its effect: two table
    // types drop out and the procedure type appears.
    access.SetLoadLinkedTables(false);
    access.SetLoadQueriesWithParameters(true);
    kinds = qvDesktopCatalogKinds(&access);
    EXPECT_EQ(kinds.TableTypes, local);
    EXPECT_EQ(kinds.ProcedureType, QVariant(QStringLiteral("procedure")));
}

TEST_F(SQLiteProviderTest, ClosingFromAnotherThreadStopsTheRunningStatement) {
    Create({});
    // Lives on this thread's stack while the worker uses it, so the worker must be joined before
    // the test returns.
    TqvADOQuery query(fConnection.get());
    // The recursion has no end condition and no number from 1 upwards passes i < 0, so no row
    // comes early to let Open return.
    query.SetSQL(kLongQuery);
    query.SetCommandTimeout(60);
    // Atomic because the worker writes it and this thread reads it.
    std::atomic<bool> failed = false;
    std::thread worker([&] {
        try {
            query.Open();
        } catch (const EqvDatabaseError&) {
            failed = true;
        }
        // Runs after success and failure alike, on the thread that opened the statement.
        query.Close();
    });
    // Closing before the statement runs would not test stopping it, so wait until it is reported
    // as executing.
    while (!query.Executing())
        std::this_thread::yield();
    fProvider->CloseConnection(fConnection.get());
    EXPECT_FALSE(fConnection->Connected());
    // Joined before the flag is read: only then is the worker's catch block sure to have run.
    worker.join();
    EXPECT_TRUE(failed);
    // The statement was freed by its own thread; the connection opens again.
    fConnection->Open();
    EXPECT_TRUE(fConnection->Connected());
}

TEST_F(SQLiteProviderTest, AsynchronousStatementsRunAndCancel) {
    Create({QStringLiteral("create table t (id integer)"),
            QStringLiteral("insert into t values (7)")});
    auto task = fProvider->ExecSQLDatasetURAsync(QStringLiteral("select id from t"), nullptr);
    ASSERT_TRUE(task->Wait(qvInfinite));
    // The state is asserted before the dataset is read, since a failed task may have no rows to
    // give.
    ASSERT_EQ(task->GetState(), qvtCompleted);
    EXPECT_EQ(task->GetDataset()->Fields(0)->AsInteger(), 7);

    auto slow = fProvider->ExecSQLDatasetURAsync(kLongQuery, nullptr);
    ASSERT_TRUE(slow->GetCanCancel());
    slow->Cancel();
    ASSERT_TRUE(slow->Wait(qvInfinite));
    // The test leaves open how a stopped task ends, whether as cancelled or failed; it must only
    // not count as completed.
    EXPECT_NE(slow->GetState(), qvtCompleted);
}

TEST_F(SQLiteProviderTest, ProviderSettingsAndRegistration) {
    EXPECT_EQ(fProvider->CommandTimeout(), 30);
    EXPECT_EQ(fProvider->GetConnectionDescription(), "ADO Connection");
    EXPECT_TRUE(fProvider->CanCreateInternalConnection());
    // Set before the dataset is created, which takes the provider's timeout over: the query below
    // must report 5 and not the initial 30.
    fProvider->SetCommandTimeout(5);
    Create({});
    auto dataset = fProvider->CreateSQLDataset(true, true);
    // The factory returns the general dataset type; the cast shows that it is an ADO query
    // underneath.
    auto* query = qobject_cast<TqvADOQuery*>(dataset.get());
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->CommandTimeout(), 5);
    EXPECT_TRUE(query->UniDirectional());

    fProvider->CreateAndBindInternalConnectionObj();
    // The internal connection takes the place of the fixture's one.
    EXPECT_NE(fProvider->Connection(), fConnection.get());
    EXPECT_TRUE(fProvider->ConnectionObjectsCreated());

    QObject other;
    fProvider->SetConnection(&other);
    // Setting an object of the wrong type is accepted; the error comes when the connection is
    // asked for.
    EXPECT_THROW(fProvider->Connection(), EqvInvalidCast);
    // Puts the fixture's connection back before the local object is destroyed.
    fProvider->SetConnection(fConnection.get());

    // The class must be found by its name as text, without an instance at hand.
    EXPECT_NE(GlobalMetadataProvidersList()->FindClassByClassName(
                  QStringLiteral("TqvADOMetadataProvider")),
              nullptr);
}
