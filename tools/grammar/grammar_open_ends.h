#pragma once

#include "grammar_model.h"

#include <algorithm>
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
// tells its paths apart by such kinds (TqvGrammarItem::ClosingCounters) gets tables that
// count none of those calls in what follows a rule (ClosedPathsAhead, ClosedPairsAhead),
// which a single pass reads while none of them is under way.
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

// The sets of counters that groups close on (TqvGrammarItem::ClosingCounters), each once.
std::vector<std::vector<int>> qvClosingCounterSets(const TqvGrammar& grammar);

// For qvComputeRuleFollows: a call counts in what follows the rule it calls where none
// of the closing counters' calls is under way unless it is one of those.
struct TqvCountsOutsideCounters {
    const std::vector<int>* Closing;
    bool operator()(const TqvGrammarItem& call) const {
        return std::none_of(
            call.OpenEndedCounters.begin(), call.OpenEndedCounters.end(), [&](int counter) {
                return std::find(Closing->begin(), Closing->end(), counter) != Closing->end();
            });
    }
};
