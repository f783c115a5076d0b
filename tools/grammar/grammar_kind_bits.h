/*
 * Packs a set of small indexes into 64-bit words, so that uniting sets and testing for a subset
 * work a word at a time. The size is fixed at construction and no method checks it: indexes must
 * lie within it, and sets that are combined should be built for the same number of kinds.
 */
#pragma once

#include "grammar_model.h"

#include <cstdint>
#include <vector>

// A set of kinds, one bit per index into TqvGrammar::Kinds.
class TqvKindBits {
public:
    explicit TqvKindBits(std::size_t kinds = 0)
        : fWords((kinds + 63) / 64, 0) {}

    // Kind 70 sets bit 6 of word 1; the one is widened first because a plain int could not be
    // shifted that far.
    void Add(int kind) { fWords[std::size_t(kind) / 64] |= std::uint64_t(1) << (kind % 64); }
    void Unite(const TqvKindBits& other) {
        for (std::size_t i = 0; i < fWords.size(); ++i)
            fWords[i] |= other.fWords[i];
    }
    bool Contains(int kind) const {
        return (fWords[std::size_t(kind) / 64] >> (kind % 64) & 1) != 0;
    }
    bool Covers(const TqvKindBits& other) const {
        for (std::size_t i = 0; i < fWords.size(); ++i)
            if ((other.fWords[i] & ~fWords[i]) != 0)
                return false;
        return true;
    }
    auto operator<=>(const TqvKindBits& other) const = default;

    // The raw words, for code that packs many sets into one buffer.
    std::size_t WordCount() const { return fWords.size(); }
    std::uint64_t Word(std::size_t i) const { return fWords[i]; }
    void SetWord(std::size_t i, std::uint64_t word) { fWords[i] = word; }

    TqvKindIndexSet Indexes() const {
        TqvKindIndexSet set;
        for (std::size_t i = 0; i < fWords.size() * 64; ++i)
            if ((fWords[i / 64] >> (i % 64) & 1) != 0)
                set.insert(int(i));
        return set;
    }

private:
    std::vector<std::uint64_t> fWords;
};
