/*
 * Sets the shared ANSI scanner up for SQL:2003 by data alone: a table of token shapes, a list of
 * hyphenated words and a keyword table. The constructor hands the first two to AnsiScanner, and
 * names are turned into keywords afterwards through LookupKeyword. The tables are built once and
 * shared by the scanners of this class, so they must stay unchanged after that.
 */
#include "dialects/ansi/sql2003_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/ansi/sql2003_token_tables.h"

namespace {

// A word listed here also needs a qvSpecialShape row for its first part with the hyphen: "end-"
// below opens "end-exec".
constexpr TqvHyphenatedWord kSQL2003HyphenatedWords[] = {{"end-exec", sql2003kEndExec}};

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kSQL2003OwnShapes[] = {
    qvQuotedShape("\"", "\"", sql2003kQuotedIdentifier),
    qvQuotedShape("'", "'", sql2003kString),
    qvQuotedShape("n'", "'", sql2003kNationalString),
    qvQuotedShape("u&'", "'", sql2003kUnicodeString),
    // "u&" commits the token: without its quote it ends there, cut short.
    qvSymbolShape("u&", sql2003kUnicodeString, sfPartial),
    qvQuotedShape("x'", "'", sql2003kHexString),
    qvLineCommentShape("--", sql2003kLineComment),
    qvBlockCommentShape("/*", "*/", sql2003kBlockComment, sfNested),
    qvParameterShape("?", sql2003kQuestionParameter, "\""),
    qvParameterShape(":", sql2003kColonParameter, "\""),
    qvParameterShape("@", sql2003kAtParameter, "\""),
    qvSymbolShape("|", sql2003kConcat, sfPartial),
    qvSymbolShape("!", sql2003kBangEqual, sfPartial),
    qvSpecialShape("end-", sql2003kEndExec),
};
constexpr auto kSQL2003Shapes = qvShapesWithSymbols(kSQL2003OwnShapes, kqvSQL2003SymbolRows);

const TqvScannerShapes& SQL2003Shapes() {
    static const TqvScannerShapes shapes({.identifierKind = sql2003kIdentifier,
                                          .integerKind = sql2003kInteger,
                                          .realKind = sql2003kDecimal,
                                          .noSymbolKind = sql2003kOther,
                                          .shapes = kSQL2003Shapes,
                                          .identifierChars = kqvAnsiIdentifierChars,
                                          .noSymbolStarts = kqvAnsiNoTokenStarts});
    return shapes;
}

const TqvKeywordTable& SQL2003Keywords() {
    // The table is filled inside the initializer, so even with several threads calling first, none
    // sees it partly filled.
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvSQL2003Keywords);
        return keywords;
    }();
    return table;
}

} // namespace

SQL2003Scanner::SQL2003Scanner()
    : AnsiScanner(SQL2003Shapes(), kSQL2003HyphenatedWords) {}

void SQL2003Scanner::LookupKeyword(TqvToken& AToken) {
    SQL2003Keywords().Apply(AToken);
}

std::uint64_t SQL2003Scanner::KeywordsKey() const {
    // One key is drawn on the first call and kept, because scanners of this class share one
    // keyword table.
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
