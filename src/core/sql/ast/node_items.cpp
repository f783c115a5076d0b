#include "core/sql/ast/node_items.h"

#include "core/sql/ast/node.h"

#include <algorithm>

TastNodeItems::iterator TastNodeItems::erase(iterator APlace) {
    value_type item = std::move(*APlace);
    std::move(APlace + 1, end(), APlace);
    DestroyFrom(fSize - 1);
    return APlace; // item is freed on leaving, with the list already closed up
}

void TastNodeItems::resize(std::size_t ACount) {
    if (ACount < fSize) {
        FreeFrom(ACount);
        return;
    }
    reserve(ACount);
    std::uninitialized_value_construct(fData + fSize, fData + ACount);
    fSize = std::uint32_t(ACount);
}

void TastNodeItems::Grow(std::size_t ACapacity) {
    auto* block = static_cast<value_type*>(qvAstAllocateNode(ACapacity * sizeof(value_type)));
    // Each owner hands its node over and ends its life known to be null: no test, no call.
    for (std::size_t i = 0; i < fSize; ++i) {
        TastNode* item = fData[i].release();
        fData[i].~value_type();
        ::new (block + i) value_type(item);
    }
    const std::uint32_t count = std::exchange(fSize, 0);
    ReleaseBlock();
    fData = block;
    fSize = count;
    fCapacity = std::uint32_t(ACapacity);
}

void TastNodeItems::TakeOver(TastNodeItems& AOther) noexcept {
    if (AOther.IsInline()) {
        std::uninitialized_move(AOther.fData, AOther.fData + AOther.fSize, fData);
        fSize = AOther.fSize;
        AOther.DestroyFrom(0);
        return;
    }
    fData = std::exchange(AOther.fData, AOther.Inline());
    fSize = std::exchange(AOther.fSize, 0);
    fCapacity = std::exchange(AOther.fCapacity, kInlineItems);
}
