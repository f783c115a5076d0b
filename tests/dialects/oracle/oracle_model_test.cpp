// The MODEL clause: what each part of it fills and how it is written back.

#include "oracle_test_fixture.h"

#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/oracle/oracle_nodes_extenders.h"
#include "dialects/oracle/oracle_nodes_model.h"

namespace oracle_tests {

// Parses "select * from t" with a MODEL clause behind it and checks which node each part of the
// clause lands in, then the text written back. The clause hangs on the Oracle extender of the
// first select; below it are the reference models as list items and the main model with its column
// clauses and rules. Model() stores the statement in the fixture, because the returned pointer
// leads into that tree. Calling it again replaces the statement, so checks on one clause have to
// be finished before the next is parsed.
class OracleModelTest : public OracleTest {
protected:
    // The model clause of "select * from t <AModel>".
    ToraSQLModelClause* Model(const QString& AModel) {
        // The assignment destroys the statement of an earlier call, and with it the clause that
        // call returned.
        fStatement = Parse(QStringLiteral("select * from t ") + AModel);
        return FirstSelect(fStatement.get())->ExtenderAs<ToraSQLSubQueryExtender>()->ModelClause();
    }
    // The texts of the token items of a list.
    static QStringList Tokens(TastNodeWithList* AList) {
        // Items that are not tokens are skipped: for "Partition By (p)" the result is the two
        // words and the two brackets, without p.
        QStringList tokens;
        for (int i = 0; i < AList->Count(); ++i)
            if (auto* token = NodeAs<TastToken>(AList->GetItems(i)))
                tokens << token->Token();
        return tokens;
    }

    // Owns the tree behind the pointers that Model() returns, until the next call or the end of
    // the test.
    std::unique_ptr<TSQLSelectStatement> fStatement;
};

TEST_F(OracleModelTest, AModelWithoutOptionWordsStillHasItsOptions) {
    ToraSQLModelClause* model =
        Model(QStringLiteral("model dimension by (d) measures (m) rules (m[1] = 0)"));
    ASSERT_NE(model, nullptr);
    // The options node exists even when no option word was typed, with None values in it. The main
    // model has an options node of its own, checked further down.
    ASSERT_NE(model->CellReferenceOptions(), nullptr);
    EXPECT_EQ(model->CellReferenceOptions()->NavType, ntNone);
    EXPECT_EQ(model->CellReferenceOptions()->UniqueType, uqtNone);
    EXPECT_EQ(model->ReturnRows(), nullptr);
    ToraSQLModelMain* mainModel = model->MainModel();
    ASSERT_NE(mainModel, nullptr);
    // The name is null without MAIN; the main model itself is still there.
    EXPECT_EQ(mainModel->Name(), nullptr);
    ASSERT_NE(mainModel->CellReferenceOptions(), nullptr);
    ToraSQLModelRulesClause* rules = mainModel->RulesClause();
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->UpdateType, utNone);
    EXPECT_EQ(rules->OrderType, otNone);
    // The rules clause is itself the list of its rules, so its count is the number of rules.
    ASSERT_EQ(rules->Count(), 1);
    EXPECT_EQ(Sql(model), "Model Dimension By (d) Measures (m) Rules (m[1] = 0)");
}

TEST_F(OracleModelTest, EveryOptionOfTheMainModel) {
    ToraSQLModelClause* model = Model(QStringLiteral(
        "model ignore nav unique single reference return updated rows main mm partition by (p) "
        "dimension by (d) measures (m) rules upsert all sequential order iterate (10) "
        "until (x > 5) (m[1] = 1)"));
    ASSERT_NE(model, nullptr);
    // The option words before RETURN belong to the whole clause, so they are read from the model
    // and not from its main model.
    EXPECT_EQ(model->CellReferenceOptions()->NavType, ntIgnore);
    EXPECT_EQ(model->CellReferenceOptions()->UniqueType, uqtSingleReference);
    ASSERT_NE(model->ReturnRows(), nullptr);
    EXPECT_EQ(model->ReturnRows()->ReturnRows, rrUpdated);
    ToraSQLModelMain* mainModel = model->MainModel();
    ASSERT_NE(mainModel->Name(), nullptr);
    EXPECT_EQ(mainModel->Name()->Token(), "mm");
    TastNodeWithList* partition = mainModel->ColumnClauses()->Partition();
    ASSERT_NE(partition, nullptr);
    EXPECT_EQ(Tokens(partition), (QStringList{"Partition", "By", "(", ")"}));
    ToraSQLModelRulesClause* rules = mainModel->RulesClause();
    EXPECT_EQ(rules->UpdateType, utUpsertAll);
    EXPECT_EQ(rules->OrderType, otSequental);
    ASSERT_NE(rules->IterateCount(), nullptr);
    // The number of iterations is kept as a token, so it is compared as the text "10".
    EXPECT_EQ(rules->IterateCount()->Token(), "10");
    EXPECT_NE(rules->IterateUntil(), nullptr);
    // The comparison is exact: MAIN is written in capitals, and Iterate and Until stand directly
    // before their brackets.
    EXPECT_EQ(Sql(model),
              "Model Ignore Nav Unique Single Reference Return Updated Rows MAIN mm Partition By "
              "(p) Dimension By (d) Measures (m) Rules Upsert All Sequential Order Iterate(10) "
              "Until(x > 5) (m[1] = 1)");
}

TEST_F(OracleModelTest, ReferenceModelsKeepTheirOwnOptions) {
    ToraSQLModelClause* model = Model(QStringLiteral(
        "model reference r on (select d, v from u) dimension by (d) measures (v) keep nav "
        "dimension by (d as x, e y) measures (m) rules update (update m[1, 2] order by d = 0)"));
    ASSERT_NE(model, nullptr);
    // Reference models are the items of the model clause. The main model is reached through
    // MainModel() and is not counted.
    ASSERT_EQ(model->Count(), 1);
    auto* reference = NodeAs<ToraSQLModelReference>(model->GetItems(0));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->Name()->Token(), "r");
    ASSERT_NE(reference->CellReferenceOptions(), nullptr);
    // KEEP NAV stands between the measures of the reference and the dimensions of the main model;
    // it belongs to the reference before it.
    EXPECT_EQ(reference->CellReferenceOptions()->NavType, ntKeep);
    ToraSQLModelColumnsList* dimensions = model->MainModel()->ColumnClauses()->Columns1();
    ASSERT_EQ(dimensions->Count(), 2);
    auto* aliased = NodeAs<TSQLAliasExpressionAlias>(
        NodeAs<ToraSQLModelColumn>(dimensions->GetItems(0))->Alias());
    ASSERT_NE(aliased, nullptr);
    // "d as x" and "e y" both give an alias of the same class. The flag remembers whether AS was
    // typed, so that each is written back in its own way.
    EXPECT_TRUE(aliased->AsKeyword);
    EXPECT_FALSE(NodeAs<TSQLAliasExpressionAlias>(
                     NodeAs<ToraSQLModelColumn>(dimensions->GetItems(1))->Alias())
                     ->AsKeyword);
    ToraSQLModelRulesClause* rules = model->MainModel()->RulesClause();
    EXPECT_EQ(rules->UpdateType, utUpdate);
    auto* rule = NodeAs<ToraSQLModelRuleItem>(rules->GetItems(0));
    ASSERT_NE(rule, nullptr);
    // UPDATE is kept on two levels, once for the whole rules clause and once for the single rule,
    // and the written text repeats it in both places.
    EXPECT_EQ(rule->UpdateType, utUpdate);
    // The count is that of the cell's two indexes in m[1, 2].
    EXPECT_EQ(rule->CellAssignment()->Count(), 2);
    EXPECT_NE(rule->OrderByClause(), nullptr);
    EXPECT_EQ(Sql(model),
              "Model Reference r On (Select d, v From u) Dimension By (d) Measures (v) Keep Nav "
              "Dimension By (d As x, e y) Measures (m) Rules Update (Update m[1, 2] Order By d = "
              "0)");
}

TEST_F(OracleModelTest, PartitionListsWithAndWithoutBrackets) {
    ToraSQLModelClause* bare = Model(QStringLiteral(
        "model partition by a, b pa dimension by (d) measures (m) rules (m[1] = 0)"));
    ASSERT_NE(bare, nullptr);
    ToraSQLModelColumnClauses* columns = bare->MainModel()->ColumnClauses();
    // The columns are not tokens, so only the two words and the comma between a and b are left.
    EXPECT_EQ(Tokens(columns->Partition()), (QStringList{"Partition", "By", ","}));
    // The alias pa is held by the column clauses and not by the partition list, which is why the
    // tokens above do not show it.
    ASSERT_NE(columns->PartitionAlias(), nullptr);
    EXPECT_EQ(columns->PartitionAlias()->Token(), "pa");
    // This parse replaces the stored statement, so bare and columns must not be used from here on.
    ToraSQLModelClause* mixed = Model(
        QStringLiteral("model partition by (a), b dimension by (d) measures (m) rules (m[1] = 0)"));
    ASSERT_NE(mixed, nullptr);
    // In "(a), b" the brackets belong to the first value and not to the list, so they are not
    // among its tokens. In "(p)" of the test above they enclose the whole list and do appear.
    EXPECT_EQ(Tokens(mixed->MainModel()->ColumnClauses()->Partition()),
              (QStringList{"Partition", "By", ","}));
}

TEST_F(OracleModelTest, ACellOnTheRightIsRefused) {
    // A cell is accepted as the target of a rule, as m[1] is in the tests above, but m[0] inside
    // the value on the right is a syntax error.
    EXPECT_THROW(Parse(QStringLiteral("select * from t model dimension by (d) measures (m) "
                                      "rules (m[1] = m[0] + 1)")),
                 EqvSQLError);
}

} // namespace oracle_tests
