/*
 * Sets up the slot list and the stack of emptied indexes with equal room, and doubles both
 * together once every slot is taken.
 */
#include "core/sql/context/node_registry_slots.h"

#include <algorithm>

namespace {

constexpr std::size_t kInitialSlots = 2048;

} // namespace

TqvNodeRegistrySlots::TqvNodeRegistrySlots()
    : fEmptied(std::make_unique<int[]>(kInitialSlots))
    , fEmptiedRoom(kInitialSlots) {
    fSlots.reserve(kInitialSlots);
}

int TqvNodeRegistrySlots::Append(TastNode* ANode) {
    if (fSlots.size() == fEmptiedRoom) {
        // Both grow before the stack is replaced: a failure leaves the registry whole.
        const std::size_t room = fEmptiedRoom * 2;
        auto emptied = std::make_unique<int[]>(room);
        std::copy_n(fEmptied.get(), fEmptiedCount, emptied.get());
        fSlots.reserve(room);
        fEmptied = std::move(emptied);
        fEmptiedRoom = room;
    }
    // Room is already reserved, so this cannot reallocate. With 2048 slots full, both grow to 4096
    // and the node gets index 2048.
    fSlots.push_back(ANode);
    return int(fSlots.size()) - 1;
}
