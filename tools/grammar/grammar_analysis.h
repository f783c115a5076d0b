#pragma once

#include "grammar_model.h"

// Resolves the names of a grammar read by TqvGrammarReader, checks it and computes
// what the emitter needs: every rule's FIRST set and whether it can be empty, and the
// entry and skip tests of every group.
//
// "Can be empty" means can match no token. A group's follow set is what can come after
// it within its rule: following items that can be empty are looked past, enclosing
// groups are left outwards (a repetition body is also followed by its own first tokens),
// but the end of the rule is never crossed; when the end of the rule is reachable the
// group has no follow set at all.
//  - an alternative is entered on its FIRST set, plus the follow set when it can be
//    empty; an alternative that can be empty with no follow set has no test;
//  - an option or repetition is entered on the FIRST set of its body;
//  - skipping an option, or leaving a repetition before its first pass, is tested
//    against the follow set, and has no test without one.
// ENTRY{...}, SKIP{...} and NOSKIP replace the computed tests.
//
// It also computes what can follow each rule at any of its calls or at the end of input,
// the kinds each group's paths can go on with (TqvGrammarItem::ViableEntries and
// ViableSkip), and, through TqvGrammarPrediction, the token strings ahead of each path.
class TqvGrammarAnalysis {
public:
    // Raises EqvGrammarError listing every problem found: undefined or duplicate rules
    // and tokens, option and repetition bodies that can be empty, left recursion. Notes
    // where the actions keep the grammar from a single-pass build (HandOverProblems).
    static void Analyze(TqvGrammar& grammar);
};
