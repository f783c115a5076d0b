#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The closing bracket a pass found for each open bracket it walked past, by the open
// bracket's token index. A pass notes a few brackets against the thousands of tokens of a
// long text, so they stay in a small table that grows with them, not in one slot per token.
class TqvBracketMatches {
public:
    // Find's answer for a bracket not noted.
    static constexpr int kNotNoted = -2;

    // The closing bracket's index noted for the open bracket at AOpen, -1 where none
    // closes it, or kNotNoted.
    int Find(int AOpen) const {
        if (fCount == 0)
            return kNotNoted;
        const std::uint64_t key = KeyOf(AOpen);
        for (std::size_t i = SlotOf(key);; i = (i + 1) & Mask()) {
            const std::uint64_t entry = fSlots[i];
            if (entry == 0)
                return kNotNoted;
            if ((entry & kKeyBits) == key)
                return int(std::uint32_t(entry)) - 1;
        }
    }
    // Notes AClose (-1 for none) for the open bracket at AOpen.
    void Note(int AOpen, int AClose);
    // Forgets every bracket noted.
    void Clear();

private:
    static constexpr std::uint64_t kKeyBits = ~std::uint64_t(0) << 32;
    static constexpr std::size_t kFirstSlots = 64;
    // Never 0, which marks an empty slot: the index + 1 (an index is at least 0) in the
    // high half, the close's + 1 in the low one.
    static std::uint64_t KeyOf(int AOpen) { return std::uint64_t(std::uint32_t(AOpen + 1)) << 32; }
    std::size_t SlotOf(std::uint64_t AKey) const {
        return std::size_t((AKey * 0x9E3779B97F4A7C15ull) >> 40) & Mask();
    }
    std::size_t Mask() const { return fSlots.size() - 1; }
    void Grow();

    std::vector<std::uint64_t> fSlots;
    std::size_t fCount = 0;
};
