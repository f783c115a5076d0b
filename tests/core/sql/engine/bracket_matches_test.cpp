// The table of the brackets a pass matched: what it answers for brackets noted, noted
// again, not noted, and after it grew and was cleared.

#include "core/sql/engine/bracket_matches.h"

#include <gtest/gtest.h>

namespace {

TEST(BracketMatchesTest, AnswersTheCloseNotedForEachOpenBracket) {
    TqvBracketMatches matches;
    EXPECT_EQ(matches.Find(0), TqvBracketMatches::kNotNoted);
    matches.Note(0, 9);
    matches.Note(3, -1); // no close
    EXPECT_EQ(matches.Find(0), 9);
    EXPECT_EQ(matches.Find(3), -1);
    EXPECT_EQ(matches.Find(9), TqvBracketMatches::kNotNoted);
    matches.Note(0, 7); // noted again: the last close holds
    EXPECT_EQ(matches.Find(0), 7);
}

// Enough brackets to grow the table several times, at indexes far apart.
TEST(BracketMatchesTest, KeepsEveryBracketAsItGrowsAndForgetsThemWhenCleared) {
    constexpr int kBrackets = 1000;
    constexpr int kSpread = 4099;
    TqvBracketMatches matches;
    for (int i = 0; i < kBrackets; ++i)
        matches.Note(i * kSpread, i % 3 == 0 ? -1 : i * kSpread + 1);
    for (int i = 0; i < kBrackets; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(matches.Find(i * kSpread), i % 3 == 0 ? -1 : i * kSpread + 1);
        EXPECT_EQ(matches.Find(i * kSpread + 1), TqvBracketMatches::kNotNoted);
    }
    matches.Clear();
    for (int i = 0; i < kBrackets; ++i)
        EXPECT_EQ(matches.Find(i * kSpread), TqvBracketMatches::kNotNoted);
    matches.Note(5, 6);
    EXPECT_EQ(matches.Find(5), 6);
}

} // namespace
