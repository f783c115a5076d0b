#include "dialects/universal/universal_scanner.h"

#include "core/sql/engine/keyword_table.h"

#include <algorithm>
#include <array>

namespace {

// Character classes of the (lower-cased) current character; -1 is the end of input.
constexpr int kHighestClassified = 160;

constexpr std::array<bool, kHighestClassified + 1> MakeIdentifierChars() {
    std::array<bool, kHighestClassified + 1> chars{};
    chars[0] = true;
    chars['#'] = chars['$'] = chars['_'] = true;
    for (int c = '0'; c <= '9'; ++c)
        chars[std::size_t(c)] = true;
    for (int c = '@'; c <= 'Z'; ++c)
        chars[std::size_t(c)] = true;
    for (int c = 'a'; c <= 'z'; ++c)
        chars[std::size_t(c)] = true;
    for (int c = '~'; c < kHighestClassified; ++c)
        chars[std::size_t(c)] = true;
    return chars;
}

constexpr std::array<bool, kHighestClassified + 1> MakeBlankChars() {
    std::array<bool, kHighestClassified + 1> chars{};
    for (int c = 1; c <= ' '; ++c)
        chars[std::size_t(c)] = c != '\n' && c != '\r';
    chars[kHighestClassified] = true;
    return chars;
}

constexpr auto kIdentifierChars = MakeIdentifierChars();
constexpr auto kBlankChars = MakeBlankChars();

bool IsIdentifierChar(int c) {
    return c > kHighestClassified || (c >= 0 && kIdentifierChars[std::size_t(c)]);
}

bool IsBlank(int c) {
    return c >= 0 && c <= kHighestClassified && kBlankChars[std::size_t(c)];
}

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(int c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f');
}

const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        for (int i = 0; i < int(kqvUniversalKeywords.size()); ++i) {
            const std::string_view word = kqvUniversalKeywords[std::size_t(i)];
            keywords.Add(QString::fromLatin1(word.data(), qsizetype(word.size())),
                         qvUniversalKeywordKindAt(i));
        }
        keywords.Add(QStringLiteral("~"), ukTilde);
        keywords.Add(QStringLiteral("t"), ukT);
        keywords.Add(QStringLiteral("guid"), ukGuid);
        return keywords;
    }();
    return table;
}

} // namespace

void UNIVERSALScanner::LookupKeyword(TqvToken& AToken) {
    Keywords().Apply(AToken);
}

void UNIVERSALScanner::FillStartTable() {
    start.SetDefaultState(sIdentifier);
    for (int c = 1; c <= kHighestClassified; ++c)
        if (IsBlank(c))
            start.SetItems(c, sBlank);
    for (int c : {'\n', '\r', '$', '&', '\\', ']', '^'})
        start.SetItems(c, sNone);
    for (int c : {'(', ')', '*', '+', ',', '-', '/', ';', '=', '{', '}', '%'})
        start.SetItems(c, sSymbol);
    for (int c = '1'; c <= '9'; ++c)
        start.SetItems(c, sNumber);
    start.SetItems('!', sExclamation);
    start.SetItems('"', sQuotedIdentifier);
    start.SetItems('\'', sString);
    start.SetItems('.', sDot);
    start.SetItems('0', sZero);
    start.SetItems(':', sColon);
    start.SetItems('<', sLess);
    start.SetItems('>', sGreater);
    start.SetItems('?', sQuestion);
    start.SetItems('@', sAt);
    start.SetItems('[', sBracketIdentifier);
    start.SetItems('`', sBackquotedIdentifier);
    start.SetItems('e', sWordE);
    start.SetItems('|', sBar);
}

std::unique_ptr<TqvToken> UNIVERSALScanner::NextToken() {
    if (tokens.empty())
        fNesting = fPrefixRun = 0; // a new text
    if (ch == '\r' || ch == '\n')
        return ScanNewLine();
    if (ch == '-' && Buffer->Peek() == '-')
        return ReadLineComment();
    if (ch == '/' && Buffer->Peek() == '*')
        return ReadBlockComment();
    auto token = std::make_unique<TqvToken>();
    token->pos = CurrentPos();
    if (ch == -1)
        return token; // the end of input, kind 0
    const int first = pos;
    const int firstChar = ch;
    Take();
    token->kind = ScanState(State(start.GetItems(firstChar)), firstChar, *token);
    token->val = TextFrom(first);
    if (token->kind == ukIdentifier)
        LookupKeyword(*token);
    CountNesting(*token);
    return token;
}

void UNIVERSALScanner::CountNesting(TqvToken& AToken) {
    switch (AToken.kind) {
    case ukBlank:
        return;
    case ukLParen:
    case ukLBrace:
    case ukKeyword("case"):
        fPrefixRun = 0;
        if (++fNesting > kqvUniversalMaxNesting)
            AToken.partial = true;
        return;
    case ukRParen:
    case ukRBrace:
    case ukKeyword("end"):
        fPrefixRun = 0;
        fNesting = std::max(fNesting - 1, 0);
        return;
    case ukMinus:
    case ukPlus:
    case ukTilde:
    case ukKeyword("not"):
        if (++fPrefixRun > kqvUniversalMaxNesting)
            AToken.partial = true;
        return;
    default:
        fPrefixRun = 0;
    }
}

std::unique_ptr<TqvToken> UNIVERSALScanner::ReadLineComment() {
    auto token = std::make_unique<TqvToken>();
    token->pos = CurrentPos();
    token->kind = ukLineComment;
    token->isComment = true;
    const int first = pos;
    while (ch != -1 && ch != '\r' && ch != '\n')
        Take();
    token->val = TextFrom(first);
    return token;
}

std::unique_ptr<TqvToken> UNIVERSALScanner::ReadBlockComment() {
    auto token = std::make_unique<TqvToken>();
    token->pos = CurrentPos();
    token->kind = ukBlockComment;
    token->isComment = true;
    const int first = pos;
    Take(); // "/"
    Take(); // "*"
    int depth = 1;
    while (ch != -1) {
        if (ch == '*') {
            Take();
            if (TakeIf('/') && --depth == 0)
                break;
        } else if (ch == '/') {
            Take();
            if (TakeIf('*'))
                ++depth;
        } else if (ch == '\r' || ch == '\n') {
            ScanNewLine(); // counts the line; its text stays in the comment
        } else {
            Take();
        }
    }
    token->val = TextFrom(first);
    return token;
}

bool UNIVERSALScanner::TakeIf(int AChar) {
    if (ch != AChar)
        return false;
    Take();
    return true;
}

void UNIVERSALScanner::TakeWhileIdentifierChars() {
    while (IsIdentifierChar(ch))
        Take();
}

void UNIVERSALScanner::TakeDigits() {
    while (IsDigit(ch))
        Take();
}

int UNIVERSALScanner::ScanState(State AState, int AFirst, TqvToken& AToken) {
    switch (AState) {
    case sIdentifier:
        TakeWhileIdentifierChars();
        return ukIdentifier;
    case sNone:
        return ukNoSymbol;
    case sBlank:
        while (IsBlank(ch))
            Take();
        return ukBlank;
    case sSymbol:
        return ScanSymbol(AFirst);
    case sExclamation:
        if (TakeIf('>'))
            return ukNotGreater;
        if (TakeIf('<'))
            return ukNotLess;
        AToken.partial = !TakeIf('=');
        return ukBangEqual;
    case sString:
        AToken.partial = !ScanQuoted('\'');
        return ukString;
    case sQuotedIdentifier:
        AToken.partial = !ScanQuoted('"');
        return ukQuotedIdentifier;
    case sBracketIdentifier:
        AToken.partial = !ScanQuoted(']');
        return ukBracketIdentifier;
    case sBackquotedIdentifier:
        AToken.partial = !ScanQuoted('`');
        return ukBackquotedIdentifier;
    case sDot:
        if (IsDigit(ch))
            return ScanFraction(AToken);
        return TakeIf('*') ? ukDotStar : ukDot;
    case sZero:
        return ScanNumber(true, AToken);
    case sNumber:
        return ScanNumber(false, AToken);
    case sColon:
        return ScanParameter(ukColonParameter, AToken);
    case sQuestion:
        return ScanParameter(ukQuestionParameter, AToken);
    case sAt:
        return ScanParameter(ukAtParameter, AToken);
    case sLess:
        if (TakeIf('>'))
            return ukNotEqual;
        return TakeIf('=') ? ukLessEqual : ukLess;
    case sGreater:
        return TakeIf('=') ? ukGreaterEqual : ukGreater;
    case sBar:
        AToken.partial = !TakeIf('|');
        return ukConcat;
    case sWordE:
        return ScanWordE(AToken);
    }
    return ukNoSymbol;
}

int UNIVERSALScanner::ScanSymbol(int AFirst) {
    switch (AFirst) {
    case ';':
        return ukSemicolon;
    case '(':
        return ukLParen;
    case ')':
        return ukRParen;
    case '*':
        return ukStar;
    case '=':
        return ukEqual;
    case '+':
        return ukPlus;
    case '-':
        return ukMinus;
    case ',':
        return ukComma;
    case '/':
        return ukSlash;
    case '%':
        return ukPercent;
    case '{':
        return ukLBrace;
    default:
        return ukRBrace;
    }
}

int UNIVERSALScanner::ScanNumber(bool AAfterZero, TqvToken& AToken) {
    if (AAfterZero && TakeIf('x')) {
        AToken.partial = !IsHexDigit(ch);
        while (IsHexDigit(ch))
            Take();
        return ukHexNumber;
    }
    TakeDigits();
    if (TakeIf('.'))
        return ScanFraction(AToken);
    if (TakeIf('e'))
        return ScanExponent(AToken);
    return ukInteger;
}

int UNIVERSALScanner::ScanFraction(TqvToken& AToken) {
    TakeDigits();
    if (TakeIf('e'))
        return ScanExponent(AToken);
    return ukReal;
}

int UNIVERSALScanner::ScanExponent(TqvToken& AToken) {
    if (ch == '+' || ch == '-')
        Take();
    AToken.partial = !IsDigit(ch);
    TakeDigits();
    return ukReal;
}

bool UNIVERSALScanner::ScanQuoted(int AClose) {
    while (ch != -1) {
        const bool closing = ch == AClose;
        Take();
        if (closing && !TakeIf(AClose))
            return true;
    }
    return false;
}

int UNIVERSALScanner::ScanParameter(int AKind, TqvToken& AToken) {
    if (IsIdentifierChar(ch)) {
        TakeWhileIdentifierChars();
        return AKind;
    }
    const int close = ch == '[' ? ']' : ch;
    if (ch == '[' || ch == '"' || ch == '`') {
        Take();
        AToken.partial = !ScanQuoted(close);
        return AKind;
    }
    if (AKind == ukQuestionParameter && TakeIf('='))
        return ukQuestionEqual;
    return AKind;
}

int UNIVERSALScanner::ScanWordE(TqvToken& AToken) {
    if (TakeIf('n') && TakeIf('d') && TakeIf('-')) {
        for (int letter : {'e', 'x', 'e', 'c'}) {
            if (!TakeIf(letter)) {
                AToken.partial = true;
                break;
            }
        }
        return ukEndExec;
    }
    TakeWhileIdentifierChars();
    return ukIdentifier;
}
