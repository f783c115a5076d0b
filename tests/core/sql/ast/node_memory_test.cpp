#include "core/sql/ast/node_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct TBlock {
    void* Memory;
    std::size_t Size;
};

// Fills each block with a pattern of its own, so that two blocks sharing memory or a
// block shorter than asked would show as a changed byte.
std::vector<TBlock> AllocateAndFill(const std::vector<std::size_t>& ASizes) {
    std::vector<TBlock> blocks;
    for (std::size_t i = 0; i < ASizes.size(); ++i) {
        void* memory = qvAstAllocateNode(ASizes[i]);
        std::memset(memory, int(i % 251), ASizes[i]);
        blocks.push_back({memory, ASizes[i]});
    }
    return blocks;
}

void ExpectFilledAndFree(const std::vector<TBlock>& ABlocks) {
    for (std::size_t i = 0; i < ABlocks.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(ABlocks[i].Memory);
        for (std::size_t b = 0; b < ABlocks[i].Size; ++b)
            ASSERT_EQ(bytes[b], i % 251) << "block " << i << " byte " << b;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ABlocks[i].Memory) % alignof(std::max_align_t),
                  0u);
    }
    for (const TBlock& block : ABlocks)
        qvAstFreeNode(block.Memory, block.Size);
}

std::vector<std::size_t> EverySize() {
    std::vector<std::size_t> sizes;
    for (std::size_t size = 1; size <= 1100; size += 7)
        sizes.push_back(size);
    return sizes;
}

} // namespace

TEST(NodeMemoryTest, BlocksOfEverySizeAreDistinctAndWholeAlsoWhenReused) {
    for (int round = 0; round < 3; ++round)
        ExpectFilledAndFree(AllocateAndFill(EverySize()));
    qvAstFreeNode(nullptr, 64);
}

TEST(NodeMemoryTest, BlocksMadeOnOneThreadAreFreedOnAnother) {
    std::vector<TBlock> blocks;
    std::thread maker([&] { blocks = AllocateAndFill(EverySize()); });
    maker.join();
    std::thread freer([&] { ExpectFilledAndFree(blocks); });
    freer.join();
    // The freeing thread has ended; this one still makes and frees blocks as usual.
    ExpectFilledAndFree(AllocateAndFill(EverySize()));
}
