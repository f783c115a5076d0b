#pragma once

#include "grammar_model.h"

// Computes, for every path through every group (each alternative; an option's or a
// repetition's body and its way out), the strings of the next Depth tokens that can
// follow on that path, counting what follows the rule wherever it is called and the end
// of input after the statement (TqvGrammarItem::PathsAhead). Each is a sequence of kind
// sets, position by position, so they admit more strings than the grammar does, never
// fewer: a way whose next tokens fit none of its path's sequences cannot reach the end.
class TqvGrammarPrediction {
public:
    static constexpr int kDepth = 4;

    // Runs on an analysed grammar (rules resolved, EofKind set).
    static void Compute(TqvGrammar& grammar, int depth = kDepth);
};
