// Loading from the server: the container's loads through the SQL context and its
// providers, an object's fields on demand, a procedure's parameters and synonyms.

#include "fetcher_test_fixture.h"

#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_parameter.h"
#include "core/metadata/metadata_relation.h"

namespace {

// A provider whose objects and relations come from catalog queries on the fake server.
class TCatalogProvider : public TFakeProvider {
public:
    // A new fetcher is set up for each call, so no column names or filter carry over from one load
    // to the next. The rows are told apart by the letter in column t; there is no default class,
    // so a row with another letter gives no object.
    void LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                             TqvMetadataContainer* AContainer, TqvMetadataFilter* AFilter,
                             const TSQLQualifiedName* ADatabase) override {
        TqvMetadataObjectFetcherFromQuery fetcher(ASQLContext, AConnection);
        // The marker is replaced by the filter's condition when the query is prepared. Without a
        // filter it becomes (0=0), which gives the text that the fixture registers with the
        // server.
        fetcher.SetQuery(QStringLiteral("select objects where ") +
                         QString::fromLatin1(kqvFilterMarkerTables));
        fetcher.SetSchemaFieldName(QStringLiteral("s"));
        fetcher.SetNameFieldName(QStringLiteral("n"));
        fetcher.SetTypeFieldName(QStringLiteral("t"));
        fetcher.SetTableType(QStringLiteral("T"));
        fetcher.SetProcedureType(QStringLiteral("P"));
        fetcher.SetSynonymType(QStringLiteral("S"));
        // Only the synonym row has a value here; it names the object the synonym stands for.
        fetcher.SetReferencedNameFieldName(QStringLiteral("r"));
        fetcher.LoadMetadata(AContainer, AFilter, ADatabase);
    }
    // Relations join objects that are in the container already, so this has to run after the
    // objects are loaded. With no ordinal, key id or separator set, consecutive rows between the
    // same two tables count as one key.
    void LoadMetadataRelations(TqvBaseSQLContext* ASQLContext, QObject* AConnection,
                               TqvMetadataContainer* AContainer, TqvMetadataFilter* AFilter,
                               const TSQLQualifiedName* ADatabase) override {
        TqvMetadataRelationsFetcherFromQuery fetcher(ASQLContext, AConnection);
        fetcher.SetQuery(QStringLiteral("select keys"));
        fetcher.SetPkNameFieldName(QStringLiteral("pk"));
        fetcher.SetPkFieldName(QStringLiteral("pkc"));
        fetcher.SetFkNameFieldName(QStringLiteral("fk"));
        fetcher.SetFkFieldName(QStringLiteral("fkc"));
        fetcher.LoadMetadata(AContainer, AFilter, ADatabase);
    }
};

// The test dialect with parameters from the server and a count of loaded notices.
class TParamsProvider : public TServerFieldsProvider {
public:
    // Adds parameters without names or types. The tests look only at how many there are, since
    // each one becomes a null in the fields query.
    void LoadParamsForProcedureFromServer(TqvBaseSQLContext* /*ASQLContext*/,
                                          QObject* /*AConnection*/,
                                          TqvMetadataProcedure* AProcedure) override {
        for (int i = 0; i < ParamCount; ++i)
            AProcedure->Parameters()->Add();
    }
    void NotifyMetadataObjectsLoaded(QObject* /*AConnection*/, TqvMetadataContainer* /*AContainer*/,
                                     TqvMetadataFilter* /*AFilter*/,
                                     const TSQLQualifiedName* /*ADatabase*/) override {
        ++Notices;
    }

    // Set by a test before the load. At 0 a procedure has no parameters.
    int ParamCount = 0;
    int Notices = 0;
};

// Splits the work between two providers: the metadata provider brings objects and relations from
// catalog queries, and the syntax provider brings fields and parameters and counts the calls. The
// tests start loads on the container or on a single object, then compare the container, the
// counters and the recorded events.
class MetadataLoadingTest : public FetcherTest {
protected:
    MetadataLoadingTest() {
        fParams->SetIdentCaseSens(icsNonSensitive);
        fContext->SetSyntaxProvider(fParams.get());
        fContext->SetMetadataProvider(fCatalog.get());
        fCatalog->SetConnection(fConnection.get());
        fCatalog->SetLogger(fLogger);
        fParams->SetLogger(fLogger);
        // Every object whose fields are asked from the server gets these same two, whatever its
        // name is.
        fParams->ServerFields = {{QStringLiteral("id"), false}, {QStringLiteral("name")}};
        // The server answers by query text, so this must be exactly what the catalog provider
        // sends for a load without a filter. The order of the rows fixes the indexes used in the
        // tests: 0 is orders, 1 lines, 2 total and 3 the synonym o.
        ServeRows(QStringLiteral("select objects where (0=0)"), {"s", "n", "t", "r"},
                  {{"", "orders", "T", {}},
                   {"", "lines", "T", {}},
                   {"", "total", "P", {}},
                   {"", "o", "S", "orders"}});
        // One key from lines to orders. Its relation is stored on the referenced table, orders.
        ServeRows(QStringLiteral("select keys"), {"pk", "pkc", "fk", "fkc"},
                  {{"orders", "id", "lines", "order_id"}});
    }

public:
    // Public because the tests name this handler through the fixture class. From the derived class
    // that TEST_F makes, a pointer to a protected member could not be formed that way.
    void Loading(TqvMetadataContainer* /*ASender*/, TqvMetadataObject* AObject) {
        fEvents << QStringLiteral("loading ") + AObject->NameStrNotQuoted();
    }
    void Loaded(TqvMetadataContainer* /*ASender*/, TqvMetadataObject* AObject) {
        fEvents << QStringLiteral("loaded ") + AObject->NameStrNotQuoted();
    }

protected:
    // The fixture owns both providers, and the context is given plain pointers to them.
    std::unique_ptr<TParamsProvider> fParams = std::make_unique<TParamsProvider>();
    std::unique_ptr<TCatalogProvider> fCatalog = std::make_unique<TCatalogProvider>();
    // The notices in the order they arrive, so a test can check both their number and their
    // sequence.
    QStringList fEvents;
};

} // namespace

TEST_F(MetadataLoadingTest, LoadByFilterBringsObjectsAndRelationsButNoFields) {
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    EXPECT_EQ(ObjectNames(), (QStringList{"orders", "lines", "total", "o"}));
    EXPECT_TRUE(fContainer->Loaded());
    EXPECT_EQ(fParams->Notices, 1);
    EXPECT_EQ(fContainer->GetItems(0)->Relations()->Count(), 1);
    // Loading the objects asks for no fields, so the counter is still 0 here and the single call
    // counted below belongs to the requests that follow.
    EXPECT_EQ(fParams->ServerCalls, 0);

    // Fields come on demand, once.
    fContainer->GetItems(0)->LoadFieldsUnlessOffline();
    // The first call has marked the fields as loaded, so this one returns without asking the
    // server.
    fContainer->GetItems(0)->LoadFieldsUnlessOffline();
    EXPECT_EQ(FieldNames(fContainer->GetItems(0)->Fields()), (QStringList{"id", "name"}));
    EXPECT_EQ(fParams->ServerCalls, 1);
}

TEST_F(MetadataLoadingTest, LoadByMaskFiltersAndAcceptsADatabaseText) {
    // Built from the same masks as the load below, because its condition must give the very text
    // that the load sends. If the two differed, the server would have no rows registered for the
    // query.
    const auto filter = qvMetadataMaskFilter(QStringLiteral("o%"), QStringLiteral("%"), false);
    ServeRows(QStringLiteral("select objects where ") +
                  filter->CreatePrefilterCondition(Context(), QStringLiteral("s"),
                                                   QStringLiteral("n"), mfTables,
                                                   QStringLiteral("%"), QStringLiteral("_")),
              {"s", "n", "t", "r"}, {{"", "orders", "T", {}}, {"", "lines", "T", {}}});
    // The fake server returns "lines" too, although the condition would not select it. Only the
    // check on the client removes it.
    fContainer->LoadMetadataByMask(QStringLiteral("o%"), QStringLiteral("%"), QString(), false);
    // The server condition selects, and the client test checks again.
    EXPECT_EQ(ObjectNames(), QStringList{"orders"});
}

TEST_F(MetadataLoadingTest, OfflineContainerLoadsAllFieldsRightAfterTheObjects) {
    // Has to be set before the load, because the fields are fetched as part of it.
    fContainer->SetWorkOffline(true);
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    // Covers the tables, the procedure and the synonym alike.
    for (int i = 0; i < fContainer->Count(); ++i)
        EXPECT_TRUE(fContainer->GetItems(i)->GetFields()->Loaded()) << i;
    // The synonym shows its table's fields.
    EXPECT_EQ(FieldNames(fContainer->GetItems(3)->GetFields()), (QStringList{"id", "name"}));
}

TEST_F(MetadataLoadingTest, SynonymLoadsItsTargetAndKeepsACopy) {
    auto* table = AddObject<TqvMetadataTable>(QStringLiteral("t"));
    auto* synonym = AddObject<TqvMetadataSynonym>(QStringLiteral("s"));
    synonym->SetReferencedName(
        TastTokenIdentifier::Create(Context(), QStringLiteral("t"), false).get());
    // Only the synonym is asked, yet the table it refers to gets its fields as well: the load goes
    // through the target and then copies the result.
    synonym->LoadFields();
    EXPECT_EQ(FieldNames(table->Fields()), (QStringList{"id", "name"}));
    EXPECT_EQ(FieldNames(synonym->Fields()), (QStringList{"id", "name"}));
}

TEST_F(MetadataLoadingTest, UnlessOfflineAsksNoServerButStillReports) {
    auto* table = AddObject<TqvMetadataTable>(QStringLiteral("t"));
    fContainer->SetWorkOffline(true);
    // The cast makes the object pointer match the class of the member function. Here this points
    // to the class generated for the test.
    fContainer->SetOnObjectMetadataLoading(TqvMetadataObjectNotification(
        static_cast<MetadataLoadingTest*>(this), &MetadataLoadingTest::Loading));
    fContainer->SetOnObjectMetadataLoaded(TqvMetadataObjectNotification(
        static_cast<MetadataLoadingTest*>(this), &MetadataLoadingTest::Loaded));
    // Offline, the call sends nothing to the server but still raises the loading and loaded
    // notices.
    table->LoadFieldsUnlessOffline();
    EXPECT_EQ(fParams->ServerCalls, 0);
    // Plain LoadFields goes to the server even when the container works offline.
    table->LoadFields();
    EXPECT_EQ(fParams->ServerCalls, 1);
    // The fields are loaded by now, so this call does nothing. Three calls therefore leave two
    // pairs of events.
    table->LoadFields();
    EXPECT_EQ(fEvents, (QStringList{"loading t", "loaded t", "loading t", "loaded t"}));
}

TEST_F(MetadataLoadingTest, ProcedureParametersLoadFirstAndShapeTheFieldsQuery) {
    auto* procedure = AddObject<TqvMetadataProcedure>(QStringLiteral("total"));
    // Before the parameters are known the call is written with an empty list.
    EXPECT_TRUE(procedure->GetQueryToLoadFields(QString()).contains(QStringLiteral("total()")));
    fParams->ParamCount = 3;
    procedure->LoadFields();
    EXPECT_EQ(procedure->Parameters()->Count(), 3);
    // One null for each parameter: ParamCount 3 gives total(null,null,null).
    EXPECT_TRUE(procedure->GetQueryToLoadFields(QString()).contains(
        QStringLiteral("total(null,null,null)")));
    // The driver was asked with the parameters known.
    EXPECT_EQ(Server().DescribeCount(procedure->GetQueryToLoadFields(QString())), 1);
}

TEST_F(MetadataLoadingTest, SynonymsThatReferToEachOtherStopLoading) {
    auto* a = AddObject<TqvMetadataSynonym>(QStringLiteral("a"));
    auto* b = AddObject<TqvMetadataSynonym>(QStringLiteral("b"));
    // The two names form a ring, a to b and back to a. Following them without a stop would never
    // end.
    a->SetReferencedName(TastTokenIdentifier::Create(Context(), QStringLiteral("b"), false).get());
    b->SetReferencedName(TastTokenIdentifier::Create(Context(), QStringLiteral("a"), false).get());
    // No object at the end of the chain: nothing to load, and the load ends.
    a->LoadFields();
    EXPECT_EQ(a->Fields()->Count(), 0);
    EXPECT_EQ(fParams->ServerCalls, 0);
}

TEST_F(MetadataLoadingTest, MissingProvidersAreNamed) {
    fContext->SetMetadataProvider(nullptr);
    try {
        // The connection is passed in, so the missing metadata provider is the only thing that can
        // stop this load.
        fContainer->LoadMetadataByFilter(fConnection.get(), nullptr, nullptr);
        FAIL() << "no error";
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "Metadata provider is not specified");
    }
    // Both providers are missing now, and the message names the syntax provider.
    fContext->SetSyntaxProvider(nullptr);
    try {
        fContainer->LoadMetadataByMask(QStringLiteral("%"), QStringLiteral("%"), QString(), false);
        FAIL() << "no error";
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "Syntax provider is not specified");
    }
    EXPECT_EQ(fContainer->Count(), 0);
}

TEST_F(MetadataLoadingTest, FailingLoadKeepsWhatWasLoaded) {
    fContainer->LoadMetadataByFilter(nullptr, nullptr);
    // Replaces the answer for the same query text, so the second load fails where the first one
    // succeeded.
    Server().SetError(QStringLiteral("select objects where (0=0)"), QStringLiteral("gone"));
    EXPECT_THROW(fContainer->LoadMetadataByFilter(nullptr, nullptr), EqvQueryBuilderError);
    // The four objects of the first load are still there: a failing query does not empty the
    // container.
    EXPECT_EQ(fContainer->Count(), 4);
}
