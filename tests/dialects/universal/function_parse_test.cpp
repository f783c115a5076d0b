/*
 * Checks how the universal dialect reads calls and call-like forms: aggregates, functions,
 * SUBSTRING, CASE, CAST and the ODBC escapes in braces. Most tests hand one expression to Parse(),
 * which returns a borrowed pointer to the root, and then check the node type and its parts. The
 * tree belongs to the fixture and lasts until the next Parse(), so a test finishes with one result
 * before it asks for another. One test keeps its own scanner and parser instead, to change the
 * syntax provider between runs of the same parser.
 */
#include "universal_test_fixture.h"

#include "core/sql/ast/expressions/casts.h"
#include "core/sql/ast/expressions/conditional.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/simple_expressions.h"

namespace {

class UniversalFunctionTest : public UniversalTest {
protected:
    // Returns null when the text does not parse, which some tests rely on.
    TSQLExpressionItem* Parse(const char* AText) {
        fTree = Context()->ParseExpression(QString::fromLatin1(AText));
        return fTree.get();
    }

private:
    std::unique_ptr<TSQLExpressionItem> fTree;
};

TEST_F(UniversalFunctionTest, AStarArgumentAlwaysMakesAnAggregate) {
    for (const char* text : {"COUNT(*)", "f(*)"}) {
        SCOPED_TRACE(text);
        auto* aggregate = NodeAs<TSQLExpressionAggregate>(Parse(text));
        ASSERT_NE(aggregate, nullptr);
        // A star leaves Params null, while COUNT() has a list with no items. Code that walks the
        // arguments must handle both.
        EXPECT_EQ(aggregate->Params(), nullptr);
    }
}

TEST_F(UniversalFunctionTest, TheNameDecidesBetweenAggregateAndFunction) {
    auto* count = NodeAs<TSQLExpressionAggregate>(Parse("COUNT()"));
    ASSERT_NE(count, nullptr);
    ASSERT_NE(count->Params(), nullptr);
    EXPECT_EQ(count->Params()->Count(), 0);

    auto* distinct = NodeAs<TSQLExpressionAggregate>(Parse("COUNT(DISTINCT a)"));
    ASSERT_NE(distinct, nullptr);
    EXPECT_EQ(distinct->Prefix(), ppDistinct);
    // A missing prefix counts as ALL, so the two texts give the same Prefix and the written word
    // cannot be recovered from it.
    for (const char* text : {"SUM(ALL a)", "SUM(a)"}) {
        auto* sum = NodeAs<TSQLExpressionAggregate>(Parse(text));
        ASSERT_NE(sum, nullptr);
        EXPECT_EQ(sum->Prefix(), ppAll);
    }

    // only an aggregate takes DISTINCT, so a call that has it is one whatever its name
    auto* custom = NodeAs<TSQLExpressionAggregate>(Parse("f(DISTINCT a)"));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->Prefix(), ppDistinct);
    EXPECT_EQ(custom->Params()->Count(), 1);
    // ALL, unlike DISTINCT, does not turn an unknown name into an aggregate.
    auto* plain = NodeAs<TSQLExpressionFunction>(Parse("f(ALL a)"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Params()->Count(), 1);
    auto* empty = NodeAs<TSQLExpressionFunction>(Parse("f()"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Params()->Count(), 0);

    auto* qualified = NodeAs<TSQLExpressionFunction>(Parse("dbo.f(1)"));
    ASSERT_NE(qualified, nullptr);
    ASSERT_EQ(qualified->Name()->Count(), 2);
    // Name parts are stored in reverse, the function name first and its qualifier after it.
    EXPECT_EQ(qualified->Name()->GetItems(0)->Token(), "f");
    EXPECT_EQ(qualified->Name()->GetItems(1)->Token(), "dbo");
}

// A universal dialect that also counts Median among its one-parameter aggregates.
class TMedianDialect : public TqvUniversalSyntaxProvider {
public:
    void Get1ParamAggregateNames(TSQLQualifiedNamesList* Names) const override {
        // The inherited call keeps the usual aggregate names; this override only adds to them. The
        // name is added as "Median", yet it has to match the lower-case text of the test below.
        TqvUniversalSyntaxProvider::Get1ParamAggregateNames(Names);
        Names->AddIdentifier(QStringLiteral("Median"), false);
    }
};

// One parser, kept from text to text, reads a name as its context's name lists say at the
// time: what it knew of the name does not outlive a change of the syntax provider.
TEST_F(UniversalFunctionTest, OneParserFollowsTheContextsAggregateNames) {
    // The context is given a pointer to this local further down, so it must get its own provider
    // back before the test ends.
    TMedianDialect median;
    std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
    std::unique_ptr<TqvBaseParser> parser = Provider()->CreateParser(scanner.get(), Context());
    const auto parse = [&] {
        // Two calls of one name in the text cover what the parser remembers within a run as well
        // as from run to run. The scanner is set to the start again each time, while the parser
        // stays the same object.
        scanner->Init(QStringLiteral("median(a) + median(b)"));
        // Run takes two steps: the first works out the possible ways through the text, the second
        // builds the tree.
        return parser->Run([&](TqvWayPointsList& ways) { parser->ParseExpressionWayCalc(ways); },
                           [&] { return parser->ParseExpression(); });
    };
    // Gives two nulls when the root is not a binary operator, so the checks on the operands fail
    // instead of reading through a null pointer.
    const auto operands = [](TSQLExpressionItem* ASum) {
        auto* sum = NodeAs<TSQLExpressionOperatorBinary>(ASum);
        return sum ? std::pair(sum->LExpression(), sum->RExpression())
                   : std::pair<TSQLExpressionItem*, TSQLExpressionItem*>();
    };
    const std::unique_ptr<TSQLExpressionItem> before = parse();
    const auto [first, second] = operands(before.get());
    EXPECT_NE(NodeAs<TSQLExpressionFunction>(first), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionFunction>(second), nullptr);

    Context()->SetSyntaxProvider(&median);
    const std::unique_ptr<TSQLExpressionItem> with = parse();
    const auto [firstWith, secondWith] = operands(with.get());
    EXPECT_NE(NodeAs<TSQLExpressionAggregate>(firstWith), nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionAggregate>(secondWith), nullptr);

    // Checks the way back as well: the name must stop being an aggregate. It also takes the
    // pointer to the local dialect out of the context. The checks before it are EXPECTs, which do
    // not leave the test, so this line is reached even if they fail.
    Context()->SetSyntaxProvider(Provider());
    const std::unique_ptr<TSQLExpressionItem> after = parse();
    EXPECT_NE(NodeAs<TSQLExpressionFunction>(operands(after.get()).first), nullptr);
}

TEST_F(UniversalFunctionTest, BuiltInNamesHaveAFixedSpelling) {
    auto* substring = NodeAs<TSQLExpressionFunction>(Parse("substring(a, 2, 3)"));
    ASSERT_NE(substring, nullptr);
    // With commas, SUBSTRING is an ordinary function with a built-in name token. The special node
    // is kept for the FROM form.
    EXPECT_EQ(NodeAs<TSQLExpressionFunctionSubString>(substring), nullptr);
    EXPECT_EQ(substring->Name()->GetItems(0)->Token(), "SubString");
    EXPECT_NE(NodeAs<TastTokenBuiltin>(substring->Name()->GetItems(0)), nullptr);
    // The brackets make this a function, spelled "Current_Timestamp". The constant without
    // brackets is written "Current_TimeStamp", so the two spellings differ in one letter's case.
    EXPECT_EQ(
        NodeAs<TSQLExpressionFunction>(Parse("current_timestamp()"))->Name()->GetItems(0)->Token(),
        "Current_Timestamp");
    EXPECT_NE(NodeAs<TSQLExpressionConstant>(Parse("CURRENT_DATE")), nullptr);
}

TEST_F(UniversalFunctionTest, SubstringFromForHasTwoOrThreeParameters) {
    auto* three = NodeAs<TSQLExpressionFunctionSubString>(Parse("SUBSTRING(a FROM 2 FOR 3)"));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Params()->Count(), 3);
    // This form has no name node, so code that reads function names has to allow for null. FROM
    // and FOR only separate the arguments, which end up in the usual parameter list.
    EXPECT_EQ(three->Name(), nullptr);
    auto* two = NodeAs<TSQLExpressionFunctionSubString>(Parse("SUBSTRING(a FROM 2)"));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Params()->Count(), 2);
}

TEST_F(UniversalFunctionTest, OnlyTheFirstArgumentMayBeACondition) {
    auto* condition = NodeAs<TSQLExpressionFunction>(Parse("f(a = 1, b)"));
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->Params()->Count(), 2);
    // The same comparison that is accepted in first place makes the whole call fail in second
    // place.
    EXPECT_EQ(Parse("f(a, b = 1)"), nullptr);
}

TEST_F(UniversalFunctionTest, CaseComesInTwoForms) {
    auto* simple = NodeAs<TSQLExpressionCaseFunction>(Parse("CASE a WHEN 1 THEN 'x' ELSE 'y' END"));
    ASSERT_NE(simple, nullptr);
    EXPECT_NE(simple->Value(), nullptr);
    EXPECT_NE(simple->ElseExpression(), nullptr);
    // Only WHEN branches are counted; the ELSE part is kept separately and is null when left out.
    ASSERT_EQ(simple->Count(), 1);
    EXPECT_NE(simple->GetItems(0)->Test(), nullptr);
    EXPECT_NE(simple->GetItems(0)->Result(), nullptr);

    auto* searched = NodeAs<TSQLExpressionCaseFunction>(
        Parse("CASE WHEN a = 1 THEN 'x' WHEN b = 2 THEN 'z' END"));
    ASSERT_NE(searched, nullptr);
    EXPECT_EQ(searched->Value(), nullptr);
    EXPECT_EQ(searched->ElseExpression(), nullptr);
    EXPECT_EQ(searched->Count(), 2);
    // The two forms do not mix: after a value, WHEN takes an expression to compare with, not a
    // condition.
    EXPECT_EQ(Parse("CASE a WHEN b = 1 THEN 'x' END"), nullptr);
}

TEST_F(UniversalFunctionTest, CastsKeepStandardTypesAsFixedTokens) {
    struct Case {
        const char* Text;
        const char* Type;
    };
    // Types of several words are one type, and sizes stay where they were written, even between
    // words as in "TimeStamp(3) With Time Zone". The expected texts hold whatever case the source
    // used.
    const Case cases[] = {
        {"CAST(a AS int)", "Int"},
        {"CAST(a AS double precision)", "Double Precision"},
        {"CAST(a AS national character varying(10))", "National Character Varying(10)"},
        {"CAST(a AS nchar)", "NChar"},
        {"CAST(a AS varchar(20))", "VarChar(20)"},
        {"CAST(a AS decimal(10,2))", "Decimal(10,2)"},
        {"CAST(a AS numeric(8))", "Numeric(8)"},
        {"CAST(a AS timestamp(3) with time zone)", "TimeStamp(3) With Time Zone"},
        {"CAST(a AS interval day(2) to second(3))", "Interval Day(2) To Second(3)"},
        {"CAST(a AS interval second(3,2))", "Interval Second(3,2)"},
        {"CAST(a AS interval year)", "Interval Year"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Text);
        auto* cast = NodeAs<TSQLExpressionCast>(Parse(test.Text));
        ASSERT_NE(cast, nullptr);
        ASSERT_NE(NodeAs<TSQLTypeStandard>(cast->CastToType()), nullptr);
        EXPECT_EQ(Sql(cast->CastToType()), test.Type);
    }
    // A dotted name is not a standard type, so it becomes a user type that keeps both name parts.
    auto* user = NodeAs<TSQLExpressionCast>(Parse("CAST(a AS dbo.mytype)"));
    ASSERT_NE(user, nullptr);
    auto* userType = NodeAs<TSQLTypeUser>(user->CastToType());
    ASSERT_NE(userType, nullptr);
    EXPECT_EQ(userType->TypeName()->Count(), 2);
}

TEST_F(UniversalFunctionTest, OdbcEscapesBecomeNodeLists) {
    for (const char* text : {"{d '2020-01-01'}", "{t '10:00:00'}", "{ts '2020-01-01 10:00:00'}",
                             "{guid '6F9619FF-8B86-D011-B42D-00C04FC964FF'}", "{fn ucase(a)}",
                             "{call p(1)}", "{call p}", "{?= call p}"}) {
        SCOPED_TRACE(text);
        auto* escape = NodeAs<TSQLExpressionNodesList>(Parse(text));
        ASSERT_NE(escape, nullptr);
        // Escapes count as values, not conditions, and this includes calls without arguments and
        // calls with a return marker.
        EXPECT_FALSE(escape->Logical());
        ASSERT_NE(escape->Items(), nullptr);
    }
}

} // namespace
