#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

// A flat set of UTF-16 code units. Any integer may be passed: only its low 16 bits
// count, so 65,536 + 32 and 32 name the same member. ASCII members are kept inline;
// the full table is allocated only when a wider code unit is added, which keeps a
// scanner (which owns one set) small.
class TqvCharSet {
public:
    TqvCharSet() = default;
    TqvCharSet(const TqvCharSet& other)
        : fAscii(other.fAscii)
        , fWide(other.fWide ? std::make_unique<std::bitset<65536>>(*other.fWide) : nullptr) {}
    TqvCharSet& operator=(const TqvCharSet& other) {
        if (this != &other)
            *this = TqvCharSet(other);
        return *this;
    }
    TqvCharSet(TqvCharSet&&) noexcept = default;
    TqvCharSet& operator=(TqvCharSet&&) noexcept = default;

    bool GetItems(int c) const {
        const std::size_t index = Index(c);
        if (index < kAscii)
            return (fAscii[index / 64] >> (index % 64) & 1u) != 0;
        return fWide && fWide->test(index);
    }
    void SetItems(int c, bool value) {
        const std::size_t index = Index(c);
        if (index < kAscii) {
            const std::uint64_t bit = std::uint64_t(1) << (index % 64);
            fAscii[index / 64] = value ? fAscii[index / 64] | bit : fAscii[index / 64] & ~bit;
            return;
        }
        if (!fWide) {
            if (!value)
                return;
            fWide = std::make_unique<std::bitset<65536>>();
        }
        fWide->set(index, value);
    }

private:
    static constexpr std::size_t kAscii = 128;
    static std::size_t Index(int c) { return static_cast<std::size_t>(c) & 0xFFFFu; }

    std::array<std::uint64_t, 2> fAscii{};
    std::unique_ptr<std::bitset<65536>> fWide; // members from 128 up, once there is one
};
