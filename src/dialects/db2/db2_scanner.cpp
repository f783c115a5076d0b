#include "dialects/db2/db2_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/db2/db2_token_tables.h"

#include <string_view>

namespace {

// What follows "end-" in END-EXEC.
constexpr std::string_view kEndExecTail = "exec";

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kOwnShapes[] = {
    qvQuotedShape("\"", "\"", db2kQuotedIdentifier),
    qvQuotedShape("'", "'", db2kString),
    // The first apostrophe ends a hexadecimal string: nothing is doubled in it.
    qvQuotedShape("x'", "'", db2kHexString, sfNoDoubling),
    qvQuotedShape("ux'", "'", db2kUnicodeHexString),
    qvQuotedShape("n'", "'", db2kGraphicString),
    qvQuotedShape("g'", "'", db2kGraphicString),
    qvQuotedShape("gx'", "'", db2kGraphicString),
    qvLineCommentShape("--", db2kLineComment),
    qvBlockCommentShape("/*", "*/", db2kBlockComment, sfNested),
    qvParameterShape("?", db2kQuestionParameter, "\""),
    qvParameterShape(":", db2kColonParameter, "\""),
    qvParameterShape("@", db2kAtVariable, "\""),
    qvSymbolShape("|", db2kConcat, sfPartial),
    qvSymbolShape("!", db2kBangEqual, sfPartial),
    qvSpecialShape("end-", db2kEndExec),
};
constexpr auto kShapes = qvShapesWithSymbols(kOwnShapes, kqvDB2SymbolRows);

// Code 0, "#", "$", the digits, "@", the letters, "_", codes 126 ("~") to 159 and 161 on
// (classes are those of the lower-cased character).
constexpr TqvCharRange kIdentifierChars[] = {{0, 0},     {'#', '$'}, {'0', '9'}, {'@', '@'},
                                             {'_', '_'}, {'a', 'z'}, {'~', 159}, {161, 0xFFFF}};

const TqvScannerShapes& DB2Shapes() {
    static const TqvScannerShapes shapes({.identifierKind = db2kIdentifier,
                                          .integerKind = db2kInteger,
                                          .realKind = db2kFloat,
                                          .noSymbolKind = db2kNoSymbol,
                                          .shapes = kShapes,
                                          .identifierChars = kIdentifierChars,
                                          .noSymbolStarts = u"&[\\]^`"});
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

bool DB2Scanner::ReadSpecial(TqvToken& AToken, const TqvShape& AShape) {
    // Once "end" is followed by "-" the token is END-EXEC, complete or cut short.
    for (std::size_t i = 0; i < AShape.opening.size(); ++i)
        Take();
    AToken.kind = db2kEndExec;
    for (const char letter : kEndExecTail) {
        if (!TakeIf(letter)) {
            AToken.partial = true;
            break;
        }
    }
    return true;
}
