#pragma once

// What the scanners of the three ANSI dialects share: the characters of names, the
// characters that start no token, and the words spelled with hyphens (END-EXEC, ROW-COUNT),
// each one token of a kind of its own.

#include "core/sql/engine/shaped_scanner.h"

#include <span>
#include <string_view>

// A word spelled with hyphens, in lower case, and its token kind.
struct TqvHyphenatedWord {
    std::string_view text;
    int kind;
};

// NUL, "$", the digits, the letters, "_", codes 126 ("~") to 159 and 161 on (classes are
// those of the lower-cased character).
inline constexpr TqvCharRange kqvAnsiIdentifierChars[] = {
    {0, 0}, {'$', '$'}, {'0', '9'}, {'_', '_'}, {'a', 'z'}, {'~', 159}, {161, 0xFFFF}};

// The characters that are a token alone, which no rule reads.
inline constexpr std::u16string_view kqvAnsiNoTokenStarts = u"#&[\\]^`";

class AnsiScanner : public TqvShapedScanner {
protected:
    // AWords outlives the scanner. Each Special row of AShapes opens with the first part of
    // some of them and its hyphen ("end-").
    AnsiScanner(const TqvScannerShapes& AShapes, std::span<const TqvHyphenatedWord> AWords);

    // Once a first part is followed by its hyphen the token is a hyphenated word: it takes
    // the characters that go on some word begun so, and ends complete as soon as it spells
    // one whole; where the text goes on as no word, or ends, it ends there, partial, with
    // the kind of the first word it may still become.
    bool ReadSpecial(TqvToken& AToken, const TqvShape& AShape) override;

private:
    const TqvHyphenatedWord* WordSpelled(std::string_view AText) const;
    const TqvHyphenatedWord* FirstWordBegunBy(std::string_view AText) const;

    std::span<const TqvHyphenatedWord> fWords;
};
