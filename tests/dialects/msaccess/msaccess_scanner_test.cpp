/*
 * Pins down how ACCESSScanner cuts Access SQL text into tokens. The static asserts fix the numbers
 * of token kinds at compile time, so a shifted number stops the build before a test can run. The
 * table cases and the keyword sweep pass their text through Scan and compare kinds, and the table
 * also compares the exact text and the error flag of each token. Line positions are not part of
 * that result, so the line counting test drives a scanner directly with Init, Count and GetToken.
 */
#include "dialects/msaccess/msaccess_scanner.h"
#include "dialects/msaccess/msaccess_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace msaccess_tests {

using Scanned = TqvKitScanned;

// The numbers the provider's string kinds, stored decisions and tests rely on.
static_assert(msaccesskInteger == 3 && msaccesskReal == 4 && msaccesskIdentifier == 5);
static_assert(msaccesskDollarIdentifier == 6 && msaccesskBracketIdentifier == 7);
static_assert(msaccesskBackquotedIdentifier == 8 && msaccesskHexNumber == 9);
static_assert(msaccesskString == 10 && msaccesskDate == 11 && msaccesskGuid == 12);
static_assert(msaccesskQuestionParameter == 13 && msaccesskColonParameter == 14);
static_assert(msaccesskAtParameter == 15 && msaccesskEndExec == 115);
static_assert(msaccesskLineComment == 311 && msaccesskBlockComment == 312);
static_assert(msaccesskSemicolon == 313 && msaccesskComma == 314 && msaccesskLParen == 315);
static_assert(msaccesskRParen == 316 && msaccesskDistinctRow == 317 && msaccesskStar == 318);
static_assert(msaccesskDotStar == 319 && msaccesskEqual == 321 && msaccesskMinus == 328);
static_assert(msaccesskSlash == 330 && msaccesskLBrace == 334 && msaccesskRBrace == 338);
static_assert(msaccesskQuestionEqual == 339 && msaccesskFirstBuiltin == 342);
static_assert(msaccesskDot == 440 && msaccesskBang == 441 && msaccesskNoSymbol == 442);
// Keyword runs are pinned at their ends rather than word by word: avg to varp spans 16 to 24, and
// absolute to end spans 25 to 114. A word added inside a run without care for the numbers moves
// its end and fails here.
static_assert(msaccesskKeyword("avg") == 16 && msaccesskKeyword("varp") == 24);
static_assert(msaccesskKeyword("absolute") == 25 && msaccesskKeyword("end") == 114);
// END-EXEC holds 115, between end at 114 and escape at 116. That gap is why the keyword count
// below adds two separate ranges, 99 and 195, instead of one.
static_assert(msaccesskKeyword("escape") == 116 && msaccesskKeyword("zone") == 310);
static_assert(msaccesskKeyword("on") == 320 && msaccesskNotEqual == 322);
static_assert(msaccesskAmpersand == 329 && msaccesskBackslash == 331);
static_assert(msaccesskCaret == 332 && msaccesskKeyword("mod") == 333);
static_assert(msaccesskKeyword("d") == 335 && msaccesskKeyword("ts") == 337);
static_assert(msaccesskKeyword("call") == 340 && msaccesskKeyword("fn") == 341);
static_assert(msaccesskKeyword("abs") == 342 && msaccesskKeyword("weekday") == 439);

// Kinds 16 to 114, 116 to 310, distinctrow, on, mod, d, t, ts, call, fn and 342 to 439.
constexpr std::size_t kKeywordCount = 99 + 195 + 3 + 5 + 98;

// Gives the whole text as a list of kind, token text and flag, blanks included, so a case must
// list its blanks too.
std::vector<Scanned> Scan(const QString& AText) {
    return qvKitScan<ACCESSScanner>(AText);
}

// One input and the complete token list it must give. Text is read as UTF-8, which matters for the
// no-break space case.
struct ScannerCase {
    const char* Text;
    std::vector<Scanned> Tokens;
};

constexpr int kSelect = msaccesskKeyword("select");
constexpr int kEnd = msaccesskKeyword("end");
// Shared by the cases with a single plain blank. The no-break space case spells its token out,
// because the text differs although the kind is the same.
const Scanned kBlank{msaccesskBlank, " ", false};

// The third value of a token is true when it breaks off early, as in "[open", "0x" or "1e+"; an
// unclosed block comment is the exception and stays false. Several cases show how far one token
// reaches: "{d" directly after the brace is an unfinished Guid, while "{ d" and "{guid" give a
// brace and a keyword. Likewise "END-1" becomes the broken token "END-" and then 1, but "END - 1"
// with blanks is an ordinary subtraction.
const ScannerCase kCases[] = {
    {"SeLeCt", {{kSelect, "SeLeCt", false}}},
    {"selects", {{msaccesskIdentifier, "selects", false}}},
    {"t", {{msaccesskKeyword("t"), "t", false}}},
    {"~a_b", {{msaccesskIdentifier, "~a_b", false}}},
    {"Left$", {{msaccesskKeyword("left$"), "Left$", false}}},
    {"left", {{msaccesskKeyword("left"), "left", false}}},
    {"Foo$", {{msaccesskDollarIdentifier, "Foo$", false}}},
    {"a$b", {{msaccesskDollarIdentifier, "a$", false}, {msaccesskIdentifier, "b", false}}},
    {"$", {{msaccesskNoSymbol, "$", false}}},
    {"%]|",
     {{msaccesskNoSymbol, "%", false},
      {msaccesskNoSymbol, "]", false},
      {msaccesskNoSymbol, "|", false}}},
    {"[Order Details]", {{msaccesskBracketIdentifier, "[Order Details]", false}}},
    {"[a]]b]", {{msaccesskBracketIdentifier, "[a]]b]", false}}},
    {"[open", {{msaccesskBracketIdentifier, "[open", true}}},
    {"`my``col`", {{msaccesskBackquotedIdentifier, "`my``col`", false}}},
    {"'It''s'", {{msaccesskString, "'It''s'", false}}},
    {"\"MyCol\"", {{msaccesskString, "\"MyCol\"", false}}},
    {"'open", {{msaccesskString, "'open", true}}},
    {"#1/1/2001#", {{msaccesskDate, "#1/1/2001#", false}}},
    {"#1/1/2001", {{msaccesskDate, "#1/1/2001", true}}},
    {"{12345678-ABCD-0000-0000-000000000000}",
     {{msaccesskGuid, "{12345678-ABCD-0000-0000-000000000000}", false}}},
    {"{}", {{msaccesskGuid, "{}", false}}},
    {"{d '2001-01-01'}",
     {{msaccesskGuid, "{d", true},
      kBlank,
      {msaccesskString, "'2001-01-01'", false},
      {msaccesskRBrace, "}", false}}},
    {"{ d", {{msaccesskLBrace, "{", false}, kBlank, {msaccesskKeyword("d"), "d", false}}},
    {"{?=", {{msaccesskLBrace, "{", false}, {msaccesskQuestionEqual, "?=", false}}},
    {"{guid", {{msaccesskLBrace, "{", false}, {msaccesskKeyword("guid"), "guid", false}}},
    {"0X1F", {{msaccesskHexNumber, "0X1F", false}}},
    {"0x", {{msaccesskHexNumber, "0x", true}}},
    {"10x", {{msaccesskInteger, "10", false}, {msaccesskIdentifier, "x", false}}},
    {"1.", {{msaccesskReal, "1.", true}}},
    {"1.5", {{msaccesskReal, "1.5", false}}},
    {"1.e5", {{msaccesskReal, "1.e5", false}}},
    {".5", {{msaccesskReal, ".5", false}}},
    {"1.5E-3", {{msaccesskReal, "1.5E-3", false}}},
    {"1e", {{msaccesskReal, "1e", true}}},
    {"1e+", {{msaccesskReal, "1e+", true}}},
    {"a.*", {{msaccesskIdentifier, "a", false}, {msaccesskDotStar, ".*", false}}},
    {"t!c",
     {{msaccesskKeyword("t"), "t", false},
      {msaccesskBang, "!", false},
      {msaccesskIdentifier, "c", false}}},
    {"?", {{msaccesskQuestionParameter, "?", false}}},
    {"?[Start Date]", {{msaccesskQuestionParameter, "?[Start Date]", false}}},
    {":id", {{msaccesskColonParameter, ":id", false}}},
    {"@[x", {{msaccesskAtParameter, "@[x", true}}},
    {"?=", {{msaccesskQuestionEqual, "?=", false}}},
    {"END-EXEC", {{msaccesskEndExec, "END-EXEC", false}}},
    {"END-1", {{msaccesskEndExec, "END-", true}, {msaccesskInteger, "1", false}}},
    {"end-ex", {{msaccesskEndExec, "end-ex", true}}},
    {"END - 1",
     {{kEnd, "END", false},
      kBlank,
      {msaccesskMinus, "-", false},
      kBlank,
      {msaccesskInteger, "1", false}}},
    {"ends", {{msaccesskIdentifier, "ends", false}}},
    {"a--b", {{msaccesskIdentifier, "a", false}, {msaccesskLineComment, "--b", false}}},
    {"- -", {{msaccesskMinus, "-", false}, kBlank, {msaccesskMinus, "-", false}}},
    {"/* a /* b */ c */", {{msaccesskBlockComment, "/* a /* b */ c */", false}}},
    {"/* a", {{msaccesskBlockComment, "/* a", false}}},
    {"<> <= >= \\ ^ &",
     {{msaccesskNotEqual, "<>", false},
      kBlank,
      {msaccesskLessEqual, "<=", false},
      kBlank,
      {msaccesskGreaterEqual, ">=", false},
      kBlank,
      {msaccesskBackslash, "\\", false},
      kBlank,
      {msaccesskCaret, "^", false},
      kBlank,
      {msaccesskAmpersand, "&", false}}},
    {"a\u00A0c",
     {{msaccesskIdentifier, "a", false},
      {msaccesskBlank, "\u00A0", false},
      {msaccesskIdentifier, "c", false}}},
};

TEST(MSAccessScannerTest, TokensOfTheTable) {
    // EXPECT lets the loop run on after a mismatch, and the streamed text names the case that
    // failed.
    for (const ScannerCase& testCase : kCases)
        EXPECT_EQ(Scan(QString::fromUtf8(testCase.Text)), testCase.Tokens) << testCase.Text;
}

// Line breaks inside a comment are counted, those inside strings and date literals are not.
TEST(MSAccessScannerTest, CommentsCountTheirLinesAndLiteralsDoNot) {
    std::unique_ptr<ACCESSScanner> scanner = TqvBaseScanner::Create<ACCESSScanner>();
    scanner->Init(QStringLiteral("/* one\ntwo */ a /\r\nb 'x\ny' #1\n2# c"));
    std::vector<const TqvToken*> significant;
    // Blanks and line breaks are dropped so that the checks below can use fixed indexes. The
    // closing end token is neither, so it stays in the list and makes the eighth entry.
    for (int i = 0; i < scanner->Count(); ++i) {
        const TqvToken* token = scanner->GetToken(i);
        if (token->kind != msaccesskBlank && token->kind != msaccesskNewLine)
            significant.push_back(token);
    }
    // ASSERT rather than EXPECT, because the lines below index into the vector and must not run on
    // a shorter one.
    ASSERT_EQ(significant.size(), 8u); // comment, a, /, b, string, date, c, end
    EXPECT_TRUE(significant[0]->isComment);
    EXPECT_EQ(significant[1]->pos.line, 2);
    EXPECT_EQ(significant[2]->kind, msaccesskSlash);
    EXPECT_EQ(significant[3]->pos.line, 3);
    EXPECT_EQ(significant[5]->kind, msaccesskDate);
    EXPECT_EQ(significant[6]->val, "c");
    EXPECT_EQ(significant[6]->pos.line, 3);
}

TEST(MSAccessScannerTest, EveryKeywordIsFoundInAnyCaseAndBracketedNamesAreNot) {
    // The loop below can only test words that are in the table, so a word that went missing would
    // pass unnoticed without this count.
    EXPECT_EQ(kqvMSAccessKeywords.size(), kKeywordCount);
    for (const auto& [word, kind] : kqvMSAccessKeywords) {
        const QString text = QString::fromLatin1(word.data(), qsizetype(word.size()));
        EXPECT_EQ(Scan(text.toUpper()).front().Kind, kind) << word;
        // Brackets turn even a reserved word into a name, so [select] must be a bracket identifier
        // and not the keyword.
        EXPECT_EQ(Scan(QLatin1Char('[') + text + QLatin1Char(']')).front().Kind,
                  msaccesskBracketIdentifier);
    }
}

} // namespace msaccess_tests
