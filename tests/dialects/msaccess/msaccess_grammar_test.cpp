// The Access grammar's readings that the round trip and the tree dumps do not show: nested joins
// and their ON conditions, which of two complete readings is built, the JET and INTO gates,
// conditions without a left operand, operator texts, aggregates and the printing of TOP, INTO and
// the ODBC escapes.

#include "kit/dialect_test.h"

#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/msaccess/msaccess_nodes.h"
#include "dialects/msaccess/msaccess_syntax_provider.h"

#include <memory>

namespace msaccess_tests {

class MSAccessGrammarTest : public TqvDialectTest<TqvMSAccessSyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    bool Parses(const QString& AText) { return ParseStatement(AText) != nullptr; }
    std::unique_ptr<TSQLExpressionItem> Condition(const QString& AText, bool AStrict) {
        return Context()->ParseLogicalExpression(AText, AStrict, true);
    }
    std::unique_ptr<TSQLExpressionItem> Expression(const QString& AText) {
        return Context()->ParseExpression(AText);
    }
    static TAccessSubQuerySelectExpressionExtender& Clauses(TSQLSelectStatement& AStatement) {
        return *AStatement.FirstUnionSubQuery()
                    ->ExtenderAs<TAccessSubQuerySelectExpressionExtender>();
    }
    static TSQLFromSource* SourceAt(TSQLSelectStatement& AStatement, int AIndex) {
        return AStatement.FirstUnionSubQuery()->From()->GetItems(AIndex);
    }
    // The first select item's expression.
    static TSQLExpressionItem* FirstItem(TSQLSelectStatement& AStatement) {
        auto* item = NodeAs<TSQLSelectItemExpression>(
            AStatement.FirstUnionSubQuery()->SelectItems()->GetItems(0));
        return item ? item->Expression() : nullptr;
    }
    // Print, parse and print again: the same text.
    void ExpectStablePrint(const QString& AText, const QString& APrinted) {
        const auto statement = Parse(AText);
        ASSERT_NE(statement, nullptr) << AText.toStdString();
        EXPECT_EQ(Sql(statement.get()), APrinted);
        const auto again = Parse(Sql(statement.get()));
        ASSERT_NE(again, nullptr) << APrinted.toStdString();
        EXPECT_EQ(Sql(again.get()), APrinted);
    }
};

// Joins written before an ON nest: the source and its joins become a group that the last ON
// joins.
TEST_F(MSAccessGrammarTest, JoinsWaitingForTheirOnNestInAGroup) {
    const auto statement =
        Parse(QStringLiteral("select * from a join b join c on b.x = c.x on a.y = b.y"));
    ASSERT_EQ(statement->FirstUnionSubQuery()->From()->Count(), 2);
    auto* group = NodeAs<TSQLFromGroup>(SourceAt(*statement, 1));
    ASSERT_NE(group, nullptr);
    EXPECT_NE(NodeAs<TSQLJoinKindInner>(group->JoinKind()), nullptr);
    EXPECT_EQ(Sql(group->JoinOn()), "a.y = b.y");
    ASSERT_EQ(group->Count(), 2);
    EXPECT_EQ(group->GetItems(0)->JoinKind(), nullptr);
    EXPECT_NE(NodeAs<TSQLJoinKindInner>(group->GetItems(1)->JoinKind()), nullptr);
    EXPECT_EQ(Sql(group->GetItems(1)->JoinOn()), "b.x = c.x");
}

TEST_F(MSAccessGrammarTest, JoinKindsKeepOuter) {
    const auto statement = Parse(QStringLiteral(
        "select * from (a inner join b on a.id = b.id) left outer join c on b.id = c.id, d "
        "cross join e"));
    EXPECT_NE(NodeAs<TSQLFromGroup>(SourceAt(*statement, 0)), nullptr);
    auto* left = NodeAs<TSQLJoinKindLeft>(SourceAt(*statement, 1)->JoinKind());
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->Outer);
    EXPECT_EQ(SourceAt(*statement, 2)->JoinKind(), nullptr);
    EXPECT_NE(NodeAs<TSQLJoinKindCross>(SourceAt(*statement, 3)->JoinKind()), nullptr);
}

// Of two complete readings the count without PERCENT is built: percent is then a column.
TEST_F(MSAccessGrammarTest, TopPercentWithoutItemsSelectsTheColumnPercent) {
    const auto statement = Parse(QStringLiteral("select top 10 percent from t"));
    auto* top = NodeAs<TSQLSubQueryTopRows>(Clauses(*statement).Top());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(NodeAs<TSQLSubQueryTopPercent>(top), nullptr);
    EXPECT_EQ(Sql(top->Count()), "10");
    ASSERT_EQ(statement->FirstUnionSubQuery()->SelectItems()->Count(), 1);
    auto* column = NodeAs<TSQLExpressionColumn>(FirstItem(*statement));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Column()->PartAt(0)->Token(), "percent");

    const auto percent = Parse(QStringLiteral("select top 10 percent a from t"));
    EXPECT_NE(NodeAs<TSQLSubQueryTopPercent>(Clauses(*percent).Top()), nullptr);
}

TEST_F(MSAccessGrammarTest, ObjectNamesHoldTheirPartsLastFirst) {
    const auto statement = Parse(QStringLiteral("select x from db.sch.tab"));
    auto* object = NodeAs<TSQLFromObject>(SourceAt(*statement, 0));
    ASSERT_NE(object, nullptr);
    TSQLDatabaseObject* name = object->FromObj();
    ASSERT_EQ(name->Count(), 3);
    EXPECT_EQ(name->PartAt(0)->Token(), "tab");
    EXPECT_EQ(name->PartAt(1)->Token(), "sch");
    EXPECT_EQ(name->PartAt(2)->Token(), "db");
}

TEST_F(MSAccessGrammarTest, DerivedTablesFromJet4AndIntoUnlessDenied) {
    const QString derived = QStringLiteral("select * from (select a from t) x");
    const auto statement = Parse(derived);
    auto* query = NodeAs<TSQLFromQuery>(SourceAt(*statement, 0));
    ASSERT_NE(query, nullptr);
    EXPECT_FALSE(query->Alias()->AsKeyword);
    EXPECT_TRUE(Provider()->IsSupportDerivedTables());

    Provider()->SetServerVersion(TqvMSAccessServerVersions::svMSJET3);
    EXPECT_FALSE(Provider()->IsSupportDerivedTables());
    EXPECT_THROW(Parse(derived), EqvSQLError);
    EXPECT_TRUE(Parses(QStringLiteral("select * from (a inner join b on a.x = b.x)")));

    const QString into = QStringLiteral("select a into b from t");
    EXPECT_TRUE(Parses(into));
    Provider()->SetDenyIntoClause(true);
    EXPECT_THROW(Parse(into), EqvSQLError);
}

// Not strict, a criteria cell's condition may lack its left operand; strict, it may not.
TEST_F(MSAccessGrammarTest, ConditionsWithoutLeftOperandOnlyWhenNotStrict) {
    const auto like = Condition(QStringLiteral("not like 'a%'"), false);
    auto* template_ = NodeAs<TSQLExpressionLikeTemplate>(like.get());
    ASSERT_NE(template_, nullptr);
    EXPECT_TRUE(template_->HaveNot());
    EXPECT_EQ(template_->LExpression(), nullptr);
    const auto between = Condition(QStringLiteral("between 1 and 5"), false);
    auto* range = NodeAs<TSQLExpressionBetween>(between.get());
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->LExpression(), nullptr);
    const auto equal = Condition(QStringLiteral("= 5"), false);
    auto* binary = NodeAs<TSQLExpressionOperatorBinary>(equal.get());
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(binary->LExpression(), nullptr);
    for (const char* text : {"not like 'a%'", "between 1 and 5", "= 5"})
        EXPECT_EQ(Condition(QString::fromLatin1(text), true), nullptr) << text;
    // A qualified column named not is still one.
    EXPECT_NE(NodeAs<TSQLExpressionLikeTemplate>(
                  Condition(QStringLiteral("t.[not] like 'a%'"), true).get()),
              nullptr);
}

TEST_F(MSAccessGrammarTest, OperatorsBindAndKeepTheirText) {
    const auto concat = Expression(QStringLiteral("a & b Mod c"));
    auto* outer = NodeAs<TSQLExpressionOperatorBinary>(concat.get());
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->OperatorObj()->OperatorName(), "&");
    auto* modulo = NodeAs<TSQLExpressionOperatorBinary>(outer->RExpression());
    ASSERT_NE(modulo, nullptr);
    EXPECT_EQ(modulo->OperatorObj()->OperatorName(), "Mod");

    const auto power = Expression(QStringLiteral("2 ^ 3 * 4"));
    auto* times = NodeAs<TSQLExpressionOperatorBinary>(power.get());
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->OperatorObj()->OperatorName(), "*");
    EXPECT_EQ(Sql(times->LExpression()), "2 ^ 3");

    const auto chain = Condition(QStringLiteral("a = b = c"), true);
    auto* first = NodeAs<TSQLExpressionOperatorBinary>(chain.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Sql(first->LExpression()), "a");
    EXPECT_EQ(Sql(first->RExpression()), "b = c");
}

TEST_F(MSAccessGrammarTest, AggregatesByTheProvidersNames) {
    const auto distinct = Expression(QStringLiteral("count(distinct x)"));
    auto* count = NodeAs<TSQLExpressionAggregate>(distinct.get());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->Prefix(), ppDistinct);
    EXPECT_EQ(Sql(count->Name()), "Count");
    const auto deviation = Expression(QStringLiteral("StDev(x)"));
    EXPECT_NE(NodeAs<TSQLExpressionFunction>(deviation.get()), nullptr);
    const auto star = Expression(QStringLiteral("Abs(*)"));
    EXPECT_NE(NodeAs<TSQLExpressionAggregate>(star.get()), nullptr);
}

TEST_F(MSAccessGrammarTest, ParametersKeepTheirBracketedNames) {
    const auto value = Expression(QStringLiteral("?[Start Date]"));
    auto* parameter = NodeAs<TSQLExpressionParameter>(value.get());
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->Symbol()->Token(), "?");
    EXPECT_EQ(parameter->Name()->Token(), "[Start Date]");
}

// A name before a bare sub-query in brackets is a call of that name, written back with the
// sub-query's own brackets inside the call's.
TEST_F(MSAccessGrammarTest, ACallOfABareSubQueryKeepsItsName) {
    const auto statement = Parse(QStringLiteral("select Max(select x from t) from u"));
    auto* max = NodeAs<TSQLExpressionAggregate>(FirstItem(*statement));
    ASSERT_NE(max, nullptr);
    ASSERT_EQ(max->Params()->Count(), 1);
    EXPECT_NE(NodeAs<TSQLExpressionSelect>(max->Params()->GetItems(0)), nullptr);
    ExpectStablePrint(QStringLiteral("select Max(select x from t) from u"),
                      QStringLiteral("Select Max((Select x From t)) From u"));
}

TEST_F(MSAccessGrammarTest, TopAndIntoArePrintedInAccessOrder) {
    ExpectStablePrint(
        QStringLiteral("select distinct top 10 percent a, b into T2 from T1 where a > 1"),
        QStringLiteral("Select Distinct Top 10 Percent a, b Into T2 From T1 Where a > 1"));
    ExpectStablePrint(QStringLiteral("select distinctrow a into [New Table] from t"),
                      QStringLiteral("Select DistinctRow a Into [New Table] From t"));
}

// A name with "_" is written in brackets, and a function's name with a part read in brackets
// keeps them on every part: a call's name with such a part is written all in brackets at once,
// or its print would not read back as itself. Built-in names and plain names stay bare.
TEST_F(MSAccessGrammarTest, CallsWithAPartInBracketsAreWrittenAllInBrackets) {
    const struct {
        const char* Text;
        const char* Printed;
    } cases[] = {
        {"select system_user1.f(1, 2) from t", "Select [system_user1].[f](1, 2) From t"},
        {"select x.my_f() from t", "Select [x].[my_f]() From t"},
        {"select x_y.agg(distinct a) from t", "Select [x_y].[agg](Distinct a) From t"},
        {"select Left(a, 2), x.f(a), [g](1) from t", "Select Left(a, 2), x.f(a), [g](1) From t"},
    };
    for (const auto& call : cases) {
        SCOPED_TRACE(call.Text);
        ExpectStablePrint(QString::fromLatin1(call.Text), QString::fromLatin1(call.Printed));
    }
}

// Escapes that open with a hexadecimal letter are written with a blank after the brace, which
// would otherwise open a GUID literal.
TEST_F(MSAccessGrammarTest, OdbcEscapesReadBackAsWritten) {
    ExpectStablePrint(QStringLiteral("select { d '2020-01-31'}, {t '10:00:00'} from t"),
                      QStringLiteral("Select { d '2020-01-31'}, {t '10:00:00'} From t"));
    ExpectStablePrint(QStringLiteral("select { fn Len(x)}, { call p}, {?= call q(1)} from t"),
                      QStringLiteral("Select { Fn Len(x)}, { Call p}, {?=Call q(1)} From t"));
}

} // namespace msaccess_tests
