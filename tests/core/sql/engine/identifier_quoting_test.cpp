#include "core/sql/engine/identifier_quoting.h"

#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

TEST(IdentifierQuotingTest, Unquote) {
    struct Case {
        QString text, begin, end, expected;
    } cases[] = {
        {"[Order Details]", "[", "]", "Order Details"},
        {"Order", "[", "]", "Order"},               // not quoted: unchanged
        {"\"a\"\"b\"\"c\"", "\"", "\"", "a\"b\"c"}, // doubled quotes made single
        {"\"\"", "\"", "\"", ""},                   // only the two quotes
        {"\"", "\"", "\"", "\""},                   // not longer than the quote
        {"[a]]b]", "[", "]", "a]b"},
        {"[ab", "[", "]", "a"},   // last character is taken as the end quote
        {"N'x'", "n'", "'", "x"}, // begin quote compared ignoring case
        {"\"a\"\"\"", "\"", "\"", "a\""},
        {"[]]]]a]]]", "[", "]", "]]a]"}, // doubles at both ends of the name
        {"[a]b]", "[", "]", "a]b"},      // a single end quote inside stays
        {"[a]]", "[", "]", "a]"},        // the end quote doubles the one before it
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnquoteIdentifier(c.text, c.begin, c.end), c.expected) << c.text.toStdString();
}

TEST(IdentifierQuotingTest, QuoteDoublesEveryEndQuote) {
    EXPECT_EQ(QuoteIdentifierText("a]b", "[", "]"), QStringLiteral("[a]]b]"));
    EXPECT_EQ(QuoteIdentifierText("a\"b\"", "\"", "\""), QStringLiteral("\"a\"\"b\"\"\""));
    EXPECT_EQ(QuoteIdentifierText("plain", "`", "`"), QStringLiteral("`plain`"));
    for (const char* name : {"x]]y", "]", "a[b"})
        EXPECT_EQ(UnquoteIdentifier(QuoteIdentifierText(name, "[", "]"), "[", "]"),
                  QString::fromLatin1(name));
}

TEST(IdentifierQuotingTest, MisuseIsAnAssertion) {
    EXPECT_THROW(UnquoteIdentifier("", "[", "]"), EqvAssertionFailed);
    EXPECT_THROW(UnquoteIdentifier("x", "", "]"), EqvAssertionFailed);
    EXPECT_THROW(UnquoteIdentifier("x", "[", "]]"), EqvAssertionFailed);
    EXPECT_THROW(QuoteIdentifierText("", "[", "]"), EqvAssertionFailed);
}
