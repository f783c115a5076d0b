/*
 * Runs the SQL-92 scanner over short texts and compares the kind, text and flag of the tokens it
 * returns. Compile-time asserts pin the token numbers first, so a renumbering stops the build
 * before a test can run. One test goes through a table of inputs with their full token lists, one
 * takes its inputs from the scanner's own keyword table, and one looks at the line and column of a
 * token after a line break. They share constant data only, so their order does not matter.
 */
#include "dialects/ansi/sql92_scanner.h"
#include "dialects/ansi/sql92_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace ansi_tests::sql92_scanner {

// The numbers stored decisions and tests rely on.
static_assert(sql92kInteger == 3 && sql92kDecimal == 4 && sql92kIdentifier == 5);
static_assert(sql92kQuotedIdentifier == 6 && sql92kHexNumber == 7 && sql92kString == 8);
static_assert(sql92kQuestionParameter == 9 && sql92kColonParameter == 10);
static_assert(sql92kAtParameter == 11 && sql92kDot == 12 && sql92kComma == 13);
// The words of the list run from "avg" at 14 to "zone" at 240. That is 227 numbers, and END-EXEC
// sits among them at 91 without being a word of the list, which leaves the 226 counted in
// kKeywordCount.
static_assert(sql92kKeyword("avg") == 14 && sql92kKeyword("end") == 90 && sql92kEndExec == 91);
static_assert(sql92kKeyword("escape") == 92 && sql92kKeyword("select") == 192);
static_assert(sql92kKeyword("zone") == 240 && sql92kLineComment == 241);
static_assert(sql92kBlockComment == 242 && sql92kSemicolon == 243 && sql92kLParen == 244);
static_assert(sql92kRParen == 245 && sql92kStar == 246 && sql92kEqual == 247);
static_assert(sql92kDotStar == 248 && sql92kPlus == 249 && sql92kMinus == 250);
static_assert(sql92kConcat == 251 && sql92kSlash == 252 && sql92kPercent == 253);
// These keywords lie outside the 14 to 240 block, mixed with punctuation, so a range check on the
// number cannot tell whether a kind is a keyword.
static_assert(sql92kKeyword("~") == 254 && sql92kLBrace == 255 && sql92kKeyword("d") == 256);
static_assert(sql92kKeyword("t") == 257 && sql92kKeyword("ts") == 258 && sql92kRBrace == 259);
static_assert(sql92kKeyword("guid") == 260 && sql92kQuestionEqual == 261);
static_assert(sql92kKeyword("call") == 262 && sql92kKeyword("fn") == 263);
static_assert(sql92kNotEqual == 264 && sql92kBangEqual == 265 && sql92kLessEqual == 266);
static_assert(sql92kNotGreater == 267 && sql92kLess == 268 && sql92kGreaterEqual == 269);
// The catch-all kind: the table expects it for characters such as # & [ and ^, one token per
// character even when they stand side by side.
static_assert(sql92kNotLess == 270 && sql92kGreater == 271 && sql92kOther == 272);

// The 226 words of the list and "~", "d", "t", "ts", "guid", "call" and "fn".
constexpr std::size_t kKeywordCount = 233;

using Scanned = TqvKitScanned;

// An input and the complete list of tokens it must give, in order. The flag in a token is true
// where the text stops before the token's form is complete, as in "1e", "0x", "'abc" or a lone
// "!"; the token still keeps the kind it was heading for.
struct ScannerCase {
    const char* Text;
    std::vector<Scanned> Tokens;
};

constexpr int kSelect = sql92kKeyword("select");
// Expected for "end -1", where the blank ends the word. In "end-1" the hyphen follows directly, so
// the scanner is already in END-EXEC and gives "end-" as an incomplete token, then the integer 1.
constexpr int kEnd = sql92kKeyword("end");

// In each row the token texts joined together give back the input, blanks and comments included.
// Several rows pin where one token stops: "00x1" is the integer 00 and the name x1, since a hex
// number starts with a single zero, and "t.*" ends in one ".*" token, not a dot and a star.
const ScannerCase kCases[] = {
    {"SELECT", {{kSelect, "SELECT", false}}},
    {"select", {{kSelect, "select", false}}},
    {"\"select\"", {{sql92kQuotedIdentifier, "\"select\"", false}}},
    {"END-EXEC", {{sql92kEndExec, "END-EXEC", false}}},
    {"end-1", {{sql92kEndExec, "end-", true}, {sql92kInteger, "1", false}}},
    {"end -1",
     {{kEnd, "end", false},
      {sql92kBlank, " ", false},
      {sql92kMinus, "-", false},
      {sql92kInteger, "1", false}}},
    {"endx", {{sql92kIdentifier, "endx", false}}},
    {"1e5", {{sql92kDecimal, "1e5", false}}},
    {"1.5E-3", {{sql92kDecimal, "1.5E-3", false}}},
    {".5", {{sql92kDecimal, ".5", false}}},
    {"12.", {{sql92kDecimal, "12.", false}}},
    {"1e", {{sql92kDecimal, "1e", true}}},
    {"1e+", {{sql92kDecimal, "1e+", true}}},
    {"0x1F", {{sql92kHexNumber, "0x1F", false}}},
    {"0X1f", {{sql92kHexNumber, "0X1f", false}}},
    {"0x", {{sql92kHexNumber, "0x", true}}},
    {"00x1", {{sql92kInteger, "00", false}, {sql92kIdentifier, "x1", false}}},
    {"12abc", {{sql92kInteger, "12", false}, {sql92kIdentifier, "abc", false}}},
    {"t.*", {{sql92kKeyword("t"), "t", false}, {sql92kDotStar, ".*", false}}},
    {"a.b",
     {{sql92kIdentifier, "a", false}, {sql92kDot, ".", false}, {sql92kIdentifier, "b", false}}},
    {"a--b", {{sql92kIdentifier, "a", false}, {sql92kLineComment, "--b", false}}},
    {"a-b",
     {{sql92kIdentifier, "a", false}, {sql92kMinus, "-", false}, {sql92kIdentifier, "b", false}}},
    {"a/b",
     {{sql92kIdentifier, "a", false}, {sql92kSlash, "/", false}, {sql92kIdentifier, "b", false}}},
    {"/**/", {{sql92kBlockComment, "/**/", false}}},
    {"/*/", {{sql92kBlockComment, "/*/", false}}},
    {"/* a /* b */ c */*",
     {{sql92kBlockComment, "/* a /* b */ c */", false}, {sql92kStar, "*", false}}},
    {"?", {{sql92kQuestionParameter, "?", false}}},
    {"?x", {{sql92kQuestionParameter, "?x", false}}},
    {":x", {{sql92kColonParameter, ":x", false}}},
    {"@x", {{sql92kAtParameter, "@x", false}}},
    {"@\"a b\"", {{sql92kAtParameter, "@\"a b\"", false}}},
    {"?=", {{sql92kQuestionEqual, "?=", false}}},
    {"'it''s'", {{sql92kString, "'it''s'", false}}},
    {"'abc", {{sql92kString, "'abc", true}}},
    {"\u00A0\t\f", {{sql92kBlank, "\u00A0\t\f", false}}},
    {"\r\n", {{sql92kNewLine, "\r\n", false}}},
    {"~", {{sql92kKeyword("~"), "~", false}}},
    {"~x", {{sql92kIdentifier, "~x", false}}},
    {"~ x",
     {{sql92kKeyword("~"), "~", false}, {sql92kBlank, " ", false}, {sql92kIdentifier, "x", false}}},
    {"$a", {{sql92kIdentifier, "$a", false}}},
    {"#", {{sql92kOther, "#", false}}},
    {"&[\\]^`",
     {{sql92kOther, "&", false},
      {sql92kOther, "[", false},
      {sql92kOther, "\\", false},
      {sql92kOther, "]", false},
      {sql92kOther, "^", false},
      {sql92kOther, "`", false}}},
    {"!", {{sql92kBangEqual, "!", true}}},
    {"|", {{sql92kConcat, "|", true}}},
    {"||", {{sql92kConcat, "||", false}}},
    {"!= !< !> <> <= >= < > =",
     {{sql92kBangEqual, "!=", false},
      {sql92kBlank, " ", false},
      {sql92kNotLess, "!<", false},
      {sql92kBlank, " ", false},
      {sql92kNotGreater, "!>", false},
      {sql92kBlank, " ", false},
      {sql92kNotEqual, "<>", false},
      {sql92kBlank, " ", false},
      {sql92kLessEqual, "<=", false},
      {sql92kBlank, " ", false},
      {sql92kGreaterEqual, ">=", false},
      {sql92kBlank, " ", false},
      {sql92kLess, "<", false},
      {sql92kBlank, " ", false},
      {sql92kGreater, ">", false},
      {sql92kBlank, " ", false},
      {sql92kEqual, "=", false}}},
};

TEST(SQL92ScannerTest, TokensOfTheTable) {
    // Whole lists are compared, so an extra or missing token fails too. A failed row prints its
    // input and the loop goes on to the next one.
    for (const ScannerCase& testCase : kCases)
        EXPECT_EQ(qvKitScan<SQL92Scanner>(QString::fromUtf8(testCase.Text)), testCase.Tokens)
            << testCase.Text;
}

TEST(SQL92ScannerTest, EveryKeywordIsFoundInAnyCaseAndQuotedNamesAreNot) {
    // Without the fixed size, a table that lost entries would still pass the loop below, which
    // visits only what is there.
    EXPECT_EQ(kqvSQL92Keywords.size(), kKeywordCount);
    for (const auto& [word, kind] : kqvSQL92Keywords) {
        // The length is passed along, so the word needs no terminating null.
        const QString text = QString::fromLatin1(word.data(), qsizetype(word.size()));
        EXPECT_EQ(qvKitScan<SQL92Scanner>(text.toUpper()).front().Kind, kind) << word;
        EXPECT_EQ(qvKitScan<SQL92Scanner>(QLatin1Char('"') + text + QLatin1Char('"')).front().Kind,
                  sql92kQuotedIdentifier);
    }
}

// A slash before a line break leaves the count alone; the token after the break is on the
// next line.
TEST(SQL92ScannerTest, ASlashBeforeALineBreakKeepsTheLineCount) {
    const std::vector<Scanned> tokens = qvKitScan<SQL92Scanner>(QStringLiteral("/\nb"));
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].Kind, sql92kSlash);
    EXPECT_EQ(tokens[2].Line, 2);
    EXPECT_EQ(tokens[2].Column, 1);
}

} // namespace ansi_tests::sql92_scanner
