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
    // kinds 11 and 12 are names, 13 a call's name, 14 an opening bracket, 15 a closing one
    static constexpr int kinds[] = {11, 12, 13, 14, 15};
    static constexpr TqvKindClass kindClasses[] = {1, 2, 3, 4, 5};
    static constexpr auto classOfKind = qvKindClassTable<qvKindsBound(kinds)>(kinds, kindClasses);
    static_assert(classOfKind.size() == 16 && classOfKind[10] == 0 && classOfKind[13] == 3);
    // the group tells the names apart from nothing else: one class for both
    static constexpr TqvKindClass groupClasses[] = {0, 1, 1, 2, 3, 4};
    // position 0: path 0 starts with a name or an opening bracket, path 1 with a closing
    // one; position 1: path 0 holds a name or an opening bracket there, path 1 anything
    static constexpr std::uint64_t paths[] = {0b00, 0b01, 0b00, 0b01, 0b10,
                                              0b00, 0b11, 0b10, 0b11, 0b10};
    // strings 0 and 1 are path 0's, string 2 path 1's; by position, then class
    static constexpr std::uint64_t strings[] = {0b000, 0b001, 0b000, 0b010, 0b100,
                                                0b000, 0b110, 0b100, 0b101, 0b100};
    static constexpr std::uint64_t stringsOf[] = {0b011, 0b100};
    static constexpr auto groupClassOfKind = qvGroupClassTable(classOfKind, groupClasses);
    static_assert(groupClassOfKind[11] == 1 && groupClassOfKind[12] == 1 &&
                  groupClassOfKind[15] == 4 && groupClassOfKind[10] == 0);
    constexpr TqvPathsAhead<2, 1> ahead{groupClassOfKind.data(),
                                        int(groupClassOfKind.size()),
                                        groupClasses[0],
                                        5,
                                        paths + 5,
                                        strings,
                                        stringsOf};
    const struct {
        int First;
        int Second;
        bool Path0;
        bool Path1;
    } cases[] = {
        {11, 14, true, false},  {14, 12, true, false},  {15, 13, false, true},
        {11, 12, false, false}, {14, 14, false, false}, {99, 11, false, false},
    };
    for (const auto& test : cases) {
        const int classes[] = {ahead.ClassOf(test.First), ahead.ClassOf(test.Second)};
        const auto fitting = ahead.StringsFitting(classes);
        EXPECT_EQ(ahead.Fits(0, fitting), test.Path0) << test.First << " " << test.Second;
        EXPECT_EQ(ahead.Fits(1, fitting), test.Path1) << test.First << " " << test.Second;
    }
    EXPECT_EQ(ahead.PathsHoldingAt(0, ahead.ClassOf(14)), qvPath(0));
    EXPECT_EQ(ahead.PathsHoldingAt(0, ahead.ClassOf(15)), qvPath(1));
    EXPECT_EQ(ahead.PathsHoldingAt(0, ahead.ClassOf(13)), 0u);
    EXPECT_EQ(ahead.PathsHoldingAt(1, ahead.ClassOf(13)), qvPath(1));
    EXPECT_EQ(ahead.PathsHoldingAt(1, ahead.ClassOf(12)), qvPath(0) | qvPath(1));
    EXPECT_EQ(ahead.ClassOf(-1), 0);
    EXPECT_EQ(ahead.ClassOf(16), 0);
}

// Strings of more than one word of bits: a fitting string in the second word counts.
TEST(LookaheadTables, StringBitsSpanSeveralWords) {
    static constexpr int kinds[] = {1};
    static constexpr TqvKindClass kindClasses[] = {1};
    static constexpr auto classOfKind = qvKindClassTable<2>(kinds, kindClasses);
    static constexpr TqvKindClass groupClasses[] = {0, 1};
    static constexpr std::uint64_t paths[] = {0, 0b10, 0, 0b11};
    // path 0 is strings 0 to 69, path 1 string 70; only string 70 holds class 1 first
    static constexpr std::uint64_t strings[] = {
        0, 0, 0, std::uint64_t(1) << 6, 0, 0, ~std::uint64_t(0), ~std::uint64_t(0)};
    static constexpr std::uint64_t stringsOf[] = {~std::uint64_t(0), 0b111111, 0,
                                                  std::uint64_t(1) << 6};
    static constexpr auto groupClassOfKind = qvGroupClassTable(classOfKind, groupClasses);
    constexpr TqvPathsAhead<2, 2> ahead{
        groupClassOfKind.data(), 2, groupClasses[0], 2, paths + 2, strings, stringsOf};
    const int classes[] = {1, 1};
    const auto fitting = ahead.StringsFitting(classes);
    EXPECT_FALSE(ahead.Fits(0, fitting));
    EXPECT_TRUE(ahead.Fits(1, fitting));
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
