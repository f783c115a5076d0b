#pragma once

#include "core/sql/context/answers_by_text.h"

#include <QString>
#include <QStringView>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// What a thread learnt from the answer tables (TqvTextAnswers::FindLearnt), in the
// epoch of the table that answered.
using TqvLearntAnswers = TqvThreadAnswers<TqvAnswersByText<bool, 11>>;

// Yes-or-no answers remembered by text, up to a bound: once it is reached the memory
// starts afresh, so texts that never repeat cannot make it grow without end. Looking a
// text up reads its characters in place; nothing is copied or allocated. A text that
// shares its characters with the one remembered (as the token texts of scanners, kept
// once per thread, do) is found by their address, without hashing or comparing them.
// Look-ups update that hint too: one thread at a time, also for them.
//
// Each thread also keeps, on its own, the answers it was given for texts with the very
// characters it asked about (FindLearnt): asking again needs neither the lock that the
// table needs nor a hash. Those answers hold until the table starts afresh (Clear, the
// bound) or an answer changes.
class TqvTextAnswers {
public:
    explicit TqvTextAnswers(std::size_t ALimit)
        : fEpoch(NewEpoch())
        , fLimit(ALimit) {}

    std::optional<bool> Find(QStringView AText) const;
    // The same, and the slot of the text takes AText's characters over from then on
    // (an equal text), so that the next look-up with them is found by their address.
    // The calling thread learns the answer found (FindLearnt).
    std::optional<bool> Find(const QString& AText) {
        const TSlot* slot = SlotWithUnits(AText);
        if (!slot) [[unlikely]]
            return FindAndAdopt(AText);
        Learn(AText, slot->Answer);
        return slot->Answer;
    }
    // The calling thread learns the answer too.
    void Remember(const QString& AText, bool AAnswer);
    void Clear();
    std::size_t Count() const { return fCount; }

    // The answer the calling thread learnt from this table for a text with the very
    // characters of AText, while the table kept it: false when it learnt none. Needs no
    // lock: safe while other threads use the table under theirs.
    bool FindLearnt(const QString& AText, bool& AAnswer) const noexcept {
        const auto* learnt = TqvLearntAnswers::Table();
        if (learnt == nullptr) [[unlikely]]
            return false;
        const bool* answer = learnt->Find(AText, fEpoch.load(std::memory_order_acquire));
        if (answer == nullptr)
            return false;
        AAnswer = *answer;
        return true;
    }

private:
    // Open addressing with linear probing over a power-of-two table at most half full.
    struct TSlot {
        std::size_t Hash = 0;
        QString Text;
        bool Answer = false;
        bool Used = false;
    };

    // Where the slot of a text with these characters was last found: a hint, taken
    // only while that slot holds the very same characters.
    struct TRecent {
        const char16_t* Units = nullptr;
        std::size_t Slot = 0;
    };
    static constexpr std::size_t kRecentCount = 1024;
    static std::size_t RecentOf(const char16_t* AUnits) noexcept {
        const auto address = reinterpret_cast<std::uintptr_t>(AUnits);
        return ((address >> 4) ^ (address >> 12)) % kRecentCount;
    }
    // The used slot that holds the very characters of AText, when the hint knows it.
    const TSlot* SlotWithUnits(QStringView AText) const noexcept {
        if (fCount == 0)
            return nullptr;
        const char16_t* units = AText.utf16();
        const TRecent& recent = fRecent[RecentOf(units)];
        if (recent.Units != units)
            return nullptr;
        // The table never shrinks, so the slot exists; the same characters are the
        // same text.
        const TSlot& slot = fSlots[recent.Slot];
        return slot.Used && QStringView(slot.Text).utf16() == units &&
                       slot.Text.size() == AText.size()
                   ? &slot
                   : nullptr;
    }
    std::optional<bool> FindAndAdopt(const QString& AText);
    // The calling thread learns AAnswer for AText's characters in this epoch.
    void Learn(const QString& AText, bool AAnswer) const;
    // An epoch no table has had: the answers a thread learnt in other epochs are not
    // taken for this one's.
    static std::uint64_t NewEpoch() noexcept;

    static std::size_t Hash(QStringView AText) noexcept;
    // The slot holding the text, or the free slot where it belongs.
    std::size_t SlotOf(QStringView AText, std::size_t AHash) const noexcept;
    // The slot of the text, found by hashing; the hint learns it.
    std::size_t FindSlot(QStringView AText) const noexcept;
    void Grow();

    std::vector<TSlot> fSlots;
    mutable TRecent fRecent[kRecentCount];
    // Changed, under the lock of the table's writers, whenever an answer is dropped or
    // changed; read without it by FindLearnt.
    std::atomic<std::uint64_t> fEpoch;
    std::size_t fCount = 0;
    std::size_t fLimit;
};
