/*
 * Pins the SQL:2003 token numbers at compile time and then runs the scanner over short texts. Each
 * row of the case table holds a text and the full list of tokens expected from it, and one test
 * compares the two lists as wholes. A second test takes its words from the scanner's own keyword
 * table, so new words are tried without a new row, though the expected count has to follow. The
 * last test covers line numbers, which the rows do not state.
 */
#include "dialects/ansi/sql2003_scanner.h"
#include "dialects/ansi/sql2003_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace ansi_tests::sql2003_scanner {

// The numbers stored decisions and tests rely on.
static_assert(sql2003kInteger == 3 && sql2003kDecimal == 4 && sql2003kIdentifier == 5);
static_assert(sql2003kQuotedIdentifier == 6 && sql2003kString == 7);
static_assert(sql2003kNationalString == 8 && sql2003kUnicodeString == 9);
static_assert(sql2003kHexString == 10 && sql2003kQuestionParameter == 11);
static_assert(sql2003kColonParameter == 12 && sql2003kAtParameter == 13);
static_assert(sql2003kDot == 14 && sql2003kComma == 15 && sql2003kKeyword("abs") == 16);
// The word numbers are not one run. END-EXEC takes 104 between "end" and "escape", so the 288
// numbers from 16 to 303 leave the 287 words of the list, and further words such as "asc" at 309
// come after the punctuation. A range check on the number cannot tell a keyword from another
// token.
static_assert(sql2003kKeyword("end") == 103 && sql2003kEndExec == 104);
static_assert(sql2003kKeyword("escape") == 105 && sql2003kKeyword("select") == 241);
static_assert(sql2003kKeyword("uescape") == 280 && sql2003kKeyword("without") == 302);
static_assert(sql2003kKeyword("year") == 303 && sql2003kLineComment == 304);
static_assert(sql2003kBlockComment == 305 && sql2003kSemicolon == 306 && sql2003kLParen == 307);
static_assert(sql2003kRParen == 308 && sql2003kKeyword("asc") == 309);
static_assert(sql2003kKeyword("last") == 313 && sql2003kStar == 314 && sql2003kEqual == 315);
static_assert(sql2003kDotStar == 316 && sql2003kPlus == 317 && sql2003kMinus == 318);
static_assert(sql2003kConcat == 319 && sql2003kSlash == 320 && sql2003kPercent == 321);
// The tilde is looked up like a word, so it has an entry in the keyword table although it is
// punctuation.
static_assert(sql2003kKeyword("~") == 322 && sql2003kLBrace == 323);
static_assert(sql2003kKeyword("d") == 324 && sql2003kKeyword("ts") == 326);
static_assert(sql2003kRBrace == 327 && sql2003kKeyword("guid") == 328);
static_assert(sql2003kQuestionEqual == 329 && sql2003kKeyword("fn") == 330);
static_assert(sql2003kKeyword("object") == 331 && sql2003kKeyword("g") == 334);
static_assert(sql2003kKeyword("zone") == 337 && sql2003kNotEqual == 339);
static_assert(sql2003kBangEqual == 340 && sql2003kLessEqual == 341 && sql2003kLess == 342);
static_assert(sql2003kGreaterEqual == 343 && sql2003kGreater == 344 && sql2003kOther == 345);

// The 287 words of the list and the eighteen after them.
constexpr std::size_t kKeywordCount = 305;

using Scanned = TqvKitScanned;

struct ScannerCase {
    const char* Text;
    // The tokens stand in text order, each with its kind, its spelling and a flag that the rows
    // set to true when the token breaks off before it is complete.
    std::vector<Scanned> Tokens;
};

// Several rows fix where a token stops. After "u&" the scanner is committed to a Unicode string,
// so "u&x" gives an unfinished string and then the name x, while a lone "u" is a name. "end-1"
// likewise gives an unfinished END-EXEC and the integer 1, not a subtraction. There are no
// hexadecimal numbers here: "0x1F" is 0 followed by the name x1F. A tilde alone is a keyword, but
// inside "a~b" it is part of the name.
const ScannerCase kCases[] = {
    {"select", {{sql2003kKeyword("select"), "select", false}}},
    {"without", {{sql2003kKeyword("without"), "without", false}}},
    {"N'abc'", {{sql2003kNationalString, "N'abc'", false}}},
    {"n'it''s'", {{sql2003kNationalString, "n'it''s'", false}}},
    {"nx'a'", {{sql2003kIdentifier, "nx", false}, {sql2003kString, "'a'", false}}},
    {"n'a", {{sql2003kNationalString, "n'a", true}}},
    {"U&'a''b'", {{sql2003kUnicodeString, "U&'a''b'", false}}},
    {"u&x", {{sql2003kUnicodeString, "u&", true}, {sql2003kIdentifier, "x", false}}},
    {"u&", {{sql2003kUnicodeString, "u&", true}}},
    {"u", {{sql2003kIdentifier, "u", false}}},
    {"X'1g'", {{sql2003kHexString, "X'1g'", false}}},
    {"X'", {{sql2003kHexString, "X'", true}}},
    {"0x1F", {{sql2003kInteger, "0", false}, {sql2003kIdentifier, "x1F", false}}},
    {"00x1", {{sql2003kInteger, "00", false}, {sql2003kIdentifier, "x1", false}}},
    {"!<", {{sql2003kBangEqual, "!", true}, {sql2003kLess, "<", false}}},
    {"!=", {{sql2003kBangEqual, "!=", false}}},
    {"END-EXEC", {{sql2003kEndExec, "END-EXEC", false}}},
    {"end-1", {{sql2003kEndExec, "end-", true}, {sql2003kInteger, "1", false}}},
    {"t.*", {{sql2003kKeyword("t"), "t", false}, {sql2003kDotStar, ".*", false}}},
    {"~", {{sql2003kKeyword("~"), "~", false}}},
    {"a~b", {{sql2003kIdentifier, "a~b", false}}},
    {"1e+", {{sql2003kDecimal, "1e+", true}}},
    {"12.", {{sql2003kDecimal, "12.", false}}},
    {"#&", {{sql2003kOther, "#", false}, {sql2003kOther, "&", false}}},
    {"@@x", {{sql2003kAtParameter, "@", false}, {sql2003kAtParameter, "@x", false}}},
};

TEST(SQL2003ScannerTest, TokensOfTheTable) {
    for (const ScannerCase& testCase : kCases)
        EXPECT_EQ(qvKitScan<SQL2003Scanner>(QString::fromUtf8(testCase.Text)), testCase.Tokens)
            << testCase.Text;
}

TEST(SQL2003ScannerTest, EveryKeywordIsFoundInAnyCaseAndQuotedNamesAreNot) {
    // The loop below cannot notice a word that has dropped out of the table, so the size is
    // checked separately.
    EXPECT_EQ(kqvSQL2003Keywords.size(), kKeywordCount);
    for (const auto& [word, kind] : kqvSQL2003Keywords) {
        // The length is passed along with the pointer, so the conversion does not depend on a
        // terminating zero.
        const QString text = QString::fromLatin1(word.data(), qsizetype(word.size()));
        EXPECT_EQ(qvKitScan<SQL2003Scanner>(text.toUpper()).front().Kind, kind) << word;
        EXPECT_EQ(
            qvKitScan<SQL2003Scanner>(QLatin1Char('"') + text + QLatin1Char('"')).front().Kind,
            sql2003kQuotedIdentifier);
    }
}

// A string over a line break is one token, and the tokens after it keep its line.
TEST(SQL2003ScannerTest, LinesInsideAStringAreNotCounted) {
    const std::vector<Scanned> tokens = qvKitScan<SQL2003Scanner>(QStringLiteral("'a\nb' c"));
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].Kind, sql2003kString);
    EXPECT_EQ(tokens[2].Line, 1);
}

} // namespace ansi_tests::sql2003_scanner
