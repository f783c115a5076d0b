#pragma once

// The scanner of the Firebird dialect: names in double quotes, strings in single quotes, hex
// strings (an "x" directly before a quoted text), parameters after "?", ":" and "@",
// hexadecimal numbers after "0x", line comments and nested block comments, and the keywords and
// symbols of the grammar's tokens block. Names are ASCII letters, digits, "_" and "$", and begin
// with a letter. It raises nothing: a character that starts no token is a firebirdkUnknownChar
// token, and a token cut off before it was complete (a lone "|" or "!" among them) keeps its
// kind and is marked partial.

#include "core/sql/engine/shaped_scanner.h"

class FBScanner : public TqvShapedScanner {
public:
    FBScanner();

    // Gives a name the kind of the keyword its lower-cased text is; other texts keep their kind.
    void LookupKeyword(TqvToken& AToken) override;

protected:
    std::uint64_t KeywordsKey() const override;
};
