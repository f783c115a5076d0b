#pragma once

// The scanner of the MS Access dialect: names in brackets and back quotes, strings in single and
// double quotes, date literals between "#", GUID literals in braces, hexadecimal numbers, names
// ending in "$", parameters after "?", ":" and "@" (also with a bracketed name), line comments
// and nested block comments, END-EXEC, and the keywords and symbols of the grammar's tokens
// block. It raises nothing: a character that starts no token is a msaccesskNoSymbol token, and a
// token cut off before it was complete keeps its kind and is marked partial.

#include "core/sql/engine/shaped_scanner.h"

class ACCESSScanner : public TqvShapedScanner {
public:
    ACCESSScanner();

    // Gives a name the kind of the keyword its lower-cased text is; other texts keep their kind.
    void LookupKeyword(TqvToken& AToken) override;

protected:
    std::uint64_t KeywordsKey() const override;
    // END-EXEC and the GUID literal.
    bool ReadSpecial(TqvToken& AToken, const TqvShape& AShape) override;

private:
    bool ReadEndExec(TqvToken& AToken);
    bool ReadGuid(TqvToken& AToken);
};
