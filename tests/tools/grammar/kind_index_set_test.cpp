// The compiler's kind sets keep kinds sorted in a vector: every operation must answer as
// a std::set<int> does, since the generated parsers' constants, their names and their
// order come from iterating and comparing these sets.

#include "grammar_kind_index_set.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <vector>

namespace {

std::vector<int> KindsOf(const TqvKindIndexSet& set) {
    return {set.begin(), set.end()};
}
std::vector<int> KindsOf(const std::set<int>& set) {
    return {set.begin(), set.end()};
}

// Inserts out of order, repeated kinds, whole sets merged in and kinds erased give the
// kinds a std::set holds after the same steps.
TEST(KindIndexSetTest, AnswersAsAStandardSet) {
    const std::vector<std::vector<int>> runs = {
        {}, {5}, {1, 2, 3}, {3, 2, 1}, {7, 1, 7, 4, 1, 9, 0}, {300, 2, 150, 2, 299, 301},
    };
    for (const std::vector<int>& run : runs) {
        TqvKindIndexSet set;
        std::set<int> reference;
        for (const int kind : run) {
            EXPECT_EQ(set.insert(kind).second, reference.insert(kind).second);
            EXPECT_EQ(set.size(), reference.size());
        }
        EXPECT_EQ(KindsOf(set), KindsOf(reference));

        const TqvKindIndexSet others{4, 0, 8, 300};
        set.insert(others.begin(), others.end());
        reference.insert(others.begin(), others.end());
        EXPECT_EQ(KindsOf(set), KindsOf(reference));

        for (const int kind : {0, 5, 6, 300}) {
            EXPECT_EQ(set.count(kind), reference.count(kind));
            EXPECT_EQ(set.find(kind) != set.end(), reference.find(kind) != reference.end());
            EXPECT_EQ(set.erase(kind), reference.erase(kind));
        }
        EXPECT_EQ(KindsOf(set), KindsOf(reference));
    }
}

// Sets order as std::set orders them (by their kinds, first differing kind first; a set
// that begins another comes before it), and the inserter form keeps them sorted.
TEST(KindIndexSetTest, OrdersAndFillsAsAStandardSet) {
    const std::vector<std::vector<int>> sets = {{}, {1}, {1, 2}, {1, 3}, {2}, {0, 9}};
    for (const std::vector<int>& a : sets) {
        for (const std::vector<int>& b : sets) {
            const TqvKindIndexSet left(a.begin(), a.end());
            const TqvKindIndexSet right(b.begin(), b.end());
            const std::set<int> leftReference(a.begin(), a.end());
            const std::set<int> rightReference(b.begin(), b.end());
            EXPECT_EQ(left < right, leftReference < rightReference);
            EXPECT_EQ(left == right, leftReference == rightReference);
        }
    }
    TqvKindIndexSet filled;
    const std::vector<int> unsorted = {9, 3, 3, 6, 1};
    std::copy(unsorted.begin(), unsorted.end(), std::inserter(filled, filled.end()));
    EXPECT_EQ(KindsOf(filled), (std::vector<int>{1, 3, 6, 9}));
}

} // namespace
