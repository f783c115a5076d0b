/*
 * Feeds short texts to the Oracle scanner and checks how they are cut into tokens. Most cases sit
 * in a table that gives the expected kind, text and flag of every token, and Scan produces the
 * list compared with it. A second test drives the scanner directly to follow line numbers across
 * breaks, and a third runs over the dialect's keyword table, so new keywords are covered without
 * edits here.
 */
#include "dialects/oracle/oracle_scanner.h"
#include "dialects/oracle/oracle_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace oracle_tests {

using Scanned = TqvKitScanned;

// Every token of the text but the end of input.
std::vector<Scanned> Scan(const QString& AText) {
    return qvKitScan<ORACLEScanner>(AText);
}

struct ScannerCase {
    const char* Text;
    std::vector<Scanned> Tokens;
};

constexpr int kSelect = okKeyword("select");

const ScannerCase kCases[] = {
    {"SELECT", {{kSelect, "SELECT", false}}},
    {"Select", {{kSelect, "Select", false}}},
    {"n'abc'", {{okNationalString, "n'abc'", false}}},
    {"N'abc'", {{okNationalString, "N'abc'", false}}},
    {"n 'abc'",
     {{okIdentifier, "n", false}, {okSpace, " ", false}, {okStringLiteral, "'abc'", false}}},
    {"nvarchar2", {{okKeyword("nvarchar2"), "nvarchar2", false}}},
    {"'it''s'", {{okStringLiteral, "'it''s'", false}}},
    {"'open", {{okStringLiteral, "'open", true}}},
    {"0x1F", {{okHexNumber, "0x1F", false}}},
    {"0X1f", {{okHexNumber, "0X1f", false}}},
    {"0x", {{okHexNumber, "0x", true}}},
    {"10x", {{okIntNumber, "10", false}, {okIdentifier, "x", false}}},
    {"1.", {{okRealNumber, "1.", false}}},
    {"1.5", {{okRealNumber, "1.5", false}}},
    {".5", {{okRealNumber, ".5", false}}},
    {"1e5", {{okRealNumber, "1e5", false}}},
    {"1.5e-3", {{okRealNumber, "1.5e-3", false}}},
    {".5E+2", {{okRealNumber, ".5E+2", false}}},
    {"1e", {{okRealNumber, "1e", true}}},
    {"1e+", {{okRealNumber, "1e+", true}}},
    {"tb.*", {{okIdentifier, "tb", false}, {okDotStar, ".*", false}}},
    {"tb.c", {{okIdentifier, "tb", false}, {okDot, ".", false}, {okIdentifier, "c", false}}},
    {"tb.5", {{okIdentifier, "tb", false}, {okRealNumber, ".5", false}}},
    {":x1", {{okBindVariable, ":x1", false}}},
    {":", {{okBindVariable, ":", false}}},
    {"?", {{okParameter, "?", false}}},
    {"?=", {{okQuestionEqual, "?=", false}}},
    {"&name", {{okAmpersandVariable, "&name", false}}},
    {":\"Q x\"", {{okBindVariable, ":\"Q x\"", false}}},
    {"_x", {{okUnknownChar, "_", false}, {okIdentifier, "x", false}}},
    {"#x", {{okUnknownChar, "#", false}, {okIdentifier, "x", false}}},
    {"$x", {{okUnknownChar, "$", false}, {okIdentifier, "x", false}}},
    {"x_#$", {{okIdentifier, "x_#$", false}}},
    {"a--b", {{okIdentifier, "a", false}, {okLineComment, "--b", false}}},
    {"a-b", {{okIdentifier, "a", false}, {okMinus, "-", false}, {okIdentifier, "b", false}}},
    {"/* a /* b */ c */", {{okBlockComment, "/* a /* b */ c */", false}}},
    {"/* open", {{okBlockComment, "/* open", false}}},
    {"a/b", {{okIdentifier, "a", false}, {okSlash, "/", false}, {okIdentifier, "b", false}}},
    {"a||b", {{okIdentifier, "a", false}, {okConcat, "||", false}, {okIdentifier, "b", false}}},
    {"a|b", {{okIdentifier, "a", false}, {okConcat, "|", true}, {okIdentifier, "b", false}}},
    {"!= !< !> <> <= >= =>",
     {{okBangEqual, "!=", false},
      {okSpace, " ", false},
      {okNotLess, "!<", false},
      {okSpace, " ", false},
      {okNotGreater, "!>", false},
      {okSpace, " ", false},
      {okNotEqual, "<>", false},
      {okSpace, " ", false},
      {okLessEqual, "<=", false},
      {okSpace, " ", false},
      {okGreaterEqual, ">=", false},
      {okSpace, " ", false},
      {okArrow, "=>", false}}},
    {"! =", {{okBangEqual, "!", true}, {okSpace, " ", false}, {okEqual, "=", false}}},
    {"a\u00A0b",
     {{okIdentifier, "a", false}, {okSpace, "\u00A0", false}, {okIdentifier, "b", false}}},
    {"s@l", {{okIdentifier, "s", false}, {okAt, "@", false}, {okIdentifier, "l", false}}},
    {"[%]", {{okLBracket, "[", false}, {okUnknownChar, "%", false}, {okRBracket, "]", false}}},
};

TEST(OracleScannerTest, TokensOfTheTable) {
    for (const ScannerCase& testCase : kCases)
        EXPECT_EQ(Scan(QString::fromUtf8(testCase.Text)), testCase.Tokens) << testCase.Text;
}

TEST(OracleScannerTest, StringsAndCommentsRunOverLinesAndKeepTheLineCount) {
    // Used directly because the check needs positions and the comment mark, which the table's
    // entries do not hold.
    std::unique_ptr<ORACLEScanner> scanner = TqvBaseScanner::Create<ORACLEScanner>();
    scanner->Init(QStringLiteral("/* one\ntwo\nthree */ a /\nb 'x\ny' c"));
    // These pointers outlive the loop, so the scanner must stay alive and must not be given
    // another text while they are in use.
    std::vector<const TqvToken*> significant;
    for (int i = 0; i < scanner->Count(); ++i) {
        const TqvToken* token = scanner->GetToken(i);
        // Line breaks are tokens of their own kind, apart from spaces, so both are left out to
        // keep the indexes below stable.
        if (token->kind != okSpace && token->kind != okNewLine)
            significant.push_back(token);
    }
    ASSERT_EQ(significant.size(), 7u); // comment, a, /, b, string, c, end
    EXPECT_TRUE(significant[0]->isComment);
    EXPECT_EQ(significant[1]->val, "a");
    EXPECT_EQ(significant[1]->pos.line, 3);
    EXPECT_EQ(significant[2]->pos.line, 3);
    EXPECT_EQ(significant[3]->val, "b");
    EXPECT_EQ(significant[3]->pos.line, 4);
    EXPECT_EQ(significant[4]->kind, okStringLiteral);
    EXPECT_EQ(significant[5]->val, "c");
}

TEST(OracleScannerTest, EveryKeywordIsFoundInAnyCaseAndQuotedNamesAreNot) {
    for (const auto& [word, kind] : kqvOracleKeywords) {
        // The length is passed along because a view's data need not end in a null character.
        const QString text = QString::fromLatin1(word.data(), qsizetype(word.size()));
        // Only the first token is looked at; front() needs the scan to give at least one.
        EXPECT_EQ(Scan(text.toUpper()).front().Kind, kind) << word;
        EXPECT_EQ(Scan(QLatin1Char('"') + text + QLatin1Char('"')).front().Kind,
                  okQuotedIdentifier);
        // The colon takes the word with it, so even a reserved word can name a bind variable.
        EXPECT_EQ(Scan(QLatin1Char(':') + text).front().Kind, okBindVariable);
    }
}

} // namespace oracle_tests
