// Choosing the dialect or server behind a connection: the universal provider's server
// descriptors, the registry's detection and the automatic syntax provider.

#include "server_test_fixture.h"
#include "test_providers.h"

#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/automatic/auto_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <initializer_list>
#include <vector>

namespace {

// A provider on the same connection that cannot execute SQL.
class TNoSQLProvider : public TqvADOMetadataProvider {
public:
    // Detection asks this before it sends any probe, so answering false is enough to test the
    // paths without SQL, although the connection itself works.
    bool GetCanExecSQL() const override { return false; }
};

// Registers classes for the life of the guard, after those of the dialects.
class TRegistered {
public:
    // The classes are registered in the order given, which matters to the registry tests, where
    // the first of several equal answers wins.
    TRegistered(std::initializer_list<const QMetaObject*> AClasses)
        : fClasses(AClasses) {
        for (const QMetaObject* c : fClasses)
            GlobalSyntaxProvidersList()->RegisterSyntaxProvider(c);
    }
    ~TRegistered() {
        // Goes backwards, so that the class registered last is taken out first.
        for (auto it = fClasses.rbegin(); it != fClasses.rend(); ++it)
            GlobalSyntaxProvidersList()->UnregisterSyntaxProvider(*it);
    }

private:
    // A copy of its own, since the array behind an initializer_list is gone by the time the
    // destructor needs the classes.
    std::vector<const QMetaObject*> fClasses;
};

// Takes every dialect but the universal one out of the registry for the life of the guard,
// so that the registry's own rules are tested on the test's providers alone: a dialect of
// the server under test would answer first. Restores them in their order.
class TUniversalOnly {
public:
    TUniversalOnly() {
        TqvSyntaxProvidersList* registry = GlobalSyntaxProvidersList();
        // Collects everything before removing anything, because taking a class out during this
        // loop would shift the indexes and skip its neighbour.
        for (int i = 0; i < registry->Count(); ++i)
            if (registry->GetItems(i) != &TqvUniversalSyntaxProvider::staticMetaObject)
                fTaken.push_back(registry->GetItems(i));
        for (auto it = fTaken.rbegin(); it != fTaken.rend(); ++it)
            registry->UnregisterSyntaxProvider(*it);
    }
    ~TUniversalOnly() {
        // Walks forwards, unlike the removal, which gives the classes back in the order they were
        // collected in.
        for (const QMetaObject* c : fTaken)
            GlobalSyntaxProvidersList()->RegisterSyntaxProvider(c);
    }
    // A copy would hold the same classes and register them a second time when it was destroyed.
    TUniversalOnly(const TUniversalOnly&) = delete;
    TUniversalOnly& operator=(const TUniversalOnly&) = delete;

private:
    std::vector<const QMetaObject*> fTaken;
};

// The guard held as a member covers each test of the fixture, so a test sees the universal class
// and whatever it registers itself.
class DetectionTest : public ServerCatalogTest {
protected:
    // Swaps the context's metadata provider for the one without SQL on the same connection. The
    // replacement is a member, so that it lasts beyond this call.
    void NoSQL() {
        fNoSQL.SetConnection(fConnection.get());
        fContext->SetMetadataProvider(&fNoSQL);
    }
    // Passes whichever metadata provider the context holds at the moment, so the same call gives
    // the answer without SQL once NoSQL has run.
    const QMetaObject* Detect() {
        return GlobalSyntaxProvidersList()->DetectSyntaxProviderClass(fContext->MetadataProvider(),
                                                                      fConnection.get());
    }
    TNoSQLProvider fNoSQL;
    TUniversalOnly fUniversalOnly;
};

// ---- the universal provider's descriptors ----

TEST_P(DetectionTest, UniversalDetectionProbesPreferredThenUsedThenTheRest) {
    TqvUniversalSyntaxProvider syntax;
    Use(&syntax);
    // Sets the used server apart from the preferred one, which is left at ustMSSQL, so that the
    // two steps leave different names in the log.
    syntax.SetUsedServer(ustOracle);
    syntax.RedetectServer(fContext.get(), fConnection.get());
    const QString found = qvUniversalServerTypeName(UniversalServerType(Server()));
    EXPECT_EQ(syntax.QuoteBegin(), Server() == TqvTestServer::MariaDB ? "`" : "\"");
    // The texts have to match the log to the letter, including the number 2 that stands on two of
    // the steps.
    QStringList expected{"start syntax props detection",
                         "connection support query execution, start autodetection process",
                         "1. check PreferredDescriptor: ustMSSQL",
                         "2. check already used descriptor: ustOracle",
                         "2. check all other supported syntaxes"};
    // The full round starts from the top and names ustMSSQL and ustOracle again. It stops at the
    // server found: for ustPostgreSQL that makes five check lines, from ustMSSQL to ustPostgreSQL.
    for (const char* type :
         {"ustMSSQL", "ustMSAccess", "ustMySQL", "ustOracle", "ustPostgreSQL", "ustFirebird",
          "ustInterbase", "ustDB2", "ustSybase", "ustInformix", "ustSQLite"}) {
        expected << QStringLiteral("check ") + type;
        if (found == type)
            break;
    }
    expected << "supported, choose " + found;
    const QString p = QStringLiteral("TqvUniversalSyntaxProvider.DetectServerInternal: ");
    QStringList lines;
    // Cuts each line after the prefix, dropping whatever the log wrote before it, so that only the
    // message is compared.
    for (const QString& line : fLog->Matching(p))
        lines << line.mid(line.indexOf(p) + p.size());
    // Comparing whole lists also catches a probe too many, a missing one or a change of order.
    EXPECT_EQ(lines, expected);
}

// Without SQL the preferred server is returned as the answer, but UsedServer keeps its default,
// ustMSSQL: DetectServer reports a result and does not store it here.
TEST_P(DetectionTest, UniversalWithoutSQLKeepsThePreferredServer) {
    NoSQL();
    TqvUniversalSyntaxProvider syntax;
    Use(&syntax);
    syntax.SetPreferredServer(ustPostgreSQL);
    EXPECT_EQ(syntax.DetectServer(fContext.get(), fConnection.get()), ustPostgreSQL);
    EXPECT_EQ(syntax.UsedServer(), ustMSSQL);
    EXPECT_EQ(fLog->Matching("use preferred syntax without autodetection: ustPostgreSQL").size(),
              1);
}

TEST_P(DetectionTest, UniversalWithoutDetectionUsesThePreferredServer) {
    TqvUniversalSyntaxProvider syntax;
    Use(&syntax);
    // With detection off, loading the metadata is what puts the preferred server to use, whatever
    // server is really connected.
    syntax.SetAutoDetectServer(false);
    syntax.SetPreferredServer(ustOracle);
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    // No catalog routine of that server here: the generic route loads the schema.
    EXPECT_EQ(syntax.UsedServer(), ustOracle);
    EXPECT_EQ(syntax.QuoteBegin(), "\"");
    EXPECT_EQ(UserObjects(), kShopObjects);
    EXPECT_FALSE(fLog->Matching("fallback to MetadataProvider.LoadMetadataObjects").isEmpty());
    // No line at all from the detection routine: the server was not probed and then ignored, it
    // was never probed.
    EXPECT_TRUE(fLog->Matching("DetectServerInternal").isEmpty());
}

TEST_P(DetectionTest, UnknownServerLearnsDatabasesAndSchemasFromTheLoadedObjects) {
    TqvUniversalSyntaxProvider syntax;
    Use(&syntax);
    syntax.SetAutoDetectServer(false);
    syntax.SetPreferredServer(ustUnknown);
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    ASSERT_EQ(syntax.UsedServer(), ustUnknown);
    EXPECT_EQ(fLog->Matching("NotifyMetadataObjectsLoaded: set IsSupportSchemas to ").size(), 1);
    // The answers depend on what the loaded objects carry. SQLite's have neither database nor
    // schema, PostgreSQL's have schemas, and for MariaDB only the log line and the objects are
    // checked.
    if (Server() == TqvTestServer::SQLite) {
        EXPECT_FALSE(syntax.IsSupportDatabases());
        EXPECT_FALSE(syntax.IsSupportSchemas());
    }
    if (Server() == TqvTestServer::PostgreSQL) {
        EXPECT_TRUE(syntax.IsSupportSchemas());
    }
    EXPECT_EQ(UserObjects(), kShopObjects);
}

TEST_P(DetectionTest, UniversalCatalogRequestsThatSkipTheDescriptor) {
    TqvUniversalSyntaxProvider syntax;
    Use(&syntax);
    // The unknown server is never probed.
    EXPECT_EQ(syntax.FindServerDescriptorByServerType(ustUnknown)
                  ->IsSupportConnectedServer(fProvider.get(), fConnection.get()),
              scsDontKnow);
    // The connection is still closed, which shows that the answer came without touching the
    // server. This has to be checked before the list request below.
    EXPECT_FALSE(fConnection->Connected());
    // A named server is another server: the metadata provider answers, and leaves the
    // list alone.
    TSQLQualifiedNamesList untouched(fContext.get());
    // A marker entry: a count still at 1 afterwards means the list was neither cleared nor added
    // to.
    untouched.Add(QStringLiteral("kept"));
    auto server = TSQLQualifiedName::Create(fContext.get());
    server->AddName(QStringLiteral("elsewhere"), false);
    syntax.GetDatabasesList(fContext.get(), fConnection.get(), &untouched, server.get());
    // Though the list stays as it was, the request has made the provider detect the server it is
    // connected to.
    EXPECT_EQ(syntax.UsedServer(), UniversalServerType(Server()));
    EXPECT_EQ(untouched.Count(), 1);
}

// ---- the registry ----

TEST_P(DetectionTest, RegistryPrefersTheFirstYesThenTheFirstMaybe) {
    // Has to stand before the registration below: made after it, the guard would take the test's
    // own providers out too.
    const TUniversalOnly universalOnly;
    TRegistered registered{&TAnsweringProviderA::staticMetaObject,
                           &TAnsweringProviderB::staticMetaObject,
                           &TAnsweringProviderC::staticMetaObject};
    // In the first row C's yes beats two earlier maybes, in the second B wins as the first of two
    // maybes, in the third A as the first of two yeses. With neither a yes nor a maybe, the result
    // is null.
    const struct {
        TqvSyntaxSupportConectedServer A, B, C;
        const QMetaObject* Winner;
    } cases[] = {
        {scsMaybeSupport, scsMaybeSupport, scsSupport, &TAnsweringProviderC::staticMetaObject},
        {scsNotSupport, scsMaybeSupport, scsMaybeSupport, &TAnsweringProviderB::staticMetaObject},
        {scsSupport, scsSupport, scsMaybeSupport, &TAnsweringProviderA::staticMetaObject},
        {scsDontKnow, scsNotSupport, scsDontKnow, nullptr},
    };
    // The answers are static because the registry creates the providers itself from their classes,
    // leaving the test no instance to set up.
    for (const auto& c : cases) {
        TAnsweringProviderA::Answer = c.A;
        TAnsweringProviderB::Answer = c.B;
        TAnsweringProviderC::Answer = c.C;
        EXPECT_EQ(Detect(), c.Winner);
    }
    // Without SQL execution no provider is even created.
    NoSQL();
    // The counter is static and may already have grown in earlier cases, so it is compared with
    // its value here and not with zero.
    const int created = TAnsweringProviderA::Created;
    // A would now win if it were asked, so a null result can only mean that it was not.
    TAnsweringProviderA::Answer = scsSupport;
    EXPECT_EQ(Detect(), nullptr);
    EXPECT_EQ(TAnsweringProviderA::Created, created);
    // Statics outlast the test, so the yes is withdrawn. B and C still hold the harmless answers
    // of the last row.
    TAnsweringProviderA::Answer = scsDontKnow;
}

// ---- the automatic provider ----

TEST_P(DetectionTest, AutomaticForwardsToTheSharedProviderUntilItDetects) {
    const TUniversalOnly universalOnly;
    TqvAutoSyntaxProvider syntax;
    Use(&syntax);
    EXPECT_FALSE(syntax.SyntaxProviderDetected());
    EXPECT_EQ(syntax.SyntaxProviderInternal(), GlobalUniversalSyntaxProvider());
    EXPECT_EQ(syntax.SyntaxProviderInternalClass(), &TqvUniversalSyntaxProvider::staticMetaObject);
    EXPECT_EQ(syntax.ServerName(), "Generic Syntax");
    EXPECT_EQ(&syntax.GetScannerClass(), &GlobalUniversalSyntaxProvider()->GetScannerClass());
    EXPECT_FALSE(syntax.IsSupportCTE());
    // The internal provider's extenders may change, so node creation always asks.
    EXPECT_TRUE(syntax.MayFindExtenders());
    // Repeated after the reads above to show that asking for properties does not set off
    // detection. Loading does.
    EXPECT_FALSE(syntax.SyntaxProviderDetected());

    // The dialects registered so far do not answer for a server: the fallback universal
    // provider takes over and loads through the generic route.
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    ASSERT_TRUE(syntax.SyntaxProviderDetected());
    auto* fallback = qobject_cast<TqvUniversalSyntaxProvider*>(syntax.SyntaxProviderInternal());
    ASSERT_NE(fallback, nullptr);
    // The fallback is an instance of its own, so turning its detection off and preferring
    // ustUnknown leaves the provider shared by everyone as it was.
    EXPECT_NE(fallback, GlobalUniversalSyntaxProvider());
    EXPECT_FALSE(fallback->AutoDetectServer());
    EXPECT_EQ(fallback->PreferredServer(), ustUnknown);
    EXPECT_EQ(UserObjects(), kShopObjects);
    EXPECT_EQ(fLog->Matching("TqvAutoSyntaxProvider.DetectSyntaxProvider: ").size(), 3);
    EXPECT_EQ(fLog->Matching("autodetection failed, use TqvUniversalSyntaxProvider").size(), 1);
}

TEST_P(DetectionTest, AutomaticPicksTheRegisteredProviderThatAnswers) {
    const TUniversalOnly universalOnly;
    // Registered before the load, since the load is what runs the detection that looks through the
    // registry.
    TRegistered registered{&TSQLiteOnlyProvider::staticMetaObject};
    TqvAutoSyntaxProvider syntax;
    Use(&syntax);
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    // One body serves all servers: on SQLite the registered class has to win, on the others it
    // must not, and the universal fallback is expected.
    const bool sqlite = Server() == TqvTestServer::SQLite;
    EXPECT_EQ(syntax.SyntaxProviderInternalClass(),
              sqlite ? &TSQLiteOnlyProvider::staticMetaObject
                     : &TqvUniversalSyntaxProvider::staticMetaObject);
    EXPECT_EQ(fLog->Matching("detected syntax: TSQLiteOnlyProvider").size(), sqlite ? 1 : 0);
    EXPECT_EQ(UserObjects(), kShopObjects);
    // Later loads do not detect again.
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    // Still one start line after two loads, so the second load used the provider found by the
    // first.
    EXPECT_EQ(fLog->Matching("start syntax detection").size(), 1);
}

TEST_P(DetectionTest, AutomaticWithoutSQLFallsBackWithoutAsking) {
    NoSQL();
    TqvAutoSyntaxProvider syntax;
    Use(&syntax);
    const int created = TAnsweringProviderA::Created;
    // Gives the registry a candidate that detection could create. With none registered, an
    // unchanged counter would prove nothing.
    TRegistered registered{&TAnsweringProviderA::staticMetaObject};
    // Called directly, with no load around it. It still ends as detected, since settling for the
    // fallback counts as a result.
    syntax.DetectSyntaxProvider(fContext.get(), fConnection.get());
    EXPECT_TRUE(syntax.SyntaxProviderDetected());
    EXPECT_EQ(syntax.SyntaxProviderInternalClass(), &TqvUniversalSyntaxProvider::staticMetaObject);
    EXPECT_EQ(TAnsweringProviderA::Created, created);
}

TEST_P(DetectionTest, CopyingAutomaticProvidersLeavesTheSharedProviderAlone) {
    const TUniversalOnly universalOnly;
    TqvUniversalSyntaxProvider* shared = GlobalUniversalSyntaxProvider();
    TqvAutoSyntaxProvider source;
    Use(&source);
    // From here the source has a universal provider of its own, with ustUnknown preferred and
    // detection off, values the shared one does not have.
    source.DetectSyntaxProvider(fContext.get(), fConnection.get()); // the fallback
    source.SetIdentCaseSens(icsSensitiveLowerCase);
    TqvAutoSyntaxProvider target;
    // The target was undetected and so still forwarding to the shared provider. Writing the
    // source's settings straight into what it forwards to would change that one for everybody,
    // which the checks on shared below would catch.
    target.Assign(&source);
    EXPECT_TRUE(target.SyntaxProviderDetected());
    auto* copy = qobject_cast<TqvUniversalSyntaxProvider*>(target.SyntaxProviderInternal());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared);
    EXPECT_EQ(copy->PreferredServer(), ustUnknown);
    EXPECT_FALSE(copy->AutoDetectServer());
    EXPECT_EQ(shared->PreferredServer(), ustMSSQL);
    EXPECT_TRUE(shared->AutoDetectServer());
    EXPECT_EQ(shared->UsedServer(), ustMSSQL);

    // Two undetected providers: the copy stays undetected and the shared one unchanged.
    TqvAutoSyntaxProvider fresh;
    TqvAutoSyntaxProvider other;
    // Set on an undetected provider, this has to stay with the automatic provider and travel with
    // Assign. If it were forwarded, the last check on the shared provider would fail.
    other.SetDenyIntoClause(true);
    fresh.Assign(&other);
    EXPECT_FALSE(fresh.SyntaxProviderDetected());
    EXPECT_TRUE(fresh.DenyIntoClause());
    EXPECT_FALSE(shared->DenyIntoClause());
}

TEST_P(DetectionTest, AutomaticForwardingRowsThatDoMore) {
    TqvAutoSyntaxProvider syntax;
    Use(&syntax);
    // Limits are off so that the expected query is the bare select, with no dialect's row limit in
    // it.
    syntax.SetAppendLimitsForFieldsQuery(false);
    EXPECT_EQ(syntax.GetQueryToLoadFieldsForTable(QString(), QStringLiteral("orders")),
              "select * from orders a");
    // The shared provider outlives the test, so the switch is turned on again there for the tests
    // that follow.
    GlobalUniversalSyntaxProvider()->SetAppendLimitsForFieldsQuery(true);
    // Both start with text in them, so that finding them empty shows the call clears them even
    // when it returns false.
    QString offset = QStringLiteral("x");
    QString count = QStringLiteral("y");
    EXPECT_FALSE(syntax.GetQueryLimits(nullptr, offset, count));
    EXPECT_TRUE(offset.isEmpty() && count.isEmpty());
    // Dates are written by the shared provider before detection, then by the detected one.
    const QDateTime moment(QDate(2024, 3, 1), QTime(10, 20, 30));
    EXPECT_EQ(syntax.GetTimeString(moment), GlobalUniversalSyntaxProvider()->GetTimeString(moment));
    // Registered only after the first date check, which needs the provider still undetected.
    TRegistered registered{&TSQLiteOnlyProvider::staticMetaObject};
    TSQLQualifiedNamesList servers(fContext.get());
    // A catalog request sets off detection just as a load does, so the date below is compared with
    // the detected provider's.
    syntax.GetServersList(fContext.get(), fConnection.get(), &servers);
    EXPECT_TRUE(syntax.SyntaxProviderDetected());
    EXPECT_EQ(syntax.GetTimeString(moment), syntax.SyntaxProviderInternal()->GetTimeString(moment));
}

// Needs no connection: the class is set by hand. Naming the universal class or null leaves the
// provider undetected and answering as the shared one, while a class of another dialect counts as
// detected.
TEST_P(DetectionTest, SettingTheInternalClass) {
    TqvAutoSyntaxProvider syntax;
    syntax.SetSyntaxProviderInternalClass(&TqvUniversalSyntaxProvider::staticMetaObject);
    EXPECT_FALSE(syntax.SyntaxProviderDetected());
    syntax.SetSyntaxProviderInternalClass(&TSQLiteOnlyProvider::staticMetaObject);
    EXPECT_TRUE(syntax.SyntaxProviderDetected());
    EXPECT_EQ(syntax.ServerName(), "SQLite only");
    syntax.SetSyntaxProviderInternalClass(nullptr);
    EXPECT_FALSE(syntax.SyntaxProviderDetected());
    EXPECT_EQ(syntax.ServerName(), "Generic Syntax");
}

// A separate instantiation gives the SQLite cases a prefix of their own, so a test filter can run
// them without the cases that need a database server.
INSTANTIATE_TEST_SUITE_P(SQLite, DetectionTest, testing::Values(TqvTestServer::SQLite),
                         TestServerName);
// The same tests on PostgreSQL and MariaDB, which is why the bodies above branch on Server() where
// the expected results differ.
INSTANTIATE_TEST_SUITE_P(Servers, DetectionTest,
                         testing::Values(TqvTestServer::PostgreSQL, TqvTestServer::MariaDB),
                         TestServerName);

} // namespace
