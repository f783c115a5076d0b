#include "dialects/sybase/sybase_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/sybase/sybase_token_tables.h"

namespace {

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kOwnShapes[] = {
    qvQuotedShape("\"", "\"", sybasekQuotedIdentifier),
    qvQuotedShape("'", "'", sybasekString),
    qvLineCommentShape("--", sybasekLineComment),
    qvBlockCommentShape("/*", "*/", sybasekBlockComment),
    qvParameterShape("?", sybasekQuestionParameter, ""),
    qvParameterShape(":", sybasekColonParameter, ""),
};
constexpr auto kShapes = qvShapesWithSymbols(kOwnShapes, kqvSybaseSymbolRows);

// Letters, digits, "_" and everything from 161 up.
constexpr TqvCharRange kIdentifierChars[] = {
    {'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}, {161, 0xFFFF}};

const TqvScannerShapes& SybaseShapes() {
    static const TqvScannerShapes shapes({.identifierKind = sybasekIdentifier,
                                          .integerKind = sybasekInteger,
                                          .realKind = sybasekReal,
                                          .noSymbolKind = sybasekNoSymbol,
                                          .shapes = kShapes,
                                          .identifierChars = kIdentifierChars,
                                          .noSymbolStarts = u"!#$&@[\\]^`|"});
    return shapes;
}

const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvSybaseKeywords);
        return keywords;
    }();
    return table;
}

} // namespace

SybaseScanner::SybaseScanner()
    : TqvShapedScanner(SybaseShapes()) {}

void SybaseScanner::LookupKeyword(TqvToken& AToken) {
    Keywords().Apply(AToken);
}

std::uint64_t SybaseScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
