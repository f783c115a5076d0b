#include "dialects/universal/universal_scanner.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Scanned {
    int Kind;
    QString Text;
    bool Partial;
};

// Every token of the text but the end of input.
std::vector<Scanned> Scan(const QString& AText) {
    std::unique_ptr<UNIVERSALScanner> scanner = TqvBaseScanner::Create<UNIVERSALScanner>();
    scanner->Init(AText);
    std::vector<Scanned> tokens;
    const int count = scanner->Count();
    for (int i = 0; i + 1 < count; ++i) {
        const TqvToken* token = scanner->GetToken(i);
        tokens.push_back({token->kind, token->val, token->partial});
    }
    return tokens;
}

struct OneTokenCase {
    const char* Text;
    int Kind;
    bool Partial;
};

TEST(UniversalScannerTest, ReadsEachFormAsOneTokenOfItsKind) {
    const OneTokenCase cases[] = {
        {"select", ukKeyword("select"), false},
        {"SeLeCt", ukKeyword("select"), false},
        {"absent", 16, false},
        {"end", 112, false},
        {"epoch", 114, false},
        {"zone", 400, false},
        {"end-exec", ukEndExec, false},
        {"END-EXEC", ukEndExec, false},
        {"end-ex", ukEndExec, true},
        {"ending", ukIdentifier, false},
        {"e", ukIdentifier, false},
        {"~", ukTilde, false},
        {"~x", ukIdentifier, false},
        {"t", ukT, false},
        {"GUID", ukGuid, false},
        {"#tmp", ukIdentifier, false},
        {"a$b", ukIdentifier, false},
        {"[a]]b]", ukBracketIdentifier, false},
        {"[open", ukBracketIdentifier, true},
        {"\"q\"\"x\"", ukQuotedIdentifier, false},
        {"`b``x`", ukBackquotedIdentifier, false},
        {"'it''s'", ukString, false},
        {"'abc", ukString, true},
        {"'two\r\nlines'", ukString, false},
        {"0x1F", ukHexNumber, false},
        {"0X1f", ukHexNumber, false},
        {"0x", ukHexNumber, true},
        {"0123", ukInteger, false},
        {"1.", ukReal, false},
        {".5", ukReal, false},
        {"1e5", ukReal, false},
        {"1E+5", ukReal, false},
        {"1.5e-3", ukReal, false},
        {"1e", ukReal, true},
        {"1e+", ukReal, true},
        {":name", ukColonParameter, false},
        {":[my name]", ukColonParameter, false},
        {":[open", ukColonParameter, true},
        {"?", ukQuestionParameter, false},
        {"?1", ukQuestionParameter, false},
        {"?=", ukQuestionEqual, false},
        {"@@version", ukAtParameter, false},
        {"@\"x\"", ukAtParameter, false},
        {"@select", ukAtParameter, false},
        {".*", ukDotStar, false},
        {"||", ukConcat, false},
        {"|", ukConcat, true},
        {"!", ukBangEqual, true},
        {"!=", ukBangEqual, false},
        {"!<", ukNotLess, false},
        {"!>", ukNotGreater, false},
        {"<>", ukNotEqual, false},
        {"<=", ukLessEqual, false},
        {">=", ukGreaterEqual, false},
        {"$", ukNoSymbol, false},
        {"-- note", ukLineComment, false},
        {"/* a /* b */ c */", ukBlockComment, false},
        {"/* open", ukBlockComment, false},
    };
    for (const OneTokenCase& test : cases) {
        SCOPED_TRACE(test.Text);
        const QString text = QString::fromLatin1(test.Text);
        const std::vector<Scanned> tokens = Scan(text);
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(tokens[0].Kind, test.Kind);
        EXPECT_EQ(tokens[0].Text, text);
        EXPECT_EQ(tokens[0].Partial, test.Partial);
    }
}

TEST(UniversalScannerTest, SplitsWhereTheFormsEnd) {
    struct SplitCase {
        const char* Text;
        std::vector<int> Kinds;
    };
    const SplitCase cases[] = {
        {"t.*", {ukT, ukDotStar}},
        {"a.b", {ukIdentifier, ukDot, ukIdentifier}},
        {"::", {ukColonParameter, ukColonParameter}},
        {"$a", {ukNoSymbol, ukIdentifier}},
        {"$1", {ukNoSymbol, ukInteger}},
        {"1abc", {ukInteger, ukIdentifier}},
        {"N'abc'", {ukIdentifier, ukString}},
        {"E'abc'", {ukIdentifier, ukString}},
        {"end- x", {ukEndExec, ukBlank, ukIdentifier}},
        {"end-execx", {ukEndExec, ukIdentifier}},
        {"end x", {ukKeyword("end"), ukBlank, ukIdentifier}},
        {"~ a", {ukTilde, ukBlank, ukIdentifier}},
        {"a/b", {ukIdentifier, ukSlash, ukIdentifier}},
        {"a-b", {ukIdentifier, ukMinus, ukIdentifier}},
        {"--x\r\ny", {ukLineComment, ukNewLine, ukIdentifier}},
        {"1e x", {ukReal, ukBlank, ukIdentifier}},
        {"\"select\" [select] @select", {7, 2, 6, 2, 13}},
        {"a\xa0 b", {ukIdentifier, ukBlank, ukIdentifier}},
    };
    for (const SplitCase& test : cases) {
        SCOPED_TRACE(test.Text);
        std::vector<int> kinds;
        for (const Scanned& token : Scan(QString::fromLatin1(test.Text)))
            kinds.push_back(token.Kind);
        EXPECT_EQ(kinds, test.Kinds);
    }
}

TEST(UniversalScannerTest, KeepsTheLetterCaseOfKeywords) {
    const std::vector<Scanned> tokens = Scan(QStringLiteral("SeLeCt"));
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].Text, "SeLeCt");
}

// Lines count at line breaks outside strings, inside block comments too; a
// column counts from the last line break.
TEST(UniversalScannerTest, CountsLinesAndColumns) {
    std::unique_ptr<UNIVERSALScanner> scanner = TqvBaseScanner::Create<UNIVERSALScanner>();
    scanner->Init(QStringLiteral("a /* x\r\ny\nz */ b 'p\nq' c/\r\nw"));
    struct Where {
        const char* Text;
        int Pos;
        int Line;
        int Column;
    };
    const Where expected[] = {{"a", 0, 1, 1}, {"b", 15, 3, 6}, {"c", 23, 3, 14}, {"w", 27, 4, 1}};
    int next = 0;
    for (int i = 0; i < scanner->Count(); ++i) {
        const TqvToken* token = scanner->GetToken(i);
        if (token->kind != ukIdentifier)
            continue;
        ASSERT_LT(next, 4);
        SCOPED_TRACE(expected[next].Text);
        EXPECT_EQ(token->val, QString::fromLatin1(expected[next].Text));
        EXPECT_EQ(token->pos.pos, expected[next].Pos);
        EXPECT_EQ(token->pos.line, expected[next].Line);
        EXPECT_EQ(token->pos.col, expected[next].Column);
        ++next;
    }
    EXPECT_EQ(next, 4);
}

TEST(UniversalScannerTest, EndsWithOneEndOfInputToken) {
    std::unique_ptr<UNIVERSALScanner> scanner = TqvBaseScanner::Create<UNIVERSALScanner>();
    scanner->Init(QString());
    ASSERT_EQ(scanner->Count(), 1);
    EXPECT_EQ(scanner->GetToken(0)->kind, ukEof);
    EXPECT_EQ(scanner->GetToken(5)->val, "EOF");
}

} // namespace
