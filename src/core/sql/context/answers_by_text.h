#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>

// Answers kept by the address of a text's characters, one place per address: texts that
// share their characters (as the token texts that scanners keep once per thread do) are
// found with neither a hash of the characters nor a comparison of them. A place holds its
// text, so that the characters are not freed and their address taken by another text
// while it stands for them. An answer counts only in the epoch it was kept in (epochs
// start at 1); a newer answer takes the place of an older one.
template <class TAnswer, int Bits>
class TqvAnswersByText {
public:
    // The answer kept in the epoch for a text with the very characters of AText; null
    // when there is none.
    const TAnswer* Find(const QString& AText, std::uint64_t AEpoch) const noexcept {
        const TEntry& entry = fEntries[IndexOf(AText)];
        if (entry.Epoch != AEpoch || entry.Text.size() != AText.size() ||
            QStringView(entry.Text).utf16() != QStringView(AText).utf16())
            return nullptr;
        return &entry.Answer;
    }
    void Keep(const QString& AText, std::uint64_t AEpoch, const TAnswer& AAnswer) {
        TEntry& entry = fEntries[IndexOf(AText)];
        entry.Text = AText;
        entry.Epoch = AEpoch;
        entry.Answer = AAnswer;
    }

private:
    struct TEntry {
        QString Text;
        std::uint64_t Epoch = 0;
        TAnswer Answer{};
    };
    static std::size_t IndexOf(const QString& AText) noexcept {
        const auto address =
            std::uint64_t(reinterpret_cast<std::uintptr_t>(QStringView(AText).utf16()));
        return std::size_t((address * 0x9E3779B97F4A7C15ull) >> (64 - Bits));
    }

    TEntry fEntries[std::size_t(1) << Bits];
};
