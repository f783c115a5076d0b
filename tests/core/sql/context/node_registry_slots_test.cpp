// The slots of the node registry on their own: which slot each node gets, what is live,
// and growth far past the first room.

#include "core/sql/context/node_registry_slots.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// Stand-ins for nodes: the slots keep addresses and never reach the nodes.
class NodeRegistrySlotsTest : public ::testing::Test {
protected:
    static constexpr std::size_t kStandIns = 32768;

    NodeRegistrySlotsTest()
        : fNodes(kStandIns) {}

    TastNode* Node(std::size_t AIndex) {
        EXPECT_LT(AIndex, kStandIns);
        return reinterpret_cast<TastNode*>(&fNodes.at(AIndex));
    }

    // Takes a slot for each of ACount new nodes; answers their indexes.
    std::vector<int> TakeNew(int ACount) {
        std::vector<int> indexes;
        for (int i = 0; i < ACount; ++i)
            indexes.push_back(fSlots.Take(Node(fMade++)));
        return indexes;
    }

    TqvNodeRegistrySlots fSlots;
    std::vector<std::max_align_t> fNodes; // never resized: the addresses stay
    std::size_t fMade = 0;
};

} // namespace

TEST_F(NodeRegistrySlotsTest, EmptiedSlotsAreReusedLastEmptiedFirstThenNewOnesAppended) {
    EXPECT_EQ(TakeNew(5), (std::vector<int>{0, 1, 2, 3, 4}));
    for (int index : {3, 0, 4})
        fSlots.Empty(index);
    EXPECT_EQ(fSlots.LiveCount(), 2);
    EXPECT_EQ(fSlots.Size(), 5U);
    EXPECT_EQ(fSlots.At(3), nullptr);
    EXPECT_FALSE(fSlots.Holds(3, Node(3)));
    EXPECT_TRUE(fSlots.Holds(1, Node(1)));
    EXPECT_FALSE(fSlots.Holds(-1, Node(1)));
    EXPECT_FALSE(fSlots.Holds(5, Node(1)));

    EXPECT_EQ(fSlots.TakeEmptied(Node(fMade++)), 4);
    EXPECT_EQ(TakeNew(4), (std::vector<int>{0, 3, 5, 6}));
    EXPECT_EQ(fSlots.TakeEmptied(Node(99)), -1); // none left: nothing taken
    EXPECT_EQ(fSlots.LiveCount(), 7);
    EXPECT_EQ(fSlots.At(3), Node(7));
}

TEST_F(NodeRegistrySlotsTest, GrowingFarPastTheFirstRoomKeepsEverySlotAndTheReuseOrder) {
    constexpr int kMany = 10000;
    const std::vector<int> first = TakeNew(kMany);
    for (int i = 0; i < kMany; ++i)
        ASSERT_EQ(first[std::size_t(i)], i);
    // Every slot emptied, odd ones first: the even ones come back first, last emptied first.
    for (int i = 1; i < kMany; i += 2)
        fSlots.Empty(i);
    for (int i = 0; i < kMany; i += 2)
        fSlots.Empty(i);
    EXPECT_EQ(fSlots.LiveCount(), 0);
    const std::vector<int> again = TakeNew(kMany + 3);
    for (int i = 0; i < kMany / 2; ++i)
        ASSERT_EQ(again[std::size_t(i)], kMany - 2 - 2 * i);
    for (int i = 0; i < kMany / 2; ++i)
        ASSERT_EQ(again[std::size_t(kMany / 2 + i)], kMany - 1 - 2 * i);
    EXPECT_EQ(again[kMany], kMany);
    EXPECT_EQ(fSlots.LiveCount(), kMany + 3);
    EXPECT_EQ(fSlots.Size(), std::size_t(kMany + 3));
    for (std::size_t i = 0; i < fSlots.Size(); ++i)
        ASSERT_NE(fSlots.At(i), nullptr);
}
