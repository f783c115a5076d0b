#pragma once

// The scanner of the ANSI SQL-92 dialect: names in double quotes, strings in single quotes,
// parameters after "?", ":" and "@" (also with a quoted name), hexadecimal numbers after
// "0x", END-EXEC, line comments and nested block comments, and the keywords and symbols of
// the grammar's tokens block. "~" is a character of names: alone it is the keyword "~". It
// raises nothing: a character that starts no token is a sql92kOther token, and a token cut
// off before it was complete keeps its kind and is marked partial.

#include "dialects/ansi/ansi_scanner.h"

class SQL92Scanner : public AnsiScanner {
public:
    SQL92Scanner();

    // Gives a name the kind of the keyword its lower-cased text is; other texts keep their kind.
    void LookupKeyword(TqvToken& AToken) override;

protected:
    std::uint64_t KeywordsKey() const override;
};
