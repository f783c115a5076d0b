// Oracle's function forms with a syntax of their own (KEEP, LISTAGG, WITHIN GROUP, XMLAGG,
// TRIM, TRANSLATE, EXTRACT, CURSOR, CAST with MULTISET and VALIDATE_CONVERSION), the
// interval difference, INTERVAL and TIME literals and IS OF TYPE: what they build and how
// they are written back.

#include "oracle_test_fixture.h"

#include "core/sql/ast/expressions/casts.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"

namespace oracle_tests {

// Parses single expressions and conditions through the context, then checks the node classes, the
// data type and the text written back. The table of forms runs through one loop that also parses
// the written text again, so the printed form has to be valid input and stay stable. The tests
// after it look inside the nodes where the text alone would not show the structure. Text that
// ParseExpression cannot read gives a null result and not an exception, and the refusal tests rely
// on that. The parsed tree belongs to the returned pointer, so it is kept in a local variable
// while its nodes are examined.
struct FormCase {
    const char* Text;
    const char* Written; // as the expression builder writes it back
    TFieldType Type;     // ftUnknown: the form carries no type
};

// Written is compared exactly, so letter case and spaces count. Keywords and built-in names take
// the builder's spelling, while other names keep theirs: char_cs and ucase stay as typed. Spacing
// is the builder's too: "second(2, 3)" becomes "Second(2,3)" and "interval - '1-2'" becomes
// "Interval -'1-2'".
const FormCase kForms[] = {
    {"translate(x using char_cs)", "Translate(x Using char_cs)", ftString},
    {"translate(x, 'ab', 'cd')", "Translate(x, 'ab', 'cd')", ftString},
    {"trim(both 'x' from y)", "Trim(Both 'x' From y)", ftUnknown},
    {"trim(leading from y)", "Trim(Leading From y)", ftUnknown},
    {"trim(' ' from y)", "Trim(' ' From y)", ftUnknown},
    {"listagg(x, ',' on overflow truncate '...' with count) within group (order by x)",
     "ListAgg(x, ',' On Overflow Truncate '...' With Count) Within Group (Order By x)", ftString},
    {"listagg(x on overflow error) within group (order by x desc)",
     "ListAgg(x On Overflow Error) Within Group (Order By x Desc)", ftString},
    {"rank(1) within group (order by x)", "Rank(1) Within Group (Order By x)", ftString},
    {"percent_rank(1, 2) within group (order by x, y)",
     "Percent_Rank(1, 2) Within Group (Order By x, y)", ftString},
    {"xmlagg(x order by y)", "XmlAgg(x Order By y)", ftString},
    {"extract(timezone_hour from t)", "Extract(TimeZone_Hour From t)", ftInteger},
    {"extract(second from t)", "Extract(Second From t)", ftInteger},
    {"cursor(select a from t)", "Cursor(Select a From t)", ftUnknown},
    {"(d1 - d2) day(9) to second(6)", "(d1 - d2) Day(9) To Second(6)", ftOraInterval},
    // the last minus outside inner brackets splits the operands
    {"(d1 - d2 - d3) day to second", "(d1 - d2 - d3) Day To Second", ftOraInterval},
    {"(d1 - (d2 - d3)) hour to minute", "(d1 - (d2 - d3)) Hour To Minute", ftOraInterval},
    {"interval '1' day", "Interval '1' Day", ftOraInterval},
    {"interval - '1-2' year to month", "Interval -'1-2' Year To Month", ftOraInterval},
    {"interval '10' second(2, 3)", "Interval '10' Second(2,3)", ftOraInterval},
    {"time '10:00:00'", "Time '10:00:00'", ftTime},
    {"to_number(x default 0 on conversion error, '999')",
     "To_Number(x Default 0 On Conversion Error, '999')", ftUnknown},
    {"to_date(d default null on conversion error, 'YYYY', 'NLS_DATE_LANGUAGE = American')",
     "To_Date(d Default Null On Conversion Error, 'YYYY', 'NLS_DATE_LANGUAGE = American')",
     ftUnknown},
    {"to_timestamp_tz(s default sysdate on conversion error)",
     "To_Timestamp_Tz(s Default SysDate On Conversion Error)", ftUnknown},
    {"{d '2001-01-31'}", "{d '2001-01-31'}", ftDate},
    {"{t '10:00:00'}", "{t '10:00:00'}", ftTime},
    {"{ts '2001-01-01 00:00:00'}", "{ts '2001-01-01 00:00:00'}", ftTimeStamp},
    {"{guid '6F9619FF-8B86-D011-B42D-00C04FC964FF'}",
     "{GUID '6F9619FF-8B86-D011-B42D-00C04FC964FF'}", ftBytes},
    {"{?= call p(1)}", "{?=Call p(1)}", ftUnknown},
    {"{call p}", "{Call p}", ftUnknown},
    {"{fn ucase(x)}", "{Fn ucase(x)}", ftUnknown},
};

TEST_F(OracleTest, FunctionFormsAreWrittenBackWithTheirTypes) {
    for (const FormCase& form : kForms) {
        SCOPED_TRACE(form.Text);
        const auto expression = Context()->ParseExpression(QString::fromUtf8(form.Text));
        // Null means that the text could not be read. The ASSERT stops here because the next lines
        // use the pointer.
        ASSERT_NE(expression, nullptr);
        EXPECT_EQ(Sql(expression.get()), QString::fromUtf8(form.Written));
        EXPECT_EQ(expression->DataType(), form.Type);
        // Parses the written text and writes it a second time. For example "{?= call p(1)}" is
        // written as "{?=Call p(1)}", which has to be readable and come out unchanged.
        const auto again = Context()->ParseExpression(Sql(expression.get()));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Sql(again.get()), Sql(expression.get()));
    }
}

TEST_F(OracleTest, KeepWithAndWithoutOver) {
    const auto kept = Context()->ParseExpression(
        QStringLiteral("max(sal) keep (dense_rank last order by d) over (partition by dept)"));
    ASSERT_NE(kept, nullptr);
    // Over stands directly before its bracket here, while the LISTAGG form below has a space
    // between them; the comparison is exact, so the difference matters.
    EXPECT_EQ(Sql(kept.get()),
              "max(sal) Keep (Dense_Rank Last Order By d) Over(Partition By dept)");
    auto* list = NodeAs<TSQLExpressionNodesList>(kept.get());
    ASSERT_NE(list, nullptr);
    // The aggregate max(sal) stays a node of its own as item 0 of a list, and the KEEP part
    // follows it there.
    EXPECT_NE(NodeAs<TSQLExpressionAggregate>(list->Items()->GetItems(0)), nullptr);
    // The same form without OVER: the text ends with the closing bracket of KEEP.
    const auto plain =
        Context()->ParseExpression(QStringLiteral("min(a) keep (dense_rank first order by d)"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Sql(plain.get()), "min(a) Keep (Dense_Rank First Order By d)");
}

TEST_F(OracleTest, ListAggTakesAnOverClause) {
    // OVER follows the whole WITHIN GROUP part, and both have to survive in this order.
    const auto expression = Context()->ParseExpression(
        QStringLiteral("listagg(x) within group (order by x) over (partition by y)"));
    ASSERT_NE(expression, nullptr);
    EXPECT_EQ(Sql(expression.get()), "ListAgg(x) Within Group (Order By x) Over (Partition By y)");
}

TEST_F(OracleTest, CastOfAMultisetAndValidateConversion) {
    const auto multiset =
        Context()->ParseExpression(QStringLiteral("cast(multiset(select a from t) as tt)"));
    auto* cast = NodeAs<TSQLExpressionCastWithParams>(multiset.get());
    ASSERT_NE(cast, nullptr);
    // MULTISET and its subquery together form the left expression of the cast: a list with the
    // select as item 1.
    auto* operand = NodeAs<TSQLExpressionNodesList>(cast->LExpression());
    ASSERT_NE(operand, nullptr);
    EXPECT_NE(NodeAs<TSQLExpressionSelect>(operand->Items()->GetItems(1)), nullptr);
    // CAST and VALIDATE_CONVERSION share one node class. The function name tells them apart: it is
    // null for CAST and set for VALIDATE_CONVERSION.
    EXPECT_EQ(cast->FunctionName(), nullptr);
    const auto validate =
        Context()->ParseExpression(QStringLiteral("validate_conversion(x as number, 'fmt')"));
    auto* validation = NodeAs<TSQLExpressionCastWithParams>(validate.get());
    ASSERT_NE(validation, nullptr);
    ASSERT_NE(validation->FunctionName(), nullptr);
    // The name was typed in lower case, yet the token holds the built-in spelling.
    EXPECT_EQ(validation->FunctionName()->Token(), "Validate_Conversion");
    ASSERT_NE(validation->Params(), nullptr);
    // Separators are nodes of the list as well, so the single argument 'fmt' gives a count of 3.
    // Code that looks for arguments by index has to allow for this.
    EXPECT_EQ(validation->Params()->Count(), 3); // ",", a space, the argument
}

TEST_F(OracleTest, IsOfTypeKeepsEveryType) {
    const auto condition = Context()->ParseLogicalExpression(
        QStringLiteral("x is not of type (only t1, s.t2)"), true, false);
    auto* test = NodeAs<TSQLExpressionIsOfType>(condition.get());
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(test->HaveNot());
    EXPECT_TRUE(test->HaveType());
    // Both types have to be there before item 0 is read. The comma is not counted in this list,
    // unlike in the parameters of VALIDATE_CONVERSION.
    ASSERT_EQ(test->Types()->Count(), 2);
    // ONLY belongs to the one type it precedes: the first item is a list that starts with the
    // token "Only", and s.t2 is written without it.
    auto* first = NodeAs<TastNodeWithList>(test->Types()->GetItems(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NodeAs<TastToken>(first->GetItems(0))->Token(), "Only");
    EXPECT_EQ(Sql(condition.get()), "x Is Not Of Type (Only t1, s.t2)");
}

// Without DEFAULT ... ON CONVERSION ERROR a conversion is an ordinary call of its
// built-in name; with it, the node keeps the name, the value, the default and the further
// arguments in their order.
TEST_F(OracleTest, ConversionWithADefaultOnError) {
    const auto plain = Context()->ParseExpression(QStringLiteral("to_number(x, '999')"));
    auto* call = NodeAs<TSQLExpressionFunction>(plain.get());
    ASSERT_NE(call, nullptr);
    // The typed "to_number" comes back as "To_Number", so the ordinary call is given the built-in
    // spelling too.
    EXPECT_EQ(Sql(call->Name()), "To_Number");
    const auto guarded = Context()->ParseExpression(
        QStringLiteral("to_yminterval(a || '-0' default '0-0' on conversion error)"));
    auto* list = NodeAs<TSQLExpressionNodesList>(guarded.get());
    ASSERT_NE(list, nullptr);
    auto* name = NodeAs<TSQLQualifiedName>(list->Items()->GetItems(0));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Sql(name), "To_YMInterval");
    EXPECT_EQ(Sql(guarded.get()), "To_YMInterval(a || '-0' Default '0-0' On Conversion Error)");
    // Each text breaks the form in one place: ON CONVERSION ERROR is left out, the word CONVERSION
    // is left out, TO_CHAR does not take the clause, and the value before DEFAULT is missing.
    for (const char* text :
         {"to_number(x default 0)", "to_number(x default 0 on error)",
          "to_char(x default 0 on conversion error)", "to_number(default 0 on conversion error)"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Context()->ParseExpression(QString::fromUtf8(text)), nullptr);
    }
}

// The ODBC escapes take a plain string only, and a function call after FN.
TEST_F(OracleTest, OdbcEscapesRefuseWhatTheyDoNotHold) {
    // In turn: a national string in place of a plain one, FN with a name but no call, CALL with
    // nothing to call, an unknown escape letter, and a missing closing brace.
    for (const char* text : {"{d N'2001-01-01'}", "{fn f}", "{call}", "{x '1'}", "{d '1'"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Context()->ParseExpression(QString::fromUtf8(text)), nullptr);
    }
}

// Forms that look like the special ones but are not: they fail or read as plain calls.
TEST_F(OracleTest, NearMissesOfTheSpecialForms) {
    // EXTRACT wants a known field such as SECOND or TIMEZONE_HOUR before FROM, and x is not one.
    EXPECT_EQ(Context()->ParseExpression(QStringLiteral("extract(x from t)")), nullptr);
    // The two operands have neither a comma nor USING between them, so neither form of TRANSLATE
    // fits.
    EXPECT_EQ(Context()->ParseExpression(QStringLiteral("translate(a b)")), nullptr);
    // TRIM with no FROM is an ordinary function call. The parsed expression is a temporary that
    // lives until the comparison is done, so its raw pointer may be used only inside this
    // statement.
    EXPECT_NE(
        NodeAs<TSQLExpressionFunction>(Context()->ParseExpression(QStringLiteral("trim(x)")).get()),
        nullptr);
    // With no interval fields such as DAY TO SECOND after the bracket, the difference stays a
    // plain bracketed expression.
    const auto brackets = Context()->ParseExpression(QStringLiteral("(a - b)"));
    EXPECT_NE(NodeAs<TSQLExpressionBrackets>(brackets.get()), nullptr);
}

} // namespace oracle_tests
