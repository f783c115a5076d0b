#include "dialects/informix/informix_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/informix/informix_token_tables.h"

namespace {

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kOwnShapes[] = {
    qvQuotedShape("\"", "\"", informixkQuotedIdentifier),
    qvQuotedShape("'", "'", informixkString),
    qvLineCommentShape("--", informixkLineComment),
    qvBlockCommentShape("/*", "*/", informixkBlockComment),
    qvParameterShape("?", informixkQuestionParameter, ""),
    qvParameterShape(":", informixkColonParameter, ""),
};
constexpr auto kShapes = qvShapesWithSymbols(kOwnShapes, kqvInformixSymbolRows);

// Letters, digits, "_" and everything from 161 up.
constexpr TqvCharRange kIdentifierChars[] = {
    {'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}, {161, 0xFFFF}};

const TqvScannerShapes& InformixShapes() {
    static const TqvScannerShapes shapes({.identifierKind = informixkIdentifier,
                                          .integerKind = informixkInteger,
                                          .realKind = informixkReal,
                                          .noSymbolKind = informixkNoSymbol,
                                          .shapes = kShapes,
                                          .identifierChars = kIdentifierChars,
                                          .noSymbolStarts = u"!#$&@[\\]^`|"});
    return shapes;
}

const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvInformixKeywords);
        return keywords;
    }();
    return table;
}

} // namespace

INFORMIXScanner::INFORMIXScanner()
    : TqvShapedScanner(InformixShapes()) {}

void INFORMIXScanner::LookupKeyword(TqvToken& AToken) {
    Keywords().Apply(AToken);
}

std::uint64_t INFORMIXScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
