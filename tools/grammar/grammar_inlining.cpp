#include "grammar_inlining.h"

#include <algorithm>

TqvGrammarInlining::TqvGrammarInlining(const TqvGrammar& grammar)
    : fGrammar(grammar)
    , fStarting(grammar.Rules.size())
    , fSmall(grammar.Rules.size(), false)
    , fRunItems(grammar.Rules.size(), -1)
    , fTakenInLine(grammar.Rules.size())
    , fInlined(grammar.Rules.size(), false)
    , fHoldsRun(grammar.Rules.size(), false) {
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
        AddStartingCalls(grammar.Rules[r].Body, fStarting[r]);
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r) {
        const TqvGrammarRule& rule = grammar.Rules[r];
        fSmall[r] = !rule.Alias && ItemCount(rule.Body) <= kMaxInlinedItems;
    }
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
        if (fSmall[r])
            RunItems(int(r));
    // A run is held by the rule's own operation where a rule starts with a call of the
    // operation.
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
        for (int callee : fStarting[r])
            if (!TakesInLine(int(r), callee))
                fHoldsRun[std::size_t(callee)] = true;
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
        fHoldsRun[r] = fHoldsRun[r] && !fTakenInLine[r].empty();
}

bool TqvGrammarInlining::TakesInLine(int caller, int callee) const {
    const std::vector<int>& taken = fTakenInLine[std::size_t(caller)];
    return std::find(taken.begin(), taken.end(), callee) != taken.end();
}

int TqvGrammarInlining::RunItems(int rule) {
    int& items = fRunItems[std::size_t(rule)];
    if (items >= 0)
        return items;
    items = ItemCount(fGrammar.Rules[std::size_t(rule)].Body);
    for (int callee : fStarting[std::size_t(rule)]) {
        if (!fSmall[std::size_t(callee)] || TakesInLine(rule, callee))
            continue;
        const int calleeItems = RunItems(callee);
        if (items + calleeItems > kMaxRunItems)
            continue;
        items += calleeItems;
        fTakenInLine[std::size_t(rule)].push_back(callee);
        fInlined[std::size_t(callee)] = true;
    }
    return items;
}

int TqvGrammarInlining::ItemCount(const TqvGrammarSequence& sequence) {
    int count = 0;
    for (const TqvGrammarItem& item : sequence.Items) {
        if (item.Kind == TqvGrammarItemKind::Action)
            continue;
        ++count;
        for (const TqvGrammarSequence& body : item.Bodies)
            count += ItemCount(body);
    }
    return count;
}

void TqvGrammarInlining::AddStartingCalls(const TqvGrammarSequence& sequence,
                                          std::vector<int>& calls) {
    for (const TqvGrammarItem& item : sequence.Items) {
        switch (item.Kind) {
        case TqvGrammarItemKind::Action:
            continue;
        case TqvGrammarItemKind::Call:
            calls.push_back(item.Rule);
            return;
        case TqvGrammarItemKind::Alternatives:
            for (const TqvGrammarSequence& body : item.Bodies)
                AddStartingCalls(body, calls);
            return;
        default:
            return;
        }
    }
}
