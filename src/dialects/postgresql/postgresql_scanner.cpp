/*
 * Splits PostgreSQL text into tokens by giving the shared shape scanner a table of openings and
 * three sets of character ranges. Openings marked special come back to ReadSpecial, which picks a
 * reader by the opening's first character; that reader moves the position, sets the token's kind
 * and marks the token partial when its end is missing. The dollar reader may decline instead and
 * then leaves the position where it was. The shape table, the keyword table and the keywords key
 * are built once, on first use, and shared by the scanners of this class.
 */
#include "dialects/postgresql/postgresql_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/postgresql/postgresql_token_tables.h"

#include <QStringView>

namespace {

// The rows besides the symbols, which the grammar's tokens block spells.
inline constexpr TqvShape kOwnRows[] = {
    qvQuotedShape("\"", "\"", pgQuotedIdentifier),
    qvQuotedShape("'", "'", pgString),
    qvQuotedShape("e'", "'", pgEscapeString),
    qvQuotedShape("u&'", "'", pgUnicodeString),
    // A national string is a string of the national character type, written as read.
    qvQuotedShape("n'", "'", pgString),
    qvSymbolShape("u&", pgUnicodeString, sfPartial),
    qvSpecialShape("b'", pgBitString),
    qvSpecialShape("x'", pgBitString),
    qvSpecialShape("0x", pgHexString),
    qvSpecialShape("$", pgString),
    qvSpecialShape("`", pgString),
    qvSpecialShape("@", pgAtVariable),
    qvLineCommentShape("--", pgLineComment),
    qvBlockCommentShape("/*", "*/", pgBlockComment, sfNested),
    qvParameterShape("?", pgQuestionParameter, "\""),
    qvParameterShape(":", pgColonParameter, "\"", sfLookUp),
    qvOperatorRunShape("!", pgOperator),
    qvOperatorRunShape("#", pgOperator),
    qvOperatorRunShape("%", pgOperator),
    qvOperatorRunShape("&", pgOperator),
    qvOperatorRunShape("*", pgOperator),
    qvOperatorRunShape("+", pgOperator),
    qvOperatorRunShape("-", pgOperator),
    qvOperatorRunShape("/", pgOperator),
    qvOperatorRunShape("<", pgOperator),
    qvOperatorRunShape("=", pgOperator),
    qvOperatorRunShape(">", pgOperator),
    qvOperatorRunShape("^", pgOperator),
    qvOperatorRunShape("~", pgOperator),
    qvOperatorRunShape("|", pgOperator),
};
inline constexpr auto kShapeRows = qvShapesWithSymbols(kOwnRows, kqvPostgreSQLSymbolRows);

// Word characters; "#" and "@" only go on with the names of parameters and variables.
inline constexpr TqvCharRange kWordChars[] = {{0, 0},     {'$', '$'}, {'0', '9'},
                                              {'A', 'Z'}, {'_', '_'}, {'a', 'z'},
                                              {127, 144}, {146, 159}, {161, 0xFFFF}};
// What goes on an operator run ("@" and "?" only go on one).
inline constexpr TqvCharRange kOperatorChars[] = {{'!', '!'}, {'#', '#'}, {'%', '&'},  {'*', '+'},
                                                  {'-', '-'}, {'/', '/'}, {'<', '@'},  {'^', '^'},
                                                  {'|', '|'}, {'~', '~'}, {0x91, 0x91}};
// Differs from kWordChars by "#" and "@" alone: {'#', '$'} widens the dollar entry and {'@', 'Z'}
// starts one code before 'A'. Code 145 (0x91) is left out of both sets because it goes on an
// operator run.
inline constexpr TqvCharRange kNameChars[] = {{0, 0},     {'#', '$'}, {'0', '9'},
                                              {'@', 'Z'}, {'_', '_'}, {'a', 'z'},
                                              {127, 144}, {146, 159}, {161, 0xFFFF}};

const TqvScannerShapes& PostgreSQLShapes() {
    static const TqvScannerShapes shapes({.identifierKind = pgIdentifier,
                                          .integerKind = pgInteger,
                                          .realKind = pgFloat,
                                          .noSymbolKind = pgNoSymbol,
                                          .shapes = kShapeRows,
                                          .identifierChars = kWordChars,
                                          .parameterChars = kNameChars,
                                          .operatorChars = kOperatorChars,
                                          .noSymbolStarts = u"\\"});
    return shapes;
}

const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvPostgreSQLKeywords);
        return keywords;
    }();
    return table;
}

// Or'ed into an ASCII letter, makes it lower case (digits stay as they are).
constexpr char16_t kLowerCaseBit = 0x20;

// Knows lower-case letters only, so a caller with raw text folds first: 'F' (0x46) | 0x20 is 'f'
// (0x66), while '0' (0x30) already has the bit. A negative value is no digit, which ends a loop on
// ch.
bool IsHexDigit(int c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

PGSQLScanner::PGSQLScanner()
    : TqvShapedScanner(PostgreSQLShapes()) {}

void PGSQLScanner::LookupKeyword(TqvToken& AToken) {
    Keywords().Apply(AToken);
}

// One key for the class rather than one per scanner, because they all look words up in the same
// table.
std::uint64_t PGSQLScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}

// The cases must match the qvSpecialShape rows: a new special row without a case here would fall
// through to the "@" reader. Only the dollar reader can return false.
bool PGSQLScanner::ReadSpecial(TqvToken& AToken, const TqvShape& AShape) {
    switch (AShape.opening[0]) {
    case '$':
        return ReadDollarQuoted(AToken);
    case '`':
        ReadBackticks(AToken);
        return true;
    case 'b':
        ReadBitString(AToken, [](char16_t c) { return c == '0' || c == '1'; });
        return true;
    case 'x':
        ReadBitString(AToken, [](char16_t c) { return IsHexDigit(c | kLowerCaseBit); });
        return true;
    case '0':
        ReadHexString(AToken);
        return true;
    default: // "@"
        ReadAtSign(AToken);
        return true;
    }
}

// Looks ahead in the text without moving pos until the closing delimiter is found, so that a false
// return leaves the "$" unread for another reading.
bool PGSQLScanner::ReadDollarQuoted(TqvToken& AToken) {
    const char16_t* text = TextData();
    const int length = TextLength();
    const int opening = pos;
    const int tagStart = opening + 1;
    // "$" before a digit stands alone, so that $1 reads as a positional parameter.
    if (tagStart < length && text[tagStart] >= '0' && text[tagStart] <= '9') {
        Take();
        AToken.kind = pgKeyword("$");
        return true;
    }
    int tagEnd = tagStart;
    while (tagEnd < length && text[tagEnd] != '$')
        ++tagEnd;
    // Also reached when "$" is the last character, as tagStart then equals length.
    if (tagEnd == length)
        return false;
    const QStringView delimiter(text + opening, tagEnd + 1 - opening);
    const QStringView rest(text + tagEnd + 1, length - tagEnd - 1);
    // The search is case-sensitive and wants the whole delimiter: $a$ is not closed by $A$ or by
    // $$.
    const qsizetype found = rest.indexOf(delimiter);
    if (found < 0)
        return false;
    // For $a$x$a$ at position 0, tagEnd is 2, the delimiter has 3 characters and found is 1 in the
    // rest "x$a$", so the scanner skips to 2 + 1 + 1 + 3 = 7, just past the end.
    SkipTo(tagEnd + 1 + int(found) + int(delimiter.size()));
    AToken.kind = pgString;
    return true;
}

void PGSQLScanner::ReadBackticks(TqvToken& AToken) {
    Take();
    AToken.kind = pgString;
    // The second TakeIf runs only if the first took a backtick: three in a row make a complete
    // token, one or two a partial one.
    AToken.partial = !(TakeIf('`') && TakeIf('`'));
}

// The two Takes pass the letter and the quote, which the row's opening has already matched. An
// empty b'' is complete; b'012' stops before the 2, which is no quote, and gives the partial token
// b'01.
void PGSQLScanner::ReadBitString(TqvToken& AToken, bool (*AIsDigit)(char16_t)) {
    Take();
    Take();
    TakeWhile(AIsDigit);
    AToken.kind = pgBitString;
    AToken.partial = !TakeIf('\'');
}

void PGSQLScanner::ReadHexString(TqvToken& AToken) {
    Take();
    Take();
    AToken.kind = pgHexString;
    // The row matches only 0x, so the quote is still to be checked here. Without it the partial
    // token is 0x alone and what follows is left to the next token.
    if (!TakeIf('\'')) {
        AToken.partial = true;
        return;
    }
    while (IsHexDigit(ch))
        Take();
    AToken.partial = !TakeIf('\'');
}

void PGSQLScanner::ReadAtSign(TqvToken& AToken) {
    const int first = pos;
    Take();
    // Tested before the name, and "@" is itself an operator character, so "@@" is a run and not a
    // variable. The saved first position lets the run include the "@" already taken.
    if (ch >= 0 && Shapes().IsOperatorChar(char16_t(valCh.unicode()))) {
        ReadOperatorRun(AToken, first);
        return;
    }
    AToken.kind = pgAtVariable;
    if (ch >= 0 && Shapes().IsIdentifierChar(char16_t(valCh.unicode()))) {
        // The first character must be a word character, but the later ones may also be "#" or "@":
        // @a#b is one variable.
        TakeWhile([this](char16_t c) { return Shapes().IsParameterChar(c); });
    } else if (ch == '"') {
        Take();
        AToken.partial = !TakeQuotedBody(u'"', true);
    } else {
        AToken.kind = pgOperator;
    }
}

void PGSQLScanner::ReadOperatorRun(TqvToken& AToken, int AFirst) {
    TakeWhile([this](char16_t c) { return Shapes().IsOperatorChar(c); });
    // The run is looked up whole and never shortened to a keyword symbol it begins with. Find
    // gives a negative number for a text that is not in the table.
    const int kind = Keywords().Find(QStringView(TextData() + AFirst, pos - AFirst));
    AToken.kind = kind >= 0 ? kind : pgOperator;
}
