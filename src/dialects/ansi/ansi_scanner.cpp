/*
 * Reads a hyphenated word as one token by growing the text a character at a time while some listed
 * word continues it.
 */
#include "dialects/ansi/ansi_scanner.h"

#include <string>

AnsiScanner::AnsiScanner(const TqvScannerShapes& AShapes, std::span<const TqvHyphenatedWord> AWords)
    : TqvShapedScanner(AShapes)
    , fWords(AWords) {}

bool AnsiScanner::ReadSpecial(TqvToken& AToken, const TqvShape& AShape) {
    std::string text(AShape.opening);
    for (std::size_t i = 0; i < AShape.opening.size(); ++i)
        Take();
    for (;;) {
        // This test precedes any extension, so if one listed word began another, the longer one
        // would never be reached.
        if (const TqvHyphenatedWord* whole = WordSpelled(text)) {
            AToken.kind = whole->kind;
            return true;
        }
        bool goesOn = false;
        // Every word is compared with the text anew after each character, so words sharing a
        // beginning stay possible together. If "end-exec" is the only word, the input "end-ex;"
        // stops at "end-ex" and is partial.
        for (const TqvHyphenatedWord& word : fWords) {
            if (word.text.size() > text.size() && word.text.starts_with(text) &&
                TakeIf(word.text[text.size()])) {
                text += word.text[text.size()];
                goesOn = true;
                break;
            }
        }
        if (!goesOn) {
            // The lookup never returns null, but its fallback needs at least one listed word.
            AToken.kind = FirstWordBegunBy(text)->kind;
            AToken.partial = true;
            return true;
        }
    }
}

const TqvHyphenatedWord* AnsiScanner::WordSpelled(std::string_view AText) const {
    for (const TqvHyphenatedWord& word : fWords) {
        if (word.text == AText)
            return &word;
    }
    return nullptr;
}

const TqvHyphenatedWord* AnsiScanner::FirstWordBegunBy(std::string_view AText) const {
    for (const TqvHyphenatedWord& word : fWords) {
        if (word.text.starts_with(AText))
            return &word;
    }
    // The Special rows open only with the beginnings of listed words.
    return &fWords.front();
}
