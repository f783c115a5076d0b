/*
 * Pins the InterBase scanner from two sides: the numbers of its token kinds at compile time, and
 * the tokens it cuts from sample texts at run time. The samples pair a text with the full list of
 * tokens expected, each a kind, its piece of text and an error flag, and are compared whole. A
 * last test walks the keyword table itself, so that a word added there is covered without a new
 * sample.
 */
#include "dialects/interbase/interbase_scanner.h"
#include "dialects/interbase/interbase_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace interbase_tests {

using Scanned = TqvKitScanned;

// The numbers stored decisions and tests rely on.
static_assert(interbasekInteger == 3 && interbasekReal == 4 && interbasekIdentifier == 5);
static_assert(interbasekQuotedIdentifier == 6 && interbasekHexNumber == 7);
static_assert(interbasekString == 8 && interbasekQuestionParameter == 9);
static_assert(interbasekColonParameter == 10 && interbasekAtParameter == 11);
// Comments and most punctuation are numbered above the main run of keywords, so a kind's number
// alone does not tell a word from a sign.
static_assert(interbasekLineComment == 285 && interbasekBlockComment == 286);
static_assert(interbasekSemicolon == 287 && interbasekComma == 291 && interbasekLParen == 292);
static_assert(interbasekRParen == 293 && interbasekEqual == 294 && interbasekPlus == 297);
static_assert(interbasekMinus == 298 && interbasekConcat == 299 && interbasekStar == 300);
static_assert(interbasekSlash == 301 && interbasekTilde == 302 && interbasekLBrace == 303);
static_assert(interbasekRBrace == 307 && interbasekQuestionEqual == 309);
static_assert(interbasekDotStar == 318 && interbasekDot == 319 && interbasekLess == 320);
static_assert(interbasekGreater == 321 && interbasekLessEqual == 322);
static_assert(interbasekGreaterEqual == 323 && interbasekNotLess == 324);
static_assert(interbasekNotGreater == 325 && interbasekNotEqual == 326);
static_assert(interbasekBangEqual == 327 && interbasekUnknownChar == 328);
// The lookup runs at compile time and takes the word in lower case. The words checked here and in
// the next two lines rise alphabetically from 12 to 284.
static_assert(interbasekKeyword("action") == 12 && interbasekKeyword("from") == 108);
static_assert(interbasekKeyword("rdb$db_key") == 205 && interbasekKeyword("select") == 226);
static_assert(interbasekKeyword("where") == 278 && interbasekKeyword("yearday") == 284);
// These words and those below lie outside that run, among the punctuation: rows and ties fall
// between the semicolon at 287 and the comma at 291. A range check over the alphabetical run would
// therefore miss them.
static_assert(interbasekKeyword("rows") == 288 && interbasekKeyword("ties") == 290);
static_assert(interbasekKeyword("true") == 295 && interbasekKeyword("false") == 296);
static_assert(interbasekKeyword("d") == 304 && interbasekKeyword("ts") == 306);
static_assert(interbasekKeyword("guid") == 308 && interbasekKeyword("call") == 310);
static_assert(interbasekKeyword("cast") == 317);

// This has to change together with the keyword table; the last test compares the two.
constexpr std::size_t kKeywordCount = 290;

std::vector<Scanned> Scan(const QString& AText) {
    return qvKitScan<IBScanner>(AText);
}

// The pieces of text in a case, joined in order, give the input again: blanks and comments are
// tokens too, and a character that fits nothing is returned rather than skipped. The flag marks a
// token that began but was not completed, such as an open quote or an exponent without digits.
struct ScannerCase {
    const char* Text;
    std::vector<Scanned> Tokens;
};

constexpr int kSelect = interbasekKeyword("select");
// T is itself a keyword, which is why the samples expect this kind for it, while a, b and x are
// plain identifiers.
constexpr int kT = interbasekKeyword("t");
constexpr int kId = interbasekIdentifier;
constexpr int kBlank = interbasekBlank;
// Characters of this kind come out one by one, without the error flag, even when several stand in
// a row.
constexpr int kUnknown = interbasekUnknownChar;

// Some results are easy to get wrong. A lone | or ! gets the kind of a longer operator, with the
// flag set. Only a single 0 before x starts a hexadecimal number: 0x is one flagged token, but
// 00x1 is the integer 00 and the name x1. Block comments do not end at the first closing mark when
// another was opened inside, and one left open is not flagged, unlike an open quote. The no-break
// space is a blank, while U+0085 is unknown.
const ScannerCase kCases[] = {
    {"Select", {{kSelect, "Select", false}}},
    {"rdb$db_key", {{interbasekKeyword("rdb$db_key"), "rdb$db_key", false}}},
    {"rdb$relations", {{kId, "rdb$relations", false}}},
    {"t.*", {{kT, "t", false}, {interbasekDotStar, ".*", false}}},
    {"a|b", {{kId, "a", false}, {interbasekConcat, "|", true}, {kId, "b", false}}},
    {"a||b", {{kId, "a", false}, {interbasekConcat, "||", false}, {kId, "b", false}}},
    {"a ! b",
     {{kId, "a", false},
      {kBlank, " ", false},
      {interbasekNotLess, "!", true},
      {kBlank, " ", false},
      {kId, "b", false}}},
    {"_x", {{kUnknown, "_", false}, {kId, "x", false}}},
    {"x'ff'", {{kId, "x", false}, {interbasekString, "'ff'", false}}},
    {"#$%&[]^\\`",
     {{kUnknown, "#", false},
      {kUnknown, "$", false},
      {kUnknown, "%", false},
      {kUnknown, "&", false},
      {kUnknown, "[", false},
      {kUnknown, "]", false},
      {kUnknown, "^", false},
      {kUnknown, "\\", false},
      {kUnknown, "`", false}}},
    {"\u0085a", {{kUnknown, "\u0085", false}, {kId, "a", false}}},
    {"a\u00A0b", {{kId, "a", false}, {kBlank, "\u00A0", false}, {kId, "b", false}}},
    {"1.", {{interbasekReal, "1.", false}}},
    {"1.e5", {{interbasekReal, "1.e5", false}}},
    {".5", {{interbasekReal, ".5", false}}},
    {"1.5E-3", {{interbasekReal, "1.5E-3", false}}},
    {"1e+", {{interbasekReal, "1e+", true}}},
    {"1.5e-", {{interbasekReal, "1.5e-", true}}},
    {"0X1F", {{interbasekHexNumber, "0X1F", false}}},
    {"0x", {{interbasekHexNumber, "0x", true}}},
    {"10x", {{interbasekInteger, "10", false}, {kId, "x", false}}},
    {"00x1", {{interbasekInteger, "00", false}, {kId, "x1", false}}},
    {"007", {{interbasekInteger, "007", false}}},
    {"'It''s'", {{interbasekString, "'It''s'", false}}},
    {"'open", {{interbasekString, "'open", true}}},
    {"\"A\"\"B\"", {{interbasekQuotedIdentifier, "\"A\"\"B\"", false}}},
    {"\"open", {{interbasekQuotedIdentifier, "\"open", true}}},
    {"? : @",
     {{interbasekQuestionParameter, "?", false},
      {kBlank, " ", false},
      {interbasekColonParameter, ":", false},
      {kBlank, " ", false},
      {interbasekAtParameter, "@", false}}},
    {":p1", {{interbasekColonParameter, ":p1", false}}},
    {"?#1", {{interbasekQuestionParameter, "?#1", false}}},
    {"@\"a b\"x", {{interbasekAtParameter, "@\"a b\"", false}, {kId, "x", false}}},
    {"?=", {{interbasekQuestionEqual, "?=", false}}},
    {"? =",
     {{interbasekQuestionParameter, "?", false},
      {kBlank, " ", false},
      {interbasekEqual, "=", false}}},
    {"a--b", {{kId, "a", false}, {interbasekLineComment, "--b", false}}},
    {"a - -b",
     {{kId, "a", false},
      {kBlank, " ", false},
      {interbasekMinus, "-", false},
      {kBlank, " ", false},
      {interbasekMinus, "-", false},
      {kId, "b", false}}},
    {"/* a /* b */ c */", {{interbasekBlockComment, "/* a /* b */ c */", false}}},
    {"/* a", {{interbasekBlockComment, "/* a", false}}},
    {"!= !< !> <> <= >=",
     {{interbasekBangEqual, "!=", false},
      {kBlank, " ", false},
      {interbasekNotLess, "!<", false},
      {kBlank, " ", false},
      {interbasekNotGreater, "!>", false},
      {kBlank, " ", false},
      {interbasekNotEqual, "<>", false},
      {kBlank, " ", false},
      {interbasekLessEqual, "<=", false},
      {kBlank, " ", false},
      {interbasekGreaterEqual, ">=", false}}},
    {";,()=+*/~{}",
     {{interbasekSemicolon, ";", false},
      {interbasekComma, ",", false},
      {interbasekLParen, "(", false},
      {interbasekRParen, ")", false},
      {interbasekEqual, "=", false},
      {interbasekPlus, "+", false},
      {interbasekStar, "*", false},
      {interbasekSlash, "/", false},
      {interbasekTilde, "~", false},
      {interbasekLBrace, "{", false},
      {interbasekRBrace, "}", false}}},
};

// The texts are decoded as UTF-8 because two samples hold characters beyond ASCII. The zero
// character is tested apart, since it would end a C string and could not stand in the table.
TEST(IBScannerTest, TokensOfTheTable) {
    for (const ScannerCase& testCase : kCases)
        EXPECT_EQ(Scan(QString::fromUtf8(testCase.Text)), testCase.Tokens) << testCase.Text;
    // Code 0 starts no token.
    EXPECT_EQ(Scan(QString(QChar(0))),
              (std::vector<Scanned>{{kUnknown, QString(QChar(0)), false}}));
}

// Only the first token is looked at: a scanner that stopped inside a word, say at the $ of
// rdb$db_key, would give another kind there.
TEST(IBScannerTest, EveryKeywordIsFoundInAnyCaseAndQuotedNamesAreNot) {
    EXPECT_EQ(kqvIBKeywords.size(), kKeywordCount);
    for (const auto& [word, kind] : kqvIBKeywords) {
        // The length is passed along, so the conversion does not depend on a terminating zero
        // after the word.
        const QString text = QString::fromLatin1(word.data(), qsizetype(word.size()));
        EXPECT_EQ(Scan(text.toUpper()).front().Kind, kind) << word;
        // Quotes take the keyword meaning away, so a reserved word can still serve as a name.
        EXPECT_EQ(Scan(QLatin1Char('"') + text + QLatin1Char('"')).front().Kind,
                  interbasekQuotedIdentifier);
    }
}

} // namespace interbase_tests
