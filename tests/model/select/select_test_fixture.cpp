/*
 * Moves a SELECT into the select list and back out again for the tests. Loading parses the text,
 * takes the clauses out of the tree and hands them one by one to the list; writing collects the
 * list's trees into a new SELECT and turns it into text. The FROM clause is not passed on, so it
 * is absent from what is written.
 */
#include "select_test_fixture.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"

SelectTest::SelectTest() {
    Context()->SetSyntaxProvider(Universal.get());
}

TqvUnionSubQuery* SelectTest::Part() {
    return Root()->FirstSelect();
}

TqvSelectList* SelectTest::List() {
    return Part()->SelectList();
}

void SelectTest::LoadSelect(const QString& ASQL) {
    std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect(ASQL);
    std::unique_ptr<TSQLSubQuerySelectExpression> select =
        qvAstDowncast<TSQLSubQuerySelectExpression>(statement->Extract(0));
    // One scope around all the steps makes the whole load a single change, for which the grid is
    // rebuilt once.
    TqvModelUpdateScope update(Part());
    TqvSelectList* list = List();
    list->Clear();
    list->LoadSelectListFromAST(select->ExtractSelectItems());
    list->StartConditionsLoading();
    list->LoadGroupByListFromAST(select->ExtractGroupBy());
    if (select->Where())
        list->LoadConditionFromAST(select->ExtractWhere(), ctWhere);
    if (select->Having())
        list->LoadConditionFromAST(select->ExtractHaving(), ctHaving);
    list->FinalizeLoading();
    // ORDER BY belongs to the statement, not to the extracted select. It comes last because its
    // keys may be aliases or positions of rows that must already exist.
    list->LoadOrderByListFromAST(statement->ExtractOrderBy(), true);
}

QString SelectTest::Written() {
    TqvSelectList* list = List();
    std::unique_ptr<TSQLSubQuerySelectExpression> select =
        TSQLSubQuerySelectExpression::Create(Context());
    select->SetSelectItems(qvAstDowncast<TSQLSelectItems>(list->ResultAST()));
    select->SetWhere(list->GetConditionTree({ctWhere}));
    select->SetGroupBy(list->GetGroupByTree());
    select->SetHaving(list->GetConditionTree({ctHaving}));
    select->SetOrderBy(list->GetOrderByClause());
    return Text(select.get());
}

QString SelectTest::Text(TastNode* ANode) {
    return ANode ? Component().TextOf(ANode) : QString();
}

QStringList SelectTest::Expressions() {
    QStringList texts;
    for (int i = 0; i < List()->Count(); ++i)
        texts << Item(i)->ExpressionString();
    return texts;
}
