#pragma once

#include <cstddef>

// Memory for syntax-tree nodes. A parse makes and a freed tree returns nodes by the
// thousand, of a few dozen sizes; each thread keeps the blocks it frees (up to a
// bound) for the next nodes it makes, so that making and freeing a node is a push or
// a pop on a list of its size. Blocks come from and go back to the global allocator,
// so a node may be freed on another thread than the one that made it. Builds with
// AddressSanitizer pass every request through, so that it sees each node's life.
void* qvAstAllocateNode(std::size_t ASize);
void qvAstFreeNode(void* ABlock, std::size_t ASize) noexcept;

// A standard allocator on the node memory, for the small arrays that nodes own (the
// items of a list node grow one by one as a parse appends them).
template <class T>
class TastNodeMemoryAllocator {
public:
    using value_type = T;

    TastNodeMemoryAllocator() noexcept = default;
    template <class U>
    TastNodeMemoryAllocator(const TastNodeMemoryAllocator<U>& /*AOther*/) noexcept {}

    T* allocate(std::size_t ACount) {
        return static_cast<T*>(qvAstAllocateNode(ACount * sizeof(T)));
    }
    void deallocate(T* ABlock, std::size_t ACount) noexcept {
        qvAstFreeNode(ABlock, ACount * sizeof(T));
    }

    template <class U>
    bool operator==(const TastNodeMemoryAllocator<U>& /*AOther*/) const noexcept {
        return true;
    }
};
