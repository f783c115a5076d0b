#include "select_test_fixture.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

namespace {

struct LoadCase {
    const char* SQL;
    // The select list written back.
    const char* Written;
    // The rows' expressions, the trailing empty row included.
    QStringList Rows;
};

class SelectListLoadingTest : public SelectTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SelectListLoadingTest, ClausesComeBackAsTheyMean) {
    const LoadCase& c = GetParam();
    LoadSelect(QString::fromUtf8(c.SQL));
    EXPECT_EQ(Written(), Normal(QString::fromUtf8(c.Written)));
    EXPECT_EQ(Expressions(), c.Rows);
}

const LoadCase kLoadCases[] = {
    {"select a, b from t", "select a, b", {"a", "b", ""}},
    // All columns: no filled row, written back as *.
    {"select * from t", "select *", {""}},
    // A list read without items is written without them.
    {"select from t", "select", {""}},
    {"select from t where a = 1", "select where a = 1", {"a", ""}},
    // One criteria column: both conditions of a ORed in one cell.
    {"select a, b from t where a = 1 or a = 2",
     "select a, b where (a = 1 or a = 2)",
     {"a", "b", ""}},
    // a's second condition is packed into column 0, b's goes to column 1.
    {"select a, b from t where a = 1 or b = 2 or a = 3",
     "select a, b where (a = 1 or a = 3) or b = 2",
     {"a", "b", ""}},
    // The operands of one AND share a column; c gets an unselected row of its own.
    {"select a, b from t where (a = 1 and b = 2) or c = 3",
     "select a, b where a = 1 and b = 2 or c = 3",
     {"a", "b", "c", ""}},
    // An OR-mode condition is never merged into the AND of its cell.
    {"select a from t where a > 1 and a < 5 or a = 7",
     "select a where ((a > 1 and a < 5) or a = 7)",
     {"a", ""}},
    // HAVING and WHERE on one expression never share a row.
    {"select a from t where a > 1 group by a having a < 5",
     "select a where a > 1 group by a having a < 5",
     {"a", "a", ""}},
    // The aggregate is split off its parameter and applied again.
    {"select sum(price) as total from t group by x having sum(price) > 5",
     "select sum(price) as total group by x having sum(price) > 5",
     {"price", "x", ""}},
    {"select count(*) from t having count(*) > 1",
     "select count(*) having count(*) > 1",
     {"*", ""}},
    {"select sum(distinct a + b) from t", "select sum(distinct a + b)", {"a + b", ""}},
    // GROUP BY an alias finds the aliased row.
    {"select a + b as total, count(*) from t group by total",
     "select a + b as total, count(*) group by a + b",
     {"a + b", "*", ""}},
    // ORDER BY an alias finds the aliased row, and keeps its direction.
    {"select a as x, b from t order by x desc, b",
     "select a as x, b order by x desc, b",
     {"a", "b", ""}},
    // A key sorted twice keeps both places: the second gets an unselected row.
    {"select a from t order by a, a desc", "select a order by a, a desc", {"a", "a", ""}},
    {"select a, b from t order by a desc, b, a",
     "select a, b order by a desc, b, a",
     {"a", "b", "a", ""}},
    {"select a from t order by 1, a desc", "select a order by a, a desc", {"a", "a", ""}},
    // A sorted expression that is not selected gets an unselected row.
    {"select a from t order by c", "select a order by c", {"a", "c", ""}},
    {"select * from t order by c", "select * order by c", {"c", ""}},
    // A condition that is not a comparison is kept as a comparison with True.
    {"select a from t where exists (select 1 from u)",
     "select a where exists (select 1 from u)",
     {"a", "Exists(Select 1 From u)", ""}},
    // A bracketed AND inside an AND is one cell, written as operands of the column's AND
    // without brackets (but an OR's), as its written text loads back.
    {"select a from t where (x like '1' and (y between 1 and 2)) and z > 1",
     "select a where x like '1' and y between 1 and 2 and z > 1",
     {"a", "x", "z", ""}},
    {"select a from t where x like '1' and y between 1 and 2 and z > 1",
     "select a where x like '1' and y between 1 and 2 and z > 1",
     {"a", "x", "y", "z", ""}},
    {"select a from t where x = 1 and ((y = 1 and (z = 2)))",
     "select a where x = 1 and y = 1 and z = 2",
     {"a", "x", "y", ""}},
    {"select a from t where x = 1 and (y = 1 and (z = 2 or z = 3))",
     "select a where x = 1 and y = 1 and (z = 2 or z = 3)",
     {"a", "x", "y", ""}},
    {"select a from t where a in (select b from u) and a between 1 and 3",
     "select a where a in (select b from u) and a between 1 and 3",
     {"a", ""}},
    // A sub-query in the select list is written as it is now.
    {"select a, (select max(b) from u) as m from t",
     "select a, (select max(b) from u) as m",
     {"a", "(Select Max(b) From u)", ""}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SelectListLoadingTest, ::testing::ValuesIn(kLoadCases));

TEST_F(SelectTest, LoadedRowsCarryTheirParts) {
    LoadSelect("select sum(price) as total, a, b from t where b = 2 order by a desc");
    TqvSelectItem* total = Item(0);
    EXPECT_TRUE(total->Select());
    EXPECT_EQ(total->ExpressionString(), "price");
    EXPECT_EQ(Text(total->AggregateName()), "Sum");
    EXPECT_EQ(total->AliasString(), "total");
    EXPECT_EQ(total->ConditionsType(), ctHaving);
    EXPECT_EQ(Text(total->GetSelectItem().get()), "Sum(price) As total");

    TqvSelectItem* a = Item(1);
    EXPECT_EQ(a->ConditionsType(), ctWhere);
    EXPECT_EQ(a->SortType(), stDesc);
    EXPECT_EQ(a->SortOrder(), 0);
    EXPECT_EQ(a->SortOrderString(), "1");
    EXPECT_EQ(List()->OrderByItemsCount(), 1);

    TqvSelectItem* b = Item(2);
    EXPECT_EQ(b->ConditionsCount(), 1);
    EXPECT_EQ(b->GetConditionString(0), "= 2");
    EXPECT_EQ(b->SortOrder(), -1);
    EXPECT_EQ(b->SortOrderString(), "");
    EXPECT_EQ(List()->GetMaxConditionCount(), 1);
}

TEST_F(SelectTest, ConditionsComeOutInLoadingOrder) {
    LoadSelect("select a, b from t where b = 2 and a = 1");
    EXPECT_EQ(Text(List()->GetConditionTree({ctWhere}).get()), "b = 2 And a = 1");
    EXPECT_EQ(List()->GetConditionTree({ctHaving}), nullptr);

    // A row whose type changes joins the others in grid order.
    Item(1)->SetConditionsType(ctHaving);
    Item(1)->SetConditionsType(ctWhere);
    EXPECT_EQ(Text(List()->GetConditionTree({ctWhere}).get()), "a = 1 And b = 2");
}

// A list read without items stays so until a row is output; with nothing output
// again it reads as all columns.
TEST_F(SelectTest, AListReadWithoutItemsTurnsToAllColumnsOnceEdited) {
    LoadSelect("select from t");
    EXPECT_EQ(Written(), Normal("select"));
    TqvSelectItem* a = List()->AddExpression("a");
    EXPECT_EQ(Written(), Normal("select"));
    a->SetSelect(true);
    EXPECT_EQ(Written(), Normal("select a"));
    a->SetSelect(false);
    EXPECT_EQ(Written(), Normal("select *"));
    LoadSelect("select from t");
    EXPECT_EQ(Written(), Normal("select"));
    LoadSelect("select a from t");
    EXPECT_EQ(Written(), Normal("select a"));
}

TEST_F(SelectTest, ReloadingReplacesTheRows) {
    LoadSelect("select a, b, c from t where c = 1 order by b");
    LoadSelect("select x from t");
    EXPECT_EQ(Expressions(), QStringList({"x", ""}));
    EXPECT_EQ(List()->OrderByItemsCount(), 0);
    EXPECT_EQ(List()->GetConditionTree({ctWhere}), nullptr);
    EXPECT_EQ(Written(), Normal("select x"));
}

TEST_F(SelectTest, AConditionWithoutClauseIsRefusedBeforeAnyChange) {
    LoadSelect("select a from t");
    EXPECT_THROW(List()->LoadConditionFromAST(
                     Context()->ParseLogicalExpression("b = 1", true, false), ctNone),
                 EqvException);
    EXPECT_EQ(Expressions(), QStringList({"a", ""}));
}

TEST_F(SelectTest, MissingClausesLoadAsEmptyNodes) {
    TqvSelectList* list = List();
    {
        TqvModelUpdateScope update(list);
        list->LoadSelectListFromAST(nullptr);
        list->LoadGroupByListFromAST(nullptr);
        list->LoadConditionFromAST(nullptr, ctWhere);
        list->LoadOrderByListFromAST(nullptr, false);
    }
    ASSERT_NE(list->GroupByAST(), nullptr);
    EXPECT_EQ(list->GroupByAST()->Count(), 0);
    EXPECT_EQ(Written(), Normal("select *"));
}

} // namespace
