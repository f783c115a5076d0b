/*
 * Covers the tree changes behind a criteria editor: turning an expression into a condition with a
 * known left operand, then cutting that operand out and putting another in. FindExpressionItem
 * consumes the tree and returns the possibly wrapped result, while its second argument receives a
 * plain pointer to the left operand inside that result.
 */
#include "expression_test_fixture.h"

class CriteriaTest : public ExpressionTest {};

TEST_F(CriteriaTest, PlainExpressionBecomesComparisonWithTrue) {
    TExpr x = Id("x");
    // Taken before the move, so the test can tell that the node itself was reused and not copied.
    TSQLExpressionItem* original = x.get();
    TSQLExpressionItem* left = nullptr;
    TExpr found = TSQLExpressionItem::FindExpressionItem(std::move(x), left);
    EXPECT_EQ(left, original);
    EXPECT_EQ(Sql(found.get()), "x = True");
}

TEST_F(CriteriaTest, ComparisonAnswersItsLeftOperand) {
    TExpr cmp = Eq("a", "5");
    TSQLExpressionItem* node = cmp.get();
    TSQLExpressionItem* left = nullptr;
    TExpr found = TSQLExpressionItem::FindExpressionItem(std::move(cmp), left);
    EXPECT_EQ(found.get(), node);
    EXPECT_EQ(Sql(left), "a");
}

TEST_F(CriteriaTest, NotOverPlainExpressionBecomesComparisonWithFalse) {
    TSQLExpressionItem* left = nullptr;
    TExpr found = TSQLExpressionItem::FindExpressionItem(Not(Id("x")), left);
    EXPECT_EQ(Sql(found.get()), "x = False");
    EXPECT_EQ(Sql(left), "x");
    // NOT over a comparison stays a NOT.
    TExpr stays = TSQLExpressionItem::FindExpressionItem(Not(Eq("a", "1")), left);
    EXPECT_EQ(Sql(stays.get()), "Not a = 1");
}

TEST_F(CriteriaTest, CollectionWrapsItsFirstItem) {
    TSQLExpressionItem* left = nullptr;
    TExpr found = TSQLExpressionItem::FindExpressionItem(Or(Items(Id("x"), Eq("b", "2"))), left);
    EXPECT_EQ(Sql(found.get()), "x = True Or b = 2");
    EXPECT_EQ(Sql(left), "x");
    // The variable still points at "x" from the call above, so the null check shows that an empty
    // collection resets it.
    TExpr empty = TSQLExpressionItem::FindExpressionItem(And(Items()), left);
    EXPECT_EQ(left, nullptr);
}

TEST_F(CriteriaTest, RemoveAndRestoreTheLeftExpression) {
    // (a > 5 Or a < 3) <-> criteria "> 5 Or < 3"
    TExpr tree = Br(Or(Items(Bin(Id("a"), ">", Num("5")), Bin(Id("a"), "<", Num("3")))));
    TExpr a = Id("A"); // another spelling that writes differently must not match
    tree->RemoveLExpression(a.get());
    EXPECT_EQ(Sql(tree.get()), "(a > 5 Or a < 3)");
    TExpr same = Id("a");
    // One call reaches through the brackets and the Or, and empties the left side of both
    // comparisons. The argument is only compared, so the caller keeps it.
    tree->RemoveLExpression(same.get());
    EXPECT_EQ(Sql(tree.get()), "( > 5 Or < 3)"); // the operator keeps its space request
    TExpr other = Id("b");
    tree->RestoreLExpression(other.get());
    EXPECT_EQ(Sql(tree.get()), "(b > 5 Or b < 3)");
}
