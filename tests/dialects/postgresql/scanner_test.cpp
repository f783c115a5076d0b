/*
 * Checks how PGSQLScanner cuts a text into tokens, what it does with broken literals and where it
 * places tokens in the text. Most shapes go through one table of cases: ScanPostgreSQL scans each
 * text and the whole token list is compared. The line and end-of-input tests drive the scanner
 * directly, calling Init first and then reading tokens by index up to pgEof.
 */
#include "dialects/postgresql/postgresql_scanner.h"
#include "dialects/postgresql/postgresql_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using PgScanned = TqvKitScanned;

// Every token of the text but the end of input; blanks and line breaks included.
std::vector<PgScanned> ScanPostgreSQL(const QString& AText) {
    return qvKitScan<PGSQLScanner>(AText);
}

// One text and its full token list. Blanks must be listed too, since the scan keeps them. The flag
// in a token is true where a literal was begun but could not be completed, as in "1e".
struct PgScanCase {
    const char* Text;
    std::vector<PgScanned> Tokens;
};

// Longer tokens win over shorter ones. A colon right before a digit starts a parameter, so
// "arr[1:2]" holds ":2", while "arr[1 : 2]" has a colon of its own. Operator characters run
// together: "a=-1" gives "=-", and "=--x" gives "=--" without opening a comment. A "$a$" with no
// closing twin falls back to an identifier.
TEST(PostgreSQLScannerTest, ReadsTheDialectsTokenShapes) {
    const PgScanCase cases[] = {
        {"a::int",
         {{pgIdentifier, "a", false},
          {pgDoubleColon, "::", false},
          {pgKeyword("int"), "int", false}}},
        {"SELECT", {{pgKeyword("select"), "SELECT", false}}},
        {"arr[1:2]",
         {{pgIdentifier, "arr", false},
          {pgLBracket, "[", false},
          {pgInteger, "1", false},
          {pgColonParameter, ":2", false},
          {pgRBracket, "]", false}}},
        {"arr[1 : 2]",
         {{pgIdentifier, "arr", false},
          {pgLBracket, "[", false},
          {pgInteger, "1", false},
          {pgBlank, " ", false},
          {pgKeyword(":"), ":", false},
          {pgBlank, " ", false},
          {pgInteger, "2", false},
          {pgRBracket, "]", false}}},
        {"$$a'b$$", {{pgString, "$$a'b$$", false}}},
        {"$fn$ select 1; $fn$", {{pgString, "$fn$ select 1; $fn$", false}}},
        {"$a$ x",
         {{pgIdentifier, "$a$", false}, {pgBlank, " ", false}, {pgIdentifier, "x", false}}},
        {"$1", {{pgKeyword("$"), "$", false}, {pgInteger, "1", false}}},
        {"$ 1", {{pgKeyword("$"), "$", false}, {pgBlank, " ", false}, {pgInteger, "1", false}}},
        {"/* a /* b */ c */e",
         {{pgBlockComment, "/* a /* b */ c */", false}, {pgIdentifier, "e", false}}},
        {"/* open", {{pgBlockComment, "/* open", false}}},
        {"a=-1", {{pgIdentifier, "a", false}, {pgOperator, "=-", false}, {pgInteger, "1", false}}},
        {"x||y",
         {{pgIdentifier, "x", false}, {pgOperator, "||", false}, {pgIdentifier, "y", false}}},
        {"=--x", {{pgOperator, "=--", false}, {pgIdentifier, "x", false}}},
        {"<> != >=",
         {{pgKeyword("<>"), "<>", false},
          {pgBlank, " ", false},
          {pgKeyword("!="), "!=", false},
          {pgBlank, " ", false},
          {pgKeyword(">="), ">=", false}}},
        {"1. .5 1e5 1.5e-3",
         {{pgFloat, "1.", false},
          {pgBlank, " ", false},
          {pgFloat, ".5", false},
          {pgBlank, " ", false},
          {pgFloat, "1e5", false},
          {pgBlank, " ", false},
          {pgFloat, "1.5e-3", false}}},
        {"1e", {{pgFloat, "1e", true}}},
        {"1x", {{pgInteger, "1", false}, {pgIdentifier, "x", false}}},
        {"0x'1F'", {{pgHexString, "0x'1F'", false}}},
        {"0x1F", {{pgHexString, "0x", true}, {pgInteger, "1", false}, {pgIdentifier, "F", false}}},
        {"b'0101'", {{pgBitString, "b'0101'", false}}},
        {"b'012'", {{pgBitString, "b'01", true}, {pgInteger, "2", false}, {pgString, "'", true}}},
        {"bx", {{pgIdentifier, "bx", false}}},
        {"E'abc'", {{pgEscapeString, "E'abc'", false}}},
        {"U&'d0061'", {{pgUnicodeString, "U&'d0061'", false}}},
        {"u&x", {{pgUnicodeString, "u&", true}, {pgIdentifier, "x", false}}},
        {"'it''s'", {{pgString, "'it''s'", false}}},
        {"'abc", {{pgString, "'abc", true}}},
        {"```", {{pgString, "```", false}}},
        {"`x", {{pgString, "`", true}, {pgIdentifier, "x", false}}},
        {"\\", {{pgNoSymbol, "\\", false}}},
        {"? ?a ?= :",
         {{pgQuestionParameter, "?", false},
          {pgBlank, " ", false},
          {pgQuestionParameter, "?a", false},
          {pgBlank, " ", false},
          {pgQuestionEqual, "?=", false},
          {pgBlank, " ", false},
          {pgKeyword(":"), ":", false}}},
        {"@ @v @\"q\"",
         {{pgOperator, "@", false},
          {pgBlank, " ", false},
          {pgAtVariable, "@v", false},
          {pgBlank, " ", false},
          {pgAtVariable, "@\"q\"", false}}},
        {"\"A\"\"b\"", {{pgQuotedIdentifier, "\"A\"\"b\"", false}}},
        {"s.* .",
         {{pgIdentifier, "s", false},
          {pgDotStar, ".*", false},
          {pgBlank, " ", false},
          {pgDot, ".", false}}},
    };
    for (const PgScanCase& test : cases) {
        SCOPED_TRACE(test.Text);
        // Comparing whole lists also catches a token too many or too few, not just a wrong kind,
        // text or flag.
        EXPECT_EQ(ScanPostgreSQL(QString::fromUtf8(test.Text)), test.Tokens);
    }
}

TEST(PostgreSQLScannerTest, CountsLinesOnlyOutsideStrings) {
    std::unique_ptr<PGSQLScanner> scanner = TqvBaseScanner::Create<PGSQLScanner>();
    scanner->Init(QStringLiteral("'a\nb' x -- c\r\n/* d\n */ y $$\n$$ z"));
    // These are borrowed pointers to the scanner's own tokens, so the scanner has to outlive the
    // list.
    std::vector<const TqvToken*> significant;
    for (int i = 0; scanner->GetToken(i)->kind != pgEof; ++i) {
        const TqvToken* token = scanner->GetToken(i);
        if (token->kind != pgBlank && token->kind != 1)
            significant.push_back(token);
    }
    // The seven are the quoted string, x, the line comment, the block comment, y, the
    // dollar-quoted string and z.
    ASSERT_EQ(significant.size(), 7u);
    EXPECT_EQ(significant[1]->val, "x");
    EXPECT_EQ(significant[1]->pos.line, 1);
    EXPECT_EQ(significant[2]->kind, pgLineComment);
    EXPECT_TRUE(significant[2]->isComment);
    EXPECT_EQ(significant[3]->kind, pgBlockComment);
    // The carriage return and line feed after the line comment make one line break, not two.
    EXPECT_EQ(significant[3]->pos.line, 2);
    EXPECT_EQ(significant[4]->val, "y");
    EXPECT_EQ(significant[4]->pos.line, 3);
    EXPECT_EQ(significant[5]->kind, pgString);
    // the token after the dollar quote keeps its offset and the line of the quote
    EXPECT_EQ(significant[6]->val, "z");
    EXPECT_EQ(significant[6]->pos.line, 3);
    // Offsets start at 0 and count every character, those in strings and both characters of the
    // \r\n included, even where the line number stands still.
    EXPECT_EQ(significant[6]->pos.pos, 31);
}

TEST(PostgreSQLScannerTest, EmptyTextIsTheEndOfInputAlone) {
    std::unique_ptr<PGSQLScanner> scanner = TqvBaseScanner::Create<PGSQLScanner>();
    scanner->Init(QString());
    // Count includes the closing pgEof token, so it is 1 even for a null string, and a loop that
    // runs until pgEof stops at once.
    ASSERT_EQ(scanner->Count(), 1);
    EXPECT_EQ(scanner->GetToken(0)->kind, pgEof);
    // The end token carries the text "EOF" rather than an empty one, so the end has to be
    // recognised by kind, not by val.
    EXPECT_EQ(scanner->GetToken(0)->val, "EOF");
}

} // namespace
