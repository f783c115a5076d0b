#pragma once

// The scanner of the Oracle dialect: names with "_", "#" and "$" after the first
// character, names in double quotes, strings and national strings (n'...'),
// hexadecimal numbers after "0x", parameters after "?", bind variables after ":" and
// substitution variables after "&" (each alone or followed by a name or a quoted
// name), nested block comments and the dialect's keywords. It raises nothing: a
// character that starts no token is one unknownChar token, and a token cut short by
// the end of the text, a lone "|" or a lone "!" keeps its kind and is marked partial.

#include "core/sql/engine/shaped_scanner.h"
#include "dialects/oracle/oracle_tokens.h"

#include <cstdint>

class ORACLEScanner : public TqvShapedScanner {
public:
    ORACLEScanner();

    // Gives a name the kind of the keyword its text is, ignoring letter case.
    void LookupKeyword(TqvToken& AToken) override;

protected:
    // The keywords are fixed: every Oracle scanner shares the answers kept with the texts.
    std::uint64_t KeywordsKey() const override;
};
