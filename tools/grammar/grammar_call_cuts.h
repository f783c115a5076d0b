#pragma once

#include "grammar_model.h"

#include <functional>
#include <optional>
#include <vector>

// The calls that lead from where a kind may come after a call to a rule that may end
// with the call's: a chain of calls that may each end their rule, from the rule a call
// of the consumers makes down to the rule asked for. Where a kind comes after that rule
// only through such chains, a single pass that counts a few calls cutting each of them,
// and has none of them under way, knows that the kind cannot follow the rule from
// outside.
//
// The cut is a minimum one over the calls that run seldom (a call that runs whenever its
// rule does cannot be cut), found as a maximum flow of at most kMostCalls + 1.
class TqvEndingCallCuts {
public:
    using TIsFrequent = std::function<bool(const TqvGrammarItem&)>;

    TqvEndingCallCuts(TqvGrammar& grammar, TIsFrequent isFrequent, int mostCalls);

    // The fewest seldom calls, at most mostCalls, that every chain from a call of the
    // consumers to the rule goes through; none where no chain leads to it, no value where
    // no such cut exists.
    std::optional<std::vector<TqvGrammarItem*>> Cut(const std::vector<TqvGrammarItem*>& consumers,
                                                    int rule) const;

private:
    struct TEdge {
        int to;
        int capacity;
        TqvGrammarItem* call; // null for a way back
    };
    using TEdges = std::vector<TEdge>;

    void AddEdge(TEdges& edges, std::vector<std::vector<int>>& outgoing, int from, int to,
                 TqvGrammarItem* call) const;
    // A shortest way of edges with room left from the source to the rule, as the edge
    // taken into each node reached (all of them where none reaches the rule); false
    // where none does.
    bool FindWay(const TEdges& edges, const std::vector<std::vector<int>>& outgoing, int rule,
                 std::vector<int>& takenInto) const;

    int fSource;
    int fMostCalls;
    TIsFrequent fIsFrequent;
    // the calls that may end their rule, from the caller to the rule called
    TEdges fEdges;
    std::vector<std::vector<int>> fOutgoing;
};
