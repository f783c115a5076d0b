#include "core/sql/ast/node_memory.h"

#include <new>

#ifndef QV_NODE_MEMORY_PASS_THROUGH

namespace qvNodeMemory {

namespace {

// What one thread keeps at most: the nodes of a statement of some ten thousand list items.
// Past the bound every node made and freed goes through the global allocator, whose cost
// per call grows with the small blocks it holds: a tree of 8,000 terms then cost a third
// more per term than one of 4,000.
constexpr std::size_t kKeptBytesLimit = std::size_t(16) << 20;

// Gives the thread's blocks back to the global allocator when the thread ends.
struct TKeptBlocksGiveBack {
    ~TKeptBlocksGiveBack() {
        for (std::size_t sizeClass = 0; sizeClass < kSizeClasses; ++sizeClass)
            while (void* block = TakeKeptBlock(sizeClass))
                ::operator delete(block, BlockSize(sizeClass));
        tKept.Room = 0; // the thread is ending: every later free gives its block back
    }
};

} // namespace

QV_FAST_THREAD_LOCAL constinit thread_local TKeptBlocks tKept{};

void* AllocateBlock(std::size_t AClass) {
    return ::operator new(BlockSize(AClass));
}

void FreeWithoutRoom(void* ABlock, std::size_t AClass) noexcept {
    if (!tKept.GiveBackAtExit) {
        // Constructed on first use, so its destructor runs at the thread's end.
        static thread_local TKeptBlocksGiveBack giveBack;
        (void)giveBack;
        tKept.GiveBackAtExit = true;
        tKept.Room = kKeptBytesLimit - BlockSize(AClass);
        tKept.Free[AClass] = ::new (ABlock) TFreeBlock{tKept.Free[AClass]};
        return;
    }
    ::operator delete(ABlock, BlockSize(AClass));
}

void* AllocateLarge(std::size_t ASize) {
    return ::operator new(ASize);
}

void FreeLarge(void* ABlock, std::size_t ASize) noexcept {
    ::operator delete(ABlock, ASize);
}

} // namespace qvNodeMemory

#else

void* qvAstAllocateNode(std::size_t ASize) {
    return ::operator new(ASize);
}

void qvAstFreeNode(void* ABlock, std::size_t ASize) noexcept {
    ::operator delete(ABlock, ASize);
}

#endif
