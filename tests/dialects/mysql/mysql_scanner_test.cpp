#include "dialects/mysql/mysql_scanner.h"
#include "dialects/mysql/mysql_tokens.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Scanned {
    int Kind;
    QString Text;
    bool Partial;

    bool operator==(const Scanned&) const = default;
};

void PrintTo(const Scanned& AToken, std::ostream* AOut) {
    *AOut << "{" << AToken.Kind << ", \"" << AToken.Text.toStdString() << "\""
          << (AToken.Partial ? ", partial" : "") << "}";
}

enum class Quotes { Plain, Ansi };

std::unique_ptr<TqvBaseScanner> MakeScanner(Quotes AQuotes) {
    if (AQuotes == Quotes::Ansi)
        return TqvBaseScanner::Create<MYSQLANSIScanner>();
    return TqvBaseScanner::Create<MYSQLScanner>();
}

// Every token of the text but the end of input.
std::vector<Scanned> Scan(const QString& AText, Quotes AQuotes = Quotes::Plain) {
    std::unique_ptr<TqvBaseScanner> scanner = MakeScanner(AQuotes);
    scanner->Init(AText);
    std::vector<Scanned> tokens;
    const int count = scanner->Count();
    for (int i = 0; i + 1 < count; ++i) {
        const TqvToken* token = scanner->GetToken(i);
        tokens.push_back({token->kind, token->val, token->partial});
    }
    return tokens;
}

struct ScanCase {
    const char* Text;
    std::vector<Scanned> Tokens;
    Quotes Mode = Quotes::Plain;
};

constexpr int kId = mkIdentifier;
constexpr int kString = mkStringLiteral;
constexpr int kReal = mkRealNumber;
constexpr int kInt = mkIntNumber;
constexpr int kUser = mkUserVariable;

TEST(MySqlScannerTest, CutsEachFormAsTheDialectReadsIt) {
    const ScanCase cases[] = {
        {"SELECT", {{mkKeyword("select"), "SELECT", false}}},
        {"Select", {{189, "Select", false}}},
        {"localtimestamp", {{416, "localtimestamp", false}}},
        {"\"abc\"", {{kString, "\"abc\"", false}}},
        {"\"abc\"", {{mkQuotedIdentifier, "\"abc\"", false}}, Quotes::Ansi},
        {"`a``b`", {{mkBackquotedIdentifier, "`a``b`", false}}},
        {"`a``b`", {{mkBackquotedIdentifier, "`a``b`", false}}, Quotes::Ansi},
        {"'it''s'", {{kString, "'it''s'", false}}},
        {"'it\\'s'", {{kString, "'it\\'s'", false}}},
        {"'a\\\\'", {{kString, "'a\\\\'", false}}},
        {"'a\\\\' x", {{kString, "'a\\\\' x", true}}},
        {"'a''", {{kString, "'a''", true}}},
        {"\"a\\\"", {{mkQuotedIdentifier, "\"a\\\"", false}}, Quotes::Ansi},
        {"\"a\"\"b\"", {{mkQuotedIdentifier, "\"a\"\"b\"", false}}, Quotes::Ansi},
        {"0x1F", {{mkHexNumber, "0x1F", false}}},
        {"0X1f", {{mkHexNumber, "0X1f", false}}},
        {"0x", {{mkHexNumber, "0x", true}}},
        {"00x1", {{kInt, "00", false}, {kId, "x1", false}}},
        {"1.", {{kReal, "1.", false}}},
        {"1.5e-3", {{kReal, "1.5e-3", false}}},
        {".5E+2", {{kReal, ".5E+2", false}}},
        {"1.e5", {{kReal, "1.e5", false}}},
        {"1e", {{kReal, "1e", true}}},
        {"1e+", {{kReal, "1e+", true}}},
        {"1.2.3", {{kReal, "1.2", false}, {kReal, ".3", false}}},
        {"1abc", {{kInt, "1", false}, {kId, "abc", false}}},
        {"x.*", {{kId, "x", false}, {mkDotStar, ".*", false}}},
        {".e5", {{mkDot, ".", false}, {kId, "e5", false}}},
        {"?", {{mkParameter, "?", false}}},
        {":", {{mkBindVariable, ":", false}}},
        {"@", {{kUser, "@", false}}},
        {"?=", {{mkQuestionEqual, "?=", false}}},
        {":=", {{mkAssign, ":=", false}}},
        {"&&", {{mkAndAnd, "&&", false}}},
        {"&", {{mkAmpersand, "&", false}}},
        {"&x", {{mkAmpersandVariable, "&x", false}}},
        {"@x1", {{kUser, "@x1", false}}},
        {"@@version", {{kUser, "@", false}, {kUser, "@version", false}}},
        {"@`a b`", {{kUser, "@`a b`", false}}},
        {"@\"a\"", {{kUser, "@\"a\"", false}}, Quotes::Ansi},
        {"@\"a\"", {{kUser, "@", false}, {kString, "\"a\"", false}}},
        {"$x _x", {{kId, "$x", false}, {mkSpace, " ", false}, {kId, "_x", false}}},
        {"x#y", {{kId, "x", false}, {mkHashComment, "#y", false}}},
        {"a--b", {{kId, "a", false}, {mkLineComment, "--b", false}}},
        {"a-b", {{kId, "a", false}, {mkMinus, "-", false}, {kId, "b", false}}},
        {"a->>'$.x'",
         {{kId, "a", false}, {mkDoubleArrow, "->>", false}, {kString, "'$.x'", false}}},
        {"a->b", {{kId, "a", false}, {mkArrow, "->", false}, {kId, "b", false}}},
        {"/* a /* b */ c */", {{mkBlockComment, "/* a /* b */ c */", false}}},
        {"/* a", {{mkBlockComment, "/* a", false}}},
        {"a/b", {{kId, "a", false}, {mkSlash, "/", false}, {kId, "b", false}}},
        {"a|b", {{kId, "a", false}, {mkBar, "|", false}, {kId, "b", false}}},
        {"a||b", {{kId, "a", false}, {mkConcat, "||", false}, {kId, "b", false}}},
        {"<=> << >> <> <= >=",
         {{mkNullSafeEqual, "<=>", false},
          {mkSpace, " ", false},
          {mkShiftLeft, "<<", false},
          {mkSpace, " ", false},
          {mkShiftRight, ">>", false},
          {mkSpace, " ", false},
          {mkNotEqual, "<>", false},
          {mkSpace, " ", false},
          {mkLessEqual, "<=", false},
          {mkSpace, " ", false},
          {mkGreaterEqual, ">=", false}}},
        {"! =", {{mkBangEqual, "!", true}, {mkSpace, " ", false}, {mkEqual, "=", false}}},
        {"!< !> ^ ~ %",
         {{mkNotLess, "!<", false},
          {mkSpace, " ", false},
          {mkNotGreater, "!>", false},
          {mkSpace, " ", false},
          {mkCaret, "^", false},
          {mkSpace, " ", false},
          {mkTilde, "~", false},
          {mkSpace, " ", false},
          {mkPercent, "%", false}}},
        {"[x]", {{mkUnknownChar, "[", false}, {kId, "x", false}, {mkUnknownChar, "]", false}}},
        {"\\", {{mkUnknownChar, "\\", false}}},
        {"a\u00A0b", {{kId, "a", false}, {mkSpace, "\u00A0", false}, {kId, "b", false}}},
        {"c4f0e1d2b3a49587f6e5d4c3b2a19080",
         {{mkQuotedIdentifier, "c4f0e1d2b3a49587f6e5d4c3b2a19080", false}}},
        {"c4f0e1d2b3a49587f6e5d4c3b2a19080",
         {{kId, "c4f0e1d2b3a49587f6e5d4c3b2a19080", false}},
         Quotes::Ansi},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(Scan(QString::fromUtf8(c.Text), c.Mode), c.Tokens)
            << c.Text << (c.Mode == Quotes::Ansi ? " (ANSI quotes)" : "");
}

TEST(MySqlScannerTest, CountsLinesOfCommentsAndStringsButNotOfASlash) {
    std::unique_ptr<TqvBaseScanner> scanner = MakeScanner(Quotes::Plain);
    scanner->Init(QStringLiteral("a /\nb /* x\n y */ 'p\nq' c"));
    std::vector<int> lines;
    for (int i = 0; i + 1 < scanner->Count(); ++i) {
        const TqvToken* token = scanner->GetToken(i);
        if (token->kind == kId)
            lines.push_back(token->pos.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 4}));
}

TEST(MySqlScannerTest, KeepsKeywordKindsApartForTheTwoScanners) {
    EXPECT_EQ(Scan("DUAL", Quotes::Ansi), (std::vector<Scanned>{{81, "DUAL", false}}));
    EXPECT_EQ(Scan("dual"), (std::vector<Scanned>{{81, "dual", false}}));
    EXPECT_EQ(mkKeyword("timestampdiff"), 307);
    EXPECT_EQ(mkKeyword("cast"), 376);
}

} // namespace
