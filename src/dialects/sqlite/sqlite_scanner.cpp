#include "dialects/sqlite/sqlite_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/sqlite/sqlite_tokens.h"

namespace {

constexpr TqvShape kShapes[] = {
    qvQuotedShape("[", "]", skBracketIdentifier),
    qvQuotedShape("\"", "\"", skQuotedIdentifier),
    qvQuotedShape("`", "`", skBackquotedIdentifier),
    qvQuotedShape("'", "'", skString),
    qvHexNumberShape("0x", skHexNumber),
    // A blob literal, which this dialect does not read: one token that no rule takes, so
    // that the text is refused at it rather than read as a name and a string after it.
    qvQuotedShape("x'", "'", skNoSymbol),
    qvLineCommentShape("--", skLineComment),
    qvBlockCommentShape("/*", "*/", skBlockComment, sfNested),
    // A back quote after the prefix opens no parameter name.
    qvParameterShape("?", skQuestionParameter, "[\""),
    qvParameterShape(":", skColonParameter, "[\""),
    qvParameterShape("@", skAtParameter, "[\""),
    qvSymbolShape("?=", skQuestionEqual),
    qvSymbolShape(";", skSemicolon),
    qvSymbolShape(",", skComma),
    qvSymbolShape("(", skLParen),
    qvSymbolShape(")", skRParen),
    qvSymbolShape("*", skStar),
    qvSymbolShape(".*", skDotStar),
    qvSymbolShape(".", skDot),
    qvSymbolShape("&", skAmpersand),
    qvSymbolShape("|", skBar),
    qvSymbolShape("||", skConcat),
    qvSymbolShape("<<", skShiftLeft),
    qvSymbolShape(">>", skShiftRight),
    qvSymbolShape("+", skPlus),
    qvSymbolShape("-", skMinus),
    qvSymbolShape("/", skSlash),
    qvSymbolShape("%", skPercent),
    qvSymbolShape("!", skBang),
    qvSymbolShape("!=", skBangEqual),
    qvSymbolShape("{", skLBrace),
    qvSymbolShape("}", skRBrace),
    qvSymbolShape(">", skGreater),
    qvSymbolShape(">=", skGreaterEqual),
    qvSymbolShape("<", skLess),
    qvSymbolShape("<=", skLessEqual),
    qvSymbolShape("<>", skNotEqual),
    qvSymbolShape("=", skEqual),
    qvSymbolShape("==", skDoubleEqual),
};

// Letters, digits, "_", "$", code 0, "~" to 159 and everything from 161 up.
constexpr TqvCharRange kIdentifierChars[] = {{0, 0},     {'$', '$'}, {'0', '9'}, {'A', 'Z'},
                                             {'_', '_'}, {'a', 'z'}, {'~', 159}, {161, 0xFFFF}};
// The identifier characters, "#" and "@".
constexpr TqvCharRange kParameterChars[] = {{0, 0},     {'#', '$'}, {'0', '9'}, {'@', 'Z'},
                                            {'_', '_'}, {'a', 'z'}, {'~', 159}, {161, 0xFFFF}};

const TqvScannerShapes& SQLiteShapes() {
    static const TqvScannerShapes shapes({.identifierKind = skIdentifier,
                                          .integerKind = skInteger,
                                          .realKind = skReal,
                                          .noSymbolKind = skNoSymbol,
                                          .shapes = kShapes,
                                          .identifierChars = kIdentifierChars,
                                          .parameterChars = kParameterChars,
                                          .noSymbolStarts = u"#\\]^"});
    return shapes;
}

const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        const auto addAll = [&keywords](const auto& AWords) {
            for (std::string_view word : AWords)
                keywords.Add(QString::fromLatin1(word.data(), qsizetype(word.size())),
                             qvSQLiteKeywordKind(word));
        };
        addAll(kqvSQLitePlainKeywords);
        addAll(kqvSQLiteWindowKeywords);
        addAll(kqvSQLiteTypeKeywords);
        for (const char* word : {"window", "d", "t", "ts", "guid", "datetime", "path"})
            keywords.Add(QString::fromLatin1(word), qvSQLiteKeywordKind(word));
        keywords.Add(QStringLiteral("~"), skTilde);
        return keywords;
    }();
    return table;
}

} // namespace

SQLiteScanner::SQLiteScanner()
    : TqvShapedScanner(SQLiteShapes()) {}

void SQLiteScanner::LookupKeyword(TqvToken& AToken) {
    Keywords().Apply(AToken);
}

std::uint64_t SQLiteScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
