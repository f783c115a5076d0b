#pragma once

// The scanner of the SQL Server dialect: names in square brackets ("]]" standing for
// one bracket) and double quotes, N'...' national strings, 0x binary literals,
// parameters after "?" and ":", local variables after "@" (so "@@version" is one
// token), the compound assignment operators, nested block comments and the dialect's
// 405 keywords. It raises nothing: a token cut off before it was complete (an
// unclosed delimiter, "0x" or an exponent without digits, a lone "!") keeps its kind
// and is marked partial, and a character that begins no token is read alone.

#include "core/sql/engine/shaped_scanner.h"

#include <cstdint>

class MSSQLScanner : public TqvShapedScanner {
public:
    MSSQLScanner();

    // Gives a name or a variable the kind of the keyword its lower-cased text is;
    // other texts keep their kind.
    void LookupKeyword(TqvToken& AToken) final;

protected:
    std::uint64_t KeywordsKey() const override;
};
