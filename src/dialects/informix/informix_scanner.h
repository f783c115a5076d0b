#pragma once

// The scanner of the Informix dialect: names with "$" and "~" among their characters, a name
// directly followed by a colon read as one token with it (a database prefix, db:), names in
// double quotes, strings, hexadecimal numbers after 0x, parameters after "?", ":" and "@"
// (each alone, followed by a name or by a quoted name), line comments, nested block comments
// and nested brace comments (every "{" opens one), and the dialect's keywords and symbols. It
// raises nothing: a character that starts no token is an informixkNoSymbol token, and a token
// cut short (by the end of the text, a lone "|" or "!", "0x" without digits) keeps its kind
// and is marked partial.

#include "core/sql/engine/shaped_scanner.h"
#include "dialects/informix/informix_tokens.h"

#include <cstdint>

class INFORMIXScanner : public TqvShapedScanner {
public:
    INFORMIXScanner();

    // Gives a name, a lone ":" or a colon parameter the kind of the keyword its lower-cased
    // text is; other texts keep their kind.
    void LookupKeyword(TqvToken& AToken) override;

protected:
    // The keywords are fixed: every Informix scanner shares the answers kept with the texts.
    std::uint64_t KeywordsKey() const override;
};
