#pragma once

// The scanner of the Firebird dialect: names in double quotes, strings in single quotes, parameters
// after "?" and ":", line and block comments, and the keywords and symbols of the grammar's tokens
// block. It raises nothing: a character that starts no token is a firebirdkNoSymbol token, and a
// token cut off before it was complete keeps its kind and is marked partial.
// TODO: the shapes where Firebird reads otherwise (firebird_scanner.cpp).

#include "core/sql/engine/shaped_scanner.h"

class FBScanner : public TqvShapedScanner {
public:
    FBScanner();

    // Gives a name the kind of the keyword its lower-cased text is; other texts keep their kind.
    void LookupKeyword(TqvToken& AToken) override;

protected:
    std::uint64_t KeywordsKey() const override;
};
