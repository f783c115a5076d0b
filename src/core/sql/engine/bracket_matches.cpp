/*
 * Keeps noted bracket pairs in an open-addressed table of 64-bit entries, where Grow re-enters the
 * old ones through Note.
 */
#include "core/sql/engine/bracket_matches.h"

#include <algorithm>

void TqvBracketMatches::Note(int AOpen, int AClose) {
    // Keeping at least half the slots empty lets the probe loops here and in Find end.
    if (2 * (fCount + 1) > fSlots.size())
        Grow();
    const std::uint64_t key = KeyOf(AOpen);
    // An AClose of -1 leaves the low half 0.
    const std::uint64_t entry = key | std::uint32_t(AClose + 1);
    for (std::size_t i = SlotOf(key);; i = (i + 1) & Mask()) {
        if (fSlots[i] == 0) {
            fSlots[i] = entry;
            ++fCount;
            return;
        }
        if ((fSlots[i] & kKeyBits) == key) {
            fSlots[i] = entry;
            return;
        }
    }
}

void TqvBracketMatches::Clear() {
    if (fCount == 0)
        return;
    std::fill(fSlots.begin(), fSlots.end(), 0);
    fCount = 0;
}

void TqvBracketMatches::Grow() {
    std::vector<std::uint64_t> old(std::max(kFirstSlots, 2 * fSlots.size()), 0);
    old.swap(fSlots);
    fCount = 0;
    for (const std::uint64_t entry : old)
        if (entry != 0)
            Note(int(entry >> 32) - 1, int(std::uint32_t(entry)) - 1);
}
