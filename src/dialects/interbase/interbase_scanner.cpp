#include "dialects/interbase/interbase_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/interbase/interbase_token_tables.h"

#include <string>

namespace {

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kOwnShapes[] = {
    qvQuotedShape("\"", "\"", interbasekQuotedIdentifier),
    qvQuotedShape("'", "'", interbasekString),
    qvLineCommentShape("--", interbasekLineComment),
    qvBlockCommentShape("/*", "*/", interbasekBlockComment, sfNested),
    qvParameterShape("?", interbasekQuestionParameter, "\""),
    qvParameterShape(":", interbasekColonParameter, "\""),
    qvParameterShape("@", interbasekAtParameter, "\""),
    qvHexNumberShape("0x", interbasekHexNumber),
    qvSymbolShape("|", interbasekConcat, sfPartial),
    qvSymbolShape("!", interbasekNotLess, sfPartial),
};
constexpr auto kShapes = qvShapesWithSymbols(kOwnShapes, kqvIBSymbolRows);

// Letters, digits, "_" and "$" (classes are those of the lower-cased character).
constexpr TqvCharRange kIdentifierChars[] = {{'$', '$'}, {'0', '9'}, {'_', '_'}, {'a', 'z'}};
// A parameter's name may also hold "#".
constexpr TqvCharRange kParameterChars[] = {{'#', '$'}, {'0', '9'}, {'_', '_'}, {'a', 'z'}};

constexpr char16_t kFirstControl = 127;
constexpr char16_t kLastControl = 159;
constexpr char16_t kFirstWide = 161;

// Every character that neither begins a name, a number, a blank or a shape: code 0, the ASCII
// signs without a shape, "_" and "$", the codes 127 to 159 and everything from 161 up.
const std::u16string& UnknownStarts() {
    static const std::u16string starts = [] {
        std::u16string text = {u'\0', u'#', u'$', u'%', u'&', u'[', u'\\', u']', u'^', u'_', u'`'};
        for (char16_t c = kFirstControl; c <= kLastControl; ++c)
            text.push_back(c);
        for (char32_t c = kFirstWide; c <= 0xFFFF; ++c)
            text.push_back(char16_t(c));
        return text;
    }();
    return starts;
}

const TqvScannerShapes& IBShapes() {
    static const TqvScannerShapes shapes({.identifierKind = interbasekIdentifier,
                                          .integerKind = interbasekInteger,
                                          .realKind = interbasekReal,
                                          .noSymbolKind = interbasekUnknownChar,
                                          .shapes = kShapes,
                                          .identifierChars = kIdentifierChars,
                                          .parameterChars = kParameterChars,
                                          .noSymbolStarts = UnknownStarts()});
    return shapes;
}

const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvIBKeywords);
        return keywords;
    }();
    return table;
}

} // namespace

IBScanner::IBScanner()
    : TqvShapedScanner(IBShapes()) {}

void IBScanner::LookupKeyword(TqvToken& AToken) {
    Keywords().Apply(AToken);
}

std::uint64_t IBScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
