// The PostgreSQL grammar's trees for the constructs of the dialect, and what they
// write back.

#include "postgresql_test_fixture.h"

#include "core/sql/ast/expressions/casts.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <span>

namespace {

class PostgreSQLParseTest : public PostgreSQLTest {
protected:
    // The first query block of the statement.
    static TSQLSubQuerySelectExpression* Block(TSQLSelectStatement* AStatement) {
        return AStatement->FirstUnionSubQuery();
    }
    // The expression of the first select item of "select <text>".
    TSQLExpressionItem* FirstItem(const QString& AText) {
        fStatement = Parse(QStringLiteral("select ") + AText);
        if (!fStatement)
            return nullptr;
        auto* item =
            NodeAs<TSQLSelectItemExpression>(Block(fStatement.get())->SelectItems()->GetItems(0));
        return item ? item->Expression() : nullptr;
    }

    // A text and what the dialect writes of it.
    struct TWrittenCase {
        const char* Text;
        const char* Written;
    };
    // Each text is written as expected, and its print reads back into the same print.
    void ExpectEachWrittenAndReadBack(std::span<const TWrittenCase> ACases) {
        for (const TWrittenCase& one : ACases) {
            SCOPED_TRACE(one.Text);
            const QString written = Printed(QString::fromLatin1(one.Text));
            EXPECT_EQ(written, QString::fromLatin1(one.Written));
            EXPECT_EQ(Printed(written), written);
        }
    }

    std::unique_ptr<TSQLSelectStatement> fStatement;
};

TEST_F(PostgreSQLParseTest, OrderByKeepsNullOrderingAndLimitComesBeforeOffset) {
    std::unique_ptr<TSQLSelectStatement> statement =
        Parse("select a from t order by a desc nulls last limit 10 offset 5");
    ASSERT_NE(statement, nullptr);
    TSQLOrderByItem* item = statement->OrderBy()->GetItems(0);
    EXPECT_EQ(item->Sort, obDesc);
    EXPECT_EQ(item->NullOrdering, obnNullsLast);
    auto* limits = statement->ExtenderAs<TPgSQLSelectStatementExtender>();
    ASSERT_NE(limits, nullptr);
    ASSERT_NE(limits->Limit(), nullptr);
    ASSERT_NE(limits->Offset(), nullptr);
    EXPECT_EQ(Sql(limits->Limit()->Limit()), "10");
    EXPECT_EQ(Sql(statement.get()), "Select a From t Order By a Desc Nulls Last Limit 10 Offset 5");
    EXPECT_TRUE(Fails("select a from t offset 5 limit 10"));
}

TEST_F(PostgreSQLParseTest, DistinctOnKeepsItsExpressions) {
    std::unique_ptr<TSQLSelectStatement> statement =
        Parse("select distinct on (a, b) a, b, c from t");
    ASSERT_NE(statement, nullptr);
    auto* mode = NodeAs<TSQLSubQuerySelectModeDistinct>(Block(statement.get())->SelectMode());
    ASSERT_NE(mode, nullptr);
    auto* distinct = mode->ExtenderAs<TPostgreSQLSelectModeDistinctExtender>();
    ASSERT_NE(distinct->DistinctOn(), nullptr);
    EXPECT_EQ(distinct->DistinctOn()->Count(), 2);
    EXPECT_EQ(Sql(statement.get()), "Select Distinct On (a, b) a, b, c From t");
    statement = Parse("select all a from t");
    EXPECT_NE(NodeAs<TSQLSubQuerySelectModeAll>(Block(statement.get())->SelectMode()), nullptr);
}

TEST_F(PostgreSQLParseTest, IntoTemporaryTableIsKeptUnlessDenied) {
    std::unique_ptr<TSQLSelectStatement> statement = Parse("select * into temp table x from t");
    ASSERT_NE(statement, nullptr);
    auto* into =
        Block(statement.get())->ExtenderAs<TPgSQLSubQuerySelectExpressionExtender>()->IntoClause();
    ASSERT_NE(into, nullptr);
    EXPECT_TRUE(into->Temporary);
    EXPECT_EQ(Sql(statement.get()), "Select * Into Temporary Table x From t");
    EXPECT_TRUE(Provider()->IsQueryWithIntoClause(statement.get()));
    EXPECT_EQ(Printed("select * into x from t"), "Select * Into Table x From t");

    Provider()->SetDenyIntoClause(true);
    EXPECT_TRUE(Fails("select * into temp table x from t"));
    EXPECT_FALSE(Fails("select * from t"));
}

// Operator characters written against each other read back as one longer operator
// ("- ?" as "-?", "@ @a" as "@@a"): a prefix or postfix operator is written apart from
// an operand whose text starts or ends with such a character, and against the rest.
TEST_F(PostgreSQLParseTest, OperatorsAreWrittenApartFromOperandsTheyWouldJoin) {
    const TWrittenCase cases[] = {
        {"select # ?", "Select # ?"},
        {"select - ?", "Select - ?"},
        {"select @ @ a", "Select @ @ a"},
        {"select - ? !", "Select - ? !"},
        {"select - ? ! !", "Select - ? ! !"},
        {"select @ t.a, @ 1, @(a), @@a", "Select @ t.a, @ 1, @ (a), @@a"},
        {"select ty / # ? @@vers !! i", "Select ty / # ? @@ vers !! i"},
        {"select -a, -1, - -c, -(a), -f(a), -x::int", "Select -a, -1, - -c, -(a), -f(a), -x::Int"},
        // a dot against a digit or dot reads as part of a number
        {"select . 3, . . 3, ..3, .a, -.3", "Select . 3, . . 3, . .3, .a, -.3"},
    };
    ExpectEachWrittenAndReadBack(cases);
}

// An operator followed by what can start an operand is binary, also where the word after
// it could be an alias (a keyword that stands for a name, such as "d"); it is postfix only
// where nothing can follow it as an operand.
TEST_F(PostgreSQLParseTest, AnOperatorBeforeAnOperandIsBinaryAndPostfixOnlyBeforeAnEnd) {
    const TWrittenCase cases[] = {
        {"select a + b - c || d from t", "Select a + b - c || d From t"},
        {"select c || d from t", "Select c || d From t"},
        {"select c || d", "Select c || d"},
        {"select c || x from t", "Select c || x From t"},
        {"select c || t, c ## year from t", "Select c || t, c ## year From t"},
        {"select c || 1 from t", "Select c || 1 From t"},
        {"select c || (d) from t", "Select c || (d) From t"},
        {"select a ! from t", "Select a! From t"},
        {"select a !, b from t", "Select a!, b From t"},
        {"select (a !) from t", "Select (a!) From t"},
        {"select a ! as d from t", "Select a! As d From t"},
        {"select a ! d from t", "Select a ! d From t"},
    };
    ExpectEachWrittenAndReadBack(cases);
    EXPECT_NE(NodeAs<TSQLExpressionOperatorBinary>(FirstItem("c || d")), nullptr);
}

TEST_F(PostgreSQLParseTest, OperatorsNestLeftAndCastsNestOutwards) {
    auto* minus = NodeAs<TSQLExpressionOperatorBinary>(FirstItem("1 - 2 - 3"));
    ASSERT_NE(minus, nullptr);
    auto* left = NodeAs<TSQLExpressionOperatorBinary>(minus->LExpression());
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(Sql(left), "1 - 2");
    EXPECT_EQ(Sql(minus->RExpression()), "3");

    auto* toText = NodeAs<TSQLExpressionCastOperator>(FirstItem("x::int::text"));
    ASSERT_NE(toText, nullptr);
    EXPECT_EQ(Sql(toText->CastToType()), "Text");
    auto* toInt = NodeAs<TSQLExpressionCastOperator>(toText->LExpression());
    ASSERT_NE(toInt, nullptr);
    EXPECT_EQ(Sql(toInt->CastToType()), "Int");

    auto* power = NodeAs<TSQLExpressionOperatorBinary>(FirstItem("2 ^ 3 ^ 2"));
    ASSERT_NE(power, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionOperatorBinary>(power->LExpression()), nullptr);
}

// Only an aggregate takes DISTINCT or ORDER BY: a call that has them is one whatever its
// name, so that they are written back.
TEST_F(PostgreSQLParseTest, CallsWithDistinctOrOrderByAreAggregatesThatKeepThem) {
    auto* count = NodeAs<TSQLExpressionAggregate>(FirstItem("count(distinct x order by y)"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->Prefix(), ppDistinct);
    ASSERT_NE(count->Params(), nullptr);
    EXPECT_EQ(count->Params()->Count(), 1);
    ASSERT_NE(count->OrderBy(), nullptr);
    EXPECT_EQ(Sql(count->Name()), "Count");

    auto* custom = NodeAs<TSQLExpressionAggregate>(FirstItem("f(distinct x order by y)"));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(Sql(custom), "f(Distinct x Order By y)");
    EXPECT_EQ(Sql(FirstItem("f(x order by y)")), "f(x Order By y)");
    EXPECT_NE(NodeAs<TSQLExpressionFunction>(FirstItem("f(all x)")), nullptr);
    auto* star = NodeAs<TSQLExpressionAggregate>(FirstItem("count(*)"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->Params(), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionFunction>(FirstItem("row(1, 2)")), nullptr);
}

// One expression in brackets is a bracket, with field selections after it; a row of
// expressions has a comma. The bracket comes first, and "(a)" never reads as a row.
TEST_F(PostgreSQLParseTest, ABracketHoldsOneExpressionAndARowHasAComma) {
    EXPECT_NE(NodeAs<TSQLExpressionBrackets>(FirstItem("(a)")), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionBrackets>(FirstItem("((a, b))")), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionFieldSelection>(FirstItem("(a).f")), nullptr);
    const char* const rows[] = {"(a, b)", "((a), b)", "(a, (b), c)"};
    for (const char* row : rows)
        EXPECT_NE(NodeAs<TSQLExpressionNodesList>(FirstItem(row)), nullptr) << row;
    EXPECT_EQ(Printed("select ((a), b), (a).f from t"), "Select ((a), b), (a).f From t");
    EXPECT_TRUE(Fails("select (a,)"));
    EXPECT_TRUE(Fails("select (a, b).f"));
}

TEST_F(PostgreSQLParseTest, DialectTermsReadIntoTheirNodes) {
    auto* slice = NodeAs<TPGSQLExpressionArraySelection>(FirstItem("arr[1 : 2]"));
    ASSERT_NE(slice, nullptr);
    EXPECT_NE(slice->EndIndex(), nullptr);
    EXPECT_TRUE(Fails("select arr[1:2]")) << "the colon joins the upper bound";
    auto* item = NodeAs<TPGSQLExpressionArraySelection>(FirstItem("arr[1]"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->EndIndex(), nullptr);

    auto* param = NodeAs<TPGSQLPositionalParam>(FirstItem("$1"));
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->ParamNum, 1);
    EXPECT_EQ(Sql(param), "$1");

    auto* op = NodeAs<TSQLExpressionOperatorBinary>(FirstItem("a operator(pg_catalog.||) b"));
    ASSERT_NE(op, nullptr);
    auto* pgOperator = NodeAs<TPGSQLOperator>(op->OperatorObj());
    ASSERT_NE(pgOperator, nullptr);
    EXPECT_EQ(Sql(pgOperator->SchemaName()), "pg_catalog");
    EXPECT_EQ(pgOperator->OperatorName(), "||");
    EXPECT_TRUE(Fails("select a operator(+) b"));
    EXPECT_NE(NodeAs<TSQLExpressionOperatorPostfix>(FirstItem("5 !")), nullptr);
}

TEST_F(PostgreSQLParseTest, PredicatesBuildTheirNodes) {
    const struct {
        const char* Condition;
        const char* Printed;
    } cases[] = {
        {"a not between 1 and 5", "a Not Between 1 And 5"},
        {"a similar to 'x' escape '!'", "a Similar To 'x' Escape '!'"},
        {"a ilike 'x'", "a ILike 'x'"},
        {"a not in (1, 2)", "a Not In (1, 2)"},
        {"a is not null is true", "a Is Not Null Is True"},
        {"a isnull", "a IsNull"},
        {"a notnull", "a NotNull"},
        {"a = any (select b from u)", "a = Any(Select b From u)"},
        {"(a, b) overlaps (c, d)", "(a,b) Overlaps (c,d)"},
        {"a <> b or c != d and e", "a <> b Or c != d And e"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Condition);
        EXPECT_EQ(Printed(QStringLiteral("select 1 from t where ") + test.Condition),
                  QStringLiteral("Select 1 From t Where ") + test.Printed);
    }
    EXPECT_TRUE(Fails("select 1 from t where a = b = c"));
    EXPECT_TRUE(Fails("select a from t limit all"));
    EXPECT_TRUE(Fails("select a from t for update"));
}

TEST_F(PostgreSQLParseTest, WindowListsReadBackWithOrWithoutCommas) {
    const QString text = QStringLiteral(
        "select a from t window w1 as (partition by a), w2 as (order by b rows between "
        "unbounded preceding and current row exclude ties)");
    const QString printed = Printed(text);
    EXPECT_EQ(printed, "Select a From t Window w1 As (Partition By a), w2 As (Order By b Rows "
                       "Between Unbounded Preceding And Current Row Exclude Ties)");
    EXPECT_EQ(Printed(printed), printed);
    EXPECT_FALSE(Fails("select a from t window w1 as () w2 as ()"));
    EXPECT_EQ(Printed("select a from t window w as (range unbounded preceding)"),
              "Select a From t Window w As (Range Unbounded Preceding)");
}

// "rows" and "groups" may be names, so a window definition may start with a base window
// of that name. Where the word could also be the frame's mode and a whole frame follows,
// both readings reach the end; the mode's option, taken after the name's was skipped,
// puts its way first, so the word is the mode (as the server reads it too).
TEST_F(PostgreSQLParseTest, RowsOrGroupsNameABaseWindowWhereNoFrameModeFits) {
    for (const char* word : {"rows", "groups"}) {
        for (const char* rest : {"", " partition by a", " order by a rows 1 preceding"}) {
            const QString text =
                QStringLiteral("select a from t window w as (%1%2)").arg(word, rest);
            std::unique_ptr<TSQLSelectStatement> statement = Parse(text);
            ASSERT_NE(statement, nullptr) << text.toStdString();
            TastNodeWithList* definition =
                statement->FirstUnionSubQuery()->Window()->GetItems(0)->Definition();
            ASSERT_GT(definition->Count(), 0);
            auto* name = NodeAs<TastTokenIdentifier>(definition->GetItems(0));
            ASSERT_NE(name, nullptr) << text.toStdString();
            EXPECT_EQ(name->Token(), QString::fromLatin1(word));
            const QString printed = Sql(statement.get());
            EXPECT_EQ(Printed(printed), printed);
        }
    }
    EXPECT_EQ(Printed("select a from t window w as (rows unbounded preceding)"),
              "Select a From t Window w As (Rows Unbounded Preceding)");
    EXPECT_EQ(Printed("select a from t window w as (groups between 1 preceding and current row)"),
              "Select a From t Window w As (Groups Between 1 Preceding And Current Row)");
    EXPECT_EQ(Printed("select a from t window w as (rows rows unbounded preceding)"),
              "Select a From t Window w As (rows Rows Unbounded Preceding)");
}

TEST_F(PostgreSQLParseTest, ComparisonOperatorsOfTheHostStartNoUserOperator) {
    QStringList errors;
    Provider()->SetComparisonOperators({QStringLiteral("~~")});
    std::unique_ptr<TSQLExpressionItem> condition =
        Context()->ParseLogicalExpression(QStringLiteral("~~ 'x'"), false, false, &errors);
    ASSERT_NE(condition, nullptr) << errors.join('\n').toStdString();
    auto* binary = NodeAs<TSQLExpressionOperatorBinary>(condition.get());
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(binary->LExpression(), nullptr);
    EXPECT_EQ(binary->OperatorObj()->OperatorName(), "~~");
}

TEST_F(PostgreSQLParseTest, SemicolonsAndCommentsLeaveNoTrace) {
    EXPECT_EQ(Printed("select 1 ;;"), "Select 1");
    EXPECT_EQ(Printed("select a from t -- c\r\n/* d */\n"), "Select a From t");
    EXPECT_TRUE(Fails(""));
    EXPECT_TRUE(Fails("/* only */"));
}

// The clauses that the dialect keeps in its extenders need the PostgreSQL provider: a
// parser on a context bound to another provider refuses them, and frees the clause it
// had already built (a leak there shows under LeakSanitizer).
TEST(PostgreSQLParserOnAForeignContextTest, RefusesTheClausesOfItsExtendersWithoutALeak) {
    TqvDialectSession foreign(std::make_unique<TqvUniversalSyntaxProvider>());
    TqvPGSQLSyntaxProvider provider;
    for (const char* text : {"select a from t limit 1", "select a from t offset 2",
                             "select a into t2 from t", "select distinct on (a) a from t"}) {
        std::unique_ptr<TqvBaseScanner> scanner = provider.CreateScanner();
        scanner->Init(QString::fromLatin1(text));
        std::unique_ptr<TqvBaseParser> parser =
            provider.CreateParser(scanner.get(), foreign.Context());
        TqvBaseParser* p = parser.get();
        try {
            p->RunInOnePass([&](TqvWayPointsList& ways) { p->ParseSelectWayCalc(ways); },
                            [&] { return p->ParseSelect(); });
            ADD_FAILURE() << text << ": parsed";
        } catch (const EqvException& E) {
            EXPECT_NE(std::string(E.what()).find("needs the PostgreSQL syntax provider"),
                      std::string::npos)
                << text << ": " << E.what();
        }
    }
}

} // namespace
