/*
 * Checks how the statistics lists for objects and columns decide whether an entry is already
 * present. Entries with a metadata object are matched by that object's identity, and entries
 * without one by name, ignoring case. A repeated object adds no entry but passes its alias on to
 * the existing one. The tests also cover merging and assigning whole lists, and the errors raised
 * for missing names, bad indexes and lists of the wrong kind.
 */
#include "statement_test_fixture.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/query_stats.h"
#include "core/sql/ast/tokens.h"
#include "platform/runtime/exceptions.h"

class QueryStatsTest : public StatementTest {
protected:
    // An empty list is allowed and gives a name with no parts, which the assertion test relies on.
    std::unique_ptr<TSQLQualifiedName> Name(std::initializer_list<const char*> AParts) {
        auto name = TSQLQualifiedName::Create(Context());
        for (const char* part : AParts)
            name->AddName(QString::fromLatin1(part), false);
        return name;
    }
    std::unique_ptr<TSQLAliasObjectAlias> Alias(const char* AText) {
        auto alias = TSQLAliasObjectAlias::Create(Context());
        alias->SetAlias(TastTokenIdentifier::Create(Context(), AText, false));
        return alias;
    }
    QStringList Aliases(const TqvStatsObject* AEntry) {
        QStringList texts;
        for (int i = 0; i < AEntry->Aliases()->Count(); ++i)
            texts << AEntry->Aliases()->GetItems(i)->Token();
        return texts;
    }
    TqvMetadataObject* Table(TqvMetadataContainer* AContainer, const char* AName) {
        auto table = TqvMetadataTable::Create(AContainer, Context());
        table->SetName(TastTokenIdentifier::Create(Context(), AName, false).get());
        // The address is taken before the move, since table is null afterwards. The container owns
        // the object, so the result is usable only while the container keeps it.
        TqvMetadataObject* result = table.get();
        AContainer->Add(std::move(table));
        return result;
    }
};

TEST_F(QueryStatsTest, ObjectsMergeAliasesAndMatchUnknownObjectsByName) {
    TqvStatsObjects objects(Context());
    auto t = Name({"T"});
    EXPECT_TRUE(objects.AddObjectIfNotExists(nullptr, t.get(), Alias("A").get()));
    // The result tells whether an entry was added, not whether anything changed: "t" matches "T",
    // so this returns false but still adds alias B. The later "a" counts as a duplicate of "A",
    // and a null alias adds nothing.
    EXPECT_FALSE(objects.AddObjectIfNotExists(nullptr, Name({"t"}).get(), Alias("B").get()));
    EXPECT_FALSE(objects.AddObjectIfNotExists(nullptr, t.get(), Alias("a").get()));
    EXPECT_FALSE(objects.AddObjectIfNotExists(nullptr, t.get(), nullptr));
    ASSERT_EQ(objects.Count(), 1);
    EXPECT_EQ(Aliases(objects.GetItems(0)), QStringList({"A", "B"}));
    EXPECT_EQ(objects.GetItems(0)->Name()->QualifiedName(), "T");
    // The entry holds its own copy of the name, so it does not depend on the caller's node.
    EXPECT_NE(objects.GetItems(0)->Name(), t.get());
    EXPECT_THROW(objects.AddObjectIfNotExists(nullptr, Name({}).get(), nullptr),
                 EqvAssertionFailed);
    EXPECT_THROW(objects.GetItems(1), EqvListError);

    TqvStatsObjects other(Context());
    other.AddObjectIfNotExists(nullptr, t.get(), Alias("C").get());
    other.AddObjectIfNotExists(nullptr, Name({"U"}).get(), nullptr);
    // T is already known and only hands over alias C; U is new, so the result is 1. A null list
    // counts as empty.
    EXPECT_EQ(objects.AddObjects(&other), 1);
    EXPECT_EQ(objects.AddObjects(nullptr), 0);
    EXPECT_EQ(Aliases(objects.GetItems(0)), QStringList({"A", "B", "C"}));

    TqvStatsObjects assigned(Context());
    assigned.Assign(&objects);
    ASSERT_EQ(assigned.Count(), 2);
    // Assign takes over the entries T and U but not the aliases collected for them.
    EXPECT_TRUE(Aliases(assigned.GetItems(0)).isEmpty());
    TqvStatsColumns columns(Context());
    EXPECT_THROW(assigned.Assign(&columns), EqvException);
    assigned.Clear();
    EXPECT_EQ(assigned.Count(), 0);
}

TEST_F(QueryStatsTest, KnownObjectsMatchByIdentity) {
    // Declared before the lists, so it is destroyed after them and the tables outlive the entries
    // that point to them.
    TqvMetadataContainer container(Context());
    TqvMetadataObject* first = Table(&container, "T");
    TqvMetadataObject* second = Table(&container, "T");
    TqvStatsObjects objects(Context());
    EXPECT_TRUE(objects.AddObjectIfNotExists(first, Name({"T"}).get(), nullptr));
    EXPECT_TRUE(objects.AddObjectIfNotExists(second, Name({"T"}).get(), nullptr));
    // The metadata object decides and the name X is ignored. The reverse lookup, with no object,
    // finds nothing even though two entries are called T.
    EXPECT_EQ(objects.FindObject(second, Name({"X"}).get()), objects.GetItems(1));
    EXPECT_EQ(objects.FindObject(nullptr, Name({"T"}).get()), nullptr);

    TqvStatsColumns columns(Context());
    auto t = Name({"T"});
    // The result is the number of columns added. x and X are one column within the same table, but
    // x of the second T is a new one.
    EXPECT_EQ(columns.AddColumnIfNotExists(first, t.get(), nullptr, Name({"x"}).get()), 1);
    EXPECT_EQ(columns.AddColumnIfNotExists(first, t.get(), nullptr, Name({"X"}).get()), 0);
    EXPECT_EQ(columns.AddColumnIfNotExists(second, t.get(), nullptr, Name({"x"}).get()), 1);
    EXPECT_EQ(columns.Count(), 2);
    EXPECT_EQ(columns.GetItems(1)->MetadataObject(), second);
}

TEST_F(QueryStatsTest, ColumnsOfUnknownTablesMatchByNames) {
    TqvStatsColumns columns(Context());
    auto t = Name({"T"});
    EXPECT_EQ(columns.AddColumnIfNotExists(nullptr, t.get(), nullptr, Name({"x"}).get()), 1);
    EXPECT_EQ(columns.AddColumnIfNotExists(nullptr, Name({"t"}).get(), nullptr, Name({"X"}).get()),
              0);
    EXPECT_EQ(columns.AddColumnIfNotExists(nullptr, t.get(), nullptr, Name({"y"}).get()), 1);
    EXPECT_EQ(columns.GetItems(1)->ObjectName()->QualifiedName(), "T");
    EXPECT_EQ(columns.GetItems(1)->Name()->QualifiedName(), "y");

    TqvStatsColumns other(Context());
    other.Assign(&columns);
    EXPECT_EQ(other.Count(), 2);
    EXPECT_EQ(other.AddColumns(&columns), 0);
    // Adding a list to itself finds every column present, so it adds nothing.
    EXPECT_EQ(other.AddColumns(&other), 0);
    // AddColumn skips the duplicate check, so the count grows from 2 to 3 with a second T.x.
    other.AddColumn(nullptr, t.get(), nullptr, Name({"x"}).get());
    EXPECT_EQ(other.Count(), 3);
    EXPECT_EQ(columns.AddColumns(nullptr), 0);

    TqvStatsColumn copy(Context(), nullptr, Name({"a"}).get(), nullptr, Name({"b"}).get());
    copy.Assign(columns.GetItems(0));
    EXPECT_EQ(copy.Name()->QualifiedName(), "x");
    // The object name is required even when the column name is given; a name is likewise required
    // for an object entry.
    EXPECT_THROW(TqvStatsColumn(Context(), nullptr, nullptr, nullptr, t.get()), EqvAssertionFailed);
    EXPECT_THROW(TqvStatsObject(Context(), nullptr, nullptr), EqvAssertionFailed);
}
