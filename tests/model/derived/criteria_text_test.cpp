/*
 * Checks how text typed into a condition cell of a select row becomes a condition. The text goes
 * in through SetConditionString and the normalised form is read back through GetConditionString,
 * mostly by way of the fixture's Cell helper. The fixture loads a single statement whose rows
 * differ in field type, so one text can be tried against a number, string, date or fieldless row.
 * The functions that classify number, date and in-list texts are tested first, without a query,
 * and later tests also look at the statement's SQL and the number of stored cells.
 */
#include "derived_test_fixture.h"

#include "core/sql/ast/expressions/predicates.h"
#include "model/criteria_text.h"
#include "model/union_sub_query.h"

namespace {

class CriteriaTextTest : public DerivedTest {
protected:
    CriteriaTextTest() {
        Part(
            "select Orders.Price, Orders.Customer, Orders.OrderDate, Orders.Price + 1 from Orders");
    }
    // Rows: 0 Price (number field), 1 Customer (string field), 2 OrderDate (date field),
    // 3 an expression without field.
    QString Cell(int ARow, const QString& AText) {
        // Writes condition 0 of the row, so a second call on the same row replaces the first text.
        TqvSelectItem* item = Item(ARow);
        item->SetConditionString(0, AText);
        return item->GetConditionString(0);
    }
};

TEST(CriteriaTextTests, NumberDateAndInListTexts) {
    const struct {
        const char* Text;
        bool Number;
        bool Date;
    } cases[] = {
        {"10", true, false},         {"-10.5", true, false},       {" 1e3 ", true, false},
        {".5", true, false},         {"1,5", false, false},        {"10abc", false, false},
        {"31.12.2020", false, true}, {"12/31/2020", false, true},  {"2020-12-31", false, true},
        {"31-12-20", false, true},   {"31.13.2020", false, false}, {"30.02.2020", false, false},
        {"1.2", true, false},        {"1-2-3-4", false, false},
    };
    // The two questions are independent: "1.2" is a number and no date, and "1,5" is neither. A
    // date needs more than the right shape: "31.13.2020" has no valid month in either order, and
    // 30 February does not exist.
    for (const auto& c : cases) {
        EXPECT_EQ(qvIsNumberText(c.Text), c.Number) << c.Text;
        EXPECT_EQ(qvIsDateText(c.Text), c.Date) << c.Text;
    }
    // Letter case, outer blanks and the blank before the parenthesis make no difference.
    for (const char* text : {"IN (1)", " not in ( 'a' ) ", "in(1,2)"})
        EXPECT_TRUE(qvIsInListText(text)) << text;
    // "INDIA (1)" shows that IN must be a whole word. The other texts lack a parenthesis or the
    // word itself.
    for (const char* text : {"INDIA (1)", "in 1, 2", "not (1)", "in (1"})
        EXPECT_FALSE(qvIsInListText(text)) << text;
}

TEST_F(CriteriaTextTest, ValuesFollowTheRowsFieldType) {
    // The row decides about quotes: "10" gives = 10 on the number row and = '10' on the string
    // row. A missing operator becomes "=", or Like when the string holds a "%". A properly quoted
    // literal is kept, while the lone opening quote of 'abc is dropped.
    const struct {
        int Row;
        const char* Text;
        const char* Condition;
    } cases[] = {
        {0, "10", "= 10"},
        {0, "10.5", "= 10.5"},
        {0, "1e3", "= 1e3"},
        {1, "10", "= '10'"},
        {1, "Smith", "= 'Smith'"},
        {1, "Sm%", "Like 'Sm%'"},
        {1, "'O''Neil'", "= 'O''Neil'"},
        {1, "'abc", "= 'abc'"},
        {2, "31.12.2020", "= '31.12.2020'"},
        {2, "12/31/2020", "= '12/31/2020'"},
        {2, ">= 31.12.2020", ">= '31.12.2020'"},
        {3, "31.12.2020", "= '31.12.2020'"},
        {0, "> Smith", "> 'Smith'"},
        {0, "< 5", "< 5"},
        {0, "between 1 and 2", "Between 1 And 2"},
        {1, "like 'a%'", "Like 'a%'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cell(c.Row, c.Text), c.Condition) << c.Text;
}

TEST_F(CriteriaTextTest, NullWordsBecomeNullTests) {
    // In SQL a comparison with Null is never true, so the "=" spellings have to turn into a null
    // test to be of use.
    for (const char* text : {"Null", "= Null", "=null"})
        EXPECT_EQ(Cell(0, text), "Is Null") << text;
    for (const char* text : {"<> null", "!= Null", "not null"})
        EXPECT_EQ(Cell(0, text), "Is Not Null") << text;
}

TEST_F(CriteriaTextTest, InListsTakeNamesAndNumbersAsTheFieldNeeds) {
    EXPECT_EQ(Cell(0, "IN (1, 2, abc)"), "In (1, 2, 'abc')");
    EXPECT_EQ(Cell(1, "in (1, 2)"), "In ('1', '2')");
    EXPECT_EQ(Cell(0, "NOT IN (1, 2)"), "Not In (1, 2)");
    // Unparsable lists are split at commas, each value read on its own.
    EXPECT_EQ(Cell(0, "in (1, x y, 31.12.2020)"), "In (1, 'x y', '31.12.2020')");
    // The piece 'a b' c is not one literal, so all of it is quoted and its inner quotes are
    // doubled.
    EXPECT_EQ(Cell(1, "not in (1, 'a b' c)"), "Not In ('1', '''a b'' c')");
}

TEST_F(CriteriaTextTest, InWithSubQueryBecomesASubQueryOfTheRow) {
    TqvSelectItem* price = Item(0);
    EXPECT_EQ(Cell(0, "in (select Price from Orders)"), "In (Select Price From Orders)");
    EXPECT_EQ(price->SubQueryProxies().size(), 1);
}

TEST_F(CriteriaTextTest, BareNamesAreColumnsOnlyWhenADatasourceHasThem) {
    // Replaces the fixture's statement. People has a Smith column and neither table has Jones, so
    // only Smith becomes a column.
    Part("select Orders.Customer from Orders, People");
    EXPECT_EQ(Cell(0, "Smith"), "= People.Smith");
    EXPECT_EQ(Cell(0, "> Smith"), "> People.Smith");
    EXPECT_EQ(Cell(0, "IN (Smith, Jones)"), "In (People.Smith, 'Jones')");
}

TEST_F(CriteriaTextTest, ExpressionsAreComparedWithTheRow) {
    // Without universal expressions a plain expression is no condition: it is a text.
    EXPECT_EQ(Cell(3, "Price * 2"), "= 'Price * 2'");
    // Unlike the multiplication above, a function call is taken as an expression and stays
    // unquoted.
    EXPECT_EQ(Cell(3, "UPPER('x')"), "= Upper('x')");
    // A whole comparison typed with both operands is a value too.
    EXPECT_EQ(Cell(3, "Price > 2"), "= (Orders.Price > 2)");
}

TEST_F(CriteriaTextTest, UnparsedTextNeverReachesTheSqlUnquoted) {
    // A quoted LIKE pattern with a quote inside stays one literal.
    EXPECT_EQ(Cell(1, "'%') Or ('a'='a'"), "Like '%'') Or (''a''=''a'");
    // After a comparison on a date row, text that is no date is a plain string.
    EXPECT_EQ(Cell(2, ">= x') Or ('1"), ">= 'x'') Or (''1'");
    // Looks at the whole statement too, not just the cell text. With the inner quotes doubled,
    // this part reads Or (''a''=''a', so the searched text cannot occur.
    const QString sql = Root()->SQL();
    EXPECT_FALSE(sql.contains("Or ('a'='a'")) << sql.toStdString();
}

TEST_F(CriteriaTextTest, EmptyTextEmptiesTheCellAndTrailingCells) {
    TqvSelectItem* price = Item(0);
    price->SetConditionString(0, "1");
    // Setting cell 2 while cell 1 is unset makes the count 3, because gaps are counted up to the
    // last filled cell. Emptying cell 2 drops the gap with it, which leaves 1.
    price->SetConditionString(2, "3");
    EXPECT_EQ(price->ConditionsCount(), 3);
    price->SetConditionString(2, "   ");
    EXPECT_EQ(price->ConditionsCount(), 1);
    price->SetConditionString(0, "");
    EXPECT_EQ(price->ConditionsCount(), 0);
    EXPECT_EQ(price->GetConditionString(5), "");
}

TEST_F(CriteriaTextTest, CellsGoToWhereOrHavingAndIntoTheSql) {
    TqvSelectItem* price = Item(0);
    // Starts from ctNone so that the type checked below must come from setting the text: ctWhere
    // for a plain row, ctHaving for a grouped one.
    price->SetConditionsType(ctNone);
    price->SetConditionString(0, "> 10");
    EXPECT_EQ(price->ConditionsType(), ctWhere);
    EXPECT_TRUE(Root()->SQL().contains("Where Orders.Price > 10")) << Root()->SQL().toStdString();
    TqvSelectItem* name = Item(1);
    name->SetGrouping(true);
    name->SetConditionsType(ctNone);
    name->SetConditionString(0, "Smith");
    EXPECT_EQ(name->ConditionsType(), ctHaving);
}

} // namespace
