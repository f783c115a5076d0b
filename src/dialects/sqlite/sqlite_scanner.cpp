#include "dialects/sqlite/sqlite_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/sqlite/sqlite_token_tables.h"

namespace {

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kOwnShapes[] = {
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
};
constexpr auto kShapes = qvShapesWithSymbols(kOwnShapes, kqvSQLiteSymbolRows);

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
        keywords.AddAll(kqvSQLiteKeywords);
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
