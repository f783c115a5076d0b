#pragma once

#include "grammar_model.h"

#include <functional>
#include <optional>
#include <vector>

// Cuts of the chains of calls that may each end their rule: from the rule that one of
// some calls makes (the consumers, calls after which a kind may come) down to a given
// rule. Where a kind comes after a rule only through such chains, a single pass that
// counts a few calls cutting every one of them, and has none of them under way, knows
// that the kind cannot follow the rule from outside.
//
// The cut is a minimum one over the calls that run seldom (one that runs whenever its
// rule does is never cut), found as a maximum flow bounded by mostCalls + 1.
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
