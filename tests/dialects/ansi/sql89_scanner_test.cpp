/*
 * Fixes the SQL-89 token numbers at compile time and checks how the scanner cuts short texts into
 * tokens. The case table lists complete results, blanks included, and one test compares each row
 * with what the scanner returns. Many rows deal with hyphenated names such as ROW-COUNT, where the
 * scanner has to choose between one long token and a name followed by a minus. A further test
 * feeds the keyword table back through the scanner in upper case.
 */
#include "dialects/ansi/sql89_scanner.h"
#include "dialects/ansi/sql89_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace ansi_tests::sql89_scanner {

// The numbers stored decisions and tests rely on.
static_assert(sql89kInteger == 3 && sql89kDecimal == 4 && sql89kIdentifier == 5);
// A hexadecimal number has a kind of its own here, which puts the string at 8, while SQL:2003 has
// it at 7. Kinds of one dialect must not be used with another's scanner.
static_assert(sql89kQuotedIdentifier == 6 && sql89kHexNumber == 7 && sql89kString == 8);
static_assert(sql89kQuestionParameter == 9 && sql89kColonParameter == 10);
static_assert(sql89kAtParameter == 11 && sql89kKeyword("avg") == 12);
static_assert(sql89kLineComment == 22 && sql89kBlockComment == 23 && sql89kSemicolon == 24);
static_assert(sql89kKeyword("select") == 38 && sql89kKeyword("~") == 62 && sql89kDot == 92);
static_assert(sql89kKeyword("ada") == 93 && sql89kCatalogName == 95);
static_assert(sql89kCharacterSetName == 97 && sql89kMessageOctetLength == 120);
static_assert(sql89kRowCount == 133 && sql89kTableName == 139);
static_assert(sql89kKeyword("unnamed") == 142 && sql89kKeyword("system_user") == 146);
static_assert(sql89kNotEqual == 147 && sql89kBangEqual == 148 && sql89kGreater == 154);
static_assert(sql89kOther == 155);

// Hyphenated names such as ROW-COUNT have constants of their own in the checks above, besides the
// words looked up through sql89kKeyword.
constexpr std::size_t kKeywordCount = 87;

using Scanned = TqvKitScanned;

struct ScannerCase {
    const char* Text;
    std::vector<Scanned> Tokens;
};

// Once a hyphen follows a word that begins a hyphenated name, the scanner stays with that name:
// "row-1" is an unfinished ROW-COUNT and then 1, while "row - 1" with blanks is a name, a minus
// and a number. No word boundary is needed at the end, so "row-counts" leaves an s behind. An
// unfinished name still gets a definite kind, as "message-" counts as MESSAGE-TEXT. In bracketed
// parameters a doubled closing bracket stays inside, so "?[a]]b]" is one token.
const ScannerCase kCases[] = {
    {"select", {{sql89kKeyword("select"), "select", false}}},
    {"Row-Count", {{sql89kRowCount, "Row-Count", false}}},
    {"row-counts", {{sql89kRowCount, "row-count", false}, {sql89kIdentifier, "s", false}}},
    {"row-1", {{sql89kRowCount, "row-", true}, {sql89kInteger, "1", false}}},
    {"row_count", {{sql89kIdentifier, "row_count", false}}},
    {"rows", {{sql89kIdentifier, "rows", false}}},
    {"row - 1",
     {{sql89kIdentifier, "row", false},
      {sql89kBlank, " ", false},
      {sql89kMinus, "-", false},
      {sql89kBlank, " ", false},
      {sql89kInteger, "1", false}}},
    {"character-set-x",
     {{sql89kCharacterSetName, "character-set-", true}, {sql89kIdentifier, "x", false}}},
    {"character-set-c", {{sql89kCharacterSetCatalog, "character-set-c", true}}},
    {"character", {{sql89kKeyword("character"), "character", false}}},
    {"table-name2", {{sql89kTableName, "table-name", false}, {sql89kInteger, "2", false}}},
    {"table--x",
     {{sql89kTableName, "table-", true},
      {sql89kMinus, "-", false},
      {sql89kIdentifier, "x", false}}},
    {"message-octet-", {{sql89kMessageOctetLength, "message-octet-", true}}},
    {"message-", {{sql89kMessageText, "message-", true}}},
    {"datetime-", {{sql89kDatetimeIntervalCode, "datetime-", true}}},
    {"?[a]]b]", {{sql89kQuestionParameter, "?[a]]b]", false}}},
    {":[order date]", {{sql89kColonParameter, ":[order date]", false}}},
    {"?[open", {{sql89kQuestionParameter, "?[open", true}}},
    {"@=", {{sql89kAtParameter, "@", false}, {sql89kEqual, "=", false}}},
    {"0x1F", {{sql89kHexNumber, "0x1F", false}}},
    {"0xg", {{sql89kHexNumber, "0x", true}, {sql89kIdentifier, "g", false}}},
    {"1.5e-", {{sql89kDecimal, "1.5e-", true}}},
    {"t.*", {{sql89kKeyword("t"), "t", false}, {sql89kDotStar, ".*", false}}},
    {"join", {{sql89kIdentifier, "join", false}}},
    {"!", {{sql89kBangEqual, "!", true}}},
    {"|", {{sql89kConcat, "|", true}}},
    {"#", {{sql89kOther, "#", false}}},
};

TEST(SQL89ScannerTest, TokensOfTheTable) {
    // A mismatch is reported with its text and the loop goes on, so one run shows all the rows
    // that fail.
    for (const ScannerCase& testCase : kCases)
        EXPECT_EQ(qvKitScan<SQL89Scanner>(QString::fromUtf8(testCase.Text)), testCase.Tokens)
            << testCase.Text;
}

TEST(SQL89ScannerTest, EveryKeywordIsFoundInAnyCase) {
    EXPECT_EQ(kqvSQL89Keywords.size(), kKeywordCount);
    for (const auto& [word, kind] : kqvSQL89Keywords) {
        const QString text = QString::fromLatin1(word.data(), qsizetype(word.size()));
        // Only the first token is examined; the upper-case word has to give the kind stored beside
        // it in the table.
        EXPECT_EQ(qvKitScan<SQL89Scanner>(text.toUpper()).front().Kind, kind) << word;
    }
}

} // namespace ansi_tests::sql89_scanner
