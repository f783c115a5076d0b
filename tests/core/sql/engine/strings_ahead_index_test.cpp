#include "core/sql/engine/strings_ahead_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// kinds 10 and 11 are names, 12 an opening bracket, 13 a closing one, 14 a comma
constexpr TqvKindSet kAheadNames{10, 11};
constexpr TqvKindSet kAheadOpen{12};
constexpr TqvKindSet kAheadClose{13};
constexpr TqvKindSet kAheadComma{14};
constexpr TqvKindSet kAheadNameOrOpen{10, 11, 12};

// Strings that share their first sets, end at every length and go on.
constexpr TqvStringAhead kAheadStrings[] = {
    {0, false, {}},
    {1, false, {&kAheadNames}},
    {2, false, {&kAheadNames, &kAheadOpen}},
    {3, true, {&kAheadNames, &kAheadOpen, &kAheadClose}},
    {2, true, {&kAheadNameOrOpen, &kAheadComma}},
    {4, false, {&kAheadComma, &kAheadNames, &kAheadComma, &kAheadNames}},
    {3, false, {&kAheadNames, &kAheadOpen, &kAheadNameOrOpen}},
};
constexpr TqvStringsAheadList kAheadList{kAheadStrings, int(std::size(kAheadStrings))};

// The strings that fit, string by string: each token up to the string's length in its set.
std::uint64_t FittingOneByOne(const TqvStringsAheadList& AList, const std::vector<int>& AKinds) {
    std::uint64_t fitting = 0;
    for (int s = 0; s < AList.Count; ++s) {
        const TqvStringAhead& string = AList.Strings[s];
        const int compared = std::min(string.Length, int(AKinds.size()));
        bool fits = true;
        for (int i = 0; i < compared && fits; ++i)
            fits = string.Sets[i]->Contains(AKinds[std::size_t(i)]);
        if (fits)
            fitting |= qvPath(s);
    }
    return fitting;
}

TEST(StringsAheadIndex, FindsTheStringsThatFitAsComparingOneByOneDoes) {
    const std::vector<std::vector<int>> cases = {
        {},
        {10},
        {12},
        {14},
        {10, 12},
        {10, 14},
        {12, 14},
        {10, 12, 13},
        {10, 12, 10},
        {10, 12, 12},
        {11, 12, 14},
        {14, 10, 14},
        {14, 10, 14, 11},
        {14, 10, 13, 11},
        {10, 12, 13, 14, 10, 12},
        {13, 13, 13},
        {99, 10},
        // kinds that share a slot of the index's cache of answers (64 apart), in turn
        {74, 12},
        {10, 12},
        {74, 12, 13},
        {138, 76, 13},
        {10, 12, 13},
    };
    const TqvStringsAheadIndex index(kAheadList);
    for (const std::vector<int>& kinds : cases) {
        SCOPED_TRACE(::testing::PrintToString(kinds));
        EXPECT_EQ(index.Fitting(kinds.data(), int(kinds.size())),
                  FittingOneByOne(kAheadList, kinds));
    }
}

TEST(StringsAheadIndex, TellsTheStringsThatGoOnFromTheLengthsOfThoseEndingTheirRule) {
    const TqvStringsAheadIndex index(kAheadList);
    const auto lengths = [](std::initializer_list<int> ALengths) {
        std::uint32_t bits = 0;
        for (int length : ALengths)
            bits |= std::uint32_t(1) << length;
        return bits;
    };
    EXPECT_EQ(index.GoingOn(), qvPath(3) | qvPath(4));
    EXPECT_EQ(index.EndingLengths(index.Fitting(nullptr, 0)), lengths({0, 1, 2, 3, 4}));
    EXPECT_EQ(index.EndingLengths(qvPath(3) | qvPath(4)), 0u);
    EXPECT_EQ(index.EndingLengths(qvPath(2) | qvPath(6)), lengths({2, 3}));
    EXPECT_EQ(index.EndingLengths(qvPath(1) | qvPath(3)), lengths({1}));
}

// A token passes a list over when the only strings it fits are empty ones that end the
// rule: then the fit is what follows the rule's call. The grammar compiler gives such a
// list the kinds its other strings start with (nullptr where no empty string ends the rule
// at once, as where an empty string goes on, which fits any tokens); the index tells which
// strings the token fits.
TEST(StringsAheadList, PassesOverATokenThatOnlyAnEmptyEndingStringFits) {
    static constexpr TqvKindSet kAheadListStarts{10, 11, 12, 14};
    static constexpr TqvStringAhead kAheadGoingOnAtOnce[] = {
        {0, true, {}}, {1, false, {&kAheadNames}}, {1, false, {&kAheadComma}}};
    static constexpr TqvStringAhead kAheadNoEmpty[] = {{1, false, {&kAheadNames}},
                                                       {2, false, {&kAheadOpen, &kAheadClose}},
                                                       {1, true, {&kAheadComma}}};
    static constexpr TqvStringAhead kAheadOnlyEmpty[] = {
        {0, false, {}}, {0, false, {}}, {0, false, {}}};
    static constexpr TqvKindSet kNoStarts{};
    const auto list = [](const auto& strings, const TqvKindSet* starts) {
        return TqvStringsAheadList{strings, int(std::size(strings)), starts};
    };
    const TqvStringsAheadList startingList = list(kAheadStrings, &kAheadListStarts);
    const struct {
        TqvStringsAheadList List;
        int Kind;
        bool PassesOver;
    } cases[] = {
        {startingList, 13, true},  // a closing bracket starts no string
        {startingList, 99, true},  // nor does a kind the strings never name
        {startingList, 10, false}, // a name starts several
        {startingList, 12, false}, // an opening bracket one that goes on
        {startingList, 14, false}, // a comma one that ends later
        {list(kAheadGoingOnAtOnce, nullptr), 13, false},
        {list(kAheadNoEmpty, nullptr), 13, false},
        {list(kAheadOnlyEmpty, &kNoStarts), 13, true},
        {list(kAheadOnlyEmpty, &kNoStarts), 10, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.Kind));
        EXPECT_EQ(test.List.PassesOver(test.Kind), test.PassesOver);
        // what the pass over stands for: the tokens fit no string but empty ones that end
        const TqvStringsAheadIndex index(test.List);
        const std::uint64_t fitting = index.Fitting(&test.Kind, 1);
        const bool onlyEmpty =
            fitting != 0 && (fitting & index.GoingOn()) == 0 && index.EndingLengths(fitting) == 1u;
        EXPECT_EQ(onlyEmpty, test.PassesOver);
    }
}

TEST(StringsAheadIndexes, IndexEachListOnceAndLeaveShortAndLongListsUnindexed) {
    static constexpr TqvStringAhead kAheadOther[] = {{1, false, {&kAheadComma}},
                                                     {1, false, {&kAheadOpen}},
                                                     {2, false, {&kAheadOpen, &kAheadClose}}};
    static constexpr TqvStringsAheadList kAheadOtherList{kAheadOther, int(std::size(kAheadOther))};
    static constexpr TqvStringsAheadList kAheadShortList{
        kAheadOther, TqvStringsAheadIndexes::kFewestIndexed - 1};
    static const std::vector<TqvStringAhead> kAheadMany(TqvStringsAheadIndex::kMaxStrings + 1);
    static const TqvStringsAheadList kAheadTooLong{kAheadMany.data(), int(kAheadMany.size())};
    TqvStringsAheadIndexes indexes;
    const TqvStringsAheadIndex* first = indexes.Of(kAheadList);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(indexes.Of(kAheadList), first);
    const TqvStringsAheadIndex* other = indexes.Of(kAheadOtherList);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    const int comma = 14;
    EXPECT_EQ(other->Fitting(&comma, 1), qvPath(0));
    EXPECT_EQ(indexes.Of(kAheadTooLong), nullptr);
    EXPECT_EQ(indexes.Of(kAheadShortList), nullptr);
}

// Many lists: the table grows and still finds each list's own index.
TEST(StringsAheadIndexes, KeepFindingEveryListAsTheTableGrows) {
    constexpr int kAheadLists = 1000;
    static const std::vector<TqvStringsAheadList> lists(kAheadLists, kAheadList);
    TqvStringsAheadIndexes indexes;
    std::vector<const TqvStringsAheadIndex*> found;
    for (const TqvStringsAheadList& list : lists)
        found.push_back(indexes.Of(list));
    for (int i = 0; i < kAheadLists; ++i)
        EXPECT_EQ(indexes.Of(lists[std::size_t(i)]), found[std::size_t(i)]);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(std::unique(found.begin(), found.end()), found.end());
}

} // namespace
