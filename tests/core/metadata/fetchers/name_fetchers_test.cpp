// Qualified-name and identifier fetchers: database and schema lists.

#include "fetcher_test_fixture.h"

#include "core/metadata/metadata_fetchers_names.h"
#include "core/sql/ast/node_list.h"

namespace {

// Reads one column of names into two kinds of list, one of qualified names and one of identifiers.
// The tests give both fetchers like input and compare what is kept for duplicates, nulls, missing
// queries and missing columns. The two Names overloads turn either list into plain strings for the
// comparison.
class NameFetcherTest : public FetcherTest {
protected:
    QStringList Names(const TSQLQualifiedNamesList& AList) const {
        QStringList names;
        for (int i = 0; i < AList.Count(); ++i)
            names << AList.GetItems(i)->QualifiedNameWithoutQuotes();
        return names;
    }
    QStringList Names(const TSQLIdentifiersCollection& ACollection) const {
        QStringList names;
        for (int i = 0; i < ACollection.Count(); ++i)
            names << ACollection.GetItems(i)->Token();
        return names;
    }
};

} // namespace

TEST_F(NameFetcherTest, DatabasesKeepDuplicatesSchemasDoNot) {
    const std::vector<QVariantList> rows = {{"  main "}, {"main"}, {{}}, {"other"}};
    auto databases = Rows({"NAME"}, rows);
    TqvQualifiedNamesFetcherFromDataset names(Context(), nullptr);
    // Trimming turns "  main " into "main", which makes the first two rows equal.
    names.SetTrimSpaces(true);
    names.SetDataset(databases.get());
    names.SetNameFieldName(QStringLiteral("NAME"));
    TSQLQualifiedNamesList list(Context());
    names.Load(&list);
    // A null name gives no qualified name.
    EXPECT_EQ(Names(list), (QStringList{"main", "main", "other"}));

    auto schemas = Rows({"NAME"}, rows);
    TqvIdentifiersFetcherFromDataset identifiers(Context(), nullptr);
    identifiers.SetTrimSpaces(true);
    identifiers.SetDataset(schemas.get());
    identifiers.SetNameFieldName(QStringLiteral("NAME"));
    // This collection holds an identifier once, so the four rows give three entries; the second
    // "main" is dropped.
    auto collection = TSQLIdentifiersCollection::Create(Context());
    identifiers.Load(collection.get());
    // ... but one empty identifier.
    EXPECT_EQ(Names(*collection), (QStringList{"main", "", "other"}));
}

TEST_F(NameFetcherTest, EmptyQueriesAndMissingColumns) {
    TqvQualifiedNamesFetcherFromQuery names(Context(), fConnection.get());
    TSQLQualifiedNamesList list(Context());
    try {
        // No query was set, and this fetcher treats that as an error.
        names.Load(&list);
        FAIL() << "no error";
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "TqvQualifiedNamesFetcherFromQuery.CreateDataset: query is empty!");
    }
    EXPECT_EQ(Logger().Matching(QStringLiteral("TqvBaseQualifiedNamesFetcher.Load")).size() >= 2,
              true);

    TqvIdentifiersFetcherFromQuery identifiers(Context(), fConnection.get());
    identifiers.SetNameFieldName(QStringLiteral("NAME"));
    auto collection = TSQLIdentifiersCollection::Create(Context());
    // Also without a query, but this fetcher returns quietly and adds nothing.
    identifiers.Load(collection.get());
    EXPECT_EQ(collection->Count(), 0);

    // The result has a column, but not the NAME that the fetcher was told to read.
    ServeRows(QStringLiteral("select schemas"), {"OTHER"}, {{"x"}});
    identifiers.SetQuery(QStringLiteral("select schemas"));
    EXPECT_THROW(identifiers.Load(collection.get()), EqvDatabaseError);

    // Serves new rows for the same query. "x" and "X" count as one identifier, and the spelling
    // that came first stays.
    ServeRows(QStringLiteral("select schemas"), {"NAME"}, {{"x"}, {"X"}});
    identifiers.Load(collection.get());
    EXPECT_EQ(Names(*collection), QStringList{"x"});
}
