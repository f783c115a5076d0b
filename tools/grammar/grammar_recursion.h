#pragma once

#include "grammar_model.h"

// Marks the rules whose generated operations count how deeply they nest
// (TqvGrammarRule::GuardsNesting): at least one rule on every cycle of calls, so that a
// text can make the parser recurse only as deeply as the count allows, however the
// grammar recurses (brackets, CASE, prefix operators, a rule that calls itself last).
// The marked rules are those a depth-first walk of the calls reaches again while they
// run: every cycle holds such a call.
class TqvGrammarRecursion {
public:
    // Runs on a grammar whose calls are resolved.
    static void Compute(TqvGrammar& grammar);

    // The most calls that a build can note (TqvGrammarItem::NotesContext) on top of each
    // other between two places that make room for them: the start of an entry and the
    // start of each rule that counts its nesting. Between those the calls cannot cycle,
    // so that one reservation there lets every call noted below only store its note.
    // Runs on a grammar whose predictions and counting rules are computed.
    static int MostCallsNotedBetweenGuards(const TqvGrammar& grammar);
};
