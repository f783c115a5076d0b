/*
 * Pins how MSSQLScanner cuts text into tokens. ScanMSSQL returns the tokens of a text in order,
 * with blanks, line breaks and comments as tokens of their own, so the tests index the result by
 * position. One table takes texts that must stay whole, another takes texts that must split, and
 * the remaining tests fix keyword numbers and line and column counting. The tests share no state,
 * so each can run alone.
 */
#include "dialects/mssql/mssql_scanner.h"
#include "dialects/mssql/mssql_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace {

using MSSQLScanned = TqvKitScanned;

// Every token of the text but the end of input.
std::vector<MSSQLScanned> ScanMSSQL(const QString& AText) {
    return qvKitScan<MSSQLScanner>(AText);
}

// Kind for a word comes from mkKeyword with the lower-case spelling: @@VERSION expects
// mkKeyword("@@version"), while @@rowcount expects mkLocalVariable. Partial is true for openings
// that lack their end, such as [a or 0x, but an unclosed block comment is expected with Partial
// false.
struct MSSQLOneTokenCase {
    const char16_t* Text;
    int Kind;
    bool Partial;
};

// Texts that are one token each, with its kind and whether it is cut short.
TEST(MSSQLScanner, OneTokenTexts) {
    const MSSQLOneTokenCase cases[] = {
        {u"[a]]b]", mkBracketIdentifier, false},
        {u"[a", mkBracketIdentifier, true},
        {u"\"a\"\"b\"", mkQuotedIdentifier, false},
        {u"'it''s'", mkString, false},
        {u"'open", mkString, true},
        {u"N'x'", mkNationalString, false},
        {u"n'x'", mkNationalString, false},
        {u"N", mkKeyword("n"), false},
        {u"Nx", mkIdentifier, false},
        {u"!", mkBangEqual, true},
        {u"!=", mkBangEqual, false},
        {u"!<", mkNotLess, false},
        {u"!>", mkNotGreater, false},
        {u"?=", mkQuestionEqual, false},
        {u"::", mkDoubleColon, false},
        {u"?", mkQuestionParameter, false},
        {u"?p", mkQuestionParameter, false},
        {u":", mkColonParameter, false},
        {u":p", mkColonParameter, false},
        {u"@", mkLocalVariable, false},
        {u"@v", mkLocalVariable, false},
        {u"@[a b]", mkLocalVariable, false},
        {u"@@", mkKeyword("@@"), false},
        {u"@@VERSION", mkKeyword("@@version"), false},
        {u"@@rowcount", mkLocalVariable, false},
        {u"0x1F", mkHexNumber, false},
        {u"0x", mkHexNumber, true},
        {u"12", mkInteger, false},
        {u"1.", mkReal, false},
        {u".5", mkReal, false},
        {u"1.5e+3", mkReal, false},
        {u"1e", mkReal, true},
        {u"#tmp", mkIdentifier, false},
        {u"_x$1", mkIdentifier, false},
        {u"Parametrization", mkKeyword("parametrization"), false},
        {u"parameterization", mkIdentifier, false},
        {u"$", mkUnknownChar, false},
        {u"\u00c2", mkUnknownChar, false},
        {u"*=", mkStarEqual, false},
        {u"|=", mkBarEqual, false},
        {u".*", mkDotStar, false},
        {u"<>", mkNotEqual, false},
        {u"/* a /* b */ c */", mkBlockComment, false},
        {u"/* open", mkBlockComment, false},
        {u"-- note", mkLineComment, false},
    };
    for (const MSSQLOneTokenCase& test : cases) {
        const QString text = QString::fromUtf16(test.Text);
        SCOPED_TRACE(text.toStdString());
        const std::vector<MSSQLScanned> tokens = ScanMSSQL(text);
        // ASSERT stops the test here, since tokens[0] below needs at least one element.
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(tokens[0].Kind, test.Kind);
        // The token keeps its source spelling: doubled closers as in [a]]b] stay doubled, quotes
        // and the N prefix stay in place, and letter case is not folded.
        EXPECT_EQ(tokens[0].Text, text);
        EXPECT_EQ(tokens[0].Partial, test.Partial);
    }
}

TEST(MSSQLScanner, KeywordsTakeTheirNumbersAroundTheSymbolKinds) {
    // Literal numbers are compared on purpose: the other tests call mkKeyword on the expected side
    // too, so a shift in the keyword numbering would pass them and fail only here.
    EXPECT_EQ(mkKeyword("avg"), 14);
    EXPECT_EQ(mkKeyword("writetext"), 207);
    EXPECT_EQ(mkKeyword("go"), 211);
    EXPECT_EQ(mkKeyword("n"), 318);
    EXPECT_EQ(mkKeyword("@@nestlevel"), 448);
    const std::vector<MSSQLScanned> tokens = ScanMSSQL(QStringLiteral("SeLeCt"));
    ASSERT_EQ(tokens.size(), 1u);
    // Keyword lookup ignores case, while the text below keeps the case as typed.
    EXPECT_EQ(tokens[0].Kind, mkKeyword("select"));
    EXPECT_EQ(tokens[0].Text, QStringLiteral("SeLeCt"));
}

// Runs of tokens: where one ends and the next begins.
TEST(MSSQLScanner, TokensSplitWhereTheRulesSay) {
    // Kinds lists blanks too, so "? =" gives three kinds, whereas "?=" without the blank is the
    // single mkQuestionEqual. The star is not symmetric: "*=" is one token but "=*" is mkEqual
    // then mkStar, and the grammar has to join that pair itself.
    const struct {
        const char16_t* Text;
        std::vector<int> Kinds;
    } cases[] = {
        {u"a--b", {mkIdentifier, mkLineComment}},
        {u"a-b", {mkIdentifier, mkMinus, mkIdentifier}},
        {u"a-=b", {mkIdentifier, mkMinusEqual, mkIdentifier}},
        {u"10x", {mkInteger, mkIdentifier}},
        {u"a*=b", {mkIdentifier, mkStarEqual, mkIdentifier}},
        {u"a=*b", {mkIdentifier, mkEqual, mkStar, mkIdentifier}},
        {u"$a", {mkUnknownChar, mkIdentifier}},
        {u"a$b", {mkIdentifier}},
        {u"ab\u00e2cd", {mkIdentifier, mkUnknownChar, mkIdentifier}},
        {u"? =", {mkQuestionParameter, mkBlank, mkEqual}},
        {u"p.*", {mkIdentifier, mkDotStar}},
        {u"/* a /* b */ c */p", {mkBlockComment, mkIdentifier}},
        {u"a**/", {mkIdentifier, mkStar, mkStar, mkSlash}},
    };
    for (const auto& test : cases) {
        const QString text = QString::fromUtf16(test.Text);
        SCOPED_TRACE(text.toStdString());
        std::vector<int> kinds;
        for (const MSSQLScanned& token : ScanMSSQL(text))
            kinds.push_back(token.Kind);
        EXPECT_EQ(kinds, test.Kinds);
    }
}

TEST(MSSQLScanner, LinesAndColumnsAfterBreaksCommentsAndStrings) {
    const std::vector<MSSQLScanned> tokens =
        ScanMSSQL(QStringLiteral("a /\r\nb /* x\ny */ c\n'p\nq' d"));
    // a, blank, /, break, b, blank, comment, blank, c, break, string, blank, d
    ASSERT_EQ(tokens.size(), 13u);
    EXPECT_EQ(tokens[2].Kind, mkSlash);
    // The pair \r\n is one break token and moves the line on by one, not two.
    EXPECT_EQ(tokens[4].Line, 2);
    EXPECT_EQ(tokens[4].Column, 1);
    EXPECT_TRUE(tokens[6].Comment);
    EXPECT_EQ(tokens[8].Line, 3);
    EXPECT_EQ(tokens[8].Column, 6);
    // the break inside the string is not counted
    EXPECT_EQ(tokens[12].Line, 4);
    // The column runs on through the string's break: 'p, the break and q' take columns 1 to 5, the
    // blank takes 6 and d takes 7.
    EXPECT_EQ(tokens[12].Column, 7);
}

} // namespace
