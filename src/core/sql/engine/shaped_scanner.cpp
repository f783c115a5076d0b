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

TqvToken* TqvShapedScanner::FillTokensUpTo(int index) {
    return ReadTokensUpTo(index, [this](TqvToken& AToken) {
        ReadShapedToken(AToken);
        CountBrackets(AToken);
        return AToken.kind == qvTokenEof;
    });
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
    const int length = int(ALower.size());
    if (pos + length > TextLength())
        return false;
    const char16_t* text = TextData() + pos;
    for (int i = 1; i < length; ++i)
        if (LowerUnit(text[i]) != ALower[std::size_t(i)])
            return false;
    return true;
}

int TqvShapedScanner::IdentifierRunEnd(int AFrom) const {
    const char16_t* text = TextData();
    const int length = TextLength();
    while (AFrom < length && fShapes.IsIdentifierChar(text[AFrom]))
        ++AFrom;
    return AFrom;
}

void TqvShapedScanner::TakeIdentifierChars() {
    const int end = IdentifierRunEnd(pos);
    if (end != pos)
        SkipTo(end);
}

void TqvShapedScanner::TakeDigits() {
    TakeWhile([](char16_t c) { return IsDigit(c); });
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
    case TqvShapeForm::Special:
        break;
    }
    Finish(AToken, AFirst, AShape.kind);
    return true;
}

void TqvShapedScanner::ReadUnlistedToken(TqvToken& AToken, int AFirst) {
    switch (fShapes.ActionOf(ch)) {
    case TqvScannerShapes::TqvStartAction::Blank:
        TakeWhile([this](char16_t c) { return fShapes.IsBlank(c); });
        Finish(AToken, AFirst, qvTokenBlanks);
        return;
    case TqvScannerShapes::TqvStartAction::Number:
        ReadNumber(AToken, AFirst);
        return;
    case TqvScannerShapes::TqvStartAction::NoSymbol:
        Take();
        Finish(AToken, AFirst, fShapes.NoSymbolKind());
        return;
    case TqvScannerShapes::TqvStartAction::Identifier:
        // The first character whatever it is, then identifier characters.
        SkipTo(IdentifierRunEnd(pos + 1));
        FinishWord(AToken, AFirst, fShapes.IdentifierKind());
        return;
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
