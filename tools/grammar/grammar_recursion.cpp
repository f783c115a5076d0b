#include "grammar_recursion.h"

#include "grammar_walk.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace {

// The rules each rule calls, each once, in the order written.
std::vector<std::vector<int>> CalledRules(TqvGrammar& grammar) {
    std::vector<std::vector<int>> called(grammar.Rules.size());
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r) {
        std::vector<bool> seen(grammar.Rules.size(), false);
        qvForEachItem(grammar.Rules[r].Body, [&](const TqvGrammarItem& item) {
            if (item.Kind != TqvGrammarItemKind::Call || item.Rule < 0)
                return;
            if (!seen[std::size_t(item.Rule)]) {
                seen[std::size_t(item.Rule)] = true;
                called[r].push_back(item.Rule);
            }
        });
    }
    return called;
}

enum class TVisit { NotYet, Running, Done };

// A depth-first walk kept on its own stack (a grammar's call chains can be long).
struct TFrame {
    int Rule;
    std::size_t NextCall;
};

void MarkFrom(int root, const std::vector<std::vector<int>>& called, std::vector<TVisit>& state,
              std::vector<TqvGrammarRule>& rules) {
    std::vector<TFrame> stack{{root, 0}};
    state[std::size_t(root)] = TVisit::Running;
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        const std::vector<int>& calls = called[std::size_t(frame.Rule)];
        if (frame.NextCall == calls.size()) {
            state[std::size_t(frame.Rule)] = TVisit::Done;
            stack.pop_back();
            continue;
        }
        const int callee = calls[frame.NextCall++];
        switch (state[std::size_t(callee)]) {
        case TVisit::Running: // a call back into a rule still running closes a cycle
            rules[std::size_t(callee)].GuardsNesting = true;
            break;
        case TVisit::NotYet:
            state[std::size_t(callee)] = TVisit::Running;
            stack.push_back({callee, 0});
            break;
        case TVisit::Done:
            break;
        }
    }
}

// The calls noted on top of each other from the start of a rule's operation down to the
// next rule that counts its nesting (which reserves room for its own), for every rule.
class TqvNotedCalls {
public:
    explicit TqvNotedCalls(const TqvGrammar& grammar)
        : fGrammar(grammar)
        , fBelow(grammar.Rules.size(), kUnknown) {}

    int Below(int rule) {
        int& below = fBelow[std::size_t(rule)];
        if (below == kRunning) // only a rule that counts can be entered again
            throw std::logic_error("a cycle of calls without a counting rule");
        if (below != kUnknown)
            return below;
        below = kRunning;
        int most = 0;
        qvForEachItem(fGrammar.Rules[std::size_t(rule)].Body, [&](const TqvGrammarItem& item) {
            if (item.Kind != TqvGrammarItemKind::Call || item.Rule < 0)
                return;
            const bool counts = fGrammar.Rules[std::size_t(item.Rule)].GuardsNesting;
            most = std::max(most, (item.NotesContext ? 1 : 0) + (counts ? 0 : Below(item.Rule)));
        });
        return fBelow[std::size_t(rule)] = most;
    }

private:
    static constexpr int kUnknown = -1;
    static constexpr int kRunning = -2;
    const TqvGrammar& fGrammar;
    std::vector<int> fBelow;
};

} // namespace

int TqvGrammarRecursion::MostCallsNotedBetweenGuards(const TqvGrammar& grammar) {
    TqvNotedCalls noted(grammar);
    int most = 0;
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
        most = std::max(most, noted.Below(int(r)));
    return most;
}

void TqvGrammarRecursion::Compute(TqvGrammar& grammar) {
    const std::vector<std::vector<int>> called = CalledRules(grammar);
    std::vector<TVisit> state(grammar.Rules.size(), TVisit::NotYet);
    // From the entries first, so that the marks fall where a text's reading recurses.
    for (const TqvGrammarEntry& entry : grammar.Entries)
        if (entry.Rule >= 0 && state[std::size_t(entry.Rule)] == TVisit::NotYet)
            MarkFrom(entry.Rule, called, state, grammar.Rules);
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
        if (state[r] == TVisit::NotYet)
            MarkFrom(int(r), called, state, grammar.Rules);
}
