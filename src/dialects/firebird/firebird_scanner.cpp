#include "dialects/firebird/firebird_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/firebird/firebird_token_tables.h"

namespace {

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kOwnShapes[] = {
    qvQuotedShape("\"", "\"", firebirdkQuotedIdentifier),
    qvQuotedShape("'", "'", firebirdkString),
    qvLineCommentShape("--", firebirdkLineComment),
    qvBlockCommentShape("/*", "*/", firebirdkBlockComment),
    qvParameterShape("?", firebirdkQuestionParameter, ""),
    qvParameterShape(":", firebirdkColonParameter, ""),
};
constexpr auto kShapes = qvShapesWithSymbols(kOwnShapes, kqvFirebirdSymbolRows);

// Letters, digits, "_" and everything from 161 up.
constexpr TqvCharRange kIdentifierChars[] = {
    {'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}, {161, 0xFFFF}};

const TqvScannerShapes& FirebirdShapes() {
    static const TqvScannerShapes shapes({.identifierKind = firebirdkIdentifier,
                                          .integerKind = firebirdkInteger,
                                          .realKind = firebirdkReal,
                                          .noSymbolKind = firebirdkNoSymbol,
                                          .shapes = kShapes,
                                          .identifierChars = kIdentifierChars,
                                          .noSymbolStarts = u"!#$&@[\\]^`|"});
    return shapes;
}

const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvFirebirdKeywords);
        return keywords;
    }();
    return table;
}

} // namespace

FBScanner::FBScanner()
    : TqvShapedScanner(FirebirdShapes()) {}

void FBScanner::LookupKeyword(TqvToken& AToken) {
    Keywords().Apply(AToken);
}

std::uint64_t FBScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
