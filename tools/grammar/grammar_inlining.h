#pragma once

#include "grammar_model.h"

#include <vector>

// Which rules' build operations also get a copy that their callers take in line (the rule's
// name followed by "Inline"), and where. Each level of an expression calls the level
// below where it starts, before it took any token, so that a term went through a call, a
// frame and a return for every level; in line, a run of levels is one function. Only a
// small rule takes the copy of the small rule it starts with (in its own copy, and in its
// operation where that holds the run), down to a run of about kMaxRunItems items: a longer
// run grows past what the compiler still takes in line of its own (the decisions, the
// nodes' destructors). A call elsewhere (a right operand, a rule that calls itself, a large
// rule that starts with an expression) calls the rule. No run is a cycle: the analysis
// refuses a left-recursive grammar before any of this.
class TqvGrammarInlining {
public:
    explicit TqvGrammarInlining(const TqvGrammar& grammar);

    // Whether the rule has a copy that some caller takes in line.
    bool IsInlined(int rule) const { return fInlined[std::size_t(rule)]; }
    // Whether caller, where it starts (the first item of its body, but for actions, or of
    // an alternative of a group that is), takes callee's copy in line.
    bool TakesInLine(int caller, int callee) const;
    // Whether the rule's own operation (not its copy) holds its run: wherever that operation
    // is called (an entry, a right operand, a list's next item, a large rule or one whose
    // operation does not take its copy, where they start), so that a term goes through one
    // call for the run and not one for each of its levels. A level whose operation a list
    // or an operator calls again writes out the run below it once more: the parsers'
    // code grows by about a tenth.
    bool HoldsRun(int rule) const { return fHoldsRun[std::size_t(rule)]; }

    // The largest body copied, in items (terminals, calls and groups, bodies included).
    static constexpr int kMaxInlinedItems = 16;
    // The items of the rules a run of copies holds at most.
    static constexpr int kMaxRunItems = 64;

private:
    static int ItemCount(const TqvGrammarSequence& sequence);
    // The calls where the sequence starts (see TakesInLine).
    static std::vector<const TqvGrammarItem*> StartingCalls(const TqvGrammarSequence& sequence);
    static void AddStartingCalls(const TqvGrammarSequence& sequence,
                                 std::vector<const TqvGrammarItem*>& calls);
    // The rules called other than where a rule starts, or by an entry.
    static std::vector<bool> CalledApart(const TqvGrammar& grammar);
    // The items of the run the rule's operation holds, choosing which of the rules it
    // starts with it takes in line.
    int RunItems(int rule);

    const TqvGrammar& fGrammar;
    std::vector<std::vector<int>> fStarting; // the rules each rule starts with
    std::vector<bool> fSmall;
    std::vector<int> fRunItems; // -1 until known
    std::vector<std::vector<int>> fTakenInLine;
    std::vector<bool> fInlined;
    std::vector<bool> fHoldsRun;
};
