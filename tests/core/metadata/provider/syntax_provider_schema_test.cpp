/*
 * Checks how a syntax provider builds the queries that discover fields and how it loads metadata
 * through them. The query tests compare the exact SQL text, and the loading tests register fake
 * server results under that same text, so a change to the template breaks both groups. Loading is
 * followed from the provider's own server loader to the driver's column definitions, with call
 * counts and log entries showing which sources were used. The remaining tests cover forwarding to
 * the context's metadata provider and the errors raised when that provider or a dialect feature is
 * absent.
 */
#include "provider_test_fixture.h"

#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "platform/runtime/component_stream.h"

namespace {

using SchemaFlowTest = ProviderTest;

} // namespace

TEST_F(SchemaFlowTest, FieldsQueriesFollowTheTemplateAndTheProcedureRules) {
    TqvBaseSyntaxProvider& syntax = Syntax();
    // An empty field list becomes a star. The condition 0<>0 is false for every row, so the query
    // yields column definitions without data.
    EXPECT_EQ(syntax.GetQueryToLoadFieldsForTable(QString(), "Orders"),
              "select * from Orders a where 0<>0");
    EXPECT_EQ(syntax.GetQueryToLoadFieldsForView("id", "V"), "select id from V a where 0<>0");
    EXPECT_EQ(syntax.GetQueryToLoadFieldsForSynonym(QString(), "S"),
              "select * from S a where 0<>0");
    // Brackets are added even when the parameter text is empty: p becomes p(), and "null,null"
    // gives p(null,null).
    EXPECT_EQ(syntax.GetQueryToLoadFieldsForProcedure(QString(), "p", QString()),
              "select * from p() a where 0<>0");
    EXPECT_EQ(syntax.GetQueryToLoadFieldsForProcedure(QString(), "p", "null,null"),
              "select * from p(null,null) a where 0<>0");

    // Templates may use {0} and {1} as well as the %0:s and %1:s of the default; the first takes
    // the fields and the second the object. The alias a belongs to the default template, so it is
    // gone here.
    syntax.SetQueryToLoadFieldsTemplate(QStringLiteral("select {0} from {1} where 1=0"));
    EXPECT_EQ(syntax.GetQueryToLoadFieldsForTable(QString(), "Orders"),
              "select * from Orders where 1=0");
    // The template is written with the component only while it differs from the default, which the
    // pair of checks around the reset shows.
    EXPECT_TRUE(qvWriteComponentText(&syntax).contains("QueryToLoadFieldsTemplate"));

    syntax.SetQueryToLoadFieldsTemplate(syntax.QueryToLoadFieldsTemplateDefault());
    EXPECT_EQ(syntax.QueryToLoadFieldsTemplate(), "select %0:s from %1:s a where 0<>0");
    EXPECT_FALSE(qvWriteComponentText(&syntax).contains("QueryToLoadFieldsTemplate"));

    // Turning the limit off drops the where part but keeps the alias.
    syntax.SetAppendLimitsForFieldsQuery(false);
    EXPECT_EQ(syntax.GetQueryToLoadFieldsForTable(QString(), "Orders"), "select * from Orders a");
}

TEST_F(SchemaFlowTest, ProceduresWithoutParametersGoWithoutBracketsWhereTheDialectSaysSo) {
    class TNoBrackets : public TqvParseTestProvider {
    public:
        // This affects empty parameter lists only: p stays bare, while p with "1" still becomes
        // p(1).
        bool IsSupportEmptyBracketsInStoredProcs() const override { return false; }
        // The wrapper receives the finished call, brackets included, so p(1) turns into
        // table(p(1)) before it enters the template.
        QString CreateWrapperForStoredProc(const QString& ACall) const override {
            return "table(" + ACall + ")";
        }
    } syntax;
    EXPECT_EQ(syntax.GetQueryToLoadFieldsForProcedure(QString(), "p", QString()),
              "select * from table(p) a where 0<>0");
    EXPECT_EQ(syntax.GetQueryToLoadFieldsForProcedure("x", "p", "1"),
              "select x from table(p(1)) a where 0<>0");
    // The fixture's own dialect adds no wrapper and hands the call back unchanged.
    EXPECT_EQ(Syntax().CreateWrapperForStoredProc("p()"), "p()");
}

TEST_F(SchemaFlowTest, ListsAndObjectsAreForwardedToTheMetadataProvider) {
    TSQLQualifiedNamesList names(Context());
    // The list starts with one name so that a count of 0 proves it was emptied, not merely left
    // alone. The same is done before each of the next two calls.
    names.Add(QStringLiteral("x"));
    Syntax().GetServersList(Context(), fConnection.get(), &names);
    EXPECT_EQ(names.Count(), 0);
    names.Add(QStringLiteral("x"));
    Syntax().GetDatabasesList(Context(), fConnection.get(), &names, nullptr);
    EXPECT_EQ(names.Count(), 0);
    auto schemas = TSQLIdentifiersCollection::Create(Context());
    schemas->AddIdentifier(QStringLiteral("dbo"));
    Syntax().GetDefaultSchemaNames(Context(), fConnection.get(), schemas.get());
    EXPECT_EQ(schemas->Count(), 0);
    EXPECT_EQ(Syntax().GetDefaultDatabaseName(Context(), fConnection.get()), nullptr);
    EXPECT_THROW(Syntax().LoadMetadataObjects(Context(), fConnection.get(), fContainer.get(),
                                              nullptr, nullptr),
                 EqvException);
    // The log entry shows that the exception came after the fallback to the metadata provider had
    // been chosen.
    EXPECT_EQ(Logger()
                  .Matching("SyntaxProvider.LoadMetadataObjects: fallback to "
                            "MetadataProvider.LoadMetadataObjects")
                  .size(),
              1);

    // This has to stay last, because the calls above need the provider that is removed here.
    // Without it the forwarding calls fail an assertion instead of returning an empty list.
    Context()->SetMetadataProvider(nullptr);
    EXPECT_THROW(Syntax().GetServersList(Context(), fConnection.get(), &names), EqvAssertionFailed);
    EXPECT_THROW(Syntax().LoadMetadataRelations(Context(), fConnection.get(), fContainer.get(),
                                                nullptr, nullptr),
                 EqvAssertionFailed);
}

TEST_F(SchemaFlowTest, DefaultsOfADialectWithoutDatabasesOrSchemasAreRefused) {
    Syntax().SupportDatabases = false;
    Syntax().SupportSchemas = false;
    auto schemas = TSQLIdentifiersCollection::Create(Context());
    // Turns the outcome of a call into text, so a call that raises nothing shows up as "(no
    // error)" in the failed comparison.
    const auto message = [&](const std::function<void()>& ACall) {
        try {
            ACall();
        } catch (const EqvException& E) {
            return E.Message();
        }
        return QStringLiteral("(no error)");
    };
    EXPECT_EQ(message([&] { Syntax().GetDefaultDatabaseName(Context(), fConnection.get()); }),
              "The server doesn't support queries with objects from different databases.");
    EXPECT_EQ(message([&] {
                  Syntax().GetDefaultSchemaNames(Context(), fConnection.get(), schemas.get());
              }),
              "The server doesn't support schemas.");
}

TEST_F(SchemaFlowTest, LoadingNeedsAMetadataProvider) {
    Context()->SetMetadataProvider(nullptr);
    auto* table = AddObject<TqvMetadataTable>(QStringLiteral("Orders"));
    auto* procedure = AddObject<TqvMetadataProcedure>(QStringLiteral("Refresh"));
    auto list = TqvMetadataFieldsList::Create(nullptr, Context());
    // The three loaders must raise the same message, though they differ in what they log, as the
    // counts after the loop show.
    const std::function<void()> calls[] = {
        [&] { Syntax().LoadMetadataForTable(Context(), fConnection.get(), table); },
        [&] { Syntax().LoadMetadataForProcedure(Context(), fConnection.get(), procedure); },
        [&] { Syntax().LoadFieldsForQuery(Context(), fConnection.get(), "select 1", list.get()); }};
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const EqvException& E) {
            EXPECT_EQ(E.Message(), "Metadata provider is not specified");
        }
    }
    // Three calls fail but only two Error entries are expected, from the table and the query.
    EXPECT_EQ(Logger().Matching("Error: ").size(), 2) << "the procedure writes no Error entry";
    EXPECT_EQ(Logger().Matching("SyntaxProvider.LoadMetadataForTable: no metadata provider").size(),
              1);
}

TEST_F(SchemaFlowTest, LoadedFieldsAreNotLoadedAgain) {
    auto* table = AddObject<TqvMetadataTable>(QStringLiteral("Orders"));
    // One field present before the load is enough to skip both sources: no server call is counted,
    // no parameters are created, and ID stays the only field.
    table->GetFields()->AddField(QStringLiteral("ID"));
    Syntax().LoadMetadataForTable(Context(), fConnection.get(), table);
    EXPECT_EQ(Syntax().ServerCalls, 0);
    EXPECT_TRUE(Provider().CreatedParams().empty());
    EXPECT_EQ(FieldNames(table->GetFields()), QStringList({"ID"}));
}

TEST_F(SchemaFlowTest, AFailingServerLoaderIsLoggedAndTheDriverStillRuns) {
    Syntax().ServerError = QStringLiteral("catalog unreadable");
    auto* synonym = AddObject<TqvMetadataSynonym>(QStringLiteral("S"));
    TFakeResult columns;
    columns.Defs = {FakeColumn(QStringLiteral("ID"))};
    // The key must equal the text generated for synonym S, otherwise the driver step would not
    // find this result.
    Server().SetResult(QStringLiteral("select * from S a where 0<>0"), columns);
    EXPECT_NO_THROW(Syntax().LoadMetadataForSynonym(Context(), fConnection.get(), synonym));
    // The server loader was tried once and failed; the list still ends up loaded because the
    // driver step follows regardless.
    EXPECT_EQ(Syntax().ServerCalls, 1);
    EXPECT_TRUE(synonym->GetFields()->Loaded());
    EXPECT_EQ(Logger()
                  .Matching("SyntaxProvider.LoadMetadataForSynonym: loading FIELDS from SERVER: "
                            "Exception: EqvException; Message: catalog unreadable")
                  .size(),
              1);
    EXPECT_EQ(Logger()
                  .Matching("SyntaxProvider.LoadMetadataForSynonym: loading FIELDS from "
                            "DRIVER: S")
                  .size(),
              1);
}

TEST_F(SchemaFlowTest, ProcedureFieldsComeFromServerAndDriver) {
    auto* procedure = AddObject<TqvMetadataProcedure>(QStringLiteral("Refresh"));
    // Server and driver both report DONE. The expected count of 1 means the two descriptions end
    // in one field instead of two.
    Syntax().ServerFields = {{"DONE", true, false, 0}};
    TFakeResult columns;
    columns.Defs = {FakeColumn(QStringLiteral("DONE"), ftBoolean, true)};
    Server().SetResult(QStringLiteral("select * from Refresh() a where 0<>0"), columns);
    Syntax().LoadMetadataForProcedure(Context(), fConnection.get(), procedure);
    ASSERT_EQ(procedure->GetFields()->Count(), 1);
    // Only the driver's column carries ftBoolean, so this type shows that the driver's data
    // reached the field.
    EXPECT_EQ(procedure->GetFields()->GetItems(0)->FieldType(), ftBoolean);
    EXPECT_FALSE(procedure->GetFields()->GetItems(0)->Nullable());
    EXPECT_EQ(Logger().Matching("loading FIELDS from driver: Refresh").size(), 1);
}

TEST_F(SchemaFlowTest, QueryFieldsGoThroughTheCache) {
    auto list = TqvMetadataFieldsList::Create(nullptr, Context());
    TFakeResult columns;
    columns.Defs = {FakeColumn(QStringLiteral("n"))};
    Server().SetResult(QStringLiteral("select n from t"), columns);
    for (int i = 0; i < 2; ++i)
        Syntax().LoadFieldsForQuery(Context(), fConnection.get(), "select n from t", list.get());
    // Two loads of the same text cause one describe on the server; the second is answered from the
    // cache.
    EXPECT_EQ(Server().DescribeCount("select n from t"), 1);
    EXPECT_TRUE(list->Loaded());
    // Empty query text is refused by an assertion, even though the list is already loaded.
    EXPECT_THROW(Syntax().LoadFieldsForQuery(Context(), fConnection.get(), QString(), list.get()),
                 EqvAssertionFailed);
}

TEST_F(SchemaFlowTest, EmptySchemaNameIsDefault) {
    const auto name = Syntax().GetEmptySchemaName(Context());
    // The name is the plain word default, marked as not case sensitive and bound to the context
    // passed in.
    EXPECT_EQ(name->Token(), "default");
    EXPECT_FALSE(name->CaseSensitive());
    EXPECT_EQ(name->SQLContext(), Context());
}
