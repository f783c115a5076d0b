#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>

// Answers kept by the address of a text's characters: texts that share their characters
// (as the token texts that scanners keep once per thread do) are found with neither a hash
// of the characters nor a comparison of them. A place holds its text, so that the
// characters are not freed and their address taken by another text while it stands for
// them. An answer counts only in the epoch it was kept in (epochs start at 1); a newer
// answer takes the place of an older one. The address picks a pair of places: a text new
// to the pair takes the first, and an answer of the epoch there moves to the second, so
// that two texts whose addresses meet both keep their answers (in one place each would
// take the other's again and again as a statement names them in turn).
template <class TAnswer, int Bits>
class TqvAnswersByText {
public:
    // The answer kept in the epoch for a text with the very characters of AText; null
    // when there is none.
    const TAnswer* Find(const QString& AText, std::uint64_t AEpoch) const noexcept {
        const std::size_t first = FirstOfPair(AText);
        if (Holds(fEntries[first], AText, AEpoch))
            return &fEntries[first].Answer;
        if (Holds(fEntries[first + 1], AText, AEpoch))
            return &fEntries[first + 1].Answer;
        return nullptr;
    }
    void Keep(const QString& AText, std::uint64_t AEpoch, const TAnswer& AAnswer) {
        const std::size_t first = FirstOfPair(AText);
        TEntry* place = &fEntries[first];
        if (Holds(fEntries[first + 1], AText, AEpoch))
            place = &fEntries[first + 1];
        else if (place->Epoch == AEpoch && !Holds(*place, AText, AEpoch))
            fEntries[first + 1] = std::move(*place);
        place->Text = AText;
        place->Epoch = AEpoch;
        place->Answer = AAnswer;
    }

private:
    struct TEntry {
        QString Text;
        std::uint64_t Epoch = 0;
        TAnswer Answer{};
    };
    static bool Holds(const TEntry& AEntry, const QString& AText, std::uint64_t AEpoch) noexcept {
        return AEntry.Epoch == AEpoch && AEntry.Text.size() == AText.size() &&
               QStringView(AEntry.Text).utf16() == QStringView(AText).utf16();
    }
    static std::size_t FirstOfPair(const QString& AText) noexcept {
        const auto address =
            std::uint64_t(reinterpret_cast<std::uintptr_t>(QStringView(AText).utf16()));
        return std::size_t((address * 0x9E3779B97F4A7C15ull) >> (64 - Bits)) & ~std::size_t(1);
    }

    TEntry fEntries[std::size_t(1) << Bits];
};

// A table of answers of the calling thread alone, made on its first answer and freed as
// the thread ends: asking it needs no lock. Table() is null until the first answer, and
// from the thread's end on.
template <class TTable>
class TqvThreadAnswers {
public:
    static TTable* Table() noexcept { return tTable; }
    static TTable& Made() {
        if (tTable == nullptr) [[unlikely]]
            Make();
        return *tTable;
    }

private:
    struct TOwner {
        ~TOwner() {
            delete tTable;
            tTable = nullptr;
        }
    };
    [[gnu::noinline]] static void Make() {
        // Its end frees the table as the thread ends.
        thread_local TOwner owner;
        tTable = new TTable;
    }

    static inline constinit thread_local TTable* tTable = nullptr;
};
