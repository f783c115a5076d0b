#include "dialects/msaccess/msaccess_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "dialects/msaccess/msaccess_token_tables.h"

namespace {

constexpr std::string_view kEndExec = "end-exec";
// What "end-" opens: the scanner reads on towards "exec".
constexpr std::string_view kEndExecOpening = "end-";
constexpr std::string_view kGuidOpening = "{";

// The rows besides the symbols, which the grammar's tokens block spells.
constexpr TqvShape kOwnShapes[] = {
    qvQuotedShape("[", "]", msaccesskBracketIdentifier),
    qvQuotedShape("`", "`", msaccesskBackquotedIdentifier),
    qvQuotedShape("'", "'", msaccesskString),
    qvQuotedShape("\"", "\"", msaccesskString),
    qvQuotedShape("#", "#", msaccesskDate, sfNoDoubling),
    qvHexNumberShape("0x", msaccesskHexNumber),
    qvLineCommentShape("--", msaccesskLineComment),
    qvBlockCommentShape("/*", "*/", msaccesskBlockComment, sfNested),
    qvParameterShape("?", msaccesskQuestionParameter, "["),
    qvParameterShape(":", msaccesskColonParameter, "["),
    qvParameterShape("@", msaccesskAtParameter, "["),
    qvSpecialShape(kEndExecOpening, msaccesskEndExec),
    // Before the symbol "{": a brace that opens no GUID literal declines to it.
    qvSpecialShape(kGuidOpening, msaccesskGuid),
};
constexpr auto kShapes = qvShapesWithSymbols(kOwnShapes, kqvMSAccessSymbolRows);

// Character 0, digits, letters, "_", "~" to 159 and everything from 161 up; a "$" may end a name.
constexpr TqvCharRange kIdentifierChars[] = {{0, 0},     {'0', '9'}, {'A', 'Z'},   {'_', '_'},
                                             {'a', 'z'}, {'~', 159}, {161, 0xFFFF}};

const TqvScannerShapes& MSAccessShapes() {
    static const TqvScannerShapes shapes({.identifierKind = msaccesskIdentifier,
                                          .integerKind = msaccesskInteger,
                                          .realKind = msaccesskReal,
                                          .noSymbolKind = msaccesskNoSymbol,
                                          .shapes = kShapes,
                                          .identifierChars = kIdentifierChars,
                                          .noSymbolStarts = u"$%]|",
                                          .pointNeedsDigits = true,
                                          .nameSuffix = u'$',
                                          .suffixedNameKind = msaccesskDollarIdentifier});
    return shapes;
}

const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvMSAccessKeywords);
        return keywords;
    }();
    return table;
}

bool IsGuidChar(int c) {
    return c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

ACCESSScanner::ACCESSScanner()
    : TqvShapedScanner(MSAccessShapes()) {}

void ACCESSScanner::LookupKeyword(TqvToken& AToken) {
    Keywords().Apply(AToken);
}

std::uint64_t ACCESSScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}

bool ACCESSScanner::ReadSpecial(TqvToken& AToken, const TqvShape& AShape) {
    if (AShape.kind == msaccesskEndExec)
        return ReadEndExec(AToken);
    return ReadGuid(AToken);
}

// "end-" reads on as far as the text goes with "exec"; cut short, the token is partial.
bool ACCESSScanner::ReadEndExec(TqvToken& AToken) {
    std::size_t matched = 0;
    while (matched < kEndExec.size() && TakeIf(kEndExec[matched]))
        ++matched;
    AToken.kind = msaccesskEndExec;
    AToken.partial = matched < kEndExec.size();
    return true;
}

// "{" before "-", a hexadecimal digit or "}" opens a GUID literal, which "}" ends.
bool ACCESSScanner::ReadGuid(TqvToken& AToken) {
    Take();
    if (!IsGuidChar(ch) && ch != '}')
        return false;
    TakeWhile([](char16_t c) { return c < 128 && IsGuidChar(TqvScannerShapes::LowerAscii(c)); });
    AToken.kind = msaccesskGuid;
    AToken.partial = !TakeIf('}');
    return true;
}
