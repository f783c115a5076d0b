#include "dialects/oracle/oracle_scanner.h"

#include "core/sql/engine/keyword_table.h"

namespace {

constexpr TqvShape kShapeRows[] = {
    qvQuotedShape("\"", "\"", okQuotedIdentifier),
    qvQuotedShape("'", "'", okStringLiteral),
    qvQuotedShape("n'", "'", okNationalString),
    qvHexNumberShape("0x", okHexNumber),
    qvLineCommentShape("--", okLineComment),
    qvBlockCommentShape("/*", "*/", okBlockComment, sfNested),
    qvParameterShape("?", okParameter, "\""),
    qvParameterShape(":", okBindVariable, "\""),
    qvParameterShape("&", okAmpersandVariable, "\""),
    qvSymbolShape(";", okSemicolon),
    qvSymbolShape("/", okSlash),
    qvSymbolShape(",", okComma),
    qvSymbolShape("(", okLParen),
    qvSymbolShape(")", okRParen),
    qvSymbolShape("=", okEqual),
    qvSymbolShape("[", okLBracket),
    qvSymbolShape("]", okRBracket),
    qvSymbolShape("+", okPlus),
    qvSymbolShape("-", okMinus),
    qvSymbolShape("||", okConcat),
    qvSymbolShape("|", okConcat, sfPartial),
    qvSymbolShape("*", okStar),
    qvSymbolShape(".", okDot),
    qvSymbolShape("{", okLBrace),
    qvSymbolShape("}", okRBrace),
    qvSymbolShape("?=", okQuestionEqual),
    qvSymbolShape(".*", okDotStar),
    qvSymbolShape("=>", okArrow),
    qvSymbolShape("@", okAt),
    qvSymbolShape("<>", okNotEqual),
    qvSymbolShape("!=", okBangEqual),
    qvSymbolShape("!", okBangEqual, sfPartial),
    qvSymbolShape("<=", okLessEqual),
    qvSymbolShape("!>", okNotGreater),
    qvSymbolShape("<", okLess),
    qvSymbolShape(">=", okGreaterEqual),
    qvSymbolShape("!<", okNotLess),
    qvSymbolShape(">", okGreater),
};

// Letters, digits, "_", "#", "$", code 0, codes 126 to 159 and 161 on (classes are
// those of the lower-cased character).
constexpr TqvCharRange kIdentifierChars[] = {{0, 0},     {'#', '$'}, {'0', '9'},   {'_', '_'},
                                             {'a', 'z'}, {'~', 159}, {161, 0xFFFF}};

const TqvScannerShapes& OracleShapes() {
    static const TqvScannerShapes shapes({.identifierKind = okIdentifier,
                                          .integerKind = okIntNumber,
                                          .realKind = okRealNumber,
                                          .noSymbolKind = okUnknownChar,
                                          .shapes = kShapeRows,
                                          .identifierChars = kIdentifierChars,
                                          .noSymbolStarts = u"#$%\\^_`"});
    return shapes;
}

const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        for (const auto& [kind, word] : kqvOracleKeywords)
            keywords.Add(QString::fromLatin1(word.data(), qsizetype(word.size())), kind);
        return keywords;
    }();
    return table;
}

} // namespace

ORACLEScanner::ORACLEScanner()
    : TqvShapedScanner(OracleShapes()) {}

void ORACLEScanner::LookupKeyword(TqvToken& AToken) {
    Keywords().Apply(AToken);
}

std::uint64_t ORACLEScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}
