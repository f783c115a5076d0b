#include "dialects/universal/universal_scanner.h"

#include "core/sql/engine/keyword_table.h"
#include "core/sql/engine/name_run.h"
#include "dialects/universal/universal_token_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

// Character classes of every code unit, as bits: the tests that the runs of names,
// blanks and digits make for each character are a single load, with no range test.
// A class does not change with lower-casing, so the text is tested as it is.
enum TqvCharClass : std::uint8_t { ccIdentifier = 1, ccBlank = 2, ccDigit = 4 };

constexpr int kHighestClassified = 160;

constexpr std::array<std::uint8_t, 0x10000> kCharClasses = [] {
    std::array<std::uint8_t, 0x10000> classes{};
    const auto add = [&classes](int AFrom, int ATo, std::uint8_t AClass) {
        for (int c = AFrom; c <= ATo; ++c)
            classes[std::size_t(c)] |= AClass;
    };
    add(0, 0, ccIdentifier);
    add('#', '$', ccIdentifier);
    add('0', '9', ccIdentifier | ccDigit);
    add('@', 'Z', ccIdentifier);
    add('_', '_', ccIdentifier);
    add('a', 'z', ccIdentifier);
    add('~', kHighestClassified - 1, ccIdentifier);
    add(kHighestClassified + 1, 0xFFFF, ccIdentifier);
    add(1, ' ', ccBlank);
    add(kHighestClassified, kHighestClassified, ccBlank);
    classes['\n'] = classes['\r'] = 0;
    return classes;
}();

// Whether the character (-1 at the end of input) is of the class.
bool IsOfClass(int c, std::uint8_t AClass) {
    return unsigned(c) <= 0xFFFFu && (kCharClasses[std::size_t(c)] & AClass) != 0;
}

bool IsIdentifierChar(int c) {
    return IsOfClass(c, ccIdentifier);
}

bool IsBlank(int c) {
    return IsOfClass(c, ccBlank);
}

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(int c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f');
}

// Or'ed into an ASCII letter, makes it lower case (digits stay as they are).
constexpr int kLowerCaseBit = 0x20;

// Whether the character c, right before a quote, makes the quoted text one literal:
// X'..' (binary), B'..' (bits), N'..' (national).
bool IsLiteralPrefix(int c) {
    const int lower = c | kLowerCaseBit;
    return lower == 'x' || lower == 'b' || lower == 'n';
}

// Whether a dot before the character c is a token of its own: before a digit it
// starts a number, and ".*" is one token.
bool IsPlainDotBefore(char16_t c) {
    return !IsDigit(c) && c != '*';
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

// The end of the run of characters of the class AClass that starts at AFrom. Names
// are a few characters long: four are tested for each test of the length.
template <std::uint8_t AClass>
Q_ALWAYS_INLINE int ClassRunEnd(const char16_t* AText, int AFrom, int ALength) {
    const auto member = [AText](int AAt) { return (kCharClasses[AText[AAt]] & AClass) != 0; };
    for (; AFrom + 4 <= ALength; AFrom += 4) {
        if (!member(AFrom))
            return AFrom;
        if (!member(AFrom + 1))
            return AFrom + 1;
        if (!member(AFrom + 2))
            return AFrom + 2;
        if (!member(AFrom + 3))
            return AFrom + 3;
    }
    while (AFrom < ALength && member(AFrom))
        ++AFrom;
    return AFrom;
}

// The end of the name that goes on at AFrom.
Q_ALWAYS_INLINE int NameRunEnd(const char16_t* AText, int AFrom, int ALength) {
    return qvNameRunEnd(AText, AFrom, ALength,
                        [](char16_t c) { return (kCharClasses[c] & ccIdentifier) != 0; });
}

// Makes the token's text the ASCII character c as qvAsciiCharString would, stored in place.
Q_ALWAYS_INLINE void SetAsciiText(TqvToken& AToken, char16_t c) {
    AToken.SetConstantUnits(&kqvAsciiUnits[c & 127], 1);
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

TqvNesting NestingOf(int AKind) {
    return std::size_t(AKind) < kNesting.size() ? kNesting[std::size_t(AKind)] : nReset;
}

// The nesting of the one-character symbols, by character.
constexpr std::array<TqvNesting, 128> kSymbolNesting = [] {
    std::array<TqvNesting, 128> nesting{};
    for (std::size_t c = 0; c < nesting.size(); ++c)
        nesting[c] = kNesting[std::size_t(kSymbolKinds[c])];
    return nesting;
}();

const TqvKeywordTable& Keywords() {
    static const TqvKeywordTable table = [] {
        TqvKeywordTable keywords;
        keywords.AddAll(kqvUniversalKeywords);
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
    // The plain tokens look up every code unit, each wider one answering sNone, so that
    // their start needs no test of the character's range.
    struct TqvStarts {
        TqvStartTable table;
        std::array<qint16, 128> ascii;
        std::unique_ptr<std::uint8_t[]> plain;
    };
    static const TqvStarts starts = [] {
        TqvStarts made;
        FillStates(made.table);
        made.plain = std::make_unique<std::uint8_t[]>(0x10000);
        std::fill_n(made.plain.get(), 0x10000, std::uint8_t(sNone));
        for (int c = 0; c < int(made.ascii.size()); ++c) {
            made.ascii[std::size_t(c)] = made.table.GetItems(c >= 'A' && c <= 'Z' ? c + 32 : c);
            made.plain[std::size_t(c)] = std::uint8_t(made.ascii[std::size_t(c)]);
        }
        // The 0 after the text ends the plain tokens; one within it is read by the
        // general reading.
        made.plain[0] = std::uint8_t(sNone);
        return made;
    }();
    start = starts.table;
    fAsciiStates = starts.ascii.data();
    fPlainStates = starts.plain.get();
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
            ATable.SetItems(c, c == '-' || c == '/' ? sMinusOrSlash : sSymbol);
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

void UNIVERSALScanner::RefuseNesting(TqvToken& AToken) {
    AToken.partial = true;
    NoteTooDeep(AToken);
}

inline void UNIVERSALScanner::CountNesting(TqvToken& AToken) {
    CountNesting(NestingOf(AToken.kind), AToken);
}

Q_ALWAYS_INLINE void UNIVERSALScanner::CountNesting(int ANesting, TqvToken& AToken) {
    switch (TqvNesting(ANesting)) {
    case nKeep:
        return;
    case nOpen:
        fPrefixRun = 0;
        if (++fNesting > kqvUniversalMaxNesting) [[unlikely]]
            RefuseNesting(AToken);
        return;
    case nClose:
        fPrefixRun = 0;
        fNesting = std::max(fNesting - 1, 0);
        return;
    case nPrefix:
        if (++fPrefixRun > kqvUniversalMaxNesting) [[unlikely]]
            RefuseNesting(AToken);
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

inline UNIVERSALScanner::TqvPlainCursor UNIVERSALScanner::PlainCursor(TqvTokenTexts& ATexts) {
    QV_ASSERT(pos <= TextLength());
    return TqvPlainCursor{TextData(),    TextLength(), pos,    line,
                          lineStart - 1, fPlainStates, &ATexts};
}

Q_ALWAYS_INLINE void UNIVERSALScanner::StartPlainToken(TqvToken& AToken,
                                                       const TqvPlainCursor& ACursor, int AFirst) {
    AToken.pos.pos = AFirst;
    AToken.pos.col = AFirst - ACursor.columnBase;
    AToken.pos.line = ACursor.line;
    AToken.isComment = false;
    AToken.partial = false;
    AToken.readsAloneAsName = false;
}

Q_ALWAYS_INLINE void UNIVERSALScanner::ReadPlainWord(TqvToken& AToken,
                                                     const TqvPlainCursor& ACursor, int AFirst,
                                                     int AEnd) {
    StartPlainToken(AToken, ACursor, AFirst);
    const int length = AEnd - AFirst;
    int kind;
    if (length <= TqvTokenTexts::kMaxLength) [[likely]] {
        kind = SetKeptWord(AToken, ukIdentifier, ACursor.text, AFirst, length, *ACursor.texts);
    } else {
        AToken.kind = ukIdentifier;
        SetWordText(AToken, AFirst, length);
        kind = AToken.kind;
    }
    // A name that is no keyword only ends a run of prefix operators. Read on its own, its
    // text is this name again: the plain reading takes it whole wherever it stands.
    if (kind == ukIdentifier) {
        fPrefixRun = 0;
        AToken.readsAloneAsName = true;
    } else {
        CountNesting(NestingOf(kind), AToken);
    }
}

Q_ALWAYS_INLINE void UNIVERSALScanner::SetPlainText(TqvToken& AToken, const TqvPlainCursor& ACursor,
                                                    int AFirst, int AEnd) {
    // Apart, so that the single character's text is stored in place.
    const int length = AEnd - AFirst;
    if (length == 1)
        SetAsciiText(AToken, ACursor.text[AFirst]);
    else if (length <= TqvTokenTexts::kMaxLength)
        AToken.SetText(ACursor.texts->Find(ACursor.text + AFirst, length).text);
    else
        AToken.SetText(TextOf(AFirst, length));
}

Q_ALWAYS_INLINE void UNIVERSALScanner::ReadPlainSymbol(TqvToken& AToken,
                                                       const TqvPlainCursor& ACursor, int AAt) {
    const char16_t c = ACursor.text[AAt];
    StartPlainToken(AToken, ACursor, AAt);
    SetAsciiText(AToken, c);
    AToken.kind = kSymbolKinds[c];
    CountNesting(kSymbolNesting[c], AToken);
}

Q_ALWAYS_INLINE void UNIVERSALScanner::ReadPlainDot(TqvToken& AToken, const TqvPlainCursor& ACursor,
                                                    int AAt) {
    StartPlainToken(AToken, ACursor, AAt);
    SetAsciiText(AToken, u'.');
    AToken.kind = ukDot;
    CountNesting(nReset, AToken);
}

Q_ALWAYS_INLINE int UNIVERSALScanner::ReadPlainName(TqvToken*& ANext, TqvToken* AEnd,
                                                    const TqvPlainCursor& ACursor, int AFirst,
                                                    int ANameEnd) {
    const char16_t* text = ACursor.text;
    int end = ANameEnd;
    ReadPlainWord(*ANext++, ACursor, AFirst, end);
    // A qualified name's dot and the name after it, when that is no word that may be
    // END-EXEC, are read right away.
    if (text[end] != '.' || ANext == AEnd || !IsPlainDotBefore(text[end + 1]))
        return end;
    ReadPlainDot(*ANext++, ACursor, end);
    const int next = end + 1;
    if (ANext == AEnd || State(ACursor.states[text[next]]) != sIdentifier)
        return next;
    end = NameRunEnd(text, next + 1, ACursor.length);
    ReadPlainWord(*ANext++, ACursor, next, end);
    return end;
}

Q_ALWAYS_INLINE int UNIVERSALScanner::ReadSpaceAfter(TqvToken*& ANext, TqvToken* AEnd,
                                                     const TqvPlainCursor& ACursor, int AAt) {
    const char16_t* text = ACursor.text;
    if (text[AAt] != ' ' || (kCharClasses[text[AAt + 1]] & ccBlank) != 0 || ANext == AEnd)
        return AAt;
    TqvToken& token = *ANext++;
    StartPlainToken(token, ACursor, AAt);
    SetAsciiText(token, u' ');
    token.kind = ukBlank;
    return AAt + 1;
}

Q_ALWAYS_INLINE bool UNIVERSALScanner::ReadPlainTokens(TqvToken*& ANext, TqvToken* AEnd,
                                                       TqvPlainCursor& ACursor) {
    const char16_t* text = ACursor.text;
    const int length = ACursor.length;
    const int first = ACursor.at;
    const char16_t firstChar = text[first];
    // The end of input (the 0 after the text) and line breaks start in sNone, and
    // comments in sMinusOrSlash, so the tokens read here need no other test for them;
    // nor does a look at the character after the first, which at most reads that 0.
    int end = first + 1;
    switch (State(ACursor.states[firstChar])) {
    case sWordE:
        // a word that starts with "e" is a name unless it may be END-EXEC
        end = NameRunEnd(text, end, length);
        if (text[end] == '-')
            return false;
        end = ReadPlainName(ANext, AEnd, ACursor, first, end);
        break;
    case sIdentifier: {
        const int nameEnd = NameRunEnd(text, end, length);
        if (nameEnd == end && text[end] == '\'' && IsLiteralPrefix(firstChar))
            return false;
        end = ReadPlainName(ANext, AEnd, ACursor, first, nameEnd);
        break;
    }
    case sBlank: {
        // blanks change no nesting; most runs are a single blank
        if ((kCharClasses[text[end]] & ccBlank) != 0)
            end = ClassRunEnd<ccBlank>(text, end + 1, length);
        TqvToken& token = *ANext++;
        StartPlainToken(token, ACursor, first);
        SetPlainText(token, ACursor, first, end);
        token.kind = ukBlank;
        // no blank follows
        ACursor.at = end;
        return true;
    }
    case sMinusOrSlash:
        // "--" and "/*" start comments
        if (text[end] == (firstChar == '-' ? '-' : '*'))
            return false;
        [[fallthrough]];
    case sSymbol:
        ReadPlainSymbol(*ANext++, ACursor, first);
        break;
    case sDot:
        if (!IsPlainDotBefore(text[end]))
            return false;
        ReadPlainDot(*ANext++, ACursor, first);
        break;
    case sNumber: {
        // digits without a fraction or an exponent
        end = ClassRunEnd<ccDigit>(text, end, length);
        if (text[end] == '.' || text[end] == 'e' || text[end] == 'E')
            return false;
        TqvToken& token = *ANext++;
        StartPlainToken(token, ACursor, first);
        SetPlainText(token, ACursor, first, end);
        token.kind = ukInteger;
        CountNesting(nReset, token);
        break;
    }
    case sNone:
    case sExclamation:
    case sString:
    case sQuotedIdentifier:
    case sBracketIdentifier:
    case sBackquotedIdentifier:
    case sZero:
    case sColon:
    case sQuestion:
    case sAt:
    case sLess:
    case sGreater:
    case sBar:
        return false;
    default:
        // the start table holds states only
        Q_UNREACHABLE();
        return false;
    }
    // Most names and symbols are followed by a single blank.
    ACursor.at = ReadSpaceAfter(ANext, AEnd, ACursor, end);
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
    AToken.readsAloneAsName = false;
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
    TqvTokenTexts* texts = WordTextsToKeepIn();
    // Once the thread has begun to end there are no texts to keep words in: every token
    // then takes the general reading.
    if (texts == nullptr) [[unlikely]]
        return ReadTokensUpTo(index, [this](TqvToken& AToken) {
            ReadOtherToken(AToken);
            return AToken.kind == ukEof;
        });
    // The plain tokens, nearly all of them, move a cursor of their own: the current
    // character catches up before any other token and when the call ends.
    TqvPlainCursor cursor = PlainCursor(*texts);
    TqvToken* answer =
        ReadStretchesUpTo(index, [this, &cursor](TqvToken* ANext, TqvToken* AEnd, TqvToken*&) {
            // Nothing here throws but a failed allocation, after which the stretch is given
            // back as a whole. The cursor is a copy, which stores into the records cannot
            // change.
            TqvPlainCursor at = cursor;
            // The scanner at hand, not read back from the closure after each store into
            // a record.
            UNIVERSALScanner& scanner = *this;
            bool ended = false;
            while (ANext != AEnd && !ended) {
                if (scanner.ReadPlainTokens(ANext, AEnd, at))
                    continue;
                scanner.CatchUp(at.at);
                TqvToken& token = *ANext++;
                scanner.ReadOtherToken(token);
                at = scanner.PlainCursor(*at.texts);
                ended = token.kind == ukEof;
            }
            cursor = at;
            return TqvReadStretch{ANext, ended};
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
        if (ch == '\'' && IsLiteralPrefix(AFirst))
            return ScanPrefixedLiteral(AFirst, AToken);
        TakeWhileIdentifierChars();
        return ukIdentifier;
    case sNone:
        return ukNoSymbol;
    case sBlank:
        TakeWhile(IsBlank);
        return ukBlank;
    case sSymbol:
    case sMinusOrSlash:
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

int UNIVERSALScanner::ScanPrefixedLiteral(int APrefix, TqvToken& AToken) {
    Take();
    AToken.partial = !ScanQuoted('\'');
    return (APrefix | kLowerCaseBit) == 'n' ? ukString : ukHexNumber;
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
