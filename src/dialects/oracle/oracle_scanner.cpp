/*
 * Supplies the Oracle token shapes and keywords to the general shaped scanner, which does the
 * actual reading. The dialect's own rows are joined with the grammar's symbols at compile time.
 * The shapes and the keyword table are each built once, on first use, and shared by all Oracle
 * scanners.
 */
#include "dialects/oracle/oracle_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/oracle/oracle_token_tables.h"

namespace {

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kOwnRows[] = {
    qvQuotedShape("\"", "\"", okQuotedIdentifier),
    qvQuotedShape("'", "'", okStringLiteral),
    qvQuotedShape("n'", "'", okNationalString),
    qvHexNumberShape("0x", okHexNumber),
    qvLineCommentShape("--", okLineComment),
    qvBlockCommentShape("/*", "*/", okBlockComment, sfNested),
    qvParameterShape("?", okParameter, "\""),
    qvParameterShape(":", okBindVariable, "\""),
    qvParameterShape("&", okAmpersandVariable, "\""),
    qvSymbolShape("|", okConcat, sfPartial),
    qvSymbolShape("!", okBangEqual, sfPartial),
};
constexpr auto kShapeRows = qvShapesWithSymbols(kOwnRows, kqvOracleSymbolRows);

// Letters, digits, "_", "#", "$", code 0, codes 126 to 159 and 161 on (classes are
// those of the lower-cased character).
constexpr TqvCharRange kIdentifierChars[] = {{0, 0},     {'#', '$'}, {'0', '9'},   {'_', '_'},
                                             {'a', 'z'}, {'~', 159}, {161, 0xFFFF}};

// The static object outlives every scanner that is constructed from it.
const TqvScannerShapes& OracleShapes() {
    static const TqvScannerShapes shapes({.identifierKind = okIdentifier,
                                          .integerKind = okIntNumber,
                                          .realKind = okRealNumber,
                                          .noSymbolKind = okUnknownChar,
                                          .shapes = kShapeRows,
                                          .identifierChars = kIdentifierChars,
                                          .noSymbolStarts = u"#$%\\^_`"});
    return shapes;
}

// Filled inside the initialiser, so no caller can see a partly filled table.
const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvOracleKeywords);
        return keywords;
    }();
    return table;
}

} // namespace

ORACLEScanner::ORACLEScanner()
    : TqvShapedScanner(OracleShapes()) {}

void ORACLEScanner::LookupKeyword(TqvToken& AToken) {
    Keywords().Apply(AToken);
}

// The key is made once and then returned to every instance. Sharing it is right only while
// LookupKeyword gives the same answer in each scanner, so keywords that varied by instance would
// need separate keys.
std::uint64_t ORACLEScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
