#pragma once

// The strings of a TqvStringsAheadList indexed for the test "which of them do the tokens
// ahead fit", so that a test costs a few set lookups per token ahead instead of one per
// token and string: the strings of a list mostly share their sets (several start alike),
// and the strings are bits of a mask.

#include "core/sql/engine/kind_set.h"
#include "core/sql/engine/lookahead_tables.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class TqvStringsAheadIndex {
public:
    // The most strings a list may hold to be indexed: one bit each.
    static constexpr int kMaxStrings = 64;

    explicit TqvStringsAheadIndex(const TqvStringsAheadList& AStrings) {
        std::vector<SetStrings> byPosition[kqvMaxStringAhead];
        for (int s = 0; s < AStrings.Count; ++s)
            AddString(AStrings.Strings[s], qvPath(s), byPosition);
        // one row of sets, position after position, read in order by WorkOutAllowed
        for (int i = 0; i < kqvMaxStringAhead; ++i) {
            fFirstSet[i] = int(fSets.size());
            fSets.insert(fSets.end(), byPosition[i].begin(), byPosition[i].end());
        }
        fFirstSet[kqvMaxStringAhead] = int(fSets.size());
        fKnown = std::make_unique<KnownAllowed[]>(std::size_t(fPositions) * kKnownPerPosition);
    }

    // The strings (as bits) whose first tokens hold AKinds[0], AKinds[1] .. AKinds[ACount - 1]
    // as far as each string reaches.
    std::uint64_t Fitting(const int* AKinds, int ACount) const {
        std::uint64_t fitting = fAll;
        for (int i = 0; i < ACount && i < fPositions; ++i) {
            if ((fitting & ~fEnded[i]) == 0)
                break; // every string left ends before this token
            fitting &= AllowedAt(i, AKinds[i]);
            if (fitting == 0)
                break;
        }
        return fitting;
    }
    // The strings that go on past the tokens they list.
    std::uint64_t GoingOn() const { return fGoingOn; }
    // The lengths (as bits) of the strings among AStrings that end their rule.
    std::uint32_t EndingLengths(std::uint64_t AStrings) const {
        std::uint32_t lengths = 0;
        for (std::uint64_t open = AStrings & ~fGoingOn; open != 0; open &= open - 1)
            lengths |= std::uint32_t(1) << fLengths[std::countr_zero(open)];
        return lengths;
    }

private:
    struct SetStrings {
        const TqvKindSet* Set;
        std::uint64_t Strings;
    };
    // The strings that a token of the kind lets through at the position: those whose set
    // there holds it and those ended before it. A text uses few kinds, so the answers
    // stay in a small cache by kind and a test mostly costs one lookup per token.
    std::uint64_t AllowedAt(int APosition, int AKind) const {
        KnownAllowed& known =
            fKnown[std::size_t(APosition) * kKnownPerPosition + (unsigned(AKind) & kKnownMask)];
        if (known.Kind != AKind) {
            known.Allowed = WorkOutAllowed(APosition, AKind);
            known.Kind = AKind;
        }
        return known.Allowed;
    }
    std::uint64_t WorkOutAllowed(int APosition, int AKind) const {
        std::uint64_t allowed = fEnded[APosition];
        for (int set = fFirstSet[APosition], end = fFirstSet[APosition + 1]; set < end; ++set)
            if (fSets[std::size_t(set)].Set->Contains(AKind))
                allowed |= fSets[std::size_t(set)].Strings;
        return allowed;
    }
    void AddString(const TqvStringAhead& AString, std::uint64_t ABit,
                   std::vector<SetStrings> (&AByPosition)[kqvMaxStringAhead]) {
        fAll |= ABit;
        fLengths[std::countr_zero(ABit)] = std::uint8_t(AString.Length);
        fPositions = std::max(fPositions, std::min(AString.Length, kqvMaxStringAhead));
        if (AString.GoesOn)
            fGoingOn |= ABit;
        for (int i = 0; i < kqvMaxStringAhead; ++i) {
            if (i >= AString.Length) {
                fEnded[i] |= ABit;
                continue;
            }
            std::vector<SetStrings>& sets = AByPosition[i];
            auto same = std::find_if(sets.begin(), sets.end(), [&](const SetStrings& set) {
                return set.Set == AString.Sets[i];
            });
            if (same != sets.end())
                same->Strings |= ABit;
            else
                sets.push_back({AString.Sets[i], ABit});
        }
    }

    std::uint64_t fAll = 0;
    std::uint64_t fGoingOn = 0;
    std::uint8_t fLengths[kMaxStrings] = {};
    // strings shorter than the position: no test there
    std::uint64_t fEnded[kqvMaxStringAhead] = {};
    // the distinct sets at each position, from fFirstSet[i] to fFirstSet[i + 1]
    std::vector<SetStrings> fSets;
    int fFirstSet[kqvMaxStringAhead + 1] = {};
    // the longest string's length: no string tests a token beyond it
    int fPositions = 0;
    // the cache of AllowedAt, kKnownPerPosition entries for each position
    static constexpr std::size_t kKnownPerPosition = 64;
    static constexpr unsigned kKnownMask = kKnownPerPosition - 1;
    static constexpr int kNoKind = std::numeric_limits<int>::min();
    struct KnownAllowed {
        int Kind = kNoKind;
        std::uint64_t Allowed = 0;
    };
    std::unique_ptr<KnownAllowed[]> fKnown;
};

// The indexes of the lists a thread has tested, by the list's address: the lists are
// constants of the generated grammars, each indexed once per thread. A list too short to
// gain from an index, or too long for one, answers null.
class TqvStringsAheadIndexes {
public:
    // Lists of fewer strings are compared one by one: finding their index would cost more.
    static constexpr int kFewestIndexed = 3;

    const TqvStringsAheadIndex* Of(const TqvStringsAheadList& AStrings) {
        if (AStrings.Count < kFewestIndexed || AStrings.Count > TqvStringsAheadIndex::kMaxStrings)
            return nullptr;
        if (2 * (fUsed + 1) > fSlots.size())
            Grow();
        for (std::size_t slot = SlotOf(&AStrings);; slot = (slot + 1) & (fSlots.size() - 1)) {
            Slot& entry = fSlots[slot];
            if (entry.List == &AStrings)
                return entry.Index.get();
            if (entry.List == nullptr) {
                entry.List = &AStrings;
                entry.Index = std::make_unique<TqvStringsAheadIndex>(AStrings);
                ++fUsed;
                return entry.Index.get();
            }
        }
    }

private:
    struct Slot {
        const TqvStringsAheadList* List = nullptr;
        std::unique_ptr<TqvStringsAheadIndex> Index;
    };
    static constexpr std::size_t kFirstSlots = 256;
    static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ull; // Fibonacci hashing

    std::size_t SlotOf(const TqvStringsAheadList* AList) const {
        const auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(AList));
        return std::size_t((address * kSpread) >> fShift);
    }
    void Grow() {
        std::vector<Slot> old = std::move(fSlots);
        fSlots = std::vector<Slot>(old.empty() ? kFirstSlots : 2 * old.size());
        fShift = 64 - std::countr_zero(fSlots.size());
        for (Slot& entry : old) {
            if (entry.List == nullptr)
                continue;
            std::size_t slot = SlotOf(entry.List);
            while (fSlots[slot].List != nullptr)
                slot = (slot + 1) & (fSlots.size() - 1);
            fSlots[slot] = std::move(entry);
        }
    }

    std::vector<Slot> fSlots;
    std::size_t fUsed = 0;
    int fShift = 64;
};
