/*
 * Feeds short texts to the two MySQL scanners and checks the tokens they cut, comparing kind,
 * exact text and a flag that is set on cut-off forms such as 0x or 1e. The bulk is one table of
 * cases: Scan picks the scanner from the case's quoting mode, and the resulting list must equal
 * the expected one token by token, blanks included. Two further tests look at line positions,
 * through a scanner driven by hand, and at the numbers given to keywords.
 */
#include "dialects/mysql/mysql_scanner.h"
#include "dialects/mysql/mysql_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Scanned = TqvKitScanned;

// Chooses the scanner: under Ansi a double-quoted text is an identifier and a backslash inside it
// escapes nothing, under Plain it is a string literal.
enum class Quotes { Plain, Ansi };

// Every token of the text but the end of input.
std::vector<Scanned> Scan(const QString& AText, Quotes AQuotes = Quotes::Plain) {
    if (AQuotes == Quotes::Ansi)
        return qvKitScan<MYSQLANSIScanner>(AText);
    return qvKitScan<MYSQLScanner>(AText);
}

// One row of the table. Tokens lists the whole cut, so a blank between two words needs its own
// mykSpace entry; Mode comes last with a default so that rows for the plain scanner can leave it
// out.
struct ScanCase {
    const char* Text;
    std::vector<Scanned> Tokens;
    Quotes Mode = Quotes::Plain;
};

// Short names keep the table rows readable. They stand beside bare numbers such as 189, since a
// keyword has a kind of its own and not one shared with other words.
constexpr int kId = mykIdentifier;
constexpr int kString = mykStringLiteral;
constexpr int kReal = mykRealNumber;
constexpr int kInt = mykIntNumber;
constexpr int kUser = mykUserVariable;

TEST(MySqlScannerTest, CutsEachFormAsTheDialectReadsIt) {
    // Several rows fix where a token ends. 00x1 gives 00 and x1, because the hex prefix is a
    // single 0 followed by x; 1.2.3 gives 1.2 and .3, because a number takes one point; 'a'' stays
    // open with its flag true, because the doubled quote counts as text. Block comments nest, so
    // an inner closing mark does not end the outer comment, and an unclosed one runs to the end
    // with its flag false.
    const ScanCase cases[] = {
        {"SELECT", {{mykKeyword("select"), "SELECT", false}}},
        {"Select", {{189, "Select", false}}},
        {"localtimestamp", {{416, "localtimestamp", false}}},
        {"\"abc\"", {{kString, "\"abc\"", false}}},
        {"\"abc\"", {{mykQuotedIdentifier, "\"abc\"", false}}, Quotes::Ansi},
        {"`a``b`", {{mykBackquotedIdentifier, "`a``b`", false}}},
        {"`a``b`", {{mykBackquotedIdentifier, "`a``b`", false}}, Quotes::Ansi},
        {"'it''s'", {{kString, "'it''s'", false}}},
        {"'it\\'s'", {{kString, "'it\\'s'", false}}},
        // A backslash escapes a backslash too, so the quote after the pair closes.
        {"'a\\\\'", {{kString, "'a\\\\'", false}}},
        {"'a\\\\' x", {{kString, "'a\\\\'", false}, {mykSpace, " ", false}, {kId, "x", false}}},
        {"'\\\\', '/'",
         {{kString, "'\\\\'", false},
          {mykComma, ",", false},
          {mykSpace, " ", false},
          {kString, "'/'", false}}},
        {"'a\\'", {{kString, "'a\\'", true}}},
        {"'\\''", {{kString, "'\\''", false}}},
        {"'a''", {{kString, "'a''", true}}},
        {"\"a\\\"", {{mykQuotedIdentifier, "\"a\\\"", false}}, Quotes::Ansi},
        {"\"a\"\"b\"", {{mykQuotedIdentifier, "\"a\"\"b\"", false}}, Quotes::Ansi},
        {"0x1F", {{mykHexNumber, "0x1F", false}}},
        {"0X1f", {{mykHexNumber, "0X1f", false}}},
        {"0x", {{mykHexNumber, "0x", true}}},
        {"00x1", {{kInt, "00", false}, {kId, "x1", false}}},
        {"1.", {{kReal, "1.", false}}},
        {"1.5e-3", {{kReal, "1.5e-3", false}}},
        {".5E+2", {{kReal, ".5E+2", false}}},
        {"1.e5", {{kReal, "1.e5", false}}},
        {"1e", {{kReal, "1e", true}}},
        {"1e+", {{kReal, "1e+", true}}},
        {"1.2.3", {{kReal, "1.2", false}, {kReal, ".3", false}}},
        {"1abc", {{kInt, "1", false}, {kId, "abc", false}}},
        {"x.*", {{kId, "x", false}, {mykDotStar, ".*", false}}},
        {".e5", {{mykDot, ".", false}, {kId, "e5", false}}},
        {"?", {{mykParameter, "?", false}}},
        {":", {{mykBindVariable, ":", false}}},
        {"@", {{kUser, "@", false}}},
        {"?=", {{mykQuestionEqual, "?=", false}}},
        {":=", {{mykAssign, ":=", false}}},
        {"&&", {{mykAndAnd, "&&", false}}},
        {"&", {{mykAmpersand, "&", false}}},
        {"&x", {{mykAmpersandVariable, "&x", false}}},
        {"@x1", {{kUser, "@x1", false}}},
        {"@@version", {{kUser, "@", false}, {kUser, "@version", false}}},
        {"@`a b`", {{kUser, "@`a b`", false}}},
        {"@\"a\"", {{kUser, "@\"a\"", false}}, Quotes::Ansi},
        {"@\"a\"", {{kUser, "@", false}, {kString, "\"a\"", false}}},
        {"$x _x", {{kId, "$x", false}, {mykSpace, " ", false}, {kId, "_x", false}}},
        {"x#y", {{kId, "x", false}, {mykHashComment, "#y", false}}},
        {"a--b", {{kId, "a", false}, {mykLineComment, "--b", false}}},
        {"a-b", {{kId, "a", false}, {mykMinus, "-", false}, {kId, "b", false}}},
        {"a->>'$.x'",
         {{kId, "a", false}, {mykDoubleArrow, "->>", false}, {kString, "'$.x'", false}}},
        {"a->b", {{kId, "a", false}, {mykArrow, "->", false}, {kId, "b", false}}},
        {"/* a /* b */ c */", {{mykBlockComment, "/* a /* b */ c */", false}}},
        {"/* a", {{mykBlockComment, "/* a", false}}},
        {"a/b", {{kId, "a", false}, {mykSlash, "/", false}, {kId, "b", false}}},
        {"a|b", {{kId, "a", false}, {mykBar, "|", false}, {kId, "b", false}}},
        {"a||b", {{kId, "a", false}, {mykConcat, "||", false}, {kId, "b", false}}},
        {"<=> << >> <> <= >=",
         {{mykNullSafeEqual, "<=>", false},
          {mykSpace, " ", false},
          {mykShiftLeft, "<<", false},
          {mykSpace, " ", false},
          {mykShiftRight, ">>", false},
          {mykSpace, " ", false},
          {mykNotEqual, "<>", false},
          {mykSpace, " ", false},
          {mykLessEqual, "<=", false},
          {mykSpace, " ", false},
          {mykGreaterEqual, ">=", false}}},
        {"! =", {{mykBangEqual, "!", true}, {mykSpace, " ", false}, {mykEqual, "=", false}}},
        {"!< !> ^ ~ %",
         {{mykNotLess, "!<", false},
          {mykSpace, " ", false},
          {mykNotGreater, "!>", false},
          {mykSpace, " ", false},
          {mykCaret, "^", false},
          {mykSpace, " ", false},
          {mykTilde, "~", false},
          {mykSpace, " ", false},
          {mykPercent, "%", false}}},
        {"[x]", {{mykUnknownChar, "[", false}, {kId, "x", false}, {mykUnknownChar, "]", false}}},
        {"\\", {{mykUnknownChar, "\\", false}}},
        {"a\u00A0b", {{kId, "a", false}, {mykSpace, "\u00A0", false}, {kId, "b", false}}},
        {"c4f0e1d2b3a49587f6e5d4c3b2a19080",
         {{mykQuotedIdentifier, "c4f0e1d2b3a49587f6e5d4c3b2a19080", false}}},
        {"c4f0e1d2b3a49587f6e5d4c3b2a19080",
         {{kId, "c4f0e1d2b3a49587f6e5d4c3b2a19080", false}},
         Quotes::Ansi},
    };
    // EXPECT lets the remaining rows run after one fails, and the streamed text and mode tell
    // which row it was. The texts are decoded as UTF-8 because one of them holds a no-break space.
    for (const ScanCase& c : cases)
        EXPECT_EQ(Scan(QString::fromUtf8(c.Text), c.Mode), c.Tokens)
            << c.Text << (c.Mode == Quotes::Ansi ? " (ANSI quotes)" : "");
}

TEST(MySqlScannerTest, CountsLinesOfCommentsAndStringsButNotOfASlash) {
    std::unique_ptr<TqvBaseScanner> scanner = TqvBaseScanner::Create<MYSQLScanner>();
    scanner->Init(QStringLiteral("a /\nb /* x\n y */ 'p\nq' c"));
    std::vector<int> lines;
    // Stops one short of Count(), which leaves out the closing token for the end of input.
    for (int i = 0; i + 1 < scanner->Count(); ++i) {
        const TqvToken* token = scanner->GetToken(i);
        if (token->kind == kId)
            lines.push_back(token->pos.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 4}));
}

// Both scanners give DUAL the kind 81, in upper and lower case. The kinds are written as plain
// numbers, so a change that shifts the keyword numbering fails here.
TEST(MySqlScannerTest, KeepsKeywordKindsApartForTheTwoScanners) {
    EXPECT_EQ(Scan("DUAL", Quotes::Ansi), (std::vector<Scanned>{{81, "DUAL", false}}));
    EXPECT_EQ(Scan("dual"), (std::vector<Scanned>{{81, "dual", false}}));
    EXPECT_EQ(mykKeyword("timestampdiff"), 307);
    EXPECT_EQ(mykKeyword("cast"), 376);
}

} // namespace
