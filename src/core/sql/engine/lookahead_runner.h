#pragma once

#include "core/sql/engine/lookahead_program.h"

class TqvBaseParser;
class TqvWayPointsList;

// Runs a generated grammar's lookahead from its tables (TqvLookaheadProgram) on a
// parser's ways. Each rule and group has two forms. The general form follows a list of
// ways at once: every alternative from a copy of the ways, the merged result in the
// order of the alternatives. The single-way form works on a list holding one way in
// place: a decision is one new point, and the group's paths for that way (its
// prediction) choose what it takes. Where a single way may take several paths, or a
// call or group leaves several ways or none, the single-way form hands the rest of its
// sequence to the general form; the general form comes back to the single-way form at
// the next rule or group that gets a single way. The ways, their order, the winner and
// the furthest token are those the general form alone would give.
//
// A runner that steps over brackets (kInside) is a kind of its own, so that the runner
// every other reading uses tests nothing for it. The members inlined into the loops say
// so where they are declared: a class template's members defined apart lose it otherwise.
template <TqvInsideBrackets kInside>
class TqvLookaheadRunner {
public:
    TqvLookaheadRunner(TqvBaseParser& parser, const TqvLookaheadProgram& program)
        : fParser(parser)
        , fProgram(program) {}

    // Whether a way was moved over the inside of a bracket.
    bool SteppedOver() const { return fSteppedOver; }

    // The rule's general form (a list of one way goes to its single-way form where the
    // parser allows).
    void RuleAll(int rule, TqvWayPointsList& ways);
    // The group's general form: the one the single pass runs where it cannot decide.
    void GroupAll(int group, TqvWayPointsList& ways);
    // The program's item (by its index) in the general form: a single pass reads on past a
    // group with it where the group alone does not decide.
    void ItemAt(int item, TqvWayPointsList& ways);

private:
    // How the single-way form of a sequence ended.
    enum class TqvSequenceEnd {
        Done,   // the way went through every item alone
        Died,   // a terminal did not match: the list is empty
        Handed, // a call or group left several ways or none: the rest ran in the general form
    };

    Q_ALWAYS_INLINE bool RuleOne(int rule, TqvWayPointsList& ways);
    bool RuleOneRemembered(int rule, TqvWayPointsList& ways); // through the rule memo
    bool RuleOneBody(int rule, TqvWayPointsList& ways);
    Q_ALWAYS_INLINE bool GroupOne(const TqvLookaheadItem& item, TqvWayPointsList& ways);

    Q_ALWAYS_INLINE void SequenceAll(TqvLookaheadSequence sequence, int from,
                                     TqvWayPointsList& ways);
    // Where the item at index is a bracket whose close the tables know and every way
    // stands before a bracket whose close the text holds, moves each to its close (the
    // ways before none die): the items up to the close. Otherwise 0: read the item.
    int StepOverBracket(int index, const TqvLookaheadItem& item, TqvWayPointsList& ways);
    // After StepOverBracket, at the item that closes: where it is a group, the ways take
    // it past each alternative's close (whether they did).
    bool StepIntoClosingGroup(const TqvLookaheadItem& closing, TqvWayPointsList& ways);
    int CloseIn(TqvLookaheadSequence sequence) const;
    Q_ALWAYS_INLINE void ItemAll(const TqvLookaheadItem& item, TqvWayPointsList& ways);
    Q_ALWAYS_INLINE TqvSequenceEnd SequenceOne(TqvLookaheadSequence sequence,
                                               TqvWayPointsList& ways);

    Q_ALWAYS_INLINE void AlternativesAll(const TqvLookaheadGroup& group, std::uint64_t follow,
                                         TqvWayPointsList& ways);
    Q_ALWAYS_INLINE void OptionAll(const TqvLookaheadGroup& group, TqvWayPointsList& ways);
    Q_ALWAYS_INLINE void RepetitionAll(const TqvLookaheadGroup& group, TqvWayPointsList& ways);

    bool AlternativesOne(int group, TqvWayPointsList& ways);
    // The single way takes the body with the decision.
    Q_ALWAYS_INLINE bool TakeBodyOne(const TqvLookaheadBody& body, int decision,
                                     TqvWayPointsList& ways);
    bool OptionOne(int group, TqvWayPointsList& ways);
    bool RepetitionOne(int group, TqvWayPointsList& ways);

    // The body's resolvers, then its entry test, on the list; whether any way is left.
    Q_ALWAYS_INLINE bool ListTests(const TqvLookaheadBody& body, TqvWayPointsList& ways);
    bool Resolve(const TqvLookaheadResolver& resolver, TqvWayPointsList& ways);
    Q_ALWAYS_INLINE bool Predicate(const TqvLookaheadBody& body);
    // The paths of the group's single way, as qvPath bits.
    Q_ALWAYS_INLINE std::uint64_t PathsOf(const TqvLookaheadGroup& group, TqvWayPointsList& ways);

    // The kinds' single-kind or set form of the parser's operations.
    Q_ALWAYS_INLINE bool CopyAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source,
                                          const TqvLookaheadKinds& kinds, int n);
    Q_ALWAYS_INLINE void AddAdvancedWays(TqvWayPointsList& target, const TqvWayPointsList& source,
                                         const TqvLookaheadKinds& kinds, int n);

    const TqvLookaheadBody& Body(const TqvLookaheadGroup& group, int k) const {
        return fProgram.Bodies[std::size_t(group.FirstBody + k)];
    }

    TqvBaseParser& fParser;
    const TqvLookaheadProgram fProgram; // a copy: one read less to each table
    bool fSteppedOver = false;
};
