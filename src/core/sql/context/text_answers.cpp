#include "core/sql/context/text_answers.h"

#include <functional>
#include <string_view>
#include <utility>

namespace {
constexpr std::size_t kFirstTableSize = 64;
} // namespace

// The standard library's byte hash: plain integer arithmetic. Qt's string hash is
// measurably slower where the memory is asked for every identifier a parse makes.
std::size_t TqvTextAnswers::Hash(QStringView AText) noexcept {
    return std::hash<std::u16string_view>()(std::u16string_view(
        reinterpret_cast<const char16_t*>(AText.utf16()), std::size_t(AText.size())));
}

std::size_t TqvTextAnswers::SlotOf(QStringView AText, std::size_t AHash) const noexcept {
    const std::size_t mask = fSlots.size() - 1;
    for (std::size_t i = AHash & mask;; i = (i + 1) & mask) {
        const TSlot& slot = fSlots[i];
        if (!slot.Used || (slot.Hash == AHash && QStringView(slot.Text) == AText))
            return i;
    }
}

std::optional<bool> TqvTextAnswers::Find(QStringView AText) const {
    if (fCount == 0)
        return std::nullopt;
    const TSlot& slot = fSlots[SlotOf(AText, Hash(AText))];
    if (!slot.Used)
        return std::nullopt;
    return slot.Answer;
}

void TqvTextAnswers::Remember(const QString& AText, bool AAnswer) {
    if (fCount >= fLimit)
        Clear();
    if ((fCount + 1) * 2 > fSlots.size())
        Grow();
    const std::size_t hash = Hash(AText);
    TSlot& slot = fSlots[SlotOf(AText, hash)];
    if (!slot.Used) {
        slot = TSlot{hash, AText, AAnswer, true};
        ++fCount;
    }
    slot.Answer = AAnswer;
}

void TqvTextAnswers::Clear() {
    for (TSlot& slot : fSlots)
        slot = TSlot{};
    fCount = 0;
}

void TqvTextAnswers::Grow() {
    std::vector<TSlot> slots(fSlots.empty() ? kFirstTableSize : fSlots.size() * 2);
    std::swap(slots, fSlots);
    for (TSlot& slot : slots)
        if (slot.Used)
            fSlots[SlotOf(slot.Text, slot.Hash)] = std::move(slot);
}
