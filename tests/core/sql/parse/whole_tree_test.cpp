/*
 * Checks operations that walk a whole bound tree: turning bindings back into written prefixes,
 * listing descendants, redirecting or dropping references to a FROM source, and moving sub-selects
 * into proxies. The tests bind a query, run the operation on it and compare the text that Sql
 * writes, the bindings or the node lists. TTestProxy stands in for a sub-select: it takes
 * ownership of the original and hands out copies when the text is written.
 */
#include "binding_test_fixture.h"

#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"

#include <algorithm>

namespace {

// A proxy that keeps the sub-select it takes over and writes a copy of it.
class TTestProxy : public TSQLSubSelectStatementProxy {
    QV_AST_CLASS(TTestProxy)

    std::unique_ptr<TSQLSubSelectStatement>
    CreateSubSelectStatement(TqvBaseSQLContext* ASQLContext) const override {
        // A copy goes out each time, so the kept sub-select can be written again and again.
        return fKept->Clone(ASQLContext);
    }

    // Recorded for the test to compare; the proxy owns neither of them.
    TqvObject* Param = nullptr;
    TastNodeBase* Owner = nullptr;

protected:
    using TSQLSubSelectStatementProxy::TSQLSubSelectStatementProxy;
    void TakeOverSubQuery(TqvObject* AParam, TastNodeBase* AOwner,
                          std::unique_ptr<TSQLSubSelectStatement> ASubQuery) override {
        Param = AParam;
        Owner = AOwner;
        fKept = std::move(ASubQuery);
    }

private:
    std::unique_ptr<TSQLSubSelectStatement> fKept;
};

QV_AST_CLASS_IMPL(TTestProxy, TSQLSubSelectStatementProxy)

class WholeTreeTest : public BindingTest {
protected:
    WholeTreeTest() {
        AddTable("a", {"x", "y"});
        AddTable("b", {"y", "z"});
    }

    template <class T>
    static bool Lists(const TastNodeBaseList& AList, const T* ANode) {
        return std::find(AList.begin(), AList.end(), ANode) != AList.end();
    }
};

TEST_F(WholeTreeTest, RestoringPrefixesUnbindsColumnsAndKeepsTheText) {
    // Both a and b have a y; the bare one is bound to q, the later source, so its restored form is
    // q.y. The column z exists only in b.
    const auto statement = Bind("select p.x, q.*, y from a p, b q where z = 1");
    const QString text = Sql(statement.get());
    const TSQLObjectColumn* first = Columns(statement.get()).front();

    // Asked not to, the starting node keeps its binding; its children do not.
    const_cast<TSQLObjectColumn*>(first)->RestoreColumnPrefixRecursive(false);
    EXPECT_NE(first->Datasource(), nullptr);

    statement->RestoreColumnPrefixRecursive(true);
    // The part after @ is the bound source, and - means none. The prefix now has to be in the
    // column itself, or the text would lose it.
    EXPECT_EQ(Bindings(statement.get()), (QStringList{"p.x@-", "q.y@-", "q.z@-"}));
    const auto star = NodesOf<TSQLSelectItemAllTableColumns>(statement.get()).front();
    EXPECT_EQ(star->DatabaseObject()->Datasource, nullptr);
    EXPECT_EQ(Sql(statement.get()), text);
    // The sources' own names get no prefixes.
    for (const TSQLFromObject* source : NodesOf<TSQLFromObject>(statement.get()))
        EXPECT_EQ(source->FromObj()->Count(), 1);

    // Without an alias the table name serves as prefix.
    const auto plain = Bind("select x from a");
    plain->RestoreColumnPrefixRecursive(true);
    EXPECT_EQ(Bindings(plain.get()), QStringList{"a.x@-"});
}

TEST_F(WholeTreeTest, TraversalsListDescendantsInTheirOrders) {
    const auto statement = Bind("select x from a");
    TSQLSubQuerySelectExpression* block = Block(statement.get());
    TastNodeBaseList depthFirst;
    block->TraverseASTTreeDepthFirst([&](TastNodeBase* ANode) { depthFirst.push_back(ANode); });
    TastNodeBaseList siblingFirst;
    block->TraverseASTTreeSiblingFirst([&](TastNodeBase* ANode) { siblingFirst.push_back(ANode); });

    EXPECT_FALSE(Lists(depthFirst, block));
    ASSERT_EQ(depthFirst.size(), siblingFirst.size());
    // Depth first: the select list, then everything below it, then the FROM clause.
    const auto position = [](const TastNodeBaseList& AList, const TastNodeBase* ANode) {
        return std::find(AList.begin(), AList.end(), ANode) - AList.begin();
    };
    const TSQLObjectColumn* column = Columns(block).front();
    EXPECT_LT(position(depthFirst, column), position(depthFirst, block->From()));
    // Sibling first: both children first, then each child's descendants depth first.
    EXPECT_EQ(siblingFirst[0], block->SelectItems());
    EXPECT_EQ(siblingFirst[1], block->From());
    EXPECT_LT(position(siblingFirst, column), position(siblingFirst, block->From()->GetItems(0)));
}

TEST_F(WholeTreeTest, DescendantListingsEnterSubSelectsOnlyWhenAsked) {
    const auto statement = Bind("select x from a where x in (select z from b)");
    const auto subSelect = NodesOf<TSQLSubSelectStatement>(statement.get()).front();
    const TSQLObjectColumn* inner = Columns(subSelect).front();
    TastNodeBaseList shallow;
    statement->GetMyChildrenRecursive(shallow, false);
    // The sub-select itself is listed either way; the flag decides only whether its contents
    // follow.
    EXPECT_TRUE(Lists(shallow, subSelect));
    EXPECT_FALSE(Lists(shallow, inner));
    TastNodeBaseList deep;
    statement->GetMyChildrenRecursive(deep, true);
    EXPECT_TRUE(Lists(deep, inner));
    // Each node's children come as one block.
    TastNodeBaseList children;
    statement->GetMyChildren(children);
    // The starting node's own children open the deep list, ahead of any grandchildren.
    EXPECT_TRUE(std::equal(children.begin(), children.end(), deep.begin()));
}

TEST_F(WholeTreeTest, ReferencesToASourceAreReplacedOrRemoved) {
    // The bare x fits both sources and is bound to the later one, q.
    auto statement = Bind("select x from a p, a q where p.y = 1");
    TSQLSubQuerySelectExpression* block = Block(statement.get());
    TSQLFromSource* p = block->From()->GetItems(0);
    TSQLFromSource* q = block->From()->GetItems(1);

    // This source belongs to another statement, so nothing in the first one refers to it.
    auto unused = Bind("select 1 from b");
    TSQLFromSource* b = Block(unused.get())->From()->GetItems(0);
    EXPECT_FALSE(statement->ReplaceReferencesToDatasourceRecursive(b, q, nullptr));
    // Returns true although the text below stays the same, so the result does not mean that
    // something was removed.
    EXPECT_TRUE(block->SelectItems()->RemoveReferencesToDatasource(b));
    EXPECT_EQ(Sql(statement.get()), "Select q.x From a p, a q Where p.y = 1");

    TqvFieldRenames renames(true);
    // The key is the column name as the dialect writes it, here x, so the reference that moves
    // from q to p also changes from x to w.
    renames.Add(Provider()->TokenToString(Columns(block).front()->GetItems(0)),
                new TqvNewFieldName("w"));
    EXPECT_TRUE(statement->ReplaceReferencesToDatasourceRecursive(q, p, &renames));
    // Renamed columns are case sensitive as the dialect's identifiers are.
    EXPECT_EQ(Sql(statement.get()), "Select p.\"w\" From a p, a q Where p.y = 1");
    // The source being replaced keeps its own name.
    EXPECT_EQ(static_cast<TSQLFromObject*>(q)->FromObj()->Datasource, q);

    // Taken out of the FROM clause, p leaves a block that drops every field referring
    // to it: the condition, and the expression of the select item.
    std::unique_ptr<TSQLFromSource> removed = block->From()->Extract(p);
    EXPECT_TRUE(block->RemoveReferencesToDatasource(removed.get()));
    EXPECT_FALSE(block->Where());
    const auto* item = dynamic_cast<TSQLSelectItemExpression*>(block->SelectItems()->GetItems(0));
    // The select item stays in the list with no expression, which is why Select is written with
    // nothing after it.
    EXPECT_FALSE(item->Expression());
    EXPECT_EQ(Sql(statement.get()), "Select From a q");
}

TEST_F(WholeTreeTest, SubSelectsMoveIntoProxiesOnce) {
    const auto statement =
        Bind("select d.y from (select y from b) d where d.y in (select z from b)");
    const QString text = Sql(statement.get());
    TqvObject param;
    statement->MoveSubQueryInProxyRecursive(&param, TTestProxy::StaticClassInfo());
    // One sub-select sits in FROM and one in the condition, which gives two proxies, the FROM one
    // first.
    auto proxies = NodesOf<TTestProxy>(statement.get());
    ASSERT_EQ(proxies.size(), 2u);
    EXPECT_EQ(proxies[0]->Param, &param);
    EXPECT_NE(dynamic_cast<TSQLFromQuery*>(proxies[0]->Owner), nullptr);
    EXPECT_EQ(Sql(statement.get()), text);
    // A proxy hides its sub-select and is not wrapped again.
    EXPECT_TRUE(NodesOf<TSQLFromObject>(statement.get()).empty());
    statement->MoveSubQueryInProxyRecursive(&param, TTestProxy::StaticClassInfo());
    EXPECT_EQ(NodesOf<TTestProxy>(statement.get()).size(), 2u);

    // List items are replaced in place.
    auto list = TastNodeWithList::Create(Context());
    list->Add(Context()->ParseSubQuery("select 1"));
    // This form works on the list's own items. The proxy takes index 0, where the sub-select was,
    // and writes the same text.
    list->MoveSubQueryInProxy(&param, TTestProxy::StaticClassInfo());
    EXPECT_NE(dynamic_cast<TTestProxy*>(list->GetItems(0)), nullptr);
    EXPECT_EQ(Sql(list.get()), "Select 1");
}

} // namespace
