#include "dialects/db2/db2_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/db2/db2_token_tables.h"

namespace {

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kOwnShapes[] = {
    qvQuotedShape("\"", "\"", db2kQuotedIdentifier),
    qvQuotedShape("'", "'", db2kString),
    qvLineCommentShape("--", db2kLineComment),
    qvBlockCommentShape("/*", "*/", db2kBlockComment),
    qvParameterShape("?", db2kQuestionParameter, ""),
    qvParameterShape(":", db2kColonParameter, ""),
};
constexpr auto kShapes = qvShapesWithSymbols(kOwnShapes, kqvDB2SymbolRows);

// Letters, digits, "_" and everything from 161 up.
constexpr TqvCharRange kIdentifierChars[] = {
    {'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}, {161, 0xFFFF}};

const TqvScannerShapes& DB2Shapes() {
    static const TqvScannerShapes shapes({.identifierKind = db2kIdentifier,
                                          .integerKind = db2kInteger,
                                          .realKind = db2kReal,
                                          .noSymbolKind = db2kNoSymbol,
                                          .shapes = kShapes,
                                          .identifierChars = kIdentifierChars,
                                          .noSymbolStarts = u"!#$&@[\\]^`|"});
    return shapes;
}

const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvDB2Keywords);
        return keywords;
    }();
    return table;
}

} // namespace

DB2Scanner::DB2Scanner()
    : TqvShapedScanner(DB2Shapes()) {}

void DB2Scanner::LookupKeyword(TqvToken& AToken) {
    Keywords().Apply(AToken);
}

std::uint64_t DB2Scanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
