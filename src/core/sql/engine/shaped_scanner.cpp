#include "core/sql/engine/shaped_scanner.h"

#include <QChar>

namespace {

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// c lower-cased, as the scanner's current character is.
int LowerUnit(char16_t c) {
    if (c < 128)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar(c).toLower().unicode();
}

bool IsHexDigit(char16_t c) {
    const int lower = LowerUnit(c);
    return IsDigit(lower) || (lower >= 'a' && lower <= 'f');
}

// The character that closes a quoted name opened by AOpen.
char16_t ClosingOf(int AOpen) {
    switch (AOpen) {
    case '[':
        return u']';
    case '(':
        return u')';
    case '{':
        return u'}';
    default:
        return char16_t(AOpen);
    }
}

} // namespace

TqvShapedScanner::TqvShapedScanner(const TqvScannerShapes& AShapes)
    : fShapes(AShapes) {}

void TqvShapedScanner::FillStartTable() {
    start = fShapes.StartTable();
}

bool TqvShapedScanner::ReadSpecial(TqvToken&, const TqvShape&) {
    return false;
}

std::unique_ptr<TqvToken> TqvShapedScanner::NextToken() {
    auto token = std::make_unique<TqvToken>();
    ReadShapedToken(*token);
    return token;
}

bool TqvShapedScanner::GoesOnAsAt(int AAt, std::string_view ALower) const {
    const int length = int(ALower.size());
    if (AAt + length > TextLength())
        return false;
    const char16_t* text = TextData() + AAt;
    for (int i = 1; i < length; ++i)
        if (LowerUnit(text[i]) != ALower[std::size_t(i)])
            return false;
    return true;
}

const TqvShape* TqvShapedScanner::MatchingShape(int ALowerFirst, int AAt) const {
    for (const TqvShape& shape : fShapes.ShapesStartingWith(ALowerFirst))
        if (GoesOnAsAt(AAt, shape.opening))
            return &shape;
    return nullptr;
}

bool TqvShapedScanner::ReadPlainToken(TqvToken& AToken, TqvStretchCursor& ACursor,
                                      TqvTokenTexts* ATexts) {
    const char16_t* text = ACursor.text;
    const int length = ACursor.length;
    const int first = ACursor.at;
    // The 0 after the text has no plain start, so the end of input needs no test of its
    // own here; nor does a look at the character after the first, which at most reads it.
    if (!TqvScannerShapes::HasPlainStart(text[first]))
        return false;
    const char16_t c = text[first];
    int end = first + 1;
    int kind = 0;
    bool partial = false;
    const TqvScannerShapes::TqvPlainStart start = fShapes.PlainStartOf(c);
    // The table holds no other value: the switch needs no test of its range.
    if (start > TqvScannerShapes::TqvPlainStart::Symbols)
        __builtin_unreachable();
    switch (start) {
    case TqvScannerShapes::TqvPlainStart::Other:
        return false;
    case TqvScannerShapes::TqvPlainStart::LineBreak:
        ReadPlainLineBreak(AToken, ACursor);
        return true;
    case TqvScannerShapes::TqvPlainStart::Identifier:
        return ReadPlainName<TqvScannerShapes::TqvPlainStart::Identifier>(AToken, ACursor, ATexts);
    case TqvScannerShapes::TqvPlainStart::WordShapedName:
        // A case of its own, so that the names of the case above, nearly every name, test
        // no more.
        return ReadPlainName<TqvScannerShapes::TqvPlainStart::WordShapedName>(AToken, ACursor,
                                                                              ATexts);
    case TqvScannerShapes::TqvPlainStart::OperatorRun:
        // The same for an operator, which may be a keyword.
        ReadPlainWord(AToken, ACursor, fShapes.PlainSymbolOf(c).kind,
                      OperatorRunEnd(text, length, end), ATexts);
        CountBrackets(AToken);
        return true;
    case TqvScannerShapes::TqvPlainStart::Blank:
        end = BlankRunEnd(text, length, end);
        kind = qvTokenBlanks;
        break;
    case TqvScannerShapes::TqvPlainStart::Number:
        end = DigitRunEnd(text, length, end);
        // A fraction or an exponent may follow: the full reading knows them.
        if (text[end] == '.' || text[end] == 'e' || text[end] == 'E' ||
            !TqvScannerShapes::HasPlainStart(text[end]))
            return false;
        kind = fShapes.IntegerKind();
        break;
    case TqvScannerShapes::TqvPlainStart::NoSymbol:
        kind = fShapes.NoSymbolKind();
        break;
    case TqvScannerShapes::TqvPlainStart::Symbol: {
        const TqvShape& shape = fShapes.PlainSymbolOf(c);
        kind = shape.kind;
        partial = (shape.flags & sfPartial) != 0;
        break;
    }
    case TqvScannerShapes::TqvPlainStart::Symbols: {
        const TqvShape* shape = PlainShapeOfPair(c, text[end], first);
        if (shape == nullptr)
            return false;
        end = first + int(shape->opening.size());
        if (shape->form == TqvShapeForm::OperatorRun) {
            ReadPlainWord(AToken, ACursor, shape->kind, OperatorRunEnd(text, length, end), ATexts);
            CountBrackets(AToken);
            return true;
        }
        kind = shape->kind;
        partial = (shape->flags & sfPartial) != 0;
        break;
    }
    }
    FinishPlainToken(AToken, ACursor, end, kind, partial);
    return true;
}

void TqvShapedScanner::FinishPlainToken(TqvToken& AToken, TqvStretchCursor& ACursor, int AEnd,
                                        int AKind, bool APartial) {
    const int first = ACursor.at;
    const char16_t c = ACursor.text[first];
    StartPlainToken(AToken, ACursor, first, AKind);
    AToken.partial = APartial;
    // A single ASCII character's text is constant (as TextOf gives it), here with no
    // second look at the character.
    if (AEnd - first == 1) {
        AToken.SetConstantUnits(&kqvAsciiUnits[c], 1);
        CountBracket(AToken, c);
    } else {
        AToken.SetText(TextOf(first, AEnd - first));
    }
    ACursor.at = AEnd;
}

bool TqvShapedScanner::ReadPlainQualifier(TqvToken*& ANext, TqvStretchCursor& ACursor,
                                          TqvTokenTexts* ATexts) {
    const char16_t* text = ACursor.text;
    const int point = ACursor.at;
    // The point stands before the end of input: the code unit after it is at most the 0
    // there, which starts no name.
    if (text[point] != u'.' || !TqvScannerShapes::HasPlainStart(text[point + 1]))
        return false;
    const TqvShape* shape = fShapes.QualifierPointBefore(text[point + 1]);
    if (shape == nullptr)
        return false;
    FinishPlainToken(*ANext, ACursor, point + 1, shape->kind, (shape->flags & sfPartial) != 0);
    ++ANext;
    // A name the full reading takes is read by the loop's next turn.
    const bool named =
        fShapes.PlainStartOf(text[point + 1]) == TqvScannerShapes::TqvPlainStart::Identifier
            ? ReadPlainName<TqvScannerShapes::TqvPlainStart::Identifier>(*ANext, ACursor, ATexts)
            : ReadPlainName<TqvScannerShapes::TqvPlainStart::WordShapedName>(*ANext, ACursor,
                                                                             ATexts);
    if (!named)
        return false;
    ++ANext;
    return true;
}

const TqvShape* TqvShapedScanner::PlainShapeOfPair(char16_t AFirst, char16_t ANext, int AAt) const {
    const std::uint16_t pair = fShapes.PlainPairOf(AFirst, ANext);
    if (pair == TqvScannerShapes::kNoPairShape)
        return nullptr;
    if (pair != TqvScannerShapes::kPairNeedsMatch) [[likely]]
        return &fShapes.PairShape(pair);
    // The table already answered a point before a digit (a number): only a longer opening
    // or a character after beyond ASCII is left to compare.
    const TqvShape* shape = MatchingShape(LowerUnit(AFirst), AAt);
    return shape != nullptr && TqvScannerShapes::IsPlainShape(*shape) ? shape : nullptr;
}

TqvToken* TqvShapedScanner::FillTokensUpTo(int index) {
    return ReadStretchesUpTo(index,
                             [this](TqvToken* ANext, TqvToken* AEnd, TqvToken*& AKeptOnThrow) {
                                 return ReadStretch(ANext, AEnd, AKeptOnThrow);
                             });
}

TqvBaseScanner::TqvReadStretch TqvShapedScanner::ReadStretch(TqvToken* ANext, TqvToken* AEnd,
                                                             TqvToken*& AKeptOnThrow) {
    // Most tokens are plain and read from a position of their own, without the current
    // character that the full reading (and a dialect's ReadSpecial) goes by: that one
    // is made right only before the full reading and once the stretch ends.
    TqvStretchCursor cursor{
        this, TextData(), TextLength(), pos, line, lineStart, fShapes.SpaceIsPlainBlank()};
    TqvTokenTexts* const texts = WordTextsToKeepIn();
    // The records before ANext are whole: told only should reading throw, so that the
    // loop moves ANext in a register alone.
    try {
        while (ANext != AEnd) {
            TqvToken& token = *ANext;
            // A plain token has counted its brackets, and none is the end of input.
            if (!ReadPlainToken(token, cursor, texts)) {
                cursor.HandOver();
                ReadShapedToken(token);
                cursor.TakeBack();
                CountBrackets(token);
                if (token.kind == qvTokenEof)
                    return {++ANext, true};
            }
            ++ANext;
            // A name's qualifiers, each a point and the name after it, are read in the turn
            // of the name while both read plainly, as in nearly every qualified name.
            while (ANext[-1].readsAloneAsName && AEnd - ANext >= kRecordsOfAQualifier &&
                   ReadPlainQualifier(ANext, cursor, texts)) {
            }
            // Most tokens that a blank follows are followed by a single space, read here
            // without going through the first character's reading.
            if (ANext != AEnd && IsSingleSpaceAt(cursor, fShapes)) {
                ReadPlainSpace(*ANext, cursor);
                ++ANext;
            }
        }
    } catch (...) {
        // Every reading gives the record its position first: the scanner stands at its
        // start again.
        cursor.RewindTo(ANext->pos);
        AKeptOnThrow = ANext;
        throw;
    }
    return {ANext, false};
}

bool TqvShapedScanner::IsSingleSpaceAt(const TqvStretchCursor& ACursor,
                                       const TqvScannerShapes& AShapes) {
    // A space stands before the end of input at the latest, the 0 that is no blank.
    const int at = ACursor.at;
    return ACursor.text[at] == u' ' && ACursor.spaceIsPlainBlank &&
           !AShapes.IsBlank(ACursor.text[at + 1]);
}

void TqvShapedScanner::StartPlainToken(TqvToken& AToken, const TqvStretchCursor& ACursor,
                                       int AFirst, int AKind) {
    AToken.pos = TqvPos{AFirst, AFirst - ACursor.lineStart + 1, ACursor.line};
    AToken.kind = AKind;
    AToken.isComment = false;
    AToken.partial = false;
    AToken.readsAloneAsName = false;
}

void TqvShapedScanner::ReadPlainSpace(TqvToken& AToken, TqvStretchCursor& ACursor) {
    const int first = ACursor.at;
    StartPlainToken(AToken, ACursor, first, qvTokenBlanks);
    AToken.SetConstantUnits(&kqvAsciiUnits[u' '], 1);
    ACursor.at = first + 1;
}

void TqvShapedScanner::ReadPlainWord(TqvToken& AToken, TqvStretchCursor& ACursor, int AKind,
                                     int AEnd, TqvTokenTexts* ATexts) {
    const int first = ACursor.at;
    const int length = AEnd - first;
    StartPlainToken(AToken, ACursor, first, AKind);
    ACursor.at = AEnd;
    // The stretch asked for the texts, so this scanner's keywords key is known.
    int kind;
    if (ATexts != nullptr && length <= TqvTokenTexts::kMaxLength) [[likely]] {
        kind = SetKeptWord(AToken, AKind, ACursor.text, first, length, *ATexts);
    } else {
        SetWordText(AToken, first, length, ATexts);
        kind = AToken.kind;
    }
    // Its first character starts nothing but a name and the rest go on with it, so the
    // text alone reads the same, to its end.
    AToken.readsAloneAsName = kind == fShapes.IdentifierKind();
}

void TqvShapedScanner::ReadPlainLineBreak(TqvToken& AToken, TqvStretchCursor& ACursor) {
    const char16_t* text = ACursor.text;
    const int first = ACursor.at;
    const bool crLf = text[first] == '\r' && first + 1 < ACursor.length && text[first + 1] == '\n';
    StartPlainToken(AToken, ACursor, first, qvTokenEol);
    // As ReadNewLine answers: a lone LF reads as CR too.
    AToken.SetText(crLf ? QStringLiteral("\r\n") : QStringLiteral("\r"));
    ACursor.at = first + (crLf ? 2 : 1);
    ++ACursor.line;
    ACursor.lineStart = ACursor.at;
}

bool TqvShapedScanner::TakeIf(int AChar) {
    if (ch != AChar)
        return false;
    Take();
    return true;
}

bool TqvShapedScanner::OpensAt(std::string_view ALower) const {
    return !ALower.empty() && ch == ALower[0] && GoesOnAs(ALower);
}

bool TqvShapedScanner::GoesOnAs(std::string_view ALower) const {
    return GoesOnAsAt(pos, ALower);
}

void TqvShapedScanner::TakeIdentifierChars() {
    const int end = IdentifierRunEnd(pos);
    if (end != pos)
        SkipTo(end);
}

void TqvShapedScanner::TakeDigits() {
    const int end = DigitRunEnd(pos);
    if (end != pos)
        SkipTo(end);
}

bool TqvShapedScanner::TakeQuotedBody(char16_t AClose, bool ADoubled) {
    const char16_t* text = TextData();
    const int length = TextLength();
    int at = pos;
    for (;;) {
        while (at < length && text[at] != AClose)
            ++at;
        if (at == length) {
            SkipTo(length);
            return false;
        }
        ++at;
        if (!ADoubled || at == length || text[at] != AClose) {
            SkipTo(at);
            return true;
        }
        ++at;
    }
}

void TqvShapedScanner::ReadShapedToken(TqvToken& AToken) {
    AToken.pos = CurrentPos();
    AToken.isComment = false;
    AToken.partial = false;
    AToken.readsAloneAsName = false;
    if (ch == -1) {
        AToken.kind = qvTokenEof;
        AToken.val = QString();
        return;
    }
    if (ch == '\r' || ch == '\n') {
        AToken.kind = qvTokenEol;
        AToken.val = ReadNewLine();
        return;
    }
    const int first = pos;
    if (ch == '.' && IsDigit(Buffer->Peek())) {
        ReadNumber(AToken, first);
        return;
    }
    if (!ReadListedShape(AToken, first))
        ReadUnlistedToken(AToken, first);
}

bool TqvShapedScanner::ReadListedShape(TqvToken& AToken, int AFirst) {
    if (ch >= 128)
        return false;
    for (const TqvShape& shape : fShapes.ShapesStartingWith(ch))
        if (GoesOnAs(shape.opening) && ReadShape(shape, AToken, AFirst))
            return true;
    return false;
}

bool TqvShapedScanner::ReadShape(const TqvShape& AShape, TqvToken& AToken, int AFirst) {
    if (AShape.form == TqvShapeForm::Special) {
        const int lineAtFirst = line;
        const int lineStartAtFirst = lineStart;
        if (!ReadSpecial(AToken, AShape)) {
            Restart(AFirst, lineAtFirst, lineStartAtFirst);
            AToken.partial = false;
            return false;
        }
        if (AToken.kind == fShapes.IdentifierKind())
            FinishWord(AToken, AFirst, AToken.kind);
        else
            Finish(AToken, AFirst, AToken.kind);
        return true;
    }
    // Openings hold no line break.
    SkipTo(pos + int(AShape.opening.size()));
    switch (AShape.form) {
    case TqvShapeForm::Symbol:
        AToken.partial = (AShape.flags & sfPartial) != 0;
        break;
    case TqvShapeForm::Quoted:
        AToken.partial = !TakeQuotedBody(AShape.closing[0], (AShape.flags & sfNoDoubling) == 0);
        break;
    case TqvShapeForm::LineComment:
        AToken.isComment = true;
        TakeWhile([](char16_t c) { return c != '\r' && c != '\n'; });
        break;
    case TqvShapeForm::BlockComment:
        AToken.isComment = true;
        ReadBlockComment(AShape);
        break;
    case TqvShapeForm::Parameter:
        ReadParameter(AShape, AToken, AFirst);
        return true;
    case TqvShapeForm::HexNumber:
        AToken.partial = !(pos < TextLength() && IsHexDigit(TextData()[pos]));
        TakeWhile(IsHexDigit);
        break;
    case TqvShapeForm::OperatorRun:
        TakeWhile([this](char16_t c) { return fShapes.IsOperatorChar(c); });
        FinishWord(AToken, AFirst, AShape.kind);
        return true;
    case TqvShapeForm::Special:
        break;
    }
    Finish(AToken, AFirst, AShape.kind);
    return true;
}

void TqvShapedScanner::ReadUnlistedToken(TqvToken& AToken, int AFirst) {
    switch (fShapes.ActionOf(ch)) {
    case TqvScannerShapes::TqvStartAction::Blank:
        SkipTo(BlankRunEnd(pos));
        Finish(AToken, AFirst, qvTokenBlanks);
        return;
    case TqvScannerShapes::TqvStartAction::Number:
        ReadNumber(AToken, AFirst);
        return;
    case TqvScannerShapes::TqvStartAction::NoSymbol:
        Take();
        Finish(AToken, AFirst, fShapes.NoSymbolKind());
        return;
    case TqvScannerShapes::TqvStartAction::Identifier: {
        // The first character whatever it is, then identifier characters.
        const int runEnd = IdentifierRunEnd(pos + 1);
        if (TakesColonAt(TextData(), TextLength(), runEnd)) {
            SkipTo(runEnd + 1);
            Finish(AToken, AFirst, fShapes.NameColonKind());
            return;
        }
        int kind = 0;
        SkipTo(fShapes.NameEnd(TextData(), TextLength(), runEnd, kind));
        FinishWord(AToken, AFirst, kind);
        return;
    }
    }
}

void TqvShapedScanner::ReadNumber(TqvToken& AToken, int AFirst) {
    int kind = fShapes.IntegerKind();
    TakeDigits();
    if (TakeIf('.')) {
        kind = fShapes.RealKind();
        const bool fraction = IsDigit(ch);
        TakeDigits();
        AToken.partial = !fraction && ch != 'e' && fShapes.PointNeedsDigits();
    }
    if (TakeIf('e')) {
        kind = fShapes.RealKind();
        if (ch == '+' || ch == '-')
            Take();
        AToken.partial = !IsDigit(ch);
        TakeDigits();
    }
    Finish(AToken, AFirst, kind);
}

void TqvShapedScanner::ReadParameter(const TqvShape& AShape, TqvToken& AToken, int AFirst) {
    const char16_t* text = TextData();
    if (pos < TextLength() && fShapes.IsParameterChar(text[pos])) {
        TakeWhile([this](char16_t c) { return fShapes.IsParameterChar(c); });
    } else if (ch >= 0 && ch < 128 && AShape.quotes.find(char(ch)) != std::string_view::npos) {
        const char16_t close = ClosingOf(ch);
        Take();
        AToken.partial = !TakeQuotedBody(close, true);
    }
    if (!AToken.partial && (AShape.flags & sfLookUp) != 0)
        FinishWord(AToken, AFirst, AShape.kind);
    else
        Finish(AToken, AFirst, AShape.kind);
}

void TqvShapedScanner::ReadBlockComment(const TqvShape& AShape) {
    const bool nested = (AShape.flags & sfNested) != 0;
    int depth = 1;
    while (ch != -1) {
        if (OpensAt(AShape.closing)) {
            SkipTo(pos + int(AShape.closing.size()));
            if (--depth == 0)
                return;
        } else if (nested && OpensAt(AShape.opening)) {
            SkipTo(pos + int(AShape.opening.size()));
            ++depth;
        } else if (ch == '\r' || ch == '\n') {
            ReadNewLine(); // counts the line; its text stays in the comment
        } else {
            Take();
        }
    }
}

void TqvShapedScanner::Finish(TqvToken& AToken, int AFirst, int AKind) {
    AToken.kind = AKind;
    AToken.SetText(TextFrom(AFirst));
}

void TqvShapedScanner::FinishWord(TqvToken& AToken, int AFirst, int AKind) {
    AToken.kind = AKind;
    SetWordText(AToken, AFirst);
}

void TqvShapedScanner::Restart(int AFirst, int ALine, int ALineStart) {
    SkipTo(AFirst);
    line = ALine;
    lineStart = ALineStart;
}
