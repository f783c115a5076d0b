#include "dialects/mysql/mysql_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "core/sql/engine/tokens.h"
#include "dialects/mysql/mysql_token_tables.h"

#include <QString>

namespace {

// The one word that MYSQLScanner gives the quoted-name kind: without ANSI quotes no
// real text is a quoted name, and the grammar's quoted-name paths stay unused.
constexpr const char* kQuotedNamePlaceholder = "c4f0e1d2b3a49587f6e5d4c3b2a19080";

// The rows both scanners share besides the symbols, which the grammar's tokens block
// spells; the double quote comes after them.
#define QV_MYSQL_COMMON_SHAPES                                                                     \
    qvQuotedShape("`", "`", mykBackquotedIdentifier), qvSpecialShape("'", mykStringLiteral),       \
        qvSpecialShape("n'", mykStringLiteral), qvQuotedShape("x'", "'", mykHexNumber),            \
        qvQuotedShape("b'", "'", mykHexNumber), qvHexNumberShape("0x", mykHexNumber),              \
        qvLineCommentShape("--", mykLineComment), qvLineCommentShape("#", mykHashComment),         \
        qvBlockCommentShape("/*", "*/", mykBlockComment, sfNested),                                \
        qvParameterShape("&", mykAmpersandVariable, "", sfLookUp),                                 \
        qvSymbolShape("!", mykBangEqual, sfPartial)

constexpr TqvShape kPlainOwnShapes[] = {
    QV_MYSQL_COMMON_SHAPES,
    qvSpecialShape("\"", mykStringLiteral),
    qvParameterShape("?", mykParameter, "`"),
    qvParameterShape(":", mykBindVariable, "`"),
    qvParameterShape("@", mykUserVariable, "`"),
};

constexpr TqvShape kAnsiOwnShapes[] = {
    QV_MYSQL_COMMON_SHAPES,
    qvQuotedShape("\"", "\"", mykQuotedIdentifier),
    qvParameterShape("?", mykParameter, "`\""),
    qvParameterShape(":", mykBindVariable, "`\""),
    qvParameterShape("@", mykUserVariable, "`\""),
};

#undef QV_MYSQL_COMMON_SHAPES
constexpr auto kPlainShapes = qvShapesWithSymbols(kPlainOwnShapes, kqvMySqlSymbolRows);
constexpr auto kAnsiShapes = qvShapesWithSymbols(kAnsiOwnShapes, kqvMySqlSymbolRows);

// Letters, digits, "_", "$", code 0, codes 127 to 159 and 161 on.
constexpr TqvCharRange kNameChars[] = {{0, 0},     {'$', '$'}, {'0', '9'}, {'A', 'Z'},
                                       {'_', '_'}, {'a', 'z'}, {127, 159}, {161, 0xFFFF}};

TqvScannerSettings Settings(std::span<const TqvShape> AShapes) {
    return {.identifierKind = mykIdentifier,
            .integerKind = mykIntNumber,
            .realKind = mykRealNumber,
            .noSymbolKind = mykUnknownChar,
            .shapes = AShapes,
            .identifierChars = kNameChars,
            .noSymbolStarts = u"[\\]"};
}

const TqvScannerShapes& PlainShapes() {
    static const TqvScannerShapes shapes(Settings(kPlainShapes));
    return shapes;
}

const TqvScannerShapes& AnsiShapes() {
    static const TqvScannerShapes shapes(Settings(kAnsiShapes));
    return shapes;
}

void AddKeywords(TqvKeywordTable& ATable) {
    ATable.AddAll(kqvMySqlKeywords);
}

const TqvKeywordTable& PlainKeywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.Add(QString::fromLatin1(kQuotedNamePlaceholder), mykQuotedIdentifier);
        AddKeywords(keywords);
        return keywords;
    }();
    return table;
}

const TqvKeywordTable& AnsiKeywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        AddKeywords(keywords);
        return keywords;
    }();
    return table;
}

} // namespace

MYSQLScanner::MYSQLScanner()
    : TqvShapedScanner(PlainShapes()) {}

MYSQLScanner::MYSQLScanner(const TqvScannerShapes& AShapes)
    : TqvShapedScanner(AShapes) {}

void MYSQLScanner::LookupKeyword(TqvToken& AToken) {
    PlainKeywords().Apply(AToken);
}

std::uint64_t MYSQLScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}

bool MYSQLScanner::ReadSpecial(TqvToken& AToken, const TqvShape& AShape) {
    // A national string's N stands before its quote; the string reads as any other.
    const int quote = AShape.opening.back();
    for (std::size_t taken = 0; taken < AShape.opening.size(); ++taken)
        Take();
    AToken.kind = AShape.kind;
    // Inside; after a backslash, which escapes the character after it whatever it is
    // (so '\\' is one backslash and '\'' one quote); after a quote that may close.
    enum class State { Inside, AfterBackslash, AfterQuote };
    State state = State::Inside;
    while (true) {
        if (ch == -1) {
            AToken.partial = state != State::AfterQuote;
            return true;
        }
        if (state == State::AfterQuote && ch != quote)
            return true; // the quote before closed the string
        if (state == State::Inside && ch == quote)
            state = State::AfterQuote;
        else if (state == State::Inside && ch == '\\')
            state = State::AfterBackslash;
        else
            state = State::Inside; // a doubled quote, an escaped or a plain character
        if (ch == '\r' || ch == '\n')
            ReadNewLine();
        else
            Take();
    }
}

MYSQLANSIScanner::MYSQLANSIScanner()
    : MYSQLScanner(AnsiShapes()) {}

void MYSQLANSIScanner::LookupKeyword(TqvToken& AToken) {
    AnsiKeywords().Apply(AToken);
}

std::uint64_t MYSQLANSIScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
