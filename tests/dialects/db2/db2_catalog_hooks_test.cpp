// The DB2 provider's catalog work on canned rows that mirror SYSIBM and QSYS2: which
// catalog it chooses, when the driver's objects stand, and the fields of an object.

#include "core/metadata/provider/fake_database.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_fetchers.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/context/sql_context.h"
#include "dialects/db2/db2_syntax_provider.h"

#include <gtest/gtest.h>

namespace db2_catalog_hooks_tests {

// A fake provider whose driver loader adds the objects it is given and counts its calls.
class TDriverProvider : public TFakeProvider {
public:
    void LoadMetadataObjects(TqvBaseSQLContext* ASQLContext, QObject*,
                             TqvMetadataContainer* AMetadataContainer, TqvMetadataFilter*,
                             const TSQLQualifiedName*) override {
        // Counted before the loop, so a call that has no objects to give is counted as well.
        ++DriverCalls;
        for (const QString& name : DriverObjects) {
            auto table = TqvMetadataTable::Create(AMetadataContainer, ASQLContext);
            table->SetNameStr(name);
            AMetadataContainer->Add(std::move(table));
        }
    }

    // Stays as set between calls: the same names are added again on the next load until a test
    // clears the list.
    QStringList DriverObjects;
    int DriverCalls = 0;
};

// Fragments of the two object queries.
const QString kSysibmObjects = QStringLiteral("from sysibm.systables) as q");
// The closing ") as q" keeps this fragment from matching the query for the columns of
// qsys2.systables, which ServeTable also provides for. The search is case-sensitive, so the lower
// case matters.
const QString kQsys2Objects = QStringLiteral("from qsys2.systables) as q");

// The query the provider uses to find out whether it can read a catalog table. The name goes in
// unchanged, so its case and its separator, dot or slash, must be those the provider writes.
QString TableTest(const QString& ATable) {
    return QStringLiteral("select 1 as dummy_value from ") + ATable +
           QStringLiteral(" a fetch first row only for read only");
}

// Joins a DB2 provider, a context, a container and a fake connection, so catalog queries are
// answered from canned rows. A test serves the results it wants to succeed, calls the provider,
// then looks at the queries that were opened and at the objects or fields that came out.
class DB2CatalogHooksTest : public ::testing::Test {
protected:
    DB2CatalogHooksTest() {
        // The server is found by name and does not belong to the fixture, so results and opened
        // queries of an earlier test would otherwise still be there.
        Server().Reset();
        // Must be the name that Server() asks for, or the connection would not see the rows served
        // here.
        fConnection->SetServer(QStringLiteral("db2"));
        fProvider->SetConnection(fConnection.get());
        fContext->SetSyntaxProvider(fDB2.get());
        fContext->SetMetadataProvider(fProvider.get());
        fContext->SetMetadataContainer(fContainer.get());
    }

    static TFakeServer& Server() { return TFakeServer::Get(QStringLiteral("db2")); }
    static void ServeRows(const QString& ASQL, const QStringList& AColumns,
                          const std::vector<QVariantList>& ARows) {
        Server().SetResult(ASQL, FakeTextRows(AColumns, ARows));
    }
    // The table test succeeds; for QSYS2 the columns of its SYSTABLES are served too.
    static void ServeTable(const QString& ATable) {
        ServeRows(TableTest(ATable), {QStringLiteral("DUMMY_VALUE")}, {{1}});
        // The condition 1 = 0 lets no row through, so the answer carries nothing but the column
        // names, here LABEL.
        ServeRows(QStringLiteral("select * from qsys2.systables where 1 = 0"),
                  {QStringLiteral("LABEL")}, {});
    }
    // Whether a query that contains AFragment was opened.
    static bool Opened(const QString& AFragment) {
        // Looks for the fragment in the texts of opened queries. A query without a served result
        // is listed too, which is how the tests can see a failed attempt.
        return !Server().Opens().filter(AFragment, Qt::CaseSensitive).isEmpty();
    }
    // Clears neither the container nor the list of opened queries, so a second call in the same
    // test builds on what the first one left.
    void LoadObjects() {
        fDB2->LoadMetadataObjects(fContext.get(), fConnection.get(), fContainer.get(), nullptr,
                                  nullptr);
    }

    std::unique_ptr<TqvDB2SyntaxProvider> fDB2 = std::make_unique<TqvDB2SyntaxProvider>();
    std::unique_ptr<TFakeConnection> fConnection = std::make_unique<TFakeConnection>();
    std::unique_ptr<TDriverProvider> fProvider = std::make_unique<TDriverProvider>();
    // Has to be declared before fContainer, whose initializer takes this context. Members are
    // destroyed in reverse, so the container goes before the context it was made with.
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvMetadataContainer> fContainer =
        std::make_unique<TqvMetadataContainer>(fContext.get());
};

TEST_F(DB2CatalogHooksTest, ProbeNeedsAMetadataProvider) {
    // Nothing is served yet, so the probe's query fails; the provider turns that into an answer
    // and does not throw. Only the missing metadata provider at the end raises an exception.
    EXPECT_EQ(fDB2->IsSupportConnectedServer(fProvider.get(), fConnection.get()), scsNotSupport);
    ServeRows(QStringLiteral("select USER as USER_NAME from SYSIBM.SYSDUMMY1"),
              {QStringLiteral("USER_NAME")}, {{QStringLiteral("U")}});
    EXPECT_EQ(fDB2->IsSupportConnectedServer(fProvider.get(), fConnection.get()), scsSupport);
    EXPECT_ANY_THROW(fDB2->IsSupportConnectedServer(nullptr, fConnection.get()));
}

// SYSIBM first: QSYS2 is tried only when SYSIBM cannot be read, and with neither the
// SYSIBM queries run.
TEST_F(DB2CatalogHooksTest, ChoosesTheCatalogItCanRead) {
    // The driver would otherwise be asked first, and the choice of catalog would depend on what it
    // gave.
    fDB2->SetObeySchemaListFromDriver(false);
    const struct {
        bool Sysibm;
        bool Qsys2;
        bool UsesQsys2;
        // Differs from UsesQsys2 in the last case: with neither catalog readable QSYS2 is tried,
        // yet the provider stays with SYSIBM.
        bool Qsys2Tried;
    } cases[] = {
        {true, true, false, false}, {false, true, true, true}, {false, false, false, true}};
    for (const auto& c : cases) {
        // Labels the cases 3, 1 and 0 in the order of the list.
        SCOPED_TRACE(c.Sysibm * 2 + c.Qsys2);
        // Drops the tables served and the queries opened in the previous case. The provider itself
        // is kept, so the cases also show that it chooses anew on each load: QSYS2 in the second,
        // SYSIBM again in the third.
        Server().Reset();
        if (c.Sysibm)
            ServeTable(QStringLiteral("SYSIBM.SYSTABLES"));
        if (c.Qsys2)
            ServeTable(QStringLiteral("QSYS2.SYSTABLES"));
        LoadObjects();
        EXPECT_EQ(fDB2->UsesQsys2Catalog(), c.UsesQsys2);
        EXPECT_EQ(Opened(TableTest(QStringLiteral("QSYS2.SYSTABLES"))), c.Qsys2Tried);
        EXPECT_EQ(Opened(kQsys2Objects), c.UsesQsys2);
        EXPECT_EQ(Opened(kSysibmObjects), !c.UsesQsys2);
    }
}

TEST_F(DB2CatalogHooksTest, SystemNamingTestsTheCatalogWithASlash) {
    fDB2->SetObeySchemaListFromDriver(false);
    fDB2->SetNamingConvention(TqvDB2SyntaxProvider::db2ncSystem);
    // Served under the slash name only, so the provider can settle on QSYS2 here only if its test
    // query was written with a slash.
    ServeTable(QStringLiteral("QSYS2/SYSTABLES"));
    LoadObjects();
    EXPECT_TRUE(Opened(TableTest(QStringLiteral("SYSIBM/SYSTABLES"))));
    EXPECT_TRUE(fDB2->UsesQsys2Catalog());
}

// The driver's objects stand; with none the catalog is read, and the driver is not
// asked again when the catalog cannot be read either.
TEST_F(DB2CatalogHooksTest, TheDriverComesFirstWhileObeyed) {
    // Only the table test is served, not the object query. The catalog is therefore chosen in all
    // three loads below, but reading its objects fails.
    ServeTable(QStringLiteral("SYSIBM.SYSTABLES"));
    fProvider->DriverObjects = {QStringLiteral("FROM_DRIVER")};
    LoadObjects();
    EXPECT_EQ(fProvider->DriverCalls, 1);
    EXPECT_EQ(fContainer->Count(), 1);
    EXPECT_FALSE(Opened(kSysibmObjects));

    // Second load: the driver is still asked first but gives nothing, so the catalog query runs
    // and fails. The count of 1 shows that the driver is not used again as a fallback.
    fProvider->DriverObjects.clear();
    fProvider->DriverCalls = 0;
    LoadObjects();
    EXPECT_EQ(fProvider->DriverCalls, 1) << "asked once";
    // The list of opened queries was not reset, but the check after the first load found no such
    // query, so this one comes from the second load.
    EXPECT_TRUE(Opened(kSysibmObjects));

    // Third load: the order is turned round. The catalog goes first, and its failure is what
    // brings in the driver, once.
    fDB2->SetObeySchemaListFromDriver(false);
    fProvider->DriverCalls = 0;
    LoadObjects();
    EXPECT_EQ(fProvider->DriverCalls, 1) << "the catalog could not be read";
}

// Objects already in the container are no sign that the driver gave any.
TEST_F(DB2CatalogHooksTest, EarlierObjectsDoNotStopTheCatalog) {
    ServeTable(QStringLiteral("SYSIBM.SYSTABLES"));
    fProvider->DriverObjects = {QStringLiteral("EARLIER")};
    LoadObjects();
    // The second load finds EARLIER in the container while the driver adds nothing. A provider
    // that looked at the container's count alone would take that object for the driver's and skip
    // the catalog.
    fProvider->DriverObjects.clear();
    LoadObjects();
    EXPECT_TRUE(Opened(kSysibmObjects));
}

// The canned rows are matched to these names by position, so both rows below need eleven values in
// this order.
const QStringList kFieldColumns{
    QStringLiteral("COLNO"),     QStringLiteral("NAME"),   QStringLiteral("COLTYPE"),
    QStringLiteral("LENGTH"),    QStringLiteral("SCALE"),  QStringLiteral("DEFAULT"),
    QStringLiteral("NULLS"),     QStringLiteral("KEYSEQ"), QStringLiteral("IDENTITY"),
    QStringLiteral("GENERATED"), QStringLiteral("REMARKS")};

// Schema and name reach the query as literals with their quotes doubled.
TEST_F(DB2CatalogHooksTest, FieldsOfAnObjectFromTheChosenCatalog) {
    auto table = TqvMetadataTable::Create(fContainer.get(), fContext.get());
    // Taken before the move, which leaves table empty. The container owns the object from then on,
    // and this pointer is good as long as it stays there.
    TqvMetadataTable* object = table.get();
    object->SetSchemaStr(QStringLiteral("O'Brien"));
    object->SetNameStr(QStringLiteral("ORDERS"));
    fContainer->Add(std::move(table));
    // The result is tied to a part of the query's text. With the quote in O'Brien left single, the
    // text would not match and no fields would come back.
    Server().SetResultOfTextsWith(
        QStringLiteral("from sysibm.syscolumns where tbcreator='O''Brien' and tbname='ORDERS'"),
        FakeTextRows(kFieldColumns, {{1, QStringLiteral("ID"), QStringLiteral("INTEGER"), 4, 0,
                                      qvNullVariant(), QStringLiteral("N"), 1, QStringLiteral("Y"),
                                      QStringLiteral("A"), QStringLiteral("key")},
                                     {2, QStringLiteral("NOTE"), QStringLiteral("VARCHAR  "), 20, 0,
                                      QStringLiteral("''"), QStringLiteral("Y"), qvNullVariant(),
                                      QStringLiteral("N"), QStringLiteral(" "), qvNullVariant()}}));
    fDB2->LoadFieldsForObjectFromServer(fContext.get(), fConnection.get(), object);
    ASSERT_EQ(object->Fields()->Count(), 2);
    const TqvMetadataField* id = object->Fields()->GetItems(0);
    const TqvMetadataField* note = object->Fields()->GetItems(1);
    // ID has KEYSEQ 1, IDENTITY Y and GENERATED A, and comes out as a read-only primary key; NOTE,
    // with a null KEYSEQ, N and a blank, is neither.
    EXPECT_TRUE(id->PrimaryKey());
    EXPECT_TRUE(id->ReadOnly());
    EXPECT_FALSE(id->Nullable());
    EXPECT_EQ(id->LongDescription(), QStringLiteral("key"));
    EXPECT_FALSE(note->PrimaryKey());
    EXPECT_FALSE(note->ReadOnly());
    EXPECT_TRUE(note->Nullable());
    // The row holds "VARCHAR" with two trailing blanks, which the provider must strip.
    EXPECT_EQ(note->FieldTypeName(), QStringLiteral("VARCHAR"));
    EXPECT_EQ(note->Size(), 20);

    // SYSIBM's table test has no result in this test, so the load below settles on QSYS2.
    ServeTable(QStringLiteral("QSYS2.SYSTABLES"));
    fDB2->SetObeySchemaListFromDriver(false);
    LoadObjects();
    ASSERT_TRUE(fDB2->UsesQsys2Catalog());
    // Removes the two fields read through SYSIBM before the same object is loaded through the
    // other catalog.
    object->Fields()->Clear();
    try {
        fDB2->LoadFieldsForObjectFromServer(fContext.get(), fConnection.get(), object);
    } catch (const std::exception&) {
        // Not served: only the text asked for matters here.
    }
    // Compared character by character, with the mixed case and the two blanks before AND. The
    // schema is matched against dbname here, where the SYSIBM query uses tbcreator, and its quote
    // is doubled in the same way.
    EXPECT_TRUE(
        Opened(QStringLiteral("from QSYS2.syscolumns SC LEFT OUTER JOIN SYSIBM.SQLSTATS "
                              "KF On SC.TABLE_SCHEMA = KF.TABLE_SCHEM And SC.TABLE_NAME = "
                              "KF.TABLE_NAME And SC.COLUMN_NAME = KF.COLUMN_NAME where "
                              "dbname='O''Brien' and tbname='ORDERS'  AND TYPESCHEMA<>' '")));
}

} // namespace db2_catalog_hooks_tests
