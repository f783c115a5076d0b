#include "core/sql/ast/node_memory.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QV_NODE_MEMORY_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_NODE_MEMORY_PASS_THROUGH 1
#endif
#endif

#ifndef QV_NODE_MEMORY_PASS_THROUGH

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestKept = 512;
constexpr std::size_t kSizeClasses = kLargestKept / kGranule;
// What one thread keeps at most: the nodes of a few large statements.
constexpr std::size_t kKeptBytesLimit = std::size_t(2) << 20;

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

// The free blocks of one thread, a list per size class. Plain data, so that reaching
// it costs no construction check; the blocks are given back when the thread ends.
// Room is what the thread may still keep, in bytes: 0 until the thread has arranged
// for the blocks to be given back, and from the moment it ends; so keeping a block
// needs one test on the common path.
struct TKeptBlocks {
    TFreeBlock* Free[kSizeClasses];
    std::size_t Room;
    bool GiveBackAtExit; // the thread's end will give the blocks back
    bool Closed;         // the thread is ending: nothing more is kept
};

thread_local TKeptBlocks tKept;

void* TakeKeptBlock(std::size_t AClass) noexcept {
    TFreeBlock* block = tKept.Free[AClass];
    if (block == nullptr)
        return nullptr;
    tKept.Free[AClass] = block->Next;
    tKept.Room += BlockSize(AClass);
    return block;
}

// Gives the thread's blocks back to the global allocator when the thread ends.
struct TKeptBlocksGiveBack {
    ~TKeptBlocksGiveBack() {
        tKept.Closed = true;
        for (std::size_t sizeClass = 0; sizeClass < kSizeClasses; ++sizeClass)
            while (void* block = TakeKeptBlock(sizeClass))
                ::operator delete(block, BlockSize(sizeClass));
        tKept.Room = 0;
    }
};

void PushKeptBlock(void* ABlock, std::size_t AClass) noexcept {
    tKept.Free[AClass] = ::new (ABlock) TFreeBlock{tKept.Free[AClass]};
    tKept.Room -= BlockSize(AClass);
}

// A block the thread has no room for: the first one, one past the bound, or one freed
// while the thread ends.
[[gnu::noinline]] void FreeWithoutRoom(void* ABlock, std::size_t AClass) noexcept {
    if (!tKept.GiveBackAtExit && !tKept.Closed) {
        // Constructed on first use, so its destructor runs at the thread's end.
        static thread_local TKeptBlocksGiveBack giveBack;
        (void)giveBack;
        tKept.GiveBackAtExit = true;
        tKept.Room = kKeptBytesLimit;
        PushKeptBlock(ABlock, AClass);
        return;
    }
    ::operator delete(ABlock, BlockSize(AClass));
}

} // namespace

void* qvAstAllocateNode(std::size_t ASize) {
    if (ASize - 1 >= kLargestKept) [[unlikely]]
        return ::operator new(ASize);
    const std::size_t sizeClass = SizeClass(ASize);
    if (void* block = TakeKeptBlock(sizeClass))
        return block;
    return ::operator new(BlockSize(sizeClass));
}

void qvAstFreeNode(void* ABlock, std::size_t ASize) noexcept {
    if (ABlock == nullptr)
        return;
    if (ASize - 1 >= kLargestKept) [[unlikely]] {
        ::operator delete(ABlock, ASize);
        return;
    }
    const std::size_t sizeClass = SizeClass(ASize);
    if (BlockSize(sizeClass) <= tKept.Room) [[likely]]
        PushKeptBlock(ABlock, sizeClass);
    else
        FreeWithoutRoom(ABlock, sizeClass);
}

#else

void* qvAstAllocateNode(std::size_t ASize) {
    return ::operator new(ASize);
}

void qvAstFreeNode(void* ABlock, std::size_t ASize) noexcept {
    ::operator delete(ABlock, ASize);
}

#endif
