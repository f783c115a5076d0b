/*
 * Decides, once and in the constructor, which rule takes which other rule's copy in line; the
 * queries then only read the stored vectors. The calls that start each body are collected first,
 * then the small rules are marked, then RunItems picks the copies from the leaves upward. Last,
 * the rules whose own operation gets called are spread to a fixed point, since only those can hold
 * a run.
 */
#include "grammar_inlining.h"

#include "grammar_walk.h"

#include <algorithm>

TqvGrammarInlining::TqvGrammarInlining(const TqvGrammar& grammar)
    : fGrammar(grammar)
    , fStarting(grammar.Rules.size())
    , fSmall(grammar.Rules.size(), false)
    , fRunItems(grammar.Rules.size(), -1)
    , fTakenInLine(grammar.Rules.size())
    , fInlined(grammar.Rules.size(), false)
    , fHoldsRun(grammar.Rules.size(), false) {
    // Needs the calls resolved already: Rule is used as an index into Rules without a check.
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
        for (const TqvGrammarItem* call : StartingCalls(grammar.Rules[r].Body))
            fStarting[r].push_back(call->Rule);
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r) {
        const TqvGrammarRule& rule = grammar.Rules[r];
        fSmall[r] = !rule.Alias && ItemCount(rule.Body) <= kMaxInlinedItems;
    }
    // RunItems looks up the size mark of rules at any index, so this cannot be merged into the
    // loop above. Rules that are not small never get a list of copies, so they call what they
    // start with.
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
        if (fSmall[r])
            RunItems(int(r));
    // A run is held by the rule's own operation wherever the operation is called: by an
    // entry, other than where a rule starts (a right operand, a list's next item), or
    // where a rule whose operation is called starts with it without taking its copy.
    std::vector<bool> called = CalledApart(grammar);
    // Repeated because a rule marked in this pass may start with one of a lower index, already
    // passed over. Marks are only ever added, so it ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
            for (int callee : fStarting[r])
                if (called[r] && !TakesInLine(int(r), callee) && !called[std::size_t(callee)]) {
                    called[std::size_t(callee)] = true;
                    changed = true;
                }
    }
    for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
        fHoldsRun[r] = called[r] && !fTakenInLine[r].empty();
}

std::vector<bool> TqvGrammarInlining::CalledApart(const TqvGrammar& grammar) {
    std::vector<bool> apart(grammar.Rules.size(), false);
    for (const TqvGrammarEntry& entry : grammar.Entries)
        for (std::size_t r = 0; r < grammar.Rules.size(); ++r)
            if (grammar.Rules[r].Name == entry.RuleName)
                apart[r] = true;
    for (const TqvGrammarRule& rule : grammar.Rules) {
        const std::vector<const TqvGrammarItem*> starting = StartingCalls(rule.Body);
        qvForEachItem(rule.Body, [&](const TqvGrammarItem& item) {
            // Items are compared by address, so a rule called both at the start and later in one
            // body still counts as called apart for the later call.
            if (item.Kind == TqvGrammarItemKind::Call &&
                std::find(starting.begin(), starting.end(), &item) == starting.end())
                apart[std::size_t(item.Rule)] = true;
        });
    }
    return apart;
}

std::vector<const TqvGrammarItem*>
TqvGrammarInlining::StartingCalls(const TqvGrammarSequence& sequence) {
    std::vector<const TqvGrammarItem*> calls;
    AddStartingCalls(sequence, calls);
    return calls;
}

void TqvGrammarInlining::AddStartingCalls(const TqvGrammarSequence& sequence,
                                          std::vector<const TqvGrammarItem*>& calls) {
    for (const TqvGrammarItem& item : sequence.Items) {
        switch (item.Kind) {
        case TqvGrammarItemKind::Action:
            continue;
        case TqvGrammarItemKind::Call:
            calls.push_back(&item);
            return;
        // Nothing after the group is looked at: "(A | B) C" gives A and B, not C.
        case TqvGrammarItemKind::Alternatives:
            for (const TqvGrammarSequence& body : item.Bodies)
                AddStartingCalls(body, calls);
            return;
        // A terminal, option or repetition ends the search, and calls inside the latter two do not
        // count as starting ones.
        default:
            return;
        }
    }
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
    // A callee that starts several alternatives is taken, and counted, once.
    for (int callee : fStarting[std::size_t(rule)]) {
        if (!fSmall[std::size_t(callee)] || TakesInLine(rule, callee))
            continue;
        const int calleeItems = RunItems(callee);
        // A callee's run is taken whole or not at all: at 40 items, a run of 30 is passed over,
        // yet a later one of 20 still fits, making 60.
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
        // A group counts as one item plus its bodies: a call followed by a repetition of two
        // terminals makes 4.
        ++count;
        for (const TqvGrammarSequence& body : item.Bodies)
            count += ItemCount(body);
    }
    return count;
}
