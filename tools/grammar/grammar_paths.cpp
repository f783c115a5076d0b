/*
 * Works out which token kinds let a way take each path of a group, and whether the tokens after
 * the first can still leave several paths open. Path entries start from the viable kinds, are
 * narrowed by the entry or skip test and lose the kinds that folded resolvers exclude. Overlapping
 * entries make the strings ahead matter, and these are then compared position by position. Entries
 * and PathsAhead are matched by index, so both must keep the same path order. Separately,
 * alternatives that read nothing are found behind an earlier one that may do the same.
 */
#include "grammar_paths.h"

#include <algorithm>
#include <iterator>

TqvKindIndexSet qvKindsOf(const std::vector<TqvGrammarSymbol>& symbols) {
    TqvKindIndexSet set;
    for (const TqvGrammarSymbol& symbol : symbols)
        set.insert(symbol.Kind);
    return set;
}

TqvKindIndexSet qvKindsInBoth(const TqvKindIndexSet& a, const TqvKindIndexSet& b) {
    TqvKindIndexSet both;
    // The intersection relies on both sets running in ascending order, and its results then belong
    // at the end of the new set.
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.end()));
    return both;
}

bool qvShareAKind(const TqvKindIndexSet& a, const TqvKindIndexSet& b) {
    return std::any_of(a.begin(), a.end(), [&](int kind) { return b.count(kind) != 0; });
}

bool qvShareAString(const TqvStringsAhead& a, const TqvStringsAhead& b) {
    return std::any_of(a.begin(), a.end(), [&](const auto& one) {
        return std::any_of(b.begin(), b.end(), [&](const auto& other) {
            // The lengths are compared first because std::equal reads as many positions of other
            // as one has. Two empty sequences count as shared.
            return one.size() == other.size() &&
                   std::equal(one.begin(), one.end(), other.begin(), qvShareAKind);
        });
    });
}

namespace {

using TqvSetsString = std::vector<TqvKindIndexSet>;

// The strings both sequences hold, position by position; false where they share none.
bool SharedSequence(const TqvSetsString& a, const TqvSetsString& b, TqvSetsString& shared) {
    if (a.size() != b.size())
        return false;
    // The caller's buffer is reused between calls; after a false result it may hold only part of
    // an intersection.
    shared.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        shared[i] = qvKindsInBoth(a[i], b[i]);
        if (shared[i].empty())
            return false;
    }
    return true;
}

// Every string of narrow lies in wide when each position's kinds do, the lengths being equal.
bool HoldsSequence(const TqvSetsString& wide, const TqvSetsString& narrow) {
    return wide.size() == narrow.size() &&
           std::equal(narrow.begin(), narrow.end(), wide.begin(),
                      [](const TqvKindIndexSet& part, const TqvKindIndexSet& whole) {
                          return std::includes(whole.begin(), whole.end(), part.begin(),
                                               part.end());
                      });
}

// A single sequence must hold all of narrow. If narrow is {1, 2} at one position and two sequences
// hold {1} and {2} there, the answer is false, though together they cover it.
bool AnyHolds(const TqvStringsAhead& strings, const TqvSetsString& narrow) {
    return std::any_of(strings.begin(), strings.end(),
                       [&](const TqvSetsString& string) { return HoldsSequence(string, narrow); });
}

bool Unguarded(const TqvGrammarAnnotations& annotations) {
    return annotations.Predicates.empty() && annotations.Resolvers.empty() && !annotations.Entry;
}

bool SkipsFreely(const TqvGrammarAnnotations& annotations) {
    return !annotations.Skip && !annotations.NoSkip;
}

// Whether a way takes the sequence reading nothing but its actions, through no guard.
bool ReadsNothing(const TqvGrammarSequence& body) {
    // A body with no items passes too, as long as it has no guard.
    return Unguarded(body.Annotations) &&
           std::all_of(body.Items.begin(), body.Items.end(), [](const TqvGrammarItem& item) {
               return item.Kind == TqvGrammarItemKind::Action;
           });
}

// Whether a way can pass the sequence reading nothing, through no guard: its groups are
// options or repetitions it may skip, or alternatives one of which may read nothing so.
bool MayReadNothingUnguarded(const TqvGrammarSequence& body) {
    if (!Unguarded(body.Annotations))
        return false;
    return std::all_of(body.Items.begin(), body.Items.end(), [](const TqvGrammarItem& item) {
        switch (item.Kind) {
        case TqvGrammarItemKind::Action:
            return true;
        case TqvGrammarItemKind::Option:
        case TqvGrammarItemKind::Repetition:
            // Only the annotations on skipping count here: the way passes by the body, so what the
            // body reads does not matter.
            return SkipsFreely(item.Bodies.front().Annotations);
        case TqvGrammarItemKind::Alternatives:
            return std::any_of(item.Bodies.begin(), item.Bodies.end(), MayReadNothingUnguarded);
        // A call counts as reading a token without a look at its rule, even if that rule could be
        // empty.
        case TqvGrammarItemKind::Terminal:
        case TqvGrammarItemKind::Call:
            break;
        }
        return false;
    });
}

} // namespace

TqvShadowedPaths qvShadowedEmptyPaths(const TqvGrammarItem& group) {
    TqvShadowedPaths paths;
    // Larger groups are left out because Shadowed has one bit for each alternative.
    if (group.Kind != TqvGrammarItemKind::Alternatives || group.Bodies.size() > kMaxGroupPaths)
        return paths;
    for (std::size_t body = 0; body < group.Bodies.size(); ++body) {
        // The first alternative that may read nothing becomes the shadower; later ones are
        // shadowed only if they can do nothing but read nothing. For a terminal, an option that
        // skips freely and a lone action, in that order, Shadower is 1 and Shadowed is 4 (bit 2).
        if (paths.Shadower < 0) {
            if (MayReadNothingUnguarded(group.Bodies[body]))
                paths.Shadower = int(body);
        } else if (ReadsNothing(group.Bodies[body])) {
            paths.Shadowed |= std::uint64_t(1) << body;
        }
    }
    // A shadower with nothing behind it is reported as none, so the two fields agree.
    if (paths.Shadowed == 0)
        paths.Shadower = -1;
    return paths;
}

bool qvLeavesOpenWithin(const std::vector<TqvStringsAhead>& paths,
                        const std::vector<TqvStringsAhead>& others) {
    // Paths are matched by index, so others needs an entry for each of paths. What two paths share
    // must be held by both of the same paths in others; one shared sequence that fails this
    // settles the answer.
    TqvSetsString shared;
    for (std::size_t a = 0; a < paths.size(); ++a)
        for (std::size_t b = a + 1; b < paths.size(); ++b)
            for (const TqvSetsString& one : paths[a])
                for (const TqvSetsString& other : paths[b])
                    if (SharedSequence(one, other, shared) &&
                        !(AnyHolds(others[a], shared) && AnyHolds(others[b], shared)))
                        return false;
    return true;
}

// An empty string has no first token and adds no kind; qvMayEndRule is the test for it.
TqvKindIndexSet qvFirstKinds(const TqvStringsAhead& strings) {
    TqvKindIndexSet kinds;
    for (const auto& string : strings)
        if (!string.empty())
            kinds.insert(string.front().begin(), string.front().end());
    return kinds;
}

bool qvMayEndRule(const TqvStringsAhead& after) {
    return std::any_of(after.begin(), after.end(),
                       [](const auto& string) { return string.empty(); });
}

namespace {

TqvKindIndexSet Narrowed(const TqvKindIndexSet& viable, const TqvKindTest& test) {
    // With no test set, all viable kinds pass; a test that is set but holds no kinds lets none
    // through.
    if (!test)
        return viable;
    return qvKindsInBoth(viable, *test);
}

} // namespace

TqvKindIndexSet qvEntrySet(const TqvGrammarItem& group, std::size_t body) {
    return Narrowed(group.ViableEntries[body], group.EntryTests[body]);
}

TqvKindIndexSet qvSkipSet(const TqvGrammarItem& group) {
    return Narrowed(group.ViableSkip, group.SkipTest);
}

bool qvFoldsIntoEntry(const TqvGrammarAnnotations& annotations, std::size_t resolver) {
    const auto& resolvers = annotations.Resolvers;
    if (resolvers[resolver].Kind != TqvResolverKind::Kinds)
        return false;
    // Only member resolvers earlier in the list stop the folding, since the entry's kinds are
    // tested before them. In the order Kinds, Member, Kinds, the first folds and the last does
    // not.
    return std::none_of(
        resolvers.begin(), resolvers.begin() + std::ptrdiff_t(resolver),
        [](const TqvGrammarResolver& before) { return before.Kind == TqvResolverKind::Member; });
}

namespace {

// A body's entry less the kinds its folded resolvers exclude.
TqvKindIndexSet GuardedEntry(const TqvGrammarItem& group, std::size_t body) {
    // Resolvers that do not fold are ignored here, so the result may hold kinds that such a guard
    // still turns down at run time.
    TqvKindIndexSet entry = qvEntrySet(group, body);
    const TqvGrammarAnnotations& annotations = group.Bodies[body].Annotations;
    for (std::size_t k = 0; k < annotations.Resolvers.size(); ++k)
        if (qvFoldsIntoEntry(annotations, k))
            for (const TqvGrammarSymbol& symbol : annotations.Resolvers[k].Symbols)
                entry.erase(symbol.Kind);
    return entry;
}

} // namespace

std::vector<TqvKindIndexSet> qvPathEntries(const TqvGrammarItem& group) {
    // The body is path 0 and the way out path 1, as in PathsAhead. The body's resolvers narrow
    // only the body.
    if (group.Kind != TqvGrammarItemKind::Alternatives)
        return {GuardedEntry(group, 0), qvSkipSet(group)};
    std::vector<TqvKindIndexSet> entries;
    for (std::size_t k = 0; k < group.Bodies.size(); ++k)
        entries.push_back(GuardedEntry(group, k));
    return entries;
}

bool qvPathsShareKinds(const TqvGrammarItem& group) {
    TqvKindIndexSet seen;
    for (const TqvKindIndexSet& entry : qvPathEntries(group)) {
        // Kinds are distinct within one entry, so a failed insert means an earlier path holds the
        // kind: {1, 2}, {3}, {2} share 2.
        for (int kind : entry)
            if (!seen.insert(kind).second)
                return true;
    }
    return false;
}

bool qvPredictsAhead(const TqvGrammarItem& group) {
    // Strings of one token say no more than the entries do. Only the first string of each path is
    // measured, and a path without strings rules deep prediction out for the whole group.
    for (const auto& path : group.PathsAhead)
        if (path.empty() || path.front().size() < 2)
            return false;
    if (group.PathsAhead.empty())
        return false;
    return qvPathsShareKinds(group);
}

std::optional<std::vector<int>> qvSharedString(const TqvStringsAhead& a, const TqvStringsAhead& b,
                                               const TqvKindIndexSet& shared) {
    for (const auto& first : a) {
        for (const auto& second : b) {
            if (first.size() != second.size())
                continue;
            std::vector<int> string;
            for (std::size_t position = 0; position < first.size(); ++position) {
                TqvKindIndexSet both = qvKindsInBoth(first[position], second[position]);
                // The strings may start with kinds that the entries exclude, so the first position
                // is held to the shared ones.
                if (position == 0)
                    both = qvKindsInBoth(both, shared);
                if (both.empty())
                    break;
                // The lowest common kind stands for the position. From {1, 2} {5} and {2, 3} {5,
                // 6} with 2 shared, the string is 2 5.
                string.push_back(*both.begin());
            }
            // A position without a common kind ended the loop early and left the string short, so
            // only a full match gets through.
            if (string.size() == first.size())
                return string;
        }
    }
    return std::nullopt;
}

bool qvPathsMayStayOpen(const TqvGrammarItem& group) {
    if (!qvPredictsAhead(group))
        return false;
    // The guarded entries are used here, so two paths whose strings fit each other do not count as
    // open when their guards leave them no common first kind.
    const std::vector<TqvKindIndexSet> entries = qvPathEntries(group);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            const TqvKindIndexSet shared = qvKindsInBoth(entries[i], entries[j]);
            if (!shared.empty() && qvSharedString(group.PathsAhead[i], group.PathsAhead[j], shared))
                return true;
        }
    }
    return false;
}
