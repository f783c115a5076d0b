/*
 * Tests how editing a row of the select list changes that row, its neighbours and the messages to
 * the user. The fixture loads three columns of Orders, and the tests drive the rows through their
 * text setters, the UI variants of these and the menu handlers. Rows are looked up by position on
 * each call, so the same accessor can return another row once rows have moved or been added.
 */
#include "derived_test_fixture.h"

#include "core/sql/ast/expressions/functions.h"
#include "model/union_sub_query.h"

namespace {

class EditingTest : public DerivedTest {
protected:
    // Rows 0 to 2 are Price, Customer and OrderDate. After them the list keeps an empty row for
    // new input, which is what LastRow returns as long as it has not been filled.
    EditingTest() { Part("select Orders.Price, Orders.Customer, Orders.OrderDate from Orders"); }
    TqvSelectItem* Price() { return Item(0); }
    TqvSelectItem* Customer() { return Item(1); }
    TqvSelectItem* LastRow() { return Item(List()->Count() - 1); }
};

TEST_F(EditingTest, AggregateTextsReadPrefixWordsAndMatchOnlyKnownNames) {
    const struct {
        const char* Text;
        const char* Shown;
        TSQLAggregateParamPrefix Prefix;
    } cases[] = {
        {"sum distinct", "Sum Distinct", ppDistinct},
        {"sum all", "Sum", ppAll},
        {" max ", "Max", ppAll},
        {"count unique", "Count Unique", ppUnique},
    };
    for (const auto& c : cases) {
        Price()->SetAggregateString(c.Text);
        ASSERT_NE(Price()->Aggregate(), nullptr) << c.Text;
        EXPECT_EQ(Price()->AggregateString(), c.Shown) << c.Text;
        EXPECT_EQ(Price()->AggregatePrefix(), c.Prefix) << c.Text;
    }
    // An unknown name is ignored and the aggregate of the last case stays; an empty text, in
    // contrast, clears it.
    Price()->SetAggregateString("nosuch");
    EXPECT_EQ(Price()->AggregateString(), "Count Unique");
    Price()->SetAggregateString("");
    EXPECT_EQ(Price()->Aggregate(), nullptr);
}

TEST_F(EditingTest, AggregateListsOfferEveryNameAndTheGroupingWords) {
    QStringList aggregates;
    Price()->GetAggregateStringList(aggregates);
    ASSERT_FALSE(aggregates.isEmpty());
    EXPECT_EQ(aggregates.first(), "");
    EXPECT_TRUE(aggregates.contains("Sum"));
    EXPECT_TRUE(aggregates.contains("Sum Distinct"));
    QStringList grouping;
    Price()->GetGroupingTypeStringList(grouping);
    EXPECT_EQ(grouping.mid(0, 3), QStringList({"Where", "Group By", "Having"}));
    // The grouping list is the three words followed by the aggregates without their first entry,
    // the empty one.
    EXPECT_EQ(grouping.mid(3), aggregates.mid(1));
}

TEST_F(EditingTest, ChoosingAnAggregateGroupsTheOtherOutputRowsAndNamesTheColumn) {
    // The UI setter also keeps the query valid: once Price is summed, the other output rows have
    // to be grouped, and the new column needs a name.
    Price()->SetAggregateStringUI("Sum");
    EXPECT_FALSE(Price()->Grouping());
    EXPECT_TRUE(Customer()->Grouping());
    EXPECT_TRUE(Item(2)->Grouping());
    EXPECT_EQ(Price()->AliasString(), "Sum_Price");
    // Checking Grouping on the aggregated row drops its aggregate.
    Price()->SetGroupingUI(true);
    EXPECT_EQ(Price()->Aggregate(), nullptr);
    EXPECT_EQ(Price()->ConditionsType(), ctWhere);
}

TEST_F(EditingTest, UngroupingInAGroupedQueryTakesThePlainRowOutOfTheOutput) {
    Price()->SetGroupingUI(true);
    EXPECT_TRUE(Customer()->Grouping());
    // The sort is set first so that the test can see it go: a plain column cannot stay in the
    // output or the ordering of a grouped query without being grouped.
    Customer()->SetSortTypeString("A");
    Customer()->SetGroupingUI(false);
    EXPECT_FALSE(Customer()->Select());
    EXPECT_EQ(Customer()->SortType(), stNone);
    EXPECT_EQ(Customer()->ConditionsType(), ctWhere);
}

TEST_F(EditingTest, MSStyleGroupingPutsTheGroupedRowsIntoHaving) {
    Component().SelectListOptionValues.UseMSStyleGrouping = true;
    // Grouping one row is enough to group the other two output rows, as in the default style.
    Price()->SetGroupingTypeString("group by");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Item(i)->Grouping()) << i;
        EXPECT_EQ(Item(i)->GroupingTypeString(), "Group By") << i;
    }
    Customer()->SetGroupingTypeString("max");
    EXPECT_EQ(Customer()->GroupingTypeString(), "Max");
    Customer()->SetGroupingTypeString("Having");
    EXPECT_EQ(Customer()->GroupingTypeString(), "Having");
    // Words are matched without regard to case and shown in their fixed spelling.
    Customer()->SetGroupingTypeString("WHERE");
    EXPECT_EQ(Customer()->GroupingTypeString(), "Where");
    EXPECT_EQ(LastRow()->GroupingTypeString(), "");
}

TEST_F(EditingTest, ALogicalExpressionBecomesAConditionInTheUsedColumns) {
    // Puts a condition into column 1 and leaves column 0 unused. The logical expression below
    // therefore gets "= True" in column 1 and nothing in column 0.
    Price()->SetConditionString(1, "> 1");
    TqvSelectItem* row = LastRow();
    row->SetExpressionStringUI("Price > 5");
    EXPECT_FALSE(row->Select());
    EXPECT_EQ(row->GetConditionString(0), "");
    EXPECT_EQ(row->GetConditionString(1), "= True");
    // The former last row is filled now, so this call returns a new empty one. Price * 2 is no
    // logical expression, hence it stays in the output and gets an alias.
    TqvSelectItem* next = LastRow();
    next->SetExpressionStringUI("Price * 2");
    EXPECT_TRUE(next->Select());
    EXPECT_FALSE(next->AliasString().isEmpty());
}

TEST_F(EditingTest, NameClashesGetAnAliasOrAWarning) {
    TqvSelectItem* row = LastRow();
    // The second Price column is renamed without a message, whereas an alias typed by the user, as
    // below, is met with a warning.
    row->SetExpressionStringUI("Orders.Price");
    EXPECT_EQ(row->AliasString(), "Price1");
    EXPECT_TRUE(Component().UserMessages.isEmpty());
    Customer()->SetAliasStringUI("Price");
    EXPECT_EQ(Component().UserMessages, QList<TqvUserMessageId>({qvMsgColumnNameAlreadyUsed}));
    // Without its alias this row would be called Price again and clash, so clearing it brings the
    // other warning.
    row->SetAliasStringUI("");
    EXPECT_EQ(Component().UserMessages.last(), qvMsgDeletingAliasCauseConflict);
    // The same alias again changes nothing and warns no more.
    Customer()->SetAliasStringUI("price");
    EXPECT_EQ(Component().UserMessages.size(), 2);
}

TEST_F(EditingTest, SortTextsSortAndPlaceTheRow) {
    Price()->SetSortTypeString("d");
    EXPECT_EQ(Price()->SortType(), stDesc);
    EXPECT_EQ(Price()->SortTypeString(), "Descending");
    Customer()->SetSortTypeString("desc nulls last");
    EXPECT_EQ(Customer()->SortType(), stDesc);
    // Text that is no sort type leaves the sort as it was.
    Customer()->SetSortTypeString("sideways");
    EXPECT_EQ(Customer()->SortType(), stDesc);
    // Text that is no number still sorts the row, ascending and in the last place. The text counts
    // from 1 and SortOrder() from 0: as third sorted row it shows "3", "0" is raised to the first
    // place, and "99" is cut to index 2.
    Item(2)->SetSortOrderString("x");
    EXPECT_EQ(Item(2)->SortType(), stAsc);
    EXPECT_EQ(Item(2)->SortOrderString(), "3");
    Item(2)->SetSortOrderString("0");
    EXPECT_EQ(Item(2)->SortOrder(), 0);
    Item(2)->SetSortOrderString("99");
    EXPECT_EQ(Item(2)->SortOrder(), 2);
    Item(2)->SetSortOrderString(" ");
    EXPECT_EQ(Item(2)->SortType(), stNone);
}

TEST_F(EditingTest, RowCommandsAndTheirMenu) {
    Component().CreateControls();
    TqvSelectItem* last = LastRow();
    EXPECT_FALSE(Price()->CanAcceptMoveUpEvent());
    EXPECT_TRUE(Price()->CanAcceptMoveDownEvent());
    // The empty last row is a place for input, not a column, so it can be neither moved nor
    // removed, and nothing can be inserted at it.
    for (bool accepted : {last->CanAcceptMoveUpEvent(), last->CanAcceptMoveDownEvent(),
                          last->CanAcceptRemoveEvent(), last->CanAcceptInsertEvent()})
        EXPECT_FALSE(accepted);
    Price()->GetPopupMenu(nullptr);
    EXPECT_EQ(Component().MenuItems.size(), 7u);
    EXPECT_FALSE(Component().MenuItem("Move Up")->Enabled);
    EXPECT_TRUE(Component().MenuItem("Order by")->Enabled);
    EXPECT_EQ(Component().MenuValidated, 1);

    auto* grid = Component().ControlOf<FakeSelectGrid>(List(), 0);
    ASSERT_NE(grid, nullptr);
    // Keeps the row itself: after Move Down, Price() would return whatever row then stands first.
    TqvSelectItem* price = Price();
    grid->CurrentRow = 0;
    Component().MenuItem("Move Down")->Click();
    EXPECT_EQ(price->Index(), 1);
    EXPECT_EQ(grid->CurrentRow, 1);
    price->GetPopupMenu(nullptr);
    // The empty row goes in before the current one, which pushes price from index 1 to 2.
    Component().MenuItem("Insert Empty Item")->Click();
    EXPECT_EQ(price->Index(), 2);
    EXPECT_EQ(Item(1)->Expression(), nullptr);
    // The handler is a toggle: the first call sorts ascending, the second takes the sort away.
    price->OrderByHandler(nullptr);
    EXPECT_EQ(price->SortType(), stAsc);
    price->OrderByHandler(nullptr);
    EXPECT_EQ(price->SortType(), stNone);
}

} // namespace
