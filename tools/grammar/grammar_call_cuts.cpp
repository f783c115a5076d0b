/*
 * Treats rules as nodes and the calls that may end them as edges, then finds the calls to cut
 * through a bounded maximum flow from an extra source node to the rule asked about. The edges are
 * built once; each query works on its own copy, ties the source to the rules the consumers call
 * and pushes flow along the ways the breadth-first search finds. What the source still reaches at
 * the end decides the cut.
 */
#include "grammar_call_cuts.h"

#include "grammar_paths.h"
#include "grammar_walk.h"

#include <algorithm>
#include <deque>

namespace {

constexpr int kNoEdge = -1;

} // namespace

// The source is numbered just past the last rule, hence the extra outgoing list. Edges point at
// the grammar's own items, which must stay in place while this object is used.
TqvEndingCallCuts::TqvEndingCallCuts(TqvGrammar& grammar, TIsFrequent isFrequent, int mostCalls)
    : fSource(int(grammar.Rules.size()))
    , fMostCalls(mostCalls)
    , fIsFrequent(std::move(isFrequent))
    , fOutgoing(grammar.Rules.size() + 1) {
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
        qvForEachItem(grammar.Rules[r].Body, [&](TqvGrammarItem& item) {
            if (item.Kind == TqvGrammarItemKind::Call && qvMayEndRule(item.LocalAfter))
                AddEdge(fEdges, fOutgoing, int(r), item.Rule, &item);
        });
}

void TqvEndingCallCuts::AddEdge(TEdges& edges, std::vector<std::vector<int>>& outgoing, int from,
                                int to, TqvGrammarItem* call) const {
    // a call that runs whenever its rule does has more room than any cut may take
    const int capacity = fIsFrequent(*call) ? fMostCalls + 1 : 1;
    // Edges go in pairs, forward at an even index and back at the next odd one, so e ^ 1 is the
    // partner of e, as with 6 and 7.
    outgoing[std::size_t(from)].push_back(int(edges.size()));
    edges.push_back({to, capacity, call});
    outgoing[std::size_t(to)].push_back(int(edges.size()));
    edges.push_back({from, 0, nullptr});
}

std::optional<std::vector<TqvGrammarItem*>>
TqvEndingCallCuts::Cut(const std::vector<TqvGrammarItem*>& consumers, int rule) const {
    TEdges edges = fEdges;
    std::vector<std::vector<int>> outgoing = fOutgoing;
    for (TqvGrammarItem* consumer : consumers)
        AddEdge(edges, outgoing, fSource, consumer->Rule, consumer);
    std::vector<int> takenInto;
    for (int flow = 0; FindWay(edges, outgoing, rule, takenInto);) {
        // With fMostCalls 2, a way of frequent calls alone has room 3 and breaks the bound at
        // once; a seldom call on it lowers the room to 1.
        int room = fMostCalls + 1;
        for (int node = rule; node != fSource;
             node = edges[std::size_t(takenInto[std::size_t(node)]) ^ 1].to)
            room = std::min(room, edges[std::size_t(takenInto[std::size_t(node)])].capacity);
        flow += room;
        if (flow > fMostCalls)
            return std::nullopt;
        for (int node = rule; node != fSource;) {
            const std::size_t taken = std::size_t(takenInto[std::size_t(node)]);
            // The room handed to the partner lets a later way undo this one, without which the
            // flow could stop below the maximum.
            edges[taken].capacity -= room;
            edges[taken ^ 1].capacity += room;
            node = edges[taken ^ 1].to;
        }
    }
    // the calls from what the source still reaches to what it no longer does
    FindWay(edges, outgoing, rule, takenInto);
    const auto reached = [&](int node) {
        return node == fSource || takenInto[std::size_t(node)] != kNoEdge;
    };
    std::vector<TqvGrammarItem*> cut;
    for (int from = 0; from <= fSource; ++from) {
        if (!reached(from))
            continue;
        for (int e : outgoing[std::size_t(from)]) {
            const TEdge& edge = edges[std::size_t(e)];
            // A consumer may also have an edge from its own rule, so the same call can turn up
            // twice.
            if (edge.call != nullptr && !reached(edge.to) &&
                std::find(cut.begin(), cut.end(), edge.call) == cut.end())
                cut.push_back(edge.call);
        }
    }
    return cut;
}

bool TqvEndingCallCuts::FindWay(const TEdges& edges, const std::vector<std::vector<int>>& outgoing,
                                int rule, std::vector<int>& takenInto) const {
    takenInto.assign(outgoing.size(), kNoEdge);
    std::deque<int> next{fSource};
    while (!next.empty()) {
        const int node = next.front();
        next.pop_front();
        for (int e : outgoing[std::size_t(node)]) {
            const TEdge& edge = edges[std::size_t(e)];
            if (edge.capacity == 0 || edge.to == fSource ||
                takenInto[std::size_t(edge.to)] != kNoEdge)
                continue;
            takenInto[std::size_t(edge.to)] = e;
            if (edge.to == rule)
                return true;
            next.push_back(edge.to);
        }
    }
    return false;
}
