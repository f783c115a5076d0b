/*
 * Builds order by, group by, with and window clauses by hand and checks the text they write, the
 * state their copies keep and the children they report. Nodes are filled first and then moved into
 * their parent, which owns them from there on. The finished node usually goes to
 * ExpectTextAndCopies of the fixture, while properties that the text does not show are checked one
 * by one on a clone. A clause's own text may lack its opening keywords: the order by keywords are
 * built by a separate call.
 */
#include "statement_test_fixture.h"

#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/piped_builder.h"

class ClausesTest : public StatementTest {
protected:
    std::unique_ptr<TSQLOrderByItem> OrderItem(const char* AName, TSQLOrderByOrders ASort,
                                               TSQLOrderByNullOrdering ANulls) {
        auto item = TSQLOrderByItem::Create(Context());
        item->SetExpression(Id(AName));
        item->Sort = ASort;
        item->NullOrdering = ANulls;
        return item;
    }
    // Gives an item with the smallest sub-query these tests need, written as "b As (Select *)".
    // The block is completed before it is moved into the statement, because the local pointer is
    // empty after the move.
    std::unique_ptr<TSQLWithClauseItem> Cte(const char* AName) {
        auto item = TSQLWithClauseItem::Create(Context());
        item->SetName(TastTokenIdentifier::Create(Context(), AName, false));
        auto statement = TSQLSubSelectStatement::Create(Context());
        auto block = TSQLSubQuerySelectExpression::Create(Context());
        // The list has to be set before the next line can add to it through SelectItems().
        block->SetSelectItems(TSQLSelectItems::Create(Context()));
        block->SelectItems()->Add(TSQLSelectItemAllColumns::Create(Context()));
        statement->Add(std::move(block));
        item->SetSubQuery(std::move(statement));
        return item;
    }
};

TEST_F(ClausesTest, OrderByItemsWriteSortAndNullOrdering) {
    auto withPost = OrderItem("c", obAsc, obnDefault);
    // The post expression is a free run of nodes written straight after the sorted expression, as
    // in "c Collate X".
    withPost->SetPostExpression(TastNodeWithList::Create(Context()));
    withPost->PostExpression()->Keyword("Collate").Space(3).Keyword("X");

    std::vector<std::pair<const char*, std::unique_ptr<TastNode>>> cases;
    // Ascending order and the default null ordering write nothing; only "Desc" and an explicit
    // null ordering appear in the text.
    cases.emplace_back("a", OrderItem("a", obAsc, obnDefault));
    cases.emplace_back("a Desc", OrderItem("a", obDesc, obnDefault));
    cases.emplace_back("a Nulls First", OrderItem("a", obAsc, obnNullsFirst));
    cases.emplace_back("a Desc Nulls Last", OrderItem("a", obDesc, obnNullsLast));
    cases.emplace_back("c Collate X", std::move(withPost));
    for (const auto& [expected, node] : cases) {
        SCOPED_TRACE(expected);
        ExpectTextAndCopies(node.get(), QString::fromLatin1(expected));
    }

    auto clause = TSQLOrderByClause::Create(Context());
    clause->Add(OrderItem("a", obDesc, obnDefault));
    clause->Add(OrderItem("b", obAsc, obnDefault));
    // Has no effect on the clause's own text, which stays "a Desc, b". It shows only in the
    // keywords built below.
    clause->Siblings = true;
    ExpectTextAndCopies(clause.get(), "a Desc, b");
    Builder()->BeginBuild();
    clause->BuildOrderByKeywords(Builder(), Builder()->MainQueryFormat());
    Builder()->EndBuild();
    EXPECT_EQ(Builder()->Result(), "Order Siblings By");
    auto copy = clause->Clone(Context());
    // A copy that lost this flag would still write the same item text, so the flag is checked
    // directly.
    EXPECT_TRUE(copy->Siblings);
    EXPECT_EQ(copy->GetItems(0)->Sort, obDesc);
}

TEST_F(ClausesTest, GroupByListsWithCubeRollupAndStar) {
    auto plain = TSQLGroupByList::Create(Context());
    plain->Add(Id("a"));
    plain->Add(Id("b"));
    ExpectTextAndCopies(plain.get(), "a, b");

    auto rollupStar = TSQLGroupByList::Create(Context());
    // Stays in the list but is not written: with GroupByStar set, the star takes the place of the
    // items.
    rollupStar->Add(Id("ignored"));
    rollupStar->GroupByStar = true;
    rollupStar->GroupByType = gbtRollup;
    ExpectTextAndCopies(rollupStar.get(), "Rollup(*)");

    // Changing the type on a clone leaves the plain list as it was, and the same items are now
    // wrapped as "Cube(a, b)".
    auto cube = plain->Clone(Context());
    cube->GroupByType = gbtCube;
    ExpectTextAndCopies(cube.get(), "Cube(a, b)");
}

TEST_F(ClausesTest, WithClauseBreaksAfterEveryComma) {
    auto with = TSQLWithClause::Create(Context());
    auto recursive = TastTokenKeyword::Create(Context(), "Recursive");
    with->SetRecursive(std::move(recursive));
    auto first = Cte("a");
    // The column names are optional. The first item has them and writes "a(x, y)", the second has
    // none and writes no brackets after its name.
    first->SetColumnNamesList(TastAliasExpressionsList::Create(Context()));
    for (const char* name : {"x", "y"}) {
        auto alias = TSQLAliasExpression::Create(Context());
        alias->SetAlias(TastTokenIdentifier::Create(Context(), name, false));
        first->ColumnNamesList()->Add(std::move(alias));
    }
    with->Add(std::move(first));
    with->Add(Cte("b"));
    ExpectTextAndCopies(with.get(), "With Recursive a(x, y) As (Select *), b As (Select *)");

    TSQLBuilderPiped piped;
    // The comma ends the first line and does not start the second, and there is no break inside an
    // item, so two items make exactly two lines.
    const QStringList lines = Lines(with->SimpleSQL(&piped));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(','));
    EXPECT_EQ(lines[1], "b As (Select *)");

    TastNodeBaseList children;
    with->GetMyChildren(children);
    ASSERT_EQ(children.size(), 3u);
    // The keyword is written near the front but reported after the items, so indexes 0 and 1 are
    // the items themselves.
    EXPECT_EQ(children[2], with->Recursive());
}

TEST_F(ClausesTest, WindowItemsAndList) {
    auto clause = TSQLWindowClause::Create(Context());
    for (const char* name : {"w1", "w2"}) {
        auto item = TSQLWindowItem::Create(Context());
        item->SetName(TastTokenIdentifier::Create(Context(), name, false));
        item->SetDefinition(TastNodeWithList::Create(Context()));
        item->Definition()->Keyword("Order").Space(3).Keyword("By").Space(3).Symbol("x");
        clause->Add(std::move(item));
    }
    // An item is checked alone as well as in its clause, which shows that the comma comes from the
    // list and not from the item.
    ExpectTextAndCopies(clause->GetItems(0), "w1 As (Order By x)");
    ExpectTextAndCopies(clause.get(), "w1 As (Order By x), w2 As (Order By x)");
}

TEST(NewFieldNameTest, KeepsTheNameGiven) {
    TqvNewFieldName name("n");
    EXPECT_EQ(name.NewFieldName(), "n");
}
