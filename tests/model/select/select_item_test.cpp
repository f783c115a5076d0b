/*
 * Checks a single row of the select list: its expression, aggregate, alias, condition cells,
 * grouping and sorting. A test either loads a whole SELECT or fills the first row from a text,
 * changes one part, and looks at what that did to the other parts. Much of this is coupled: a new
 * expression can drop the alias, the aggregate or the sorting, and an aggregate decides between
 * WHERE and HAVING. Effects on the list are read from its ORDER BY count or from the SELECT
 * written back.
 */
#include "select_test_fixture.h"

#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/context/sql_context.h"
#include "model/sub_query.h"
#include "platform/runtime/exceptions.h"

namespace {

class SelectItemTest : public SelectTest {
protected:
    // The first row, holding the expression of the text.
    TqvSelectItem* Row(const QString& AExpression) {
        TqvSelectItem* item = Item(0);
        item->SetExpressionString(AExpression);
        return item;
    }
    // Each call parses a new tree, so no two cells are given the same node.
    std::unique_ptr<TSQLExpressionItem> Condition(const QString& AText) {
        return Context()->ParseLogicalExpression(AText, false, false);
    }
};

TEST_F(SelectItemTest, StarRowsAreSelectableButOnlyCountedStarsSortOrTakeAliases) {
    LoadSelect("select *, count(*) from t");
    // Both rows hold a star as their expression; the aggregate of the second is what makes it
    // sortable and open to aliases and conditions.
    TqvSelectItem* star = Item(0);
    TqvSelectItem* count = Item(1);
    EXPECT_EQ(Text(count->AggregateName()), "Count");
    for (TqvSelectItem* item : {star, count})
        EXPECT_TRUE(item->IsCanSelect());
    EXPECT_FALSE(star->IsCanSort());
    EXPECT_FALSE(star->IsSupportsAlias());
    EXPECT_FALSE(star->IsSupportConditions());
    EXPECT_TRUE(count->IsCanSort());
    EXPECT_TRUE(count->IsSupportsAlias());
    EXPECT_TRUE(count->IsSupportConditions());
    EXPECT_FALSE(star->IsCanGrouping());
    EXPECT_FALSE(count->IsCanGrouping());
    // Without its aggregate count(*) is a bare star, which is not given out as an expression; with
    // the aggregate applied it is Count(*).
    EXPECT_EQ(count->GetExpression(false), nullptr);
    EXPECT_EQ(Text(count->GetExpression(true).get()), "Count(*)");
}

TEST_F(SelectItemTest, CellsMergeByTheirMode) {
    TqvSelectItem* a = Row("a");
    // The cell text leaves out the left operand, since the row supplies it: a > 1 shows as > 1.
    a->AddCondition(0, Condition("a > 1 and a < 5"), false);
    a->AddCondition(0, Condition("a > 7 and a < 9"), false);
    // One flat AND.
    EXPECT_EQ(a->GetConditionString(0), "> 1 And < 5 And > 7 And < 9");
    // In OR mode the AND stays a bracketed operand.
    a->AddCondition(0, Condition("a = 3"), true);
    EXPECT_EQ(a->GetConditionString(0), "( > 1 And < 5 And > 7 And < 9) Or = 3");
    // Only cell 0 exists so far, so adding to cell 2 grows the row to three cells and leaves cell
    // 1 null.
    a->AddCondition(2, Condition("a = 4 or a = 5"), false);
    EXPECT_EQ(a->ConditionsCount(), 3);
    EXPECT_EQ(a->GetASTCondition(1), nullptr);
    EXPECT_EQ(a->GetConditionString(2), "= 4 Or = 5");
    // A negative index must throw before the cells are touched, hence the second look at the
    // count.
    EXPECT_THROW(a->AddCondition(-1, Condition("a = 6"), false), EqvListError);
    EXPECT_EQ(a->ConditionsCount(), 3);
}

TEST_F(SelectItemTest, EmptyingTheLastCellsTrimsTheRow) {
    TqvSelectItem* a = Row("a");
    // The index is zero-based, so filling cell 3 makes four cells, the first three of them empty.
    a->SetCondition(3, Condition("= 1"));
    EXPECT_EQ(a->ConditionsCount(), 4);
    EXPECT_FALSE(a->IsExpressionOnly());
    // Clearing a cell past the end must not grow the row to eight cells.
    a->SetCondition(7, nullptr);
    EXPECT_EQ(a->ConditionsCount(), 4);
    // Cell 3 was the only filled one, so clearing it leaves no conditions and the row is its
    // expression alone again.
    a->SetCondition(3, nullptr);
    EXPECT_TRUE(a->HasNoConditions());
    EXPECT_TRUE(a->IsExpressionOnly());
}

struct ExpressionTextCase {
    const char* Text;
    const char* Expression;
    const char* Alias;
};

class ExpressionTextTest : public SelectItemTest,
                           public ::testing::WithParamInterface<ExpressionTextCase> {};

TEST_P(ExpressionTextTest, TextBecomesExpressionAndAlias) {
    const ExpressionTextCase& c = GetParam();
    TqvSelectItem* item = Row(QString::fromUtf8(c.Text));
    EXPECT_EQ(item->ExpressionString(), QString::fromUtf8(c.Expression));
    EXPECT_EQ(item->AliasString(), QString::fromUtf8(c.Alias));
}

// A text that fails to parse keeps a leading quote as the opening one, doubles the quotes inside
// and gains a closing quote: 'a b' c d becomes 'a b'' c d'.
const ExpressionTextCase kExpressionTexts[] = {
    {"  price * 2 ", "price * 2", ""},
    {"x as y", "x", "y"},
    {"t.*", "t.*", ""},
    // What does not parse becomes a string constant.
    {"three words here", "'three words here'", ""},
    {"'open quote", "'open quote'", ""},
    {"'a b' c d", "'a b'' c d'", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExpressionTextTest, ::testing::ValuesIn(kExpressionTexts));

TEST_F(SelectItemTest, AnEmptyTextEmptiesTheRowButNotTheOutputFlag) {
    LoadSelect("select a as x from t where a > 1 order by a");
    TqvSelectItem* a = Item(0);
    // The alias, the condition and the place in ORDER BY go together with the expression. The row
    // then adds no select item, so the list is written as all columns.
    a->SetExpressionString(QString());
    EXPECT_EQ(a->Expression(), nullptr);
    EXPECT_EQ(a->AliasString(), "");
    EXPECT_TRUE(a->HasNoConditions());
    EXPECT_EQ(a->SortType(), stNone);
    EXPECT_EQ(List()->OrderByItemsCount(), 0);
    EXPECT_EQ(Written(), Normal("select *"));
}

TEST_F(SelectItemTest, AnExpressionNeedsASyntaxProvider) {
    TqvSelectItem* a = Row("a");
    Context()->SetSyntaxProvider(nullptr);
    EXPECT_THROW(a->SetExpressionString("b"), EqvException);
    // The provider goes back before the text is read, and the refused call must have left the old
    // expression in place.
    Context()->SetSyntaxProvider(Universal.get());
    EXPECT_EQ(a->ExpressionString(), "a");
}

TEST_F(SelectItemTest, ARowDropsWhatALogicalExpressionDoesNotAllow) {
    LoadSelect("select a as x from t group by a order by x");
    TqvSelectItem* a = Item(0);
    // In the universal dialect a condition is not a value to output or sort by, so the output
    // flag, alias and sorting go, while the grouping stays.
    a->SetExpressionString("a > 1");
    EXPECT_FALSE(a->Select());
    EXPECT_EQ(a->AliasString(), "");
    EXPECT_EQ(a->SortType(), stNone);
    EXPECT_EQ(List()->OrderByItemsCount(), 0);
    EXPECT_TRUE(a->Grouping());
    // Asking for output again throws instead of being ignored, and the flag must still be off
    // afterwards.
    EXPECT_THROW(a->SetSelect(true), EqvException);
    EXPECT_FALSE(a->Select());

    // A dialect where conditions are values lets the row keep them.
    Universal->SetUsedServer(ustMySQL);
    a->SetSelect(true);
    a->SetAliasString("x");
    // Output and alias had to be set again by hand because the switch of server does not bring
    // them back. The grouping was never lost, and the dropped ORDER BY stays away.
    EXPECT_EQ(Written(), "Select a > 1 As x Group By a > 1");
}

TEST_F(SelectItemTest, AggregatesMoveTheRowBetweenWhereAndHaving) {
    TqvSelectItem* a = Row("a");
    a->SetGrouping(true);
    const std::unique_ptr<TSQLExpressionItem> count = Context()->ParseExpression("count(x)");
    // A row is either grouped or aggregated: setting the aggregate clears the grouping and moves
    // the row's conditions from WHERE to HAVING.
    a->SetAggregate(static_cast<const TSQLExpressionAggregate*>(count.get()));
    EXPECT_FALSE(a->Grouping());
    EXPECT_EQ(a->ConditionsType(), ctHaving);
    EXPECT_EQ(Text(a->GetExpression(true).get()), "Count(a)");
    a->SetAggregatePrefix(ppDistinct);
    EXPECT_EQ(Text(a->GetExpression(true).get()), "Count(Distinct a)");
    // Removing the aggregate must also reset the DISTINCT set above, or a later aggregate would
    // inherit it.
    a->SetAggregate(nullptr);
    EXPECT_EQ(a->ConditionsType(), ctWhere);
    EXPECT_EQ(a->AggregatePrefix(), ppAll);
}

TEST_F(SelectItemTest, AnExpressionThatTakesNoAggregateLosesIt) {
    LoadSelect("select sum(distinct a) from t");
    TqvSelectItem* a = Item(0);
    a->SetExpressionString("a > 1");
    EXPECT_EQ(a->Aggregate(), nullptr);
}

TEST_F(SelectItemTest, SortingJoinsAndLeavesOrderBy) {
    LoadSelect("select a, b, c from t order by a");
    TqvSelectItem* c = Item(2);
    // Sort places are zero-based and a holds place 0, so c joins behind it at place 1.
    c->SetSortType(stDesc);
    EXPECT_EQ(c->SortOrder(), 1);
    // Moving c to place 0 pushes a back to place 1; neither row moves in the select list itself.
    c->SetSortOrder(0);
    EXPECT_EQ(Written(), Normal("select a, b, c order by c desc, a"));
    c->SetSortType(stNone);
    EXPECT_EQ(c->SortOrder(), -1);

    // A place outside ORDER BY is refused before anything changes.
    TqvSelectItem* b = Item(1);
    // ORDER BY holds only a here, so place 2 would leave place 1 unfilled.
    EXPECT_THROW(b->SetSortOrder(2), EqvListError);
    EXPECT_EQ(b->SortType(), stNone);
    // Giving a valid place to an unsorted row also makes it a sorted one, without a separate
    // SetSortType call.
    b->SetSortOrder(0);
    EXPECT_EQ(Written(), Normal("select a, b, c order by b, a"));
}

TEST_F(SelectItemTest, ARowThatGoesLeavesEveryList) {
    LoadSelect("select a, b from t where b = 1 order by b");
    // Row b is an output column, carries a condition and is a sort key, so freeing it has to clear
    // all three uses. Only a and the trailing empty row remain.
    Item(1)->Free();
    EXPECT_EQ(List()->OrderByItemsCount(), 0);
    EXPECT_EQ(Expressions(), QStringList({"a", ""}));
    EXPECT_EQ(Written(), Normal("select a"));
}

TEST_F(SelectItemTest, AliasesAreQuotedWhereTheyMustBe) {
    TqvSelectItem* a = Row("a");
    a->SetAliasString(" my name ");
    EXPECT_EQ(a->AliasString(), "my name");
    // AliasString gives the bare name and AliasSql the form written into the query, here quoted
    // because of the space.
    EXPECT_EQ(a->AliasSql(), Context()->QuoteIdentifier("my name", true));
    a->SetAliasSql(Context()->QuoteIdentifier("Quoted", true));
    EXPECT_EQ(a->AliasString(), "Quoted");
    // The token is looked up afresh on each call, so no pointer to it is held across a change of
    // the alias.
    const auto aliasToken = [a] { return static_cast<TastTokenIdentifier*>(a->Alias()->Alias()); };
    a->SetAliasString("plain");
    EXPECT_FALSE(aliasToken()->CaseSensitive());
    // Neither plain nor other needs quotes, so the changed flag on the token comes from this
    // option alone.
    Component().SelectListOptionValues.AlwaysQuoteColumnAliases = true;
    a->SetAliasString("other");
    EXPECT_TRUE(aliasToken()->CaseSensitive());
    a->SetAliasString(QString());
    EXPECT_EQ(a->Alias(), nullptr);
}

struct AliasCase {
    const char* Select;
    int Row;
    const char* Alias;
};

class UniqueAliasTest : public SelectItemTest, public ::testing::WithParamInterface<AliasCase> {};

TEST_P(UniqueAliasTest, RowsGetTheFirstFreeName) {
    LoadSelect(QString::fromUtf8(GetParam().Select));
    TqvSelectItem* item = Item(GetParam().Row);
    item->CreateUniqueAlias();
    EXPECT_EQ(item->AliasString(), QString::fromUtf8(GetParam().Alias));
}

// A free name is found by counting up: with Column1 taken the next row gets Column2. A plain
// column's own name counts as taken, so a lone price becomes price1. Aggregates put their function
// in front, and Sum_price is free without a number.
const AliasCase kAliasCases[] = {
    {"select a + b from t", 0, "Column1"},
    {"select a + b as Column1, a - b from t", 1, "Column2"},
    {"select price, t.price from t", 1, "price1"},
    {"select price from t", 0, "price1"},
    {"select sum(price) from t", 0, "Sum_price"},
    {"select sum(a + b) from t", 0, "Sum_Column1"},
    {"select count(*) from t", 0, "Count_Column1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, UniqueAliasTest, ::testing::ValuesIn(kAliasCases));

TEST_F(SelectItemTest, ResultPiecesUseTheAliasWhereTheDialectAllows) {
    LoadSelect("select a + 1 as x from t group by a + 1 order by x");
    TqvSelectItem* x = Item(0);
    // ORDER BY may refer to the alias, while GROUP BY repeats the whole expression in this
    // dialect.
    EXPECT_EQ(Text(x->GetOrderByItem().get()), "x");
    EXPECT_EQ(Text(x->GetGroupByItem().get()), "a + 1");
    std::unique_ptr<TSQLSelectItem> node = x->GetSelectItem();
    EXPECT_EQ(node->Data(), x);
    // Row 1 is the trailing empty row, which has nothing to output.
    EXPECT_EQ(Item(1)->GetSelectItem(), nullptr);
}

TEST_F(SelectItemTest, AggregatedAndGroupableExpressions) {
    // An aggregate inside a sub-query belongs to that sub-query, so it does not make the outer
    // expression aggregated. The string constant is the one case here that cannot be grouped.
    const struct {
        const char* Expression;
        bool Aggregated;
        bool Groupable;
    } cases[] = {
        {"a + sum(b)", true, true}, {"(select sum(b) from u)", false, true},
        {"1", false, true},         {"'x'", false, false},
        {"a + 1", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expression);
        TqvSelectItem* item = Row(QString::fromUtf8(c.Expression));
        EXPECT_EQ(item->IsAggregatedExpression(), c.Aggregated);
        EXPECT_EQ(item->IsCanGrouping(), c.Groupable);
    }
}

// A sub-query keeps whether a column stands below it; a change at the innermost level
// changes the answer for the row around the outermost one.
TEST_F(SelectItemTest, GroupingFollowsAColumnChangedInANestedSubQuery) {
    LoadSelect("select (select (select b from u) from v) as m from t");
    TqvSelectItem* m = Item(0);
    EXPECT_TRUE(m->IsCanGrouping());
    TqvSelectItem* innermost = nullptr;
    // The rows of both nested sub-queries are searched, and the text b is what picks out the
    // innermost one.
    for (TqvSelectItem* item : m->GetChildrenRecursive<TqvSelectItem>(true))
        if (item->ExpressionString() == "b")
            innermost = item;
    ASSERT_NE(innermost, nullptr);
    // The constant replaces the only column below m, so an answer kept at any of the levels has to
    // be worked out again.
    innermost->SetExpressionString("'x'");
    EXPECT_FALSE(m->IsCanGrouping());
    innermost->SetExpressionString("c");
    EXPECT_TRUE(m->IsCanGrouping());
}

TEST_F(SelectItemTest, SubQueriesOfAnExpressionBelongToTheRowAndTakeItsAlias) {
    LoadSelect("select (select max(b) from u) as m, (select 1) + (select 2) as s from t");
    TqvSelectItem* m = Item(0);
    ASSERT_EQ(m->ChildCount(), 1);
    auto* sub = dynamic_cast<TqvSubQuery*>(m->Child(0));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->SubQuerySelectItem(), m);
    EXPECT_EQ(sub->Caption(), "m");
    m->SetAliasString("n");
    EXPECT_EQ(sub->Caption(), "n");

    TqvSelectItem* s = Item(1);
    ASSERT_EQ(s->ChildCount(), 2);
    // With several sub-queries in one expression the alias alone would be ambiguous, so a number
    // counted from 1 is added.
    EXPECT_EQ(dynamic_cast<TqvSubQuery*>(s->Child(0))->Caption(), "s[1]");
    EXPECT_EQ(dynamic_cast<TqvSubQuery*>(s->Child(1))->Caption(), "s[2]");

    // Replacing the expression frees its sub-queries.
    m->SetExpressionString("b");
    EXPECT_EQ(m->ChildCount(), 0);
}

} // namespace
