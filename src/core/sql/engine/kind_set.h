#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

// Raised (at run time; at compile time it is a constant-evaluation error) for a
// token kind outside 0..TqvKindSet::kMaxKinds-1.
[[noreturn]] void qvKindOutOfRange(int kind);

// A set of token kinds as a bitset: what grammars use for FIRST and FOLLOW sets.
// Generated grammars declare theirs as `static constexpr TqvKindSet kSetN{...};`.
class TqvKindSet {
public:
    static constexpr int kMaxKinds = 1024;

    constexpr TqvKindSet() = default;
    constexpr TqvKindSet(std::initializer_list<int> kinds) {
        for (int kind : kinds)
            Add(kind);
    }

    // The set whose bits are AWords, kind 64 * i + b being bit b of word i; the words
    // left out hold no kind. How generated parsers write their sets.
    static constexpr TqvKindSet FromWords(std::initializer_list<std::uint64_t> AWords) {
        TqvKindSet set;
        std::size_t i = 0;
        for (std::uint64_t word : AWords)
            set.fWords[i++] = word;
        return set;
    }

    constexpr void Add(int kind) {
        if (kind < 0 || kind >= kMaxKinds)
            qvKindOutOfRange(kind);
        fWords[std::size_t(kind) / 64] |= std::uint64_t(1) << (unsigned(kind) % 64);
    }
    constexpr bool Contains(int kind) const {
        return kind >= 0 && kind < kMaxKinds &&
               (fWords[std::size_t(kind) / 64] >> (unsigned(kind) % 64) & 1u) != 0;
    }
    // A kind's word and bit, found once where one kind is tested against many sets.
    struct TqvMember {
        std::size_t Word;
        std::uint64_t Bit;
    };
    // AKind lies in 0..kMaxKinds-1.
    static constexpr TqvMember MemberOf(int AKind) {
        return {std::size_t(AKind) / 64, std::uint64_t(1) << (unsigned(AKind) % 64)};
    }
    constexpr bool Contains(TqvMember AMember) const {
        return (fWords[AMember.Word] & AMember.Bit) != 0;
    }
    constexpr bool Empty() const {
        for (std::uint64_t word : fWords)
            if (word != 0)
                return false;
        return true;
    }

private:
    std::array<std::uint64_t, kMaxKinds / 64> fWords{};
};
