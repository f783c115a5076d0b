#pragma once

#include <cstdint>
#include <vector>

struct TastClassInfo;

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
    const TastClassInfo* Find(const TastClassInfo* ANodeClass, bool FromParent) const {
        return fItems.empty() ? nullptr : FindInItems(ANodeClass, FromParent);
    }

private:
    const TastClassInfo* FindInItems(const TastClassInfo* ANodeClass, bool FromParent) const;
    // The index of the entry that answers, or -1.
    int Search(const TastClassInfo* ANodeClass, bool FromParent) const;

    std::vector<TastClassToExtenderEntry> fItems;
    std::uint64_t fState;
};
