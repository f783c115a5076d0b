#pragma once

// The scanner of the SQLite dialect: names in double quotes, square brackets and back
// quotes, parameters after "?", ":" and "@", "0x" hexadecimal numbers, nested block
// comments and the dialect's keywords. It reads no setting, so a text always gives the
// same tokens, and raises nothing: a character that starts no token is a skNoSymbol
// token, and a token cut off before it was complete keeps its kind and is marked
// partial.

#include "core/sql/engine/shaped_scanner.h"

class SQLiteScanner : public TqvShapedScanner {
public:
    SQLiteScanner();

    // Gives a name the kind of the keyword its lower-cased text is ("~" alone is the
    // symbol skTilde); other texts keep their kind.
    void LookupKeyword(TqvToken& AToken) override;

protected:
    std::uint64_t KeywordsKey() const override;
};
