/*
 * Checks how the model's select list turns into statistics output columns. A SELECT is loaded into
 * the model, the helper puts the resulting select items into a throwaway statement, and the column
 * list is filled from that statement. The tests then compare the texts of each column and its link
 * back to the row. The columns stay unbound, so names come from expressions and aliases alone.
 */
#include "select_test_fixture.h"

#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "model/output_columns.h"

namespace {

class OutputColumnsTest : public SelectTest {
protected:
    // The output columns of the statement of the select list's result.
    std::unique_ptr<TqvStatisticsOutputColumnsList> ColumnsOfList() {
        // The parsed "select 1" is a mere carrier: its items are replaced by the model's result,
        // so no FROM clause reaches the column list.
        std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect("select 1");
        auto* select = static_cast<TSQLSubQuerySelectExpression*>(statement->GetItems(0));
        select->SetSelectItems(qvAstDowncast<TSQLSelectItems>(List()->ResultAST()));
        auto columns = std::make_unique<TqvStatisticsOutputColumnsList>(&Component(), Context());
        // Starting from the invalid state lets the later StatisticsValid check prove that loading
        // set the flag.
        columns->SetStatisticsInvalid();
        columns->LoadFromStatement(statement.get());
        return columns;
    }
};

TEST_F(OutputColumnsTest, ExpressionsGiveOneColumnEach) {
    LoadSelect("select a as k, (b), c + 1, sum(d) as total from t");
    const std::unique_ptr<TqvStatisticsOutputColumnsList> columns = ColumnsOfList();
    EXPECT_TRUE(columns->StatisticsValid());
    ASSERT_EQ(columns->Count(), 4);
    // Brackets do not hide a column's name, sum(d) has only its alias to go by, and c + 1 without
    // an alias has no name at all.
    const struct {
        const char* Expression;
        const char* ColumnName;
        const char* InQuery;
        const char* Alias;
    } expected[] = {
        {"a", "a", "k", "k"},
        {"(b)", "b", "b", ""},
        {"c + 1", "", "", ""},
        {"Sum(d)", "total", "total", "total"},
    };
    for (int i = 0; i < columns->Count(); ++i) {
        SCOPED_TRACE(i);
        TqvStatisticsOutputColumn* column = columns->GetItems(i);
        EXPECT_EQ(column->Expression(), expected[i].Expression);
        EXPECT_EQ(column->ColumnName(), expected[i].ColumnName);
        EXPECT_EQ(column->ColumnNameInQuery(), expected[i].InQuery);
        EXPECT_EQ(column->ExpressionAlias(), expected[i].Alias);
        // Each column knows the row that produced it.
        EXPECT_EQ(column->SelectItem(), Item(i));
        EXPECT_EQ(column->Datasource(), nullptr);
        EXPECT_EQ(column->MetadataObject(), nullptr);
        EXPECT_EQ(column->FieldType(), ftUnknown);
    }
}

TEST_F(OutputColumnsTest, UnboundStarsGiveNoColumns) {
    LoadSelect("select * from t");
    EXPECT_EQ(ColumnsOfList()->Count(), 0);
    std::unique_ptr<TqvStatisticsOutputColumnsList> none =
        qvLoadOutputColumns(&Component(), Root());
    ASSERT_NE(none, nullptr);
}

} // namespace
