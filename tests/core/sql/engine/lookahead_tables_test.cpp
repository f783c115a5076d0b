#include "core/sql/engine/lookahead_tables.h"
#include "core/sql/engine/way_points.h"

#include <gtest/gtest.h>

namespace {

constexpr TqvKindSet kNames{10, 11};
constexpr TqvKindSet kCalls{11, 12};
constexpr TqvKindSet kOpen{20};
constexpr TqvKindSet kClose{21};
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
    static constexpr std::uint16_t first[] = {0, 2, 3};
    static constexpr const TqvKindSet* strings[] = {&kNames, &kOpen,  &kOpen,
                                                    &kNames, &kClose, &kAny};
    static constexpr const TqvKindSet* any[] = {&kAny, &kAny, &kClose, &kAny};
    constexpr TqvPathsAhead<2> ahead{first, strings, any};
    const struct {
        int First;
        int Second;
        bool Path0;
        bool Path1;
    } cases[] = {
        {10, 20, true, false},  {20, 11, true, false},  {21, 12, false, true},
        {10, 11, false, false}, {20, 20, false, false},
    };
    for (const auto& test : cases) {
        const int kinds[] = {test.First, test.Second};
        EXPECT_EQ(ahead.Fits(0, kinds), test.Path0) << test.First << " " << test.Second;
        EXPECT_EQ(ahead.Fits(1, kinds), test.Path1) << test.First << " " << test.Second;
    }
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
