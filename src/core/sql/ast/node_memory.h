#pragma once

#include "core/sql/context/fast_thread_local.h"

#include <cstddef>

// Memory for syntax-tree nodes. A parse makes and a freed tree returns nodes by the
// thousand, of a few dozen sizes; each thread keeps the blocks it frees (up to a
// bound) for the next nodes it makes, so that making and freeing a node is a push or
// a pop on a list of its size. Blocks come from and go back to the global allocator,
// so a node may be freed on another thread than the one that made it. Builds with
// AddressSanitizer pass every request through, so that it sees each node's life.
//   void* qvAstAllocateNode(std::size_t ASize);
//   void qvAstFreeNode(void* ABlock, std::size_t ASize) noexcept;

#if defined(__SANITIZE_ADDRESS__)
#define QV_NODE_MEMORY_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_NODE_MEMORY_PASS_THROUGH 1
#endif
#endif

#ifndef QV_NODE_MEMORY_PASS_THROUGH

// The thread's kept blocks, reached inline from every node made and freed; the rest of
// the node memory is in node_memory.cpp.
namespace qvNodeMemory {

inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kLargestKept = 512;
inline constexpr std::size_t kSizeClasses = kLargestKept / kGranule;

// The size class of a node size (1 .. kLargestKept), and the block size it stands for.
constexpr std::size_t SizeClass(std::size_t ASize) {
    return (ASize - 1) / kGranule;
}
constexpr std::size_t BlockSize(std::size_t AClass) {
    return (AClass + 1) * kGranule;
}

struct TFreeBlock {
    TFreeBlock* Next;
};

// The free blocks of one thread, a list per size class. Plain data, constant-initialised,
// so that reaching it costs no initialisation check; the blocks are given back when the
// thread ends. Room is what the thread may still keep, in bytes: 0 until the thread has
// arranged for the blocks to be given back, and from the moment it ends; so keeping a
// block needs one test on the common path.
struct TKeptBlocks {
    TFreeBlock* Free[kSizeClasses];
    std::size_t Room;
    bool GiveBackAtExit; // the thread's end will give the blocks back
};

QV_FAST_THREAD_LOCAL extern constinit thread_local TKeptBlocks tKept;

// A kept block of the class, null when the thread keeps none.
inline void* TakeKeptBlock(std::size_t AClass) noexcept {
    TFreeBlock* block = tKept.Free[AClass];
    if (block == nullptr)
        return nullptr;
    tKept.Free[AClass] = block->Next;
    tKept.Room += BlockSize(AClass);
    return block;
}

// A block of the class from the global allocator, when the thread keeps none.
void* AllocateBlock(std::size_t AClass);
// A block the thread has no room for: the first one, one past the bound, or one freed
// while the thread ends.
void FreeWithoutRoom(void* ABlock, std::size_t AClass) noexcept;
// Sizes outside the kept classes.
void* AllocateLarge(std::size_t ASize);
void FreeLarge(void* ABlock, std::size_t ASize) noexcept;

} // namespace qvNodeMemory

inline void* qvAstAllocateNode(std::size_t ASize) {
    using namespace qvNodeMemory;
    if (ASize - 1 >= kLargestKept) [[unlikely]]
        return AllocateLarge(ASize);
    const std::size_t sizeClass = SizeClass(ASize);
    if (void* block = TakeKeptBlock(sizeClass)) [[likely]]
        return block;
    return AllocateBlock(sizeClass);
}

inline void qvAstFreeNode(void* ABlock, std::size_t ASize) noexcept {
    using namespace qvNodeMemory;
    if (ABlock == nullptr)
        return;
    if (ASize - 1 >= kLargestKept) [[unlikely]] {
        FreeLarge(ABlock, ASize);
        return;
    }
    const std::size_t sizeClass = SizeClass(ASize);
    if (BlockSize(sizeClass) > tKept.Room) [[unlikely]] {
        FreeWithoutRoom(ABlock, sizeClass);
        return;
    }
    auto* block = static_cast<TFreeBlock*>(ABlock);
    block->Next = tKept.Free[sizeClass];
    tKept.Free[sizeClass] = block;
    tKept.Room -= BlockSize(sizeClass);
}

#else

void* qvAstAllocateNode(std::size_t ASize);
void qvAstFreeNode(void* ABlock, std::size_t ASize) noexcept;

#endif
