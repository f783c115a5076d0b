#pragma once

// The universal dialect's tokens read by the shared shape scanner: the table a dialect
// would write for them, with END-EXEC as its one special token and the universal
// scanner's keyword lookup. Tests hold it against the universal scanner token by token;
// the benchmarks measure it next to that scanner. The universal scanner's limit on
// nesting is its own and has no row here.

#include "core/sql/engine/shaped_scanner.h"
#include "dialects/universal/universal_scanner.h"
#include "dialects/universal/universal_token_tables.h"

#include <memory>

// The rows besides the symbols, which the grammar's tokens block spells.
inline constexpr TqvShape kqvUniversalOwnShapeRows[] = {
    qvQuotedShape("[", "]", ukBracketIdentifier),
    qvQuotedShape("\"", "\"", ukQuotedIdentifier),
    qvQuotedShape("`", "`", ukBackquotedIdentifier),
    qvQuotedShape("'", "'", ukString),
    qvQuotedShape("x'", "'", ukHexNumber),
    qvQuotedShape("b'", "'", ukHexNumber),
    qvQuotedShape("n'", "'", ukString),
    qvHexNumberShape("0x", ukHexNumber),
    qvLineCommentShape("--", ukLineComment),
    qvBlockCommentShape("/*", "*/", ukBlockComment, sfNested),
    qvParameterShape("?", ukQuestionParameter, "[\"`"),
    qvParameterShape(":", ukColonParameter, "[\"`"),
    qvParameterShape("@", ukAtParameter, "[\"`"),
    qvSymbolShape("|", ukConcat, sfPartial),
    qvSymbolShape("!", ukBangEqual, sfPartial),
    qvSpecialShape("end-", ukEndExec),
};
inline constexpr auto kqvUniversalShapeRows =
    qvShapesWithSymbols(kqvUniversalOwnShapeRows, kqvUniversalSymbolRows);

inline constexpr TqvCharRange kqvUniversalIdentifierChars[] = {
    {0, 0}, {'#', '$'}, {'0', '9'}, {'@', 'Z'}, {'_', '_'}, {'a', 'z'}, {'~', 159}, {161, 0xFFFF}};

inline const TqvScannerShapes& qvUniversalShapes() {
    static const TqvScannerShapes shapes({.identifierKind = ukIdentifier,
                                          .integerKind = ukInteger,
                                          .realKind = ukReal,
                                          .noSymbolKind = ukNoSymbol,
                                          .shapes = kqvUniversalShapeRows,
                                          .identifierChars = kqvUniversalIdentifierChars,
                                          .noSymbolStarts = u"$&\\]^"});
    return shapes;
}

class TqvUniversalShapedScanner : public TqvShapedScanner {
public:
    TqvUniversalShapedScanner()
        : TqvShapedScanner(qvUniversalShapes()) {}

    void LookupKeyword(TqvToken& AToken) override { fKeywords->LookupKeyword(AToken); }

protected:
    // END-EXEC, letter by letter after "end-": a missing letter ends it, partial.
    bool ReadSpecial(TqvToken& AToken, const TqvShape& AShape) override {
        for (int i = 0; i < 4; ++i)
            Take();
        AToken.kind = AShape.kind;
        for (int letter : {'e', 'x', 'e', 'c'}) {
            if (!TakeIf(letter)) {
                AToken.partial = true;
                break;
            }
        }
        return true;
    }

private:
    std::unique_ptr<UNIVERSALScanner> fKeywords = TqvBaseScanner::Create<UNIVERSALScanner>();
};
