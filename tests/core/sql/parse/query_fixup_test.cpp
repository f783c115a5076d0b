#include "binding_test_fixture.h"

#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "platform/runtime/exceptions.h"

namespace {

class QueryFixupTest : public BindingTest {
protected:
    QueryFixupTest() {
        fA = AddTable("a", {"x", "y"});
        AddTable("b", {"y", "z"});
    }

    static QStringList FieldNames(const TqvMetadataFieldsList* AFields) {
        QStringList names;
        for (int i = 0; i < AFields->Count(); ++i)
            names << AFields->GetItems(i)->NameStr();
        return names;
    }

    // The statement's query parameters after the fix-up, in tree order.
    std::vector<TSQLExpressionParameter*> Parameters(TSQLSelectStatement* AStatement) {
        return NodesOf<TSQLExpressionParameter>(AStatement);
    }

    TqvMetadataTable* fA;
};

struct BindingCase {
    const char* Text;
    QStringList Bindings; // "column@source" in tree order, "-" for unbound
};

TEST_F(QueryFixupTest, ColumnsBindToTheInnermostMatchingSourceOfTheirScope) {
    const BindingCase cases[] = {
        // An unqualified column binds to the last source that has it.
        {"select z, x from a, b", {"z@b", "x@a"}},
        {"select y from a, b", {"y@b"}},
        // A last source whose fields are unknown ends the search.
        {"select x from a, c", {"x@-"}},
        {"select x from c, a", {"x@a"}},
        // Alias and object-name prefixes are removed by binding.
        {"select p.x, q.z from a p, b q", {"x@p", "z@q"}},
        {"select a.x, b.z from a, b", {"x@a", "z@b"}},
        // A table named by itself while it has an alias binds only in the second pass.
        {"select a.x from a p", {"x@p"}},
        {"select a.y from a, a p", {"y@a"}},
        {"select c.k from c", {"k@c"}},
        // A sub-query's sources are not visible after it.
        {"select x from a where x in (select z from b) and y = 1", {"x@a", "x@a", "z@b", "y@a"}},
        // An ON condition sees its source and the ones before it.
        {"select p.x from a p join b q on p.y = q.y", {"x@p", "y@p", "y@q"}},
        // Derived tables offer the fields of their query, renamed by a column list.
        {"select q.x, s from (select x from a) q, (select y from b) r(s)",
         {"x@q", "s@r", "x@a", "y@b"}},
    };
    for (const BindingCase& test : cases) {
        SCOPED_TRACE(test.Text);
        const auto statement = Bind(QString::fromLatin1(test.Text));
        EXPECT_EQ(Bindings(statement.get()), test.Bindings);
    }
}

TEST_F(QueryFixupTest, BoundColumnsTakeTheFieldOfTheirSource) {
    fA->Fields()->GetItems(0)->SetFieldType(ftInteger);
    const auto statement = Bind("select p.x from a p");
    const TSQLObjectColumn* column = Columns(statement.get()).front();
    ASSERT_NE(column->MetadataField(), nullptr);
    EXPECT_EQ(column->MetadataField()->FieldType(), ftInteger);
    EXPECT_EQ(column->Datasource()->MetadataObject(), fA);
    EXPECT_EQ(Sql(statement.get()), "Select p.x From a p");

    // A second pass starts from scratch and binds the same way.
    statement->PrepareAndFixupRecursive();
    EXPECT_EQ(Bindings(statement.get()), QStringList{"x@p"});
}

TEST_F(QueryFixupTest, SelectListAliasesInGroupByAndOrderByStayUnbound) {
    auto grouped = Bind("select y as x from a group by x");
    EXPECT_EQ(Bindings(grouped.get()), (QStringList{"y@a", "x@-"}));
    Provider()->GroupByAlias = false;
    grouped = Bind("select y as x from a group by x");
    EXPECT_EQ(Bindings(grouped.get()), (QStringList{"y@a", "x@a"}));

    // A block's own ORDER BY sees its sources, but not for a name of the select list.
    for (const auto& [text, bindings] :
         {std::pair{"select y as x from a order by x", QStringList{"y@a", "x@-"}},
          std::pair{"select y as w from a order by x", QStringList{"y@a", "x@a"}}}) {
        const auto block = Context()->ParseUnionSubQuery(QString::fromLatin1(text));
        block->PrepareAndFixupRecursive();
        EXPECT_EQ(Bindings(block.get()), bindings) << text;
    }
}

TEST_F(QueryFixupTest, RecursiveCommonTableExpressionsSeeThemselvesWithTheAnchorsFields) {
    const auto statement =
        Bind("with recursive r(n) as (select x from a union all select n from r) select n from r");
    EXPECT_EQ(Bindings(statement.get()), (QStringList{"x@a", "n@r", "n@r"}));
    TSQLWithClauseItem* cte = statement->WithClause()->GetItems(0);
    EXPECT_EQ(FieldNames(cte->FieldsList()), QStringList{"n"});
    const auto references = NodesOf<TSQLFromObject>(statement.get());
    ASSERT_EQ(references.size(), 3u);
    EXPECT_EQ(references[0]->CTEObject(), nullptr); // a
    EXPECT_EQ(references[1]->CTEObject(), cte);     // r in the recursive part
    EXPECT_EQ(references[2]->CTEObject(), cte);     // r in the body
    EXPECT_EQ(FieldNames(Block(statement.get())->FieldsList()), QStringList{"n"});
}

TEST_F(QueryFixupTest, ColumnListsOfCommonTableExpressionsFitTheirQuery) {
    const auto longer = Bind("with c(p, q, r) as (select x, y from a) select p from c");
    TSQLWithClauseItem* cte = longer->WithClause()->GetItems(0);
    // Kept as written: the server, not the builder, says that the query has too few
    // columns for them.
    EXPECT_EQ(cte->ColumnNamesList()->Count(), 3);
    EXPECT_EQ(FieldNames(cte->FieldsList()), (QStringList{"p", "q", "r"}));

    const auto shorter = Bind("with c(p) as (select x, y from a) select p, y from c");
    cte = shorter->WithClause()->GetItems(0);
    EXPECT_EQ(Sql(cte->ColumnNamesList()), "p, y");
    EXPECT_EQ(Bindings(shorter.get()), (QStringList{"x@a", "y@a", "p@c", "y@c"}));

    Provider()->CTEColumnNamesMandatory = true;
    const auto mandatory = Bind("with c as (select x from a) select x from c");
    EXPECT_EQ(Sql(mandatory->WithClause()->GetItems(0)->ColumnNamesList()), "x");
}

TEST_F(QueryFixupTest, QueryBlocksListTheirOutputFields) {
    fA->Fields()->GetItems(0)->SetFieldType(ftInteger);
    fA->Fields()->GetItems(0)->SetFieldTypeName("int");
    fA->Fields()->AddField("v")->SetExpression("x + y");
    const auto statement = Bind("select x, y as yy, x + 1, p.*, 7 as seven from a p");
    const TqvMetadataFieldsList* fields = Block(statement.get())->FieldsList();
    EXPECT_EQ(FieldNames(fields), (QStringList{"x", "yy", "", "x", "y", "seven"}));
    EXPECT_EQ(fields->GetItems(2)->FieldType(), ftInteger);
    EXPECT_EQ(fields->GetItems(2)->FieldTypeName(), "int");

    // The table reference of t.* stands for its source alone.
    const auto star = NodesOf<TSQLSelectItemAllTableColumns>(statement.get()).front();
    EXPECT_EQ(star->DatabaseObject()->Datasource, Block(statement.get())->From()->GetItems(0));
    EXPECT_EQ(star->DatabaseObject()->Count(), 0);
    EXPECT_EQ(Sql(star), "p.*");
    const auto bySecondName = Bind("select a.* from a p");
    EXPECT_EQ(Sql(bySecondName.get()), "Select p.* From a p");
}

struct ParameterCase {
    const char* Condition;
    QStringList Operators; // of the parameters in tree order
};

TEST_F(QueryFixupTest, ParametersRecordTheComparisonSeenFromTheColumn) {
    const ParameterCase cases[] = {
        {"x > :p", {">"}},
        {":p > x", {"<"}},
        {":p = x", {"="}},
        {"x between :lo and :hi", {">=", "<="}},
        {"x not between :lo and :hi", {"<", ">"}},
        {"x in (:p, 1, :q)", {"In", "In"}},
        {"x not in (:p)", {"Not In"}},
        {"x like :p", {"Like"}},
        {"x not like :p", {"Not Like"}},
    };
    for (const ParameterCase& test : cases) {
        SCOPED_TRACE(test.Condition);
        const auto statement = Bind(QStringLiteral("select 1 from a where ") + test.Condition);
        QStringList operators;
        for (const TSQLExpressionParameter* parameter : Parameters(statement.get()))
            operators << parameter->CompareOperator();
        EXPECT_EQ(operators, test.Operators);
    }

    // Mirrored operators, and one outside the six that have a mirror image.
    for (const auto& [op, mirrored] : {std::pair{">=", "<="}, std::pair{"<=", ">="},
                                       std::pair{"<>", "<>"}, std::pair{"~", ""}}) {
        auto statement = Context()->ParseSelect("select 1 from a where :p > x");
        NodesOf<TSQLExpressionOperatorBinary>(statement.get())
            .front()
            ->OperatorObj()
            ->SetOperatorName(QString::fromLatin1(op));
        statement->PrepareAndFixupRecursive();
        EXPECT_EQ(Parameters(statement.get()).front()->CompareOperator(), mirrored) << op;
    }
}

TEST_F(QueryFixupTest, ParametersRecordTheComparedObjectAndField) {
    fA->Fields()->GetItems(0)->SetFieldType(ftFloat);
    const auto aliased = Bind("select 1 from a p where p.x = :p and :q < z");
    const auto parameters = Parameters(aliased.get());
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0]->ComparedObject(), "p");
    EXPECT_EQ(parameters[0]->ComparedField(), "x");
    EXPECT_EQ(parameters[0]->DataType(), ftFloat);
    EXPECT_EQ(parameters[0]->MetadataObject(), fA);
    ASSERT_NE(parameters[0]->MetadataField(), nullptr);
    EXPECT_EQ(parameters[0]->MetadataField()->NameStr(), "x");
    // z is no column of a: unbound, only its name is known.
    EXPECT_EQ(parameters[1]->ComparedObject(), QString());
    EXPECT_EQ(parameters[1]->ComparedField(), "z");
    EXPECT_EQ(parameters[1]->MetadataObject(), nullptr);

    const auto plain = Bind("select 1 from a, c where c.k = :p");
    EXPECT_EQ(Parameters(plain.get()).front()->ComparedObject(), "c");
    EXPECT_EQ(Parameters(plain.get()).front()->ComparedField(), "k");
}

TEST_F(QueryFixupTest, OperandsOfAndAndOrStartGroupsOfConditions) {
    const auto statement = Bind("select 1 from a where x between :lo and :hi and y = :p or x = :q");
    const auto parameters = Parameters(statement.get());
    ASSERT_EQ(parameters.size(), 4u);
    EXPECT_GT(parameters[0]->Group(), 0);
    EXPECT_EQ(parameters[0]->Group(), parameters[1]->Group());
    EXPECT_NE(parameters[1]->Group(), parameters[2]->Group());
    EXPECT_NE(parameters[2]->Group(), parameters[3]->Group());
    EXPECT_NE(parameters[0]->Group(), parameters[3]->Group());
}

TEST_F(QueryFixupTest, UnknownSourcesOfAnOnlineSchemaOfferNoFields) {
    Container()->SetWorkOffline(false);
    // A table the server would be asked for keeps an empty list when it cannot be.
    const auto table = Bind("select k from c");
    EXPECT_EQ(Bindings(table.get()), QStringList{"k@-"});
    // A table function's fields can only come from the server.
    try {
        Bind("select 1 from f(1)");
        ADD_FAILURE() << "no error";
    } catch (const EqvException& E) {
        EXPECT_EQ(E.Message(), "Metadata provider is not specified");
    }
    // Known tables need no server.
    EXPECT_EQ(Bindings(Bind("select x from a").get()), QStringList{"x@a"});
}

} // namespace
