#include "core/sql/engine/lookahead_runner.h"

#include "core/sql/engine/base_parser.h"

#include <algorithm>
#include <cstdint>
#include <optional>

// The runner calls nothing but the parser's own members, thousands of times a text: the
// dynamic type of the parser was checked where it was entered, and an object freed
// meanwhile is caught by the address checks, so the undefined-behaviour sanitizer's
// type check before every call would find nothing and only slow the lookahead down.
#if defined(__GNUC__) || defined(__clang__)
#define QV_RUNNER_OPERATION __attribute__((no_sanitize("vptr")))
#else
#define QV_RUNNER_OPERATION
#endif

namespace {

// What a single-way form answers when the reading goes on with several ways or none.
bool OneWayLeft(const TqvWayPointsList& ways) {
    return ways.Count() == 1;
}

} // namespace

// --- rules -----------------------------------------------------------------------------------

template <TqvInsideBrackets kInside>
QV_RUNNER_OPERATION void TqvLookaheadRunner<kInside>::RuleAll(int rule, TqvWayPointsList& ways) {
    if (fParser.HasReadLimit()) [[unlikely]]
        ways.DeleteWhere([&](TqvWayPoint* way) { return fParser.StopsAtReadLimit(way->TokenNum); });
    if (ways.Count() == 0)
        return;
    if (ways.Count() == 1 && fParser.SingleWayLookahead()) {
        RuleOne(rule, ways);
        return;
    }
    const TqvLookaheadRule& described = fProgram.Rules[std::size_t(rule)];
    std::optional<TqvBaseParser::TqvRuleNesting> nesting;
    if (described.GuardsNesting)
        nesting.emplace(fParser, ways.Front()->TokenNum);
    const TqvRuleStart start = fParser.BeginRule(ways, rule);
    if (start.Skipped)
        return;
    SequenceAll(described.Body, 0, ways);
    fParser.EndRule(ways, rule, start);
}

// Inline, as the sequences that call rules are, so that a rule read within a rule costs
// the stack one frame (RuleOneBody): the deepest texts the nesting limits allow are read
// on a quarter of a thread's usual stack.
template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION bool
TqvLookaheadRunner<kInside>::RuleOne(int rule, TqvWayPointsList& ways) {
    // while one reading runs the memo has nothing to do
    if (fParser.RuleMemoActive()) [[unlikely]]
        return RuleOneRemembered(rule, ways);
    return RuleOneBody(rule, ways);
}

template <TqvInsideBrackets kInside>
QV_RUNNER_OPERATION bool TqvLookaheadRunner<kInside>::RuleOneRemembered(int rule,
                                                                        TqvWayPointsList& ways) {
    TqvBaseParser::TqvRuleMemo memo(fParser, ways, rule);
    if (memo.Replayed())
        return OneWayLeft(ways);
    return memo.Remember(RuleOneBody(rule, ways));
}

template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION bool
TqvLookaheadRunner<kInside>::GroupOne(const TqvLookaheadItem& item, TqvWayPointsList& ways) {
    switch (item.Kind) {
    case TqvLookaheadItemKind::Alternatives:
        return AlternativesOne(item.Index, ways);
    case TqvLookaheadItemKind::Option:
        return OptionOne(item.Index, ways);
    default:
        return RepetitionOne(item.Index, ways);
    }
}

template <TqvInsideBrackets kInside>
QV_RUNNER_OPERATION int TqvLookaheadRunner<kInside>::StepOverBracket(int index,
                                                                     const TqvLookaheadItem& item,
                                                                     TqvWayPointsList& ways) {
    if (item.Kind != TqvLookaheadItemKind::Terminal || item.Index != fProgram.OpenBracket)
        return 0;
    const auto close =
        std::lower_bound(fProgram.Closes.begin(), fProgram.Closes.end(), index,
                         [](const TqvLookaheadClose& known, int at) { return known.Item < at; });
    if (close == fProgram.Closes.end() || close->Item != index ||
        !fParser.StepsOverBrackets(ways, fProgram.OpenBracket, fProgram.CloseBracket))
        return 0;
    fSteppedOver = true;
    return close->ItemsToClose;
}

// The ways stand at the close. Where a group of alternatives holds it, each takes every
// alternative from past the alternative's own close, as reading the inside could.
template <TqvInsideBrackets kInside>
QV_RUNNER_OPERATION bool
TqvLookaheadRunner<kInside>::StepIntoClosingGroup(const TqvLookaheadItem& closing,
                                                  TqvWayPointsList& ways) {
    if (closing.Kind == TqvLookaheadItemKind::Terminal)
        return false;
    const TqvLookaheadGroup& group = fProgram.Groups[std::size_t(closing.Index)];
    const TqvBaseParser::TqvSeveralReadings severalReadings(fParser);
    TqvScopedWayList source(fParser.fWayLists);
    TqvScopedWayList merged(fParser.fWayLists);
    source->MoveFrom(ways);
    for (int k = 0; k < group.BodyCount; ++k) {
        const TqvLookaheadBody& body = Body(group, k);
        if (!Predicate(body))
            continue;
        ways.CopyFrom(*source);
        fParser.AdvanceWays(ways, k);
        SequenceAll(body.Items, CloseIn(body.Items) + 1, ways);
        merged->AppendMoved(ways);
    }
    ways.MoveFrom(*merged);
    fParser.DropEquivalentWays(ways);
    return true;
}

// The item of the sequence that closes a bracket opened before it: the first close its
// own brackets leave unmatched (what comes before it keeps the brackets balanced).
template <TqvInsideBrackets kInside>
int TqvLookaheadRunner<kInside>::CloseIn(TqvLookaheadSequence sequence) const {
    int depth = 0;
    for (int i = 0; i < sequence.Count; ++i) {
        const TqvLookaheadItem& item = fProgram.Items[std::size_t(sequence.First + i)];
        if (item.Kind != TqvLookaheadItemKind::Terminal)
            continue;
        if (item.Index == fProgram.OpenBracket)
            ++depth;
        else if (item.Index == fProgram.CloseBracket && depth-- == 0)
            return i;
    }
    QV_ASSERT_MSG(false, "a group said to close a bracket holds no close");
    return sequence.Count;
}

template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION typename TqvLookaheadRunner<kInside>::TqvSequenceEnd
TqvLookaheadRunner<kInside>::SequenceOne(TqvLookaheadSequence sequence, TqvWayPointsList& ways) {
    for (int i = 0; i < sequence.Count; ++i) {
        const TqvLookaheadItem& item = fProgram.Items[std::size_t(sequence.First + i)];
        switch (item.Kind) {
        case TqvLookaheadItemKind::Terminal:
            if constexpr (kInside == TqvInsideBrackets::StepOver) {
                if (const int items = StepOverBracket(sequence.First + i, item, ways); items > 0) {
                    i += items; // at the item that closes
                    if (StepIntoClosingGroup(fProgram.Items[std::size_t(sequence.First + i)], ways))
                        break; // the group may leave several ways
                    if (ways.Empty())
                        return TqvSequenceEnd::Died;
                    continue;
                }
            }
            if (!fParser.ExpectSingle(ways, item.Index))
                return TqvSequenceEnd::Died;
            continue;
        case TqvLookaheadItemKind::Call:
            if (RuleOne(item.Index, ways))
                continue;
            break;
        default:
            if (GroupOne(item, ways))
                continue;
            break;
        }
        SequenceAll(sequence, i + 1, ways);
        return TqvSequenceEnd::Handed;
    }
    return TqvSequenceEnd::Done;
}

template <TqvInsideBrackets kInside>
QV_RUNNER_OPERATION bool TqvLookaheadRunner<kInside>::RuleOneBody(int rule,
                                                                  TqvWayPointsList& ways) {
    const TqvLookaheadRule& described = fProgram.Rules[std::size_t(rule)];
    const int start = ways.Front()->TokenNum;
    if (fParser.StopsAtReadLimit(start)) [[unlikely]] {
        ways.Clear();
        return false;
    }
    std::optional<TqvBaseParser::TqvRuleNesting> nesting;
    if (described.GuardsNesting)
        nesting.emplace(fParser, start);
    if (fParser.IsKnownFailedRule(start, rule)) {
        ways.Clear();
        return false;
    }
    switch (SequenceOne(described.Body, ways)) {
    case TqvSequenceEnd::Done:
        return true;
    case TqvSequenceEnd::Died:
        return fParser.RuleFailed(start, rule);
    case TqvSequenceEnd::Handed:
        break;
    }
    if (ways.Empty())
        return fParser.RuleFailed(start, rule);
    return OneWayLeft(ways);
}

// --- sequences -------------------------------------------------------------------------------

template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION void
TqvLookaheadRunner<kInside>::SequenceAll(TqvLookaheadSequence sequence, int from,
                                         TqvWayPointsList& ways) {
    for (int i = from; i < sequence.Count; ++i) {
        const TqvLookaheadItem& item = fProgram.Items[std::size_t(sequence.First + i)];
        if constexpr (kInside == TqvInsideBrackets::StepOver) {
            if (const int items = StepOverBracket(sequence.First + i, item, ways); items > 0) {
                i += items; // at the item that closes
                StepIntoClosingGroup(fProgram.Items[std::size_t(sequence.First + i)], ways);
                continue;
            }
        }
        ItemAll(item, ways);
    }
}

template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION void
TqvLookaheadRunner<kInside>::ItemAll(const TqvLookaheadItem& item, TqvWayPointsList& ways) {
    switch (item.Kind) {
    case TqvLookaheadItemKind::Terminal:
        fParser.Expect(ways, item.Index);
        break;
    case TqvLookaheadItemKind::Call:
        RuleAll(item.Index, ways);
        break;
    default:
        if (ways.Count() == 1 && fParser.SingleWayLookahead())
            GroupOne(item, ways);
        else
            GroupAll(item.Index, ways);
        break;
    }
}

template <TqvInsideBrackets kInside>
QV_RUNNER_OPERATION void TqvLookaheadRunner<kInside>::ItemAt(int item, TqvWayPointsList& ways) {
    ItemAll(fProgram.Items[std::size_t(item)], ways);
}

// --- the general form of groups --------------------------------------------------------------

template <TqvInsideBrackets kInside>
QV_RUNNER_OPERATION void TqvLookaheadRunner<kInside>::GroupAll(int group, TqvWayPointsList& ways) {
    const TqvLookaheadGroup& described = fProgram.Groups[std::size_t(group)];
    // taken before anything else: the paths go back to every path whatever follows
    const std::uint64_t follow =
        described.FollowsChosenPaths ? fParser.TakePathsToFollow() : TqvBaseParser::kEveryPath;
    if (ways.Count() == 0)
        return;
    const TqvBaseParser::TqvSeveralReadings severalReadings(fParser);
    switch (described.Kind) {
    case TqvLookaheadGroupKind::Alternatives:
        AlternativesAll(described, follow, ways);
        break;
    case TqvLookaheadGroupKind::Option:
        OptionAll(described, ways);
        break;
    case TqvLookaheadGroupKind::Repetition:
        RepetitionAll(described, ways);
        break;
    }
    fParser.DropEquivalentWays(ways);
}

// The alternatives in order; each copies the incoming ways, and the ways that took it
// are appended to the merged list, so earlier alternatives come first. An alternative
// tested only by its entry set copies just the ways that pass, each with its decision
// recorded. Only the paths in follow are taken.
template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION void
TqvLookaheadRunner<kInside>::AlternativesAll(const TqvLookaheadGroup& group, std::uint64_t follow,
                                             TqvWayPointsList& ways) {
    TqvScopedWayList source(fParser.fWayLists);
    TqvScopedWayList merged(fParser.fWayLists);
    source->MoveFrom(ways);
    for (int k = 0; k < group.BodyCount; ++k) {
        const TqvLookaheadBody& body = Body(group, k);
        if ((group.FollowsChosenPaths && (follow & qvPath(k)) == 0) || !Predicate(body))
            continue;
        if (body.ResolverCount != 0) {
            if (k + 1 == group.BodyCount)
                ways.MoveFrom(*source);
            else
                ways.CopyFrom(*source);
            if (!ListTests(body, ways))
                continue;
            fParser.AdvanceWays(ways, k);
        } else if (!CopyAdvancedWays(ways, *source, body.Entry, k)) {
            continue;
        }
        SequenceAll(body.Items, 0, ways);
        merged->AppendMoved(ways);
    }
    ways.MoveFrom(*merged);
}

// Taken ways first, then the ways that skipped.
template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION void
TqvLookaheadRunner<kInside>::OptionAll(const TqvLookaheadGroup& group, TqvWayPointsList& ways) {
    const TqvLookaheadBody& body = Body(group, 0);
    TqvScopedWayList skipped(fParser.fWayLists);
    CopyAdvancedWays(*skipped, ways, group.Skip, 0);
    if (Predicate(body) && ListTests(body, ways)) {
        fParser.AdvanceWays(ways, 1);
        SequenceAll(body.Items, 0, ways);
    } else if (body.Predicate >= 0) {
        ways.Clear();
    }
    ways.AppendMoved(*skipped);
}

// Ways that made fewer passes first; after each pass the ways that can leave are copied
// to the exits, and the others go on.
template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION void
TqvLookaheadRunner<kInside>::RepetitionAll(const TqvLookaheadGroup& group, TqvWayPointsList& ways) {
    const TqvLookaheadBody& body = Body(group, 0);
    TqvScopedWayList exits(fParser.fWayLists);
    CopyAdvancedWays(*exits, ways, group.Skip, 0);
    while (ways.Count() > 0) {
        if (!Predicate(body) || !ListTests(body, ways))
            break;
        fParser.AdvanceWays(ways, 1);
        SequenceAll(body.Items, 0, ways);
        AddAdvancedWays(*exits, ways, group.Skip, 0);
    }
    ways.MoveFrom(*exits);
}

// --- the single-way form of groups -----------------------------------------------------------

// The single way takes the body with the decision: an alternative, or an option's body.
template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION bool
TqvLookaheadRunner<kInside>::TakeBodyOne(const TqvLookaheadBody& body, int decision,
                                         TqvWayPointsList& ways) {
    TqvBaseParser::AdvanceSingle(ways, decision);
    switch (SequenceOne(body.Items, ways)) {
    case TqvSequenceEnd::Done:
        return true;
    case TqvSequenceEnd::Died:
        return false;
    case TqvSequenceEnd::Handed:
        break;
    }
    fParser.DropEquivalentWays(ways);
    return OneWayLeft(ways);
}

// The alternative the way's paths allow. A group of more alternatives than a path mask
// holds decides by its table of the next token's kind where it has one. A way that
// several alternatives can still take goes to the general form.
template <TqvInsideBrackets kInside>
QV_RUNNER_OPERATION bool TqvLookaheadRunner<kInside>::AlternativesOne(int group,
                                                                      TqvWayPointsList& ways) {
    const TqvLookaheadGroup& described = fProgram.Groups[std::size_t(group)];
    int choice = qvSeveralWays;
    if (described.Paths != nullptr)
        choice = qvChoiceOf(PathsOf(described, ways));
    else if (described.Choice != nullptr)
        choice = std::max(described.Choice(fParser.NextKind(ways.Front())), qvNoWay);
    if (choice == qvNoWay) {
        ways.Clear();
        return false;
    }
    if (choice == qvSeveralWays) {
        GroupAll(group, ways);
        return OneWayLeft(ways);
    }
    return TakeBodyOne(Body(described, choice), choice, ways);
}

// Taken when the next tokens allow only that, skipped when they allow only that; a way
// that may do both goes to the general form.
template <TqvInsideBrackets kInside>
QV_RUNNER_OPERATION bool TqvLookaheadRunner<kInside>::OptionOne(int group, TqvWayPointsList& ways) {
    const TqvLookaheadGroup& described = fProgram.Groups[std::size_t(group)];
    const std::uint64_t paths = PathsOf(described, ways);
    const bool take = (paths & qvPath(0)) != 0;
    const bool skip = (paths & qvPath(1)) != 0;
    if (take) {
        if (skip) {
            GroupAll(group, ways);
            return OneWayLeft(ways);
        }
        return TakeBodyOne(Body(described, 0), 1, ways); // taking the body is decision 1
    }
    if (!skip) {
        ways.Clear();
        return false;
    }
    TqvBaseParser::AdvanceSingle(ways, 0);
    return true;
}

// Passes while the next tokens allow only another pass; a way that may leave as well
// goes to the general form, which goes on from the pass it stands at.
template <TqvInsideBrackets kInside>
QV_RUNNER_OPERATION bool TqvLookaheadRunner<kInside>::RepetitionOne(int group,
                                                                    TqvWayPointsList& ways) {
    const TqvLookaheadGroup& described = fProgram.Groups[std::size_t(group)];
    for (;;) {
        const std::uint64_t paths = PathsOf(described, ways);
        const bool pass = (paths & qvPath(0)) != 0;
        const bool exit = (paths & qvPath(1)) != 0;
        if (!pass) {
            if (!exit) {
                ways.Clear();
                return false;
            }
            TqvBaseParser::AdvanceSingle(ways, 0);
            return true;
        }
        if (exit) {
            GroupAll(group, ways);
            return OneWayLeft(ways);
        }
        TqvBaseParser::AdvanceSingle(ways, 1);
        switch (SequenceOne(Body(described, 0).Items, ways)) {
        case TqvSequenceEnd::Done:
            continue;
        case TqvSequenceEnd::Died:
            return false;
        case TqvSequenceEnd::Handed:
            break;
        }
        GroupAll(group, ways);
        return OneWayLeft(ways);
    }
}

// --- tests -----------------------------------------------------------------------------------

template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION bool
TqvLookaheadRunner<kInside>::ListTests(const TqvLookaheadBody& body, TqvWayPointsList& ways) {
    for (int i = 0; i < body.ResolverCount; ++i)
        if (!Resolve(fProgram.Resolvers[std::size_t(body.FirstResolver + i)], ways))
            return false;
    const TqvLookaheadKinds& entry = body.Entry;
    return entry.Set != nullptr ? fParser.FilterWaysByKinds(ways, *entry.Set)
                                : fParser.FilterWaysByKind(ways, entry.Kind);
}

template <TqvInsideBrackets kInside>
QV_RUNNER_OPERATION bool TqvLookaheadRunner<kInside>::Resolve(const TqvLookaheadResolver& resolver,
                                                              TqvWayPointsList& ways) {
    switch (resolver.Kind) {
    case TqvLookaheadResolverKind::SecondKinds:
        return fParser.ExcludeWaysBySecondKinds(ways, *resolver.Kinds.Set);
    case TqvLookaheadResolverKind::Kinds:
        return resolver.Kinds.Set != nullptr ? fParser.ExcludeWaysByKinds(ways, *resolver.Kinds.Set)
                                             : fParser.ExcludeWaysByKind(ways, resolver.Kinds.Kind);
    case TqvLookaheadResolverKind::Texts:
        return fParser.ExcludeWaysByTexts(ways, *resolver.Texts);
    case TqvLookaheadResolverKind::Member:
        return ways.DeleteWhere([&](const TqvWayPoint* way) {
            return !fParser.KeepsWayByMember(resolver.Member, way);
        });
    }
    return false;
}

template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION bool
TqvLookaheadRunner<kInside>::Predicate(const TqvLookaheadBody& body) {
    return body.Predicate < 0 || fParser.TestLookaheadPredicate(body.Predicate);
}

template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION std::uint64_t
TqvLookaheadRunner<kInside>::PathsOf(const TqvLookaheadGroup& group, TqvWayPointsList& ways) {
    return (fParser.*group.Paths)(ways.Front());
}

// --- kinds of one or several -----------------------------------------------------------------

template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION bool
TqvLookaheadRunner<kInside>::CopyAdvancedWays(TqvWayPointsList& target,
                                              const TqvWayPointsList& source,
                                              const TqvLookaheadKinds& kinds, int n) {
    return kinds.Set != nullptr ? fParser.CopyAdvancedWays(target, source, *kinds.Set, n)
                                : fParser.CopyAdvancedWays(target, source, kinds.Kind, n);
}

template <TqvInsideBrackets kInside>
Q_ALWAYS_INLINE QV_RUNNER_OPERATION void
TqvLookaheadRunner<kInside>::AddAdvancedWays(TqvWayPointsList& target,
                                             const TqvWayPointsList& source,
                                             const TqvLookaheadKinds& kinds, int n) {
    if (kinds.Set != nullptr)
        fParser.AddAdvancedWays(target, source, *kinds.Set, n);
    else
        fParser.AddAdvancedWays(target, source, kinds.Kind, n);
}

template class TqvLookaheadRunner<TqvInsideBrackets::Read>;
template class TqvLookaheadRunner<TqvInsideBrackets::StepOver>;

#undef QV_RUNNER_OPERATION
