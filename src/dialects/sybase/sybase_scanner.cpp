#include "dialects/sybase/sybase_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/sybase/sybase_token_tables.h"

namespace {

// The rows besides the symbols, which the grammar's tokens block spells. There is no "*="
// row: the outer-join comparison is "*" and "=", two tokens. "@@" alone and "~" alone are
// found by the keyword lookup.
constexpr TqvShape kOwnShapes[] = {
    qvQuotedShape("[", "]", sybasekBracketIdentifier),
    qvQuotedShape("\"", "\"", sybasekQuotedIdentifier),
    qvQuotedShape("'", "'", sybasekString),
    qvHexNumberShape("0x", sybasekHexNumber),
    qvLineCommentShape("--", sybasekLineComment),
    qvBlockCommentShape("/*", "*/", sybasekBlockComment, sfNested),
    qvParameterShape("?", sybasekQuestionParameter, "[\""),
    qvParameterShape(":", sybasekColonParameter, "[\""),
    qvParameterShape("@", sybasekAtParameter, "[\"", sfLookUp),
    qvSymbolShape("!", sybasekBangEqual, sfPartial),
};
constexpr auto kShapes = qvShapesWithSymbols(kOwnShapes, kqvSybaseSymbolRows);

// Code 0, "#", "$", the digits, "@", the letters, "_", codes 126 ("~") to 159 and 161 on
// (classes are those of the lower-cased character).
constexpr TqvCharRange kIdentifierChars[] = {{0, 0},     {'#', '$'}, {'0', '9'}, {'@', '@'},
                                             {'_', '_'}, {'a', 'z'}, {'~', 159}, {161, 0xFFFF}};

const TqvScannerShapes& SybaseShapes() {
    static const TqvScannerShapes shapes({.identifierKind = sybasekIdentifier,
                                          .integerKind = sybasekInteger,
                                          .realKind = sybasekReal,
                                          .noSymbolKind = sybasekNoSymbol,
                                          .shapes = kShapes,
                                          .identifierChars = kIdentifierChars,
                                          .noSymbolStarts = u"$\\]`"});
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
