/*
 * Checks the tree-wide operations on SQL syntax trees: collecting column references, restoring
 * column prefixes, listing child nodes, and turning nested sub-queries in a list into proxies.
 * Each case builds a small tree by parsing or by hand, runs an operation on it directly or through
 * the model's first SELECT, and then compares node pointers, counts or written text. Trees are
 * passed on by unique_ptr, so raw pointers taken from one last only as long as the tree does.
 */
#include "model_test_fixture.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "model/sub_query_proxy.h"
#include "model/tree_operations.h"
#include "model/union_sub_query.h"

namespace {

class TreeOperationsTest : public ModelTest {
protected:
    // SELECT c FROM t, with c a column bound to the FROM source t.
    std::unique_ptr<TSQLSubQuerySelectExpression> SelectOfBoundColumn() {
        // The parsed text supplies the block and its FROM source; its select item a is replaced
        // below by the hand-built c.
        std::unique_ptr<TSQLSubQuerySelectExpression> block = Component().Block("select a from t");
        auto column = TSQLObjectColumn::Create(Context());
        column->AddName(QStringLiteral("c"));
        // The binding is set before column is moved into its expression, since the local pointer
        // is empty after that.
        column->SetDatasource(block->From()->GetItems(0));
        auto item = TSQLSelectItemExpression::Create(Context());
        item->SetExpression(TSQLExpressionColumn::Create(Context(), std::move(column)));
        block->SelectItems()->SetItems(0, std::move(item));
        return block;
    }
};

} // namespace

TEST_F(TreeOperationsTest, ColumnsArePrefixedAgainAndFound) {
    std::unique_ptr<TSQLSubQuerySelectExpression> block = SelectOfBoundColumn();
    TqvColumnsList columns;
    qvGetReferencedColumnsRecursive(block.get(), columns);
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns[0]->Datasource(), block->From()->GetItems(0));

    qvRestoreColumnPrefixRecursive(block.get(), true);
    EXPECT_EQ(Component().TextOf(block->SelectItems()), "t.c");

    // The objects of a union part find the columns of the trees they keep.
    TqvUnionSubQuery* part = Root()->FirstSelect();
    // The load takes the tree over, so it gets a fresh one and block stays with the test.
    part->LoadFromAST(SelectOfBoundColumn());
    // The sum covers the part and its child objects, so 1 means the column is found by exactly one
    // of them, not missed or counted twice.
    qsizetype found = part->GetReferencedColumns().size();
    for (TqvQueryBuilderControlOwner* object :
         part->GetChildrenRecursive<TqvQueryBuilderControlOwner>(false))
        found += object->GetReferencedColumns().size();
    EXPECT_EQ(found, 1);
}

TEST_F(TreeOperationsTest, ChildrenAreListedBlockByBlock) {
    auto statement = Context()->ParseSelect("with c as (select a from t) select x from c");
    TastNodeBaseList shallow;
    qvGetMyChildrenRecursive(statement.get(), shallow, false);
    TastNodeBaseList deep;
    qvGetMyChildrenRecursive(statement.get(), deep, true);
    EXPECT_LT(shallow.size(), deep.size());
    // The statement's own children come first, as one block.
    TastNodeBaseList own;
    statement->GetMyChildren(own);
    // Only the first own.size() entries of deep are compared; the deeper nodes follow them.
    EXPECT_TRUE(std::equal(own.begin(), own.end(), deep.begin()));
}

TEST_F(TreeOperationsTest, ListItemsBecomeProxiesOnce) {
    auto list = TastNodeWithList::Create(Context());
    list->Add(Component().Block("select a from t"));
    list->Add(Context()->ParseSubQuery("select b from u"));
    TqvUnionSubQuery* loader = Root()->FirstSelect();

    loader->LoadSubQueriesFromAST(list.get());
    auto* proxy = dynamic_cast<TqvSubSelectStatementProxy*>(list->GetItems(1));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->RootNode(), list.get());
    EXPECT_EQ(proxy->SubQuery()->Owner(), loader);
    // One is the root query, the other the sub-query made for item 1; the plain block at item 0
    // adds none.
    EXPECT_EQ(Component().SubQueries.size(), 2);

    // A repeated load keeps the proxy already in the list, so the pointer and the count of 2 stay
    // the same.
    loader->LoadSubQueriesFromAST(list.get());
    EXPECT_EQ(list->GetItems(1), proxy);
    EXPECT_EQ(Component().SubQueries.size(), 2);

    // Freeing the tree frees the sub-query it stands for.
    list.reset();
    // From here proxy dangles, so the checks use the component's count and the loader's own list.
    EXPECT_EQ(Component().SubQueries.size(), 1);
    EXPECT_TRUE(loader->SubQueryProxies().isEmpty());
}
