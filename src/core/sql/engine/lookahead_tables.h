#pragma once

// The constant tables that a generated grammar's single-way forms decide by. qvgrammar
// lays them out for a grammar whose kinds it numbers; for one whose kinds are C++ constants
// of their own, the helpers below lay them out at compile time from its kind sets.

#include "core/sql/engine/kind_set.h"
#include "core/sql/engine/tokens.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>

// What qvChoiceOf answers besides the number of the one path left.
inline constexpr int qvNoWay = -1;       // no path is left
inline constexpr int qvSeveralWays = -2; // several are: the general form

// Paths of a group (its alternatives, or a body and the way out) as bits.
constexpr std::uint64_t qvPath(int path) {
    return std::uint64_t(1) << path;
}
constexpr bool qvSeveral(std::uint64_t paths) {
    return (paths & (paths - 1)) != 0;
}
// The one path left, qvNoWay for none, qvSeveralWays for more.
constexpr int qvChoiceOf(std::uint64_t paths) {
    if (paths == 0)
        return qvNoWay;
    if (qvSeveral(paths))
        return qvSeveralWays;
    return std::countr_zero(paths);
}

// The number of a class of kinds. A grammar with several hundred keywords, most of them
// told apart somewhere, has more than 256 classes.
using TqvKindClass = std::uint16_t;
inline constexpr int kqvMaxKindClasses = 65536;

// The classes of kinds that a generated grammar's tables ahead test by: kinds that the
// same sets of those tables hold share one class, class 0 being the kinds none holds.
// The table answers the class of each kind below its bound.
template <std::size_t Bound, std::size_t N>
constexpr std::array<TqvKindClass, Bound> qvKindClassTable(const int (&kinds)[N],
                                                           const TqvKindClass (&classes)[N]) {
    std::array<TqvKindClass, Bound> table{};
    for (std::size_t i = 0; i < N; ++i)
        table[std::size_t(kinds[i])] = classes[i];
    return table;
}
// A group's class of each kind below the bound: the group's class (groupClasses) of the
// kind's class in the grammar (kindClasses), so that a kind is classed with one lookup.
template <std::size_t Bound, std::size_t N>
constexpr std::array<TqvKindClass, Bound>
qvGroupClassTable(const std::array<TqvKindClass, Bound>& kindClasses,
                  const TqvKindClass (&groupClasses)[N]) {
    std::array<TqvKindClass, Bound> table{};
    for (std::size_t kind = 0; kind < Bound; ++kind)
        table[kind] = groupClasses[kindClasses[kind]];
    return table;
}
// One more than the greatest of the kinds.
template <std::size_t N>
constexpr std::size_t qvKindsBound(const int (&kinds)[N]) {
    int greatest = 0;
    for (int kind : kinds)
        greatest = kind > greatest ? kind : greatest;
    return std::size_t(greatest) + 1;
}

// The strings of tokens that the paths of a group can go on with, each as the sets its
// first Depth tokens are in, tested through the group's own classes of kinds (the
// grammar's classes that the group's sets do not tell apart share one).
//
// - PathsHolding[(i - 1) * GroupClassCount + c]: the paths one of whose strings holds
//   class c at position i (0 to Depth - 1): a quick test, token by token. It points at
//   position 1's row, which the next token's own table makes the first one tested;
//   position 0's row lies right before it.
// - StringsHolding[(i * GroupClassCount + c) * StringWords + w]: word w of the bits of
//   the strings, all paths' in a row, that hold class c at position i.
// - StringsOfPath[path * StringWords + w]: word w of the bits of the path's strings.
template <int Depth, int StringWords>
struct TqvPathsAhead {
    using TqvStrings = std::array<std::uint64_t, StringWords>;

    // The group's class of each kind below KindBound (qvGroupClassTable), and of the
    // kinds above, which the grammar's class 0 holds.
    const TqvKindClass* ClassOfKind;
    int KindBound;
    TqvKindClass OutsideClass;
    int GroupClassCount;
    const std::uint64_t* PathsHolding;
    const std::uint64_t* StringsHolding;
    const std::uint64_t* StringsOfPath;

    int ClassOf(int kind) const {
        return unsigned(kind) < unsigned(KindBound) ? ClassOfKind[kind] : OutsideClass;
    }
    std::uint64_t PathsHoldingAt(int position, int groupClass) const {
        return PathsHolding[(position - 1) * GroupClassCount + groupClass];
    }
    // The strings that hold every token's class, at every position.
    TqvStrings StringsFitting(const int* classes) const {
        TqvStrings fitting;
        for (int w = 0; w < StringWords; ++w)
            fitting[std::size_t(w)] = StringsHolding[classes[0] * StringWords + w];
        for (int i = 1; i < Depth; ++i)
            for (int w = 0; w < StringWords; ++w)
                fitting[std::size_t(w)] &=
                    StringsHolding[(i * GroupClassCount + classes[i]) * StringWords + w];
        return fitting;
    }
    // Whether one of the path's strings is among the fitting ones.
    bool Fits(int path, const TqvStrings& fitting) const {
        for (int w = 0; w < StringWords; ++w)
            if ((fitting[std::size_t(w)] & StringsOfPath[path * StringWords + w]) != 0)
                return true;
        return false;
    }
};

// Token strings of a place in the grammar up to the end of its rule, as a generated
// grammar's single pass compares them with the tokens ahead where the tables above leave
// several paths open: each string a sequence of kind sets, the first token first. A string
// that ends the rule goes on with what follows the call that the rule runs for.
inline constexpr int kqvMaxStringAhead = 8;
struct TqvStringAhead {
    int Length = 0;
    bool GoesOn = false; // strings this long and longer; otherwise the rule ends after it
    const TqvKindSet* Sets[kqvMaxStringAhead] = {};
};
inline constexpr TqvKindSet kqvEveryKind = [] {
    TqvKindSet every;
    for (int kind = 0; kind < TqvKindSet::kMaxKinds; ++kind)
        every.Add(kind);
    return every;
}();
struct TqvStringsAheadList {
    const TqvStringAhead* Strings = nullptr;
    int Count = 0;
    // Where an empty string ending the rule is the list's only way to end at once: the
    // kinds its other strings start with; nullptr otherwise. A token of any other kind
    // fits the list exactly where it fits what follows the rule, so that a chain of calls
    // that may each end at once (an operand inside every level of an expression) is
    // stepped over with one set test per call.
    const TqvKindSet* Starts = nullptr;
    // Where no string of the list is empty: the kinds its strings start with, so that a
    // token of any other kind is known at once to fit none of them; nullptr otherwise.
    const TqvKindSet* Firsts = nullptr;

    // The kinds the list does not pass over: Starts, or every kind. A copy held in the
    // list, so that the climb over the calls noted tests one set for each without a
    // choice and without reaching a set apart.
    TqvKindSet StopsSet = Starts != nullptr ? *Starts : kqvEveryKind;

    constexpr const TqvKindSet& Stops() const { return StopsSet; }
    bool PassesOver(int kind) const { return !Stops().Contains(kind); }
    // Whether no string of the list can start with a token of the kind, as Firsts tells.
    bool StartsWithout(int kind) const { return Firsts != nullptr && !Firsts->Contains(kind); }
};

// Where several paths of a group can start with the same kind, the kinds each of them can
// take second, counting what follows the rule at any of its calls and the end of input:
// a path whose seconds leave out the token after the next cannot go on.
struct TqvPathPair {
    int First;
    int Path;
    const TqvKindSet* Seconds;
};
// The pairs in the order of their first kinds, and where each kind's pairs start: the
// pairs of the kind LowestFirst + i are those from Starts[i] up to Starts[i + 1], for the
// kinds up to the last pair's (StartsCount - 1 of them), so that a kind's pairs are found
// without a search.
struct TqvPathPairsList {
    const TqvPathPair* Pairs = nullptr;
    int Count = 0;
    int LowestFirst = 0;
    const std::uint16_t* Starts = nullptr;
    int StartsCount = 0;
};
// The pairs in the order of their first kinds.
template <std::size_t N>
constexpr std::array<TqvPathPair, N> qvSortedPathPairs(std::array<TqvPathPair, N> pairs) {
    std::sort(pairs.begin(), pairs.end(),
              [](const TqvPathPair& a, const TqvPathPair& b) { return a.First < b.First; });
    return pairs;
}
// The number of starts of pairs so sorted: one for each kind from the first pair's to the
// last pair's, and one for the end.
constexpr std::size_t qvPathPairsStartsCount(std::span<const TqvPathPair> pairs) {
    return std::size_t(pairs.back().First - pairs.front().First) + 2;
}
// The starts themselves (TqvPathPairsList::Starts), N of them.
template <std::size_t N>
constexpr std::array<std::uint16_t, N> qvPathPairsStarts(std::span<const TqvPathPair> pairs) {
    std::array<std::uint16_t, N> starts{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < N; ++i) {
        while (at < pairs.size() && pairs[at].First < pairs.front().First + int(i))
            ++at;
        starts[i] = std::uint16_t(at);
    }
    return starts;
}

// Whether no set holds a line break or blanks, which the single-way tests step over.
template <std::size_t N>
constexpr bool qvHoldNoLayoutKinds(const std::array<TqvKindSet, N>& sets) {
    for (const TqvKindSet& set : sets)
        if (set.Contains(qvTokenEol) || set.Contains(qvTokenBlanks))
            return false;
    return true;
}
