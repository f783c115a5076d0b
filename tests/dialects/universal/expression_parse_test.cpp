/*
 * Checks how the universal dialect turns expression and condition text into node trees. Text goes
 * in through Context(), whose parse calls return an owned tree, or null when the text is refused;
 * the tests walk the tree with NodeAs and the nodes' accessors, and some write it back to text
 * with Sql. The first test works a level lower and drives a scanner and a parser by hand to look
 * at the recorded decisions. Raw node pointers live only as long as the smart pointer that owns
 * their tree, so a tree that is walked is held in a local.
 */
#include "universal_test_fixture.h"

#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/engine/way_points.h"

namespace {

TEST_F(UniversalTest, AnExpressionRecordsOneDecisionPerGroupPassed) {
    std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
    scanner->Init(QStringLiteral("a + 1"));
    UniversalProbeParser parser(scanner.get(), Context());
    // The calculation extends a list of ways and needs one to start from. The root has no parent
    // and the decision 0, which is the first digit of the string checked below.
    TqvPooledWayList ways;
    TqvRetainedWayPoint root(GlobalWayPointsCache().Get(nullptr, 0));
    ways->Add(root.Get());
    parser.ParseExpressionWayCalc(*ways);
    parser.Expect(*ways, ukEof);
    // One way left after the end of the text was required means the text has a single reading. The
    // string has thirteen digits for twelve steps because the additive pass takes two: 1 for
    // making the pass and 0 for "+".
    ASSERT_EQ(ways->Count(), 1);
    // The root, then: term, column, one part, plain identifier, no factor operator,
    // an additive pass with "+", term, constant, integer, no factor operator, no
    // further additive pass.
    EXPECT_EQ(TqvBaseParser::UnrollWayStr((*ways)[0]), "0120001011000");

    // The same text through the normal entry point gives the tree that belongs to those decisions:
    // a column on the left, a constant on the right.
    const std::unique_ptr<TSQLExpressionItem> tree = Context()->ParseExpression("a + 1");
    auto* sum = NodeAs<TSQLExpressionOperatorBinary>(tree.get());
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->OperatorName(), "+");
    EXPECT_NE(NodeAs<TSQLExpressionColumn>(sum->LExpression()), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionConstant>(sum->RExpression()), nullptr);
}

// The second argument of ParseLogicalExpression switches strict mode. The text is the same in both
// halves, and only this flag turns the right operand from a column named TRUE into a constant,
// which is written back as "True".
TEST_F(UniversalTest, ComparingWithTrueNamesAColumnInStrictMode) {
    const auto strict = Context()->ParseLogicalExpression(QStringLiteral("a = TRUE"), true, false);
    auto* column = NodeAs<TSQLExpressionOperatorBinary>(strict.get());
    ASSERT_NE(column, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionColumn>(column->RExpression()), nullptr);

    const auto loose = Context()->ParseLogicalExpression(QStringLiteral("a = TRUE"), false, false);
    auto* constant = NodeAs<TSQLExpressionOperatorBinary>(loose.get());
    ASSERT_NE(constant, nullptr);
    ASSERT_NE(NodeAs<TSQLExpressionConstant>(constant->RExpression()), nullptr);
    EXPECT_EQ(Sql(constant->RExpression()), "True");
}

// The expected shape is ((a - (b * c)) || d). The tree is walked from the loosest operator down:
// "||" at the top, "-" as its left operand, "*" as the right operand of "-".
TEST_F(UniversalTest, OperatorsGroupByTheirLevels) {
    const auto sum = Context()->ParseExpression(QStringLiteral("a - b * c || d"));
    auto* concat = NodeAs<TSQLExpressionOperatorBinary>(sum.get());
    ASSERT_NE(concat, nullptr);
    EXPECT_EQ(concat->OperatorName(), "||");
    auto* minus = NodeAs<TSQLExpressionOperatorBinary>(concat->LExpression());
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(minus->OperatorName(), "-");
    auto* times = NodeAs<TSQLExpressionOperatorBinary>(minus->RExpression());
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->OperatorName(), "*");

    // Prefix operators bind tighter than "%", so this is (-(~x)) % 2 and the root is binary. A
    // prefix node keeps its operand in LExpression, where the second prefix is found.
    const auto prefix = Context()->ParseExpression(QStringLiteral("- ~ x % 2"));
    auto* modulo = NodeAs<TSQLExpressionOperatorBinary>(prefix.get());
    ASSERT_NE(modulo, nullptr);
    auto* negate = NodeAs<TSQLExpressionOperatorPrefix>(modulo->LExpression());
    ASSERT_NE(negate, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionOperatorPrefix>(negate->LExpression()), nullptr);
}

// "~x" is a name in this dialect: a "~" operator is written apart from its operand, so
// the text reads back as the same operation instead of one name.
TEST_F(UniversalTest, TildeIsWrittenApartFromItsOperand) {
    const struct {
        const char* Text;
        const char* Written;
    } cases[] = {{"~ c", "~ c"},     {"~ 1", "~ 1"}, {"- ~ c@d", "- ~ c@d"},
                 {"~ ~ c", "~ ~ c"}, {"-c", "-c"},   {"~c", "~c"}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.Text);
        const auto expression = Context()->ParseExpression(QString::fromLatin1(one.Text));
        const QString written = Sql(expression.get());
        EXPECT_EQ(written, QString::fromLatin1(one.Written));
        // The written text has to be a fixed point: parsing and writing it once more must change
        // nothing.
        EXPECT_EQ(Sql(Context()->ParseExpression(written).get()), written);
    }
    // Comparing texts alone would not show a lost operator on the second pass, since "~c" reads as
    // a name and is also written as "~c". The node type settles that the operation survived.
    const auto tilde = Context()->ParseExpression(QStringLiteral("~ c"));
    const auto again = Context()->ParseExpression(Sql(tilde.get()));
    EXPECT_NE(NodeAs<TSQLExpressionOperatorPrefix>(again.get()), nullptr);
}

TEST_F(UniversalTest, ConditionsNestByOrAndNot) {
    const auto condition = Context()->ParseLogicalExpression(
        QStringLiteral("a = 1 OR NOT NOT b = 2 AND c BETWEEN 1 AND 2 AND d = 3"), true, false);
    auto* any = NodeAs<TSQLExpressionOr>(condition.get());
    ASSERT_NE(any, nullptr);
    // AND binds tighter than OR, so OR has two items: a = 1, and the whole AND list.
    ASSERT_EQ(any->Count(), 2);
    auto* all = NodeAs<TSQLExpressionAnd>(any->GetItems(1));
    ASSERT_NE(all, nullptr);
    // The text has three ANDs, but one belongs to BETWEEN 1 AND 2. The two left over join three
    // conditions, kept side by side in one list and not nested in pairs.
    ASSERT_EQ(all->Count(), 3);
    // A double NOT is not cancelled out: it stays as two nested nodes around b = 2.
    auto* outerNot = NodeAs<TSQLExpressionNot>(all->GetItems(0));
    ASSERT_NE(outerNot, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionNot>(outerNot->LExpression()), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionBetween>(all->GetItems(1)), nullptr);

    // EXISTS takes its negation from a separate Not node around it.
    const auto notExists =
        Context()->ParseLogicalExpression(QStringLiteral("NOT EXISTS (SELECT 1)"), true, false);
    auto* negated = NodeAs<TSQLExpressionNot>(notExists.get());
    ASSERT_NE(negated, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionExists>(negated->LExpression()), nullptr);

    // A NOT in front of the left operand negates the whole predicate, so it becomes a node around
    // the LIKE. When it stands directly before LIKE, it is the HaveNot flag of the LIKE node
    // instead.
    const auto notLike =
        Context()->ParseLogicalExpression(QStringLiteral("NOT a LIKE 'x'"), true, false);
    auto* aroundLike = NodeAs<TSQLExpressionNot>(notLike.get());
    ASSERT_NE(aroundLike, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionLikeTemplate>(aroundLike->LExpression()), nullptr);
}

// Strict mode refuses these texts with a null result and exactly one error; outside it the same
// texts give a tree. In "> 3 AND < 10" both comparisons lack their left operand.
TEST_F(UniversalTest, PredicatesMayLeaveOutTheirLeftOperandOutsideStrictMode) {
    for (const char* text : {"= 5", "> 3 AND < 10", "IS NULL", "BETWEEN 1 AND 2", "IN (1, 2)",
                             "NOT LIKE 'x'", "<> ALL (SELECT b FROM t)"}) {
        SCOPED_TRACE(text);
        // Declared inside the loop so that the count below covers one text only.
        QStringList errors;
        EXPECT_EQ(
            Context()->ParseLogicalExpression(QString::fromLatin1(text), true, false, &errors),
            nullptr);
        EXPECT_EQ(errors.size(), 1);
        EXPECT_NE(Context()->ParseLogicalExpression(QString::fromLatin1(text), false, false),
                  nullptr);
    }
    const auto notLike =
        Context()->ParseLogicalExpression(QStringLiteral("NOT LIKE 'x'"), false, false);
    auto* like = NodeAs<TSQLExpressionLikeTemplate>(notLike.get());
    ASSERT_NE(like, nullptr);
    // With no left operand, the leading NOT could also be read as a negation around the predicate.
    // It is taken as part of LIKE: the flag is set and no Not node is built. LExpression is null
    // here, so code that visits operands has to allow for that.
    EXPECT_TRUE(like->HaveNot());
    EXPECT_EQ(like->LExpression(), nullptr);
    EXPECT_EQ(like->LikeOperator(), "Like");
}

TEST_F(UniversalTest, PredicatesBuildTheirNodes) {
    const auto condition = Context()->ParseLogicalExpression(
        QStringLiteral("a IS NOT NULL AND b NOT LIKE 'x' ESCAPE '!' AND c NOT BETWEEN 1 AND 2 "
                       "AND d NOT IN (1, 2) AND e IN (SELECT 1) AND f = ANY (SELECT b FROM t) "
                       "AND :p"),
        true, false);
    auto* all = NodeAs<TSQLExpressionAnd>(condition.get());
    ASSERT_NE(all, nullptr);
    // Of the seven ANDs in the text, the one in BETWEEN 1 AND 2 is not a connective, so six ANDs
    // join seven conditions. The indexes below follow the order of the text.
    ASSERT_EQ(all->Count(), 7);
    auto* isNull = NodeAs<TSQLExpressionIsNull>(all->GetItems(0));
    ASSERT_NE(isNull, nullptr);
    EXPECT_TRUE(isNull->HaveNot());
    auto* like = NodeAs<TSQLExpressionLikeTemplate>(all->GetItems(1));
    ASSERT_NE(like, nullptr);
    EXPECT_TRUE(like->HaveNot());
    EXPECT_NE(like->Escape(), nullptr);
    auto* between = NodeAs<TSQLExpressionBetween>(all->GetItems(2));
    ASSERT_NE(between, nullptr);
    EXPECT_TRUE(between->HaveNot());
    auto* inSet = NodeAs<TSQLExpressionInSet>(all->GetItems(3));
    ASSERT_NE(inSet, nullptr);
    EXPECT_TRUE(inSet->HaveNot());
    EXPECT_EQ(inSet->SetItems()->Count(), 2);
    // IN with a query is a different node type from IN with a list of values, so code that handles
    // one does not meet the other.
    EXPECT_NE(NodeAs<TSQLExpressionInSubQuery>(all->GetItems(4)), nullptr);
    auto* compare = NodeAs<TSQLExpressionOperatorBinary>(all->GetItems(5));
    ASSERT_NE(compare, nullptr);
    // A comparison with ANY is an ordinary binary operator. The quantifier and its query form a
    // node of their own, which is the right operand.
    auto* any = NodeAs<TSQLExpressionCompWithSubQuery>(compare->RExpression());
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->CompareType(), cwsAny);
    // A lone parameter is accepted as a complete condition, even in strict mode.
    EXPECT_NE(NodeAs<TSQLExpressionParameter>(all->GetItems(6)), nullptr);
}

TEST_F(UniversalTest, AmbiguousBracketsTakeTheEarlierReading) {
    // The inner brackets could also make a scalar query that is the single item of a value list.
    // The reading as a query in spare brackets wins, so no InSet node is built.
    const auto inQuery =
        Context()->ParseLogicalExpression(QStringLiteral("a IN ((SELECT 1))"), true, false);
    EXPECT_NE(NodeAs<TSQLExpressionInSubQuery>(inQuery.get()), nullptr);

    // Here the outer pair is not dropped: it becomes a Brackets node, and the query with its own
    // pair is the operand inside.
    const auto scalar = Context()->ParseExpression(QStringLiteral("((SELECT 1))"));
    auto* brackets = NodeAs<TSQLExpressionBrackets>(scalar.get());
    ASSERT_NE(brackets, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionSelect>(brackets->LExpression()), nullptr);
}

TEST_F(UniversalTest, ParametersKeepWhatFollowsTheirSymbol) {
    struct Case {
        const char* Text;
        const char* Symbol;
        const char* Name; // "" for none
    };
    // Only the first character is the symbol, so "@@version" splits into "@" and "@version".
    // Brackets and quotes stay in the name token, unlike in column parts, where they are removed.
    const Case cases[] = {{"?", "?", ""},
                          {"?1", "?", "1"},
                          {":name", ":", "name"},
                          {":[my param]", ":", "[my param]"},
                          {"@@version", "@", "@version"},
                          {"@\"x\"", "@", "\"x\""}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Text);
        const auto tree = Context()->ParseExpression(QString::fromLatin1(test.Text));
        auto* parameter = NodeAs<TSQLExpressionParameter>(tree.get());
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->Symbol()->Token(), test.Symbol);
        // Name() may be null, so it is tested before its token is read.
        EXPECT_EQ(parameter->Name() ? parameter->Name()->Token() : QString(), test.Name);
    }
}

TEST_F(UniversalTest, ConstantsKeepTheirTextOrAFixedSpelling) {
    struct Case {
        const char* Text;
        const char* Written;
    };
    // Keyword constants come out in a fixed spelling whatever case the text used. Literals stay as
    // typed: "1.50" keeps its last zero and "'it''s'" its doubled quote.
    const Case cases[] = {{"current_date", "Current_Date"},
                          {"CURRENT_TIME", "Current_Time"},
                          {"current_timestamp", "Current_TimeStamp"},
                          {"current_user", "Current_User"},
                          {"session_user", "Session_User"},
                          {"system_user", "System_User"},
                          {"null", "Null"},
                          {"1.50", "1.50"},
                          {"0x1F", "0x1F"},
                          {"'it''s'", "'it''s'"},
                          {"1E+5", "1E+5"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Text);
        const auto tree = Context()->ParseExpression(QString::fromLatin1(test.Text));
        auto* constant = NodeAs<TSQLExpressionConstant>(tree.get());
        ASSERT_NE(constant, nullptr);
        // The count is asserted first because the next line reads item 0 and casts it without a
        // check.
        ASSERT_EQ(constant->Count(), 1);
        EXPECT_EQ(static_cast<TastToken*>(constant->GetItems(0))->Token(), test.Written);
    }
}

TEST_F(UniversalTest, ColumnsHaveUpToFiveParts) {
    const auto column = Context()->ParseExpression(QStringLiteral("a.b.[c].\"d\".`e`"));
    auto* reference = NodeAs<TSQLExpressionColumn>(column.get());
    ASSERT_NE(reference, nullptr);
    TSQLObjectColumn* name = reference->Column();
    ASSERT_EQ(name->Count(), 5);
    // Parts are stored from the last to the first, so index 0 is the column itself and index 4 the
    // outermost qualifier. The three quoting styles leave no trace in the tokens.
    const char* parts[] = {"e", "d", "c", "b", "a"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(name->GetItems(i)->Token(), parts[i]);
    // Six parts still read as a function name, which then lacks its brackets.
    QStringList errors;
    EXPECT_EQ(Context()->ParseExpression(QStringLiteral("a.b.c.d.e.f"), &errors), nullptr);
    // Positions count from 1: the text has 11 characters, so the missing bracket is noticed at
    // position 12. The message starts with a blank. value(0) gives an empty string for an empty
    // list, so the check fails without an index error.
    EXPECT_EQ(errors.value(0), " Unexpected token \"EOF\" at line 1, pos 12");
}

TEST_F(UniversalTest, IdentifiersAreOneNamePart) {
    const auto quoted = Context()->ParseIdentifier(QStringLiteral("[a b]"));
    ASSERT_NE(quoted, nullptr);
    // The brackets are removed from the token, and the quoted name is marked case sensitive; the
    // unquoted one below is not.
    EXPECT_EQ(quoted->Token(), "a b");
    EXPECT_TRUE(quoted->CaseSensitive());
    const auto keyword = Context()->ParseIdentifier(QStringLiteral("Guid"));
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(keyword->Token(), "Guid");
    EXPECT_FALSE(keyword->CaseSensitive());
    EXPECT_EQ(keyword->Position().col, 1);
    // A qualified name is refused as a whole instead of being cut to its first part. The word "id"
    // is refused too, so not every unquoted word will do.
    EXPECT_EQ(Context()->ParseIdentifier(QStringLiteral("a.b")), nullptr);
    EXPECT_EQ(Context()->ParseIdentifier(QStringLiteral("id")), nullptr);
}

} // namespace
