/*
 * Checks which tables and columns a select statement reports as used, for the whole statement and
 * for single columns, star items and output fields. Stats binds a query, prepares its statistics
 * and repeats the calculation until a round adds nothing; Objects and ColumnNames then turn the
 * entries of one node into short strings to compare. The order matters, because preparing clears
 * what an earlier calculation left.
 */
#include "binding_test_fixture.h"

#include "core/sql/ast/statements/query_stats.h"
#include "core/sql/ast/statements/select_items.h"

namespace {

class QueryStatisticsTest : public BindingTest {
protected:
    // Both tables have a y, while x is only in a and z only in b, so queries over both can name x
    // and z without a prefix.
    QueryStatisticsTest() {
        fA = AddTable("a", {"x", "y"});
        fB = AddTable("b", {"y", "z"});
    }

    // Parses, fixes up and computes the statistics to their fixed point.
    std::unique_ptr<TSQLSelectStatement> Stats(const char* AText) {
        std::unique_ptr<TSQLSelectStatement> statement = Bind(QString::fromLatin1(AText));
        statement->PrepareCalcStatisticsRecursive();
        int rounds = 0;
        // A positive result means that the round added something, so the tree is ready only after
        // a round that returns zero. The tenth productive round counts as a failure.
        while (statement->CalcStatisticsRecursive() > 0)
            EXPECT_LT(++rounds, 10) << "no fixed point";
        return statement;
    }

    // "name(alias,alias)" per object entry of a node or field.
    template <class T>
    static QStringList Objects(const T* ANode) {
        QStringList objects;
        const TqvStatsObjects* stats = ANode->UsedDatabaseObjects();
        for (int i = 0; i < stats->Count(); ++i) {
            QStringList aliases;
            // A source without an alias contributes no token, so table a used alone reads "a()".
            for (int a = 0; a < stats->GetItems(i)->Aliases()->Count(); ++a)
                aliases << stats->GetItems(i)->Aliases()->GetItems(a)->Token();
            objects << stats->GetItems(i)->Name()->QualifiedName() + "(" + aliases.join(',') + ")";
        }
        return objects;
    }

    // "object.column" per column entry of a node or field.
    template <class T>
    static QStringList ColumnNames(const T* ANode) {
        QStringList columns;
        const TqvStatsColumns* stats = ANode->UsedDatabaseObjectColumns();
        for (int i = 0; i < stats->Count(); ++i)
            columns << stats->GetItems(i)->ObjectName()->QualifiedName() + "." +
                           stats->GetItems(i)->Name()->QualifiedName();
        return columns;
    }

    TqvMetadataTable* fA;
    TqvMetadataTable* fB;
};

TEST_F(QueryStatisticsTest, EachObjectIsReportedOnceWithAllItsAliases) {
    // Four references through two aliases shrink to one object and two columns: p.x and q.x give
    // a.x, q.y and p.y give a.y.
    const auto statement = Stats("select p.x, q.y, q.x from a p, a q where p.y = 1");
    EXPECT_EQ(Objects(statement.get()), QStringList{"a(p,q)"});
    EXPECT_EQ(statement->UsedDatabaseObjects()->GetItems(0)->MetadataObject(), fA);
    EXPECT_EQ(ColumnNames(statement.get()), (QStringList{"a.x", "a.y"}));
    const TqvStatsColumn* x = statement->UsedDatabaseObjectColumns()->GetItems(0);
    EXPECT_EQ(x->MetadataObject(), fA);
    EXPECT_EQ(x->MetadataField(), fA->Fields()->GetItems(0));

    // A table used without any column is still used.
    EXPECT_EQ(Objects(Stats("select 1 from b r").get()), QStringList{"b(r)"});
}

TEST_F(QueryStatisticsTest, UnknownObjectsAreMatchedByName) {
    // Both halves of the union name c as p, and the result holds neither a second entry nor a
    // second alias.
    const auto statement = Stats("select p.k from c p union select p.m from c p");
    EXPECT_EQ(Objects(statement.get()), QStringList{"c(p)"});
    EXPECT_EQ(statement->UsedDatabaseObjects()->GetItems(0)->MetadataObject(), nullptr);
    // Columns the source does not list are named by the table and the column.
    EXPECT_EQ(ColumnNames(statement.get()), (QStringList{"c.k", "c.m"}));
}

TEST_F(QueryStatisticsTest, DerivedTablesAndCTEsReportTheTablesBehindThem) {
    const auto derived = Stats("select q.x from (select x from a) q");
    // The select list comes before FROM in the tree, so the first column is the outer q.x; its
    // entries name a.x, not the derived table q.
    const TSQLObjectColumn* outer = Columns(derived.get()).front();
    EXPECT_EQ(Objects(outer), QStringList{"a()"});
    EXPECT_EQ(ColumnNames(outer), QStringList{"a.x"});
    EXPECT_EQ(outer->UsedDatabaseObjectColumns()->GetItems(0)->MetadataField(),
              fA->Fields()->GetItems(0));
    EXPECT_EQ(Objects(derived.get()), QStringList{"a()"});

    // The outer query reads only c.x, yet b.z is listed because the query inside the CTE uses it.
    // The name c itself does not appear.
    const auto cte = Stats("with c as (select x, z from a, b) select c.x from c");
    EXPECT_EQ(Objects(cte.get()), (QStringList{"a()", "b()"}));
    EXPECT_EQ(ColumnNames(cte.get()), (QStringList{"a.x", "b.z"}));
}

TEST_F(QueryStatisticsTest, StarItemsAndOutputFieldsCarryTheColumnsTheySelect) {
    const auto statement = Stats("select p.*, z as w from a p, b");
    QStringList all = ColumnNames(statement.get());
    all.sort();
    EXPECT_EQ(all, (QStringList{"a.x", "a.y", "b.z"}));
    const auto star = NodesOf<TSQLSelectItemAllTableColumns>(statement.get()).front();
    EXPECT_EQ(ColumnNames(star), (QStringList{"a.x", "a.y"}));
    const TqvMetadataFieldsList* output = Block(statement.get())->FieldsList();
    // p.* yields x and y as fields 0 and 1; field 2 is called w but still reports the stored name
    // b.z.
    ASSERT_EQ(output->Count(), 3);
    EXPECT_EQ(ColumnNames(output->GetItems(1)), QStringList{"a.y"});
    EXPECT_EQ(ColumnNames(output->GetItems(2)), QStringList{"b.z"});
}

TEST_F(QueryStatisticsTest, AComputedTreeAddsNothingMore) {
    const auto statement = Stats("select x, (select max(z) from b) from a");
    EXPECT_EQ(statement->CalcStatisticsRecursive(), 0);
    // A new preparation starts again from empty collections.
    statement->PrepareCalcStatisticsRecursive();
    EXPECT_EQ(statement->UsedDatabaseObjects()->Count(), 0);
    EXPECT_GT(statement->CalcStatisticsRecursive(), 0);
}

// Statistics of output fields copied into a copy of the tree stay with the copy.
TEST_F(QueryStatisticsTest, CopiesOfNodesKeepTheirStatistics) {
    const auto statement = Stats("select p.x from a p");
    // The copy is neither prepared nor calculated, so its entries can only have come over with
    // Clone.
    const auto copy = statement->Clone(Context());
    EXPECT_EQ(ColumnNames(copy.get()), QStringList{"a.x"});
    // Assignment keeps entries, not aliases.
    EXPECT_EQ(Objects(copy.get()), QStringList{"a()"});
}

} // namespace
