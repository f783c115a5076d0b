/*
 * Checks a single SELECT of a query, alone or within a union: the text of its clauses, replacing
 * or clearing that text, destroying parts, and the sources it offers to expressions. The SELECT's
 * FROM, select list and ordering live in model objects, while the held syntax node keeps what the
 * model doesn't rebuild, so several tests look at both. Tests load a statement, change one part
 * and then compare the SQL of the whole query, which also shows that the neighbouring parts and
 * the set operators survived.
 */
#include "from_test_fixture.h"

#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/select_list.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

namespace {

class UnionSubQueryTest : public FromTest {
protected:
    // The list holds the SELECTs of the union in written order. AIndex must lie within it, and the
    // list shrinks when a part is destroyed.
    TqvUnionSubQuery* Part(int AIndex) { return Root()->PlainUnionSubQueries()[AIndex]; }
};

TEST_F(UnionSubQueryTest, ASelectWithoutFromHasNoDatasourcesButLoadsAndNotifies) {
    // The count is taken before the load and compared with it, so notifications from setting up
    // the fixture don't matter.
    const int changes = Component().QueryChanged;
    TqvUnionSubQuery* part = Load("SELECT 1 + 2");
    EXPECT_GT(Component().QueryChanged, changes);
    // The FROM clause object exists even when the statement has no FROM; it is just empty.
    EXPECT_EQ(part->FromClause()->Count(), 0);
    EXPECT_EQ(part->FromClauseString(), "");
    EXPECT_EQ(part->SelectListString(), "1 + 2");
    EXPECT_EQ(Sql(), Normalized("SELECT 1 + 2"));
}

TEST_F(UnionSubQueryTest, TheClauseStringsCarryNoKeywords) {
    TqvUnionSubQuery* part = Load("SELECT DISTINCT a, b FROM t JOIN u ON t.x = u.y WHERE a > 5 "
                                  "GROUP BY a, b HAVING b < 2");
    EXPECT_EQ(part->SelectListString(), "a, b");
    EXPECT_EQ(part->FromClauseString(), "t Inner Join u On t.x = u.y");
    EXPECT_EQ(part->WhereClauseString(), "a > 5");
    EXPECT_EQ(part->GroupByClauseString(), "a, b");
    EXPECT_EQ(part->HavingClauseString(), "b < 2");
    EXPECT_EQ(part->OrderByClauseString(), "");
    // What the model does not rebuild stays in the held node.
    EXPECT_TRUE(part->SQL().startsWith("Select Distinct a, b"));
    // The datasources were moved into the model's own group, so the node has no FROM left, whereas
    // DISTINCT above still comes from it.
    EXPECT_FALSE(part->UnionSubQueryAST()->From());
}

TEST_F(UnionSubQueryTest, ABlankTextGivesASelectOfAllColumnsInTheSamePlaceOfTheUnion) {
    Load("SELECT a FROM t UNION ALL SELECT b FROM u");
    TqvUnionSubQuery* second = Part(1);
    // Text made of spaces counts as empty and isn't parsed, which would fail.
    second->SetSQL("   ");
    EXPECT_EQ(Sql(), Normalized("SELECT a FROM t UNION ALL SELECT *"));
    EXPECT_EQ(second->FromClause()->Count(), 0);

    Provider()->FromMandatory = true;
    second->SetSQL("");
    std::unique_ptr<TSQLSubQuerySelectExpression> select = second->ResultQueryAST();
    // When the dialect demands a FROM clause, the result carries one with no items in it instead
    // of none at all.
    ASSERT_TRUE(select->From());
    EXPECT_EQ(select->From()->Count(), 0);
    // The set operator belongs to the part's place in the union, so replacing the text leaves it
    // alone.
    EXPECT_TRUE(second->UnionAllFlag());
}

TEST_F(UnionSubQueryTest, TheOrderByOfAPartsTextGoesToItsSelectList) {
    TqvUnionSubQuery* part = Load("SELECT a FROM t");
    part->SetSQL("SELECT b FROM u ORDER BY b DESC");
    // ORDER BY is taken out of the node and kept by the select list, from which the clause string
    // and the SQL are written.
    EXPECT_FALSE(part->UnionSubQueryAST()->OrderBy());
    EXPECT_EQ(part->OrderByClauseString(), "b Desc");
    EXPECT_EQ(part->SQL(), Normalized("SELECT b FROM u ORDER BY b DESC"));
    EXPECT_EQ(part->SelectListString(), "b");
    EXPECT_EQ(DatasourceNames(part), QStringList({"u"}));
}

TEST_F(UnionSubQueryTest, ATextThatDoesNotParseChangesNothing) {
    TqvUnionSubQuery* part = Load("SELECT a FROM t JOIN u ON t.x = u.y");
    const QString before = Sql();
    // The error has to come before the old content is dropped: both the SQL and the link must be
    // as they were.
    EXPECT_THROW(part->SetSQL("SELECT FROM WHERE"), EqvSQLError);
    EXPECT_EQ(Sql(), before);
    EXPECT_EQ(part->FromClause()->LinksCount(), 1);

    // Even an empty text needs a syntax provider. The exception is caught by hand because its
    // message is checked too.
    Context()->SetSyntaxProvider(nullptr);
    try {
        part->SetSQL("");
        FAIL() << "no error";
    } catch (const EqvException& e) {
        EXPECT_EQ(e.Message(), "Syntax provider is not specified");
    }
    // The provider goes back before the SQL is written and compared.
    Context()->SetSyntaxProvider(Provider());
    EXPECT_EQ(Sql(), before);
}

TEST_F(UnionSubQueryTest, ClearingKeepsTheSetOperatorOnly) {
    Load("SELECT a FROM t UNION ALL SELECT b FROM u, v WHERE b = 1");
    TqvUnionSubQuery* second = Part(1);
    second->Clear();
    EXPECT_EQ(second->FromClause()->Count(), 0);
    EXPECT_TRUE(second->UnionAllFlag());
    EXPECT_EQ(second->WhereClauseString(), "");
    EXPECT_EQ(Sql(), Normalized("SELECT a FROM t UNION ALL SELECT *"));
}

TEST_F(UnionSubQueryTest, DestroyingAPartMakesItsNeighbourActive) {
    Load("SELECT a FROM t UNION SELECT b FROM u UNION SELECT c FROM v");
    TqvUnionSubQuery* first = Part(0);
    TqvUnionSubQuery* second = Part(1);
    Root()->SetActiveUnionSubquery(first);
    // The last part goes: the one before it becomes active, although the first was.
    Part(2)->Free();
    EXPECT_EQ(Root()->ActiveUnionSubquery(), second);
    // The second part is now the last one, so again the part before it becomes active.
    second->Free();
    EXPECT_EQ(Root()->ActiveUnionSubquery(), first);
    // No neighbour remains, so the active part becomes null and the list is empty.
    first->Free();
    EXPECT_EQ(Root()->ActiveUnionSubquery(), nullptr);
    EXPECT_TRUE(Root()->PlainUnionSubQueries().isEmpty());
}

TEST_F(UnionSubQueryTest, TreesPlacedInAPartSeeItsSourcesInFromOrderFirst) {
    TqvUnionSubQuery* part = Load("SELECT * FROM a, (b JOIN c ON b.x = c.y), d");
    TqvCteItemsList ctes;
    TqvFromSourcesList sources;
    // With true the part's own sources are gathered, and the nested join is flattened in place: a,
    // b, c, d. With false they are left out.
    part->GatherPrepareAndFixupContext(ctes, sources, true);
    TqvFromSourcesList expected;
    for (const char* name : {"a", "b", "c", "d"})
        expected.append(Datasource(part, name)->FromSource());
    EXPECT_EQ(sources, expected);

    // The list is emptied so that the second call's own additions can be seen.
    sources.clear();
    part->GatherPrepareAndFixupContext(ctes, sources, false);
    EXPECT_TRUE(sources.isEmpty());

    // Seen from the part, its datasources stand innermost last to first.
    TqvDatasourcesList visible = part->GetVisibleDatasources();
    EXPECT_EQ(visible, TqvDatasourcesList({Datasource(part, "d"), Datasource(part, "c"),
                                           Datasource(part, "b"), Datasource(part, "a")}));
}

} // namespace
