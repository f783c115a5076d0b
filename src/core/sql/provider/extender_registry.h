#pragma once

#include "core/sql/ast/class_info.h"

#include <atomic>
#include <cstdint>
#include <vector>

// One registration: the dialect extender class that writes nodes of a node class.
struct TastClassToExtenderEntry {
    const TastClassInfo* NodeClass;
    const TastClassInfo* ExtenderClass;
};

// A syntax provider's extender classes by node class, in registration order.
//
// Every node made asks for its class with ancestors searched. The answer depends on the
// class and on the registry's entries only, so the class record keeps the last answer,
// marked with the registry's state: a number no other registry, and no earlier state
// of this one, ever had. A registration gives the registry a new state, which makes
// every answer kept for the old one stale.
class TqvExtenderRegistry {
public:
    TqvExtenderRegistry();
    TqvExtenderRegistry(const TqvExtenderRegistry&) = delete;
    TqvExtenderRegistry& operator=(const TqvExtenderRegistry&) = delete;

    int Count() const { return int(fItems.size()); }
    const TastClassToExtenderEntry& Items(int AIndex) const { return fItems.at(AIndex); }

    // Appends the entry; raises (naming the node class) when ANodeClass already has one.
    void Register(const TastClassInfo* ANodeClass, const TastClassInfo* AExtenderClass);
    // The entry of exactly ANodeClass wins at once. With FromParent, otherwise the entry
    // of the nearest registered ancestor (the earlier one of equal distance); else null.
    // The answer kept for this state is taken inline: one compare for every node made.
    const TastClassInfo* Find(const TastClassInfo* ANodeClass, bool FromParent) const {
        if (FromParent) {
            const std::uint64_t kept = ANodeClass->ExtenderLookup.load(std::memory_order_relaxed);
            if ((kept >> kIndexBits) == fState) [[likely]]
                return ExtenderAt(kept & kIndexMask);
        }
        return fItems.empty() ? nullptr : FindInItems(ANodeClass, FromParent);
    }
    // True when the class keeps, for this registry's state, the answer that neither it
    // nor an ancestor has an entry: Find(ANodeClass, true) would answer null. One load
    // and one compare, for the nodes made of the many classes without an extender.
    bool KeptNoneFor(const TastClassInfo* ANodeClass) const {
        return ANodeClass->ExtenderLookup.load(std::memory_order_relaxed) == fKeptNone;
    }
    // KeptNoneFor answers false from now on: the registry's owner answers from elsewhere.
    void NeverKeepNone() { fKeptNone = kNeverKept; }

private:
    // A kept answer: the registry state in the high bits, the entry index plus one (0 for
    // "none") in the low ones. States count from 1, so a record's initial 0 never matches.
    static constexpr int kIndexBits = 16;
    static constexpr std::uint64_t kIndexMask = (std::uint64_t(1) << kIndexBits) - 1;
    // No kept answer: its state would be the last a 48-bit count reaches.
    static constexpr std::uint64_t kNeverKept = ~std::uint64_t(0);
    std::uint64_t KeptAnswer(std::uint64_t AIndexPlusOne) const {
        return (fState << kIndexBits) | AIndexPlusOne;
    }
    const TastClassInfo* ExtenderAt(std::uint64_t AIndexPlusOne) const {
        return AIndexPlusOne > 0 ? fItems[std::size_t(AIndexPlusOne - 1)].ExtenderClass : nullptr;
    }
    const TastClassInfo* FindInItems(const TastClassInfo* ANodeClass, bool FromParent) const;
    // The index of the entry that answers, or -1.
    int Search(const TastClassInfo* ANodeClass, bool FromParent) const;

    std::vector<TastClassToExtenderEntry> fItems;
    std::uint64_t fState;
    // KeptAnswer(0) for this state, compared with for every node made; kNeverKept once
    // NeverKeepNone was called.
    std::uint64_t fKeptNone;
};
