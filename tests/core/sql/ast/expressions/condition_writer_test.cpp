#include "expression_test_fixture.h"

class ConditionWriterTest : public ExpressionTest {
protected:
    // a = 1 Or (b = 2 And c = 3)
    TExpr OrOfAnd() { return Or(Items(Eq("a", "1"), And(Items(Eq("b", "2"), Eq("c", "3"))))); }
    // a = 1 And (b = 2 Or c = 3), without a bracket node
    TExpr AndOfOr() { return And(Items(Eq("a", "1"), Or(Items(Eq("b", "2"), Eq("c", "3"))))); }
};

TEST_F(ConditionWriterTest, AndGroupsInsideOrFollowParenthesizeANDGroups) {
    TExpr tree = OrOfAnd();
    EXPECT_EQ(Cosmetic(tree.get()), "a = 1 Or (b = 2 And c = 3)");
    Builder()->SetParenthesizeANDGroups(false);
    EXPECT_EQ(Cosmetic(tree.get()), "a = 1 Or b = 2 And c = 3");
}

TEST_F(ConditionWriterTest, OrInsideAndIsAlwaysBracketed) {
    TExpr tree = AndOfOr();
    for (bool andGroups : {true, false}) {
        Builder()->SetParenthesizeANDGroups(andGroups);
        EXPECT_EQ(Cosmetic(tree.get()), "a = 1 And (b = 2 Or c = 3)");
    }
    // Plain writing adds no brackets.
    EXPECT_EQ(Sql(tree.get()), "a = 1 And b = 2 Or c = 3");
}

TEST_F(ConditionWriterTest, BracketNodeIsWrittenOnce) {
    TExpr tree = And(Items(Eq("a", "1"), Br(Or(Items(Eq("b", "2"), Eq("c", "3"))))));
    EXPECT_EQ(Cosmetic(tree.get()), "a = 1 And (b = 2 Or c = 3)");
}

TEST_F(ConditionWriterTest, SingleCriterionBracketsOnlyAtTheTop) {
    Builder()->SetParenthesizeSingleCriterion(true);
    TExpr tree = OrOfAnd();
    EXPECT_EQ(Cosmetic(tree.get()), "(a = 1) Or (b = 2 And c = 3)");
    TExpr lone = And(Items(Eq("a", "1")));
    EXPECT_EQ(Cosmetic(lone.get()), "a = 1");
}

TEST_F(ConditionWriterTest, NoAutomaticBracketsBelowWrittenOnes) {
    // The OR inside the inner AND loses its meaning without its own bracket node.
    TExpr tree =
        Or(Items(Eq("a", "1"), And(Items(Eq("b", "2"), Or(Items(Eq("c", "3"), Eq("d", "4")))))));
    EXPECT_EQ(Cosmetic(tree.get()), "a = 1 Or (b = 2 And c = 3 Or d = 4)");
}

TEST_F(ConditionWriterTest, LineBreaksFollowTheConditionFormat) {
    TSQLBuilderPiped builder;
    struct TCase {
        TSQLBuilderConditionFormatNL Setting;
        QString Expected;
    };
    // OR at level 0 holding an AND at level 1; line breaks before the keywords.
    const TCase cases[] = {
        {nlNone, "a = 1 Or (b = 2 And c = 3)"},
        {nlTopmostOr, "a = 1\r\nOr (b = 2 And c = 3)"},
        {nlTopmostLogical, "a = 1\r\nOr (b = 2 And c = 3)"},
        {nlAllLogical, "a = 1\r\nOr (b = 2\r\nAnd c = 3)"},
    };
    ConditionFormat()->SetIndentNestedConditions(0);
    TExpr tree = OrOfAnd();
    for (const TCase& c : cases) {
        ConditionFormat()->SetNewLineBefore(c.Setting);
        EXPECT_EQ(Cosmetic(tree.get(), &builder), c.Expected) << int(c.Setting);
    }
    // At level 0 an AND breaks with nlTopmostLogical but not with nlTopmostOr.
    TExpr andTree = And(Items(Eq("a", "1"), Eq("b", "2")));
    ConditionFormat()->SetNewLineBefore(nlTopmostOr);
    EXPECT_EQ(Cosmetic(andTree.get(), &builder), "a = 1 And b = 2");
    ConditionFormat()->SetNewLineBefore(nlTopmostLogical);
    EXPECT_EQ(Cosmetic(andTree.get(), &builder), "a = 1\r\nAnd b = 2");
}
