/*
 * Checks how select statements are assembled from query blocks, written as text, cloned and
 * edited. The fixture's helpers build small blocks and wrap them in a statement, and the tests
 * then add clauses, union parts or select items and compare the result. Nodes pass their ownership
 * to the parent they are added to, so a test that needs one later keeps a raw pointer or reads it
 * back from the parent. A small proxy class stands in for a sub-select, to show which operations a
 * proxy forwards and which it refuses.
 */
#include "statement_test_fixture.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/piped_builder.h"
#include "platform/runtime/exceptions.h"

#include <typeinfo>

namespace {

// The model's kind of proxy: it stands for "Select 1".
class TTestProxy : public TSQLSubSelectStatementProxy {
    QV_AST_CLASS(TTestProxy)

    std::unique_ptr<TSQLSubSelectStatement>
    CreateSubSelectStatement(TqvBaseSQLContext* ASQLContext) const override {
        // Builds a new tree on each call and creates every node in the context passed in, because
        // a clone may be wanted for a context other than the proxy's own.
        auto statement = TSQLSubSelectStatement::Create(ASQLContext);
        auto block = TSQLSubQuerySelectExpression::Create(ASQLContext);
        block->SetSelectItems(TSQLSelectItems::Create(ASQLContext));
        auto item = TSQLSelectItemExpression::Create(ASQLContext);
        auto one = TSQLExpressionConstant::Create(ASQLContext);
        one->AddNumber("1");
        item->SetExpression(std::move(one));
        block->SelectItems()->Add(std::move(item));
        statement->Add(std::move(block));
        return statement;
    }

protected:
    using TSQLSubSelectStatementProxy::TSQLSubSelectStatementProxy;
};

QV_AST_CLASS_IMPL(TTestProxy, TSQLSubSelectStatementProxy)

} // namespace

class SelectStatementTest : public StatementTest {
protected:
    // Select <items> From <table>, items being columns or "*".
    std::unique_ptr<TSQLSubQuerySelectExpression> Block(std::initializer_list<const char*> AItems,
                                                        const char* ATable = nullptr) {
        // An empty item list still gets a TSQLSelectItems node and is written as plain "Select".
        // Without ATable no From clause is created at all, so callers that use From() must pass a
        // table.
        auto block = TSQLSubQuerySelectExpression::Create(Context());
        block->SetSelectItems(TSQLSelectItems::Create(Context()));
        for (const char* name : AItems) {
            // The star becomes its own item class instead of an identifier expression.
            if (QString::fromLatin1(name) == "*") {
                block->SelectItems()->Add(TSQLSelectItemAllColumns::Create(Context()));
                continue;
            }
            auto item = TSQLSelectItemExpression::Create(Context());
            item->SetExpression(Id(name));
            block->SelectItems()->Add(std::move(item));
        }
        if (ATable) {
            block->SetFrom(TSQLFromClause::Create(Context()));
            auto source = TSQLFromObject::Create(Context());
            source->SetFromObj(Obj({ATable}));
            block->From()->Add(std::move(source));
        }
        return block;
    }
    template <class T = TSQLSelectStatement>
    std::unique_ptr<T> Statement(std::unique_ptr<TSQLSubQueryExpression> AFirst) {
        // The first part may be a single block or a bracketed group, since both are
        // TSQLSubQueryExpression. T selects between a root statement and a sub-select.
        auto statement = T::Create(Context());
        statement->Add(std::move(AFirst));
        return statement;
    }
    std::unique_ptr<TSQLOrderByClause> OrderBy(const char* AName) {
        auto clause = TSQLOrderByClause::Create(Context());
        auto item = TSQLOrderByItem::Create(Context());
        item->SetExpression(Id(AName));
        clause->Add(std::move(item));
        return clause;
    }
};

TEST_F(SelectStatementTest, QueryBlocksWriteEveryClauseInOrder) {
    auto full = Block({"a", "b"}, "T");
    full->SetSelectMode(TSQLSubQuerySelectModeDistinct::Create(Context()));
    full->SetWhere(Id("w"));
    full->SetGroupBy(TSQLGroupByList::Create(Context()));
    full->GroupBy()->Add(Id("a"));
    full->SetHaving(Id("h"));
    full->SetWindow(TSQLWindowClause::Create(Context()));
    auto window = TSQLWindowItem::Create(Context());
    window->SetName(TastTokenIdentifier::Create(Context(), "w", false));
    // The definition holds just the symbol x; the brackets in "w As (x)" are added when the window
    // item is written.
    window->SetDefinition(TastNodeWithList::Create(Context()));
    window->Definition()->Symbol("x");
    full->Window()->Add(std::move(window));
    full->SetOrderBy(OrderBy("a"));
    full->SetResultOffset(TSQLResultOffsetClause::Create(Context()));
    full->ResultOffset()->SetCount(Num("1"));
    // The count is left unset, which is why the text ends in "Fetch First Row Only", without a
    // number.
    full->SetFetchFirst(TSQLFetchFirstClause::Create(Context()));

    std::vector<std::pair<const char*, std::unique_ptr<TastNode>>> cases;
    cases.emplace_back("Select", Block({}));
    cases.emplace_back("Select a From T", Block({"a"}, "T"));
    cases.emplace_back("Select Distinct a, b From T Where w Group By a Having h Window w As (x) "
                       "Order By a Offset 1 Rows Fetch First Row Only",
                       std::move(full));
    // Each mode has a class of its own, and the loop's word is also the word expected in the text.
    // Distinct is covered by the full block instead.
    for (const char* mode : {"All", "Unique", "DistinctRow"}) {
        auto block = Block({"*"});
        if (QString::fromLatin1(mode) == "All")
            block->SetSelectMode(TSQLSubQuerySelectModeAll::Create(Context()));
        else if (QString::fromLatin1(mode) == "Unique")
            block->SetSelectMode(TSQLSubQuerySelectModeUnique::Create(Context()));
        else
            block->SetSelectMode(TSQLSubQuerySelectModeDistinctRow::Create(Context()));
        ExpectTextAndCopies(block.get(), QString("Select %1 *").arg(mode));
    }
    for (const auto& [expected, node] : cases) {
        SCOPED_TRACE(expected);
        ExpectTextAndCopies(node.get(), QString::fromLatin1(expected));
    }
}

TEST_F(SelectStatementTest, UnionPartsCarryTheirOperators) {
    auto statement = Statement(Block({"a"}, "T"));
    auto second = Block({"b"}, "U");
    // The operator belongs to the right-hand part and is written in front of it, so this block
    // carries the "Except All" that stands between a and b. The first part has no operator to
    // write.
    second->UnionOperator = "Except";
    second->All = true;
    statement->Add(std::move(second));
    auto group = TSQLSubQueryExpressions::Create(Context());
    group->Add(Block({"c"}));
    group->Add(Block({"d"}));
    // Intersect joins the whole group to what precedes it. Inside the group, d has no operator set
    // and gets the default Union, and the group is put in brackets.
    group->UnionOperator = "Intersect";
    statement->Add(std::move(group));
    // Set on the statement, not on a block, so it follows the closing bracket of the last part and
    // applies to the whole union.
    statement->SetOrderBy(OrderBy("a"));
    ExpectTextAndCopies(statement.get(),
                        "Select a From T Except All Select b From U Intersect (Select c Union "
                        "Select d) Order By a");

    TSQLBuilderPiped piped;
    // The piped builder puts the operator on a line of its own, so the line is looked up exactly
    // rather than as part of a longer one.
    const QStringList lines = Lines(statement->SimpleSQL(&piped));
    EXPECT_TRUE(lines.contains("Except All"));

    Builder()->SetKeywordFormat(akfUpperCase);
    // The stored word is "Except"; the builder's keyword format is applied on the way out, and All
    // is included in the result. The identifier a below keeps its case.
    EXPECT_EQ(statement->GetItems(1)->GetSimpleUnionOperator(Builder()), "EXCEPT ALL");
    EXPECT_EQ(Text(Statement(Block({"a"})).get()), "SELECT a");
}

TEST_F(SelectStatementTest, StatementLevelClausesAndWith) {
    auto statement = Statement<TSQLSubSelectStatement>(Block({"a"}));
    statement->SetWithClause(TSQLWithClause::Create(Context()));
    auto cte = TSQLWithClauseItem::Create(Context());
    cte->SetName(TastTokenIdentifier::Create(Context(), "c", false));
    // A complete statement inside the With item; its brackets come from the item's text, not from
    // the nested statement.
    cte->SetSubQuery(Statement<TSQLSubSelectStatement>(Block({"*"})));
    statement->WithClause()->Add(std::move(cte));
    statement->SetResultOffset(TSQLResultOffsetClause::Create(Context()));
    statement->ResultOffset()->SetCount(Num("2"));
    statement->SetFetchFirst(TSQLFetchFirstClause::Create(Context()));
    statement->FetchFirst()->SetCount(Num("5"));
    statement->FetchFirst()->WithTies = true;
    ExpectTextAndCopies(statement.get(),
                        "With c As (Select *) Select a Offset 2 Rows Fetch First 5 Rows With Ties");

    // A sub-select puts its parts before its own fields; a root statement after them.
    TastNodeBaseList children;
    statement->GetMyChildren(children);
    // One block plus the With, offset and fetch nodes make four. The size is asserted so that the
    // index below is valid.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_TRUE(qvAstCast<TSQLSubQuerySelectExpression>(children[0]));
    auto root = Statement(Block({"a"}));
    root->SetFetchFirst(TSQLFetchFirstClause::Create(Context()));
    // Emptied before reuse so that the size below counts the children of root alone.
    children.clear();
    root->GetMyChildren(children);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_TRUE(qvAstCast<TSQLFetchFirstClause>(children[0]));
}

TEST_F(SelectStatementTest, UnionListOperations) {
    auto statement = Statement(Block({"a"}));
    auto group = TSQLSubQueryExpressions::Create(Context());
    EXPECT_EQ(group->FirstUnionSubQuery(), nullptr);
    group->Add(Block({"b"}));
    // The block is owned by group, and moving group into outer moves only the owning pointer. b
    // therefore stays valid and can be compared afterwards.
    TSQLSubQuerySelectExpression* b = group->FirstUnionSubQuery();
    auto outer = TSQLSubQueryExpressions::Create(Context());
    outer->Add(std::move(group));
    outer->Add(Block({"c"}));
    // The search goes down into nested groups: outer's first part is a group, whose first block is
    // b. An empty group gives null instead of an error.
    EXPECT_EQ(outer->FirstUnionSubQuery(), b);

    auto odd = TSQLSubQueryExpressions::Create(Context());
    // A plain TSQLSubQueryExpression is neither a block nor a group, so the search fails with a
    // cast error rather than returning null.
    odd->Add(TSQLSubQueryExpression::Create(Context()));
    EXPECT_THROW(odd->FirstUnionSubQuery(), std::bad_cast);

    TSQLSubQueryExpression* first = statement->GetItems(0);
    statement->Add(Block({"x"}));
    // Remove returns the index at which the part was found, and -1 when it is not in the list, as
    // on the second call.
    EXPECT_EQ(statement->Remove(first), 0);
    EXPECT_EQ(statement->Remove(first), -1);
    // Extract hands ownership back to the caller, so x leaves the statement but stays alive and
    // can be added again.
    std::unique_ptr<TSQLSubQueryExpression> taken = statement->Extract(0);
    EXPECT_EQ(statement->Count(), 0);
    statement->Add(std::move(taken));
    statement->Add(Block({"y"}));
    // The list is x, y at this point, and deleting index 0 leaves y. As the first part it is
    // written without a union operator.
    statement->Delete(0);
    EXPECT_EQ(Text(statement.get()), "Select y");
    EXPECT_THROW(statement->GetItems(3), EqvListError);
    statement->Clear();
    EXPECT_EQ(Text(statement.get()), "");

    auto items = TSQLSelectItems::Create(Context());
    EXPECT_THROW(items->Add(nullptr), EqvAssertionFailed);
    // Parent and child must share one context; a node from another context is refused, as is a
    // null pointer.
    EXPECT_THROW(items->Add(TSQLSelectItemAllColumns::Create(OtherContext())), EqvAssertionFailed);
}

TEST_F(SelectStatementTest, ProxiesWriteAndCloneAsTheStatementTheyStandFor) {
    auto statement = Statement(Block({"a"}, "T"));
    auto derived = TSQLFromQuery::Create(Context());
    derived->SetSubQuery(TTestProxy::Create(Context()));
    // The unchecked cast holds because Block made this part. The pointer is needed to reach From,
    // since the statement now owns the block.
    auto* block = static_cast<TSQLSubQuerySelectExpression*>(statement->GetItems(0));
    block->From()->Add(std::move(derived));
    ExpectTextAndCopies(statement.get(), "Select a From T, (Select 1)");

    auto proxy = TTestProxy::Create(Context());
    auto clone = proxy->TastNodeBase::Clone(OtherContext());
    EXPECT_EQ(clone->ClassInfo(), TSQLSubSelectStatement::StaticClassInfo());
    TastNodeBaseList children;
    proxy->GetMyChildren(children);
    // A proxy reports no children, so a walk over the tree stops at it and does not enter the
    // statement it stands for.
    EXPECT_TRUE(children.empty());

    EXPECT_THROW(proxy->Assign(statement.get()), EqvException);
    // The assertion handler comes first, so an EqvAssertionFailed ends in FAIL and only another
    // EqvException reaches the message check. Add differs here from GetCount and the calls after
    // it, which do raise assertions.
    try {
        proxy->Add(Block({"x"}));
        FAIL();
    } catch (const EqvAssertionFailed&) {
        FAIL() << "Add raises a plain error";
    } catch (const EqvException& e) {
        EXPECT_EQ(e.Message(), "Add can't be called with TSQLSubSelectStatementProxy");
    }
    try {
        proxy->GetCount();
        FAIL();
    } catch (const EqvAssertionFailed& e) {
        // Only a part of the message is compared, so other text around it is accepted; the message
        // from Add has to match in full.
        EXPECT_TRUE(
            e.Message().contains("GetCount can't be called with TSQLSubSelectStatementProxy"));
    }
    EXPECT_THROW(proxy->Clear(), EqvAssertionFailed);
    EXPECT_THROW(proxy->FirstUnionSubQuery(), EqvAssertionFailed);
    EXPECT_THROW(proxy->Extract(0), EqvAssertionFailed);
}

TEST_F(SelectStatementTest, SelectItemsOfEveryForm) {
    auto aliased = TSQLSelectItemExpression::Create(Context());
    aliased->SetExpression(Id("a"));
    auto alias = TSQLAliasExpressionAlias::Create(Context());
    alias->AsKeyword = true;
    alias->SetAlias(TastTokenIdentifier::Create(Context(), "x", false));
    aliased->SetAlias(std::move(alias));

    auto equals = TSQLSelectItemExpression::Create(Context());
    equals->SetExpression(Id("a"));
    // The alias class decides the layout: this one is written before the expression as "x = a",
    // while TSQLAliasExpressionAlias follows it as "a As x".
    auto equalsAlias = TSQLAliasEqualsExpression::Create(Context());
    equalsAlias->SetAlias(TastTokenIdentifier::Create(Context(), "x", false));
    equals->SetAlias(std::move(equalsAlias));

    auto tableColumns = TSQLSelectItemAllTableColumns::Create(Context());
    tableColumns->SetDatabaseObject(Obj({"s", "t"}));

    auto bound = TSQLSelectItemAllTableColumns::Create(Context());
    bound->SetDatabaseObject(Obj({"t"}));
    auto source = TSQLFromObject::Create(Context());
    source->SetFromObj(Obj({"Table"}));
    auto sourceAlias = TSQLAliasObjectAlias::Create(Context());
    sourceAlias->SetAlias(TastTokenIdentifier::Create(Context(), "q", false));
    source->SetAlias(std::move(sourceAlias));
    // Once bound to a source, the item is written with the alias of that source: the object's own
    // name is t, but the text is "q.*". The test keeps source alive until after the cases are
    // compared, because Datasource receives just its address.
    bound->DatabaseObject()->Datasource = source.get();

    std::vector<std::pair<const char*, std::unique_ptr<TastNode>>> cases;
    cases.emplace_back("a As x", std::move(aliased));
    cases.emplace_back("x = a", std::move(equals));
    cases.emplace_back("s.t.*", std::move(tableColumns));
    cases.emplace_back("q.*", std::move(bound));
    // With no database object there is nothing to qualify, so even the star is left out and the
    // text is empty.
    cases.emplace_back("", TSQLSelectItemAllTableColumns::Create(Context()));
    cases.emplace_back("", TSQLSelectItem::Create(Context()));
    for (const auto& [expected, node] : cases) {
        SCOPED_TRACE(expected);
        ExpectTextAndCopies(node.get(), QString::fromLatin1(expected));
    }

    auto items = TSQLSelectItems::Create(Context());
    items->Add(TSQLSelectItemAllColumns::Create(Context()));
    items->Add(TSQLSelectItemAllColumns::Create(Context()));
    ExpectTextAndCopies(items.get(), "*, *");
}

TEST_F(SelectStatementTest, OutputFieldsAreNeverCopied) {
    auto block = Block({"a"});
    block->FieldsList()->AddField(TastTokenIdentifier::Create(Context(), "a", false).get());
    // Confirms that the field was really added, so the zero on the clone means it was left behind
    // and not that the list was empty from the start.
    EXPECT_EQ(block->FieldsList()->Count(), 1);
    EXPECT_EQ(block->Clone(Context())->FieldsList()->Count(), 0);

    auto cte = TSQLWithClauseItem::Create(Context());
    // The same holds for a With item: its clone starts with an empty field list.
    cte->FieldsList()->AddField(TastTokenIdentifier::Create(Context(), "a", false).get());
    EXPECT_EQ(cte->Clone(Context())->FieldsList()->Count(), 0);
}
