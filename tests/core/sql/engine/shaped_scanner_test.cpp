// The scanner that reads by a table of shapes, over a test dialect that has a row of
// every form: what each row reads, where tokens start and end, and what is partial.

#include "core/sql/engine/keyword_table.h"
#include "core/sql/engine/shaped_scanner.h"
#include "core/sql/engine/token_texts.h"

#include <gtest/gtest.h>

#include <QStringView>

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum TestShapeKind {
    tkInteger = 3,
    tkReal = 4,
    tkIdentifier = 5,
    tkBracketName = 6,
    tkQuotedName = 7,
    tkBackquotedName = 8,
    tkHexNumber = 9,
    tkString = 10,
    tkNationalString = 11,
    tkHexString = 12,
    tkLineComment = 20,
    tkHashComment = 21,
    tkBlockComment = 22,
    tkBraceComment = 23,
    tkColonParameter = 30,
    tkAtParameter = 31,
    tkQuestionParameter = 32,
    tkLParen = 40,
    tkRParen = 41,
    tkComma = 42,
    tkDot = 43,
    tkDotStar = 44,
    tkLess = 45,
    tkNotEqual = 46,
    tkLessEqual = 47,
    tkConcat = 48,
    tkQuestionEqual = 49,
    tkCast = 50,
    tkMinus = 51,
    tkSlash = 52,
    tkEqual = 53,
    tkDollarString = 60,
    tkRowCount = 63,
    tkOperator = 61,
    tkNameColon = 62,
    tkNoSymbol = 99,
    tkSelect = 100,
    tkFrom = 101,
    tkColon = 102,
    tkPlus = 103,
};

constexpr TqvShape kTestRows[] = {
    qvQuotedShape("[", "]", tkBracketName),
    qvQuotedShape("\"", "\"", tkQuotedName),
    qvQuotedShape("`", "`", tkBackquotedName),
    qvQuotedShape("'", "'", tkString),
    qvQuotedShape("n'", "'", tkNationalString),
    qvQuotedShape("x'", "'", tkHexString, sfNoDoubling),
    qvHexNumberShape("0x", tkHexNumber),
    qvLineCommentShape("--", tkLineComment),
    qvLineCommentShape("#", tkHashComment),
    qvBlockCommentShape("/*", "*/", tkBlockComment, sfNested),
    qvBlockCommentShape("{", "}", tkBraceComment),
    qvParameterShape(":", tkColonParameter, "[\"", sfLookUp),
    qvParameterShape("@", tkAtParameter, "\""),
    qvParameterShape("?", tkQuestionParameter, ""),
    qvSymbolShape("(", tkLParen),
    qvSymbolShape(")", tkRParen),
    qvSymbolShape(",", tkComma),
    qvSymbolShape(".", tkDot),
    qvSymbolShape(".*", tkDotStar),
    qvSymbolShape("<", tkLess),
    qvSymbolShape("<>", tkNotEqual),
    qvSymbolShape("<=", tkLessEqual),
    qvSymbolShape("|", tkConcat, sfPartial),
    qvSymbolShape("||", tkConcat),
    qvSymbolShape("?=", tkQuestionEqual),
    qvSymbolShape("::", tkCast),
    qvSymbolShape("-", tkMinus),
    qvSymbolShape("/", tkSlash),
    qvSymbolShape("=", tkEqual),
    qvSpecialShape("$", tkDollarString),
    qvSpecialShape("row-", tkRowCount),
};

constexpr TqvCharRange kTestIdentifierChars[] = {{'0', '9'}, {'a', 'z'}, {'_', '_'},
                                                 {'$', '$'}, {128, 159}, {161, 0xFFFF}};
constexpr TqvCharRange kTestParameterChars[] = {{'0', '9'}, {'a', 'z'}, {'_', '_'},   {'$', '$'},
                                                {'@', '@'}, {128, 159}, {161, 0xFFFF}};

const TqvScannerShapes& TestShapes() {
    static const TqvScannerShapes shapes({.identifierKind = tkIdentifier,
                                          .integerKind = tkInteger,
                                          .realKind = tkReal,
                                          .noSymbolKind = tkNoSymbol,
                                          .shapes = kTestRows,
                                          .identifierChars = kTestIdentifierChars,
                                          .parameterChars = kTestParameterChars,
                                          .noSymbolStarts = u"\\^}\u00a3\u00e2"});
    return shapes;
}

// The test dialect: its table, three keywords and dollar-quoted strings ($tag$ ... $tag$,
// the tag not starting with a digit) as its special token.
class TestShapedScanner : public TqvShapedScanner {
public:
    TestShapedScanner()
        : TqvShapedScanner(TestShapes()) {}

    void LookupKeyword(TqvToken& AToken) override {
        static const TqvKeywordTable keywords{
            {"select", tkSelect}, {"from", tkFrom}, {":", tkColon}};
        keywords.Apply(AToken);
    }

protected:
    bool ReadSpecial(TqvToken& AToken, const TqvShape& AShape) override {
        if (AShape.kind == tkRowCount)
            return ReadRowCount(AToken);
        const QStringView text(TextData(), TextLength());
        const qsizetype tagEnd = text.indexOf(u'$', pos + 1);
        if (tagEnd < 0 || (tagEnd > pos + 1 && text[pos + 1].isDigit()))
            return false;
        const QStringView delimiter = text.mid(pos, tagEnd - pos + 1);
        const qsizetype closing = text.indexOf(delimiter, tagEnd + 1);
        if (closing < 0)
            return false;
        // Taken whole, as strings are: a line break inside is not counted.
        SkipTo(int(closing + delimiter.size()));
        AToken.kind = AShape.kind;
        return true;
    }

private:
    // ROW-COUNT as one word, in any letter case; "row-" before anything else declines.
    bool ReadRowCount(TqvToken& AToken) {
        if (!GoesOn("row-count"))
            return false;
        SkipTo(pos + int(std::string_view("row-count").size()));
        AToken.kind = tkRowCount;
        return true;
    }
    bool GoesOn(std::string_view ALower) const {
        const QStringView text(TextData(), TextLength());
        return text.mid(pos).startsWith(QLatin1StringView(ALower.data(), ALower.size()),
                                        Qt::CaseInsensitive);
    }
};

// A dialect whose operators are runs of operator characters, some of which are keywords;
// "--" and "/*" still open comments, and "@" takes a name.
constexpr TqvShape kRunRows[] = {
    qvLineCommentShape("--", tkLineComment),  qvBlockCommentShape("/*", "*/", tkBlockComment),
    qvParameterShape("@", tkAtParameter, ""), qvSymbolShape("(", tkLParen),
    qvOperatorRunShape("-", tkOperator),      qvOperatorRunShape("/", tkOperator),
    qvOperatorRunShape("+", tkOperator),      qvOperatorRunShape("*", tkOperator),
    qvOperatorRunShape("<", tkOperator),      qvOperatorRunShape("=", tkOperator),
    qvOperatorRunShape("!=", tkOperator),
};

constexpr TqvCharRange kRunOperatorChars[] = {{'!', '!'}, {'*', '+'}, {'-', '-'},
                                              {'/', '/'}, {'<', '@'}, {0x91, 0x91}};

// The settings every test dialect shares, with its own rows and name characters.
TqvScannerSettings TestSettings(std::span<const TqvShape> ARows,
                                std::span<const TqvCharRange> AIdentifierChars) {
    return {.identifierKind = tkIdentifier,
            .integerKind = tkInteger,
            .realKind = tkReal,
            .noSymbolKind = tkNoSymbol,
            .shapes = ARows,
            .identifierChars = AIdentifierChars};
}

// A test dialect's scanner: its shapes and its keywords, each made once. (The base's
// Shapes() would hide a parameter of that name.)
template <const TqvScannerShapes& (*TableOf)(), const TqvKeywordTable& (*KeywordsOf)()>
class TestTableScanner : public TqvShapedScanner {
public:
    TestTableScanner()
        : TqvShapedScanner(TableOf()) {}

    void LookupKeyword(TqvToken& AToken) override { KeywordsOf().Apply(AToken); }
};

const TqvScannerShapes& RunShapes() {
    static const TqvScannerShapes shapes([] {
        TqvScannerSettings settings = TestSettings(kRunRows, kTestIdentifierChars);
        settings.operatorChars = kRunOperatorChars;
        return settings;
    }());
    return shapes;
}

const TqvKeywordTable& RunKeywords() {
    static const TqvKeywordTable keywords{
        {"select", tkSelect}, {"<>", tkNotEqual}, {"+", tkPlus}, {"=", tkEqual}};
    return keywords;
}

using TestRunScanner = TestTableScanner<RunShapes, RunKeywords>;

// A dialect whose symbols share their first characters with longer ones, and whose names
// take no "_": "_" then starts a name of its own.
enum TestArrowKind { tkArrow = 70, tkLongArrow = 71, tkDotDot = 72 };

constexpr TqvShape kArrowRows[] = {
    qvSymbolShape("-", tkMinus),       qvSymbolShape("->", tkArrow),
    qvSymbolShape("->>", tkLongArrow), qvLineCommentShape("--", tkLineComment),
    qvSymbolShape(".", tkDot),         qvSymbolShape("..", tkDotDot),
    qvSymbolShape("(", tkLParen),
};

constexpr TqvCharRange kNoUnderscoreChars[] = {{'0', '9'}, {'a', 'z'}, {161, 0xFFFF}};

const TqvScannerShapes& ArrowShapes() {
    static const TqvScannerShapes shapes(TestSettings(kArrowRows, kNoUnderscoreChars));
    return shapes;
}

const TqvKeywordTable& SelectKeyword() {
    static const TqvKeywordTable keywords{{"select", tkSelect}};
    return keywords;
}

using TestArrowScanner = TestTableScanner<ArrowShapes, SelectKeyword>;

// The test dialect where a name directly followed by a colon is one token with it.
const TqvScannerShapes& NameColonShapes() {
    static const TqvScannerShapes shapes([] {
        TqvScannerSettings settings = TestSettings(kTestRows, kTestIdentifierChars);
        settings.nameColonKind = tkNameColon;
        return settings;
    }());
    return shapes;
}

const TqvKeywordTable& NameColonKeywords() {
    static const TqvKeywordTable keywords{{"select", tkSelect}, {":", tkColon}};
    return keywords;
}

using TestNameColonScanner = TestTableScanner<NameColonShapes, NameColonKeywords>;

bool IsCommentKind(int AKind) {
    return AKind == tkLineComment || AKind == tkHashComment || AKind == tkBlockComment ||
           AKind == tkBraceComment;
}

struct Expected {
    int Kind;
    const char16_t* Text;
    int Line;
    int Column;
    bool Partial = false;
};

struct ScanCase {
    const char16_t* Input;
    std::vector<Expected> Tokens; // the end of input left out
};

// Every token of the case's text, the end of input checked apart.
template <class Scanner = TestShapedScanner>
void ExpectTokens(const ScanCase& ACase) {
    const QString input = QString::fromUtf16(ACase.Input);
    SCOPED_TRACE(input.toStdString());
    std::unique_ptr<Scanner> scanner = TqvBaseScanner::Create<Scanner>();
    scanner->Init(input);
    ASSERT_EQ(scanner->Count(), int(ACase.Tokens.size()) + 1);
    int offset = 0;
    for (int i = 0; i < int(ACase.Tokens.size()); ++i) {
        const Expected& expected = ACase.Tokens[std::size_t(i)];
        const TqvToken& token = *scanner->GetToken(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(token.kind, expected.Kind);
        EXPECT_EQ(token.val, QString::fromUtf16(expected.Text));
        EXPECT_EQ(token.pos.line, expected.Line);
        EXPECT_EQ(token.pos.col, expected.Column);
        EXPECT_EQ(token.pos.pos, offset);
        EXPECT_EQ(token.partial, expected.Partial);
        EXPECT_EQ(token.isComment, IsCommentKind(expected.Kind));
        offset += int(token.val.size());
    }
    const TqvToken& end = *scanner->GetToken(int(ACase.Tokens.size()));
    EXPECT_EQ(end.kind, qvTokenEof);
    EXPECT_EQ(end.val, "EOF");
    EXPECT_EQ(end.pos.pos, input.size());
}

TEST(ShapedScannerTest, ReadsNamesKeywordsBlanksAndLineBreaks) {
    const ScanCase cases[] = {
        {u"", {}},
        {u"select a", {{tkSelect, u"select", 1, 1}, {2, u" ", 1, 7}, {tkIdentifier, u"a", 1, 8}}},
        {u"SeLeCt FROM", {{tkSelect, u"SeLeCt", 1, 1}, {2, u" ", 1, 7}, {tkFrom, u"FROM", 1, 8}}},
        {u"selected _x$1 \u00e9t\u00e9",
         {{tkIdentifier, u"selected", 1, 1},
          {2, u" ", 1, 9},
          {tkIdentifier, u"_x$1", 1, 10},
          {2, u" ", 1, 14},
          {tkIdentifier, u"\u00e9t\u00e9", 1, 15}}},
        {u" \t\u00a0x\u00a0",
         {{2, u" \t\u00a0", 1, 1}, {tkIdentifier, u"x", 1, 4}, {2, u"\u00a0", 1, 5}}},
        // A space after a token is a run of its own only where no other blank follows.
        {u"a \tb,  c\u00a0 d ",
         {{tkIdentifier, u"a", 1, 1},
          {2, u" \t", 1, 2},
          {tkIdentifier, u"b", 1, 4},
          {tkComma, u",", 1, 5},
          {2, u"  ", 1, 6},
          {tkIdentifier, u"c", 1, 8},
          {2, u"\u00a0 ", 1, 9},
          {tkIdentifier, u"d", 1, 11},
          {2, u" ", 1, 12}}},
        {u"a\r\nb\nc\rd",
         {{tkIdentifier, u"a", 1, 1},
          {1, u"\r\n", 1, 2},
          {tkIdentifier, u"b", 2, 1},
          {1, u"\r", 2, 2},
          {tkIdentifier, u"c", 3, 1},
          {1, u"\r", 3, 2},
          {tkIdentifier, u"d", 4, 1}}},
        // Beyond ASCII too, in either letter case; within a name they are name characters.
        {u"\u00a3x \u00c2a\u00e2",
         {{tkNoSymbol, u"\u00a3", 1, 1},
          {tkIdentifier, u"x", 1, 2},
          {2, u" ", 1, 3},
          {tkNoSymbol, u"\u00c2", 1, 4},
          {tkIdentifier, u"a\u00e2", 1, 5}}},
        {u"\\ ^x",
         {{tkNoSymbol, u"\\", 1, 1},
          {2, u" ", 1, 2},
          {tkNoSymbol, u"^", 1, 3},
          {tkIdentifier, u"x", 1, 4}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens(test);
}

// A doubled closing character stays inside; the end of input cuts the token short.
TEST(ShapedScannerTest, ReadsQuotedNamesAndStrings) {
    const ScanCase cases[] = {
        {u"[a]]b]", {{tkBracketName, u"[a]]b]", 1, 1}}},
        {u"[open", {{tkBracketName, u"[open", 1, 1, true}}},
        {u"[a]]", {{tkBracketName, u"[a]]", 1, 1, true}}},
        {u"\"q\"\"x\"", {{tkQuotedName, u"\"q\"\"x\"", 1, 1}}},
        {u"`b``x` `open",
         {{tkBackquotedName, u"`b``x`", 1, 1},
          {2, u" ", 1, 7},
          {tkBackquotedName, u"`open", 1, 8, true}}},
        {u"'it''s'''", {{tkString, u"'it''s'''", 1, 1}}},
        {u"'abc", {{tkString, u"'abc", 1, 1, true}}},
        {u"N'abc' n'",
         {{tkNationalString, u"N'abc'", 1, 1},
          {2, u" ", 1, 7},
          {tkNationalString, u"n'", 1, 8, true}}},
        {u"nx n 'a'",
         {{tkIdentifier, u"nx", 1, 1},
          {2, u" ", 1, 3},
          {tkIdentifier, u"n", 1, 4},
          {2, u" ", 1, 5},
          {tkString, u"'a'", 1, 6}}},
        {u"X'41''42'", {{tkHexString, u"X'41'", 1, 1}, {tkString, u"'42'", 1, 6}}},
        // Line breaks inside are not counted: the line goes on from the token's start.
        {u"'two\r\nlines' x\ny",
         {{tkString, u"'two\r\nlines'", 1, 1},
          {2, u" ", 1, 13},
          {tkIdentifier, u"x", 1, 14},
          {1, u"\r", 1, 15},
          {tkIdentifier, u"y", 2, 1}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens(test);
}

TEST(ShapedScannerTest, ReadsNumbersWithFractionsAndExponents) {
    const ScanCase cases[] = {
        {u"12 0123", {{tkInteger, u"12", 1, 1}, {2, u" ", 1, 3}, {tkInteger, u"0123", 1, 4}}},
        {u"1.5 .5 1.",
         {{tkReal, u"1.5", 1, 1},
          {2, u" ", 1, 4},
          {tkReal, u".5", 1, 5},
          {2, u" ", 1, 7},
          {tkReal, u"1.", 1, 8}}},
        {u"1e5 1E+5 1.5e-3 .5E2 1.e5",
         {{tkReal, u"1e5", 1, 1},
          {2, u" ", 1, 4},
          {tkReal, u"1E+5", 1, 5},
          {2, u" ", 1, 9},
          {tkReal, u"1.5e-3", 1, 10},
          {2, u" ", 1, 16},
          {tkReal, u".5E2", 1, 17},
          {2, u" ", 1, 21},
          {tkReal, u"1.e5", 1, 22}}},
        {u"1e 1e+ 1ex",
         {{tkReal, u"1e", 1, 1, true},
          {2, u" ", 1, 3},
          {tkReal, u"1e+", 1, 4, true},
          {2, u" ", 1, 7},
          {tkReal, u"1e", 1, 8, true},
          {tkIdentifier, u"x", 1, 10}}},
        {u"1.2.3", {{tkReal, u"1.2", 1, 1}, {tkReal, u".3", 1, 4}}},
        {u"1abc", {{tkInteger, u"1", 1, 1}, {tkIdentifier, u"abc", 1, 2}}},
        {u"0x1F 0X1f",
         {{tkHexNumber, u"0x1F", 1, 1}, {2, u" ", 1, 5}, {tkHexNumber, u"0X1f", 1, 6}}},
        {u"0x 00x1",
         {{tkHexNumber, u"0x", 1, 1, true},
          {2, u" ", 1, 3},
          {tkInteger, u"00", 1, 4},
          {tkIdentifier, u"x1", 1, 6}}},
        {u"a.5 a.* a.b",
         {{tkIdentifier, u"a", 1, 1},
          {tkReal, u".5", 1, 2},
          {2, u" ", 1, 4},
          {tkIdentifier, u"a", 1, 5},
          {tkDotStar, u".*", 1, 6},
          {2, u" ", 1, 8},
          {tkIdentifier, u"a", 1, 9},
          {tkDot, u".", 1, 10},
          {tkIdentifier, u"b", 1, 11}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens(test);
}

// Line breaks count inside block comments and nowhere else; nested comments close at
// the outer closing text when the row says so; the end of input closes any comment.
TEST(ShapedScannerTest, ReadsLineAndBlockComments) {
    const ScanCase cases[] = {
        {u"a--b\r\nc",
         {{tkIdentifier, u"a", 1, 1},
          {tkLineComment, u"--b", 1, 2},
          {1, u"\r\n", 1, 5},
          {tkIdentifier, u"c", 2, 1}}},
        {u"a-b #h",
         {{tkIdentifier, u"a", 1, 1},
          {tkMinus, u"-", 1, 2},
          {tkIdentifier, u"b", 1, 3},
          {2, u" ", 1, 4},
          {tkHashComment, u"#h", 1, 5}}},
        {u"/* a /* b */ c */x",
         {{tkBlockComment, u"/* a /* b */ c */", 1, 1}, {tkIdentifier, u"x", 1, 18}}},
        {u"/* a **/ /* open",
         {{tkBlockComment, u"/* a **/", 1, 1},
          {2, u" ", 1, 9},
          {tkBlockComment, u"/* open", 1, 10}}},
        {u"/* a\r\nb\nc */ x",
         {{tkBlockComment, u"/* a\r\nb\nc */", 1, 1}, {2, u" ", 3, 5}, {tkIdentifier, u"x", 3, 6}}},
        {u"{ a { b } c }",
         {{tkBraceComment, u"{ a { b }", 1, 1},
          {2, u" ", 1, 10},
          {tkIdentifier, u"c", 1, 11},
          {2, u" ", 1, 12},
          {tkNoSymbol, u"}", 1, 13}}},
        {u"a/b/\nc",
         {{tkIdentifier, u"a", 1, 1},
          {tkSlash, u"/", 1, 2},
          {tkIdentifier, u"b", 1, 3},
          {tkSlash, u"/", 1, 4},
          {1, u"\r", 1, 5},
          {tkIdentifier, u"c", 2, 1}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens(test);
}

// A prefix takes a name, a quoted name or nothing; only rows that say so look the
// complete token up, so that ":" alone becomes a keyword here.
TEST(ShapedScannerTest, ReadsParametersAfterTheirPrefixes) {
    const ScanCase cases[] = {
        {u":name :", {{tkColonParameter, u":name", 1, 1}, {2, u" ", 1, 6}, {tkColon, u":", 1, 7}}},
        {u":[my name] :\"q\"\"x\"",
         {{tkColonParameter, u":[my name]", 1, 1},
          {2, u" ", 1, 11},
          {tkColonParameter, u":\"q\"\"x\"", 1, 12}}},
        {u":[open", {{tkColonParameter, u":[open", 1, 1, true}}},
        {u"::x", {{tkCast, u"::", 1, 1}, {tkIdentifier, u"x", 1, 3}}},
        {u"@@x @select @\"q\" @[x]",
         {{tkAtParameter, u"@@x", 1, 1},
          {2, u" ", 1, 4},
          {tkAtParameter, u"@select", 1, 5},
          {2, u" ", 1, 12},
          {tkAtParameter, u"@\"q\"", 1, 13},
          {2, u" ", 1, 17},
          {tkAtParameter, u"@", 1, 18},
          {tkBracketName, u"[x]", 1, 19}}},
        {u"@\"open", {{tkAtParameter, u"@\"open", 1, 1, true}}},
        {u"? ?1 ?= ? =",
         {{tkQuestionParameter, u"?", 1, 1},
          {2, u" ", 1, 2},
          {tkQuestionParameter, u"?1", 1, 3},
          {2, u" ", 1, 5},
          {tkQuestionEqual, u"?=", 1, 6},
          {2, u" ", 1, 8},
          {tkQuestionParameter, u"?", 1, 9},
          {2, u" ", 1, 10},
          {tkEqual, u"=", 1, 11}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens(test);
}

// Where the dialect says so, a name takes the colon right after it, keyword or not; a
// blank before the colon leaves it to the next token.
TEST(ShapedScannerTest, ReadsANameWithTheColonAfterIt) {
    const ScanCase cases[] = {
        {u"db:tab", {{tkNameColon, u"db:", 1, 1}, {tkIdentifier, u"tab", 1, 4}}},
        {u"a::int", {{tkNameColon, u"a:", 1, 1}, {tkColonParameter, u":int", 1, 3}}},
        {u"select: a :",
         {{tkNameColon, u"select:", 1, 1},
          {2, u" ", 1, 8},
          {tkIdentifier, u"a", 1, 9},
          {2, u" ", 1, 10},
          {tkColon, u":", 1, 11}}},
        {u"\u00e9t\u00e9:x", {{tkNameColon, u"\u00e9t\u00e9:", 1, 1}, {tkIdentifier, u"x", 1, 5}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens<TestNameColonScanner>(test);
    // Without the setting the colon is a token of its own.
    ExpectTokens({u"db:tab", {{tkIdentifier, u"db", 1, 1}, {tkColonParameter, u":tab", 1, 3}}});
}

// The longest symbol the text starts with wins; a row marked partial stands for a
// longer symbol.
TEST(ShapedScannerTest, ReadsTheLongestSymbol) {
    const ScanCase cases[] = {
        {u"<<><=", {{tkLess, u"<", 1, 1}, {tkNotEqual, u"<>", 1, 2}, {tkLessEqual, u"<=", 1, 4}}},
        {u"|||a|",
         {{tkConcat, u"||", 1, 1},
          {tkConcat, u"|", 1, 3, true},
          {tkIdentifier, u"a", 1, 4},
          {tkConcat, u"|", 1, 5, true}}},
        {u"f(a,b)",
         {{tkIdentifier, u"f", 1, 1},
          {tkLParen, u"(", 1, 2},
          {tkIdentifier, u"a", 1, 3},
          {tkComma, u",", 1, 4},
          {tkIdentifier, u"b", 1, 5},
          {tkRParen, u")", 1, 6}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens(test);
}

// A token's first character may open a shorter token than what follows makes of it: a
// symbol or a comment, an integer or a real, a name or a prefixed string.
TEST(ShapedScannerTest, ReadsWhatTheCharactersAfterTheFirstMake) {
    const ScanCase cases[] = {
        {u"-1--c\n/2/*d*/",
         {{tkMinus, u"-", 1, 1},
          {tkInteger, u"1", 1, 2},
          {tkLineComment, u"--c", 1, 3},
          {1, u"\r", 1, 6},
          {tkSlash, u"/", 2, 1},
          {tkInteger, u"2", 2, 2},
          {tkBlockComment, u"/*d*/", 2, 3}}},
        {u"1.5 .5 1e3 12 0x1F x'0A' xy N'a' n",
         {{tkReal, u"1.5", 1, 1},
          {2, u" ", 1, 4},
          {tkReal, u".5", 1, 5},
          {2, u" ", 1, 7},
          {tkReal, u"1e3", 1, 8},
          {2, u" ", 1, 11},
          {tkInteger, u"12", 1, 12},
          {2, u" ", 1, 14},
          {tkHexNumber, u"0x1F", 1, 15},
          {2, u" ", 1, 19},
          {tkHexString, u"x'0A'", 1, 20},
          {2, u" ", 1, 25},
          {tkIdentifier, u"xy", 1, 26},
          {2, u" ", 1, 28},
          {tkNationalString, u"N'a'", 1, 29},
          {2, u" ", 1, 33},
          {tkIdentifier, u"n", 1, 34}}},
        {u"a.*b.c",
         {{tkIdentifier, u"a", 1, 1},
          {tkDotStar, u".*", 1, 2},
          {tkIdentifier, u"b", 1, 4},
          {tkDot, u".", 1, 5},
          {tkIdentifier, u"c", 1, 6}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens(test);
}

// A symbol is read by the character after its first where that tells, and by its longer
// openings where they start alike or the character after is not ASCII; a name's run goes
// on through characters of every kind, however long, and stops where the dialect's names
// stop.
TEST(ShapedScannerTest, ReadsSymbolsAndNamesByTheCharactersAfterTheirFirst) {
    const ScanCase cases[] = {
        {u"a->b->>c-->d\n-",
         {{tkIdentifier, u"a", 1, 1},
          {tkArrow, u"->", 1, 2},
          {tkIdentifier, u"b", 1, 4},
          {tkLongArrow, u"->>", 1, 5},
          {tkIdentifier, u"c", 1, 8},
          {tkLineComment, u"-->d", 1, 9},
          {1, u"\r", 1, 13},
          {tkMinus, u"-", 2, 1}}},
        {u".5..x.(-\u00e9->\u00e9",
         {{tkReal, u".5", 1, 1},
          {tkDotDot, u"..", 1, 3},
          {tkIdentifier, u"x", 1, 5},
          {tkDot, u".", 1, 6},
          {tkLParen, u"(", 1, 7},
          {tkMinus, u"-", 1, 8},
          {tkIdentifier, u"\u00e9", 1, 9},
          {tkArrow, u"->", 1, 10},
          {tkIdentifier, u"\u00e9", 1, 12}}},
        {u"abcdefghijklmnopq r9876543210\u00e9xyzabcdefg_h Select(",
         {{tkIdentifier, u"abcdefghijklmnopq", 1, 1},
          {2, u" ", 1, 18},
          {tkIdentifier, u"r9876543210\u00e9xyzabcdefg", 1, 19},
          {tkIdentifier, u"_h", 1, 41},
          {2, u" ", 1, 43},
          {tkSelect, u"Select", 1, 44},
          {tkLParen, u"(", 1, 50}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens<TestArrowScanner>(test);
    // In the dialect whose names take "_", a long name runs through it and "$".
    ExpectTokens({u"abcdefgh_$ij klmnopqrstuvwxyz_0123456789",
                  {{tkIdentifier, u"abcdefgh_$ij", 1, 1},
                   {2, u" ", 1, 13},
                   {tkIdentifier, u"klmnopqrstuvwxyz_0123456789", 1, 14}}});
}

// A run of operator characters is one token, given a keyword's kind when its text is one;
// a longer opening (a comment's) still wins over the run, but within a run "--" and "/*"
// are operator characters like the others.
TEST(ShapedScannerTest, ReadsOperatorRunsAsOneToken) {
    const std::u16string longRun(40, u'<');
    const ScanCase cases[] = {
        {u"a+b", {{tkIdentifier, u"a", 1, 1}, {tkPlus, u"+", 1, 2}, {tkIdentifier, u"b", 1, 3}}},
        {u"a<>b<=>c",
         {{tkIdentifier, u"a", 1, 1},
          {tkNotEqual, u"<>", 1, 2},
          {tkIdentifier, u"b", 1, 4},
          {tkOperator, u"<=>", 1, 5},
          {tkIdentifier, u"c", 1, 8}}},
        {u"1+--c\n-/*x*/ /*y*/=",
         {{tkInteger, u"1", 1, 1},
          {tkOperator, u"+--", 1, 2},
          {tkIdentifier, u"c", 1, 5},
          {1, u"\r", 1, 6},
          {tkOperator, u"-/*", 2, 1},
          {tkIdentifier, u"x", 2, 4},
          {tkOperator, u"*/", 2, 5},
          {2, u" ", 2, 7},
          {tkBlockComment, u"/*y*/", 2, 8},
          {tkEqual, u"=", 2, 13}}},
        {u"--c\n!=@x",
         {{tkLineComment, u"--c", 1, 1},
          {1, u"\r", 1, 4},
          {tkOperator, u"!=@", 2, 1},
          {tkIdentifier, u"x", 2, 4}}},
        {u"=\u0091+(=",
         {{tkOperator, u"=\u0091+", 1, 1}, {tkLParen, u"(", 1, 4}, {tkEqual, u"=", 1, 5}}},
        {longRun.c_str(), {{tkOperator, longRun.c_str(), 1, 1}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens<TestRunScanner>(test);
}

// Counting the nesting reads a bracket's text without copying it: every one-character
// symbol keeps sharing the constant string it was read as.
TEST(ShapedScannerTest, CountingBracketsLeavesTheirTextsShared) {
    std::unique_ptr<TestShapedScanner> scanner = TqvBaseScanner::Create<TestShapedScanner>();
    scanner->Init(QStringLiteral("((),())"));
    const int count = scanner->Count();
    ASSERT_EQ(count, 8);
    for (int i = 0; i < count - 1; ++i) {
        const QString& text = scanner->GetToken(i)->val;
        ASSERT_EQ(text.size(), 1) << i;
        EXPECT_EQ(text.constData(), qvAsciiCharString(text.front().unicode()).constData()) << i;
    }
}

// The dialect's own code reads its special token or declines, and the reading goes on
// from the token's start as if its row did not match.
TEST(ShapedScannerTest, ReadsOrDeclinesSpecialTokens) {
    const ScanCase cases[] = {
        {u"$$a'b$$ x",
         {{tkDollarString, u"$$a'b$$", 1, 1}, {2, u" ", 1, 8}, {tkIdentifier, u"x", 1, 9}}},
        {u"$q$ a\nb $q$x", {{tkDollarString, u"$q$ a\nb $q$", 1, 1}, {tkIdentifier, u"x", 1, 12}}},
        {u"$1 $a$ b",
         {{tkIdentifier, u"$1", 1, 1},
          {2, u" ", 1, 3},
          {tkIdentifier, u"$a$", 1, 4},
          {2, u" ", 1, 7},
          {tkIdentifier, u"b", 1, 8}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens(test);
}

namespace {

// Its special reading and its lookup of the word "bad" fail while `failing` holds, as a
// dialect's reading that runs out of memory would.
class FailingShapedScanner : public TestShapedScanner {
public:
    bool failing = true;
    int TokensRead() const { return int(tokens.size()); }
    void LookupKeyword(TqvToken& AToken) override {
        if (failing && AToken.val == QStringLiteral("bad"))
            throw std::runtime_error("unreadable");
        TestShapedScanner::LookupKeyword(AToken);
    }

protected:
    bool ReadSpecial(TqvToken& AToken, const TqvShape& AShape) override {
        if (failing)
            throw std::runtime_error("unreadable");
        return TestShapedScanner::ReadSpecial(AToken, AShape);
    }
};

} // namespace

// A failed reading, of a special token or of a plain one, lists the tokens read before
// it, whole, and stands at the token it failed on: asked again, it reads on from there.
TEST(ShapedScannerTest, AFailedReadingKeepsTheTokensBeforeIt) {
    for (const QString& failing : {QStringLiteral("$$x$$"), QStringLiteral("bad")}) {
        SCOPED_TRACE(failing.toStdString());
        auto scanner = TqvBaseScanner::Create<FailingShapedScanner>();
        scanner->Init(QStringLiteral("a b\n") + failing + QStringLiteral(" c"));
        EXPECT_THROW(scanner->GetToken(6), std::runtime_error);
        ASSERT_EQ(scanner->TokensRead(), 4);
        EXPECT_EQ(scanner->GetToken(2)->val, QStringLiteral("b"));
        EXPECT_EQ(scanner->GetToken(3)->kind, qvTokenEol);
        scanner->failing = false;
        const TqvToken& again = *scanner->GetToken(4);
        EXPECT_EQ(again.val, failing);
        EXPECT_EQ(again.pos.pos, 4);
        EXPECT_EQ(again.pos.line, 2);
        EXPECT_EQ(again.pos.col, 1);
        EXPECT_EQ(scanner->GetToken(6)->val, QStringLiteral("c"));
        EXPECT_EQ(scanner->GetToken(6)->pos.col, int(failing.size()) + 2);
    }
}

// The end of input is found by its position: a 0 within the text is a character as any
// other, here one that starts a name (the test dialect's names start with any character
// that starts nothing else).
TEST(ShapedScannerTest, ReadsACharacterZeroWithinTheText) {
    auto scanner = TqvBaseScanner::Create<TestShapedScanner>();
    const char16_t units[] = {u'a', u'\0', u'b', u'\0'};
    scanner->Init(QString::fromUtf16(units, std::size(units)));
    ASSERT_EQ(scanner->Count(), 4);
    const int starts[] = {0, 1, 3, 4};
    const int lengths[] = {1, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scanner->GetToken(i)->kind, i < 3 ? int(tkIdentifier) : qvTokenEof) << i;
        EXPECT_EQ(scanner->GetToken(i)->pos.pos, starts[i]) << i;
        EXPECT_EQ(scanner->GetToken(i)->val.size(), lengths[i]) << i;
    }
}

// A name that starts as a word row does ("row-") is that row's only where the row's last
// character follows the name's characters; every other name reads as a name, plainly.
TEST(ShapedScannerTest, ReadsWordRowsOnlyAfterTheirNames) {
    const ScanCase cases[] = {
        {u"row-count ROW-COUNT",
         {{tkRowCount, u"row-count", 1, 1}, {2, u" ", 1, 10}, {tkRowCount, u"ROW-COUNT", 1, 11}}},
        {u"rows row row-x",
         {{tkIdentifier, u"rows", 1, 1},
          {2, u" ", 1, 5},
          {tkIdentifier, u"row", 1, 6},
          {2, u" ", 1, 9},
          {tkIdentifier, u"row", 1, 10},
          {tkMinus, u"-", 1, 13},
          {tkIdentifier, u"x", 1, 14}}},
        // the name's characters go on past the row's, beyond ASCII too
        {u"rowx-count row\u00e9-count",
         {{tkIdentifier, u"rowx", 1, 1},
          {tkMinus, u"-", 1, 5},
          {tkIdentifier, u"count", 1, 6},
          {2, u" ", 1, 11},
          {tkIdentifier, u"row\u00e9", 1, 12},
          {tkMinus, u"-", 1, 16},
          {tkIdentifier, u"count", 1, 17}}},
        {u"row\u00a0row",
         {{tkIdentifier, u"row", 1, 1}, {2, u"\u00a0", 1, 4}, {tkIdentifier, u"row", 1, 5}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens(test);
    // the plain reading marks the names that read alone as themselves
    std::unique_ptr<TestShapedScanner> scanner = TqvBaseScanner::Create<TestShapedScanner>();
    scanner->Init(QStringLiteral("rows nx row-count"));
    ASSERT_EQ(scanner->Count(), 6);
    EXPECT_TRUE(scanner->GetToken(0)->readsAloneAsName);
    EXPECT_TRUE(scanner->GetToken(2)->readsAloneAsName);
    EXPECT_FALSE(scanner->GetToken(4)->readsAloneAsName);
}

// A name's qualifiers, read in the turn of the name where the point and the name after it
// read plainly, are the tokens the point and the name give when read apart; where they do
// not read plainly, the reading after the point is the one it would be anyway.
TEST(ShapedScannerTest, ReadsQualifiedNamesAsTheirParts) {
    const ScanCase cases[] = {
        {u"a.b.c d",
         {{tkIdentifier, u"a", 1, 1},
          {tkDot, u".", 1, 2},
          {tkIdentifier, u"b", 1, 3},
          {tkDot, u".", 1, 4},
          {tkIdentifier, u"c", 1, 5},
          {2, u" ", 1, 6},
          {tkIdentifier, u"d", 1, 7}}},
        // a keyword after the point, and a name after the keyword's point
        {u"a.select.x",
         {{tkIdentifier, u"a", 1, 1},
          {tkDot, u".", 1, 2},
          {tkSelect, u"select", 1, 3},
          {tkDot, u".", 1, 9},
          {tkIdentifier, u"x", 1, 10}}},
        // a word row after the point, and a name that starts like one
        {u"a.row-count.rows.b",
         {{tkIdentifier, u"a", 1, 1},
          {tkDot, u".", 1, 2},
          {tkRowCount, u"row-count", 1, 3},
          {tkDot, u".", 1, 12},
          {tkIdentifier, u"rows", 1, 13},
          {tkDot, u".", 1, 17},
          {tkIdentifier, u"b", 1, 18}}},
        // a point before a star, a name beyond ASCII, the end of input
        {u"a.*,b.\u00e9,c.",
         {{tkIdentifier, u"a", 1, 1},
          {tkDotStar, u".*", 1, 2},
          {tkComma, u",", 1, 4},
          {tkIdentifier, u"b", 1, 5},
          {tkDot, u".", 1, 6},
          {tkIdentifier, u"\u00e9", 1, 7},
          {tkComma, u",", 1, 8},
          {tkIdentifier, u"c", 1, 9},
          {tkDot, u".", 1, 10}}},
    };
    for (const ScanCase& test : cases)
        ExpectTokens(test);
}

// Tokens asked for one at a time, or on a scanner that read another text before, are
// those of a scanner that read the whole text at once.
TEST(ShapedScannerTest, ReadsTheSameTokensHoweverAskedFor) {
    const QString text =
        QStringLiteral("select a.b, 'x''y' /* c\n */ from [t] -- z\r\nwhere a<>1.5e3 $$q$$");
    std::unique_ptr<TestShapedScanner> whole = TqvBaseScanner::Create<TestShapedScanner>();
    whole->Init(text);
    const int count = whole->Count();
    std::unique_ptr<TestShapedScanner> stepping = TqvBaseScanner::Create<TestShapedScanner>();
    stepping->Init(QStringLiteral("from x /*"));
    ASSERT_EQ(stepping->Count(), 6);
    stepping->Init(text);
    for (int i = 0; i < count; ++i) {
        const TqvToken& expected = *whole->GetToken(i);
        const TqvToken& actual = *stepping->GetToken(i);
        EXPECT_EQ(actual.kind, expected.kind) << i;
        EXPECT_EQ(actual.val, expected.val) << i;
        EXPECT_EQ(actual.pos.pos, expected.pos.pos) << i;
        EXPECT_EQ(actual.pos.line, expected.pos.line) << i;
        EXPECT_EQ(actual.pos.col, expected.pos.col) << i;
    }
    EXPECT_EQ(stepping->Count(), count);
    EXPECT_EQ(stepping->GetToken(count + 3)->kind, qvTokenEof);
}

TEST(ShapedScannerTest, RefusesRowsItCannotMatch) {
    const TqvShape capital[] = {qvSymbolShape("N'", tkNationalString)};
    EXPECT_THROW(TqvScannerShapes({.shapes = capital}), EqvAssertionFailed);
    const TqvShape lineBreak[] = {qvSymbolShape("\n", tkSlash)};
    EXPECT_THROW(TqvScannerShapes({.shapes = lineBreak}), EqvAssertionFailed);
    const TqvShape longClosing[] = {qvQuotedShape("'", "''", tkString)};
    EXPECT_THROW(TqvScannerShapes({.shapes = longClosing}), EqvAssertionFailed);
}

} // namespace
