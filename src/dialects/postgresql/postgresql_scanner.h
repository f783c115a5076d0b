#pragma once

// The scanner of the PostgreSQL dialect, read by the shared shape scanner: names and
// double-quoted names, strings with the E, U&, B and 0x prefixes, dollar-quoted strings,
// runs of operator characters, "::", parameters after "?" and ":", variables after "@",
// "--" comments and nested block comments. It raises nothing: a character that starts
// no token (the backslash) becomes a pgNoSymbol token, and a token cut off before it was
// complete keeps its kind and is marked partial. A "$" before a digit is the keyword "$"
// alone, so that $1 is a positional parameter; an unclosed dollar quote is no string: its
// "$" reads as a name ("$a$") or as the keyword "$".

#include "core/sql/engine/shaped_scanner.h"
#include "dialects/postgresql/postgresql_tokens.h"

#include <cstdint>

class PGSQLScanner : public TqvShapedScanner {
public:
    PGSQLScanner();

    // Gives a name, an operator run or a colon parameter the kind of the keyword its text
    // is, ignoring letter case; other texts keep their kind.
    void LookupKeyword(TqvToken& AToken) override;

protected:
    bool ReadSpecial(TqvToken& AToken, const TqvShape& AShape) override;
    std::uint64_t KeywordsKey() const override;

private:
    // Each reader starts at the first character of its row's opening. A dollar quote
    // without its closing delimiter declines.
    bool ReadDollarQuoted(TqvToken& AToken);
    void ReadBackticks(TqvToken& AToken);
    // B'0101' in binary digits, X'1F' in hexadecimal ones: both are bit strings.
    void ReadBitString(TqvToken& AToken, bool (*AIsDigit)(char16_t));
    void ReadHexString(TqvToken& AToken);
    void ReadAtSign(TqvToken& AToken);
    // The operator characters from the current one on, after an "@" (a run that begins
    // otherwise is a row of the table); the kind of the keyword symbol the run is ("@>",
    // "@@" ...), else pgOperator.
    void ReadOperatorRun(TqvToken& AToken, int AFirst);
};
