#include "select_test_fixture.h"

#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "model/select_list_datasources.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

namespace {

// The universal dialect with GROUP BY *.
class GroupByStarProvider : public TqvUniversalSyntaxProvider {
public:
    bool IsSupportGroupByStar() const override { return true; }
};

class SelectListTest : public SelectTest {
protected:
    std::unique_ptr<TastTokenIdentifier> Name(const QString& AText) {
        return TastTokenIdentifier::Create(Context(), AText, false);
    }
    QString UniqueAlias(const QString& APrefix, int AStart) {
        return List()->CreateUniqueAlias(APrefix, AStart)->Token();
    }
};

TEST_F(SelectListTest, OneEmptyRowStaysAtTheEnd) {
    EXPECT_EQ(Expressions(), QStringList({""}));
    List()->AddExpression("a");
    EXPECT_EQ(Expressions(), QStringList({"a", ""}));
    List()->AddExpression("b");
    List()->AddExpression("c");
    List()->InsertExpression(1, "x");
    EXPECT_EQ(Expressions(), QStringList({"a", "x", "b", "c", ""}));
    // Emptied rows in the middle stay; several at the end collapse to one.
    Item(1)->SetExpressionString(QString());
    Item(3)->SetExpressionString(QString());
    Item(2)->SetExpressionString(QString());
    EXPECT_EQ(Expressions(), QStringList({"a", ""}));
    List()->Move(0, 1);
    EXPECT_EQ(Expressions(), QStringList({"", "a", ""}));
    EXPECT_THROW(List()->Move(0, 5), EqvListError);
}

TEST_F(SelectListTest, AddedExpressionsAreRowsOfTheirOwn) {
    TqvSelectItem* a = List()->AddExpression("a as x");
    EXPECT_EQ(a->AliasString(), "x");
    std::unique_ptr<TSQLSelectItem> node = Context()->ParseSelectItem("b + 1 as y");
    TqvSelectItem* b = List()->InsertASTExpression(0, node.get());
    EXPECT_EQ(List()->IndexOf(b), 0);
    EXPECT_EQ(b->ExpressionString(), "b + 1");
    EXPECT_EQ(b->AliasString(), "y");
    node = Context()->ParseSelectItem("c");
    List()->AddASTExpression(node.get());
    // The AST forms always append, even behind an empty row.
    EXPECT_EQ(Expressions(), QStringList({"b + 1", "a", "", "c", ""}));
    // Rows filled by program code are not output columns yet.
    EXPECT_EQ(Written(), Normal("select *"));
}

TEST_F(SelectListTest, ABadFieldNameChangesNothing) {
    try {
        List()->AddField(nullptr, QString());
        FAIL() << "no error";
    } catch (const EqvException& e) {
        EXPECT_EQ(e.Message(), "Invalid field name: ");
    }
    EXPECT_EQ(Expressions(), QStringList({""}));
}

TEST_F(SelectListTest, UniqueAliasesSkipUsedNames) {
    LoadSelect("select nm, b as nm1, c as x, d from t");
    EXPECT_EQ(UniqueAlias("nm", 0), "nm2");
    EXPECT_EQ(UniqueAlias("free", 0), "free");
    EXPECT_EQ(UniqueAlias("free", 1), "free1");
    // Unselected rows never block a name, but an alias of any row does.
    Item(0)->SetSelect(false);
    Item(2)->SetSelect(false);
    EXPECT_EQ(UniqueAlias("nm", 0), "nm");
    EXPECT_EQ(UniqueAlias("x", 0), "x1");
    EXPECT_TRUE(List()->IsUniqueColumnName(Name("d").get(), Item(3)));
    EXPECT_FALSE(List()->IsUniqueColumnName(Name("d").get(), nullptr));
    EXPECT_TRUE(List()->IsAliasAssigned(Name("X").get()));
}

TEST_F(SelectListTest, ClashingAliasesAreRenamed) {
    LoadSelect("select a, b as a, c as a from t");
    EXPECT_TRUE(Item(1)->IsColumnNamesConflict());
    EXPECT_FALSE(Item(0)->IsUnnamedColumn());
    List()->AssignAliasesToDuplicateColumnNames();
    // Each clashing alias becomes a free name from its own expression.
    EXPECT_EQ(Written(), Normal("select a, b as b, c as c"));
}

TEST_F(SelectListTest, ShapeOfTheQuery) {
    LoadSelect("select a, b from t");
    EXPECT_FALSE(List()->IsQueryWithGrouping());
    EXPECT_FALSE(List()->IsQueryWithAggregates());
    LoadSelect("select a, sum(b) from t group by a");
    EXPECT_TRUE(List()->IsQueryWithGrouping());
    EXPECT_TRUE(List()->IsQueryWithAggregates());
}

TEST_F(SelectListTest, GroupByStarStandsForEveryPlainOutputColumn) {
    GroupByStarProvider provider;
    Context()->SetSyntaxProvider(&provider);
    LoadSelect("select a, b, count(*) from t group by a, b");
    EXPECT_EQ(Text(List()->GetGroupByTree().get()), "*");
    // An output column that is not grouped, or a grouped row that is not output, lists
    // the grouped rows.
    Item(1)->SetGrouping(false);
    EXPECT_EQ(Text(List()->GetGroupByTree().get()), "a");
    Item(1)->SetGrouping(true);
    Item(1)->SetSelect(false);
    EXPECT_EQ(Text(List()->GetGroupByTree().get()), "a, b");

    // A loaded GROUP BY * groups the plain output columns.
    LoadSelect("select a, b, count(*) from t");
    std::unique_ptr<TSQLGroupByList> star = TSQLGroupByList::Create(Context());
    star->GroupByStar = true;
    List()->LoadGroupByListFromAST(std::move(star));
    EXPECT_TRUE(Item(0)->Grouping());
    EXPECT_TRUE(Item(1)->Grouping());
    EXPECT_FALSE(Item(2)->Grouping());
    Context()->SetSyntaxProvider(Universal.get());
    EXPECT_EQ(Text(List()->GetGroupByTree().get()), "a, b");
}

TEST_F(SelectListTest, TheGridIsRebuiltAfterEveryChange) {
    Component().CreateControls();
    auto* grid = dynamic_cast<FakeSelectGrid*>(List()->SelectListControl());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(List()->ISelectListControl(), grid);
    const int rebuilds = grid->Rebuilds;
    LoadSelect("select a, b from t");
    EXPECT_EQ(grid->Rebuilds, rebuilds + 1);
    EXPECT_TRUE(grid->LoadingSeen);
    EXPECT_FALSE(List()->IsListLoading());
    // The rows of a grid that exists have their controls.
    EXPECT_TRUE(Item(2)->ControlsCreated());
}

} // namespace
