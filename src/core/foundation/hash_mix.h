#pragma once

#include <cstdint>

// One step of a 64-bit hash over words: the word is folded in, spread by Fibonacci
// hashing, and the high bits are folded back into the low ones that hash tables index by.
constexpr std::uint64_t qvHashMix(std::uint64_t AHash, std::uint64_t AWord) {
    constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ULL;
    const std::uint64_t hash = (AHash ^ AWord) * kSpread;
    return hash ^ (hash >> 29);
}
