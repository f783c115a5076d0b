/*
 * Checks parsing below the level of whole statements: expressions, expression lists, conditions
 * and select items, and the literals that the provider reads out of parsed trees. With a provider
 * set, text that does not parse gives a null result, and a message goes to the caller's list if
 * one was passed. Without a provider the same calls throw instead.
 */
#include "parse_test_fixture.h"

#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "platform/runtime/exceptions.h"

namespace {

TEST_F(ParseTest, ExpressionLevelParsesAnswerNullAndCollectOneLine) {
    QStringList errors;
    EXPECT_EQ(Context()->ParseExpression(QStringLiteral("1 +"), &errors), nullptr);
    // The text has three characters and columns count from 1, so its end is reported at position
    // 4.
    EXPECT_EQ(errors, QStringList(QStringLiteral(" Unexpected token \"EOF\" at line 1, pos 4")));
    EXPECT_EQ(Context()->ParseExpression(QStringLiteral("1 +")), nullptr);
    EXPECT_NE(dynamic_cast<TSQLExpressionOperatorBinary*>(
                  Context()->ParseExpression(QStringLiteral("1 + a"), &errors).get()),
              nullptr);

    const std::unique_ptr<TSQLExpressionsList> list =
        Context()->ParseExpressionsList(QStringLiteral("1, 'a', b"), &errors);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(Context()->ParseExpressionsList(QStringLiteral("1,"), &errors), nullptr);
    // The list is never cleared between calls: one line from "1 +" and one from "1,", while the
    // successful parses added nothing.
    EXPECT_EQ(errors.size(), 2);

    // The second argument decides whether a condition may begin without its left operand: true
    // refuses "= 5", false accepts it.
    EXPECT_EQ(Context()->ParseLogicalExpression(QStringLiteral("= 5"), true, false), nullptr);
    EXPECT_NE(Context()->ParseLogicalExpression(QStringLiteral("= 5"), false, false), nullptr);
    EXPECT_NE(Context()->ParseLogicalExpression(QStringLiteral("a = 5 and b <> 2"), true, false),
              nullptr);

    EXPECT_NE(Context()->ParseSelectItem(QStringLiteral("a as b")), nullptr);
    // An alias needs its "as" here.
    EXPECT_EQ(Context()->ParseSelectItem(QStringLiteral("a b")), nullptr);
}

TEST_F(ParseTest, DateLiteralsAreReadFromCastsOfOneString) {
    const auto parse = [this](const char* AText) {
        std::unique_ptr<TSQLExpressionItem> expression =
            Context()->ParseExpression(QString::fromLatin1(AText));
        // A fatal ASSERT returns without a value and cannot stand in a lambda that returns one, so
        // a failure is only recorded.
        EXPECT_NE(expression, nullptr) << AText;
        return expression;
    };
    const auto date = parse("cast('2024-01-31' as date)");
    EXPECT_EQ(Provider()->GetDate(date.get()), QStringLiteral("2024-01-31"));
    EXPECT_EQ(Provider()->GetDateTime(date.get()), QStringLiteral("2024-01-31"));
    // In Qt a null QString equals an empty one, so these checks do not tell the two apart.
    EXPECT_EQ(Provider()->GetTime(date.get()), QString());
    // Outer parentheses and the case of the type name do not matter, and the doubled quote is
    // resolved. The content is not checked to be a date.
    EXPECT_EQ(Provider()->GetDate(parse("((cast('it''s' as DATE)))").get()),
              QStringLiteral("it's"));
    EXPECT_EQ(Provider()->GetDateTime(parse("cast('2024-01-31 13:05:00' as timestamp)").get()),
              QStringLiteral("2024-01-31 13:05:00"));
    EXPECT_EQ(Provider()->GetDateTime(parse("cast('13:05:00' as time)").get()), QString());
    EXPECT_EQ(Provider()->GetTime(parse("cast('13:05:00' as time)").get()),
              QStringLiteral("13:05:00"));
    // The cast must hold a string, and a string without a cast is no date either.
    EXPECT_EQ(Provider()->GetDate(parse("cast(1 as date)").get()), QString());
    EXPECT_EQ(Provider()->GetDate(parse("'2024-01-31'").get()), QString());
    // The function name is matched without regard to case.
    EXPECT_EQ(Provider()->GetFunctionStringLiteral(parse("upper('abc')").get(), "UPPER"),
              QStringLiteral("abc"));
    EXPECT_EQ(Provider()->GetFunctionStringLiteral(parse("upper(1)").get(), "upper"), QString());
}

TEST(ParseWithoutProvider, StatementsAndExpressionsNeedAProvider) {
    TqvBaseSQLContext context;
    try {
        context.ParseSelect(QStringLiteral("select 1"));
        ADD_FAILURE() << "no error";
    } catch (const EqvException& E) {
        // EXPECT_THROW checks only the type, so the message needs a try block of its own.
        EXPECT_EQ(E.Message(), QStringLiteral("Syntax provider is not specified"));
    }
    EXPECT_THROW(context.ParseExpression(QStringLiteral("1")), EqvException);
    EXPECT_THROW(context.ParseDatasource(QStringLiteral("t")), EqvException);
}

} // namespace
