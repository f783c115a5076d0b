#include "core/sql/engine/lookahead_tables.h"
#include "core/sql/engine/way_points.h"

#include <gtest/gtest.h>

namespace {

constexpr TqvKindSet kNames{10, 11};
constexpr TqvKindSet kCalls{11, 12};
constexpr TqvKindSet kOpen{20};
constexpr TqvKindSet kClose{21};
constexpr TqvKindSet kAny{10, 11, 12, 20, 21};

// For each kind, the alternatives whose entry sets hold it, as path bits in the
// smallest word that has a bit for each.
TEST(LookaheadTables, AlternativeTablesAnswerTheAlternativesOfAKind) {
    constexpr auto table = qvAlternativeTable<22>(std::array{kNames, kCalls, kOpen});
    static_assert(std::is_same_v<decltype(table)::value_type, std::uint8_t>);
    const struct {
        int Kind;
        std::uint64_t Paths;
    } cases[] = {
        {10, qvPath(0)}, {11, qvPath(0) | qvPath(1)}, {12, qvPath(1)}, {20, qvPath(2)}, {21, 0},
        {0, 0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(qvAlternativesFor(table, test.Kind), test.Paths) << test.Kind;
    // kinds beyond the table and negative ones belong to no alternative
    EXPECT_EQ(qvAlternativesFor(table, 22), 0u);
    EXPECT_EQ(qvAlternativesFor(table, -1), 0u);
    static_assert(std::is_same_v<TqvPathBits<9>, std::uint16_t>);
    static_assert(std::is_same_v<TqvPathBits<64>, std::uint64_t>);
}

TEST(LookaheadTables, PathBitsNameTheOnePathLeft) {
    EXPECT_EQ(qvChoiceOf(0), qvNoWay);
    EXPECT_EQ(qvChoiceOf(qvPath(0)), 0);
    EXPECT_EQ(qvChoiceOf(qvPath(37)), 37);
    EXPECT_EQ(qvChoiceOf(qvPath(2) | qvPath(5)), qvSeveralWays);
    EXPECT_FALSE(qvSeveral(qvPath(63)));
    EXPECT_TRUE(qvSeveral(qvPath(0) | qvPath(63)));
    EXPECT_EQ(qvKindCount({3, 9, 1}), 10);
    EXPECT_TRUE(qvHoldNoLayoutKinds(std::array{kNames, kAny}));
    EXPECT_FALSE(qvHoldNoLayoutKinds(std::array{kNames, TqvKindSet{qvTokenBlanks}}));
}

// Path 0 goes on with a name then a bracket, or with a bracket then a name; path 1
// with a bracket and anything: a string fits only as a whole.
TEST(LookaheadTables, APathFitsWhenOneOfItsStringsFitsEveryToken) {
    constexpr TqvPathsAhead<2, 3, 2> ahead{
        {0, 2, 3},
        {{{&kNames, &kOpen}, {&kOpen, &kNames}, {&kClose, &kAny}}},
        {{{&kAny, &kAny}, {&kClose, &kAny}}}};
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
