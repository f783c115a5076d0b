#pragma once

#include "platform/runtime/object.h"

#include <QString>
#include <QStringView>

#include <memory>

// A wildcard mask compiled once and matched against many names. The wildcard
// characters are parameters, so the same mask syntax serves SQL LIKE patterns
// ("_" and "%"). A double-quoted or square-bracketed run is taken literally.
class TMask : public TqvObject {
public:
    // The most many-characters groups a mask may hold; the matcher's backtracking
    // stack has exactly this many entries.
    static constexpr int kMaxSkipGroups = 30;

    // Compiles Mask; raises EqvException "Invalid Mask" for more than kMaxSkipGroups
    // groups of many-characters wildcards.
    TMask(const QString& Mask, QChar SingleWildcard, QChar MultiWildcard);

    // True when the whole of Text matches the mask. Allocates nothing.
    bool Matches(QStringView Text, bool CaseSensitive) const;

private:
    // One compiled position of the mask.
    struct TMaskCell {
        bool Skip;     // any run of characters (possibly empty) may precede this cell
        bool AnyChar;  // matches any one character
        char16_t Char; // the literal character; 0 in the closing cell
    };
    static_assert(sizeof(TMaskCell) == 4);

    template <typename AddCell>
    static void Compile(const QString& Mask, QChar SingleWildcard, QChar MultiWildcard,
                        AddCell&& Add);

    std::unique_ptr<TMaskCell[]> FMask;
    int FSize = 0;
};

// One-shot match: compiles Mask, matches Text once and frees the mask.
bool MaskMatches(QStringView Text, const QString& Mask, bool CaseSensitive, QChar SingleWildcard,
                 QChar MultiWildcard);
