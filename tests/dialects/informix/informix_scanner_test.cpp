/*
 * Checks how the Informix scanner cuts text into tokens, and with which kind, text, error flag and
 * line. The static assertions fix token numbers at compile time, so a renumbered token table stops
 * the build before a test runs. Most inputs sit in one table of cases, which a single test sends
 * through the kit's scan helper and compares token by token. The tests of line counting and of
 * empty text create a scanner themselves, because they need positions, which the scanned triples
 * do not carry.
 */
#include "dialects/informix/informix_scanner.h"
#include "dialects/informix/informix_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace informix_tests {

using Scanned = TqvKitScanned;

// The numbers the grammar's decisions and the tests rely on.
static_assert(informixkInteger == 3 && informixkReal == 4 && informixkIdentifier == 5);
static_assert(informixkQuotedIdentifier == 6 && informixkHexNumber == 7 && informixkString == 8);
static_assert(informixkQuestionParameter == 9 && informixkColonParameter == 10);
static_assert(informixkAtParameter == 11 && informixkIdentifierColon == 12);
static_assert(informixkLineComment == 26 && informixkBlockComment == 27);
static_assert(informixkBraceComment == 28 && informixkSemicolon == 29 && informixkComma == 36);
static_assert(informixkLParen == 43 && informixkRParen == 44 && informixkStar == 54);
static_assert(informixkEqual == 55 && informixkDotStar == 56 && informixkPlus == 78);
static_assert(informixkMinus == 79 && informixkSlash == 80 && informixkConcat == 81);
static_assert(informixkCast == 82 && informixkDot == 83 && informixkLBracket == 85);
static_assert(informixkRBracket == 86 && informixkLBrace == 87 && informixkRBrace == 91);
static_assert(informixkQuestionEqual == 93 && informixkHash == 143 && informixkColon == 185);
static_assert(informixkNotEqual == 188 && informixkBangEqual == 189 && informixkLessEqual == 190);
static_assert(informixkNotGreater == 191 && informixkLess == 192 && informixkGreaterEqual == 193);
static_assert(informixkNotLess == 194 && informixkGreater == 195 && informixkNoSymbol == 196);
// Keyword numbers do not form one block: "limit" is 30, between the semicolon at 29 and the comma
// at 36. Code that tells words from signs therefore cannot rely on a single range.
static_assert(informixkKeyword("avg") == 13 && informixkKeyword("real") == 25);
static_assert(informixkKeyword("limit") == 30 && informixkKeyword("select") == 47);
static_assert(informixkKeyword("as") == 57 && informixkKeyword("any") == 77);
static_assert(informixkKeyword("rowid") == 84 && informixkKeyword("ts") == 90);
static_assert(informixkKeyword("guid") == 92 && informixkKeyword("call") == 94);
static_assert(informixkKeyword("int") == 112 && informixkKeyword("cast") == 142);
static_assert(informixkKeyword("extend") == 144 && informixkKeyword("units") == 184);
static_assert(informixkKeyword("curval") == 186 && informixkKeyword("nextval") == 187);

// Adding a word to the keyword table or taking one out means changing this number too.
constexpr std::size_t kKeywordCount = 153; // the 152 words and ":"

// The result keeps blanks as tokens of their own, with kind 2, and has no token for the end of the
// text, so the expected lists have to follow the same form.
std::vector<Scanned> Scan(const QString& AText) {
    return qvKitScan<INFORMIXScanner>(AText);
}

// The last value of each expected token is the error flag. An unclosed string such as "'abc" sets
// it, whereas an unclosed brace comment does not.
struct ScannerCase {
    const char* Text;
    std::vector<Scanned> Tokens;
};

constexpr int kSelect = informixkKeyword("select");
constexpr int kInt = informixkKeyword("int");

const ScannerCase kCases[] = {
    {"SeLeCt", {{kSelect, "SeLeCt", false}}},
    {"~ $x",
     {{informixkIdentifier, "~", false}, {2, " ", false}, {informixkIdentifier, "$x", false}}},
    // A name directly followed by a colon is one token with it, never a keyword.
    {"a::int", {{informixkIdentifierColon, "a:", false}, {informixkColonParameter, ":int", false}}},
    {"a ::int",
     {{informixkIdentifier, "a", false},
      {2, " ", false},
      {informixkCast, "::", false},
      {kInt, "int", false}}},
    {"db:tab", {{informixkIdentifierColon, "db:", false}, {informixkIdentifier, "tab", false}}},
    {"select:", {{informixkIdentifierColon, "select:", false}}},
    {"db@srv:tab",
     {{informixkIdentifier, "db", false},
      {informixkAtParameter, "@srv", false},
      {informixkColonParameter, ":tab", false}}},
    {": :: ?=",
     {{informixkColon, ":", false},
      {2, " ", false},
      {informixkCast, "::", false},
      {2, " ", false},
      {informixkQuestionEqual, "?=", false}}},
    {":\"q\" :\"open",
     {{informixkColonParameter, ":\"q\"", false},
      {2, " ", false},
      {informixkColonParameter, ":\"open", true}}},
    {"? ?1 ?\"n\" @ @p",
     {{informixkQuestionParameter, "?", false},
      {2, " ", false},
      {informixkQuestionParameter, "?1", false},
      {2, " ", false},
      {informixkQuestionParameter, "?\"n\"", false},
      {2, " ", false},
      {informixkAtParameter, "@", false},
      {2, " ", false},
      {informixkAtParameter, "@p", false}}},
    // Every brace opens a comment, nested; the escape's "{" is never read.
    {"{fn now()}", {{informixkBraceComment, "{fn now()}", false}}},
    {"{ a { b } c }", {{informixkBraceComment, "{ a { b } c }", false}}},
    {"{ a", {{informixkBraceComment, "{ a", false}}},
    {"/* a /* b */ c */", {{informixkBlockComment, "/* a /* b */ c */", false}}},
    {"/* a */ b */",
     {{informixkBlockComment, "/* a */", false},
      {2, " ", false},
      {informixkIdentifier, "b", false},
      {2, " ", false},
      {informixkStar, "*", false},
      {informixkSlash, "/", false}}},
    {"- -", {{informixkMinus, "-", false}, {2, " ", false}, {informixkMinus, "-", false}}},
    {"'it''s' 'abc",
     {{informixkString, "'it''s'", false}, {2, " ", false}, {informixkString, "'abc", true}}},
    {"1. .5 1.5e-3",
     {{informixkReal, "1.", false},
      {2, " ", false},
      {informixkReal, ".5", false},
      {2, " ", false},
      {informixkReal, "1.5e-3", false}}},
    {"1e 1.5e+", {{informixkReal, "1e", true}, {2, " ", false}, {informixkReal, "1.5e+", true}}},
    {"1.2.3 1abc",
     {{informixkReal, "1.2", false},
      {informixkReal, ".3", false},
      {2, " ", false},
      {informixkInteger, "1", false},
      {informixkIdentifier, "abc", false}}},
    {"0x1F 0x 00x1",
     {{informixkHexNumber, "0x1F", false},
      {2, " ", false},
      {informixkHexNumber, "0x", true},
      {2, " ", false},
      {informixkInteger, "00", false},
      {informixkIdentifier, "x1", false}}},
    {"! || |",
     {{informixkBangEqual, "!", true},
      {2, " ", false},
      {informixkConcat, "||", false},
      {2, " ", false},
      {informixkConcat, "|", true}}},
    {"!= !> !< <> <= >= < > =",
     {{informixkBangEqual, "!=", false},
      {2, " ", false},
      {informixkNotGreater, "!>", false},
      {2, " ", false},
      {informixkNotLess, "!<", false},
      {2, " ", false},
      {informixkNotEqual, "<>", false},
      {2, " ", false},
      {informixkLessEqual, "<=", false},
      {2, " ", false},
      {informixkGreaterEqual, ">=", false},
      {2, " ", false},
      {informixkLess, "<", false},
      {2, " ", false},
      {informixkGreater, ">", false},
      {2, " ", false},
      {informixkEqual, "=", false}}},
    {"%&\\^`",
     {{informixkNoSymbol, "%", false},
      {informixkNoSymbol, "&", false},
      {informixkNoSymbol, "\\", false},
      {informixkNoSymbol, "^", false},
      {informixkNoSymbol, "`", false}}},
    {"t.* t.5 a#b[1]",
     {{informixkKeyword("t"), "t", false},
      {informixkDotStar, ".*", false},
      {2, " ", false},
      {informixkKeyword("t"), "t", false},
      {informixkReal, ".5", false},
      {2, " ", false},
      {informixkIdentifier, "a", false},
      {informixkHash, "#", false},
      {informixkIdentifier, "b", false},
      {informixkLBracket, "[", false},
      {informixkInteger, "1", false},
      {informixkRBracket, "]", false}}},
};

TEST(InformixScannerTest, TokensOfTheTable) {
    // Comparing whole vectors also checks the number and order of the tokens. A failed row prints
    // its text and the loop goes on, so one run shows every wrong row.
    for (const ScannerCase& testCase : kCases)
        EXPECT_EQ(Scan(QString::fromUtf8(testCase.Text)), testCase.Tokens) << testCase.Text;
}

// Line breaks inside a comment are counted, those inside a string are not; a line comment
// leaves its line break to the next token.
TEST(InformixScannerTest, CommentsCountTheirLinesAndStringsDoNot) {
    std::unique_ptr<INFORMIXScanner> scanner = TqvBaseScanner::Create<INFORMIXScanner>();
    scanner->Init(QStringLiteral("{ one\ntwo } a /\nb 'x\ny' c --x\r\nd"));
    // The pointers refer to tokens held by the scanner, so the scanner has to outlive this list.
    std::vector<const TqvToken*> significant;
    for (int i = 0; i < scanner->Count(); ++i) {
        const TqvToken* token = scanner->GetToken(i);
        // Leaving out blanks and line breaks lets the checks below use fixed indexes.
        if (token->kind != informixkBlank && token->kind != informixkNewLine)
            significant.push_back(token);
    }
    ASSERT_EQ(significant.size(), 9u); // comment, a, /, b, string, c, comment, d, end
    EXPECT_TRUE(significant[0]->isComment);
    EXPECT_EQ(significant[1]->pos.line, 2);
    EXPECT_EQ(significant[2]->kind, informixkSlash);
    EXPECT_EQ(significant[2]->pos.line, 2);
    EXPECT_EQ(significant[3]->pos.line, 3);
    EXPECT_EQ(significant[5]->pos.line, 3);
    // The text stops before "\r\n", so neither character of the break belongs to the comment.
    EXPECT_EQ(significant[6]->val, "--x");
    // "\r\n" counts as one break: the line goes from 3 to 4, not to 5.
    EXPECT_EQ(significant[7]->pos.line, 4);
}

TEST(InformixScannerTest, EveryKeywordIsFoundInAnyCaseAndQuotedNamesAreNot) {
    EXPECT_EQ(kqvInformixKeywords.size(), kKeywordCount);
    for (const auto& [word, kind] : kqvInformixKeywords) {
        // The length is passed along with the data, so the conversion does not depend on a
        // terminating null.
        const QString text = QString::fromLatin1(word.data(), qsizetype(word.size()));
        // The colon is in the keyword table but is a sign, with no upper case to try.
        if (text == QStringLiteral(":"))
            continue;
        // Only the first token is compared, which is enough because each text is a single word.
        // The same word in double quotes must lose its keyword kind and become a name.
        EXPECT_EQ(Scan(text.toUpper()).front().Kind, kind) << word;
        EXPECT_EQ(Scan(QLatin1Char('"') + text + QLatin1Char('"')).front().Kind,
                  informixkQuotedIdentifier);
    }
}

TEST(InformixScannerTest, EmptyTextIsTheEndAtTheStart) {
    std::unique_ptr<INFORMIXScanner> scanner = TqvBaseScanner::Create<INFORMIXScanner>();
    scanner->Init(QString());
    // Even empty text yields one token, the end, so a parser can read the first token without
    // checking the count. Lines and columns both count from 1.
    ASSERT_EQ(scanner->Count(), 1);
    EXPECT_EQ(scanner->GetToken(0)->kind, informixkEof);
    EXPECT_EQ(scanner->GetToken(0)->pos.line, 1);
    EXPECT_EQ(scanner->GetToken(0)->pos.col, 1);
}

} // namespace informix_tests
