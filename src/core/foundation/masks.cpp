#include "core/foundation/masks.h"

#include "platform/runtime/exceptions.h"

#include <algorithm>

namespace {

bool SameChar(char16_t A, char16_t B, bool CaseSensitive) {
    if (A == B)
        return true;
    return !CaseSensitive && QChar(A).toUpper() == QChar(B).toUpper();
}

} // namespace

// Reads the mask once, handing every cell to Add (Skip, AnyChar, Char). The closing
// cell comes last. Used twice: to count the cells, then to fill them.
template <typename AddCell>
void TMask::Compile(const QString& Mask, QChar SingleWildcard, QChar MultiWildcard, AddCell&& Add) {
    bool pendingSkip = false;
    int skipGroups = 0;
    auto add = [&](bool anyChar, char16_t ch) {
        if (pendingSkip && ++skipGroups > kMaxSkipGroups)
            throw EqvException(QStringLiteral("Invalid Mask"));
        Add(pendingSkip, anyChar, ch);
        pendingSkip = false;
    };
    // A quoted or bracketed run is literal up to its closing character; an unclosed
    // run ends with the mask.
    auto addLiteralRun = [&](qsizetype& i, QChar closing) {
        for (++i; i < Mask.size() && Mask[i] != closing; ++i)
            add(false, Mask[i].unicode());
    };
    for (qsizetype i = 0; i < Mask.size(); ++i) {
        const QChar c = Mask[i];
        if (c == MultiWildcard)
            pendingSkip = true;
        else if (c == SingleWildcard) {
            // "%_" stands for any run: the single wildcard adds nothing after a skip.
            if (!pendingSkip)
                add(true, 0);
        } else if (c == QLatin1Char('"'))
            addLiteralRun(i, QLatin1Char('"'));
        else if (c == QLatin1Char('['))
            addLiteralRun(i, QLatin1Char(']'));
        else
            add(false, c.unicode());
    }
    add(false, 0);
}

TMask::TMask(const QString& Mask, QChar SingleWildcard, QChar MultiWildcard) {
    int count = 0;
    Compile(Mask, SingleWildcard, MultiWildcard, [&](bool, bool, char16_t) { ++count; });
    FMask = std::make_unique<TMaskCell[]>(count);
    Compile(Mask, SingleWildcard, MultiWildcard, [&](bool skip, bool anyChar, char16_t ch) {
        FMask[FSize++] = TMaskCell{skip, anyChar, ch};
    });
}

bool TMask::Matches(QStringView Text, bool CaseSensitive) const {
    struct Resume {
        qsizetype Pos;
        int Cell;
    };
    Resume stack[kMaxSkipGroups];
    int stackSize = 0;
    const qsizetype length = Text.size();
    const int closing = FSize - 1;

    // The last skip cell any attempt has reached. Once a skip cell has been reached,
    // its first reach was at the earliest position possible and its resume points
    // try every later one; moving an earlier skip further on can only reach it later,
    // so resume points of earlier cells cannot find a match it did not. Dropping them
    // gives the same answers without exponential backtracking.
    int lastSkipReached = -1;

    // Matches from (pos, cell) on, pushing a resume point at every skip that could
    // also have stopped further on.
    auto attempt = [&](qsizetype pos, int cell) {
        for (;; ++cell, ++pos) {
            const TMaskCell& c = FMask[cell];
            if (cell == closing) // only the end of the text, or any rest after a skip
                return c.Skip || pos == length;
            if (c.Skip) {
                lastSkipReached = std::max(lastSkipReached, cell);
                while (pos < length && !SameChar(Text[pos].unicode(), c.Char, CaseSensitive))
                    ++pos;
                if (pos < length) {
                    // At most one resume point per skip cell is ever on the stack.
                    QV_ASSERT(stackSize < kMaxSkipGroups);
                    stack[stackSize++] = Resume{pos + 1, cell};
                }
            }
            if (pos >= length ||
                (!c.AnyChar && !SameChar(Text[pos].unicode(), c.Char, CaseSensitive)))
                return false;
        }
    };

    if (attempt(0, 0))
        return true;
    while (stackSize > 0 && stack[stackSize - 1].Cell >= lastSkipReached) {
        const Resume r = stack[--stackSize];
        if (attempt(r.Pos, r.Cell))
            return true;
    }
    return false;
}

bool MaskMatches(QStringView Text, const QString& Mask, bool CaseSensitive, QChar SingleWildcard,
                 QChar MultiWildcard) {
    return TMask(Mask, SingleWildcard, MultiWildcard).Matches(Text, CaseSensitive);
}
