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
// Where a kind's own calls are too many or too frequent (an operator after an operand
// goes on with every operand's call), fewer calls further in may still cut every chain
// of calls that may end their rules from those calls down to the group's rule
// (TqvEndingCallCuts): the operand of a prefix operator, inside which the operator after
// an operand may be the prefix operand's or the enclosing expression's. Those are
// counted the same way, for the groups that close on no kind's own calls.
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
    // dropped, and its calls count nothing; the others are numbered again from zero.
    static void DropUnread(TqvGrammar& grammar);
    // Keeps the counters groups close on (closing) within what a single pass counts: the
    // ones the other tables already close on first, then the ones numbered first.
    static void LimitClosing(TqvGrammar& grammar, std::vector<int> TqvGrammarItem::*closing);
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
    // the counters in order, so that a cut is tried only on the groups that close on no
    // kind's own calls: a cut of a kind that goes on nearly everywhere (a name) may hold
    // calls that enclose most of a text, and with them under way the tables the group
    // closed on would never be read; for the pairs, only where the strings ahead close on
    // the cut too
    const bool pairs = closing != &TqvGrammarItem::ClosingCounters;
    const auto tries = [&](const TqvGrammarItem& item, int counter) {
        const std::vector<int>& own = item.CandidateCounters;
        const std::vector<int>& closed = item.*closing;
        const std::vector<int>& ahead = item.ClosingCounters;
        if (std::find(own.begin(), own.end(), counter) == own.end())
            return false;
        return counter < grammar.FirstCutCounter ||
               (std::all_of(closed.begin(), closed.end(),
                            [&](int other) { return other >= grammar.FirstCutCounter; }) &&
                (!pairs || std::find(ahead.begin(), ahead.end(), counter) != ahead.end()));
    };
    for (int counter : candidates) {
        bool tried = false;
        for (TqvGrammarRule& rule : grammar.Rules)
            qvForEachItem(rule.Body, [&](const TqvGrammarItem& item) {
                tried = tried || tries(item, counter);
            });
        if (!tried)
            continue;
        walkClosed({counter}, [&](TqvGrammarItem& item, const Language& after) {
            if (tries(item, counter) && tellsMore(tablesOf(item, after), item))
                (item.*closing).push_back(counter);
        });
    }
    TqvGrammarOpenEnds::LimitClosing(grammar, closing);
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
