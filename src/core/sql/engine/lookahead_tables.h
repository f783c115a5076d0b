#pragma once

// The constant tables that a generated grammar's single-way forms decide by, built at
// compile time from its kind sets.

#include "core/sql/engine/kind_set.h"
#include "core/sql/engine/tokens.h"

#include <array>
#include <cstdint>
#include <initializer_list>

// What a group's table answers for a way held alone, besides the number of the one
// alternative that can take it.
inline constexpr std::uint8_t qvNoWay = 253;         // no alternative can take the way
inline constexpr std::uint8_t qvChooseByTests = 254; // several can, or tests decide
inline constexpr std::uint8_t qvSeveralWays = 255;   // several can: the general form

// One more than the largest of the kinds.
constexpr int qvKindCount(std::initializer_list<int> kinds) {
    int count = 0;
    for (int kind : kinds)
        count = kind >= count ? kind + 1 : count;
    return count;
}

// For every kind below Count, the alternative whose entry set holds it alone; guarded
// alternatives (with predicates or resolvers) leave the choice to their tests.
template <int Count, std::size_t N>
constexpr std::array<std::uint8_t, Count>
qvAlternativeTable(const std::array<TqvKindSet, N>& entries, const std::array<bool, N>& guarded) {
    static_assert(N < qvNoWay);
    std::array<std::uint8_t, Count> table{};
    for (int kind = 0; kind < Count; ++kind) {
        int found = -1;
        bool several = false;
        bool tests = false;
        for (std::size_t k = 0; k < N; ++k) {
            if (!entries[k].Contains(kind))
                continue;
            several = several || found >= 0;
            found = int(k);
            tests = tests || guarded[k];
        }
        table[std::size_t(kind)] = found < 0          ? qvNoWay
                                   : tests || several ? qvChooseByTests
                                                      : std::uint8_t(found);
    }
    return table;
}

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
    int path = 0;
    while ((paths & 1) == 0) {
        paths >>= 1;
        ++path;
    }
    return path;
}

// The strings of tokens that the paths of a group can go on with, each as the sets its
// first Depth tokens are in; those of path p are Strings[First[p]] up to
// Strings[First[p + 1]].
template <std::size_t Paths, std::size_t Count, std::size_t Depth>
struct TqvPathsAhead {
    std::array<std::uint16_t, Paths + 1> First;
    std::array<std::array<const TqvKindSet*, Depth>, Count> Strings;

    // Whether a string of the path fits the kinds of the next Depth tokens.
    bool Fits(std::size_t path, const int* kinds) const {
        for (std::size_t s = First[path]; s < First[path + 1]; ++s) {
            std::size_t i = 0;
            while (i < Depth && Strings[s][i]->Contains(kinds[i]))
                ++i;
            if (i == Depth)
                return true;
        }
        return false;
    }
};

template <std::size_t Count>
constexpr int qvAlternativeFor(const std::array<std::uint8_t, Count>& table, int kind) {
    return unsigned(kind) < Count ? table[std::size_t(kind)] : qvNoWay;
}

// Whether no set holds a line break or blanks, which the single-way tests step over.
template <std::size_t N>
constexpr bool qvHoldNoLayoutKinds(const std::array<TqvKindSet, N>& sets) {
    for (const TqvKindSet& set : sets)
        if (set.Contains(qvTokenEol) || set.Contains(qvTokenBlanks))
            return false;
    return true;
}
