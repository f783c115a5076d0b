// The InterBase grammar's readings that the round trip and the tree dumps do not show: flags of
// the nodes, the strict-mode predicates, where the dialect's clauses are kept and how they are
// written back, and what a change of provider does to them.

#include "kit/dialect_test.h"

#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "dialects/interbase/interbase_nodes_extenders.h"
#include "dialects/interbase/interbase_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <memory>

namespace interbase_tests {

// The parse helpers go through the context of the base fixture, whose provider is the InterBase
// one. The dialect's own clauses are not fields of the common nodes but of extenders hung on them,
// at two levels: ROWS on the statement, TRANSACTION and PLAN on a SELECT block.
class IBGrammarTest : public TqvDialectTest<TqvIBSyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    // The result is null when the text is no condition in the chosen mode, so a test has to check
    // it before going into the tree.
    std::unique_ptr<TSQLExpressionItem> Condition(const QString& AText, bool AStrict) {
        return Context()->ParseLogicalExpression(AText, AStrict, true);
    }
    static TIBSQLSelectStatementExtender* Clauses(TSQLSelectStatement* AStatement) {
        return AStatement->ExtenderAs<TIBSQLSelectStatementExtender>();
    }
    // This reaches the first SELECT of the statement only; the clauses of a later union member
    // hang on that member's own extender. The pointer belongs to the tree and is not to be kept
    // past the statement.
    static TIBSQLSubQuerySelectExpressionExtender* BlockClauses(TSQLSelectStatement* AStatement) {
        return AStatement->FirstUnionSubQuery()
            ->ExtenderAs<TIBSQLSubQuerySelectExpressionExtender>();
    }
};

TEST_F(IBGrammarTest, AUnionKeepsItsOperatorAndTheClosingClausesBelongToTheStatement) {
    const auto statement =
        Parse(QStringLiteral("SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY 1 ROWS 5"));
    ASSERT_EQ(statement->Count(), 2);
    // The operator is stored on the member to its right, so the second SELECT carries it. ALL is a
    // flag apart from the operator's text, which stays plain UNION.
    const TSQLSubQueryExpression* second = statement->GetItems(1);
    EXPECT_EQ(second->UnionOperator, "UNION");
    EXPECT_TRUE(second->All);
    EXPECT_NE(statement->OrderBy(), nullptr);
    // ROWS follows the last SELECT in the text, yet it is looked up on the statement, since it
    // closes the whole union.
    ASSERT_NE(Clauses(statement.get())->Rows(), nullptr);
    EXPECT_EQ(Sql(Clauses(statement.get())->Rows()->Count()), "5");
}

// PLAN is written after HAVING and before ORDER BY, so it is part of the block, while ORDER BY
// already closes the statement. The plan here nests, to show that a plan's items may be tables or
// further plans.
TEST_F(IBGrammarTest, TransactionAndPlanGoToTheBlock) {
    const auto statement = Parse(QStringLiteral(
        "SELECT TRANSACTION tr a FROM t GROUP BY a HAVING a > 1 PLAN SORT MERGE (a NATURAL, "
        "JOIN (b INDEX (i1, i2), c ORDER i3)) ORDER BY a"));
    TIBSQLSubQuerySelectExpressionExtender* block = BlockClauses(statement.get());
    ASSERT_NE(block->Transaction(), nullptr);
    EXPECT_EQ(block->Transaction()->Token(), "tr");
    TIBSQLPlanExpression* plan = block->Plan();
    ASSERT_NE(plan, nullptr);
    // SORT MERGE is two words but one plan type.
    EXPECT_EQ(plan->PlanType, ptSortMerge);
    // The outer plan holds "a NATURAL", a leaf, and the JOIN with its own list, a plan again. The
    // two are different classes, so each item is cast and checked before its fields are read.
    ASSERT_EQ(plan->Count(), 2);
    const auto* natural = NodeAs<TIBSQLPlanItem>(plan->GetItems(0));
    ASSERT_NE(natural, nullptr);
    EXPECT_EQ(natural->PlanItemType, piNatural);
    auto* join = NodeAs<TIBSQLPlanExpression>(plan->GetItems(1));
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->PlanType, ptJoin);
    const auto* index = NodeAs<TIBSQLPlanItem>(join->GetItems(0));
    const auto* order = NodeAs<TIBSQLPlanItem>(join->GetItems(1));
    ASSERT_TRUE(index != nullptr && order != nullptr);
    EXPECT_EQ(index->PlanItemType, piIndex);
    // The count of a leaf is that of its indexes: i1 and i2 make 2 here, and the single i3 after
    // ORDER makes 1.
    EXPECT_EQ(index->Count(), 2);
    EXPECT_EQ(order->PlanItemType, piOrder);
    EXPECT_EQ(order->Count(), 1);
    EXPECT_EQ(Sql(statement.get()),
              "Select Transaction tr a From t Group By a Having a > 1 Plan Sort Merge (a "
              "Natural, Join (b Index (i1, i2), c Order i3)) Order By a");
}

TEST_F(IBGrammarTest, TheClosingClausesAreWrittenAsRead) {
    // Optional words have to survive the trip: a plain JOIN stays apart from INNER JOIN, and FOR
    // UPDATE is kept with or without its column list. FOR UPDATE prints in capitals, unlike the
    // other keywords, whose case is mixed.
    const struct {
        const char* Text;
        const char* Printed;
    } cases[] = {
        {"select a from t for update of a, t.b", "Select a From t FOR UPDATE OF a, t.b"},
        {"select a from t for update", "Select a From t FOR UPDATE"},
        {"select a from t rows 10 by 2", "Select a From t Rows 10 By 2"},
        {"select a from t rows 10 to 20 percent", "Select a From t Rows 10 To 20 Percent"},
        {"select a from t rows 1 to 10 percent with ties",
         "Select a From t Rows 1 To 10 Percent With Ties"},
        {"select a from t plan (t natural)", "Select a From t Plan (t Natural)"},
        {"select a from t join u on 1 = 1 inner join v on 1 = 1",
         "Select a From t Join u On 1 = 1 Inner Join v On 1 = 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto statement = Parse(QString::fromLatin1(c.Text));
        EXPECT_EQ(Sql(statement.get()), QString::fromLatin1(c.Printed));
        // A copy writes the same text.
        const std::unique_ptr<TSQLSelectStatement> copy = statement->Clone(Context());
        // The extenders have to be cloned along with the nodes, otherwise the copy would lose ROWS
        // or PLAN while the original still printed them.
        EXPECT_EQ(Sql(copy.get()), QString::fromLatin1(c.Printed));
    }
}

// The extenders of another provider have no place for ROWS and PLAN: they go, and do not come
// back with the InterBase provider.
TEST_F(IBGrammarTest, AnotherProviderDropsRowsAndPlan) {
    const auto statement =
        Parse(QStringLiteral("select a from t plan (t natural) rows 5 for update"));
    TqvUniversalSyntaxProvider universal;
    // The statement is not parsed again: changing the provider of its context is enough to replace
    // the extenders of the existing tree. FOR UPDATE disappears from the text together with the
    // other two clauses.
    Context()->SetSyntaxProvider(&universal);
    EXPECT_EQ(Sql(statement.get()), "Select a From t");
    // This also takes the local provider out of the context before it is destroyed at the end of
    // the test.
    Context()->SetSyntaxProvider(Provider());
    EXPECT_EQ(Sql(statement.get()), "Select a From t");
    // The InterBase extenders are there again, but new and empty, so the clauses read as null.
    EXPECT_EQ(Clauses(statement.get())->Rows(), nullptr);
    EXPECT_EQ(BlockClauses(statement.get())->Plan(), nullptr);
}

// With equal precedence and grouping from the left, the text reads as (a || b) + c, so the plus is
// the root and the concatenation its left operand. If || bound more loosely, the root would be ||
// with b + c on its right.
TEST_F(IBGrammarTest, ConcatenationBindsLikeAddition) {
    const auto statement = Parse(QStringLiteral("select a || b + c from t"));
    auto* item = NodeAs<TSQLSelectItemExpression>(
        statement->FirstUnionSubQuery()->SelectItems()->GetItems(0));
    ASSERT_NE(item, nullptr);
    auto* plus = NodeAs<TSQLExpressionOperatorBinary>(item->Expression());
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->OperatorName(), "+");
    auto* concat = NodeAs<TSQLExpressionOperatorBinary>(plus->LExpression());
    ASSERT_NE(concat, nullptr);
    EXPECT_EQ(concat->OperatorName(), "||");
}

TEST_F(IBGrammarTest, PredicatesKeepTheirFlags) {
    const auto all = Condition(QStringLiteral("x > ALL (SELECT y FROM t)"), true);
    auto* compare = NodeAs<TSQLExpressionOperatorBinary>(all.get());
    ASSERT_NE(compare, nullptr);
    // ALL belongs to the right operand: the comparison stays an ordinary binary operator, and the
    // node around the sub-query says how its rows are compared.
    auto* set = NodeAs<TSQLExpressionCompWithSubQuery>(compare->RExpression());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->CompareType(), cwsAll);

    const auto starting = Condition(QStringLiteral("name NOT STARTING WITH 'A'"), true);
    auto* start = NodeAs<TSQLExpressionStarting>(starting.get());
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->HaveNot());
    // WITH is optional, so its presence is remembered to write the predicate back as it was read;
    // the bare form below leaves the flag off.
    EXPECT_TRUE(start->HaveWith);
    EXPECT_EQ(Sql(start), "name Not Starting With 'A'");

    const auto bare = Condition(QStringLiteral("name STARTING 'A'"), true);
    ASSERT_NE(NodeAs<TSQLExpressionStarting>(bare.get()), nullptr);
    EXPECT_FALSE(NodeAs<TSQLExpressionStarting>(bare.get())->HaveWith);
}

// A strict parse takes TRUE as a name, hence a column; a loose one takes the same text as a
// constant, printed as True whatever its case was.
TEST_F(IBGrammarTest, TrueIsAColumnUnlessTheConditionIsLoose) {
    const auto strict = Condition(QStringLiteral("a = TRUE"), true);
    auto* compare = NodeAs<TSQLExpressionOperatorBinary>(strict.get());
    ASSERT_NE(compare, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionColumn>(compare->RExpression()), nullptr);

    const auto loose = Condition(QStringLiteral("a = TRUE"), false);
    compare = NodeAs<TSQLExpressionOperatorBinary>(loose.get());
    ASSERT_NE(compare, nullptr);
    auto* constant = NodeAs<TSQLExpressionConstant>(compare->RExpression());
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(Sql(constant), "True");
}

// After a left operand, NOT is a flag of the predicate, as in the NOT STARTING test. With no left
// operand it becomes a node of its own around the predicate, whose own flag then stays off so that
// the negation is not counted twice.
TEST_F(IBGrammarTest, ALooseNotContainingIsANotAroundContainingWithoutALeftOperand) {
    const auto loose = Condition(QStringLiteral("NOT CONTAINING 'x'"), false);
    auto* negation = NodeAs<TSQLExpressionNot>(loose.get());
    ASSERT_NE(negation, nullptr);
    auto* containing = NodeAs<TSQLExpressionContaining>(negation->LExpression());
    ASSERT_NE(containing, nullptr);
    EXPECT_EQ(containing->LExpression(), nullptr);
    EXPECT_FALSE(containing->HaveNot());
    // Strict mode demands the left operand, so the same text gives no tree at all.
    EXPECT_EQ(Condition(QStringLiteral("NOT CONTAINING 'x'"), true), nullptr);
}

TEST_F(IBGrammarTest, CountDistinctIsTheAggregateCount) {
    const auto statement = Parse(QStringLiteral("select COUNT(DISTINCT x), count(*) from t"));
    TSQLSelectItems* items = statement->FirstUnionSubQuery()->SelectItems();
    auto* distinct = NodeAs<TSQLExpressionAggregate>(
        NodeAs<TSQLSelectItemExpression>(items->GetItems(0))->Expression());
    ASSERT_NE(distinct, nullptr);
    // The form with DISTINCT gives the name as Count although the text has COUNT, while the star
    // form below keeps the lower case it was typed in.
    EXPECT_EQ(Sql(distinct->Name()), "Count");
    // DISTINCT is kept as a prefix of the call, not as part of its argument.
    EXPECT_EQ(distinct->Prefix(), ppDistinct);
    auto* star = NodeAs<TSQLExpressionAggregate>(
        NodeAs<TSQLSelectItemExpression>(items->GetItems(1))->Expression());
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(Sql(star->Name()), "count");
}

} // namespace interbase_tests
