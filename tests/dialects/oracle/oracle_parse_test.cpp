// The Oracle grammar's readings that the round trip alone does not show: version gates,
// which of two complete readings is built, and what goes into the Oracle extenders.

#include "oracle_test_fixture.h"

#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/oracle/oracle_nodes_extenders.h"
#include "dialects/oracle/oracle_parser.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/runtime/exceptions.h"

namespace oracle_tests {

using Version = TqvOracleSyntaxProvider::TqvQBServerVersionOracle;

// One text with the version at which it is still refused. The gate test parses it twice, at Below
// and at the version after it, so a row pins the exact step at which the syntax opens.
struct GateCase {
    const char* Text;
    Version Below; // the last version that refuses the text
};

// Rows with svOracle8 open at the next version, the NOCYCLE row one step later, and OFFSET and
// FETCH after svOracle11. Each text should contain just one gated construct, or the refusal would
// not show which gate caused it.
const GateCase kGates[] = {
    {"WITH q AS (SELECT 1 FROM dual) SELECT * FROM q", TqvOracleSyntaxProvider::svOracle8},
    {"SELECT a FROM t START WITH a = 1 CONNECT BY PRIOR a = b", TqvOracleSyntaxProvider::svOracle8},
    {"SELECT a FROM t FOR UPDATE WAIT 5", TqvOracleSyntaxProvider::svOracle8},
    {"SELECT a FROM t CONNECT BY NOCYCLE PRIOR a = b", TqvOracleSyntaxProvider::svOracle9},
    {"SELECT 1 FROM dual OFFSET 5 ROWS", TqvOracleSyntaxProvider::svOracle11},
    {"SELECT 1 FROM dual FETCH NEXT 10 ROWS ONLY", TqvOracleSyntaxProvider::svOracle11},
    {"SELECT a FROM t JOIN u ON t.a = u.a", TqvOracleSyntaxProvider::svOracle8},
    {"SELECT a FROM t CROSS JOIN u", TqvOracleSyntaxProvider::svOracle8},
};

TEST_F(OracleTest, VersionGatesOpenAtTheirVersion) {
    for (const GateCase& gate : kGates) {
        // The version is read when a text is parsed, so it has to be set before each of the two
        // parses.
        Provider()->SetServerVersion(gate.Below);
        EXPECT_THROW(Parse(QString::fromUtf8(gate.Text)), EqvSQLError) << gate.Text;
        // Adds 1 to the enumerator to get the next version, which relies on consecutive values in
        // the enum. A version inserted between two others would become the one tested here.
        Provider()->SetServerVersion(Version(gate.Below + 1));
        EXPECT_NO_THROW(Parse(QString::fromUtf8(gate.Text))) << gate.Text;
    }
    // Only WAIT with a number is gated; NOWAIT is accepted at svOracle8, where the table expects
    // "FOR UPDATE WAIT 5" to fail.
    Provider()->SetServerVersion(TqvOracleSyntaxProvider::svOracle8);
    EXPECT_NO_THROW(Parse(QStringLiteral("SELECT a FROM t FOR UPDATE NOWAIT")));
}

TEST_F(OracleTest, DistinctBeforeABracketIsTheSelectMode) {
    // Without a space "distinct(a)" looks like a function call. The reading built is the select
    // mode DISTINCT followed by a bracketed expression.
    const auto statement = Parse(QStringLiteral("select distinct(a) from t"));
    TSQLSubQuerySelectExpression* select = FirstSelect(statement.get());
    EXPECT_NE(NodeAs<TSQLSubQuerySelectModeDistinct>(select->SelectMode()), nullptr);
    auto* item = NodeAs<TSQLSelectItemExpression>(select->SelectItems()->GetItems(0));
    ASSERT_NE(item, nullptr);
    // The brackets stay as a node around a, so they are not taken for part of DISTINCT.
    EXPECT_NE(NodeAs<TSQLExpressionBrackets>(item->Expression()), nullptr);
}

TEST_F(OracleTest, PriorCoversTheWholeSum) {
    const auto condition =
        Context()->ParseLogicalExpression(QStringLiteral("prior a + 1 = b"), true, false);
    // The comparison is the top node and PRIOR lies in its left side: PRIOR reaches over the + but
    // stops at the =.
    auto* compare = NodeAs<TSQLExpressionOperatorBinary>(condition.get());
    ASSERT_NE(compare, nullptr);
    auto* prior = NodeAs<TSQLExpressionNodesList>(compare->LExpression());
    ASSERT_NE(prior, nullptr);
    ASSERT_EQ(prior->Items()->Count(), 3); // Prior, a space, the value
    // The value behind PRIOR is the whole sum a + 1. If PRIOR took only a, this item would be a
    // column and not a binary operator.
    EXPECT_NE(NodeAs<TSQLExpressionOperatorBinary>(prior->Items()->GetItems(2)), nullptr);
    EXPECT_EQ(Sql(condition.get()), "Prior a + 1 = b");
}

TEST_F(OracleTest, RowValuesInASetOfRows) {
    const auto condition = Context()->ParseLogicalExpression(
        QStringLiteral("(a, b) in ((1, 2), (3, 4))"), true, false);
    auto* in = NodeAs<TSQLExpressionInSet>(condition.get());
    ASSERT_NE(in, nullptr);
    // The row (a, b) on the left and the rows of the set share one node class, so (3, 4) is
    // checked as item 1 in the same way.
    EXPECT_NE(NodeAs<TSQLExpressionExpressionsList>(in->LExpression()), nullptr);
    ASSERT_EQ(in->SetItems()->Count(), 2);
    EXPECT_NE(NodeAs<TSQLExpressionExpressionsList>(in->SetItems()->GetItems(1)), nullptr);
    // A single value after IN needs no brackets and still gives a set, with one item.
    const auto single = Context()->ParseLogicalExpression(QStringLiteral("x in 1"), true, false);
    auto* inOne = NodeAs<TSQLExpressionInSet>(single.get());
    ASSERT_NE(inOne, nullptr);
    EXPECT_EQ(inOne->SetItems()->Count(), 1);
    // A subquery in the brackets gives another node class than a set of values, so code that
    // handles IN has to expect both.
    const auto query =
        Context()->ParseLogicalExpression(QStringLiteral("x in (select y from t)"), true, false);
    EXPECT_NE(NodeAs<TSQLExpressionInSubQuery>(query.get()), nullptr);
}

TEST_F(OracleTest, ACallAfterAColumnIsOneQualifiedFunction) {
    const auto call = Context()->ParseExpression(QStringLiteral("a.b.f(x)"));
    auto* function = NodeAs<TSQLExpressionFunction>(call.get());
    ASSERT_NE(function, nullptr);
    // The three names form one qualified name on the function, stored from the last to the first:
    // item 0 is the called f, item 1 is b and item 2 is a.
    ASSERT_EQ(function->Name()->Count(), 3);
    EXPECT_EQ(function->Name()->GetItems(0)->Token(), "f");
    EXPECT_EQ(function->Name()->GetItems(2)->Token(), "a");
    // Here the part before the dot is itself a call and not a name, so g becomes a method call on
    // its result.
    const auto method = Context()->ParseExpression(QStringLiteral("f(x).g(y)"));
    EXPECT_NE(NodeAs<TSQLExpressionMethodCall>(method.get()), nullptr);
}

TEST_F(OracleTest, ObjectNameWithADatabaseLink) {
    const auto name = Context()->ParseObjectName(QStringLiteral("s.t@l"));
    ASSERT_NE(name, nullptr);
    // The link is not counted as a name part: s.t@l has the two parts t and s, and l is kept apart
    // in DBLink().
    ASSERT_EQ(name->Count(), 2);
    EXPECT_EQ(name->GetItems(0)->Token(), "t");
    EXPECT_EQ(name->GetItems(1)->Token(), "s");
    ASSERT_NE(name->DBLink(), nullptr);
    EXPECT_EQ(name->DBLink()->GetItems(0)->Token(), "l");
}

TEST_F(OracleTest, ForUpdateGoesIntoTheStatementExtender) {
    const auto statement = Parse(QStringLiteral("select a from t for update of t.a, b wait 5"));
    // FOR UPDATE belongs to the whole statement, so it is in the statement's extender; CONNECT BY
    // and MODEL are in that of the subquery.
    auto* extender = statement->ExtenderAs<ToraSQLSelectStatementExtender>();
    ASSERT_NE(extender, nullptr);
    ToraSQLForUpdateClause* forUpdate = extender->ForUpdate();
    ASSERT_NE(forUpdate, nullptr);
    EXPECT_EQ(forUpdate->WaitMode, owmWait);
    // The wait time is stored as a number and not as a token, which is why its range matters in
    // the next test.
    EXPECT_EQ(forUpdate->WaitTime, 5);
    ASSERT_EQ(forUpdate->Count(), 2);
    // Item 0 of the column t.a is "a", because the qualifier comes after the name in the list.
    EXPECT_EQ(NodeAs<TSQLObjectColumn>(forUpdate->GetItems(0))->GetItems(0)->Token(), "a");
    EXPECT_EQ(Sql(forUpdate), "For Update Of t.a, b Wait 5");
}

TEST_F(OracleTest, AWaitBeyond32BitsIsRefused) {
    // 99999999999 does not fit into 32 bits and has to be refused instead of being cut to another
    // number. The limit itself, 2147483647 or 2^31 - 1, is still accepted below.
    EXPECT_THROW(Parse(QStringLiteral("select a from t for update wait 99999999999")),
                 EqvException);
    EXPECT_NO_THROW(Parse(QStringLiteral("select a from t for update wait 2147483647")));
}

// The Oracle parser on a context whose provider binds no Oracle extenders refuses the
// Oracle clauses instead of writing into an extender of another class.
TEST_F(OracleTest, WithoutTheOracleExtendersTheClausesAreRefused) {
    // Has to outlive the time during which the context refers to it, from the swap below to the
    // last line of the test.
    TqvUniversalSyntaxProvider universal;
    std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
    scanner->Init(QStringLiteral("select a from t connect by prior a = b for update"));
    // The parser is made by the Oracle provider before the swap, so the grammar accepts both
    // clauses; it is the context that lacks the matching extenders.
    std::unique_ptr<TqvBaseParser> parser = Provider()->CreateParser(scanner.get(), Context());
    Context()->SetSyntaxProvider(&universal);
    EXPECT_THROW(parser->Run([&](TqvWayPointsList& ways) { parser->ParseSelectWayCalc(ways); },
                             [&] { return parser->ParseSelect(); }),
                 EqvException);
    // Puts the fixture's provider back before the local one is destroyed. EXPECT_THROW does not
    // leave the test on a failure, so this line is reached either way.
    Context()->SetSyntaxProvider(Provider());
}

TEST_F(OracleTest, CheckOptionConstraintIsAName) {
    const auto statement = Parse(QStringLiteral("select a from t with check option constraint c"));
    auto* restriction =
        statement->ExtenderAs<ToraSQLSelectStatementExtender>()->SubQueryRestriction();
    ASSERT_NE(restriction, nullptr);
    EXPECT_EQ(restriction->RestrictionType, osrWithCheckOption);
    // The constraint's name is held as a column expression, not as a bare token. A comparison such
    // as a = 1 in the same place is refused.
    EXPECT_NE(NodeAs<TSQLExpressionColumn>(restriction->Constraint()), nullptr);
    EXPECT_THROW(Parse(QStringLiteral("select a from t with check option constraint a = 1")),
                 EqvSQLError);
}

TEST_F(OracleTest, HierarchicalClauseKeepsItsOrder) {
    const auto connectFirst =
        Parse(QStringLiteral("select a from t connect by prior id = parent_id start with id = 1"));
    auto* extender = FirstSelect(connectFirst.get())->ExtenderAs<ToraSQLSubQueryExtender>();
    ASSERT_NE(extender, nullptr);
    // The order of the two parts is kept in the node class: CONNECT BY before START WITH gives
    // ToraSQLHierarchicalQueryClause2.
    EXPECT_NE(NodeAs<ToraSQLHierarchicalQueryClause2>(extender->HierarchicalQueryClause()),
              nullptr);
    const auto startFirst = Parse(QStringLiteral(
        "select a from t start with id = 1 connect by nocycle prior id = parent_id"));
    ToraSQLHierarchicalQueryClause* clause = FirstSelect(startFirst.get())
                                                 ->ExtenderAs<ToraSQLSubQueryExtender>()
                                                 ->HierarchicalQueryClause();
    ASSERT_NE(clause, nullptr);
    // NodeAs gives null for another class, so this shows that START WITH first does not build the
    // second variant.
    EXPECT_EQ(NodeAs<ToraSQLHierarchicalQueryClause2>(clause), nullptr);
    EXPECT_TRUE(clause->NoCycle);
}

TEST_F(OracleTest, OrderSiblingsAndNullOrdering) {
    const auto statement =
        Parse(QStringLiteral("select a from t order siblings by a desc nulls last"));
    // The ORDER BY is taken from the statement and not from its first select. SIBLINGS is a flag
    // of the whole clause, while direction and null ordering belong to the single item.
    TSQLOrderByClause* orderBy = statement->OrderBy();
    ASSERT_NE(orderBy, nullptr);
    EXPECT_TRUE(orderBy->Siblings);
    EXPECT_EQ(orderBy->GetItems(0)->Sort, obDesc);
    EXPECT_EQ(orderBy->GetItems(0)->NullOrdering, obnNullsLast);
}

TEST_F(OracleTest, OffsetAndFetchFromOracle12) {
    // OFFSET and FETCH are refused up to svOracle11, so the version is set here explicitly before
    // the parse.
    Provider()->SetServerVersion(TqvOracleSyntaxProvider::svOracle12);
    const auto statement =
        Parse(QStringLiteral("select 1 from dual offset 5 rows fetch next 10 rows only"));
    ASSERT_NE(statement->ResultOffset(), nullptr);
    ASSERT_NE(statement->FetchFirst(), nullptr);
    // The text counts in ROWS, so the percent flag has to stay false.
    EXPECT_FALSE(statement->FetchFirst()->Percent);
    EXPECT_EQ(Sql(statement->ResultOffset()->Count()), "5");
}

TEST_F(OracleTest, AnalyticFunctionRoundTrips) {
    // The text is already in the builder's own spelling and spacing, so the input serves as the
    // expected output; another letter case would fail the comparison.
    const QString text = QStringLiteral(
        "Sum(b) Over (Partition By c, d Order By e Desc Rows Between Unbounded Preceding And "
        "Current Row)");
    const auto expression = Context()->ParseExpression(text);
    ASSERT_NE(expression, nullptr);
    EXPECT_EQ(Sql(expression.get()), text);
}

} // namespace oracle_tests
