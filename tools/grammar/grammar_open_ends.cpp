#include "grammar_open_ends.h"

#include "grammar_call_cuts.h"
#include "grammar_kind_bits.h"
#include "grammar_paths.h"
#include "grammar_walk.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

// A kind the calls under way are counted for goes on with so few calls, none of them
// the first item of its rule (which runs as often as the rule), that counting them
// costs next to nothing (and a counter holds so few: TqvBaseParser::kMostCallsOfACounter).
constexpr std::size_t kMostOpenEndedCallsOfAKind = 4;

class TqvOpenEnds {
    using TCalls = std::vector<TqvGrammarItem*>;

public:
    explicit TqvOpenEnds(TqvGrammar& grammar)
        : fGrammar(grammar)
        , fKinds(grammar.Kinds.size())
        , fGoingOn(grammar.Rules.size(), TqvKindBits(fKinds)) {}

    void Run() {
        ComputeGoingOn();
        // by kind, the calls the rest of whose rule may start with it where it goes on
        // with what they called
        std::map<int, TCalls> callsOfKind;
        for (TqvGrammarRule& rule : fGrammar.Rules)
            qvForEachItem(rule.Body, [&](TqvGrammarItem& item) {
                if (item.Kind != TqvGrammarItemKind::Call)
                    return;
                for (int kind : qvFirstKinds(item.LocalAfter))
                    if (fGoingOn[std::size_t(item.Rule)].Contains(kind))
                        callsOfKind[kind].push_back(&item);
            });
        // a counter for each kind a group predicting in context tells its paths apart by,
        // whose calls are few and rare; kinds that go on with the same calls share one
        std::map<TCalls, int> counterOfCalls;
        std::vector<TToCut> toCut;
        for (std::size_t r = 0; r < fGrammar.Rules.size(); ++r)
            qvForEachItem(fGrammar.Rules[r].Body, [&](TqvGrammarItem& group) {
                if (!group.IsGroup() || !group.PredictsInContext)
                    return;
                TqvKindBits told(fKinds);
                AddPathsGoingOn(told, group);
                for (int kind : told.Indexes()) {
                    const auto calls = callsOfKind.find(kind);
                    if (calls == callsOfKind.end())
                        continue;
                    if (FewAndRare(calls->second))
                        AddCandidate(group, calls->second, counterOfCalls);
                    else
                        toCut.push_back({&group, int(r), &calls->second});
                }
            });
        fGrammar.FirstCutCounter = int(counterOfCalls.size());
        CountCuts(toCut, counterOfCalls);
        for (TqvGrammarRule& rule : fGrammar.Rules)
            qvForEachItem(rule.Body, [](TqvGrammarItem& item) { SortCandidates(item); });
    }

private:
    // A group, its rule and the calls of one of the kinds it tells its paths apart by,
    // too many or too frequent to count.
    struct TToCut {
        TqvGrammarItem* Group;
        int Rule;
        const TCalls* Calls;
    };

    // Where a kind's calls are too many or too frequent, the ends of the rule may still be
    // closed on fewer calls further in: those every chain of calls that may end their
    // rules goes through, from one of the kind's calls down to the group's rule (a prefix
    // operator's operand, inside which an operator after the operand may be the prefix
    // operand's or the enclosing expression's).
    void CountCuts(const std::vector<TToCut>& toCut, std::map<TCalls, int>& counterOfCalls) {
        std::map<const TqvGrammarItem*, std::size_t> order;
        for (TqvGrammarRule& rule : fGrammar.Rules)
            qvForEachItem(rule.Body,
                          [&](TqvGrammarItem& item) { order.emplace(&item, order.size()); });
        // a call that every run of its rule makes (not inside one of its groups) encloses
        // what the rule reads: a query's select list, a statement before its terminator
        std::set<const TqvGrammarItem*> everyRun;
        for (const TqvGrammarRule& rule : fGrammar.Rules)
            for (const TqvGrammarItem& item : rule.Body.Items)
                everyRun.insert(&item);
        const TqvEndingCallCuts cuts(
            fGrammar,
            [&](const TqvGrammarItem& call) {
                return fFirstItems.count(&call) != 0 || everyRun.count(&call) != 0;
            },
            int(kMostOpenEndedCallsOfAKind));
        std::map<std::pair<const TCalls*, int>, std::optional<TCalls>> cutOf;
        for (const TToCut& wanted : toCut) {
            auto [known, added] = cutOf.try_emplace({wanted.Calls, wanted.Rule});
            std::optional<TCalls>& cut = known->second;
            if (added) {
                cut = cuts.Cut(*wanted.Calls, wanted.Rule);
                if (cut)
                    std::sort(cut->begin(), cut->end(),
                              [&](auto* a, auto* b) { return order.at(a) < order.at(b); });
            }
            if (cut && !cut->empty())
                AddCandidate(*wanted.Group, *cut, counterOfCalls);
        }
    }

    // The counters are numbered as they come; those no group closes on are dropped and
    // the rest numbered again (TqvGrammarOpenEnds::DropUnread).
    static void AddCandidate(TqvGrammarItem& group, const TCalls& calls,
                             std::map<TCalls, int>& counterOfCalls) {
        const auto [counter, added] = counterOfCalls.try_emplace(calls, int(counterOfCalls.size()));
        if (added)
            for (TqvGrammarItem* call : calls)
                call->OpenEndedCounters.push_back(counter->second);
        group.CandidateCounters.push_back(counter->second);
    }

    static void SortCandidates(TqvGrammarItem& group) {
        std::sort(group.CandidateCounters.begin(), group.CandidateCounters.end());
        group.CandidateCounters.erase(
            std::unique(group.CandidateCounters.begin(), group.CandidateCounters.end()),
            group.CandidateCounters.end());
    }

    // For each rule, the kinds that may go on with what it read once it could have ended:
    // what its own items say, and what goes on with the rules it may end by calling.
    void ComputeGoingOn() {
        for (std::size_t r = 0; r < fGrammar.Rules.size(); ++r) {
            const TqvGrammarSequence& body = fGrammar.Rules[r].Body;
            MarkFirstItems(body);
            qvForEachItem(body,
                          [&](const TqvGrammarItem& item) { AddOwnGoingOn(fGoingOn[r], item); });
        }
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t r = 0; r < fGrammar.Rules.size(); ++r)
                qvForEachItem(fGrammar.Rules[r].Body, [&](const TqvGrammarItem& item) {
                    if (item.Kind != TqvGrammarItemKind::Call || !qvMayEndRule(item.LocalAfter))
                        return;
                    const TqvKindBits& called = fGoingOn[std::size_t(item.Rule)];
                    if (fGoingOn[r].Covers(called))
                        return;
                    fGoingOn[r].Unite(called);
                    changed = true;
                });
        }
    }

    bool FewAndRare(const std::vector<TqvGrammarItem*>& calls) const {
        return calls.size() <= kMostOpenEndedCallsOfAKind &&
               std::none_of(calls.begin(), calls.end(), [&](const TqvGrammarItem* call) {
                   return fFirstItems.count(call) != 0;
               });
    }

    // The first item that reads (actions aside) of a sequence, and of the bodies of a
    // group there, which runs whenever the sequence does.
    void MarkFirstItems(const TqvGrammarSequence& sequence) {
        const auto first = std::find_if(
            sequence.Items.begin(), sequence.Items.end(),
            [](const TqvGrammarItem& item) { return item.Kind != TqvGrammarItemKind::Action; });
        if (first == sequence.Items.end())
            return;
        fFirstItems.insert(&*first);
        if (first->Kind == TqvGrammarItemKind::Alternatives)
            for (const TqvGrammarSequence& body : first->Bodies)
                MarkFirstItems(body);
    }

    // What a rule's own items say of the kinds that go on with it: an item that may end
    // the rule, where the rest of the rule may also start; a group's path that may end it
    // where another path (or the same) goes on with the same tokens.
    void AddOwnGoingOn(TqvKindBits& goingOn, const TqvGrammarItem& item) const {
        if ((item.Kind == TqvGrammarItemKind::Call || item.IsGroup()) &&
            qvMayEndRule(item.LocalAfter))
            goingOn.Unite(FirstKinds(item.LocalAfter));
        if (item.IsGroup())
            AddPathsGoingOn(goingOn, item);
    }

    void AddPathsGoingOn(TqvKindBits& goingOn, const TqvGrammarItem& group) const {
        for (const TqvStringsAhead& ending : group.LocalPathsAhead)
            for (const auto& string : ending)
                if (int(string.size()) < fGrammar.PredictionDepth)
                    for (const TqvStringsAhead& others : group.LocalPathsAhead)
                        AddKindsAfter(goingOn, string, others);
    }

    // The kinds that come right after the given string, which ends the rule, in the
    // strings of others that begin as it does.
    static void AddKindsAfter(TqvKindBits& goingOn, const std::vector<TqvKindIndexSet>& ending,
                              const TqvStringsAhead& others) {
        for (const auto& other : others) {
            if (other.size() <= ending.size() ||
                !std::equal(ending.begin(), ending.end(), other.begin(), qvShareAKind))
                continue;
            for (int kind : other[ending.size()])
                goingOn.Add(kind);
        }
    }

    TqvKindBits FirstKinds(const TqvStringsAhead& after) const {
        TqvKindBits kinds(fKinds);
        for (int kind : qvFirstKinds(after))
            kinds.Add(kind);
        return kinds;
    }

    TqvGrammar& fGrammar;
    std::size_t fKinds;
    // for each rule, the kinds that may go on with what it read once it could have ended
    std::vector<TqvKindBits> fGoingOn;
    // the items that run whenever their rule does (MarkFirstItems)
    std::set<const TqvGrammarItem*> fFirstItems;
};

} // namespace

void TqvGrammarOpenEnds::Mark(TqvGrammar& grammar) {
    TqvOpenEnds(grammar).Run();
}

void TqvGrammarOpenEnds::DropUnread(TqvGrammar& grammar) {
    std::set<int> read;
    for (TqvGrammarRule& rule : grammar.Rules)
        qvForEachItem(rule.Body, [&](TqvGrammarItem& item) {
            item.CandidateCounters.clear();
            read.insert(item.ClosingCounters.begin(), item.ClosingCounters.end());
            read.insert(item.PairsClosingCounters.begin(), item.PairsClosingCounters.end());
        });
    std::map<int, int> renumbered;
    for (int counter : read)
        renumbered.emplace(counter, int(renumbered.size()));
    const auto renumber = [&](std::vector<int>& counters) {
        std::erase_if(counters, [&](int counter) { return read.count(counter) == 0; });
        for (int& counter : counters)
            counter = renumbered.at(counter);
    };
    for (TqvGrammarRule& rule : grammar.Rules)
        qvForEachItem(rule.Body, [&](TqvGrammarItem& item) {
            renumber(item.OpenEndedCounters);
            renumber(item.ClosingCounters);
            renumber(item.PairsClosingCounters);
        });
}

void TqvGrammarOpenEnds::LimitClosing(TqvGrammar& grammar,
                                      std::vector<int> TqvGrammarItem::*closing) {
    const auto other = closing == &TqvGrammarItem::ClosingCounters
                           ? &TqvGrammarItem::PairsClosingCounters
                           : &TqvGrammarItem::ClosingCounters;
    std::set<int> kept;
    std::set<int> wanted;
    for (TqvGrammarRule& rule : grammar.Rules)
        qvForEachItem(rule.Body, [&](const TqvGrammarItem& item) {
            kept.insert((item.*other).begin(), (item.*other).end());
            wanted.insert((item.*closing).begin(), (item.*closing).end());
        });
    for (int counter : wanted)
        if (kept.size() < std::size_t(kqvMaxOpenEndedCounters))
            kept.insert(counter);
    for (TqvGrammarRule& rule : grammar.Rules)
        qvForEachItem(rule.Body, [&](TqvGrammarItem& item) {
            std::erase_if(item.*closing, [&](int counter) { return kept.count(counter) == 0; });
        });
}
