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

// The code units whose lower-cased form is another code unit, with that form. The same
// for every dialect, so made once: asking Qt about each of the 65,536 code units is most
// of what compiling a dialect's settings would cost.
const std::vector<std::pair<char16_t, char16_t>>& CaseChanges() {
    static const std::vector<std::pair<char16_t, char16_t>> changes = [] {
        std::vector<std::pair<char16_t, char16_t>> found;
        for (int c = 0; c < kCodeUnits; ++c) {
            const char16_t lower = QChar(char16_t(c)).toLower().unicode();
            if (lower != c)
                found.emplace_back(char16_t(c), lower);
        }
        return found;
    }();
    return changes;
}

void AddClass(std::uint8_t* AClasses, std::span<const TqvCharRange> ARanges, std::uint8_t AClass) {
    for (const TqvCharRange& range : ARanges)
        std::for_each(AClasses + range.first, AClasses + range.last + 1,
                      [AClass](std::uint8_t& classes) { classes |= AClass; });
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
    std::uint8_t* classes = fClasses.get();
    AddClass(classes, ASettings.identifierChars, kIdentifierClass);
    AddClass(classes,
             ASettings.parameterChars.empty() ? ASettings.identifierChars
                                              : ASettings.parameterChars,
             kParameterClass);
    AddClass(classes, ASettings.blanks, kBlankClass);
    AddClass(classes, ASettings.operatorChars, kOperatorClass);
    for (char16_t c : ASettings.noSymbolStarts)
        classes[c] |= kNoSymbolClass;
    // A code unit as read has the classes of its lower-cased form, so that the scanner
    // tests the text as it stands. All are read before any is written: a lower-cased
    // form keeps its own classes.
    const auto& changes = CaseChanges();
    std::vector<std::uint8_t> classesOfLower(changes.size());
    for (std::size_t i = 0; i < changes.size(); ++i)
        classesOfLower[i] = classes[changes[i].second];
    for (std::size_t i = 0; i < changes.size(); ++i)
        classes[changes[i].first] = classesOfLower[i];
    // Line breaks belong to no token but their own.
    for (char16_t c : {u'\r', u'\n'})
        classes[c] = 0;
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
    for (int c = 0; c < kAscii; ++c) {
        const TqvStartAction action =
            c >= '0' && c <= '9' ? TqvStartAction::Number : WideActionOf(char16_t(c));
        fAsciiStarts[std::size_t(c)].action = action;
        if (action != TqvStartAction::Identifier)
            fStart.SetItems(c, qint16(action));
    }
    // Beyond ASCII only blanks and characters that start no token act otherwise than a
    // name's first character.
    for (int c = kAscii; c < kCodeUnits; ++c)
        if ((fClasses[std::size_t(c)] & (kBlankClass | kNoSymbolClass)) != 0)
            fStart.SetItems(c, qint16(WideActionOf(char16_t(c))));
    fStart.SetDefaultState(qint16(TqvStartAction::Identifier));
    FillPlainStarts();
}

bool TqvScannerShapes::IsWordShape(const TqvShape& AShape) const {
    const std::string_view opening = AShape.opening;
    if (opening.size() < 2 || IsIdentifierChar(char16_t(opening.back())))
        return false;
    return std::all_of(opening.begin(), opening.end() - 1,
                       [this](char c) { return IsIdentifierChar(char16_t(c)); });
}

void TqvScannerShapes::FillWordShapeEnds() {
    for (const TqvShape& shape : fShapes)
        if (IsWordShape(shape))
            fWordShapeEnds[std::size_t(shape.opening.back())] = true;
}

void TqvScannerShapes::FillPlainStarts() {
    FillWordShapeEnds();
    for (int c = 0; c < kAscii; ++c)
        fPlainStarts[std::size_t(c)] = PlainStartOfAscii(c);
    // The 0 after the text ends the plain tokens (one within it is read fully, alike).
    fPlainStarts[0] = TqvPlainStart::Other;
    fAsciiWordCharsGoOnNames = true;
    for (int c = 0; c < kAscii; ++c)
        if ((c == '_' || (c >= '0' && c <= '9') ||
             (LowerAscii(c) >= 'a' && LowerAscii(c) <= 'z')) &&
            !IsIdentifierChar(char16_t(c)))
            fAsciiWordCharsGoOnNames = false;
    FillPairs();
    FillQualifierPoints();
}

void TqvScannerShapes::FillQualifierPoints() {
    fQualifierPoints.fill(kNoPairShape);
    const TqvPlainStart point = fPlainStarts[std::size_t('.')];
    for (int next = 0; next < kAscii; ++next) {
        const TqvPlainStart name = fPlainStarts[std::size_t(next)];
        if (name != TqvPlainStart::Identifier && name != TqvPlainStart::WordShapedName)
            continue;
        // As the plain reading of the point finds its shape.
        std::uint16_t shape = kNoPairShape;
        if (point == TqvPlainStart::Symbol) {
            shape = fAsciiStarts[std::size_t('.')].first;
        } else if (point == TqvPlainStart::Symbols) {
            const std::uint16_t pair = PlainPairOf(u'.', char16_t(next));
            if (pair != kNoPairShape && pair != kPairNeedsMatch &&
                fShapes[pair].form != TqvShapeForm::OperatorRun &&
                fShapes[pair].opening.size() == 1)
                shape = pair;
        }
        fQualifierPoints[std::size_t(next)] = shape;
    }
}

void TqvScannerShapes::FillPairs() {
    int rows = 0;
    for (int c = 0; c < kAscii; ++c)
        if (fPlainStarts[std::size_t(c)] == TqvPlainStart::Symbols)
            fPairRowOf[std::size_t(c)] = std::uint8_t(++rows);
    fPairs.assign(std::size_t(rows + 1) * kAscii, kNoPairShape);
    for (int c = 0; c < kAscii; ++c) {
        if (fPairRowOf[std::size_t(c)] == 0)
            continue;
        std::uint16_t* row = fPairs.data() + std::size_t(fPairRowOf[std::size_t(c)]) * kAscii;
        for (int next = 0; next < kAscii; ++next)
            row[next] = PairShapeOf(c, LowerAscii(next));
    }
}

std::uint16_t TqvScannerShapes::PairShapeOf(int c, int ALowerNext) const {
    // A point before a digit opens a number, not a symbol.
    if (c == '.' && ALowerNext >= '0' && ALowerNext <= '9')
        return kNoPairShape;
    // As the openings are compared with the text: the longest first, each matching when
    // the text starts with it.
    for (const TqvShape& shape : ShapesStartingWith(LowerAscii(c))) {
        if (shape.opening.size() > 2) {
            if (shape.opening[1] == ALowerNext)
                return kPairNeedsMatch;
            continue;
        }
        if (shape.opening.size() == 2 && shape.opening[1] != ALowerNext)
            continue;
        if (!IsPlainShape(shape))
            return kNoPairShape;
        return std::uint16_t(&shape - fShapes.data());
    }
    return kNoPairShape;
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
    if (ActionOf(lower) == TqvStartAction::Identifier &&
        std::all_of(shapes.begin(), shapes.end(),
                    [this](const TqvShape& shape) { return IsWordShape(shape); }))
        return TqvPlainStart::WordShapedName;
    if (std::none_of(shapes.begin(), shapes.end(), IsPlainShape))
        return TqvPlainStart::Other;
    const bool single = shapes.size() == 1 && shapes[0].opening.size() == 1;
    if (!single || c == '.')
        return TqvPlainStart::Symbols;
    return shapes[0].form == TqvShapeForm::Symbol ? TqvPlainStart::Symbol
                                                  : TqvPlainStart::OperatorRun;
}
