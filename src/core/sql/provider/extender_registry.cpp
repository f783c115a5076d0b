#include "core/sql/provider/extender_registry.h"

#include "core/sql/ast/class_info.h"
#include "platform/runtime/exceptions.h"

namespace {

// Parent steps from AClass up to AAncestor; -1 when AAncestor is not an ancestor.
int AncestorDistance(const TastClassInfo* AClass, const TastClassInfo* AAncestor) {
    int distance = 0;
    for (const TastClassInfo* cls = AClass; cls != nullptr; cls = cls->Parent, ++distance)
        if (cls == AAncestor)
            return distance;
    return -1;
}

} // namespace

void TqvExtenderRegistry::Register(const TastClassInfo* ANodeClass,
                                   const TastClassInfo* AExtenderClass) {
    QV_ASSERT(ANodeClass != nullptr && AExtenderClass != nullptr);
    if (Find(ANodeClass, false) != nullptr)
        throw EqvException(
            QStringLiteral("Extender for \"%1\" already registered!").arg(ANodeClass->Name()));
    fItems.push_back({ANodeClass, AExtenderClass});
}

const TastClassInfo* TqvExtenderRegistry::Find(const TastClassInfo* ANodeClass,
                                               bool FromParent) const {
    const TastClassToExtenderEntry* best = nullptr;
    int bestDistance = 0;
    for (const TastClassToExtenderEntry& entry : fItems) {
        if (entry.NodeClass == ANodeClass)
            return entry.ExtenderClass;
        if (!FromParent)
            continue;
        const int distance = AncestorDistance(ANodeClass, entry.NodeClass);
        if (distance > 0 && (best == nullptr || distance < bestDistance)) {
            best = &entry;
            bestDistance = distance;
        }
    }
    return best ? best->ExtenderClass : nullptr;
}
