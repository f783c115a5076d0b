#pragma once

// The scanner of the IBM DB2 dialect: names with "#", "$", "@", "_" and "~" among their
// characters, names in double quotes, strings, the prefixed strings X'...', UX'...', N'...',
// G'...' and GX'...', parameters after "?", ":" and "@" (each alone, followed by a name or by
// a quoted name), nested block comments, the word END-EXEC and the dialect's keywords. It
// raises nothing: a character that starts no token is a db2kNoSymbol token, and a token cut
// short (by the end of the text, a lone "|" or "!", or END- not followed by EXEC) keeps its
// kind and is marked partial.

#include "core/sql/engine/shaped_scanner.h"
#include "dialects/db2/db2_tokens.h"

#include <cstdint>

class DB2Scanner : public TqvShapedScanner {
public:
    DB2Scanner();

    // Gives a name the kind of the keyword its lower-cased text is; other texts keep their kind.
    void LookupKeyword(TqvToken& AToken) override;

protected:
    // The keywords are fixed: every DB2 scanner shares the answers kept with the texts.
    std::uint64_t KeywordsKey() const override;
    // END-EXEC, read to its last letter or to the first character that does not go on it.
    bool ReadSpecial(TqvToken& AToken, const TqvShape& AShape) override;
};
