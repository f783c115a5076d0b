#include "dialects/mssql/mssql_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/mssql/mssql_token_tables.h"

namespace {

// Every opening the SQL Server text knows besides names, numbers, blanks and the symbols
// the grammar's tokens block spells. Of the rows an input starts with the longest opening
// wins, so "?=" and "::" beat the parameters and "*=" beats "*".
constexpr TqvShape kOwnRows[] = {
    qvQuotedShape("[", "]", mkBracketIdentifier),
    qvQuotedShape("\"", "\"", mkQuotedIdentifier),
    qvQuotedShape("'", "'", mkString),
    qvQuotedShape("n'", "'", mkNationalString),
    qvHexNumberShape("0x", mkHexNumber),
    qvLineCommentShape("--", mkLineComment),
    qvBlockCommentShape("/*", "*/", mkBlockComment, sfNested),
    qvParameterShape("?", mkQuestionParameter, "[\""),
    qvParameterShape(":", mkColonParameter, "[\""),
    qvParameterShape("@", mkLocalVariable, "[\"", sfLookUp),
    qvSymbolShape("!", mkBangEqual, sfPartial),
};
constexpr auto kRows = qvShapesWithSymbols(kOwnRows, kqvMSSQLSymbolRows);

// Code 0, "#", "$", digits, "@", letters, "_" and everything above 126 but the no-break
// space, the pound sign and the a with circumflex (lower-cased, so its capital too).
constexpr TqvCharRange kIdentifierChars[] = {{0, 0},     {'#', '$'},   {'0', '9'}, {'@', 'Z'},
                                             {'_', '_'}, {'a', 'z'},   {127, 159}, {161, 162},
                                             {164, 225}, {227, 0xFFFF}};

const TqvScannerShapes& MSSQLShapes() {
    static const TqvScannerShapes shapes({.identifierKind = mkIdentifier,
                                          .integerKind = mkInteger,
                                          .realKind = mkReal,
                                          .noSymbolKind = mkUnknownChar,
                                          .shapes = kRows,
                                          .identifierChars = kIdentifierChars,
                                          .noSymbolStarts = u"$\\]`\u00a3\u00e2"});
    return shapes;
}

const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvMSSQLKeywords);
        return keywords;
    }();
    return table;
}

} // namespace

MSSQLScanner::MSSQLScanner()
    : TqvShapedScanner(MSSQLShapes()) {}

void MSSQLScanner::LookupKeyword(TqvToken& AToken) {
    Keywords().Apply(AToken);
}

std::uint64_t MSSQLScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
