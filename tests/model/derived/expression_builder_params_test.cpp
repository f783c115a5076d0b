/*
 * Tests the parameter object that carries one grid cell, either a row's expression or one of its
 * conditions, together with its position, old text and completion words, and that writes a new
 * text back to the row. It also checks how a query parameter's place inside its written expression
 * is described.
 */
#include "derived_test_fixture.h"

#include "core/metadata/metadata_object.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/expression_builder_params.h"
#include "model/query_parameters.h"
#include "platform/runtime/exceptions.h"

namespace {

class ExpressionParamsTest : public DerivedTest {
protected:
    ExpressionParamsTest() { Part("select Orders.Price, Orders.Customer from Orders"); }
    std::shared_ptr<IqvExpressionBuilderParams> Params(TqvSelectItem* AItem, int AIndex) {
        // AIndex -1 means the expression cell, 0 and up a condition. The four numbers differ so
        // that mixed-up coordinates would show.
        return std::make_shared<TqvExpressionBuilderParams>(AItem, AIndex, 1, 2, 3, 4,
                                                            QStringLiteral("old"), fWords);
    }
    QStringList fWords{"Price", "Customer"};
};

TEST_F(ExpressionParamsTest, CellsDescribeTheRowAndTakeNewTexts) {
    std::shared_ptr<IqvExpressionBuilderParams> expression = Params(Item(0), -1);
    EXPECT_EQ(expression->GetConditionType(), ctNone);
    EXPECT_EQ(expression->GetExpression(), Item(0)->ExpressionString());
    ASSERT_NE(expression->GetExpressionField(), nullptr);
    EXPECT_EQ(expression->GetExpressionObject()->FullNameStr(), "Orders");
    EXPECT_EQ(QList<int>({expression->GetLeft(), expression->GetTop(), expression->GetWidth(),
                          expression->GetHeight()}),
              QList<int>({1, 2, 3, 4}));
    std::shared_ptr<IqvExpressionBuilderParams> criteria = Params(Item(1), 1);
    EXPECT_EQ(criteria->GetConditionType(), ctWhere);
    EXPECT_EQ(criteria->GetExpressionIndex(), 1);
    criteria->SetNewExpression("> 'B'");
    EXPECT_EQ(Item(1)->GetConditionString(1), "> 'B'");
    // The expression cell goes through the grid's rules: a new row is selected.
    TqvSelectItem* last = Item(List()->Count() - 1);
    Params(last, -1)->SetNewExpression("Orders.Price * 2");
    EXPECT_TRUE(last->Select());
    // The words are a copy.
    fWords.clear();
    EXPECT_EQ(criteria->GetCompletionList(), QStringList({"Price", "Customer"}));
}

TEST_F(ExpressionParamsTest, ParamsOutliveTheirRow) {
    std::shared_ptr<IqvExpressionBuilderParams> params = Params(Item(1), 0);
    EXPECT_TRUE(params->GetIsValid());
    // Loading another statement replaces the row the object refers to. It then reports itself
    // invalid and has no owner, but still answers the old text, which it holds itself.
    Part("select Orders.Price from Orders");
    EXPECT_FALSE(params->GetIsValid());
    EXPECT_EQ(params->GetOwner(), nullptr);
    EXPECT_EQ(params->GetOldExpression(), "old");
    // Caught by hand because the message is compared as well. The failure line covers the case
    // where nothing is thrown.
    try {
        params->SetNewExpression("1");
        ADD_FAILURE() << "no error";
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "This TqvExpressionBuilderParams object is not valid.");
    }
}

TEST_F(ExpressionParamsTest, PartDescriptionsMarkWhereTheNodeWasWritten) {
    std::unique_ptr<TSQLSelectStatement> statement =
        Context()->ParseSelect("select 1 from t where a = :p and b = 2");
    // The parameters refer to nodes of the parsed tree, so the statement must stay alive while
    // they are used.
    TqvParameters parameters = TqvParametersList::GetParametersFromAST(statement.get());
    ASSERT_EQ(parameters.size(), 1u);
    TSQLBuilderFast* builder = Context()->SQLBuilderExpression();
    // Remembered so that the later comparison can show that making a description leaves the
    // builder's handler as it was.
    const TqvOnBeginBuildSQLForNode before = builder->OnBeginBuildSQLForNode();
    const TqvExpressionPartDescription description =
        parameters[0]->GetParentExpressionDescription(nullptr);
    EXPECT_EQ(description.Expression, "a = :p");
    // What the builder wrote while it wrote the parameter: the blank before it too.
    EXPECT_EQ(description.Expression.mid(description.PartStart - 1,
                                         description.PartEnd - description.PartStart),
              " :p");
    EXPECT_TRUE(builder->OnBeginBuildSQLForNode() == before);
    // A node outside the expression is not met.
    TqvExpressionPartDescriptionBuilder outside(parameters[0]->Parent(), statement.get());
    const TqvExpressionPartDescription none = outside.GetResult(builder);
    // Zero cannot be mistaken for a real start, since positions count from 1.
    EXPECT_EQ(none.PartStart, 0);
    EXPECT_EQ(none.PartEnd, 0);
    // Without an expression the result is an empty text, not an error.
    EXPECT_EQ(TqvExpressionPartDescriptionBuilder(nullptr, nullptr).GetResult(builder).Expression,
              "");
}

} // namespace
