#pragma once

#include "grammar_model.h"

// Computes, for every group where several paths can start with the same kind, the kinds
// each of those paths can go on with second, counting what follows the rule wherever it
// is called and the end of input (TqvGrammarItem::PairsAhead). The pairs are exact, where
// the strings ahead (TqvGrammarPrediction) merge their positions: a prefix NOT and the NOT
// of a predicate without left operand differ only in what may follow them.
class TqvGrammarPairs {
public:
    // Runs on an analysed grammar (rules resolved, EofKind set).
    static void Compute(TqvGrammar& grammar);
};
