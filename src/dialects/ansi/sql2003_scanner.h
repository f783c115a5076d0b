#pragma once

// The scanner of the ANSI SQL:2003 dialect: as the SQL-92 scanner, with national (N'...'),
// Unicode (U&'...') and hexadecimal (X'...') strings, no hexadecimal numbers (0x1F is the
// integer 0 and the name x1F), and "!=" as the only word of "!". It raises nothing: a
// character that starts no token is a sql2003kOther token, and a token cut off before it was
// complete keeps its kind and is marked partial.

#include "dialects/ansi/ansi_scanner.h"

class SQL2003Scanner : public AnsiScanner {
public:
    SQL2003Scanner();

    // Gives a name the kind of the keyword its lower-cased text is; other texts keep their kind.
    void LookupKeyword(TqvToken& AToken) override;

protected:
    std::uint64_t KeywordsKey() const override;
};
