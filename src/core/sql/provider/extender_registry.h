#pragma once

#include <vector>

struct TastClassInfo;

// One registration: the dialect extender class that writes nodes of a node class.
struct TastClassToExtenderEntry {
    const TastClassInfo* NodeClass;
    const TastClassInfo* ExtenderClass;
};

// A syntax provider's extender classes by node class, in registration order.
class TqvExtenderRegistry {
public:
    int Count() const { return int(fItems.size()); }
    const TastClassToExtenderEntry& Items(int AIndex) const { return fItems.at(AIndex); }

    // Appends the entry; raises (naming the node class) when ANodeClass already has one.
    void Register(const TastClassInfo* ANodeClass, const TastClassInfo* AExtenderClass);
    // The entry of exactly ANodeClass wins at once. With FromParent, otherwise the entry
    // of the nearest registered ancestor (the earlier one of equal distance); else null.
    const TastClassInfo* Find(const TastClassInfo* ANodeClass, bool FromParent) const;

private:
    std::vector<TastClassToExtenderEntry> fItems;
};
