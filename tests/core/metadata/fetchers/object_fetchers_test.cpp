// Object fetchers: a catalog result set becomes the schema objects of a container.

#include "fetcher_test_fixture.h"

#include "core/metadata/metadata_fetchers_objects.h"
#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_provider_types.h"
#include "core/sql/ast/node_list.h"
#include "platform/data/database_error.h"

namespace {

// The order of the cells in the rows below. IS_SYSTEM and OWNER are read only when a test names
// them to the fetcher.
const QStringList kColumns = {"SCHEMA_NAME", "OBJECT_NAME", "OBJECT_TYPE", "IS_SYSTEM", "OWNER"};

// Runs catalog rows through an object fetcher and checks which objects reach the container, of
// which class and with which system flag. DatasetFetcher gives the tests a fetcher with the common
// settings, and each test adds the rule it is about before it calls LoadMetadata.
class ObjectFetcherTest : public FetcherTest {
protected:
    // A dataset-layer fetcher over ADataset with the five columns and the usual types.
    std::unique_ptr<TqvMetadataObjectFetcherFromDataset> DatasetFetcher(TqvDataset* ADataset) {
        auto fetcher = std::make_unique<TqvMetadataObjectFetcherFromDataset>(Context(), nullptr);
        fetcher->SetDataset(ADataset);
        fetcher->SetSchemaFieldName(QStringLiteral("SCHEMA_NAME"));
        fetcher->SetNameFieldName(QStringLiteral("OBJECT_NAME"));
        fetcher->SetTypeFieldName(QStringLiteral("OBJECT_TYPE"));
        fetcher->SetTableType(QStringLiteral("T"));
        // A second type text for tables: "ST" rows become tables like "T" rows, but with the
        // system flag set.
        fetcher->SetSystemTableType(QStringLiteral("ST"));
        // A kind can have several type texts, so "MV" rows become views as well.
        fetcher->SetViewType(QStringList{"V", "MV"});
        fetcher->SetProcedureType(QStringLiteral("P"));
        fetcher->SetSynonymType(QStringLiteral("S"));
        return fetcher;
    }

public:
    // Counts the objects added, aborting the load after AStopAfter of them (0: never).
    void CountAdded(TqvMetadataContainer* /*ASender*/, TqvMetadataObject* /*AObject*/) {
        // The count is raised before it is compared, so it starts at 1 and a limit of 0 is never
        // met.
        if (++fAdded == fStopAfter)
            fContainer->AbortMetadataLoading();
    }

protected:
    int fAdded = 0;
    int fStopAfter = 0;
};

} // namespace

TEST_F(ObjectFetcherTest, RowsBecomeObjectsOfTheirKindWithSystemFlags) {
    // After two plain rows, each row tries one rule: the system table type, the system schema, the
    // name prefix, a name just short of that prefix, a procedure, an unknown type, a blank name
    // and a null name.
    auto rows = Rows(kColumns, {
                                   {"dbo", "orders", "T", {}, {}},
                                   {"dbo", "recent", "MV", {}, {}},
                                   {"dbo", "audit", "ST", {}, {}},
                                   {"sys", "objects", "T", {}, {}},
                                   {"dbo", "QV_log", "T", {}, {}},
                                   {"dbo", "qv", "T", {}, {}},
                                   {"dbo", "total", "P", {}, {}},
                                   {"dbo", "ix_orders", "INDEX", {}, {}},
                                   {"dbo", "   ", "T", {}, {}},
                                   {"dbo", {}, "T", {}, {}},
                               });
    auto fetcher = DatasetFetcher(rows.get());
    // Needed for the row with only spaces as its name: trimmed, the name is empty and the row is
    // passed over.
    fetcher->SetTrimSpaces(true);
    auto system = TSQLIdentifiersCollection::Create(Context());
    system->AddIdentifier(QStringLiteral("sys"));
    fetcher->SetSystemSchemaNames(system.get());
    // The prefix is compared without regard to case, so "QV_log" is a system object. "qv" lacks
    // the underscore and is not.
    fetcher->SetSystemObjectPrefix(QStringLiteral("qv_"));
    fetcher->LoadMetadata(fContainer.get(), nullptr, nullptr);

    // The index row has no class (no default), the blank and null names no name.
    ASSERT_EQ(ObjectNames(), (QStringList{"dbo.orders", "dbo.recent", "dbo.audit", "sys.objects",
                                          "dbo.QV_log", "dbo.qv", "dbo.total"}));
    // Three are set: audit by its type, objects by its schema and QV_log by its prefix.
    const std::vector<bool> systemFlags = {false, false, true, true, true, false, false};
    for (int i = 0; i < fContainer->Count(); ++i)
        EXPECT_EQ(fContainer->GetItems(i)->System(), systemFlags[i]) << i;
    EXPECT_NE(dynamic_cast<TqvMetadataView*>(fContainer->GetItems(1)), nullptr);
    EXPECT_NE(dynamic_cast<TqvMetadataProcedure*>(fContainer->GetItems(6)), nullptr);

    // With a default class, rows of unknown type come as that class.
    fContainer->Clear();
    // The class is given as a function that creates the object.
    fetcher->SetDefaultObjectClass(&qvNewMetadataObject<TqvMetadataTable>);
    // The dataset is not rewound here, yet the load reads all the rows again.
    fetcher->LoadMetadata(fContainer.get(), nullptr, nullptr);
    // The seven objects from before and ix_orders, which now comes as a table. The rows without a
    // usable name are still left out.
    EXPECT_EQ(fContainer->Count(), 8);
}

TEST_F(ObjectFetcherTest, UserAndSystemColumnsDecideTheSystemFlagInThatOrder) {
    // The rows pair both system values with our user and with another one, and the last row has no
    // user at all.
    auto rows = Rows(kColumns, {
                                   {"", "a", "T", "N", "DBA"},
                                   {"", "b", "T", "Y", "ME"},
                                   {"", "c", "T", "N", "ME"},
                                   {"", "d", "T", "Y", {}},
                               });
    auto fetcher = DatasetFetcher(rows.get());
    fetcher->SetSystemFieldName(QStringLiteral("IS_SYSTEM"));
    fetcher->SetSystemFieldValue(QStringLiteral("Y"));
    fetcher->SetUserFieldName(QStringLiteral("OWNER"));
    // The user column is asked first and settles each of these rows: "ME" means not a system
    // object, and other values mean a system object.
    fetcher->SetUserFieldValue(QStringLiteral("ME"));
    fetcher->LoadMetadata(fContainer.get(), nullptr, nullptr);
    ASSERT_EQ(fContainer->Count(), 4);
    // A user that is not ours makes a system object whatever the system column says;
    // a null user is a value that is not ours either.
    EXPECT_TRUE(fContainer->GetItems(0)->System());
    // The owner is "ME", so the "Y" in the system column does not count.
    EXPECT_FALSE(fContainer->GetItems(1)->System());
    EXPECT_FALSE(fContainer->GetItems(2)->System());
    EXPECT_TRUE(fContainer->GetItems(3)->System());
}

TEST_F(ObjectFetcherTest, EmptySchemaNameIsDroppedAlsoFromSynonymTargets) {
    // The TARGET column is in the result but is not read by the first load, because the fetcher is
    // not told its name until later.
    auto rows = Rows(
        {"SCHEMA_NAME", "OBJECT_NAME", "OBJECT_TYPE", "TARGET_SCHEMA", "TARGET_NAME", "TARGET"},
        {
            {"default", "orders", "T", {}, {}, {}},
            {"dbo", "o", "S", "default", "orders", {}},
        });
    // The schema "default" is dropped when the rows are read, so the table is stored as plain
    // "orders".
    auto fetcher = DatasetFetcher(rows.get());
    fetcher->SetReferencedSchemaFieldName(QStringLiteral("TARGET_SCHEMA"));
    fetcher->SetReferencedNameFieldName(QStringLiteral("TARGET_NAME"));
    auto system = TSQLIdentifiersCollection::Create(Context());
    system->AddIdentifier(QStringLiteral("sys"));
    fetcher->SetSystemSchemaNames(system.get());
    fetcher->LoadMetadata(fContainer.get(), nullptr, nullptr);

    ASSERT_EQ(ObjectNames(), (QStringList{"orders", "dbo.o"}));
    auto* synonym = dynamic_cast<TqvMetadataSynonym*>(fContainer->GetItems(1));
    ASSERT_NE(synonym, nullptr);
    EXPECT_TRUE(synonym->ReferencedSchema()->IsEmpty());
    // The target's schema was dropped too. Had "default" stayed on one side only, the synonym and
    // the table would not have met.
    EXPECT_EQ(synonym->FinalReferencedObject(), fContainer->GetItems(0));
    EXPECT_FALSE(synonym->System());
    // A target as one text: name, schema and database; a system schema marks it.
    auto target = Rows({"OBJECT_NAME", "OBJECT_TYPE", "TARGET"}, {{"o2", "S", "db1.sys.orders"}});
    fetcher->SetDataset(target.get());
    // The new rows have no columns for the schema, the target schema or the target name, so those
    // settings are taken back before the load.
    fetcher->SetSchemaFieldName(QString());
    fetcher->SetReferencedSchemaFieldName(QString());
    fetcher->SetReferencedNameFieldName(QString());
    fetcher->SetReferencedObjectNameFieldName(QStringLiteral("TARGET"));
    fetcher->LoadMetadata(fContainer.get(), nullptr, nullptr);
    // The container was not cleared, so the new synonym follows the two objects of the first load.
    auto* other = dynamic_cast<TqvMetadataSynonym*>(fContainer->GetItems(2));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->ReferencedFullName()->QualifiedNameWithoutQuotes(), "db1.sys.orders");
    // The synonym has no schema of its own, so the flag can only come from "sys" in its target.
    EXPECT_TRUE(other->System());
}

TEST_F(ObjectFetcherTest, FilterExcludesOnTheClientAndIsLogged) {
    auto rows = Rows(kColumns, {{"dbo", "orders", "T", {}, {}}, {"dbo", "tmp_x", "T", {}, {}}});
    TqvMetadataFilter filter;
    TqvMetadataFilterItem* exclude = filter.Add();
    exclude->SetObjectMask(QStringLiteral("tmp%"));
    // This is the only rule. With nothing to include, whatever it does not exclude is let in, so
    // "orders" stays.
    exclude->SetExclude(true);
    DatasetFetcher(rows.get())->LoadMetadata(fContainer.get(), &filter, nullptr);
    EXPECT_EQ(ObjectNames(), QStringList{"dbo.orders"});
    EXPECT_EQ(Logger().Matching(QStringLiteral("LoadMetadata: item 0: ")).size(), 1);
    // The logged text of an excluding rule starts with a minus.
    EXPECT_TRUE(Logger().Matching(QStringLiteral("item 0: -%tmp%")).size() == 1);
    // A dropped object leaves a log entry with its name, which tells it apart from a row that
    // never came.
    EXPECT_EQ(Logger().Matching(QStringLiteral("excluded by filter: name: tmp_x")).size(), 1);
}

TEST_F(ObjectFetcherTest, AbortFromTheAddedHandlerStopsAfterThatObject) {
    auto rows =
        Rows(kColumns, {{"", "a", "T", {}, {}}, {"", "b", "T", {}, {}}, {"", "c", "T", {}, {}}});
    fStopAfter = 2;
    // The handler must be attached before the load, since it is called for each object as it is
    // added.
    fContainer->SetOnMetadataObjectAdded(TqvMetadataObjectNotification(
        static_cast<ObjectFetcherTest*>(this), &ObjectFetcherTest::CountAdded));
    DatasetFetcher(rows.get())->LoadMetadata(fContainer.get(), nullptr, nullptr);
    // The handler runs after the object is in the container, so "b" stays, and "c" is not added.
    EXPECT_EQ(ObjectNames(), (QStringList{"a", "b"}));
}

TEST_F(ObjectFetcherTest, MissingNameColumnFailsAndLeavesTheContainer) {
    // The result has neither the name column nor the type column that the fetcher is set to read.
    auto rows = Rows({"SCHEMA_NAME"}, {{"dbo"}});
    auto fetcher = DatasetFetcher(rows.get());
    EXPECT_THROW(fetcher->LoadMetadata(fContainer.get(), nullptr, nullptr), EqvDatabaseError);
    EXPECT_EQ(fContainer->Count(), 0);
    EXPECT_EQ(
        Logger().Matching(QStringLiteral("TqvBaseMetadataObjectsFetcher.LoadMetadata")).size() > 0,
        true);
}

TEST_F(ObjectFetcherTest, QueryMarkersBecomeFilterConditionsWithQuotesEscaped) {
    const QString marker = QString::fromLatin1(kqvFilterMarkerTables);
    TqvMetadataObjectFetcherFromQuery fetcher(Context(), fConnection.get());
    // The marker stands here twice, to show that each occurrence is replaced and not just the
    // first.
    fetcher.SetQuery(QStringLiteral("select s, n from t where ") + marker + " or " + marker);
    fetcher.SetSchemaFieldName(QStringLiteral("s"));
    fetcher.SetNameFieldName(QStringLiteral("n"));
    // No type column is named, so this class decides what the rows become.
    fetcher.SetDefaultObjectClass(&qvNewMetadataObject<TqvMetadataTable>);

    // A filter without a rule for tables restricts nothing.
    TqvMetadataFilter views;
    views.Add()->SetApplyFor(mfViews);
    // PrepareQuery is called without a load, so the filter has to be set by hand.
    fetcher.SetMetadataFilter(&views);
    // The one rule applies to views only. For the tables marker nothing is left to check, and each
    // marker becomes (0=0), a condition that is true for every row.
    EXPECT_EQ(fetcher.PrepareQuery(), "select s, n from t where (0=0) or (0=0)");

    ServeRows("select s, n from t where (0=0) or (0=0)", {"s", "n"}, {{"x", "orders"}});
    fetcher.LoadMetadata(fContainer.get(), &views, nullptr);
    EXPECT_EQ(ObjectNames(), QStringList{"x.orders"});
    EXPECT_FALSE(fetcher.IsDatasetCreated());

    // A quote in a mask stays inside its string literal.
    TqvMetadataFilter quoted;
    quoted.Add()->SetObjectMask(QStringLiteral("o'x"));
    fetcher.SetMetadataFilter(&quoted);
    // A quote is doubled inside an SQL string, so the mask o'x has to appear as 'o''x'.
    const QString text = fetcher.PrepareQuery();
    EXPECT_FALSE(text.contains(marker));
    EXPECT_TRUE(text.contains(QStringLiteral("'o''x'"))) << text.toStdString();
}

TEST_F(ObjectFetcherTest, FailingCatalogQueryRaisesTheStatementError) {
    Server().SetError(QStringLiteral("select bad"), QStringLiteral("no such table: bad"));
    TqvMetadataObjectFetcherFromQuery fetcher(Context(), fConnection.get());
    fetcher.SetQuery(QStringLiteral("select bad"));
    fetcher.SetNameFieldName(QStringLiteral("n"));
    try {
        fetcher.LoadMetadata(fContainer.get(), nullptr, nullptr);
        FAIL() << "no error";
    } catch (const EqvQueryBuilderError& E) {
        // The message is one string whose parts are separated by carriage returns: a heading, the
        // server's text, a label and the query as it was sent.
        EXPECT_EQ(
            E.Message().split(QLatin1Char('\r')),
            (QStringList{"Error executing query:", "no such table: bad", "SQL:", "select bad"}));
    }
    // The dataset is released on the failing path as well.
    EXPECT_FALSE(fetcher.IsDatasetCreated());

    // The query would still fail on the server, but the message is now a different one: the
    // provider is asked whether it can run queries before anything is sent.
    Provider().CanExec = false;
    try {
        fetcher.LoadMetadata(fContainer.get(), nullptr, nullptr);
        FAIL() << "no error";
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "Executing SQL queries is not supported by this metadata provider.");
    }
}
