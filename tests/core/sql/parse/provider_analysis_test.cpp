/*
 * Exercises the provider's analysis of queries: expression types, field and object lookup, output
 * column names, and the rewrites that expand columns or wrap a query. Most tests bind a query
 * against tables a and b, pass its block or expression to the provider and compare the result, for
 * rewrites also the SQL. Binding already calculates types, so host handlers are installed before
 * it.
 */
#include "binding_test_fixture.h"

#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/method.h"

namespace {

class ProviderAnalysisTest : public BindingTest {
protected:
    // Only x is given a type here, so an expected NUMERIC has to be traced back to this field.
    // Both tables have a y, which provides duplicate names.
    ProviderAnalysisTest() {
        fA = AddTable("a", {"x", "y"});
        TqvMetadataField* x = fA->Fields()->GetItems(0);
        x->SetFieldType(ftBCD);
        x->SetFieldTypeName("NUMERIC");
        AddTable("b", {"y", "z"});
    }

    // The expression of the first select item of a bound statement.
    static TSQLExpressionItem* FirstExpression(TSQLSelectStatement* AStatement) {
        // The first select item must be an expression, since the cast gives null for other kinds.
        // The result points into the statement, which has to outlive it.
        auto* item =
            dynamic_cast<TSQLSelectItemExpression*>(Block(AStatement)->SelectItems()->GetItems(0));
        return item->Expression();
    }

    std::unique_ptr<TSQLObjectColumn> ColumnReference(const char* AText) {
        // The parsed tree is freed on return, so the column is cloned out of it. The text must be
        // a single column, with or without prefixes, for the cast to succeed.
        auto expression = Context()->ParseExpression(QString::fromLatin1(AText));
        return dynamic_cast<TSQLExpressionColumn*>(expression.get())->Column()->Clone(Context());
    }

    // The statement with the given query wrapped, as text.
    QString Wrapped(const char* AText, bool AExtractOrderBy) {
        return Sql(Provider()->WrapQuery(Bind(QString::fromLatin1(AText)), AExtractOrderBy).get());
    }

    TqvMetadataTable* fA;
};

struct TypeCase {
    const char* Query;
    bool Known;
    TFieldType Type;
    const char* TypeName;
};

TEST_F(ProviderAnalysisTest, ExpressionTypesComeFromFieldsOperandsAndAggregates) {
    // An operand with a type decides for the sum from either side, and max passes on its
    // argument's type. count and avg bring their own, so avg(y) is Number although y was given
    // none. A text literal has no type, and sum over it or sub-queries around it stay unknown too.
    const TypeCase cases[] = {
        {"select (x + 2) from a", true, ftBCD, "NUMERIC"},
        {"select 2 + x from a", true, ftBCD, "NUMERIC"},
        {"select count(*) from a", true, ftInteger, "Integer"},
        {"select avg(y) from a", true, ftFloat, "Number"},
        {"select max(x) from a", true, ftBCD, "NUMERIC"},
        {"select sum('t') from a", false, ftUnknown, ""},
        {"select (select x from a) from b", true, ftBCD, "NUMERIC"},
        {"select (select (select (x + 1) from a) from b) from b", true, ftBCD, "NUMERIC"},
        {"select (select (select 'text' from a) from b) from b", false, ftUnknown, ""},
        {"select upper(y) from a", false, ftUnknown, ""},
        {"select 'text' from a", false, ftUnknown, ""},
    };
    for (const TypeCase& test : cases) {
        SCOPED_TRACE(test.Query);
        const auto statement = Bind(QString::fromLatin1(test.Query));
        TSQLExpressionItem* expression = FirstExpression(statement.get());
        EXPECT_EQ(Provider()->CalcExpressionType(expression), test.Known);
        EXPECT_EQ(expression->DataType(), test.Type);
        EXPECT_EQ(expression->DataTypeName(), QString::fromLatin1(test.TypeName));
    }

    // No statement surrounds this condition, so x and y have no table to take a type from; the
    // comparison is boolean all the same.
    const auto condition = Context()->ParseLogicalExpression("x = y", true, false);
    EXPECT_TRUE(Provider()->CalcExpressionType(condition.get()));
    EXPECT_EQ(condition->DataType(), ftBoolean);
    EXPECT_EQ(condition->DataTypeName(), "BOOLEAN");
}

TEST_F(ProviderAnalysisTest, TheHostHasTheLastWordOnExpressionTypes) {
    struct THost : TqvObject {
        void Decide(TqvObject*, TSQLExpressionItem* AExpression, bool& AResult) {
            AExpression->SetDataType(ftString);
            AExpression->SetDataTypeName("TEXT");
            AResult = true;
        }
    } host;
    Provider()->SetOnCalcExpressionType(TqvCalcExpressionTypeHandler(&host, &THost::Decide));
    const auto statement = Bind("select 'text' from a");
    EXPECT_TRUE(Provider()->CalcExpressionType(FirstExpression(statement.get())));
    EXPECT_EQ(FirstExpression(statement.get())->DataTypeName(), "TEXT");
    // host is a local of this test while the provider belongs to the fixture, so the handler is
    // removed before host is destroyed.
    Provider()->SetOnCalcExpressionType(TqvCalcExpressionTypeHandler());
}

// Each level of nested scalar sub-queries takes its type from the output field of the
// block inside, so the host is asked once per expression however deep the chain, and
// a type it gives the innermost item reaches the outermost one.
TEST_F(ProviderAnalysisTest, NestedSubQueriesTakeTheirTypeFromTheBlockInside) {
    constexpr int kLevels = 64;
    struct THost : TqvObject {
        void Decide(TqvObject*, TSQLExpressionItem* AExpression, bool& AResult) {
            ++Calls;
            // Sub-queries are left out, so TEXT on an outer expression can only have been passed
            // up from the literal.
            if (TypeLiterals && !AResult && !dynamic_cast<TSQLExpressionSelect*>(AExpression)) {
                AExpression->SetDataType(ftString);
                AExpression->SetDataTypeName("TEXT");
                AResult = true;
            }
        }
        int Calls = 0;
        bool TypeLiterals = false;
    } host;
    Provider()->SetOnCalcExpressionType(TqvCalcExpressionTypeHandler(&host, &THost::Decide));
    const QString query = QString("select (").repeated(kLevels) + "select 'text' from a" +
                          QString(") from a").repeated(kLevels);

    const auto unknown = Bind(query);
    EXPECT_EQ(FirstExpression(unknown.get())->DataType(), ftUnknown);
    // There are 65 expressions, 64 sub-queries and the literal, which allows 130 calls. Walking
    // down to the literal anew from every level would take 1 + 2 + ... + 65 = 2145.
    EXPECT_LE(host.Calls, 2 * (kLevels + 1));

    host.TypeLiterals = true;
    const auto typed = Bind(query);
    EXPECT_EQ(FirstExpression(typed.get())->DataTypeName(), "TEXT");
    EXPECT_EQ(Block(typed.get())->FieldsList()->GetItems(0)->FieldTypeName(), "TEXT");
    Provider()->SetOnCalcExpressionType(TqvCalcExpressionTypeHandler());
}

TEST_F(ProviderAnalysisTest, ColumnsFindTheirFieldByNameOrAlternativeName) {
    TqvMetadataFieldsList* fields = fA->Fields();
    fields->GetItems(1)->SetAltName("Why");
    EXPECT_EQ(Provider()->FindFieldInFieldsList(ColumnReference("y").get(), fields), 1);
    // The alternative name is found despite its different case, but not for a column with a
    // prefix: a.why gives -1.
    EXPECT_EQ(Provider()->FindFieldInFieldsList(ColumnReference("why").get(), fields), 1);
    EXPECT_EQ(Provider()->FindFieldInFieldsList(ColumnReference("a.why").get(), fields), -1);
    EXPECT_EQ(Provider()->FindFieldInFieldsList(ColumnReference("w").get(), fields), -1);
}

TEST_F(ProviderAnalysisTest, ColumnsBelongToObjectsWithTheDefaultsFilledIn) {
    Container()->SetDefaultSchemaNamesStr("dbo");
    const auto object = Context()->ParseObjectName("dbo.t");
    // A match returns how many prefix parts the column was written with, not counting defaults
    // filled in: 2 for dbo.t.c, 1 for t.c. No prefix or another table gives -1.
    EXPECT_EQ(Provider()->IsColumnOfDBObject(ColumnReference("dbo.t.c").get(), object.get()), 2);
    EXPECT_EQ(Provider()->IsColumnOfDBObject(ColumnReference("t.c").get(), object.get()), 1);
    EXPECT_EQ(Provider()->IsColumnOfDBObject(ColumnReference("c").get(), object.get()), -1);
    EXPECT_EQ(Provider()->IsColumnOfDBObject(ColumnReference("u.c").get(), object.get()), -1);

    Container()->SetDefaultDatabaseNameStr("db");
    const auto full = Context()->ParseObjectName("db.dbo.t");
    EXPECT_EQ(Provider()->IsColumnOfDBObject(ColumnReference("t.c").get(), full.get()), 1);
    EXPECT_EQ(Provider()->IsColumnOfDBObject(ColumnReference("dbo.t.c").get(), full.get()), 2);
}

TEST_F(ProviderAnalysisTest, OutputColumnNamesListStarsAndFindDuplicates) {
    const auto statement = Bind("select x, y as w, x + 1, p.* from a p");
    TSQLSubQuerySelectExpression* block = Block(statement.get());
    // The expression x + 1 has an empty name, and p.* lists x a second time, which makes the
    // duplicate.
    EXPECT_EQ(Provider()->GetQueryColumnNames(block), (QStringList{"x", "w", "", "x", "y"}));
    EXPECT_TRUE(Provider()->IsQueryHaveDuplicatedColumnNames(block));
    EXPECT_FALSE(
        Provider()->IsQueryHaveDuplicatedColumnNames(Block(Bind("select x, y from a").get())));
    // Two unnamed columns count as duplicates, both names being empty.
    EXPECT_TRUE(
        Provider()->IsQueryHaveDuplicatedColumnNames(Block(Bind("select 1, 2 from a").get())));
}

TEST_F(ProviderAnalysisTest, ExpandingColumnsGivesEveryColumnAUniqueAlias) {
    // A name already taken gets a number, so the second x becomes x1. In the third case the
    // unnamed 1 takes Column1 first and the written alias turns into Column11. In the last, the
    // star's y gives way to the y written out, which binds to b as the last source having it.
    const struct {
        const char* Query;
        QStringList Names;
        const char* Sql;
    } cases[] = {
        {"select x, x, 1 from a", {"x", "x1", "Column1"}, "Select a.x x, a.x x1, 1 Column1 From a"},
        {"select * from a", {"x", "y"}, "Select a.x x, a.y y From a"},
        {"select 1, 2 as Column1 from a",
         {"Column1", "Column11"},
         "Select 1 Column1, 2 Column11 From a"},
        {"select b.*, y from a, b", {"y1", "z", "y"}, "Select b.y y1, b.z z, b.y y From a, b"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Query);
        const auto statement = Bind(QString::fromLatin1(test.Query));
        // The block is rewritten in place, so the SQL is compared after this call.
        EXPECT_EQ(Provider()->ExpandQueryColumns(Block(statement.get())), test.Names);
        EXPECT_EQ(Sql(statement.get()), QString::fromLatin1(test.Sql));
    }
}

TEST_F(ProviderAnalysisTest, WrappingMovesTheOrderByOntoTheOutputColumns) {
    const auto wrapped = Provider()->WrapQuery(Bind("select x from a order by x"), true);
    EXPECT_EQ(Sql(wrapped.get()), "Select * From (Select a.x From a) q Order By q.x");
    TSQLSubQuerySelectExpression* outer = Block(wrapped.get());
    const TSQLObjectColumn* key = Columns(outer->OrderBy()).front();
    // The moved key must also be bound to the derived table, which the text alone would not show.
    EXPECT_EQ(key->Datasource(), outer->From()->GetItems(0));

    // Whole expressions are matched too: y + 1 is selected as s and sorts by q.s. Position 1 can
    // stay a number because the outer star keeps the column order. In x + y the y is not selected,
    // so the expression cannot be written outside the sub-query.
    const struct {
        const char* Query;
        const char* Wrapped;
    } cases[] = {
        // Selected under an alias: the alias is the output column.
        {"select x as w from a order by x",
         "Select * From (Select a.x As w From a) q Order By q.w"},
        {"select x as w from a order by w",
         "Select * From (Select a.x As w From a) q Order By q.w"},
        {"select y + 1 as s from a order by y + 1",
         "Select * From (Select a.y + 1 As s From a) q Order By q.s"},
        {"select x, y from a order by a.y, 1",
         "Select * From (Select a.x, a.y From a) q Order By q.y, 1"},
        {"select * from a order by y + x", "Select * From (Select * From a) q Order By q.y + q.x"},
        // Not selected: the ORDER BY stays where it can be written.
        {"select x from a order by y", "Select * From (Select a.x From a Order By y) q"},
        {"select x from a order by x + y", "Select * From (Select a.x From a Order By x + y) q"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Wrapped(test.Query, true).toStdString(), test.Wrapped) << test.Query;

    // With false the ORDER BY stays inside, although x is selected and could be moved as in the
    // first check.
    EXPECT_EQ(Wrapped("select x from a order by x", false),
              "Select * From (Select a.x From a Order By x) q");
}

} // namespace
