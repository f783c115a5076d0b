#pragma once

#include "core/sql/engine/lookahead_program.h"

#include <vector>

// Where each item of a lookahead program stands, for reading on past a group: the
// sequence that holds it and the group whose body that sequence is (or the rule whose
// body it is), each group's own item, and for each rule the one call that leads to it
// where there is only one. Made once for a program (PlacesOf) and never changed.
class TqvLookaheadPlaces {
public:
    static constexpr int kNone = -1;

    explicit TqvLookaheadPlaces(const TqvLookaheadProgram& AProgram);
    // The places of the program, made on first use; safe from any thread.
    static const TqvLookaheadPlaces& PlacesOf(const TqvLookaheadProgram& AProgram);

    // The item that is the group.
    int GroupItem(int AGroup) const { return fGroupItems[std::size_t(AGroup)]; }
    // The sequence that holds the item.
    TqvLookaheadSequence SequenceOf(int AItem) const { return fItems[std::size_t(AItem)].Sequence; }
    // The group whose body holds the item; kNone for an item of a rule's body.
    int EnclosingGroup(int AItem) const { return fItems[std::size_t(AItem)].Group; }
    // The rule whose body holds the item, through every group around it.
    int RuleOf(int AItem) const { return fItems[std::size_t(AItem)].Rule; }
    // The only call of the rule in the program, where the rule is no entry; else kNone.
    int OnlyCall(int ARule) const { return fOnlyCalls[std::size_t(ARule)]; }
    // Whether the rule is an entry that no call leads to: the end of the text follows it.
    bool EndsTheText(int ARule) const { return fEndsTheText[std::size_t(ARule)]; }

private:
    struct TPlace {
        TqvLookaheadSequence Sequence;
        int Group = kNone;
        int Rule = kNone;
    };
    void Place(const TqvLookaheadProgram& AProgram, TqvLookaheadSequence ASequence, int AGroup,
               int ARule);

    std::vector<TPlace> fItems;
    std::vector<int> fGroupItems;
    std::vector<int> fOnlyCalls;
    std::vector<bool> fEndsTheText;
};
