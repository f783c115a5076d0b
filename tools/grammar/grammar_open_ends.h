#pragma once

#include "grammar_model.h"
#include "grammar_walk.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

// Marks the open-ended calls: those after which the rest of their rule may go on with a
// kind that could also have gone on with what the call read. A window's frame after its
// ORDER BY list may start with "." or "(", which could as well have gone on with the
// list's last column or name; so wherever an expression may end, what follows it
// statically holds those kinds, and a single pass must climb its calls (the prediction
// in context) to find that no window is open around "t.x" or "count(".
//
// A single pass counts such calls under way, by kind (TqvGrammarItem::OpenEndedCounters),
// where a kind goes on with few calls, none of them the first item of its rule: those
// run seldom, so counting them costs next to nothing. A group predicting in context that
// tells its paths apart by such kinds may close on their counters
// (TqvGrammarItem::CandidateCounters): it gets tables that count none of their calls in
// what follows a rule (qvMakeClosedTables), which a single pass reads while none of them
// is under way.
//
// The kinds that may go on with what a rule read, once it could have ended, are found
// from the rule's groups (a path that may end the rule beside another that goes on with
// the same tokens), the items that may end it (what the rest of the rule starts with)
// and, through a call that may end it, the kinds that go on with the rule called.

// The most counters a single pass keeps (TqvBaseParser::kMaxOpenEndedCounters).
inline constexpr int kqvMaxOpenEndedCounters = 8;

class TqvGrammarOpenEnds {
public:
    // Runs on a grammar the prediction analysed (LocalAfter, LocalPathsAhead).
    static void Mark(TqvGrammar& grammar);
    // Once the closed tables are made: a counter no group reads a closed table by is
    // dropped, and its calls count nothing.
    static void DropUnread(TqvGrammar& grammar);
};

// For qvComputeRuleFollows: a call counts in what follows the rule it calls unless it is
// one of the calls of the counters.
struct TqvCountsOutsideCounters {
    const std::vector<int>* Counters;
    bool operator()(const TqvGrammarItem& call) const {
        return std::none_of(
            call.OpenEndedCounters.begin(), call.OpenEndedCounters.end(), [&](int counter) {
                return std::find(Counters->begin(), Counters->end(), counter) != Counters->end();
            });
    }
};

// Makes the closed tables of a kind (the strings ahead, the pairs) for the groups with
// candidate counters. A group closes on the counters that on their own let its tables
// tell more (tellsMore(closed, group)): a counter of calls that enclose most of a text
// (a query's, whose ORDER BY may follow its last column) would keep the tables from ever
// being read. Then for each set of counters groups close on, the tables count none of
// their calls (tablesOf(group, after), after a walk from the follows so made) and
// store(group, tables) keeps them. Languages is the kind's TqvItemLanguages.
template <class Languages, class Language, class TablesOf, class TellsMore, class Store>
void qvMakeClosedTables(const Languages& languages, TqvGrammar& grammar, const Language& end,
                        std::vector<int> TqvGrammarItem::*closing, TablesOf&& tablesOf,
                        TellsMore&& tellsMore, Store&& store) {
    // walks every group of the rules with candidates with the follows that count none of
    // the counters' calls, made once for each set of counters
    std::vector<bool> holdsCandidates(grammar.Rules.size(), false);
    std::map<std::vector<int>, std::vector<Language>> followsOf;
    const auto walkClosed = [&](const std::vector<int>& counters, auto&& visit) {
        auto [made, added] = followsOf.try_emplace(counters);
        std::vector<Language>& follows = made->second;
        if (added)
            qvComputeRuleFollows(languages, grammar, follows, end,
                                 TqvCountsOutsideCounters{&counters});
        for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
            if (holdsCandidates[r])
                qvWalkWithFollow(languages, grammar.Rules[r].Body, follows[r],
                                 [&](TqvGrammarItem& item, const Language& after) {
                                     if (item.IsGroup())
                                         visit(item, after);
                                 });
    };
    std::set<int> candidates;
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
        qvForEachItem(grammar.Rules[r].Body, [&](const TqvGrammarItem& item) {
            candidates.insert(item.CandidateCounters.begin(), item.CandidateCounters.end());
            holdsCandidates[r] = holdsCandidates[r] || !item.CandidateCounters.empty();
        });
    for (int counter : candidates)
        walkClosed({counter}, [&](TqvGrammarItem& item, const Language& after) {
            const std::vector<int>& own = item.CandidateCounters;
            if (std::find(own.begin(), own.end(), counter) != own.end() &&
                tellsMore(tablesOf(item, after), item))
                (item.*closing).push_back(counter);
        });
    std::set<std::vector<int>> sets;
    for (TqvGrammarRule& rule : grammar.Rules)
        qvForEachItem(rule.Body, [&](const TqvGrammarItem& item) {
            if (!(item.*closing).empty())
                sets.insert(item.*closing);
        });
    for (const std::vector<int>& counters : sets)
        walkClosed(counters, [&](TqvGrammarItem& item, const Language& after) {
            if (item.*closing == counters)
                store(item, tablesOf(item, after));
        });
}
