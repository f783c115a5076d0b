/*
 * Tests the commands behind the union buttons and the design pane by calling their click handlers
 * and menu builders directly, with null as the sender. Menus are checked through the captions that
 * the test component collects, and edits through the SQL or the resulting parts and datasources.
 * Sub-queries and parts are found by position, which shifts when a command adds or moves one, so
 * the tests look them up again afterwards.
 */
#include "edit_test_fixture.h"

#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_statement.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"

namespace {

class ControlsTest : public EditTest {
protected:
    // Finds a CTE by its place in the WITH clause, counted from 0, and gives null if there is
    // none. An index may mean another CTE after one has been inserted.
    TqvSubQuery* CTE(int AIndex) {
        for (TqvSubQuery* subQuery : Root()->GetChildrenRecursive<TqvSubQuery>(true))
            if (subQuery->IsSubQueryCTE() && subQuery->SubQueryCTEIndex() == AIndex)
                return subQuery;
        return nullptr;
    }
};

TEST_F(ControlsTest, TheUnionButtonMenuOffersWhatThePlaceAllows) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT 1 AS x"));
    part->GetPopupMenu(nullptr);
    // A single part has no neighbour to change places with, and a query needs at least one part,
    // so both moves and Remove are disabled.
    EXPECT_EQ(MenuCaptions(), QStringList({"Move Left (disabled)", "Move Right (disabled)", "-",
                                           "New Union Sub-Query", "Copy Union Sub-Query",
                                           "Enclose In Brackets", "Remove (disabled)"}));
    EXPECT_EQ(Component().MenuValidated, 1);
}

TEST_F(ControlsTest, MovingAndBracketingKeepTheOperators) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT 1 AS a UNION ALL SELECT 2 AS b"));
    // The parts change places while the operator stays between them: UNION ALL still joins the two
    // after the move.
    part->MoveRightClick(nullptr);
    // The operator keeps its letters as the model writes them.
    EXPECT_EQ(Sql().toUpper(),
              Normalized(QStringLiteral("SELECT 2 AS b UNION ALL SELECT 1 AS a")).toUpper());

    Load(QStringLiteral("SELECT 1 AS a UNION SELECT 2 AS b UNION ALL SELECT 3 AS c"));
    // Brackets the middle part, where an operator on either side could get lost or be exchanged.
    Root()->PlainUnionSubQueries().at(1)->EncloseInBracketsClick(nullptr);
    EXPECT_EQ(
        Sql().toUpper(),
        Normalized(QStringLiteral("SELECT 1 AS a UNION (SELECT 2 AS b) UNION ALL SELECT 3 AS c"))
            .toUpper());
}

TEST_F(ControlsTest, NewAndRemovedPartsChangeTheActivePart) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT 1 AS a"));
    part->NewUnionSubQueryClick(nullptr);
    ASSERT_EQ(Root()->PlainUnionSubQueries().size(), 2);
    TqvUnionSubQuery* added = Root()->PlainUnionSubQueries().at(1);
    // The new part becomes the active one, so what the user adds next goes there.
    EXPECT_EQ(Root()->ActiveUnionSubquery(), added);
    added->RemoveClick(nullptr);
    EXPECT_EQ(Root()->PlainUnionSubQueries().size(), 1);
}

TEST_F(ControlsTest, DeletingTheSelectionRemovesEverySelectedBox) {
    TqvUnionSubQuery* part = Load(QStringLiteral("SELECT * FROM a, b, c, d"));
    // The selection is offered for reading only, so the cast lets the test fill it as a user's
    // selection would. It changes the part's own list, not a copy.
    auto& selection = const_cast<QList<TqvDatasource*>&>(part->DataSourcesSelection());
    // Selects neighbours as well as the last box, so that a deletion which skips entries while the
    // list shrinks would show. c has to be the one left.
    for (const char* name : {"a", "b", "d"})
        selection.append(Datasource(part, name));
    EXPECT_TRUE(part->IsDataSourceSelected(Datasource(part, "b")));
    part->DeleteSelectionDataSources();
    EXPECT_TRUE(part->DataSourcesSelection().isEmpty());
    EXPECT_EQ(DatasourceNames(part), QStringList({"c"}));
}

TEST_F(ControlsTest, TheDesignPaneMenuOffersTheCTEsBeforeThisOne) {
    UseTestDialect();
    Load(QStringLiteral("WITH a AS (SELECT 1 AS x), b AS (SELECT 2 AS y UNION SELECT 3 AS y), "
                        "c AS (SELECT 4 AS z) SELECT * FROM t"));
    TqvSubQuery* b = CTE(1);
    ASSERT_NE(b, nullptr);
    // The second part of b's union may refer to b itself, as a recursive CTE does, and to a, which
    // is defined earlier. c comes later and is not offered. The first part starts the recursion
    // and so may not name b.
    b->PlainUnionSubQueries().at(1)->GetPopupMenuWA(nullptr);
    const QStringList captions = MenuCaptions();
    EXPECT_TRUE(captions.contains("a"));
    EXPECT_TRUE(captions.contains("b"));
    EXPECT_FALSE(captions.contains("c"));
    b->PlainUnionSubQueries().at(0)->GetPopupMenuWA(nullptr);
    EXPECT_FALSE(MenuCaptions().contains("b"));

    Load(QStringLiteral("SELECT * FROM t"));
    Root()->FirstSelect()->GetPopupMenuWA(nullptr);
    EXPECT_TRUE(MenuCaptions().contains("Add Common Table Expression"));
}

TEST_F(ControlsTest, ANewCTEGoesNextToTheCTEItWasMadeFrom) {
    UseTestDialect();
    Load(QStringLiteral("WITH a AS (SELECT 1 AS x), b AS (SELECT 2 AS y) SELECT * FROM t"));
    // Taken before the click: b is at index 1 now and moves to 2, because the new CTE is put in
    // front of it. It has to stand there for b to be able to use it, which is why b's select gets
    // it as a datasource.
    TqvUnionSubQuery* inB = CTE(1)->FirstSelect();
    inB->AddNewCTEClick(nullptr);
    TSQLWithClause* clause = Root()->SubQueryAST()->WithClause();
    ASSERT_EQ(clause->Count(), 3);
    const QString name = clause->GetItems(1)->Name()->Token();
    EXPECT_TRUE(name.startsWith(QStringLiteral("Query"))) << name.toStdString();
    EXPECT_EQ(DatasourceNames(CTE(2)->FirstSelect()), QStringList({name}));

    // From the main query the new CTE is added as the fourth, and the select reads from it beside
    // t, hence two datasources.
    Root()->FirstSelect()->AddNewCTEClick(nullptr);
    EXPECT_EQ(clause->Count(), 4);
    EXPECT_EQ(DatasourceNames(Root()->FirstSelect()).size(), 2);
}

} // namespace
