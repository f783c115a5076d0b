#pragma once

#include "grammar_model.h"

#include <string>
#include <vector>

// A group where a way held alone can go over to the general form of the lookahead, which
// follows all ways at once: where its next token lets it take several of the group's
// paths and the tokens after it (as far as the prediction reads them) do not settle
// which. The single pass then runs the lookahead over the whole text.
struct TqvGrammarFallback {
    TqvGrammarPos Pos; // where the group opens
    std::string Rule;
    int Group = 0;
    std::string Reason;

    // "file:line:column: note: group n of rule may follow all ways at once: reason"
    std::string Text() const;
};

// Every group of an analysed grammar that may fall back so, in written order.
std::vector<TqvGrammarFallback> qvFindFallbacks(const TqvGrammar& grammar);
