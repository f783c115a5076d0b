#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class TastNode;

// The slots of a context's registry of live nodes. A slot holds a live node, or null once
// its node is gone. Emptied slots are reused, the most recently emptied first; their
// indexes wait on a stack of their own, so that taking one reads the top of that stack
// (a line that stays in the cache) instead of the emptied slot, wherever that lies, and
// no registration waits for the load of the one before it.
// The caller serialises access (the registry lock or a hold of the registry).
class TqvNodeRegistrySlots {
public:
    TqvNodeRegistrySlots();
    TqvNodeRegistrySlots(const TqvNodeRegistrySlots&) = delete;
    TqvNodeRegistrySlots& operator=(const TqvNodeRegistrySlots&) = delete;

    std::size_t Size() const { return fSlots.size(); }
    // The node in the slot, or null for an empty one.
    TastNode* At(std::size_t AIndex) const { return fSlots[AIndex]; }
    int LiveCount() const { return int(fSlots.size()) - fEmptiedCount; }
    // True when AIndex is a slot holding ANode (a negative index, widened, is past the end).
    bool Holds(int AIndex, const TastNode* ANode) const {
        return std::size_t(AIndex) < fSlots.size() && fSlots[std::size_t(AIndex)] == ANode;
    }

    // Stores ANode in the most recently emptied slot, or in a new one; answers its index.
    int Take(TastNode* ANode) {
        const int index = TakeEmptied(ANode);
        return index >= 0 ? index : Append(ANode);
    }
    // Take when an emptied slot is left; else -1.
    int TakeEmptied(TastNode* ANode) {
        if (fEmptiedCount == 0) [[unlikely]]
            return -1;
        const int index = fEmptied[std::size_t(--fEmptiedCount)];
        // Only Empty puts indexes on the stack, and only slot indexes: telling the
        // compiler spares every registration a test of the answer against -1.
        if (index < 0)
            __builtin_unreachable();
        fSlots[std::size_t(index)] = ANode;
        return index;
    }
    // Empties a slot in use. Never allocates: the stack has room for every slot.
    void Empty(int AIndex) {
        fSlots[std::size_t(AIndex)] = nullptr;
        fEmptied[std::size_t(fEmptiedCount++)] = AIndex;
    }

private:
    // A new slot at the end, with room on the stack for it.
    [[gnu::noinline]] int Append(TastNode* ANode);

    std::vector<TastNode*> fSlots;
    // The indexes of the empty slots, the most recently emptied on top. It has room for
    // fEmptiedRoom entries, and fSlots never holds more slots than that.
    std::unique_ptr<int[]> fEmptied;
    std::size_t fEmptiedRoom;
    int fEmptiedCount = 0;
};
