#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <vector>

// Yes-or-no answers remembered by text, up to a bound: once it is reached the memory
// starts afresh, so texts that never repeat cannot make it grow without end. Looking a
// text up reads its characters in place; nothing is copied or allocated.
class TqvTextAnswers {
public:
    explicit TqvTextAnswers(std::size_t ALimit)
        : fLimit(ALimit) {}

    std::optional<bool> Find(QStringView AText) const;
    void Remember(const QString& AText, bool AAnswer);
    void Clear();
    std::size_t Count() const { return fCount; }

private:
    // Open addressing with linear probing over a power-of-two table at most half full.
    struct TSlot {
        std::size_t Hash = 0;
        QString Text;
        bool Answer = false;
        bool Used = false;
    };

    static std::size_t Hash(QStringView AText) noexcept;
    // The slot holding the text, or the free slot where it belongs.
    std::size_t SlotOf(QStringView AText, std::size_t AHash) const noexcept;
    void Grow();

    std::vector<TSlot> fSlots;
    std::size_t fCount = 0;
    std::size_t fLimit;
};
