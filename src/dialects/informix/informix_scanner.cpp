/*
 * Describes the Informix tokens as tables of shapes and character ranges, which the shared shaped
 * scanner works from. The constructor passes those tables to the base class, and LookupKeyword
 * then turns recognised texts into keywords. The shapes, the keyword table and its key are each
 * made once, on first use, and shared by all scanners of this class.
 */
#include "dialects/informix/informix_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/informix/informix_token_tables.h"

namespace {

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kOwnShapes[] = {
    qvQuotedShape("\"", "\"", informixkQuotedIdentifier),
    qvQuotedShape("'", "'", informixkString),
    qvHexNumberShape("0x", informixkHexNumber),
    qvLineCommentShape("--", informixkLineComment),
    qvBlockCommentShape("/*", "*/", informixkBlockComment, sfNested),
    qvBlockCommentShape("{", "}", informixkBraceComment, sfNested),
    qvParameterShape("?", informixkQuestionParameter, "\""),
    qvParameterShape(":", informixkColonParameter, "\"", sfLookUp),
    qvParameterShape("@", informixkAtParameter, "\""),
    qvSymbolShape("|", informixkConcat, sfPartial),
    qvSymbolShape("!", informixkBangEqual, sfPartial),
};
// Joined at compile time, so a new symbol belongs in the grammar's tokens block, and only other
// shapes are added by hand above.
constexpr auto kShapes = qvShapesWithSymbols(kOwnShapes, kqvInformixSymbolRows);

// Code 0, "$", the digits, "_", the letters, codes 126 ("~") to 159 and 161 on (classes are
// those of the lower-cased character).
constexpr TqvCharRange kIdentifierChars[] = {{0, 0},     {'$', '$'}, {'0', '9'},   {'_', '_'},
                                             {'a', 'z'}, {'~', 159}, {161, 0xFFFF}};

// Code 160, the no-break space, is left out of the identifier ranges and so ends a name.
const TqvScannerShapes& InformixShapes() {
    static const TqvScannerShapes shapes({.identifierKind = informixkIdentifier,
                                          .integerKind = informixkInteger,
                                          .realKind = informixkReal,
                                          .noSymbolKind = informixkNoSymbol,
                                          .shapes = kShapes,
                                          .identifierChars = kIdentifierChars,
                                          .noSymbolStarts = u"%&\\^`",
                                          .nameColonKind = informixkIdentifierColon});
    return shapes;
}

const TqvKeywordTable& Keywords() {
    // The lambda fills the table before it becomes const; nothing changes it afterwards.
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

// One key can serve for good because the keyword table never changes; a key made per scanner would
// stop them from sharing answers.
std::uint64_t INFORMIXScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
