/*
 * Pins down how the Sybase scanner cuts text into tokens and which numbers its token kinds carry.
 * The kind numbers are checked while compiling, so a shifted number stops the build before a test
 * can run. At run time a table of short texts is compared with full token lists, and the keyword
 * table is scanned back word by word. Both go through one helper, while the tests of line and
 * position drive a scanner directly, calling Init before they read tokens.
 */
#include "dialects/sybase/sybase_scanner.h"
#include "dialects/sybase/sybase_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace sybase_tests {

using Scanned = TqvKitScanned;

// The numbers stored decisions and tests rely on.
static_assert(sybasekInteger == 3 && sybasekReal == 4 && sybasekIdentifier == 5);
static_assert(sybasekBracketIdentifier == 6 && sybasekQuotedIdentifier == 7);
static_assert(sybasekHexNumber == 8 && sybasekString == 9 && sybasekQuestionParameter == 10);
static_assert(sybasekColonParameter == 11 && sybasekAtParameter == 12);
static_assert(sybasekLineComment == 24 && sybasekBlockComment == 25 && sybasekSemicolon == 26);
static_assert(sybasekComma == 28 && sybasekLParen == 30 && sybasekRParen == 31);
static_assert(sybasekSelect == 42 && sybasekEqual == 77 && sybasekPlus == 87);
static_assert(sybasekBar == 91 && sybasekConcat == 92 && sybasekStar == 93);
static_assert(sybasekPercent == 95 && sybasekTilde == 96 && sybasekAtAt == 97);
static_assert(sybasekLBrace == 100 && sybasekRBrace == 104 && sybasekQuestionEqual == 106);
// Symbols take numbers in the middle of the keywords: sybasekDotStar at 143 falls between
// "convert" at 142 and "from" at 144, and sybasekDot at 174 between "end" and "identitycol". A
// kind below sybasekLastKeyword is therefore not necessarily a keyword.
static_assert(sybasekDotStar == 143 && sybasekDot == 174 && sybasekVersionWord == 209);
static_assert(sybasekLastKeyword == 216 && sybasekNotEqual == 217 && sybasekBangEqual == 218);
// The range from sybasekNotEqual to sybasekGreater, 217 to 224, lies directly above the last
// keyword, with sybasekNoSymbol following at 225.
static_assert(sybasekGreater == 224 && sybasekNoSymbol == 225);
// These kinds are looked up by spelling at compile time. The word "real" is 23, whereas
// sybasekReal, the kind of a number such as 1.5e-3, is 4.
static_assert(sybasekKeyword("avg") == 13 && sybasekKeyword("real") == 23);
static_assert(sybasekKeyword("with") == 27 && sybasekKeyword("as") == 29);
static_assert(sybasekKeyword("order") == 32 && sybasekKeyword("not") == 76);
static_assert(sybasekKeyword("true") == 78 && sybasekKeyword("any") == 86);
static_assert(sybasekKeyword("over") == 98 && sybasekKeyword("partition") == 99);
static_assert(sybasekKeyword("d") == 101 && sybasekKeyword("ts") == 103);
static_assert(sybasekKeyword("guid") == 105 && sybasekKeyword("call") == 107);
static_assert(sybasekKeyword("convert") == 142 && sybasekKeyword("from") == 144);
static_assert(sybasekKeyword("end") == 173 && sybasekKeyword("identitycol") == 175);
static_assert(sybasekKeyword("f_connections") == 177 && sybasekKeyword("cube") == 210);

// The keywords, "~" and "@@".
constexpr std::size_t kKeywordCount = 183;

// Gives kind, text and error flag for each token, but no positions, so tests that need a line or
// column use the scanner itself.
std::vector<Scanned> Scan(const QString& AText) {
    return qvKitScan<SybaseScanner>(AText);
}

// One row pairs a UTF-8 text with its whole token list. Blanks and line breaks must be listed too,
// but the end of input is not.
struct ScannerCase {
    const char* Text;
    // The last value of an entry is true for a token that was recognised but is malformed or cut
    // short, such as "[abc", "1e", "0x" or a lone "!". A character that starts no token has the
    // kind sybasekNoSymbol instead, with the flag false.
    std::vector<Scanned> Tokens;
};

constexpr int kSelect = sybasekKeyword("select");
constexpr int kId = sybasekIdentifier;

// Several rows fix where a token ends. "a*=b" gives "*" and "=" as two tokens, and "::" gives two
// colon parameters of one character each. "@@version" is a single parameter, but "@@" before a
// blank is sybasekAtAt. In "00x1" the "0x" is not at the start of the number, so the result is the
// integer "00" and the identifier "x1". A doubled closing quote or bracket stays inside its token,
// and block comments nest.
const ScannerCase kCases[] = {
    {"SeLeCt", {{kSelect, "SeLeCt", false}}},
    {"#tmp", {{kId, "#tmp", false}}},
    {"a#b@c$", {{kId, "a#b@c$", false}}},
    {"x$", {{kId, "x$", false}}},
    {"$x", {{sybasekNoSymbol, "$", false}, {kId, "x", false}}},
    {"@@version", {{sybasekAtParameter, "@@version", false}}},
    {"@@connections", {{sybasekAtParameter, "@@connections", false}}},
    {"@@ x", {{sybasekAtAt, "@@", false}, {sybasekBlank, " ", false}, {kId, "x", false}}},
    {"@", {{sybasekAtParameter, "@", false}}},
    {"@[my var]", {{sybasekAtParameter, "@[my var]", false}}},
    {"@[my", {{sybasekAtParameter, "@[my", true}}},
    {"~", {{sybasekTilde, "~", false}}},
    {"~x", {{kId, "~x", false}}},
    {"f_version", {{sybasekVersionWord, "f_version", false}}},
    {"a*=b",
     {{kId, "a", false}, {sybasekStar, "*", false}, {sybasekEqual, "=", false}, {kId, "b", false}}},
    {"a=*b",
     {{kId, "a", false}, {sybasekEqual, "=", false}, {sybasekStar, "*", false}, {kId, "b", false}}},
    {"[a]]b]", {{sybasekBracketIdentifier, "[a]]b]", false}}},
    {"[abc", {{sybasekBracketIdentifier, "[abc", true}}},
    {"\"a\"\"b\"", {{sybasekQuotedIdentifier, "\"a\"\"b\"", false}}},
    {"'it''s'", {{sybasekString, "'it''s'", false}}},
    {"'abc", {{sybasekString, "'abc", true}}},
    {"::", {{sybasekColonParameter, ":", false}, {sybasekColonParameter, ":", false}}},
    {":name :[x]",
     {{sybasekColonParameter, ":name", false},
      {sybasekBlank, " ", false},
      {sybasekColonParameter, ":[x]", false}}},
    {"? ?1 ?=",
     {{sybasekQuestionParameter, "?", false},
      {sybasekBlank, " ", false},
      {sybasekQuestionParameter, "?1", false},
      {sybasekBlank, " ", false},
      {sybasekQuestionEqual, "?=", false}}},
    {"/* a /* b */ c */", {{sybasekBlockComment, "/* a /* b */ c */", false}}},
    {"--x\r\n", {{sybasekLineComment, "--x", false}, {sybasekNewLine, "\r\n", false}}},
    {"{}", {{sybasekLBrace, "{", false}, {sybasekRBrace, "}", false}}},
    {"1.5e-3 1e 1. .5",
     {{sybasekReal, "1.5e-3", false},
      {sybasekBlank, " ", false},
      {sybasekReal, "1e", true},
      {sybasekBlank, " ", false},
      {sybasekReal, "1.", false},
      {sybasekBlank, " ", false},
      {sybasekReal, ".5", false}}},
    {"0x1F 0x 00x1",
     {{sybasekHexNumber, "0x1F", false},
      {sybasekBlank, " ", false},
      {sybasekHexNumber, "0x", true},
      {sybasekBlank, " ", false},
      {sybasekInteger, "00", false},
      {kId, "x1", false}}},
    {"!", {{sybasekBangEqual, "!", true}}},
    {"|", {{sybasekBar, "|", false}}},
    {"|| & ^ % .* .",
     {{sybasekConcat, "||", false},
      {sybasekBlank, " ", false},
      {sybasekAmpersand, "&", false},
      {sybasekBlank, " ", false},
      {sybasekCaret, "^", false},
      {sybasekBlank, " ", false},
      {sybasekPercent, "%", false},
      {sybasekBlank, " ", false},
      {sybasekDotStar, ".*", false},
      {sybasekBlank, " ", false},
      {sybasekDot, ".", false}}},
    {"<> != <= !> < >= !< >",
     {{sybasekNotEqual, "<>", false},
      {sybasekBlank, " ", false},
      {sybasekBangEqual, "!=", false},
      {sybasekBlank, " ", false},
      {sybasekLessEqual, "<=", false},
      {sybasekBlank, " ", false},
      {sybasekNotGreater, "!>", false},
      {sybasekBlank, " ", false},
      {sybasekLess, "<", false},
      {sybasekBlank, " ", false},
      {sybasekGreaterEqual, ">=", false},
      {sybasekBlank, " ", false},
      {sybasekNotLess, "!<", false},
      {sybasekBlank, " ", false},
      {sybasekGreater, ">", false}}},
    {"\\`]",
     {{sybasekNoSymbol, "\\", false},
      {sybasekNoSymbol, "`", false},
      {sybasekNoSymbol, "]", false}}},
    {"a\u00A0b", {{kId, "a", false}, {sybasekBlank, "\u00A0", false}, {kId, "b", false}}},
};

TEST(SybaseScannerTest, TokensOfTheTable) {
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed text tells which row
    // failed.
    for (const ScannerCase& testCase : kCases)
        EXPECT_EQ(Scan(QString::fromUtf8(testCase.Text)), testCase.Tokens) << testCase.Text;
}

// A string spanning two lines leaves the tokens after it on its first line; a "/" before a
// line break keeps its own line.
TEST(SybaseScannerTest, LinesOfTokensAfterStringsAndSlashes) {
    std::unique_ptr<SybaseScanner> scanner = TqvBaseScanner::Create<SybaseScanner>();
    // The text holds two line breaks, but just the one after "/" becomes a token of its own; the
    // other is part of the string.
    scanner->Init(QStringLiteral("'x\ny' c /\nb"));
    std::vector<const TqvToken*> significant;
    for (int i = 0; i < scanner->Count(); ++i) {
        const TqvToken* token = scanner->GetToken(i);
        // Blanks and line breaks are dropped so that the indexes below count only the string, c,
        // /, b and the end of input.
        if (token->kind != sybasekBlank && token->kind != sybasekNewLine)
            significant.push_back(token);
    }
    // This has to be an ASSERT, because the lines below index the vector and would read past its
    // end if tokens were missing.
    ASSERT_EQ(significant.size(), 5u); // string, c, /, b, end
    EXPECT_EQ(significant[1]->pos.line, 1);
    EXPECT_EQ(significant[2]->kind, sybasekSlash);
    EXPECT_EQ(significant[2]->pos.line, 1);
    EXPECT_EQ(significant[3]->pos.line, 2);
}

TEST(SybaseScannerTest, EveryKeywordIsFoundInAnyCaseAndQuotedNamesAreNot) {
    // The loop below walks the table itself and would not notice a lost entry; the fixed count
    // does.
    EXPECT_EQ(kqvSybaseKeywords.size(), kKeywordCount);
    for (const auto& [word, kind] : kqvSybaseKeywords) {
        // The word is passed with its length because a string view need not end in a zero
        // character.
        const QString text = QString::fromLatin1(word.data(), qsizetype(word.size()));
        EXPECT_EQ(Scan(text.toUpper()).front().Kind, kind) << word;
        // Brackets must win over the keyword lookup, so that "[select]" scans as a bracketed
        // identifier and not as sybasekSelect.
        EXPECT_EQ(Scan(QLatin1Char('[') + text + QLatin1Char(']')).front().Kind,
                  sybasekBracketIdentifier);
    }
}

TEST(SybaseScannerTest, EmptyTextIsTheEndOfInputAtTheStart) {
    std::unique_ptr<SybaseScanner> scanner = TqvBaseScanner::Create<SybaseScanner>();
    scanner->Init(QString());
    // Even an empty text yields a token at index 0. Its offset counts from 0, while line and
    // column count from 1.
    const TqvToken* token = scanner->GetToken(0);
    EXPECT_EQ(token->kind, sybasekEof);
    EXPECT_EQ(token->pos.pos, 0);
    EXPECT_EQ(token->pos.line, 1);
    EXPECT_EQ(token->pos.col, 1);
}

} // namespace sybase_tests
