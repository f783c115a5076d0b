#pragma once

// The constant tables that a generated grammar's single-way forms decide by, built at
// compile time from its kind sets.

#include "core/sql/engine/kind_set.h"
#include "core/sql/engine/tokens.h"

#include <array>
#include <bit>
#include <cstdint>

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

// A set of kind classes: a generated grammar's tables ahead test a token's kind through
// its class (kinds in the same sets of those tables share one), in masks of Words words.
template <int Words>
struct TqvClassMask {
    std::array<std::uint64_t, Words> Bits;

    constexpr bool Holds(int kindClass) const {
        return (Bits[std::size_t(kindClass >> 6)] >> (kindClass & 63) & 1) != 0;
    }
};

// The strings of tokens that the paths of a group can go on with, each as the classes its
// first Depth tokens are in. The strings of path p are the ones from First[p] up to
// First[p + 1], each Depth entries of Strings; Any[p * Depth + i] holds what the i-th
// token of any of them can be (a quick test before the strings themselves). ClassOf
// answers a kind's class.
template <int Depth, int Words>
struct TqvPathsAhead {
    using TqvMask = TqvClassMask<Words>;

    const std::uint16_t* First;
    const TqvMask* const* Strings;
    const TqvMask* const* Any;
    int (*ClassOf)(int kind);

    bool AnyHolds(int path, int position, int kindClass) const {
        return Any[path * Depth + position]->Holds(kindClass);
    }
    // Whether a string of the path holds the classes of the next Depth tokens.
    bool Fits(int path, const int* classes) const {
        for (int string = First[path]; string < First[path + 1]; ++string) {
            const TqvMask* const* masks = Strings + string * Depth;
            int i = 0;
            while (i < Depth && masks[i]->Holds(classes[i]))
                ++i;
            if (i == Depth)
                return true;
        }
        return false;
    }
};

// Whether no set holds a line break or blanks, which the single-way tests step over.
template <std::size_t N>
constexpr bool qvHoldNoLayoutKinds(const std::array<TqvKindSet, N>& sets) {
    for (const TqvKindSet& set : sets)
        if (set.Contains(qvTokenEol) || set.Contains(qvTokenBlanks))
            return false;
    return true;
}
