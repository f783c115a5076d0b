/*
 * Keeps yes-or-no answers in a probed hash table and hands each one to the calling thread's own
 * store, stamped with the table's epoch. Remember makes room first, by emptying or growing the
 * table, and only then probes for the slot. Find tries the address hint before hashing, while
 * FindAndAdopt is the route for a hint that missed. Dropping or changing an answer takes a new
 * epoch, so what threads learnt earlier no longer matches.
 */
#include "core/sql/context/text_answers.h"

#include "core/foundation/hash_mix.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kFirstTableSize = 64;

bool SameText(QStringView A, QStringView B) {
    return A.size() == B.size() && std::equal(A.utf16(), A.utf16() + A.size(), B.utf16());
}

// One counter serves every table, so no two tables share an epoch; the first handed out is 1.
std::atomic<std::uint64_t> gLastEpoch{0};

} // namespace

std::uint64_t TqvTextAnswers::NewEpoch() noexcept {
    return gLastEpoch.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TqvTextAnswers::Learn(const QString& AText, bool AAnswer) const {
    TqvLearntAnswers::Made().Keep(AText, fEpoch.load(std::memory_order_relaxed), AAnswer);
}

// Four UTF-16 units a step, multiplied and folded so that the low bits, which pick the
// slot, depend on every unit: a few instructions for the short texts of identifiers,
// which every identifier a parse makes asks about.
inline std::size_t TqvTextAnswers::Hash(QStringView AText) noexcept {
    const char16_t* units = AText.utf16();
    std::size_t left = std::size_t(AText.size());
    std::uint64_t hash = qvHashMix(0, left);
    for (; left >= 4; left -= 4, units += 4) {
        std::uint64_t word;
        std::memcpy(&word, units, sizeof(word));
        hash = qvHashMix(hash, word);
    }
    // Packs the zero to three units left: of 6 units, the last two fill bits 0 to 31.
    std::uint64_t tail = 0;
    for (std::size_t i = 0; i < left; ++i)
        tail |= std::uint64_t(units[i]) << (16 * i);
    return std::size_t(qvHashMix(hash, tail));
}

inline std::size_t TqvTextAnswers::SlotOf(QStringView AText, std::size_t AHash) const noexcept {
    const std::size_t mask = fSlots.size() - 1;
    // Needs a non-empty table with a free slot, or a missing text would be probed for without end.
    for (std::size_t i = AHash & mask;; i = (i + 1) & mask) {
        const TSlot& slot = fSlots[i];
        if (!slot.Used || (slot.Hash == AHash && SameText(slot.Text, AText)))
            return i;
    }
}

std::size_t TqvTextAnswers::FindSlot(QStringView AText) const noexcept {
    const std::size_t index = SlotOf(AText, Hash(AText));
    // Noted even when the slot is free; SlotWithUnits checks the slot before trusting it.
    fRecent[RecentOf(AText.utf16())] = TRecent{AText.utf16(), index};
    return index;
}

std::optional<bool> TqvTextAnswers::Find(QStringView AText) const {
    if (const TSlot* slot = SlotWithUnits(AText))
        return slot->Answer;
    if (fCount == 0)
        return std::nullopt;
    const TSlot& slot = fSlots[FindSlot(AText)];
    if (!slot.Used)
        return std::nullopt;
    return slot.Answer;
}

std::optional<bool> TqvTextAnswers::FindAndAdopt(const QString& AText) {
    if (fCount == 0)
        return std::nullopt;
    TSlot& slot = fSlots[FindSlot(AText)];
    if (!slot.Used)
        return std::nullopt;
    slot.Text = AText;
    Learn(AText, slot.Answer);
    return slot.Answer;
}

void TqvTextAnswers::Remember(const QString& AText, bool AAnswer) {
    // Checked before the text is looked up, so at the limit even a known text empties the table.
    if (fCount >= fLimit)
        Clear();
    // With 64 slots the 33rd text doubles the table, since 33 * 2 exceeds 64.
    if ((fCount + 1) * 2 > fSlots.size())
        Grow();
    const std::size_t hash = Hash(AText);
    TSlot& slot = fSlots[SlotOf(AText, hash)];
    if (!slot.Used) {
        slot = TSlot{hash, AText, AAnswer, true};
        ++fCount;
    } else if (slot.Answer != AAnswer) {
        // What threads learnt of the earlier answer no longer holds.
        fEpoch.store(NewEpoch(), std::memory_order_release);
        slot.Answer = AAnswer;
    }
    Learn(AText, AAnswer);
}

void TqvTextAnswers::Clear() {
    // The slots are emptied but not removed, so slot numbers in the hint stay in range.
    for (TSlot& slot : fSlots)
        slot = TSlot{};
    fCount = 0;
    fEpoch.store(NewEpoch(), std::memory_order_release);
}

void TqvTextAnswers::Grow() {
    std::vector<TSlot> slots(fSlots.empty() ? kFirstTableSize : fSlots.size() * 2);
    std::swap(slots, fSlots);
    for (TSlot& slot : slots)
        if (slot.Used)
            fSlots[SlotOf(slot.Text, slot.Hash)] = std::move(slot);
}
