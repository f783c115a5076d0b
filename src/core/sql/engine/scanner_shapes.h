#pragma once

// The token shapes that dialect scanners share, described by a small table per dialect
// and compiled once into what TqvShapedScanner reads with.
//
// Every dialect reads line breaks (kind 1), runs of blanks (kind 2) and the end of input
// (kind 0) alike, and names and numbers nearly alike; the rest is a list of shapes, each
// started by a text of its own: symbols, quoted names and strings with a doubled closing
// character, prefixed strings (N'...', X'...'), line and block comments, parameters
// after a prefix character and hexadecimal numbers. Every kind but the three fixed ones
// is the dialect's own number. Shapes no table describes are the dialect's code
// (TqvShapeForm::Special).

#include "core/sql/engine/start_table.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

enum class TqvShapeForm : std::uint8_t {
    // The opening text alone.
    Symbol,
    // The opening, then every character up to the closing one, line breaks included
    // (they are not counted as lines); a doubled closing character stands for one and
    // the text goes on. Cut off by the end of input: partial.
    Quoted,
    // The opening, then every character up to a line break or the end of input.
    LineComment,
    // The opening, then everything up to the closing text; line breaks inside are
    // counted. Cut off by the end of input it is still complete.
    BlockComment,
    // The prefix, then a run of parameter-name characters, or a quoted name opened by
    // one of the shape's quotes (as Quoted, "[" closing with "]"), or nothing more.
    Parameter,
    // The opening, then hexadecimal digits; partial without one.
    HexNumber,
    // The opening, then a run of the dialect's operator characters: a name of its own whose
    // text goes through the dialect's LookupKeyword as a word's does (an operator that is a
    // keyword takes the keyword's kind).
    OperatorRun,
    // Read by the dialect's TqvShapedScanner::ReadSpecial.
    Special,
};

enum TqvShapeFlag : std::uint8_t {
    sfNone = 0,
    // Symbol: a shorter token standing for a longer one (a lone "|" for "||").
    sfPartial = 1,
    // BlockComment: the opening inside the comment opens one level more.
    sfNested = 2,
    // Quoted: the first closing character ends the token; nothing is doubled.
    sfNoDoubling = 4,
    // Parameter: a complete token goes through the dialect's LookupKeyword.
    sfLookUp = 8,
};

// One row of a dialect's table. Texts are string literals: the table refers to them.
// Openings are ASCII in lower case and match the input whatever its letter case; of
// the shapes whose openings the input starts with, the longest wins.
struct TqvShape {
    TqvShapeForm form = TqvShapeForm::Symbol;
    std::string_view opening;
    int kind = 0;
    // Quoted: the closing character; BlockComment: the closing text.
    std::string_view closing;
    // Parameter: the characters that open a quoted name after the prefix.
    std::string_view quotes;
    std::uint8_t flags = sfNone;
};

constexpr TqvShape qvSymbolShape(std::string_view AText, int AKind, std::uint8_t AFlags = sfNone) {
    return {TqvShapeForm::Symbol, AText, AKind, {}, {}, AFlags};
}
constexpr TqvShape qvQuotedShape(std::string_view AOpening, std::string_view AClosing, int AKind,
                                 std::uint8_t AFlags = sfNone) {
    return {TqvShapeForm::Quoted, AOpening, AKind, AClosing, {}, AFlags};
}
constexpr TqvShape qvLineCommentShape(std::string_view AOpening, int AKind) {
    return {TqvShapeForm::LineComment, AOpening, AKind, {}, {}, sfNone};
}
constexpr TqvShape qvBlockCommentShape(std::string_view AOpening, std::string_view AClosing,
                                       int AKind, std::uint8_t AFlags = sfNone) {
    return {TqvShapeForm::BlockComment, AOpening, AKind, AClosing, {}, AFlags};
}
constexpr TqvShape qvParameterShape(std::string_view APrefix, int AKind, std::string_view AQuotes,
                                    std::uint8_t AFlags = sfNone) {
    return {TqvShapeForm::Parameter, APrefix, AKind, {}, AQuotes, AFlags};
}
constexpr TqvShape qvHexNumberShape(std::string_view AOpening, int AKind) {
    return {TqvShapeForm::HexNumber, AOpening, AKind, {}, {}, sfNone};
}
constexpr TqvShape qvOperatorRunShape(std::string_view AOpening, int AKind) {
    return {TqvShapeForm::OperatorRun, AOpening, AKind, {}, {}, sfNone};
}
constexpr TqvShape qvSpecialShape(std::string_view AOpening, int AKind) {
    return {TqvShapeForm::Special, AOpening, AKind, {}, {}, sfNone};
}

// A dialect's table: its own rows, then the symbol rows that its grammar's tokens block
// spells (<dialect>_token_tables.h).
template <std::size_t Own, std::size_t Symbols>
constexpr std::array<TqvShape, Own + Symbols>
qvShapesWithSymbols(const TqvShape (&AOwn)[Own], const std::array<TqvShape, Symbols>& ASymbols) {
    std::array<TqvShape, Own + Symbols> rows{};
    std::size_t at = 0;
    for (const TqvShape& row : AOwn)
        rows[at++] = row;
    for (const TqvShape& row : ASymbols)
        rows[at++] = row;
    return rows;
}

// The code units from first to last, both included.
struct TqvCharRange {
    char16_t first;
    char16_t last;
};

// Codes 1 to 9, 11, 12, 14 to 32 and the no-break space: the blanks of every dialect.
inline constexpr TqvCharRange kqvStandardBlanks[] = {{1, 9}, {11, 12}, {14, 32}, {160, 160}};

// What a dialect's scanner reads, besides the fixed kinds. Character classes are those
// of the lower-cased character: "a" to "z" covers the capitals too.
struct TqvScannerSettings {
    // A name: a character that starts nothing else, then identifier characters; its kind
    // before the keyword lookup.
    int identifierKind = 0;
    // Digits; with a fraction ("1.5", ".5", "1.") or an exponent ("1e5", "1.5E-3") a real.
    // An exponent without digits ends the token, partial.
    int integerKind = 0;
    int realKind = 0;
    // A character that starts no token, read alone.
    int noSymbolKind = 0;
    std::span<const TqvShape> shapes = {};
    std::span<const TqvCharRange> identifierChars = {};
    // The characters of a parameter's name; none given: the identifier characters.
    std::span<const TqvCharRange> parameterChars = {};
    std::span<const TqvCharRange> blanks = kqvStandardBlanks;
    // The characters that go on an operator run (TqvShapeForm::OperatorRun).
    std::span<const TqvCharRange> operatorChars = {};
    // The characters that start no token, lower-cased; each is read alone.
    std::u16string_view noSymbolStarts = {};
    // Digits and a point without digits after it ("1.") are a partial real.
    bool pointNeedsDigits = false;
    // A character that a name may end with ("$" of "Left$"); 0 for none. A name directly
    // followed by it takes it and stops there, of suffixedNameKind before the keyword lookup.
    char16_t nameSuffix = 0;
    int suffixedNameKind = 0;
    // A name directly followed by ":" takes the colon and this kind, without the keyword
    // lookup (a database prefix, "db:"); 0: the colon starts a token of its own.
    int nameColonKind = 0;
};

// A dialect's settings compiled for reading: made once (a function-local static) and
// shared read-only by all its scanners.
class TqvScannerShapes {
public:
    explicit TqvScannerShapes(const TqvScannerSettings& ASettings);
    ~TqvScannerShapes();
    TqvScannerShapes(const TqvScannerShapes&) = delete;
    TqvScannerShapes& operator=(const TqvScannerShapes&) = delete;

    // What a token does that starts with a character no shape's opening starts with.
    enum class TqvStartAction : std::uint8_t { Identifier, Blank, Number, NoSymbol };
    // How a token starting with an ASCII code unit (as read) may be read without the
    // full reading of shapes: Other when only that reading knows (shapes that are more
    // than symbols, or a character whose reading depends on what follows it).
    enum class TqvPlainStart : std::uint8_t {
        Other,
        LineBreak,
        Identifier,
        // A name's first character that also opens word shapes (IsWordShape): a name
        // whose identifier characters a word shape's last character follows is the full
        // reading's.
        WordShapedName,
        Blank,
        Number,
        NoSymbol,
        // The one shape this character opens is the symbol of this character alone
        // (PlainSymbolOf).
        Symbol,
        // The one shape this character opens is the operator run opened by this character
        // alone (PlainSymbolOf gives it).
        OperatorRun,
        // Some shape this character opens is a symbol or an operator run: read plainly when
        // its opening is the longest at the token (a comment's "--" is longer than "-").
        Symbols,
    };

    // The shapes whose openings start with the (lower-cased, ASCII) character c, the
    // longest opening first.
    std::span<const TqvShape> ShapesStartingWith(int c) const {
        const TqvAsciiStart& at = fAsciiStarts[std::size_t(c)];
        return {fShapes.data() + at.first, at.count};
    }
    // The plain start of a token whose first code unit, as read, is c (below 128).
    TqvPlainStart PlainStartOf(char16_t c) const { return fPlainStarts[c]; }
    // The symbol or operator run of a code unit whose plain start is Symbol or OperatorRun.
    const TqvShape& PlainSymbolOf(char16_t c) const {
        return fShapes[fAsciiStarts[std::size_t(LowerAscii(c))].first];
    }
    // What a token whose plain start is Symbols reads, by its first code unit c and the one
    // after it, next (0 at the end of input): the row of the longest opening the text starts
    // with when that is a symbol or an operator run (PairShape); kNoPairShape when the full
    // reading must read it (no such row, another form, or a point that opens a number);
    // kPairNeedsMatch when two code units do not tell (a longer opening starts with them, or
    // next is not ASCII), and the openings are then compared with the text.
    static constexpr std::uint16_t kNoPairShape = 0xFFFF;
    static constexpr std::uint16_t kPairNeedsMatch = 0xFFFE;
    std::uint16_t PlainPairOf(char16_t c, char16_t next) const {
        if (next >= kAscii) [[unlikely]]
            return kPairNeedsMatch;
        return fPairs[std::size_t(fPairRowOf[c]) * kAscii + next];
    }
    const TqvShape& PairShape(std::uint16_t APair) const { return fShapes[APair]; }
    // The point a name's qualifier opens with, before the code unit next (below 128): the
    // symbol of one code unit that a plain token's reading gives it there, when next starts
    // a name whose plain start is Identifier or WordShapedName; null otherwise, and where
    // that reading would compare openings with the text.
    const TqvShape* QualifierPointBefore(char16_t next) const {
        const std::uint16_t shape = fQualifierPoints[next];
        return shape == kNoPairShape ? nullptr : &fShapes[shape];
    }
    // Whether a space starts a run of blanks that nothing but blanks goes on (no shape
    // opens with it).
    bool SpaceIsPlainBlank() const { return fPlainStarts[u' '] == TqvPlainStart::Blank; }
    // Whether every ASCII letter, digit and "_" goes on a name (qvNameRunEnd may read their runs).
    bool AsciiWordCharsGoOnNames() const { return fAsciiWordCharsGoOnNames; }
    // The action of a token starting with the lower-cased character c (at least 0).
    TqvStartAction ActionOf(int c) const {
        if (c < kAscii)
            return fAsciiStarts[std::size_t(c)].action;
        return WideActionOf(char16_t(c));
    }
    // The start table of the dialect's scanners: each (lower-cased) character's action,
    // Identifier when it has no entry.
    const TqvStartTable& StartTable() const { return fStart; }

    // Classes of a code unit as read (the class of its lower-cased form).
    bool IsIdentifierChar(char16_t c) const { return (fClasses[c] & kIdentifierClass) != 0; }
    bool IsParameterChar(char16_t c) const { return (fClasses[c] & kParameterClass) != 0; }
    bool IsBlank(char16_t c) const { return (fClasses[c] & kBlankClass) != 0; }
    bool StartsNoToken(char16_t c) const { return (fClasses[c] & kNoSymbolClass) != 0; }
    bool IsOperatorChar(char16_t c) const { return (fClasses[c] & kOperatorClass) != 0; }

    int IdentifierKind() const { return fIdentifierKind; }
    int IntegerKind() const { return fIntegerKind; }
    int RealKind() const { return fRealKind; }
    int NoSymbolKind() const { return fNoSymbolKind; }
    bool PointNeedsDigits() const { return fPointNeedsDigits; }
    // Where a name whose identifier characters end at AEnd ends, with its kind: a name
    // suffix right after them belongs to it.
    int NameEnd(const char16_t* AText, int ALength, int AEnd, int& AKind) const {
        AKind = fIdentifierKind;
        if (fNameSuffix != 0 && AEnd < ALength && AText[AEnd] == fNameSuffix) [[unlikely]] {
            AKind = fSuffixedNameKind;
            return AEnd + 1;
        }
        return AEnd;
    }
    int NameColonKind() const { return fNameColonKind; }
    // Whether a name whose identifier characters end at AEnd takes the character there: a
    // name suffix, or a colon where names take one.
    bool NameTakesFollowerAt(const char16_t* AText, int ALength, int AEnd) const {
        if (!fNamesTakeFollowers || AEnd >= ALength)
            return false;
        const char16_t next = AText[AEnd];
        return (fNameSuffix != 0 && next == fNameSuffix) || (fNameColonKind != 0 && next == u':');
    }
    // The same for a name whose plain start is WordShapedName, where a word shape's last
    // character after its identifier characters may complete the shape's opening; any
    // character beyond ASCII there goes to the full reading as well, which lower-cases it.
    bool WordShapedNameTakesFollowerAt(const char16_t* AText, int ALength, int AEnd) const {
        if (AEnd >= ALength)
            return false;
        const char16_t next = AText[AEnd];
        return next >= kAscii || fWordShapeEnds[next] || NameTakesFollowerAt(AText, ALength, AEnd);
    }

private:
    static constexpr int kAscii = 128;

public:
    // Whether PlainStartOf may be asked about c, as read: ASCII.
    static bool HasPlainStart(char16_t c) { return c < kAscii; }
    static int LowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
    // Whether a token of the shape may be read plainly: a symbol or an operator run.
    static bool IsPlainShape(const TqvShape& AShape) {
        return AShape.form == TqvShapeForm::Symbol || AShape.form == TqvShapeForm::OperatorRun;
    }

private:
    static constexpr std::uint8_t kIdentifierClass = 1;
    static constexpr std::uint8_t kParameterClass = 2;
    static constexpr std::uint8_t kBlankClass = 4;
    static constexpr std::uint8_t kNoSymbolClass = 8;
    static constexpr std::uint8_t kOperatorClass = 16;

    struct TqvAsciiStart {
        std::uint16_t first = 0;
        std::uint16_t count = 0;
        TqvStartAction action = TqvStartAction::Identifier;
    };

    void FillClasses(const TqvScannerSettings& ASettings);
    void FillStarts();
    void FillPlainStarts();
    void FillPairs();
    void FillQualifierPoints();
    // PlainPairOf's answer for an ASCII code unit after c, lower-cased.
    std::uint16_t PairShapeOf(int c, int ALowerNext) const;
    TqvPlainStart PlainStartOfAscii(int c) const;
    // Whether the shape opens with identifier characters and one character that is none
    // ("catalog-", "n'"): its opening matches only where a name's identifier characters
    // are followed by that last one, so the other names that start alike read plainly.
    bool IsWordShape(const TqvShape& AShape) const;
    void FillWordShapeEnds();
    // The action of a character that is no digit and starts no shape.
    TqvStartAction WideActionOf(char16_t c) const {
        if (IsBlank(c))
            return TqvStartAction::Blank;
        return StartsNoToken(c) ? TqvStartAction::NoSymbol : TqvStartAction::Identifier;
    }
    static void CheckShape(const TqvShape& AShape);

    int fIdentifierKind;
    int fIntegerKind;
    int fRealKind;
    int fNoSymbolKind;
    bool fPointNeedsDigits;
    char16_t fNameSuffix;
    int fSuffixedNameKind;
    int fNameColonKind;
    bool fNamesTakeFollowers;
    std::vector<TqvShape> fShapes; // by first character, then longest opening first
    std::array<TqvAsciiStart, kAscii> fAsciiStarts{};
    std::array<TqvPlainStart, kAscii> fPlainStarts{}; // by code unit as read
    bool fAsciiWordCharsGoOnNames = false;
    // The last characters of the word shapes, by code unit.
    std::array<bool, kAscii> fWordShapeEnds{};
    // PlainPairOf's rows: kAscii answers, by the code unit after, for each code unit whose
    // plain start is Symbols (row 0 for the others, never read).
    std::array<std::uint8_t, kAscii> fPairRowOf{};
    std::vector<std::uint16_t> fPairs;
    // QualifierPointBefore's shapes by the code unit after the point; kNoPairShape for none.
    std::array<std::uint16_t, kAscii> fQualifierPoints{};
    TqvStartTable fStart;
    std::unique_ptr<std::uint8_t[]> fClasses; // by code unit as read
};
