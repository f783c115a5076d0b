#include "dialects/universal/universal_scanner.h"

#include "core/sql/engine/keyword_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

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

// CR, LF, "-", "/" and the end of input (-1), where a line break, a comment or the
// end-of-input token may start.
bool MayStartLineBreakCommentOrEnd(int c) {
    constexpr std::uint64_t kStarts =
        1ull | 1ull << ('\r' + 1) | 1ull << ('\n' + 1) | 1ull << ('-' + 1) | 1ull << ('/' + 1);
    return unsigned(c + 1) < 64 && (kStarts >> (c + 1) & 1) != 0;
}

// The end of the run of members of a character class that starts at AFrom. The classes
// do not change with lower-casing, so the text is tested as it is.
template <class Predicate>
int RunEnd(const char16_t* AText, int AFrom, int ALength, Predicate AIsMember) {
    while (AFrom < ALength && AIsMember(AText[AFrom]))
        ++AFrom;
    return AFrom;
}

// The kinds of the one-character symbols, by character; 0 for any other character.
constexpr std::array<std::int16_t, 128> kSymbolKinds = [] {
    std::array<std::int16_t, 128> kinds{};
    const std::pair<char, int> symbols[] = {{';', ukSemicolon}, {'(', ukLParen}, {')', ukRParen},
                                            {'*', ukStar},      {'=', ukEqual},  {'+', ukPlus},
                                            {'-', ukMinus},     {',', ukComma},  {'/', ukSlash},
                                            {'%', ukPercent},   {'{', ukLBrace}, {'}', ukRBrace}};
    for (const auto& [c, kind] : symbols)
        kinds[std::size_t(c)] = std::int16_t(kind);
    return kinds;
}();

// What a token of a kind does to the counts of open brackets and of prefix operators
// in a row.
enum TqvNesting : std::uint8_t { nReset, nKeep, nOpen, nClose, nPrefix };

constexpr std::array<TqvNesting, ukNoSymbol + 1> kNesting = [] {
    std::array<TqvNesting, ukNoSymbol + 1> nesting{};
    nesting[ukBlank] = nKeep;
    for (int kind : {int(ukLParen), int(ukLBrace), ukKeyword("case")})
        nesting[std::size_t(kind)] = nOpen;
    for (int kind : {int(ukRParen), int(ukRBrace), ukKeyword("end")})
        nesting[std::size_t(kind)] = nClose;
    for (int kind : {int(ukMinus), int(ukPlus), int(ukTilde), ukKeyword("not")})
        nesting[std::size_t(kind)] = nPrefix;
    return nesting;
}();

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

std::uint64_t UNIVERSALScanner::KeywordsKey() const {
    static const std::uint64_t key = NewKeywordsKey();
    return key;
}

void UNIVERSALScanner::FillStartTable() {
    // Every universal scanner starts from the same table, made once, and looks up the
    // ASCII characters' states, those of nearly every token, in a plain array of them,
    // by the character as read: an upper-case letter has its lower-case letter's state.
    struct TqvStarts {
        TqvStartTable table;
        std::array<qint16, 128> ascii;
    };
    static const TqvStarts starts = [] {
        TqvStarts made;
        FillStates(made.table);
        for (int c = 0; c < int(made.ascii.size()); ++c)
            made.ascii[std::size_t(c)] = made.table.GetItems(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return made;
    }();
    start = starts.table;
    fAsciiStates = starts.ascii.data();
}

inline UNIVERSALScanner::State UNIVERSALScanner::StateOf(int c) const {
    if (unsigned(c) < 128)
        return State(fAsciiStates[c]);
    return c < 0 ? sNone : State(start.GetItems(c));
}

void UNIVERSALScanner::FillStates(TqvStartTable& ATable) {
    ATable.SetDefaultState(sIdentifier);
    for (int c = 1; c <= kHighestClassified; ++c)
        if (IsBlank(c))
            ATable.SetItems(c, sBlank);
    for (int c : {'\n', '\r', '$', '&', '\\', ']', '^'})
        ATable.SetItems(c, sNone);
    for (int c = 0; c < int(kSymbolKinds.size()); ++c)
        if (kSymbolKinds[std::size_t(c)] != 0)
            ATable.SetItems(c, sSymbol);
    for (int c = '1'; c <= '9'; ++c)
        ATable.SetItems(c, sNumber);
    ATable.SetItems('!', sExclamation);
    ATable.SetItems('"', sQuotedIdentifier);
    ATable.SetItems('\'', sString);
    ATable.SetItems('.', sDot);
    ATable.SetItems('0', sZero);
    ATable.SetItems(':', sColon);
    ATable.SetItems('<', sLess);
    ATable.SetItems('>', sGreater);
    ATable.SetItems('?', sQuestion);
    ATable.SetItems('@', sAt);
    ATable.SetItems('[', sBracketIdentifier);
    ATable.SetItems('`', sBackquotedIdentifier);
    ATable.SetItems('e', sWordE);
    ATable.SetItems('|', sBar);
}

inline bool UNIVERSALScanner::TakeIf(int AChar) {
    if (ch != AChar)
        return false;
    Take();
    return true;
}

template <class Predicate>
inline void UNIVERSALScanner::TakeWhile(Predicate AIsMember) {
    if (ch == -1)
        return;
    const int end = RunEnd(TextData(), pos, TextLength(), AIsMember);
    if (end != pos)
        SkipTo(end);
}

inline void UNIVERSALScanner::TakeWhileIdentifierChars() {
    TakeWhile(IsIdentifierChar);
}

inline void UNIVERSALScanner::TakeDigits() {
    TakeWhile(IsDigit);
}

inline void UNIVERSALScanner::CountNesting(TqvToken& AToken) {
    const TqvNesting nesting =
        std::size_t(AToken.kind) < kNesting.size() ? kNesting[std::size_t(AToken.kind)] : nReset;
    switch (nesting) {
    case nKeep:
        return;
    case nOpen:
        fPrefixRun = 0;
        if (++fNesting > kqvUniversalMaxNesting)
            AToken.partial = true;
        return;
    case nClose:
        fPrefixRun = 0;
        fNesting = std::max(fNesting - 1, 0);
        return;
    case nPrefix:
        if (++fPrefixRun > kqvUniversalMaxNesting)
            AToken.partial = true;
        return;
    case nReset:
        fPrefixRun = 0;
    }
}

// The scanner reads through FillTokensUpTo; a token asked for on its own takes the
// general reading.
std::unique_ptr<TqvToken> UNIVERSALScanner::NextToken() {
    StartIfNewText();
    auto token = std::make_unique<TqvToken>();
    ReadOtherToken(*token);
    return token;
}

inline UNIVERSALScanner::TqvPlainCursor UNIVERSALScanner::PlainCursor() {
    return TqvPlainCursor{TextData(), TextLength(), pos, WordTexts()};
}

Q_ALWAYS_INLINE bool UNIVERSALScanner::ReadPlainToken(TqvToken& AToken, TqvPlainCursor& ACursor) {
    const char16_t* text = ACursor.text;
    const int length = ACursor.length;
    const int first = ACursor.at;
    if (first >= length || text[first] >= 128)
        return false;
    const char16_t firstChar = text[first];
    const State state = State(fAsciiStates[firstChar]);
    // The end of input and line breaks start in states of their own, and comments
    // in sSymbol ("-", "/"), so the tokens read here need no other test for them.
    int end = first + 1;
    int kind;
    switch (state) {
    case sWordE:
        // a word that starts with "e" is a name unless it may be END-EXEC
        end = RunEnd(text, end, length, IsIdentifierChar);
        if (end < length && text[end] == '-')
            return false;
        kind = ukIdentifier;
        break;
    case sIdentifier:
        end = RunEnd(text, end, length, IsIdentifierChar);
        kind = ukIdentifier;
        break;
    case sBlank:
        end = RunEnd(text, end, length, IsBlank);
        kind = ukBlank;
        break;
    case sSymbol:
        // "--" and "/*" start comments
        if ((firstChar == '-' || firstChar == '/') && end < length &&
            text[end] == (firstChar == '-' ? '-' : '*'))
            return false;
        kind = kSymbolKinds[firstChar];
        break;
    case sDot:
        // a dot before a digit starts a number, ".*" is a token of its own
        if (end < length && (IsDigit(text[end]) || text[end] == '*'))
            return false;
        kind = ukDot;
        break;
    case sNumber:
        // digits without a fraction or an exponent
        end = RunEnd(text, end, length, IsDigit);
        if (end < length && (text[end] == '.' || text[end] == 'e' || text[end] == 'E'))
            return false;
        kind = ukInteger;
        break;
    default:
        return false;
    }
    AToken.kind = kind;
    AToken.pos = TqvPos{first, first - lineStart + 1, line};
    AToken.isComment = false;
    AToken.partial = false;
    // Blanks change no nesting, and a name that is no keyword only ends a run of
    // prefix operators: only symbols and keywords take the nesting's table.
    if (kind == ukIdentifier) {
        SetWordText(AToken, first, end - first, ACursor.texts);
        if (AToken.kind == ukIdentifier)
            fPrefixRun = 0;
        else
            CountNesting(AToken);
    } else {
        AToken.SetText(end - first == 1 ? qvAsciiCharString(firstChar)
                                        : TextOf(first, end - first));
        if (kind != ukBlank)
            CountNesting(AToken);
    }
    ACursor.at = end;
    return true;
}

void UNIVERSALScanner::CatchUp(int AAt) {
    if (AAt != pos)
        SkipTo(AAt);
}

Q_ALWAYS_INLINE void UNIVERSALScanner::ReadOtherToken(TqvToken& AToken) {
    AToken.pos = CurrentPos();
    AToken.isComment = false;
    AToken.partial = false;
    if (MayStartLineBreakCommentOrEnd(ch) && ReadLineBreakCommentOrEnd(AToken))
        return;
    const int first = pos;
    const int firstChar = ch;
    const State state = StateOf(firstChar);
    Take();
    AToken.kind = ScanState(state, firstChar, AToken);
    if (AToken.kind == ukIdentifier)
        SetWordText(AToken, first);
    else
        AToken.val = TextFrom(first);
    CountNesting(AToken);
}

void UNIVERSALScanner::StartIfNewText() {
    if (tokens.empty())
        fNesting = fPrefixRun = 0;
}

TqvToken* UNIVERSALScanner::FillTokensUpTo(int index) {
    StartIfNewText();
    // The plain tokens, nearly all of them, move a cursor of their own: the current
    // character catches up before any other token and when the call ends.
    TqvPlainCursor cursor = PlainCursor();
    TqvToken* answer = ReadTokensUpTo(index, [this, &cursor](TqvToken& AToken) {
        if (ReadPlainToken(AToken, cursor))
            return;
        CatchUp(cursor.at);
        ReadOtherToken(AToken);
        cursor = PlainCursor();
    });
    CatchUp(cursor.at);
    return answer;
}

bool UNIVERSALScanner::ReadLineBreakCommentOrEnd(TqvToken& AToken) {
    switch (ch) {
    case '\r':
    case '\n':
        AToken.kind = ukNewLine;
        AToken.val = ReadNewLine();
        return true;
    case '-':
        if (Buffer->Peek() != '-')
            return false;
        ReadLineComment(AToken);
        return true;
    case '/':
        if (Buffer->Peek() != '*')
            return false;
        ReadBlockComment(AToken);
        return true;
    case -1:
        AToken.kind = ukEof;
        AToken.val = QString();
        return true;
    default:
        return false;
    }
}

void UNIVERSALScanner::ReadLineComment(TqvToken& AToken) {
    AToken.kind = ukLineComment;
    AToken.isComment = true;
    const int first = pos;
    TakeWhile([](char16_t c) { return c != '\r' && c != '\n'; });
    AToken.val = TextFrom(first);
}

void UNIVERSALScanner::ReadBlockComment(TqvToken& AToken) {
    AToken.kind = ukBlockComment;
    AToken.isComment = true;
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
            ReadNewLine(); // counts the line; its text stays in the comment
        } else {
            Take();
        }
    }
    AToken.val = TextFrom(first);
}

int UNIVERSALScanner::ScanState(State AState, int AFirst, TqvToken& AToken) {
    switch (AState) {
    case sIdentifier:
        TakeWhileIdentifierChars();
        return ukIdentifier;
    case sNone:
        return ukNoSymbol;
    case sBlank:
        TakeWhile(IsBlank);
        return ukBlank;
    case sSymbol:
        return kSymbolKinds[std::size_t(AFirst) & 127];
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
        TakeWhile([AClose](char16_t c) { return c != AClose; });
        if (ch == -1)
            return false;
        Take();
        if (!TakeIf(AClose))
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
