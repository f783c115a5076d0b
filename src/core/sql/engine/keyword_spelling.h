#pragma once

// A dialect's keywords as its grammar's tokens block spells them (qvgrammar writes the
// table into <dialect>_token_tables.h): the scanner's keyword table is filled from them,
// and hand-written code names a keyword's kind by its text.

#include <string_view>

// A keyword in lower case and its token kind.
struct TqvKeywordSpelling {
    std::string_view word;
    int kind = -1;
};

// The kind of AWord in AKeywords, a table of TqvKeywordSpelling; a word that is not
// there does not compile.
template <class Keywords>
consteval int qvKeywordKindOf(const Keywords& AKeywords, std::string_view AWord) {
    for (const TqvKeywordSpelling& keyword : AKeywords)
        if (keyword.word == AWord)
            return keyword.kind;
    throw "not a keyword of the dialect";
}
