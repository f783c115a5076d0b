// The DB2 grammar's readings that the round trip and the tree dumps do not show: flags of
// the nodes, the strict-mode predicates, which of two complete readings is built, the entry
// points and how the closing clauses are written back.

#include "kit/dialect_test.h"

#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/db2/db2_nodes_extenders.h"
#include "dialects/db2/db2_syntax_provider.h"

#include <memory>

namespace db2_tests {

// Fixture for the grammar tests. The texts go through a context bound to the DB2 provider, and the
// tests then look at the node classes and flags as well as at the text written back by Sql.
class DB2GrammarTest : public TqvDialectTest<TqvDB2SyntaxProvider> {
protected:
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        return Context()->ParseSelect(AText);
    }
    // The join kind of the FROM clause's source at AIndex in the first query block.
    template <class T>
    static T* JoinKindAt(TSQLSelectStatement* AStatement, int AIndex) {
        // Joined and comma-separated sources share one flat list, so AIndex counts both: in "t
        // join u on ..., x" the sources t, u and x have the indexes 0, 1 and 2.
        TSQLFromSource* source = AStatement->FirstUnionSubQuery()->From()->GetItems(AIndex);
        // The result is null when the join is of another kind than T, so callers check the pointer
        // before they read its flags.
        return NodeAs<T>(source->JoinKind());
    }
    // AStrict switches strict mode on for this one reading. The result may be null where the text
    // cannot be read in that mode, so a caller that expects a refusal has to test it first.
    std::unique_ptr<TSQLExpressionItem> Condition(const QString& AText, bool AStrict) {
        return Context()->ParseLogicalExpression(AText, AStrict, true);
    }
};

// The sources are t, u, v, w, x and y at the indexes 0 to 5. Exception and Outer are separate
// flags on the join kind node, and each is checked to be off where the other is on.
TEST_F(DB2GrammarTest, JoinKindsKeepOuterAndException) {
    const auto statement = Parse(QStringLiteral(
        "select a from t left exception join u on t.a = u.a right outer join v on v.a = t.a "
        "join w on w.a = t.a, x cross join y"));
    const auto* exception = JoinKindAt<TSQLJoinKindLeft>(statement.get(), 1);
    ASSERT_NE(exception, nullptr);
    EXPECT_TRUE(exception->Exception);
    EXPECT_FALSE(exception->Outer);
    const auto* outer = JoinKindAt<TSQLJoinKindRight>(statement.get(), 2);
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(outer->Outer);
    EXPECT_FALSE(outer->Exception);
    // A bare JOIN gets the same node class as INNER JOIN, which is why it is written back as
    // "Inner Join" below.
    EXPECT_NE(JoinKindAt<TSQLJoinKindInner>(statement.get(), 3), nullptr);
    // x follows a comma and so has no join kind at all. The pointer is read directly here because
    // a null from JoinKindAt could also mean a join of another kind.
    EXPECT_EQ(statement->FirstUnionSubQuery()->From()->GetItems(4)->JoinKind(), nullptr);
    EXPECT_NE(JoinKindAt<TSQLJoinKindCross>(statement.get(), 5), nullptr);
    EXPECT_EQ(Sql(statement.get()),
              "Select a From t Left Exception Join u On t.a = u.a Right Outer Join v On v.a = t.a "
              "Inner Join w On w.a = t.a, x Cross Join y");
}

TEST_F(DB2GrammarTest, MinusIsExceptAndOtherOperatorsKeepTheirSpelling) {
    // The second operator is typed "Union" with a capital on purpose: the expected value below is
    // the typed spelling, while "minus" is replaced by "Except".
    const auto statement =
        Parse(QStringLiteral("select a from t minus select b from u Union all select c from v"));
    ASSERT_EQ(statement->Count(), 3);
    // The operator is kept on the query block that follows it, so block 1 holds the one between t
    // and u and block 2 the one between u and v. ALL is not part of the operator's text but a flag
    // of its own.
    EXPECT_EQ(statement->GetItems(1)->UnionOperator, "Except");
    EXPECT_FALSE(statement->GetItems(1)->All);
    EXPECT_EQ(statement->GetItems(2)->UnionOperator, "Union");
    EXPECT_TRUE(statement->GetItems(2)->All);
}

// NOT before LIKE, BETWEEN or IN belongs to the predicate; elsewhere it is the operator.
TEST_F(DB2GrammarTest, NotOverAPredicateOrInsideIt) {
    // A leading NOT gives two nodes, a negation with the LIKE predicate below it. The predicate's
    // own flag must then stay off, or the negation would be held twice.
    const auto outer = Condition(QStringLiteral("not a like 'x%'"), true);
    const auto* negation = NodeAs<TSQLExpressionNot>(outer.get());
    ASSERT_NE(negation, nullptr);
    const auto* inner = NodeAs<TSQLExpressionLikeTemplate>(negation->LExpression());
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->HaveNot());
    // With NOT after the operand there is a single node, and its flag carries the negation.
    const auto like = Condition(QStringLiteral("a not like 'x%'"), true);
    ASSERT_NE(NodeAs<TSQLExpressionLikeTemplate>(like.get()), nullptr);
    EXPECT_TRUE(NodeAs<TSQLExpressionLikeTemplate>(like.get())->HaveNot());
}

// Outside strict mode a predicate may leave out its left operand; in strict mode it may
// not, and "= true" compares with a column named true.
TEST_F(DB2GrammarTest, PredicatesWithoutTheirLeftOperandOnlyOutsideStrictMode) {
    // Text is the condition as typed and Written is its expected form outside strict mode. The
    // strict reading is checked separately in the loop.
    struct LeftlessCase {
        const char* Text;
        const char* Written;
    };
    const LeftlessCase cases[] = {
        {"> 5", "> 5"},
        {"not like 'x%'", "Not Like 'x%'"}, // strict: a column named not
        {"is not null", "Is Not Null"},
        {"= true", "= True"},
        {"between 1 and 9", "Between 1 And 9"},
        {"in (1, 2)", "In (1, 2)"},
    };
    for (const LeftlessCase& leftless : cases) {
        SCOPED_TRACE(leftless.Text);
        // Every row must be readable outside strict mode, hence the assertion before the text is
        // compared.
        const auto loose = Condition(QString::fromLatin1(leftless.Text), false);
        ASSERT_NE(loose, nullptr);
        EXPECT_EQ(Sql(loose.get()), leftless.Written);
        const auto strict = Condition(QString::fromLatin1(leftless.Text), true);
        // A null result is the refusal that strict mode should give. Whatever is read must come
        // out as "not Like 'x%'", which just the second row can produce: there "not" is taken as
        // the left operand, and its lower case shows that it is a name and not the keyword written
        // "Not". A strict reading of another row, such as "> 5", would fail on this comparison.
        if (strict) {
            EXPECT_EQ(Sql(strict.get()), "not Like 'x%'");
        }
    }
    // The same text is read in both modes to show that the mode alone decides what "true" is: a
    // constant on the right side here, a column in the strict reading that follows.
    const auto constant = Condition(QStringLiteral("x = true"), false);
    const auto* compare = NodeAs<TSQLExpressionOperatorBinary>(constant.get());
    ASSERT_NE(compare, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionConstant>(compare->RExpression()), nullptr);
    const auto column = Condition(QStringLiteral("x = true"), true);
    ASSERT_NE(NodeAs<TSQLExpressionOperatorBinary>(column.get()), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionColumn>(
                  NodeAs<TSQLExpressionOperatorBinary>(column.get())->RExpression()),
              nullptr);
}

// CURRENT followed by a register's word is the register also where the word could be a
// select item's alias; elsewhere current may still name a column.
TEST_F(DB2GrammarTest, CurrentBeforeARegisterWordIsTheRegister) {
    // The items 0 to 2 are registers. In "current.x" the word qualifies a column, and in "current
    // c" it is the column itself with c as its alias.
    const auto statement = Parse(QStringLiteral(
        "select current timestamp, current date, current user, current.x, current c from t"));
    TSQLSelectItems* items = statement->FirstUnionSubQuery()->SelectItems();
    for (int i = 0; i < 3; ++i) {
        const auto* item = NodeAs<TSQLSelectItemExpression>(items->GetItems(i));
        ASSERT_NE(item, nullptr);
        EXPECT_NE(NodeAs<TSQLExpressionConstant>(item->Expression()), nullptr) << i;
        // An alias here would mean that "current" had been read as a column and the register's
        // word as its alias.
        EXPECT_EQ(item->Alias(), nullptr) << i;
    }
    for (int i = 3; i < 5; ++i) {
        const auto* item = NodeAs<TSQLSelectItemExpression>(items->GetItems(i));
        ASSERT_NE(item, nullptr);
        EXPECT_NE(NodeAs<TSQLExpressionColumn>(item->Expression()), nullptr) << i;
    }
    // The registers come back in the dialect's own casing, as in "Current TimeStamp", while
    // "current" as a name keeps the lower case it was typed in. The text alone therefore also
    // tells the two readings apart.
    EXPECT_EQ(Sql(statement.get()), "Select Current TimeStamp, Current Date, Current User, "
                                    "current.x, current c From t");
}

TEST_F(DB2GrammarTest, SpecialRegistersAreConstantsInExpressions) {
    // The list mixes the two-word form, the form joined by an underscore and a register of one
    // word. They must give the same node class, although the scanner does not deliver them alike.
    for (const char* text : {"current timestamp", "current date", "current_date", "user"}) {
        SCOPED_TRACE(text);
        const auto value = Context()->ParseExpression(QString::fromLatin1(text));
        EXPECT_NE(NodeAs<TSQLExpressionConstant>(value.get()), nullptr);
    }
}

TEST_F(DB2GrammarTest, CallsAreAggregatesOnlyByName) {
    // A star as the argument makes the call an aggregate even under an unknown name such as
    // myfunc. The star is not kept as a parameter, so Params is null for such a node.
    const auto star = Context()->ParseExpression(QStringLiteral("myfunc(*)"));
    ASSERT_NE(NodeAs<TSQLExpressionAggregate>(star.get()), nullptr);
    EXPECT_EQ(NodeAs<TSQLExpressionAggregate>(star.get())->Params(), nullptr);
    // For a name known as an aggregate, DISTINCT is stored as the node's prefix and not among its
    // parameters.
    const auto distinct = Context()->ParseExpression(QStringLiteral("count(distinct x)"));
    ASSERT_NE(NodeAs<TSQLExpressionAggregate>(distinct.get()), nullptr);
    EXPECT_EQ(NodeAs<TSQLExpressionAggregate>(distinct.get())->Prefix(), ppDistinct);
    // f is not an aggregate's name, so the call becomes a plain function node, and its text comes
    // back as "f(x)".
    const auto plain = Context()->ParseExpression(QStringLiteral("f(distinct x)"));
    ASSERT_NE(NodeAs<TSQLExpressionFunction>(plain.get()), nullptr);
    EXPECT_EQ(Sql(plain.get()), "f(x)");
    const auto empty = Context()->ParseExpression(QStringLiteral("f()"));
    ASSERT_NE(NodeAs<TSQLExpressionFunction>(empty.get()), nullptr);
    // An empty argument list is a null Params and not a list of length zero, so code that walks
    // the parameters has to check for null first.
    EXPECT_EQ(NodeAs<TSQLExpressionFunction>(empty.get())->Params(), nullptr);
}

TEST_F(DB2GrammarTest, EntryPointsReadOneConstructEach) {
    // "t u" is one source with an alias, whereas the comma in "t, u" starts a second source. The
    // entry point takes a single construct and raises an error when text is left over.
    const auto source = Context()->ParseDatasource(QStringLiteral("t u"));
    ASSERT_NE(NodeAs<TSQLFromObject>(source.get()), nullptr);
    EXPECT_NE(source->Alias(), nullptr);
    EXPECT_THROW(Context()->ParseDatasource(QStringLiteral("t, u")), EqvSQLError);
    // A reserved word is accepted as a name here, since this entry point expects nothing but an
    // identifier.
    const auto keyword = Context()->ParseIdentifier(QStringLiteral("from"));
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(keyword->Token(), "from");
    const auto quoted = Context()->ParseIdentifier(QStringLiteral("\"From\""));
    ASSERT_NE(quoted, nullptr);
    // The token is held without its quotes and with its case kept; that it was quoted survives in
    // CaseSensitive.
    EXPECT_EQ(quoted->Token(), "From");
    EXPECT_TRUE(quoted->CaseSensitive());
    // The parsed item is a temporary that lives to the end of the full expression, so the raw
    // pointer may be compared here but must not be stored.
    EXPECT_NE(
        NodeAs<TSQLSelectItemAllColumns>(Context()->ParseSelectItem(QStringLiteral("*")).get()),
        nullptr);
    EXPECT_NE(NodeAs<TSQLSelectItemAllTableColumns>(
                  Context()->ParseSelectItem(QStringLiteral("s.t.*")).get()),
              nullptr);
}

// The closing clauses are written FOR, OPTIMIZE FOR, WITH whatever their order; a later
// clause of one field replaces the earlier.
TEST_F(DB2GrammarTest, ClosingClausesAreWrittenInTheirOrder) {
    // The clauses are given in the reverse of the written order, and FOR appears twice: FOR UPDATE
    // comes last and so takes the place of FOR READ ONLY.
    const auto statement = Parse(
        QStringLiteral("select a from t with rs use and keep exclusive locks optimize for 01 rows "
                       "for read only for update of a, b"));
    // The DB2 clauses are not members of the common statement class; they hang on it through an
    // extender object.
    auto* clauses = statement->ExtenderAs<TDB2SQLSelectStatementExtender>();
    ASSERT_NE(clauses, nullptr);
    EXPECT_NE(NodeAs<TDB2SQLForUpdateClause>(clauses->ForClause()), nullptr);
    EXPECT_EQ(Sql(statement.get()), "Select a From t For Update Of a, b Optimize For 01 Rows "
                                    "With RS Use And Keep Exclusive Locks");
    // "Row" is singular for a count typed as 1, even if the input says "rows". The number's text
    // decides and not its value, since "01" above keeps "Rows".
    const auto single = Parse(QStringLiteral("select a from t optimize for 1 rows"));
    EXPECT_EQ(Sql(single.get()), "Select a From t Optimize For 1 Row");
}

TEST_F(DB2GrammarTest, ClonesKeepTheDB2Clauses) {
    const auto statement = Parse(QStringLiteral(
        "select a from t x tablesample system (3), lateral (select b from u) y for fetch only"));
    const std::unique_ptr<TSQLSelectStatement> copy = statement->Clone(Context());
    // The first comparison shows that the clone loses nothing that the original writes. The
    // second, against a fixed text, would also catch a clause missing from both.
    EXPECT_EQ(Sql(copy.get()), Sql(statement.get()));
    EXPECT_EQ(Sql(copy.get()), "Select a From t x TableSample System(3), Lateral (Select b From "
                               "u) y For Fetch Only");
}

} // namespace db2_tests
