/*
 * Describes SQL-92 tokens to the shared ANSI scanner as tables, with no scanning code of its own.
 * The constructor passes on the shapes and the hyphenated word, and LookupKeyword later gives
 * names their keyword kinds. What the tables hold is common to the scanners of this class and is
 * built once.
 */
#include "dialects/ansi/sql92_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/ansi/sql92_token_tables.h"

namespace {

constexpr TqvHyphenatedWord kSQL92HyphenatedWords[] = {{"end-exec", sql92kEndExec}};

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kSQL92OwnShapes[] = {
    qvQuotedShape("\"", "\"", sql92kQuotedIdentifier),
    qvQuotedShape("'", "'", sql92kString),
    qvLineCommentShape("--", sql92kLineComment),
    qvBlockCommentShape("/*", "*/", sql92kBlockComment, sfNested),
    qvParameterShape("?", sql92kQuestionParameter, "\""),
    qvParameterShape(":", sql92kColonParameter, "\""),
    qvParameterShape("@", sql92kAtParameter, "\""),
    qvHexNumberShape("0x", sql92kHexNumber),
    qvSymbolShape("|", sql92kConcat, sfPartial),
    qvSymbolShape("!", sql92kBangEqual, sfPartial),
    qvSpecialShape("end-", sql92kEndExec),
};
// Joins the rows above with the grammar's symbols at compile time. The rows for a single "|" and
// "!" are marked partial, so either character alone counts as an operator cut short.
constexpr auto kSQL92Shapes = qvShapesWithSymbols(kSQL92OwnShapes, kqvSQL92SymbolRows);

const TqvScannerShapes& SQL92Shapes() {
    static const TqvScannerShapes shapes({.identifierKind = sql92kIdentifier,
                                          .integerKind = sql92kInteger,
                                          .realKind = sql92kDecimal,
                                          .noSymbolKind = sql92kOther,
                                          .shapes = kSQL92Shapes,
                                          .identifierChars = kqvAnsiIdentifierChars,
                                          .noSymbolStarts = kqvAnsiNoTokenStarts});
    return shapes;
}

const TqvKeywordTable& SQL92Keywords() {
    // Filled before it becomes visible, then only read by LookupKeyword.
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvSQL92Keywords);
        return keywords;
    }();
    return table;
}

} // namespace

SQL92Scanner::SQL92Scanner()
    : AnsiScanner(SQL92Shapes(), kSQL92HyphenatedWords) {}

void SQL92Scanner::LookupKeyword(TqvToken& AToken) {
    SQL92Keywords().Apply(AToken);
}

std::uint64_t SQL92Scanner::KeywordsKey() const {
    // Kept for the whole run, so two scanners of this class report equal keys.
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
