#pragma once

// The constant tables that a generated grammar's single-way forms decide by, built at
// compile time from its kind sets.

#include "core/sql/engine/kind_set.h"
#include "core/sql/engine/tokens.h"

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

// What qvChoiceOf answers besides the number of the one path left.
inline constexpr int qvNoWay = -1;       // no path is left
inline constexpr int qvSeveralWays = -2; // several are: the general form

// One more than the largest of the kinds.
constexpr int qvKindCount(std::initializer_list<int> kinds) {
    int count = 0;
    for (int kind : kinds)
        count = kind >= count ? kind + 1 : count;
    return count;
}

// The smallest unsigned type with a bit for each of N paths.
template <std::size_t N>
using TqvPathBits = std::conditional_t<
    N <= 8, std::uint8_t,
    std::conditional_t<N <= 16, std::uint16_t,
                       std::conditional_t<N <= 32, std::uint32_t, std::uint64_t>>>;

// For every kind below Count, the alternatives whose entry sets hold it, as path bits.
template <int Count, std::size_t N>
constexpr std::array<TqvPathBits<N>, Count>
qvAlternativeTable(const std::array<TqvKindSet, N>& entries) {
    static_assert(N <= 64);
    std::array<TqvPathBits<N>, Count> table{};
    for (int kind = 0; kind < Count; ++kind)
        for (std::size_t k = 0; k < N; ++k)
            if (entries[k].Contains(kind))
                table[std::size_t(kind)] |= TqvPathBits<N>(std::uint64_t(1) << k);
    return table;
}

// The alternatives a kind allows (none for a kind beyond the table).
template <class Word, std::size_t Count>
constexpr std::uint64_t qvAlternativesFor(const std::array<Word, Count>& table, int kind) {
    return unsigned(kind) < Count ? table[std::size_t(kind)] : 0;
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
    return std::countr_zero(paths);
}

// The strings of tokens that the paths of a group can go on with, each as the sets its
// first Depth tokens are in; those of path p are Strings[First[p]] up to
// Strings[First[p + 1]], and Any[p][i] holds what the i-th token of any of them can be
// (a quick test before the strings themselves).
template <std::size_t Paths, std::size_t Count, std::size_t Depth>
struct TqvPathsAhead {
    std::array<std::uint16_t, Paths + 1> First;
    std::array<std::array<const TqvKindSet*, Depth>, Count> Strings;
    std::array<std::array<const TqvKindSet*, Depth>, Paths> Any;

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

// Whether no set holds a line break or blanks, which the single-way tests step over.
template <std::size_t N>
constexpr bool qvHoldNoLayoutKinds(const std::array<TqvKindSet, N>& sets) {
    for (const TqvKindSet& set : sets)
        if (set.Contains(qvTokenEol) || set.Contains(qvTokenBlanks))
            return false;
    return true;
}
