#pragma once

#include <QStringView>

#include <cstdint>
#include <cstring>

// Whether AText holds the code unit AUnit. Asked of names, which are short: their units
// are read four at a time, the last four overlapping the others, where a search of the
// string library sets up more than it reads and a plain scan tests every unit alone.
inline bool qvHoldsUnit(QStringView AText, char16_t AUnit) {
    constexpr qsizetype kUnitsInAWord = 4;
    constexpr std::uint64_t kLaneOnes = 0x0001000100010001ull;
    constexpr std::uint64_t kLaneHighs = 0x8000800080008000ull;
    const char16_t* units = AText.utf16();
    const qsizetype length = AText.size();
    const std::uint64_t pattern = kLaneOnes * AUnit;
    // A lane equal to AUnit is 0 after the XOR; the test below is non-zero exactly when
    // some lane is 0.
    const auto wordHolds = [pattern](const char16_t* AAt) {
        std::uint64_t word;
        std::memcpy(&word, AAt, sizeof word);
        const std::uint64_t lanes = word ^ pattern;
        return ((lanes - kLaneOnes) & ~lanes & kLaneHighs) != 0;
    };
    if (length < kUnitsInAWord) {
        for (qsizetype i = 0; i < length; ++i)
            if (units[i] == AUnit)
                return true;
        return false;
    }
    for (qsizetype i = 0; i + kUnitsInAWord < length; i += kUnitsInAWord)
        if (wordHolds(units + i))
            return true;
    return wordHolds(units + length - kUnitsInAWord);
}
