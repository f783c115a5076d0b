/*
 * Checks how the SQLite scanner cuts text into tokens, working on the scanner alone with no parser
 * or provider. Two tables drive most of it: one of texts that must come out as a single token, and
 * one of texts that must split in a given way, both compared by kind, text and the partial flag.
 * Line and column are not part of that comparison, so the last test builds a scanner directly and
 * reads its tokens by index. Blanks, line ends and comments are tokens as well, which matters when
 * counting indexes.
 */
#include "dialects/sqlite/sqlite_scanner.h"
#include "dialects/sqlite/sqlite_tokens.h"
#include "kit/kit_scan.h"

#include "qt_print.h"

#include <gtest/gtest.h>

#include <vector>

namespace sqlite_scanner_tests {

using Scanned = TqvKitScanned;

// Init must follow Create, since it supplies the text. The caller owns the scanner and must keep
// it while using the token pointers taken from it.
std::unique_ptr<SQLiteScanner> ScannerOn(const QString& AText) {
    std::unique_ptr<SQLiteScanner> scanner = TqvBaseScanner::Create<SQLiteScanner>();
    scanner->Init(AText);
    return scanner;
}

// Every token of the text but the end of input.
std::vector<Scanned> Scan(const QString& AText) {
    return qvKitScan<SQLiteScanner>(AText);
}

struct OneTokenCase {
    const char* Text;
    int Kind;
    // True when the input ends before the token is complete, as in an unclosed quote or a number
    // with nothing after its exponent sign.
    bool Partial;
};

// Each text must give exactly one token that covers all of it. Keywords match in any letter case,
// so select and SeLeCt share kind 126. An unfinished "0x" or "1e" keeps its number kind and is
// flagged partial, while an unclosed block comment is not flagged. Block comments nest: the first
// closing mark in the nested case does not end the token.
TEST(SQLiteScannerTest, ReadsEachFormAsOneTokenOfItsKind) {
    const OneTokenCase cases[] = {
        {"select", 126, false},
        {"SeLeCt", 126, false},
        {"avg", 18, false},
        {"real", 148, false},
        {"window", 155, false},
        {"following", 181, false},
        {"ts", 185, false},
        {"guid", 187, false},
        {"_rowid_", 241, false},
        {"datetime", 243, false},
        {"path", 244, false},
        {"$name", skIdentifier, false},
        {"~x", skIdentifier, false},
        {"~", skTilde, false},
        {"[a]]b]", skBracketIdentifier, false},
        {"[a\nb]", skBracketIdentifier, false},
        {"[open", skBracketIdentifier, true},
        {"\"a\"\"b\"", skQuotedIdentifier, false},
        {"`a``b`", skBackquotedIdentifier, false},
        {"`open", skBackquotedIdentifier, true},
        {"'it''s'", skString, false},
        {"'open", skString, true},
        {"0x1F", skHexNumber, false},
        {"0x", skHexNumber, true},
        {"42", skInteger, false},
        {"1.5e-3", skReal, false},
        {"1.", skReal, false},
        {".5", skReal, false},
        {"1e5", skReal, false},
        {"1e", skReal, true},
        {"1.5e-", skReal, true},
        {"?", skQuestionParameter, false},
        {"?1", skQuestionParameter, false},
        {"?[a b]", skQuestionParameter, false},
        {"?[open", skQuestionParameter, true},
        {":name", skColonParameter, false},
        {":a@b#c", skColonParameter, false},
        {":\"q\"", skColonParameter, false},
        {"@name", skAtParameter, false},
        {"?=", skQuestionEqual, false},
        {"!", skBang, false},
        {"!=", skBangEqual, false},
        {"==", skDoubleEqual, false},
        {"=", skEqual, false},
        {"<>", skNotEqual, false},
        {"<<", skShiftLeft, false},
        {">>", skShiftRight, false},
        {"<=", skLessEqual, false},
        {">=", skGreaterEqual, false},
        {"||", skConcat, false},
        {"|", skBar, false},
        {".*", skDotStar, false},
        {".", skDot, false},
        {"{", skLBrace, false},
        {"}", skRBrace, false},
        {"^", skNoSymbol, false},
        {"#", skNoSymbol, false},
        {"]", skNoSymbol, false},
        {"\\", skNoSymbol, false},
        {"/* a /* b */ c */", skBlockComment, false},
        {"/* open", skBlockComment, false},
        {"--x", skLineComment, false},
        {"  \t", skBlank, false},
    };
    for (const OneTokenCase& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        EXPECT_EQ(Scan(text), (std::vector<Scanned>{{c.Kind, text, c.Partial}})) << c.Text;
    }
}

// The expected tokens, put end to end, give back the whole text, blanks and line ends included.
struct SplitCase {
    const char* Text;
    std::vector<Scanned> Tokens;
};

// These are the places where a longer token might be expected. In 00x1 the hex prefix does not
// start the number, so 00 is an integer and x1 a name. A question mark joins a bracketed name but
// not a backquoted one. A dot and star are one token only when nothing stands between them.
TEST(SQLiteScannerTest, SplitsTextsIntoTheirTokens) {
    const SplitCase cases[] = {
        // a blob literal, which the dialect does not read: one token no rule takes
        {"x'41'", {{skNoSymbol, "x'41'", false}}},
        {"b'01'", {{skIdentifier, "b", false}, {skString, "'01'", false}}},
        {"a#b", {{skIdentifier, "a", false}, {skNoSymbol, "#", false}, {skIdentifier, "b", false}}},
        {"00x1", {{skInteger, "00", false}, {skIdentifier, "x1", false}}},
        {"a=b", {{skIdentifier, "a", false}, {skEqual, "=", false}, {skIdentifier, "b", false}}},
        {"?`a`", {{skQuestionParameter, "?", false}, {skBackquotedIdentifier, "`a`", false}}},
        {"--x\r\ny",
         {{skLineComment, "--x", false}, {skNewLine, "\r\n", false}, {skIdentifier, "y", false}}},
        {"tb.*", {{skIdentifier, "tb", false}, {skDotStar, ".*", false}}},
        {"tb . *",
         {{skIdentifier, "tb", false},
          {skBlank, " ", false},
          {skDot, ".", false},
          {skBlank, " ", false},
          {skStar, "*", false}}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(Scan(QString::fromUtf8(c.Text)), c.Tokens) << c.Text;
}

TEST(SQLiteScannerTest, GivesPositionsAndKeepsTheLineOfMultiLineTokens) {
    std::unique_ptr<SQLiteScanner> empty = ScannerOn(QString());
    ASSERT_EQ(empty->Count(), 1);
    EXPECT_EQ(empty->GetToken(0)->kind, skEof);
    EXPECT_EQ(empty->GetToken(0)->pos.line, 1);
    EXPECT_EQ(empty->GetToken(0)->pos.col, 1);

    // The string spans two lines; the token after it keeps the string's line.
    std::unique_ptr<SQLiteScanner> scanner = ScannerOn(QStringLiteral("a 'x\ny' b\n/\nc"));
    // Blanks and line ends take an index each: a, blank, string, blank, b puts b at 4, and the
    // slash and c follow at 6 and 8.
    const TqvToken* b = scanner->GetToken(4);
    EXPECT_EQ(b->val, "b");
    EXPECT_EQ(b->pos.line, 1);
    const TqvToken* slash = scanner->GetToken(6);
    EXPECT_EQ(slash->kind, skSlash);
    EXPECT_EQ(slash->pos.line, 2);
    const TqvToken* c = scanner->GetToken(8);
    EXPECT_EQ(c->val, "c");
    EXPECT_EQ(c->pos.line, 3);
    EXPECT_EQ(c->pos.col, 1);
}

} // namespace sqlite_scanner_tests
