#include "dialects/firebird/firebird_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/firebird/firebird_token_tables.h"

#include <iterator>

namespace {

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kOwnShapes[] = {
    qvQuotedShape("\"", "\"", firebirdkQuotedIdentifier),
    qvQuotedShape("'", "'", firebirdkString),
    qvQuotedShape("x'", "'", firebirdkHexString),
    qvLineCommentShape("--", firebirdkLineComment),
    qvBlockCommentShape("/*", "*/", firebirdkBlockComment, sfNested),
    qvParameterShape("?", firebirdkQuestionParameter, "\""),
    qvParameterShape(":", firebirdkColonParameter, "\""),
    qvParameterShape("@", firebirdkAtParameter, "\""),
    qvHexNumberShape("0x", firebirdkHexNumber),
    qvSymbolShape("|", firebirdkConcat, sfPartial),
    qvSymbolShape("!", firebirdkNotLess, sfPartial),
};
constexpr auto kShapes = qvShapesWithSymbols(kOwnShapes, kqvFirebirdSymbolRows);

// Letters, digits, "_" and "$" (classes are those of the lower-cased character).
constexpr TqvCharRange kIdentifierChars[] = {{'$', '$'}, {'0', '9'}, {'_', '_'}, {'a', 'z'}};
// A parameter's name may also hold "#".
constexpr TqvCharRange kParameterChars[] = {{'#', '$'}, {'0', '9'}, {'_', '_'}, {'a', 'z'}};

// Every ASCII character that neither begins a name, a number, a blank or a shape, "_" and "$"
// among them, code 0 and the control codes 127 to 159. Characters from 161 up begin names: a
// list of them all would make the start table's search of wide characters the cost of every
// scanner.
constexpr char16_t kUnknownStarts[] = u"\0#$%&[\\]^_`\x7f\x80\x81\x82\x83\x84\x85\x86\x87\x88"
                                      u"\x89\x8a\x8b\x8c\x8d\x8e\x8f\x90\x91\x92\x93\x94"
                                      u"\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9d\x9e\x9f";

const TqvScannerShapes& FirebirdShapes() {
    static const TqvScannerShapes shapes(
        {.identifierKind = firebirdkIdentifier,
         .integerKind = firebirdkInteger,
         .realKind = firebirdkReal,
         .noSymbolKind = firebirdkUnknownChar,
         .shapes = kShapes,
         .identifierChars = kIdentifierChars,
         .parameterChars = kParameterChars,
         .noSymbolStarts = {kUnknownStarts, std::size(kUnknownStarts) - 1}});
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
