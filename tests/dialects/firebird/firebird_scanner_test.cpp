// The Firebird scanner: the kind numbers that stored decisions and the provider's string kinds
// rely on, the keyword list, and the hex string.

#include "dialects/firebird/firebird_scanner.h"
#include "dialects/firebird/firebird_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace firebird_tests {

using Scanned = TqvKitScanned;

// These are compile-time checks, so a kind that is inserted, removed or moved stops the build
// before a test runs. One insertion shifts each number after it, which is why values are taken
// from the start, middle and end of the range.
static_assert(firebirdkInteger == 3 && firebirdkReal == 4 && firebirdkIdentifier == 5);
static_assert(firebirdkQuotedIdentifier == 6 && firebirdkHexNumber == 7);
static_assert(firebirdkString == 8 && firebirdkHexString == 9);
static_assert(firebirdkQuestionParameter == 10 && firebirdkColonParameter == 11);
static_assert(firebirdkAtParameter == 12);
static_assert(firebirdkLineComment == 305 && firebirdkBlockComment == 306);
static_assert(firebirdkSemicolon == 307 && firebirdkComma == 308 && firebirdkLParen == 309);
static_assert(firebirdkRParen == 310 && firebirdkEqual == 315 && firebirdkPlus == 319);
static_assert(firebirdkConcat == 321 && firebirdkLBrace == 325 && firebirdkRBrace == 329);
static_assert(firebirdkQuestionEqual == 331 && firebirdkDotStar == 345 && firebirdkDot == 347);
static_assert(firebirdkNotLess == 352 && firebirdkBangEqual == 355);
static_assert(firebirdkUnknownChar == 356);
// Keywords follow the fixed kinds, the first of these at 13. They run alphabetically up to
// "yearday" at 286, then the order starts again with "bigint" at 287, so a word's number cannot be
// told from the alphabet alone.
static_assert(firebirdkKeyword("action") == 13 && firebirdkKeyword("from") == 109);
static_assert(firebirdkKeyword("select") == 227 && firebirdkKeyword("trigger") == 260);
static_assert(firebirdkKeyword("trim") == 261 && firebirdkKeyword("type") == 262);
static_assert(firebirdkKeyword("where") == 280 && firebirdkKeyword("yearday") == 286);
static_assert(firebirdkKeyword("bigint") == 287 && firebirdkKeyword("case") == 289);
// Past 304 keywords and symbols are mixed: "nulls" is 311, right after the closing parenthesis at
// 310, and "substring" is 346, between DotStar at 345 and Dot at 347. A test for a range of kinds
// therefore cannot tell a keyword from a symbol.
static_assert(firebirdkKeyword("trailing") == 304 && firebirdkKeyword("nulls") == 311);
static_assert(firebirdkKeyword("skip") == 314 && firebirdkKeyword("similar") == 318);
static_assert(firebirdkKeyword("ts") == 328 && firebirdkKeyword("guid") == 330);
static_assert(firebirdkKeyword("call") == 332 && firebirdkKeyword("cast") == 344);
static_assert(firebirdkKeyword("substring") == 346);

// Written as a number and not derived from the table, so that adding or dropping a word fails the
// test until this is changed too.
constexpr std::size_t kKeywordCount = 317;

std::vector<Scanned> Scan(const QString& AText) {
    return qvKitScan<FBScanner>(AText);
}

TEST(FirebirdScannerTest, TheKeywordListHasEveryWordOnce) {
    EXPECT_EQ(kqvFirebirdKeywords.size(), kKeywordCount);
    // These have to stay usable as plain names. The ones with x matter because an x also opens a
    // hex string, and without a quote right after it the letter must not be taken for that prefix.
    for (const char* word : {"percent", "ties", "x", "xy", "x1"}) {
        const std::vector<Scanned> tokens = Scan(QString::fromLatin1(word));
        ASSERT_EQ(tokens.size(), 1u) << word;
        EXPECT_EQ(tokens.front().Kind, firebirdkIdentifier) << word;
    }
    // The mixed spellings show that case does not matter. Only "not an identifier" is checked
    // here, as the exact numbers are held by the static_asserts above.
    for (const char* word : {"FIRST", "Skip", "rows", "nulls", "last", "iif", "TRIM", "substring",
                             "dateadd", "week", "start"}) {
        const std::vector<Scanned> tokens = Scan(QString::fromLatin1(word));
        ASSERT_EQ(tokens.size(), 1u) << word;
        EXPECT_NE(tokens.front().Kind, firebirdkIdentifier) << word;
    }
}

// The prefix counts only as a lone x joined to the quote: xx'41' gives a name and a string, and "x
// '41'" a name, a blank and a string. The digits are not checked, so x'zz' is a hex string as
// well. Rows with a third value of true are texts cut short, such as x' without its closing quote,
// and still give one token with a kind.
TEST(FirebirdScannerTest, HexStrings) {
    const struct {
        const char* Text;
        std::vector<Scanned> Tokens;
    } cases[] = {
        {"x'4142'", {{firebirdkHexString, "x'4142'"}}},
        {"X'4142'", {{firebirdkHexString, "X'4142'"}}},
        {"x''", {{firebirdkHexString, "x''"}}},
        {"x'zz'", {{firebirdkHexString, "x'zz'"}}},
        {"x'", {{firebirdkHexString, "x'", true}}},
        {"xx'41'", {{firebirdkIdentifier, "xx"}, {firebirdkString, "'41'"}}},
        {"x '41'", {{firebirdkIdentifier, "x"}, {firebirdkBlank, " "}, {firebirdkString, "'41'"}}},
        {"'it''s'", {{firebirdkString, "'it''s'"}}},
        {"0x1F", {{firebirdkHexNumber, "0x1F"}}},
        {"|", {{firebirdkConcat, "|", true}}},
        {"!", {{firebirdkNotLess, "!", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Scan(QString::fromLatin1(c.Text)), c.Tokens);
    }
}

} // namespace firebird_tests
