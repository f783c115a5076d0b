#include "core/sql/engine/scanner_shapes.h"

#include "platform/runtime/exceptions.h"

#include <QChar>

#include <algorithm>

namespace {

constexpr int kCodeUnits = 0x10000;

bool IsAscii(std::string_view AText) {
    return std::all_of(AText.begin(), AText.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// No capital letter and no line break: text the scanner compares with the lower-cased
// input, which only the line-break reader consumes past a line break.
bool IsLowerCase(std::string_view AText) {
    return std::none_of(AText.begin(), AText.end(),
                        [](char c) { return (c >= 'A' && c <= 'Z') || c == '\r' || c == '\n'; });
}

// The members of the ranges, as lower-cased characters.
std::vector<bool> Members(std::span<const TqvCharRange> ARanges) {
    std::vector<bool> members(kCodeUnits);
    for (const TqvCharRange& range : ARanges)
        for (int c = range.first; c <= range.last; ++c)
            members[std::size_t(c)] = true;
    return members;
}

} // namespace

TqvScannerShapes::TqvScannerShapes(const TqvScannerSettings& ASettings)
    : fIdentifierKind(ASettings.identifierKind)
    , fIntegerKind(ASettings.integerKind)
    , fRealKind(ASettings.realKind)
    , fNoSymbolKind(ASettings.noSymbolKind)
    , fPointNeedsDigits(ASettings.pointNeedsDigits)
    , fNameSuffix(ASettings.nameSuffix)
    , fSuffixedNameKind(ASettings.suffixedNameKind)
    , fNameColonKind(ASettings.nameColonKind)
    , fNamesTakeFollowers(fNameSuffix != 0 || fNameColonKind != 0)
    , fShapes(ASettings.shapes.begin(), ASettings.shapes.end())
    , fClasses(std::make_unique<std::uint8_t[]>(kCodeUnits)) {
    for (const TqvShape& shape : fShapes)
        CheckShape(shape);
    FillClasses(ASettings);
    FillStarts();
}

TqvScannerShapes::~TqvScannerShapes() = default;

void TqvScannerShapes::CheckShape(const TqvShape& AShape) {
    QV_ASSERT_MSG(!AShape.opening.empty() && IsAscii(AShape.opening) && IsLowerCase(AShape.opening),
                  "a shape opens with ASCII text in lower case");
    if (AShape.form == TqvShapeForm::Quoted)
        QV_ASSERT_MSG(AShape.closing.size() == 1, "a quoted shape closes with one character");
    if (AShape.form == TqvShapeForm::BlockComment)
        QV_ASSERT_MSG(!AShape.closing.empty() && IsAscii(AShape.closing) &&
                          IsLowerCase(AShape.closing),
                      "a block comment closes with ASCII text in lower case");
    if (AShape.form == TqvShapeForm::Parameter)
        QV_ASSERT_MSG(IsAscii(AShape.quotes) && IsLowerCase(AShape.quotes),
                      "a parameter's quotes are ASCII");
}

void TqvScannerShapes::FillClasses(const TqvScannerSettings& ASettings) {
    const std::vector<bool> identifier = Members(ASettings.identifierChars);
    const std::vector<bool> parameter =
        ASettings.parameterChars.empty() ? identifier : Members(ASettings.parameterChars);
    const std::vector<bool> blank = Members(ASettings.blanks);
    const std::vector<bool> operatorChar = Members(ASettings.operatorChars);
    std::vector<bool> noSymbol(kCodeUnits);
    for (char16_t c : ASettings.noSymbolStarts)
        noSymbol[c] = true;
    // A code unit as read has the classes of its lower-cased form, so that the scanner
    // tests the text as it stands.
    for (int c = 0; c < kCodeUnits; ++c) {
        const std::size_t lower = QChar(char16_t(c)).toLower().unicode();
        fClasses[std::size_t(c)] = std::uint8_t(
            (identifier[lower] ? kIdentifierClass : 0) | (parameter[lower] ? kParameterClass : 0) |
            (blank[lower] ? kBlankClass : 0) | (noSymbol[lower] ? kNoSymbolClass : 0) |
            (operatorChar[lower] ? kOperatorClass : 0));
    }
    // Line breaks belong to no token but their own.
    for (char16_t c : {u'\r', u'\n'})
        fClasses[c] = 0;
}

void TqvScannerShapes::FillStarts() {
    // Grouped by first character; within a group the longest opening is tried first.
    std::stable_sort(fShapes.begin(), fShapes.end(), [](const TqvShape& a, const TqvShape& b) {
        if (a.opening[0] != b.opening[0])
            return a.opening[0] < b.opening[0];
        return a.opening.size() > b.opening.size();
    });
    for (std::size_t i = 0; i < fShapes.size(); ++i) {
        TqvAsciiStart& start = fAsciiStarts[std::size_t(fShapes[i].opening[0])];
        if (start.count == 0)
            start.first = std::uint16_t(i);
        ++start.count;
    }
    for (int c = 0; c < kCodeUnits; ++c) {
        const TqvStartAction action =
            c >= '0' && c <= '9' ? TqvStartAction::Number : WideActionOf(char16_t(c));
        if (c < kAscii)
            fAsciiStarts[std::size_t(c)].action = action;
        if (action != TqvStartAction::Identifier)
            fStart.SetItems(c, qint16(action));
    }
    fStart.SetDefaultState(qint16(TqvStartAction::Identifier));
    FillPlainStarts();
}

void TqvScannerShapes::FillPlainStarts() {
    for (int c = 0; c < kAscii; ++c)
        fPlainStarts[std::size_t(c)] = PlainStartOfAscii(c);
}

TqvScannerShapes::TqvPlainStart TqvScannerShapes::PlainStartOfAscii(int c) const {
    if (c == '\r' || c == '\n')
        return TqvPlainStart::LineBreak;
    const int lower = LowerAscii(c);
    const std::span<const TqvShape> shapes = ShapesStartingWith(lower);
    if (shapes.empty()) {
        // A point before a digit opens a number: only a symbol's reading tests for that.
        if (c == '.')
            return TqvPlainStart::Other;
        switch (ActionOf(lower)) {
        case TqvStartAction::Identifier:
            return TqvPlainStart::Identifier;
        case TqvStartAction::Blank:
            return TqvPlainStart::Blank;
        case TqvStartAction::Number:
            return TqvPlainStart::Number;
        case TqvStartAction::NoSymbol:
            return TqvPlainStart::NoSymbol;
        }
    }
    if (std::none_of(shapes.begin(), shapes.end(), IsPlainShape))
        return TqvPlainStart::Other;
    const bool single = shapes.size() == 1 && shapes[0].opening.size() == 1;
    if (!single || c == '.')
        return TqvPlainStart::Symbols;
    return shapes[0].form == TqvShapeForm::Symbol ? TqvPlainStart::Symbol
                                                  : TqvPlainStart::OperatorRun;
}
