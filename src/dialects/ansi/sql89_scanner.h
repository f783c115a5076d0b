#pragma once

// The scanner of the ANSI SQL-89 dialect: as the SQL-92 scanner, with its own keywords, thirty
// words spelled with hyphens (ROW-COUNT, CHARACTER-SET-NAME, ...) each one token, and parameter
// names in square brackets (?[order date], "]]" standing for "]"). It raises nothing: a
// character that starts no token is a sql89kOther token, and a token cut off before it was
// complete keeps its kind and is marked partial.

#include "dialects/ansi/ansi_scanner.h"

class SQL89Scanner : public AnsiScanner {
public:
    SQL89Scanner();

    // Gives a name the kind of the keyword its lower-cased text is; other texts keep their kind.
    void LookupKeyword(TqvToken& AToken) override;

protected:
    std::uint64_t KeywordsKey() const override;
};
