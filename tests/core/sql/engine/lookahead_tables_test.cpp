#include "core/sql/engine/lookahead_tables.h"
#include "core/sql/engine/way_points.h"

#include <gtest/gtest.h>

namespace {

constexpr TqvKindSet kNames{10, 11};
constexpr TqvKindSet kAny{10, 11, 12, 20, 21};

TEST(LookaheadTables, PathBitsNameTheOnePathLeft) {
    EXPECT_EQ(qvChoiceOf(0), qvNoWay);
    EXPECT_EQ(qvChoiceOf(qvPath(0)), 0);
    EXPECT_EQ(qvChoiceOf(qvPath(37)), 37);
    EXPECT_EQ(qvChoiceOf(qvPath(2) | qvPath(5)), qvSeveralWays);
    EXPECT_FALSE(qvSeveral(qvPath(63)));
    EXPECT_TRUE(qvSeveral(qvPath(0) | qvPath(63)));
    EXPECT_TRUE(qvHoldNoLayoutKinds(std::array{kNames, kAny}));
    EXPECT_FALSE(qvHoldNoLayoutKinds(std::array{kNames, TqvKindSet{qvTokenBlanks}}));
}

// Path 0 goes on with a name then a bracket, or with a bracket then a name; path 1
// with a closing bracket and anything: a string fits only as a whole.
TEST(LookaheadTables, APathFitsWhenOneOfItsStringsFitsEveryToken) {
    // classes: 1 and 2 names, 3 a call's name, 4 an opening bracket, 5 a closing one
    static constexpr TqvClassMask<1> names{{0b000110}};
    static constexpr TqvClassMask<1> open{{0b010000}};
    static constexpr TqvClassMask<1> close{{0b100000}};
    static constexpr TqvClassMask<1> any{{0b111110}};
    static constexpr std::uint16_t first[] = {0, 2, 3};
    static constexpr const TqvClassMask<1>* strings[] = {&names, &open,  &open,
                                                         &names, &close, &any};
    static constexpr const TqvClassMask<1>* unions[] = {&any, &any, &close, &any};
    constexpr TqvPathsAhead<2, 1> ahead{first, strings, unions, nullptr};
    const struct {
        int First;
        int Second;
        bool Path0;
        bool Path1;
    } cases[] = {
        {1, 4, true, false},  {4, 2, true, false},  {5, 3, false, true},
        {1, 2, false, false}, {4, 4, false, false},
    };
    for (const auto& test : cases) {
        const int classes[] = {test.First, test.Second};
        EXPECT_EQ(ahead.Fits(0, classes), test.Path0) << test.First << " " << test.Second;
        EXPECT_EQ(ahead.Fits(1, classes), test.Path1) << test.First << " " << test.Second;
    }
    EXPECT_TRUE(ahead.AnyHolds(1, 0, 5));
    EXPECT_FALSE(ahead.AnyHolds(1, 0, 4));
}

TEST(LookaheadTables, ClassMasksSpanSeveralWords) {
    constexpr TqvClassMask<2> mask{{std::uint64_t(1) << 3, std::uint64_t(1) << 6}};
    EXPECT_TRUE(mask.Holds(3));
    EXPECT_TRUE(mask.Holds(70));
    EXPECT_FALSE(mask.Holds(6));
    EXPECT_FALSE(mask.Holds(67));
}

// Recording a decision on a way held alone moves the holder's reference into the new
// point's parent link: no count changes, and releasing the way frees the chain.
TEST(LookaheadTables, AdvancingAWayHeldAloneKeepsEveryCount) {
    const int live = TqvQBWayPointsCache::LivePoints();
    TqvWayPoint* root = NewWayPoint(nullptr, 0);
    RetainWayPoint(root);
    TqvWayPoint* way = AdvanceWayPoint(root, 3);
    way->TokenNum = 5;
    TqvWayPoint* next = AdvanceWayPoint(way, 1);
    EXPECT_EQ(root->RefCount, 1);
    EXPECT_EQ(way->RefCount, 1);
    EXPECT_EQ(next->RefCount, 1);
    EXPECT_EQ(next->Parent, way);
    EXPECT_EQ(next->TokenNum, 5);
    EXPECT_EQ(next->Data, 1);
    EXPECT_EQ(TqvQBWayPointsCache::LivePoints(), live + 3);
    EXPECT_EQ(ReleaseWayPoint(next), 0);
    EXPECT_EQ(TqvQBWayPointsCache::LivePoints(), live);
}

} // namespace
