#include "dialects/universal/universal_scanner.h"
#include "dialects/universal/universal_token_tables.h"
#include "kit/kit_scan.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Scanned = TqvKitScanned;

// Every token of the text but the end of input.
std::vector<Scanned> Scan(const QString& AText) {
    return qvKitScan<UNIVERSALScanner>(AText);
}

// Every field of the token at index equals that of the expected one.
void ExpectSameToken(const TqvToken& AActual, const TqvToken& AExpected, int AIndex) {
    EXPECT_EQ(AActual.kind, AExpected.kind) << AIndex;
    EXPECT_EQ(AActual.val, AExpected.val) << AIndex;
    EXPECT_EQ(AActual.pos.pos, AExpected.pos.pos) << AIndex;
    EXPECT_EQ(AActual.pos.line, AExpected.pos.line) << AIndex;
    EXPECT_EQ(AActual.pos.col, AExpected.pos.col) << AIndex;
    EXPECT_EQ(AActual.isComment, AExpected.isComment) << AIndex;
    EXPECT_EQ(AActual.partial, AExpected.partial) << AIndex;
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
        {"a_name_longer_than_thirty_two_code_units", ukIdentifier, false},
        {"'a string longer than thirty two code units'", ukString, false},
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
        {"N'abc'", {ukString}},
        {"x'41' B'01' n'' xy'1'",
         {ukHexNumber, ukBlank, ukHexNumber, ukBlank, ukString, ukBlank, ukIdentifier, ukString}},
        {"E'abc'", {ukIdentifier, ukString}},
        {"end- x", {ukEndExec, ukBlank, ukIdentifier}},
        {"end-execx", {ukEndExec, ukIdentifier}},
        {"end x", {ukKeyword("end"), ukBlank, ukIdentifier}},
        {"~ a", {ukTilde, ukBlank, ukIdentifier}},
        {"a/b", {ukIdentifier, ukSlash, ukIdentifier}},
        {"a-b", {ukIdentifier, ukMinus, ukIdentifier}},
        {"--x\r\ny", {ukLineComment, ukNewLine, ukIdentifier}},
        {"a-/b/-c-",
         {ukIdentifier, ukMinus, ukSlash, ukIdentifier, ukSlash, ukMinus, ukIdentifier, ukMinus}},
        {"a-- b\n/", {ukIdentifier, ukLineComment, ukNewLine, ukSlash}},
        {"a/* b */-/", {ukIdentifier, ukBlockComment, ukMinus, ukSlash}},
        {"1e x", {ukReal, ukBlank, ukIdentifier}},
        {"\"select\" [select] @select", {7, 2, 6, 2, 13}},
        {"a\xa0 b", {ukIdentifier, ukBlank, ukIdentifier}},
        {"e-1 endx- Else-e",
         {ukIdentifier, ukMinus, ukInteger, ukBlank, ukIdentifier, ukMinus, ukBlank,
          ukKeyword("else"), ukMinus, ukIdentifier}},
        {"12.5 12E5 12e 12.", {ukReal, ukBlank, ukReal, ukBlank, ukReal, ukBlank, ukReal}},
        {"a.5 a.* a. 1.a",
         {ukIdentifier, ukReal, ukBlank, ukIdentifier, ukDotStar, ukBlank, ukIdentifier, ukDot,
          ukBlank, ukReal, ukIdentifier}},
        {"12a;(x)", {ukInteger, ukIdentifier, ukSemicolon, ukLParen, ukIdentifier, ukRParen}},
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

// Keywords are found whatever the letter case, beyond ASCII too (the Kelvin sign is a
// capital K), the same on a fresh scanner and on one that has read them before.
TEST(UniversalScannerTest, FindsKeywordsInAnyLetterCase) {
    struct KeywordCase {
        const char16_t* Text;
        int Kind;
    };
    const KeywordCase cases[] = {
        {u"select", ukKeyword("select")},
        {u"SELECT", ukKeyword("select")},
        {u"sElEcT", ukKeyword("select")},
        {u"\u212Aey", ukKeyword("key")},
        {u"KEY", ukKeyword("key")},
        {u"\u017Felect", ukIdentifier}, // a long s lower-cases to itself
        {u"SELECT\u00C9", ukIdentifier},
        {u"\u00C9ND", ukIdentifier},
        {u"T", ukT},
        {u"Guid", ukGuid},
        {u"SQL_INTERVAL_MINUTE_TO_SECOND", ukKeyword("sql_interval_minute_to_second")},
    };
    std::unique_ptr<UNIVERSALScanner> reused = TqvBaseScanner::Create<UNIVERSALScanner>();
    for (int round = 0; round < 2; ++round) {
        for (const KeywordCase& test : cases) {
            const QString text = QString::fromUtf16(test.Text);
            SCOPED_TRACE(text.toStdString());
            const std::vector<Scanned> fresh = Scan(text);
            ASSERT_EQ(fresh.size(), 1u);
            EXPECT_EQ(fresh[0].Kind, test.Kind);
            EXPECT_EQ(fresh[0].Text, text);
            reused->Init(text + QStringLiteral(" ") + text);
            for (int i : {0, 2}) {
                EXPECT_EQ(reused->GetToken(i)->kind, test.Kind);
                EXPECT_EQ(reused->GetToken(i)->val, text);
            }
        }
    }
}

// Every code unit belongs to the classes of its lower-cased form: an identifier
// character continues a name, a blank character a run of blanks.
TEST(UniversalScannerTest, ClassifiesEveryCodeUnitByItsLowerCase) {
    const auto isIdentifierChar = [](int c) {
        return c == 0 || c == '#' || c == '$' || (c >= '0' && c <= '9') || (c >= '@' && c <= 'Z') ||
               c == '_' || (c >= 'a' && c <= 'z') || (c >= '~' && c <= 159) || c >= 161;
    };
    const auto isBlank = [](int c) {
        return (c >= 1 && c <= 32 && c != '\n' && c != '\r') || c == 160;
    };
    std::unique_ptr<UNIVERSALScanner> scanner = TqvBaseScanner::Create<UNIVERSALScanner>();
    for (int unit = 0; unit < 0x10000; ++unit) {
        const QChar c{char16_t(unit)};
        const int lower = c.toLower().unicode();
        scanner->Init(QStringLiteral("a") + c);
        ASSERT_EQ(scanner->GetToken(0)->val.size(), isIdentifierChar(lower) ? 2 : 1) << unit;
        scanner->Init(QStringLiteral(" ") + c);
        ASSERT_EQ(scanner->GetToken(0)->val.size(), isBlank(lower) ? 2 : 1) << unit;
        // long names are tested many code units at a time
        scanner->Init(QStringLiteral("abcdefgh") + c + QStringLiteral("ijklmnopqrstuvwxyz"));
        ASSERT_EQ(scanner->GetToken(0)->val.size(), isIdentifierChar(lower) ? 27 : 8) << unit;
    }
}

// A scanner that has read other texts before gives the same tokens as a fresh one.
TEST(UniversalScannerTest, AReusedScannerReadsLikeAFreshOne) {
    const QStringList texts{
        QStringLiteral("select t03.row_id, T03.Row_Id from t03 where t03.x = 'abc'"),
        QStringLiteral("SELECT \"t03\", [row_id] FROM T03 -- t03\r\nWHERE row_id <> 1.5e3"),
        QStringLiteral("select   /* t03\n */ case when not a then end from x  where 'abc' = abc"),
        QString(40, QLatin1Char('n')) + QStringLiteral(" ") + QString(40, QLatin1Char('n')),
    };
    std::unique_ptr<UNIVERSALScanner> reused = TqvBaseScanner::Create<UNIVERSALScanner>();
    for (int round = 0; round < 3; ++round) {
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            std::unique_ptr<UNIVERSALScanner> fresh = TqvBaseScanner::Create<UNIVERSALScanner>();
            fresh->Init(text);
            reused->Init(text);
            ASSERT_EQ(reused->Count(), fresh->Count());
            for (int i = 0; i < fresh->Count(); ++i) {
                ExpectSameToken(*reused->GetToken(i), *fresh->GetToken(i), i);
            }
        }
    }
}

// Tokens asked for one at a time, or past the end first and then from the back, are
// those of a scanner that read the whole text at once.
TEST(UniversalScannerTest, ReadsTheSameTokensInAnyOrderOfAsking) {
    const QString text =
        QStringLiteral("select a.b, 'x''y' /* c\n */ from [t] -- z\r\nwhere a<>1.5e3");
    std::unique_ptr<UNIVERSALScanner> whole = TqvBaseScanner::Create<UNIVERSALScanner>();
    whole->Init(text);
    const int count = whole->Count();
    std::unique_ptr<UNIVERSALScanner> stepping = TqvBaseScanner::Create<UNIVERSALScanner>();
    std::unique_ptr<UNIVERSALScanner> backwards = TqvBaseScanner::Create<UNIVERSALScanner>();
    stepping->Init(text);
    backwards->Init(text);
    EXPECT_EQ(backwards->GetToken(count + 3)->kind, ukEof);
    for (int i = 0; i < count; ++i) {
        ExpectSameToken(*stepping->GetToken(i), *whole->GetToken(i), i);
        const int back = count - 1 - i;
        ExpectSameToken(*backwards->GetToken(back), *whole->GetToken(back), back);
    }
    EXPECT_EQ(stepping->Count(), count);
}

// A stretch of tokens asked for at once is read through its last token and no further;
// the reading goes on from there as if the tokens had been asked for one by one.
TEST(UniversalScannerTest, ReadsAStretchThroughItsLastTokenOnly) {
    const QString text = QStringLiteral("a bc\r\nd.e 12 'f'");
    std::unique_ptr<UNIVERSALScanner> whole = TqvBaseScanner::Create<UNIVERSALScanner>();
    whole->Init(text);
    const int count = whole->Count();
    std::unique_ptr<UNIVERSALScanner> scanner = TqvBaseScanner::Create<UNIVERSALScanner>();
    scanner->Init(text);
    EXPECT_EQ(scanner->TokenIfRead(0), nullptr);
    EXPECT_EQ(scanner->TokensThrough(3).size(), 4u);
    EXPECT_EQ(scanner->TokenIfRead(4), nullptr);
    EXPECT_EQ(scanner->TokensThrough(1).size(), 4u);
    EXPECT_EQ(scanner->TokensThrough(6).size(), 7u);
    const std::span<TqvToken* const> tokens = scanner->TokensThrough(count + 5);
    ASSERT_EQ(int(tokens.size()), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(scanner->TokenIfRead(i), tokens[std::size_t(i)]);
        ExpectSameToken(*tokens[std::size_t(i)], *whole->GetToken(i), i);
    }
}

// However many tokens are asked for at a time, where a stretch of them may end within a
// qualified name or before a blank, the tokens are those of the whole text read at once.
TEST(UniversalScannerTest, ReadsTheSameTokensInStretchesOfAnyLength) {
    const QString text = QStringLiteral(
        "select t03.row_id, c.x.y from t03 a where a.b = c.d and (e.f) > 1 or g.h.i -- j\r\n"
        "k.l/*m*/, n. o .p q.1 r.* s.e t.end-exec  u\t v");
    std::unique_ptr<UNIVERSALScanner> whole = TqvBaseScanner::Create<UNIVERSALScanner>();
    whole->Init(text);
    const int count = whole->Count();
    std::unique_ptr<UNIVERSALScanner> scanner = TqvBaseScanner::Create<UNIVERSALScanner>();
    for (int stretch = 1; stretch <= 8; ++stretch) {
        SCOPED_TRACE(stretch);
        scanner->Init(text);
        for (int last = stretch - 1; last < count + stretch; last += stretch) {
            const std::span<TqvToken* const> read = scanner->TokensThrough(last);
            ASSERT_EQ(int(read.size()), std::min(last + 1, count));
        }
        for (int i = 0; i < count; ++i)
            ExpectSameToken(*scanner->GetToken(i), *whole->GetToken(i), i);
    }
}

// Reads every token through the general reading alone, one NextToken call each, which
// the list's fast reading of plain tokens (names, blanks, symbols, integers) must match.
class TqvGeneralReading : public UNIVERSALScanner {
public:
    std::vector<TqvToken> ReadAll(const QString& AText) {
        Init(AText);
        std::vector<TqvToken> read;
        for (;;) {
            std::unique_ptr<TqvToken> token = NextToken();
            if (token->kind == ukEof)
                return read;
            read.push_back(*token);
        }
    }
};

// The plain tokens next to every other form, at the end of the text and before it, in
// both letter cases, beyond ASCII and across line breaks, read as the general reading
// reads them.
TEST(UniversalScannerTest, ReadsPlainTokensAsTheGeneralReadingDoes) {
    using namespace std::string_view_literals;
    const std::u16string_view texts[] = {
        u"select t03.row_id, T03.Row_Id from t03 where t03.x = 'abc'"sv,
        u"a-b a--b\r\nc a/b a/*b*/c -1 +2 (x) {y} ;%*=,"sv,
        u"e e- e-1 end-exec end-ex endx- E-f ENDING"sv,
        u"1 12 123.5 12e3 12E 0x1f 0 .5 .* a.b a. ."sv,
        u"  \t \u00a0 x\u00a0\u00a0y \r\n\n\r z  "sv,
        u"\u00e9t\u00e9 caf\u00e9 \u212Aey KEY \u017Fx ~ ~x #a $b a$ @c :d ?e"sv,
        u"not not x case when a then b end ( ( ) ) { }"sv,
        u"a_name_longer_than_thirty_two_code_units_ a_name_longer_than_thirty_two_code_units_"sv,
        u"abcdefgh#ijklmnop$q@rstuvwxyz\u00e9abcdefgh abcdefg\u00a0hijklmnopq ~abcdefghijk~"sv,
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789 abcdefg.hijklmnop abcdefghijklmnop"sv,
        u"x\u0000y \u0000 [b] \"q\" `r` 'unclosed"sv,
        u"abc\u0000 abcd\u0000e e\u0000 endx\u0000- 1\u00002 \u0000\u0000a"sv,
        u"a.b.c a.1 a.* a.e a.end-exec a.ex-1 x. .y a .b a.#b a.@c a.\u00e9 a.[b] a.\"c\""sv,
        u"t03.row_id, c.x) s1.city\tf(a.b)  g(x.y ) a.b--c\r\na.b/*c*/ a.b-c a.b/c"sv,
        u"a  b\tc \u00a0d ,e (f ) g, \u0000 h"sv,
        u"t"sv,
        u"12"sv,
        u" "sv,
        u"-"sv,
    };
    std::unique_ptr<UNIVERSALScanner> listed = TqvBaseScanner::Create<UNIVERSALScanner>();
    std::unique_ptr<TqvGeneralReading> general = TqvBaseScanner::Create<TqvGeneralReading>();
    for (const std::u16string_view text : texts) {
        const QString source = QString::fromUtf16(text.data(), qsizetype(text.size()));
        SCOPED_TRACE(source.toStdString());
        const std::vector<TqvToken> expected = general->ReadAll(source);
        listed->Init(source);
        ASSERT_EQ(listed->Count(), int(expected.size()) + 1);
        for (int i = 0; i < int(expected.size()); ++i)
            ExpectSameToken(*listed->GetToken(i), expected[std::size_t(i)], i);
    }
}

// A text that is the start of longer raw data ends where its length says: the
// characters after it, which would go on or start a token, are never read.
TEST(UniversalScannerTest, ReadsATextCutFromLongerDataToItsEndOnly) {
    static constexpr char16_t kData[] = u"ab  cd-- e-.5*1e 12.x/*y*/ 'q' end-exec\u00a0z";
    const qsizetype dataLength = qsizetype(std::size(kData)) - 1;
    for (qsizetype length = 0; length <= dataLength; ++length) {
        SCOPED_TRACE(length);
        const QString cut = QString::fromRawData(reinterpret_cast<const QChar*>(kData), length);
        const QString copy(reinterpret_cast<const QChar*>(kData), length);
        const std::vector<Scanned> read = Scan(cut);
        const std::vector<Scanned> expected = Scan(copy);
        ASSERT_EQ(read.size(), expected.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].Kind, expected[i].Kind) << i;
            EXPECT_EQ(read[i].Text, expected[i].Text) << i;
            EXPECT_EQ(read[i].Partial, expected[i].Partial) << i;
        }
    }
}

// Every token of the text, end of input included, as records.
std::vector<TqvToken> ReadTokens(const QString& AText) {
    std::unique_ptr<UNIVERSALScanner> scanner = TqvBaseScanner::Create<UNIVERSALScanner>();
    scanner->Init(AText);
    std::vector<TqvToken> read;
    for (TqvToken* token : scanner->TokensThrough(scanner->Count()))
        read.push_back(*token);
    return read;
}

// Reads a text when its thread ends, after the thread's kept texts are gone.
struct TqvReadAtThreadEnd {
    QString text;
    std::vector<TqvToken>* read = nullptr;
    ~TqvReadAtThreadEnd() {
        if (read != nullptr)
            *read = ReadTokens(text);
    }
};

// While its thread ends, with no texts left to keep words in, a scanner reads the tokens
// it reads at any other time.
TEST(UniversalScannerTest, ReadsTheSameTokensWhileItsThreadEnds) {
    const QString text = QStringLiteral(
        "select t03.row_id, T03.Row_Id  from t03 where x = 'abc' and not (y.z < 12) -- c\r\n"
        "a_name_longer_than_thirty_two_code_units.e end-exec");
    std::vector<TqvToken> atThreadEnd;
    std::thread([&] {
        thread_local TqvReadAtThreadEnd atEnd;
        atEnd.text = text;
        atEnd.read = &atThreadEnd;
        // the thread's kept texts are made after atEnd, so they end before it does
        ReadTokens(text);
    }).join();
    const std::vector<TqvToken> expected = ReadTokens(text);
    ASSERT_EQ(atThreadEnd.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ExpectSameToken(atThreadEnd[i], expected[i], int(i));
}

TEST(UniversalScannerTest, EndsWithOneEndOfInputToken) {
    std::unique_ptr<UNIVERSALScanner> scanner = TqvBaseScanner::Create<UNIVERSALScanner>();
    scanner->Init(QString());
    ASSERT_EQ(scanner->Count(), 1);
    EXPECT_EQ(scanner->GetToken(0)->kind, ukEof);
    EXPECT_EQ(scanner->GetToken(5)->val, "EOF");
}

} // namespace
