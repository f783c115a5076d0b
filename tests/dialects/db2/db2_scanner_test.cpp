/*
 * Checks how the DB2 scanner cuts text into tokens. Compile-time assertions first pin the numbers
 * of the token kinds, and a table then pairs short texts with the exact tokens expected from them,
 * blanks included. Separate tests cover the line numbers after comments and strings, and look up
 * each word of the keyword table in upper case and in quotes. A new or changed token usually needs
 * both its number and its table row adjusted here.
 */
#include "dialects/db2/db2_scanner.h"
#include "dialects/db2/db2_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace db2_tests {

using Scanned = TqvKitScanned;

// The numbers stored decisions and tests rely on.
static_assert(db2kInteger == 3 && db2kFloat == 4 && db2kIdentifier == 5);
static_assert(db2kQuotedIdentifier == 6 && db2kHexString == 7 && db2kString == 8);
static_assert(db2kUnicodeHexString == 9 && db2kGraphicString == 10);
static_assert(db2kQuestionParameter == 11 && db2kAtVariable == 12 && db2kColonParameter == 13);
// The keywords follow directly on the comma's 15, starting with avg at 16. END-EXEC has its 149
// within the keywords' range, although it is a token that the scanner puts together itself.
static_assert(db2kDot == 14 && db2kComma == 15 && db2kEndExec == 149);
static_assert(db2kLineComment == 514 && db2kBlockComment == 515 && db2kSemicolon == 516);
static_assert(db2kLParen == 525 && db2kRParen == 526 && db2kStar == 532 && db2kEqual == 533);
static_assert(db2kDotStar == 534 && db2kPlus == 539 && db2kMinus == 540 && db2kConcat == 541);
static_assert(db2kSlash == 542 && db2kPercent == 543 && db2kLBrace == 546 && db2kRBrace == 550);
static_assert(db2kQuestionEqual == 552 && db2kNotEqual == 590 && db2kBangEqual == 591);
static_assert(db2kLessEqual == 592 && db2kNotGreater == 593 && db2kLess == 594);
static_assert(db2kGreaterEqual == 595 && db2kNotLess == 596 && db2kGreater == 597);
static_assert(db2kNoSymbol == 598);
// db2kKeyword finds a word's number at compile time, so a wrong or shifted number stops the build
// and not just a test run.
static_assert(db2kKeyword("avg") == 16 && db2kKeyword("activate") == 41);
static_assert(db2kKeyword("select") == 345 && db2kKeyword("t") == 548);
static_assert(db2kKeyword("wrkstnname") == 589 && db2kKeyword("~") == 544);

// The size of the scanner's keyword table, checked in the last test so that a word added or
// dropped by accident is noticed.
constexpr std::size_t kKeywordCount = 557;

// Every token of the text but the end of input.
std::vector<Scanned> Scan(const QString& AText) {
    return qvKitScan<DB2Scanner>(AText);
}

// One row of the table: a text and the complete list of tokens it must give. Each token has its
// kind, its exact text and a flag that is true where the token broke off before it was complete,
// as for "'open" or "1e".
struct ScannerCase {
    const char* Text;
    std::vector<Scanned> Tokens;
};

// Kinds that table rows refer to by word, worked out at compile time.
constexpr int kSelect = db2kKeyword("select");
constexpr int kEnd = db2kKeyword("end");

// Several rows show where the longest reading wins or fails. "end-1" starts like END-EXEC, so
// "end-" is a broken token and 1 follows it, while the blank in "end -1" leaves a keyword, a minus
// and a number. "1.*" takes the point into the number and leaves a star, but "a.*" gives the joint
// token ".*". "X''''" is an empty hexadecimal string followed by an empty plain string, because a
// doubled quote does not continue a hexadecimal one. An unclosed block comment, unlike an unclosed
// string, is not flagged.
const ScannerCase kCases[] = {
    {"SELECT", {{kSelect, "SELECT", false}}},
    {"SeLeCt", {{kSelect, "SeLeCt", false}}},
    {"selects", {{db2kIdentifier, "selects", false}}},
    {"avg", {{db2kKeyword("avg"), "avg", false}}},
    {"t", {{db2kKeyword("t"), "t", false}}},
    {"~", {{db2kKeyword("~"), "~", false}}},
    {"~a", {{db2kIdentifier, "~a", false}}},
    {"a~b", {{db2kIdentifier, "a~b", false}}},
    {"a@b", {{db2kIdentifier, "a@b", false}}},
    {"a#1", {{db2kIdentifier, "a#1", false}}},
    {"@v", {{db2kAtVariable, "@v", false}}},
    {"?1", {{db2kQuestionParameter, "?1", false}}},
    {":p", {{db2kColonParameter, ":p", false}}},
    {"::", {{db2kColonParameter, ":", false}, {db2kColonParameter, ":", false}}},
    {":\"a b\"", {{db2kColonParameter, ":\"a b\"", false}}},
    {"?=", {{db2kQuestionEqual, "?=", false}}},
    {"? =",
     {{db2kQuestionParameter, "?", false}, {db2kBlank, " ", false}, {db2kEqual, "=", false}}},
    {"a.*", {{db2kIdentifier, "a", false}, {db2kDotStar, ".*", false}}},
    {"1.*", {{db2kFloat, "1.", false}, {db2kStar, "*", false}}},
    {"1", {{db2kInteger, "1", false}}},
    {"1.", {{db2kFloat, "1.", false}}},
    {".5", {{db2kFloat, ".5", false}}},
    {"1e5", {{db2kFloat, "1e5", false}}},
    {"1.5e-3", {{db2kFloat, "1.5e-3", false}}},
    {"1e", {{db2kFloat, "1e", true}}},
    {"1e+", {{db2kFloat, "1e+", true}}},
    {"1ex", {{db2kFloat, "1e", true}, {db2kIdentifier, "x", false}}},
    {"1x", {{db2kInteger, "1", false}, {db2kIdentifier, "x", false}}},
    {"1.2.3", {{db2kFloat, "1.2", false}, {db2kFloat, ".3", false}}},
    {"x'1F'", {{db2kHexString, "x'1F'", false}}},
    {"X''''", {{db2kHexString, "X''", false}, {db2kString, "''", false}}},
    {"x'1F", {{db2kHexString, "x'1F", true}}},
    {"UX'0041'", {{db2kUnicodeHexString, "UX'0041'", false}}},
    {"gx'00'", {{db2kGraphicString, "gx'00'", false}}},
    {"G'a'", {{db2kGraphicString, "G'a'", false}}},
    {"N'a''b'", {{db2kGraphicString, "N'a''b'", false}}},
    {"x", {{db2kIdentifier, "x", false}}},
    {"xy", {{db2kIdentifier, "xy", false}}},
    {"ux", {{db2kIdentifier, "ux", false}}},
    {"'it''s'", {{db2kString, "'it''s'", false}}},
    {"'open", {{db2kString, "'open", true}}},
    {"\"A\"\"B\"", {{db2kQuotedIdentifier, "\"A\"\"B\"", false}}},
    {"\"open", {{db2kQuotedIdentifier, "\"open", true}}},
    {"END-EXEC", {{db2kEndExec, "END-EXEC", false}}},
    {"end-exec;", {{db2kEndExec, "end-exec", false}, {db2kSemicolon, ";", false}}},
    {"end-1", {{db2kEndExec, "end-", true}, {db2kInteger, "1", false}}},
    {"end-ex", {{db2kEndExec, "end-ex", true}}},
    {"end -1",
     {{kEnd, "end", false},
      {db2kBlank, " ", false},
      {db2kMinus, "-", false},
      {db2kInteger, "1", false}}},
    {"ending", {{db2kKeyword("ending"), "ending", false}}},
    {"a|c", {{db2kIdentifier, "a", false}, {db2kConcat, "|", true}, {db2kIdentifier, "c", false}}},
    {"a||c",
     {{db2kIdentifier, "a", false}, {db2kConcat, "||", false}, {db2kIdentifier, "c", false}}},
    {"a!c",
     {{db2kIdentifier, "a", false}, {db2kBangEqual, "!", true}, {db2kIdentifier, "c", false}}},
    {"!= !< !> <> <= >= < > =",
     {{db2kBangEqual, "!=", false},
      {db2kBlank, " ", false},
      {db2kNotLess, "!<", false},
      {db2kBlank, " ", false},
      {db2kNotGreater, "!>", false},
      {db2kBlank, " ", false},
      {db2kNotEqual, "<>", false},
      {db2kBlank, " ", false},
      {db2kLessEqual, "<=", false},
      {db2kBlank, " ", false},
      {db2kGreaterEqual, ">=", false},
      {db2kBlank, " ", false},
      {db2kLess, "<", false},
      {db2kBlank, " ", false},
      {db2kGreater, ">", false},
      {db2kBlank, " ", false},
      {db2kEqual, "=", false}}},
    {"&", {{db2kNoSymbol, "&", false}}},
    {"[", {{db2kNoSymbol, "[", false}}},
    {"^`\\]",
     {{db2kNoSymbol, "^", false},
      {db2kNoSymbol, "`", false},
      {db2kNoSymbol, "\\", false},
      {db2kNoSymbol, "]", false}}},
    {"--abc", {{db2kLineComment, "--abc", false}}},
    {"-a", {{db2kMinus, "-", false}, {db2kIdentifier, "a", false}}},
    {"/* a /* b */ c */", {{db2kBlockComment, "/* a /* b */ c */", false}}},
    {"/* ab", {{db2kBlockComment, "/* ab", false}}},
    {"a/c", {{db2kIdentifier, "a", false}, {db2kSlash, "/", false}, {db2kIdentifier, "c", false}}},
    {"(){}+%,;",
     {{db2kLParen, "(", false},
      {db2kRParen, ")", false},
      {db2kLBrace, "{", false},
      {db2kRBrace, "}", false},
      {db2kPlus, "+", false},
      {db2kPercent, "%", false},
      {db2kComma, ",", false},
      {db2kSemicolon, ";", false}}},
    {"a\u00A0c",
     {{db2kIdentifier, "a", false}, {db2kBlank, "\u00A0", false}, {db2kIdentifier, "c", false}}},
};

TEST(DB2ScannerTest, TokensOfTheTable) {
    // The whole vectors are compared, so a missing or extra token fails as well as a wrong kind,
    // text or flag. The texts are decoded as UTF-8 for the row with the no-break space, which must
    // count as a blank.
    for (const ScannerCase& testCase : kCases)
        EXPECT_EQ(Scan(QString::fromUtf8(testCase.Text)), testCase.Tokens) << testCase.Text;
}

// Line breaks inside a comment are counted, those inside a string are not.
TEST(DB2ScannerTest, CommentsCountTheirLinesAndStringsDoNot) {
    std::unique_ptr<DB2Scanner> scanner = TqvBaseScanner::Create<DB2Scanner>();
    scanner->Init(QStringLiteral("/* one\ntwo\nthree */ a /\nb 'x\ny' c"));
    // The pointers refer to tokens held by the scanner, so they are valid only while it lives and
    // is not given another text.
    std::vector<const TqvToken*> significant;
    for (int i = 0; i < scanner->Count(); ++i) {
        const TqvToken* token = scanner->GetToken(i);
        // Blanks and line breaks are left out so that the indexes below count just the tokens of
        // interest. Comments stay in, and so does the end of input, which makes up the seventh.
        if (token->kind != db2kBlank && token->kind != db2kNewLine)
            significant.push_back(token);
    }
    ASSERT_EQ(significant.size(), 7u); // comment, a, /, b, string, c, end
    EXPECT_TRUE(significant[0]->isComment);
    EXPECT_EQ(significant[1]->pos.line, 3);
    // A slash right before a line break must remain an operator and not start a comment.
    EXPECT_EQ(significant[2]->kind, db2kSlash);
    EXPECT_EQ(significant[3]->pos.line, 4);
    EXPECT_EQ(significant[4]->kind, db2kString);
    EXPECT_EQ(significant[5]->val, "c");
    EXPECT_EQ(significant[5]->pos.line, 4);
}

// Goes through the scanner's own table, so a word added there is covered without a change here.
TEST(DB2ScannerTest, EveryKeywordIsFoundInAnyCaseAndQuotedNamesAreNot) {
    EXPECT_EQ(kqvDB2Keywords.size(), kKeywordCount);
    for (const auto& [word, kind] : kqvDB2Keywords) {
        // The length is passed along with the pointer, so the conversion does not rely on a
        // terminating zero.
        const QString text = QString::fromLatin1(word.data(), qsizetype(word.size()));
        // The words are scanned in upper case, which shows that the lookup ignores case. Looking
        // at the first token is enough: a word cut short or read as a name would have another
        // kind.
        EXPECT_EQ(Scan(text.toUpper()).front().Kind, kind) << word;
        // Quotes take away a word's meaning as a keyword: "select" in quotes has to be a name like
        // any other.
        EXPECT_EQ(Scan(QLatin1Char('"') + text + QLatin1Char('"')).front().Kind,
                  db2kQuotedIdentifier);
    }
}

} // namespace db2_tests
