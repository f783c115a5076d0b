#pragma once

// The scanner of the Sybase dialect, the same for both families: names with "#", "$" and "@"
// among their characters (#tmp is one name), names in brackets and in double quotes, strings,
// hexadecimal numbers after "0x", parameters after "?", ":" and "@" (each alone, followed by a
// name or by a bracketed or quoted name; @@version is one), nested block comments, and the
// keywords and symbols of the grammar's tokens block. It raises nothing: a character that
// starts no token is a sybasekNoSymbol token, and a token cut off before it was complete (a
// lone "!" among them) keeps its kind and is marked partial.

#include "core/sql/engine/shaped_scanner.h"

class SybaseScanner : public TqvShapedScanner {
public:
    SybaseScanner();

    // Gives a name the kind of the keyword its lower-cased text is; other texts keep their kind.
    void LookupKeyword(TqvToken& AToken) override;

protected:
    std::uint64_t KeywordsKey() const override;
};
