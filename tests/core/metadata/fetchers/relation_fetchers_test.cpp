// Relation fetchers: foreign-key rows become relations of the container's objects.

#include "fetcher_test_fixture.h"

#include "core/metadata/metadata_fetchers_relations.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_relation.h"

namespace {

// The order of the cells in the rows below. ORD is a column's position within its key and FK_ID
// names the key; both are read only when the test asks for them.
const QStringList kRowColumns = {"PK_TABLE", "PK_COLUMN", "FK_TABLE", "FK_COLUMN", "ORD", "FK_ID"};

// Loads foreign key rows against three tables that already exist and checks the relations that
// result. Fetcher sets up the common column names, a test adds the ordinal, the key id or a
// separator, and Relations writes out the container's state as text to compare.
class RelationFetcherTest : public FetcherTest {
protected:
    // The tables must exist before a load, because rows that name an unknown table give no
    // relation. Their order is also the order in which Relations lists the results.
    RelationFetcherTest() {
        for (const char* name : {"orders", "lines", "shipments"})
            AddObject<TqvMetadataTable>(QString::fromLatin1(name));
    }

    // The four table and column names of kRowColumns.
    static void NameColumns(TqvMetadataRelationsFetcherFromDataset& AFetcher) {
        // Takes the dataset layer by reference, so the query fetcher, which derives from it, can
        // be set up here too.
        AFetcher.SetPkNameFieldName(QStringLiteral("PK_TABLE"));
        AFetcher.SetPkFieldName(QStringLiteral("PK_COLUMN"));
        AFetcher.SetFkNameFieldName(QStringLiteral("FK_TABLE"));
        AFetcher.SetFkFieldName(QStringLiteral("FK_COLUMN"));
    }

    // No separator is set, so the fetcher starts in row mode, with one column pair per row. A test
    // that wants whole keys in a row adds the separator itself.
    std::unique_ptr<TqvMetadataRelationsFetcherFromDataset> Fetcher(TqvDataset* ADataset,
                                                                    bool AOrdinal, bool AId) {
        auto fetcher = std::make_unique<TqvMetadataRelationsFetcherFromDataset>(Context(), nullptr);
        fetcher->SetDataset(ADataset);
        NameColumns(*fetcher);
        if (AOrdinal)
            fetcher->SetOrdinalFieldName(QStringLiteral("ORD"));
        if (AId)
            fetcher->SetForeignKeyIdFieldName(QStringLiteral("FK_ID"));
        return fetcher;
    }

    // Every relation as "owner: key fields -> child(child fields)", inverted ones with "~".
    QStringList Relations() const {
        QStringList texts;
        for (int i = 0; i < fContainer->Count(); ++i) {
            const TqvMetadataObject* object = fContainer->GetItems(i);
            for (int r = 0; r < object->Relations()->Count(); ++r) {
                const TqvMetadataRelation* relation = object->Relations()->GetItems(r);
                // All five texts go into one arg call, which fills the places in a single pass, so
                // a percent sign inside a name is not taken for a place.
                texts << QStringLiteral("%1: %2 -> %3(%4)%5")
                             .arg(object->NameStrNotQuoted(), Names(relation->KeyFields()),
                                  relation->ChildNameStrNotQuoted(), Names(relation->ChildFields()),
                                  relation->Inverted() ? QStringLiteral(" ~") : QString());
            }
        }
        return texts;
    }

    // Keeps the order of the list, so a composite key whose columns are paired wrongly shows up in
    // the text.
    static QString Names(const TqvMetadataQualifiedNamesList* AList) {
        QStringList names;
        for (int i = 0; i < AList->Count(); ++i)
            names << AList->GetItems(i)->QualifiedNameWithoutQuotes();
        return names.join(QLatin1Char(','));
    }
};

} // namespace

TEST_F(RelationFetcherTest, RowModeStartsAKeyWhereTheOrdinalFallsBack) {
    // Two composite keys between the same tables, then a key to a table not loaded,
    // then one more key: the missing table's rows are passed over.
    auto rows = Rows(kRowColumns, {
                                      {"lines", "order_id", "shipments", "order_id", 1, "FK_A"},
                                      {"lines", "line_no", "shipments", "line_no", 2, "FK_A"},
                                      {"lines", "order_id", "shipments", "ret_order", 1, "FK_B"},
                                      {"lines", "line_no", "shipments", "ret_line", 2, "FK_B"},
                                      {"gone", "id", "shipments", "gone_id", 1, "FK_C"},
                                      {"gone", "no", "shipments", "gone_no", 2, "FK_C"},
                                      {"orders", "order_id", "lines", "order_id", 1, "FK_D"},
                                  });
    // Only the ordinal separates the keys here. It runs 1, 2, 1, 2, 1, 2, 1, and each fall back to
    // 1 closes one key and opens the next.
    Fetcher(rows.get(), true, false)->LoadMetadata(fContainer.get(), nullptr, nullptr);
    // The list follows the order of the tables and not that of the rows, so the key on "orders"
    // comes first although it was read last. FK_C is absent because "gone" is not in the
    // container.
    EXPECT_EQ(Relations(), (QStringList{
                               "orders: order_id -> lines(order_id)",
                               "lines: order_id,line_no -> shipments(order_id,line_no)",
                               "lines: order_id,line_no -> shipments(ret_order,ret_line)",
                           }));
}

TEST_F(RelationFetcherTest, RowModeSeparatesKeysByOrdinalOrById) {
    // Two keys between the same tables: FK_A with two columns and FK_B with one.
    const std::vector<QVariantList> data = {{"orders", "id", "lines", "order_id", 1, "FK_A"},
                                            {"orders", "no", "lines", "order_no", 2, "FK_A"},
                                            {"orders", "id", "lines", "ref_id", 1, "FK_B"}};
    // The ordinals 1, 2, 1 fall back once and the ids change once, so either of them alone, or
    // both, gives two keys. Without them the three rows become one key. That case must stay last,
    // since the check after the loop reads what it left behind.
    const struct {
        bool Ordinal;
        bool Id;
        int Relations;
    } cases[] = {{true, false, 2}, {false, true, 2}, {true, true, 2}, {false, false, 1}};
    for (const auto& c : cases) {
        // The tables outlive the pass, so the relations of the previous case have to go before the
        // next count.
        for (int i = 0; i < fContainer->Count(); ++i)
            fContainer->GetItems(i)->Relations()->Clear();
        auto rows = Rows(kRowColumns, data);
        Fetcher(rows.get(), c.Ordinal, c.Id)->LoadMetadata(fContainer.get(), nullptr, nullptr);
        EXPECT_EQ(Relations().size(), c.Relations) << c.Ordinal << c.Id;
    }
    // Without ordinal and id every pair belongs to the one key.
    EXPECT_EQ(Relations(), QStringList{"orders: id,no,id -> lines(order_id,order_no,ref_id)"});
}

TEST_F(RelationFetcherTest, ListModeSplitsFieldListsAndTrimsThem) {
    // The space in "a; b" is there on purpose: the parts must be trimmed after the split.
    auto rows = Rows({"PK_TABLE", "PK_COLUMN", "FK_TABLE", "FK_COLUMN"},
                     {{"lines", "a; b", "shipments", "x;y"},
                      {"gone", "a", "shipments", "z"},
                      {"orders", "id", "lines", "order_id"}});
    auto fetcher = Fetcher(rows.get(), false, false);
    // Setting a separator switches to list mode, where each row is a complete key.
    fetcher->SetFieldsSeparator(QStringLiteral(";"));
    fetcher->LoadMetadata(fContainer.get(), nullptr, nullptr);
    // The parts are paired by position, a with x and b with y.
    EXPECT_EQ(Relations(),
              (QStringList{"orders: id -> lines(order_id)", "lines: a,b -> shipments(x,y)"}));
}

TEST_F(RelationFetcherTest, InvertedRelationsAreStoredOnTheReferencingTable) {
    // Must be set before the load, which decides by it on which table a relation is stored.
    fContainer->SetLoadInvertedRelations(true);
    auto rows = Rows(kRowColumns, {{"orders", "id", "lines", "order_id", 1, {}}});
    Fetcher(rows.get(), true, false)->LoadMetadata(fContainer.get(), nullptr, nullptr);
    // Compared with the usual form, "orders: id -> lines(order_id)", the two sides have changed
    // places.
    EXPECT_EQ(Relations(), QStringList{"lines: order_id -> orders(id) ~"});
}

TEST_F(RelationFetcherTest, LoadingTwiceKeepsOneRelationPerKey) {
    const std::vector<QVariantList> data = {{"orders", "id", "lines", "order_id", 1, {}},
                                            {"lines", "id", "shipments", "line_id", 1, {}}};
    // The rows are built anew for each pass, but the container is kept. The second pass finds the
    // same keys on the tables and adds nothing.
    for (int pass = 0; pass < 2; ++pass) {
        auto rows = Rows(kRowColumns, data);
        Fetcher(rows.get(), true, false)->LoadMetadata(fContainer.get(), nullptr, nullptr);
    }
    EXPECT_EQ(Relations(),
              (QStringList{"orders: id -> lines(order_id)", "lines: id -> shipments(line_id)"}));
}

TEST_F(RelationFetcherTest, EmptyCatalogColumnIsNoDatabase) {
    // One row has an empty database and the other a null one. Both must still find their tables,
    // which were created without a database.
    auto rows =
        Rows({"PK_DB", "PK_TABLE", "PK_COLUMN", "FK_TABLE", "FK_COLUMN"},
             {{"", "orders", "id", "lines", "order_id"}, {{}, "lines", "id", "shipments", "l"}});
    auto fetcher = Fetcher(rows.get(), false, false);
    fetcher->SetPkDatabaseFieldName(QStringLiteral("PK_DB"));
    fetcher->SetFieldsSeparator(QStringLiteral(";"));
    fetcher->LoadMetadata(fContainer.get(), nullptr, nullptr);
    // A database name taken from either cell would have kept its row from matching, and the count
    // would be lower.
    EXPECT_EQ(Relations().size(), 2);
}

TEST_F(RelationFetcherTest, DefaultNamesStandInForMissingColumns) {
    auto rows = Rows({"PK_COLUMN", "FK_TABLE", "FK_COLUMN"}, {{"id", "lines", "order_id"}});
    // Not made with the Fetcher helper, because that names a PK_TABLE column, which these rows do
    // not have.
    TqvMetadataRelationsFetcherFromDataset fetcher(Context(), nullptr);
    fetcher.SetDataset(rows.get());
    fetcher.SetPkFieldName(QStringLiteral("PK_COLUMN"));
    fetcher.SetFkNameFieldName(QStringLiteral("FK_TABLE"));
    fetcher.SetFkFieldName(QStringLiteral("FK_COLUMN"));
    // Used as the referenced table for the rows, since no column gives its name.
    fetcher.SetDefaultPrimaryObjectName(QStringLiteral("orders"));
    fetcher.SetFieldsSeparator(QStringLiteral(";"));
    fetcher.LoadMetadata(fContainer.get(), nullptr, nullptr);
    EXPECT_EQ(Relations(), QStringList{"orders: id -> lines(order_id)"});
}

TEST_F(RelationFetcherTest, AbortStopsBeforeTheNextKey) {
    auto rows = Rows(kRowColumns, {{"orders", "id", "lines", "order_id", 1, {}}});
    // The request is made before the load starts, and the load does not reset it, so not even the
    // first key is stored.
    fContainer->AbortMetadataLoading();
    Fetcher(rows.get(), true, false)->LoadMetadata(fContainer.get(), nullptr, nullptr);
    EXPECT_TRUE(Relations().isEmpty());
}

TEST_F(RelationFetcherTest, QueryLayerRunsItsQueryAndFreesTheDataset) {
    // A single row is enough for one relation, although neither the ordinal nor the key id column
    // is named to this fetcher.
    ServeRows(QStringLiteral("select fk"), kRowColumns, {{"orders", "id", "lines", "o", 1, {}}});
    TqvMetadataRelationsFetcherFromQuery fetcher(Context(), fConnection.get());
    fetcher.SetQuery(QStringLiteral("select fk"));
    NameColumns(fetcher);
    fetcher.LoadMetadata(fContainer.get(), nullptr, nullptr);
    EXPECT_EQ(Relations(), QStringList{"orders: id -> lines(o)"});
    EXPECT_FALSE(fetcher.IsDatasetCreated());

    // Changes the answer for the same text. The fetcher is used again as it is and runs its query
    // anew, so the second load meets the error.
    Server().SetError(QStringLiteral("select fk"), QStringLiteral("denied"));
    EXPECT_THROW(fetcher.LoadMetadata(fContainer.get(), nullptr, nullptr), EqvQueryBuilderError);
}
