/*
 * Sets the shared ANSI scanner up for SQL-89, mostly through the long list of hyphenated words. A
 * token that opens with a known first part and its hyphen, such as "row-", matches a special
 * shape, and the word list then decides which word it is. Shapes and words go to AnsiScanner in
 * the constructor, while keywords are looked up separately by LookupKeyword. The two tables
 * describe the same words and have to be changed together.
 */
#include "dialects/ansi/sql89_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/ansi/sql89_token_tables.h"

namespace {

// Where several words share what was read, a word cut short takes the kind of the first of
// them listed here.
constexpr TqvHyphenatedWord kSQL89HyphenatedWords[] = {
    {"catalog-name", sql89kCatalogName},
    {"character-set-name", sql89kCharacterSetName},
    {"character-set-catalog", sql89kCharacterSetCatalog},
    {"character-set-schema", sql89kCharacterSetSchema},
    {"class-origin", sql89kClassOrigin},
    {"collation-name", sql89kCollationName},
    {"collation-catalog", sql89kCollationCatalog},
    {"collation-schema", sql89kCollationSchema},
    {"column-name", sql89kColumnName},
    {"command-function", sql89kCommandFunction},
    {"condition-number", sql89kConditionNumber},
    {"connection-name", sql89kConnectionName},
    {"constraint-name", sql89kConstraintName},
    {"constraint-catalog", sql89kConstraintCatalog},
    {"constraint-schema", sql89kConstraintSchema},
    {"cursor-name", sql89kCursorName},
    {"datetime-interval-code", sql89kDatetimeIntervalCode},
    {"datetime-interval-precision", sql89kDatetimeIntervalPrecision},
    {"dynamic-function", sql89kDynamicFunction},
    {"message-text", sql89kMessageText},
    {"message-length", sql89kMessageLength},
    {"message-octet-length", sql89kMessageOctetLength},
    {"returned-length", sql89kReturnedLength},
    {"returned-octet-length", sql89kReturnedOctetLength},
    {"returned-sqlstate", sql89kReturnedSqlstate},
    {"row-count", sql89kRowCount},
    {"schema-name", sql89kSchemaName},
    {"server-name", sql89kServerName},
    {"subclass-origin", sql89kSubclassOrigin},
    {"table-name", sql89kTableName},
};

// The rows besides the symbols, which the grammar's tokens block spells: a first part of a
// hyphenated word with its hyphen commits the token to that word.
constexpr TqvShape kSQL89OwnShapes[] = {
    qvQuotedShape("\"", "\"", sql89kQuotedIdentifier),
    qvQuotedShape("'", "'", sql89kString),
    qvLineCommentShape("--", sql89kLineComment),
    qvBlockCommentShape("/*", "*/", sql89kBlockComment, sfNested),
    qvParameterShape("?", sql89kQuestionParameter, "\"["),
    qvParameterShape(":", sql89kColonParameter, "\"["),
    qvParameterShape("@", sql89kAtParameter, "\"["),
    qvHexNumberShape("0x", sql89kHexNumber),
    qvSymbolShape("|", sql89kConcat, sfPartial),
    qvSymbolShape("!", sql89kBangEqual, sfPartial),
    qvSpecialShape("catalog-", sql89kCatalogName),
    qvSpecialShape("character-", sql89kCharacterSetName),
    qvSpecialShape("class-", sql89kClassOrigin),
    qvSpecialShape("collation-", sql89kCollationName),
    qvSpecialShape("column-", sql89kColumnName),
    qvSpecialShape("command-", sql89kCommandFunction),
    qvSpecialShape("condition-", sql89kConditionNumber),
    qvSpecialShape("connection-", sql89kConnectionName),
    qvSpecialShape("constraint-", sql89kConstraintName),
    qvSpecialShape("cursor-", sql89kCursorName),
    qvSpecialShape("datetime-", sql89kDatetimeIntervalCode),
    qvSpecialShape("dynamic-", sql89kDynamicFunction),
    qvSpecialShape("message-", sql89kMessageText),
    qvSpecialShape("returned-", sql89kReturnedLength),
    qvSpecialShape("row-", sql89kRowCount),
    qvSpecialShape("schema-", sql89kSchemaName),
    qvSpecialShape("server-", sql89kServerName),
    qvSpecialShape("subclass-", sql89kSubclassOrigin),
    qvSpecialShape("table-", sql89kTableName),
};
// Each first part in kSQL89HyphenatedWords has one special row above, whose kind is that of the
// first word listed with that part: "message-" carries sql89kMessageText, although message-length
// and message-octet-length start the same way. Moving a word to the head of its group therefore
// means changing its special row too.
constexpr auto kSQL89Shapes = qvShapesWithSymbols(kSQL89OwnShapes, kqvSQL89SymbolRows);

const TqvScannerShapes& SQL89Shapes() {
    // Built on the first call and kept until the program ends, so the reference given to
    // AnsiScanner stays good for the life of a scanner.
    static const TqvScannerShapes shapes({.identifierKind = sql89kIdentifier,
                                          .integerKind = sql89kInteger,
                                          .realKind = sql89kDecimal,
                                          .noSymbolKind = sql89kOther,
                                          .shapes = kSQL89Shapes,
                                          .identifierChars = kqvAnsiIdentifierChars,
                                          .noSymbolStarts = kqvAnsiNoTokenStarts});
    return shapes;
}

const TqvKeywordTable& SQL89Keywords() {
    // The lambda fills a local table and returns it complete, which lets the static be const. It
    // runs once, however many scanners are created.
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvSQL89Keywords);
        return keywords;
    }();
    return table;
}

} // namespace

SQL89Scanner::SQL89Scanner()
    : AnsiScanner(SQL89Shapes(), kSQL89HyphenatedWords) {}

// Works on the token in place and needs no state of the scanner, only the shared table.
void SQL89Scanner::LookupKeyword(TqvToken& AToken) {
    SQL89Keywords().Apply(AToken);
}

std::uint64_t SQL89Scanner::KeywordsKey() const {
    // Belongs to this class and its one keyword table. Being a local static of this override, it
    // is separate from the keys held by the SQL-92 and SQL:2003 scanners.
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
