/*
 * Answers which extender class serves a node class by scanning the registrations, and remembers
 * each ancestor-searching answer in the node class's own record. Find in the header returns a
 * remembered answer while its state number matches; otherwise FindInItems runs Search and stores
 * the result. Register takes a new state number, so answers stored earlier stop matching without
 * being visited.
 */
#include "core/sql/provider/extender_registry.h"

#include "core/sql/ast/class_info.h"
#include "platform/runtime/exceptions.h"

#include <atomic>

namespace {

// Relaxed order is enough, since callers need only distinct numbers and fetch_add is atomic.
std::uint64_t NewRegistryState() {
    static std::atomic<std::uint64_t> last = 0;
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Parent steps from AClass up to AAncestor; -1 when AAncestor is not an ancestor.
int AncestorDistance(const TastClassInfo* AClass, const TastClassInfo* AAncestor) {
    int distance = 0;
    for (const TastClassInfo* cls = AClass; cls != nullptr; cls = cls->Parent, ++distance)
        if (cls == AAncestor)
            return distance;
    return -1;
}

} // namespace

TqvExtenderRegistry::TqvExtenderRegistry()
    : fState(NewRegistryState())
    , fKeptNone(KeptAnswer(0)) {}

void TqvExtenderRegistry::Register(const TastClassInfo* ANodeClass,
                                   const TastClassInfo* AExtenderClass) {
    QV_ASSERT(ANodeClass != nullptr && AExtenderClass != nullptr);
    // The exact search lets a class register although an ancestor already has an entry.
    if (Find(ANodeClass, false) != nullptr)
        throw EqvException(
            QStringLiteral("Extender for \"%1\" already registered!").arg(ANodeClass->Name()));
    fItems.push_back({ANodeClass, AExtenderClass});
    fState = NewRegistryState();
    // The NeverKeepNone mark must survive later registrations.
    if (fKeptNone != kNeverKept)
        fKeptNone = KeptAnswer(0);
}

const TastClassInfo* TqvExtenderRegistry::FindInItems(const TastClassInfo* ANodeClass,
                                                      bool FromParent) const {
    // Index plus one must fit 16 bits, so from 65535 entries on nothing is kept.
    if (!FromParent || fItems.size() >= kIndexMask) {
        const int index = Search(ANodeClass, FromParent);
        return index >= 0 ? fItems[std::size_t(index)].ExtenderClass : nullptr;
    }
    // Find took a kept answer of this state already: this one is stale or missing.
    const std::uint64_t indexPlusOne = std::uint64_t(Search(ANodeClass, true) + 1);
    // Search's -1 became 0, so "none" is kept too. State 5 with index 2 is stored as (5 << 16) | 3
    // = 327683.
    ANodeClass->ExtenderLookup.store(KeptAnswer(indexPlusOne), std::memory_order_relaxed);
    return ExtenderAt(indexPlusOne);
}

int TqvExtenderRegistry::Search(const TastClassInfo* ANodeClass, bool FromParent) const {
    int best = -1;
    int bestDistance = 0;
    for (std::size_t i = 0; i < fItems.size(); ++i) {
        const TastClassToExtenderEntry& entry = fItems[i];
        if (entry.NodeClass == ANodeClass)
            return int(i);
        if (!FromParent)
            continue;
        const int distance = AncestorDistance(ANodeClass, entry.NodeClass);
        if (distance > 0 && (best < 0 || distance < bestDistance)) {
            best = int(i);
            bestDistance = distance;
        }
    }
    return best;
}
